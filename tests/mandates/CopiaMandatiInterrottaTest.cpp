// The mandate copy onto a new client killed at each commit it makes: the files then hold either
// nothing of the copy or the new client with every mandate, holder row and opening payment.
#include "AmbienteSchermiMandati.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "data/RecordLetto.h"
#include "data/TabelleCondivise.h"
#include "mandates/engine/CopiaFittizia.h"
#include "platform/vb/MsgBox.h"

#include <QDir>
#include <QFile>
#include <sqlite3.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace nivaro;

namespace
{

// Each run restores the four database files, forks, and lets the child copy four mandates with a
// commit hook that counts down to a kill. The parent waits, learns from the wait status whether
// the child was killed or finished, then reopens the files and counts the rows the copy should
// have made. The ordinal of the fatal commit grows by one per run until a child finishes. All rows
// are prepared and every connection closed before the first fork, so parent and child share only
// the files and plain values.
class CopiaMandatiInterrottaTest : public testmandati::AmbienteSchermiMandati
{
  protected:
    // A row as the copy screen's list reads it.
    static long long rigaDi(const char *tabella, const char *colonna, const QString &codice)
    {
        // The lookup goes through gDbDati, so it must be called before ChiudiDataBase.
        return IdentitaRiga(gDbDati, QLatin1String(tabella), QLatin1String(colonna), codice);
    }
};

struct Contati {
    long long clienti = 0, mandati = 0, intestatari = 0, movimenti = 0;
};

// The child: opens the files as the program does, counts the commits of its connection and dies
// by kill -9 as commit `fatale` begins; without being killed it ends with the copy's outcome.
[[noreturn]] void copiaFinoAlCommit(const testsupport::Installazione &fx, int fatale,
                                    const std::vector<RigaCopiaMandato> &righe, long data)
{
    // Exit codes tell the parent what went wrong: 0 for a complete copy, 4 for a copy that
    // returned without copying every row, 5 for a vb::Error.
    int esito = 3;
    try {
        dao::Workspace ws;
        gWsDati = &ws;
        gDbDati = ws.open(dao::Role::Dati, fx.pathDati());
        gDbWork = ws.attach(dao::Role::Work, fx.pathWork());
        gDbVisite = ws.attach(dao::Role::Visite, fx.pathVisite());
        gDbIndici = ws.attach(dao::Role::Indici, fx.pathIndici());
        // The hook has to be a plain function pointer, so its lambda captures nothing and reaches
        // these counters because they are static. The parent never runs this function, so each
        // forked child starts again from zero.
        static int commit = 0;
        static int limite = 0;
        limite = fatale;
        // Installed after the files are opened, so commits made while opening are not counted.
        sqlite3_commit_hook(
            ws.handle(),
            [](void *) -> int {
                // SQLite calls the hook before the commit takes effect. SIGKILL cannot be caught,
                // so no destructor or rollback runs: with fatale 2 the first commit passes and the
                // process dies entering the second.
                if (++commit == limite) ::kill(::getpid(), SIGKILL);
                return 0;
            },
            nullptr);
        const EsitoCopia e =
            CopiaMandati(gDbDati, gParametri, QStringLiteral("Movimenti"), {5, 0, QStringLiteral("SIM")},
                         righe, data, [](const Avviso &) { return int(vb::vbYes); });
        esito = e.stato == StatoCopia::Fatta && e.copiati.size() == righe.size() ? 0 : 4;
        // Done inside the try block, while ws still exists; the workspace is destroyed at its
        // closing brace.
        ChiudiTabelleCondivise();
    } catch (const vb::Error &) {
        esito = 5;
    }
    // _exit skips the exit handlers and static destructors inherited from the test process.
    _exit(esito);
}

TEST_F(CopiaMandatiInterrottaTest, UnaCopiaUccisaAOgniCommitNonLasciaMezzeCopie)
{
    std::vector<RigaCopiaMandato> righe;
    for (const char *m : {"M1", "M2", "M3", "M4"}) {
        registro.mandato(QString::fromLatin1(m), QStringLiteral("FONDO"), 5);
        // The row identities stay usable in every run because the files are put back as exact
        // copies.
        righe.push_back({QString::fromLatin1(m), QStringLiteral("FONDO"), 100, 10, 10, QStringLiteral("EUR"),
                         false, 1, rigaDi("Mandati", "ManMandato", QString::fromLatin1(m)),
                         rigaDi("TabProdotti", "Codice", QStringLiteral("FONDO"))});
    }
    ChiudiTabelleCondivise();
    ChiudiDataBase();
    // The book as it was before the copy, put back before each run.
    const QStringList file = {fx->pathDati(), fx->pathWork(), fx->pathVisite(), fx->pathIndici()};
    for (const QString &f : file)
        ASSERT_TRUE(QFile::copy(f, f + QStringLiteral(".prima")));
    const long data = testdati::giorno(1, 3, 2024);

    int uccise = 0;
    bool finita = false;
    // A copy making k commits is killed in runs 1 to k and finishes in run k + 1. The bound of 20
    // stops a copy that never finishes.
    for (int fatale = 1; fatale <= 20 && !finita; ++fatale) {
        SCOPED_TRACE(fatale);
        for (const QString &f : file) {
            // A killed child can leave SQLite side files, named as the database plus "-journal",
            // "-wal" or "-shm". Left beside the restored file, they could be replayed into it. The
            // ".prima" copies do not match the prefix, which ends in a hyphen.
            for (const QString &resto : QDir(QFileInfo(f).absolutePath()).entryList(QDir::Files))
                if (resto.startsWith(QFileInfo(f).fileName() + QStringLiteral("-")))
                    QFile::remove(QFileInfo(f).absolutePath() + QLatin1Char('/') + resto);
            QFile::remove(f);
            ASSERT_TRUE(QFile::copy(f + QStringLiteral(".prima"), f));
        }
        const pid_t figlio = fork();
        ASSERT_GE(figlio, 0);
        // The child never returns from this call, so it does not go on with the loop or its
        // checks.
        if (figlio == 0) copiaFinoAlCommit(*fx, fatale, righe, data);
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
        ws.open(dao::Role::Dati, fx->pathDati());
        ws.attach(dao::Role::Work, fx->pathWork());
        ws.attach(dao::Role::Visite, fx->pathVisite());
        ws.attach(dao::Role::Indici, fx->pathIndici());
        auto conta = [&](const char *sql) {
            return ws.dati().firstRow(QString::fromLatin1(sql)).value()[0].toLong();
        };
        Contati c;
        c.clienti = conta("SELECT Count(*) FROM Clienti WHERE CliRagsoc LIKE 'ROSSI MARIO SIM%'");
        c.mandati = conta("SELECT Count(*) FROM Mandati WHERE ManMandato IN ('M1A', 'M2A', 'M3A', 'M4A')");
        // The holder rows must also belong to the highest client code, which is the new client
        // once the copy is in place.
        c.intestatari = conta("SELECT Count(*) FROM Cointestatari WHERE CoMandato IN ('M1A', 'M2A', 'M3A', "
                              "'M4A') AND CoCliente = (SELECT Max(CliCodice) FROM Clienti)");
        c.movimenti =
            conta("SELECT Count(*) FROM Movimenti WHERE MovMandato IN ('M1A', 'M2A', 'M3A', 'M4A')");
        const bool niente = c.clienti == 0 && c.mandati == 0 && c.intestatari == 0 && c.movimenti == 0;
        const bool tutto = c.clienti == 1 && c.mandati == 4 && c.intestatari == 4 && c.movimenti == 4;
        EXPECT_TRUE(niente || tutto) << "clienti " << c.clienti << ", mandati " << c.mandati
                                     << ", intestatari " << c.intestatari << ", movimenti " << c.movimenti;
        // Stricter than the check above: even a kill at the last commit must leave nothing, and
        // only the finished run may show everything.
        EXPECT_EQ(tutto, finita);
    }
    EXPECT_TRUE(finita);
    // Without at least one kill the loop would have proved nothing about interruption.
    EXPECT_GE(uccise, 1);
}

} // namespace
