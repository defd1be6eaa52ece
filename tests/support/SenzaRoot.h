#pragma once
// Tests run as root on the build machines, and root reads and enters any folder whatever its mode
// (access() says "readable" even with its capabilities dropped). A case that needs a user without
// root's rights runs in a child process that becomes the user "nobody".
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <functional>
#include <grp.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport
{

inline constexpr uid_t kUtenteNessuno = 65534;

// Gives every entry of the tree to the user "nobody", so that he works in it as its owner would.
// True when every entry changed hands.
inline bool AdUtenteNessuno(const QString &percorso)
{
    bool ok = ::lchown(QFile::encodeName(percorso).constData(), kUtenteNessuno, kUtenteNessuno) == 0;
    const QFileInfo info(percorso);
    if (!info.isDir() || info.isSymLink()) return ok;
    for (const QString &voce :
         QDir(percorso).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot))
        ok = AdUtenteNessuno(percorso + QLatin1Char('/') + voce) && ok;
    return ok;
}

// Runs `fai` in a child process as the user "nobody" and returns the text it gave back, or why it
// could not run.
inline QString ComeUtenteNessuno(const std::function<QString()> &fai)
{
    int tubo[2];
    if (::pipe(tubo) != 0) return QStringLiteral("<pipe>");
    const pid_t pid = ::fork();
    if (pid < 0) return QStringLiteral("<fork>");
    if (pid == 0) {
        ::close(tubo[0]);
        QByteArray testo = "<setuid>";
        // Whatever `fai` throws ends here: let through, it would carry the child back into the
        // test program, which would run the tests after this one a second time, as "nobody".
        try {
            if (::setgroups(0, nullptr) == 0 && ::setgid(kUtenteNessuno) == 0 &&
                ::setuid(kUtenteNessuno) == 0)
                testo = fai().toUtf8();
        } catch (...) {
            testo = "<exception>";
        }
        for (qsizetype fatto = 0; fatto < testo.size();) {
            const ssize_t n = ::write(tubo[1], testo.constData() + fatto, std::size_t(testo.size() - fatto));
            if (n <= 0) break;
            fatto += n;
        }
        ::_exit(0);
    }
    ::close(tubo[1]);
    QByteArray letto;
    char pezzo[4096];
    for (ssize_t n; (n = ::read(tubo[0], pezzo, sizeof pezzo)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        letto.append(pezzo, n);
    }
    ::close(tubo[0]);
    int stato = 0;
    while (::waitpid(pid, &stato, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(stato)) return QStringLiteral("<child killed> ") + QString::fromUtf8(letto);
    return QString::fromUtf8(letto);
}

} // namespace testsupport
