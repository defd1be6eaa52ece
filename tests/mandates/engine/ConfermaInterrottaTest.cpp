// The mandate detail's "&CONFERMA" of a security killed at each commit it makes: the files then
// hold the mandate as it was, or the mandate saved with its coupon schedule, never its coupon data
// without the coupons.
#include "AmbienteMandati.h"

#include "data/RecordLetto.h"
#include "mandates/engine/ComandiMandato.h"
#include "platform/dao/Workspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace nivaro;
using namespace testmandati;

namespace
{

// The child: opens the files as the program does, counts the commits of its connection and dies
// by kill -9 as commit `fatale` begins; without being killed it ends with the confirm's outcome.
[[noreturn]] void confermaFinoAlCommit(const testsupport::Installazione &db, int fatale, ModuloMandato m)
{
    // Exit codes tell the parent how far the child got: 0 when the confirm closed the screen, 4
    // when it kept it open, 5 on a vb::Error. The parent accepts 0 alone.
    int esito = 3;
    try {
        // The child opens a connection of its own, because a SQLite connection must not be carried
        // across a fork.
        dao::Workspace ws;
        ws.open(dao::Role::Dati, db.pathDati());
        ws.attach(dao::Role::Work, db.pathWork());
        ws.attach(dao::Role::Visite, db.pathVisite());
        ws.attach(dao::Role::Indici, db.pathIndici());
        // Static because the hook is a plain function pointer and its lambda cannot capture. The
        // parent never counts, so each forked child starts from 0.
        static int commit = 0;
        static int limite = 0;
        limite = fatale;
        sqlite3_commit_hook(
            ws.handle(),
            [](void *) -> int {
                // The hook runs before the commit takes effect, so commit number `limite` is lost
                // while the earlier ones stand. SIGKILL cannot be caught: no destructor gets the
                // chance to roll back in good order.
                if (++commit == limite) ::kill(::getpid(), SIGKILL);
                // Zero lets the commit go on; any other value would turn it into a rollback.
                return 0;
            },
            nullptr);
        ContestoComandi c;
        c.dati = ws.dati();
        c.indici = ws.indici();
        c.tabMovimenti = QStringLiteral("Movimenti");
        c.cliente = 5;
        c.identitaCliente =
            IdentitaRiga(ws.dati(), QStringLiteral("Clienti"), QStringLiteral("CliCodice"), dao::Value(5LL));
        c.cointestatari = 1;
        c.rischio = QStringLiteral("3");
        c.chiedi = [](const Avviso &) { return int(vb::vbCancel); };
        esito = ConfermaMandato(m, c).chiudi ? 0 : 4;
    } catch (const vb::Error &) {
        esito = 5;
    }
    // Leaves without the exit handlers and static destructors inherited from the test process,
    // which belong to the parent.
    _exit(esito);
}

// Adds nothing to the base fixture; it just gives the test a suite name of its own.
class ConfermaInterrotta : public AmbienteMandati
{
};

// Repeats the same confirmation from the same files, killing it one commit later each time, until
// a run gets to its end.
TEST_F(ConfermaInterrotta, UnaConfermaUccisaNonLasciaIDatiDelleCedoleSenzaCedole)
{
    libro.prodotto(QStringLiteral("FONDO"), QStringLiteral("EUR"), QStringLiteral("AZIONARI"),
                   QStringLiteral("3"));
    libro.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"), 5);
    libro.cliente(5, QStringLiteral("ROSSI MARIO"));
    // A security paying 50 every six months from 01/07/2024 to its maturity, 01/01/2026.
    ModuloMandato m = modulo(QStringLiteral("M1"), QStringLiteral("T"));
    m.txt(1) = QStringLiteral("FONDO");
    m.txt(9) = QStringLiteral("6");
    m.periodo.indice = 2;
    for (const auto &[i, t] : std::vector<std::pair<int, const char *>>{{10, "01"},
                                                                        {11, "01"},
                                                                        {12, "2024"},
                                                                        {16, "01"},
                                                                        {17, "07"},
                                                                        {18, "2024"},
                                                                        {19, "50"},
                                                                        {21, "01"},
                                                                        {22, "01"},
                                                                        {23, "2026"}})
        m.txt(i) = QLatin1String(t);
    // The mandate and client 5's holder row as the detail read them.
    m.letto = RecordLetto::leggi(dati(), QStringLiteral("Mandati"), {QStringLiteral("ManMandato")},
                                 {QStringLiteral("M1")});
    m.intestatarioLetto = RecordLetto::leggi(dati(), QStringLiteral("Cointestatari"),
                                             {QStringLiteral("CoMandato"), QStringLiteral("CoCliente")},
                                             {QStringLiteral("M1"), 5});
    ASSERT_TRUE(m.letto.trovato());

    // Closed before the copies and the forks, so that the files are complete on disk and no
    // connection of the parent is open. Just the paths are used from here on.
    libro.db.chiudi();
    const QStringList file = {libro.db.pathDati(), libro.db.pathWork(), libro.db.pathVisite(),
                              libro.db.pathIndici()};
    for (const QString &f : file)
        ASSERT_TRUE(QFile::copy(f, f + QStringLiteral(".prima")));

    int uccise = 0;
    bool finita = false;
    // If the confirmation made two commits, runs 1 and 2 would be killed and run 3 would finish
    // and end the loop. The limit of 10 stops a run that never finishes.
    for (int fatale = 1; fatale <= 10 && !finita; ++fatale) {
        SCOPED_TRACE(fatale);
        for (const QString &f : file) {
            const QFileInfo info(f);
            // Journal files are named after the database plus a dash. One left by a killed child
            // would be applied to the fresh copy, so they go first; the ".prima" copies do not
            // match.
            for (const QString &resto : QDir(info.absolutePath()).entryList(QDir::Files))
                if (resto.startsWith(info.fileName() + QStringLiteral("-")))
                    QFile::remove(info.absolutePath() + QLatin1Char('/') + resto);
            // QFile::copy() does not overwrite, so the old file must be removed before the copy.
            QFile::remove(f);
            ASSERT_TRUE(QFile::copy(f + QStringLiteral(".prima"), f));
        }
        const pid_t figlio = fork();
        ASSERT_GE(figlio, 0);
        if (figlio == 0) confermaFinoAlCommit(libro.db, fatale, m);
        int stato = 0;
        ASSERT_EQ(waitpid(figlio, &stato, 0), figlio);
        if (WIFSIGNALED(stato)) {
            EXPECT_EQ(WTERMSIG(stato), SIGKILL);
            ++uccise;
        } else {
            ASSERT_TRUE(WIFEXITED(stato));
            EXPECT_EQ(WEXITSTATUS(stato), 0);
            finita = true;
        }

        // Opened afterwards as the program opens them: a broken commit is rolled back.
        dao::Workspace ws;
        ws.open(dao::Role::Dati, libro.db.pathDati());
        const auto scadenza =
            ws.dati().firstRow(QStringLiteral("SELECT ManScadenza FROM Mandati WHERE ManMandato = 'M1'"));
        ASSERT_TRUE(scadenza);
        // The maturity date serves as the sign of a save: it is empty in the seeded mandate and
        // positive once 01/01/2026 is stored.
        const bool salvato = !(*scadenza)[0].isNull() && (*scadenza)[0].toDouble() > 0;
        const long long cedole =
            ws.dati()
                .firstRow(QStringLiteral("SELECT COUNT(*) FROM Cedole WHERE CeMandato = 'M1'"))
                .value()[0]
                .toLong();
        EXPECT_EQ(cedole, salvato ? 4 : 0) << "mandato salvato: " << salvato;
        // Stricter than the line above: a killed run must leave the mandate unsaved, so the
        // mandate may not be stored by one commit and followed by another.
        EXPECT_EQ(salvato, finita);
    }
    EXPECT_TRUE(finita);
    // At least one kill proves that the hook was reached; otherwise the test would pass without
    // having interrupted anything.
    EXPECT_GE(uccise, 1);
}

} // namespace
