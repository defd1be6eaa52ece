/*
 * Runs scripted database steps in a forked child process and reports their outcome over two pipes.
 * The parent sends a step number; the child runs that step and answers with a length and that many
 * bytes of UTF-8 error text, where length 0 means success. The steps themselves need no sending,
 * because fork copies them into the child. A negative number or a closed command pipe ends the
 * child.
 */
#include "support/AltroOperatore.h"

#include "platform/vb/Error.h"
#include "support/Installazione.h"

#include <QAbstractEventDispatcher>
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport
{

namespace
{

// A pipe may deliver fewer bytes than asked, so the read repeats until n have arrived. False means
// the other side closed or the read failed, and the buffer may then be partly filled.
bool leggiTutto(int fd, void *dati, size_t n)
{
    auto *p = static_cast<char *>(dati);
    while (n > 0) {
        const ssize_t r = read(fd, p, n);
        if (r <= 0) return false;
        p += r;
        n -= size_t(r);
    }
    return true;
}

// A write to a process that has ended (its end of the pipe closed) fails instead of raising
// SIGPIPE, which would end the whole test program: the signal is held back for the write, and the
// one the failed write left pending is taken away.
void scriviTutto(int fd, const void *dati, size_t n)
{
    sigset_t tubo, prima;
    sigemptyset(&tubo);
    sigaddset(&tubo, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &tubo, &prima);
    bool chiuso = false;
    const auto *p = static_cast<const char *>(dati);
    while (n > 0) {
        const ssize_t w = write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            chiuso = w < 0 && errno == EPIPE;
            break;
        }
        p += w;
        n -= size_t(w);
    }
    // If SIGPIPE was already blocked on entry, a pending one may be the caller's and is left
    // alone. Otherwise it must be taken before the old mask returns, or it would be delivered
    // then; the zero timeout makes this a poll that cannot wait.
    if (chiuso && !sigismember(&prima, SIGPIPE)) {
        const timespec subito{};
        while (sigtimedwait(&tubo, nullptr, &subito) == SIGPIPE) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &prima, nullptr);
}

[[noreturn]] void lavora(const AltroOperatore::Apri &apri, const std::vector<AltroOperatore::Passo> &passi,
                         int attesaMs, int comandi, int esiti)
{
    dao::Workspace ws;
    QByteArray erroreApertura;
    bool aperto = false;
    int n = 0;
    while (leggiTutto(comandi, &n, sizeof n) && n >= 0) {
        // Opened at the first step: the test decides who opens the files first.
        if (!aperto) {
            // Set before the attempt, so a failed opening is not retried: its error answers every
            // later step too.
            aperto = true;
            try {
                apri(ws);
                if (ws.isOpen()) ws.setBusyTimeout(attesaMs);
            } catch (const vb::Error &e) {
                erroreApertura = e.text().toUtf8();
                // An empty text would reach the parent as length 0, which reads as success.
                if (erroreApertura.isEmpty()) erroreApertura = "?";
            }
        }
        QByteArray errore = erroreApertura;
        if (errore.isEmpty() && n < int(passi.size())) {
            try {
                passi[size_t(n)](ws);
            } catch (const vb::Error &e) {
                errore = e.text().toUtf8();
                if (errore.isEmpty()) errore = "?";
            }
        } else if (errore.isEmpty()) {
            errore = "passo inesistente";
        }
        const int lunghezza = int(errore.size());
        scriviTutto(esiti, &lunghezza, sizeof lunghezza);
        scriviTutto(esiti, errore.constData(), size_t(lunghezza));
    }
    // Skips the exit handlers and stdio flushing copied from the parent, so buffered test output
    // is not written twice.
    _exit(0);
}

} // namespace

AltroOperatore::AltroOperatore(Apri apri, std::vector<Passo> passi, int attesaMs)
{
    int comandi[2], esiti[2];
    // On a failed pipe the members keep their -1 values: esegui then reports that no process
    // started, and the destructor has nothing to close or wait for.
    if (pipe(comandi) != 0) return;
    if (pipe(esiti) != 0) {
        close(comandi[0]);
        close(comandi[1]);
        return;
    }
    m_pid = fork();
    if (m_pid == 0) {
        // Each side drops the ends it does not use. A child keeping this one would never see the
        // command pipe close, and a parent keeping the child's end of esiti would wait forever for
        // a dead child's answer.
        close(comandi[1]);
        close(esiti[0]);
        lavora(apri, passi, attesaMs, comandi[0], esiti[1]);
    }
    close(comandi[0]);
    close(esiti[1]);
    m_comandi = comandi[1];
    m_esiti = esiti[0];
}

AltroOperatore::~AltroOperatore()
{
    // The child must be told to stop before waitpid, since it sits blocked reading the next
    // command.
    if (m_comandi >= 0) {
        const int fine = -1;
        scriviTutto(m_comandi, &fine, sizeof fine);
        close(m_comandi);
    }
    if (m_esiti >= 0) close(m_esiti);
    if (m_pid > 0) waitpid(m_pid, nullptr, 0);
}

QString AltroOperatore::esegui(int n)
{
    if (m_pid <= 0) return QStringLiteral("processo non avviato");
    scriviTutto(m_comandi, &n, sizeof n);
    int lunghezza = 0;
    if (!leggiTutto(m_esiti, &lunghezza, sizeof lunghezza)) return QStringLiteral("processo terminato");
    QByteArray errore(lunghezza, '\0');
    if (lunghezza > 0 && !leggiTutto(m_esiti, errore.data(), size_t(lunghezza)))
        return QStringLiteral("processo terminato");
    return QString::fromUtf8(errore);
}

QString AltroOperatore::eseguiInPausa(int n)
{
    QCoreApplication::processEvents();
    // Emitted by hand because no event loop is going to sleep here; whatever is connected to the
    // signal reacts as if one were.
    if (QAbstractEventDispatcher *eventi = QAbstractEventDispatcher::instance()) emit eventi->aboutToBlock();
    return esegui(n);
}

AltroOperatore::Passo ScriveSql(dao::Role ruolo, const char *sql)
{
    // Captures the pointer, not the text, so sql must outlive the step; a string literal does. An
    // error in execute skips the commit and travels to lavora, which sends its text back.
    return [ruolo, sql](dao::Workspace &ws) {
        dao::Transaction t(ws);
        ws.database(ruolo).execute(QString::fromLatin1(sql));
        t.commit();
    };
}

AltroOperatore::Apri FileDiUnAltroOperatore(const Installazione &fx)
{
    const QString work = fx.dir.file(QStringLiteral("WorkAltro.mdb"));
    // QFile::copy does not overwrite, so a second call on the same installation folder records a
    // failure here if the first copy is still there.
    if (!QFile::copy(fx.pathWork(), work)) ADD_FAILURE() << "the other operator's work file was not copied";
    return [d = fx.pathDati(), v = fx.pathVisite(), i = fx.pathIndici(), work](dao::Workspace &ws) {
        ws.open(dao::Role::Dati, d);
        ws.attach(dao::Role::Work, work);
        ws.attach(dao::Role::Visite, v);
        ws.attach(dao::Role::Indici, i);
    };
}

std::unique_ptr<AltroOperatore> AltroOperatoreSu(Installazione &fx, std::vector<AltroOperatore::Passo> passi,
                                                 int attesaMs)
{
    auto apri = FileDiUnAltroOperatore(fx);
    // Must come before the constructor below, which forks: files still open at that moment would
    // be inherited by the child.
    fx.chiudi();
    return std::make_unique<AltroOperatore>(std::move(apri), std::move(passi), attesaMs);
}

} // namespace testsupport
