// Two operators on one shared folder, as two processes: one saves movements back to back while
// the other runs the check over every client several times. Every save and every client's
// analysis is done, and the run's flags are those of a run made alone.
#include "check/engine/ControlloPersonalizzazione.h"
#include "support/QStringPrinter.h"
#include "support/TempDir.h"
#include "tools/lib/Installazione.h"
#include "tools/lib/Libro.h"

#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace nivaro;
using namespace nivaro::check;

namespace
{

constexpr int kClienti = 120;
constexpr int kCorse = 3;
// Codes of the movements the other operator saves, beyond any of the book.
constexpr long long kPrimoSalvato = 900000000;

// The four files as the program opens them: the operational one first.
void apri(dao::Workspace &ws, const tools::PercorsiInstallazione &p, const QString &work)
{
    ws.open(dao::Role::Dati, p.dbDati());
    ws.attach(dao::Role::Work, work);
    ws.attach(dao::Role::Visite, p.dbVisite());
    ws.attach(dao::Role::Indici, p.dbIndici());
}

bool fermato(int basta)
{
    pollfd f{basta, POLLIN, 0};
    return poll(&f, 1, 0) > 0;
}

// The other operator: saves movements as the movement form does (one transaction over the files:
// the movement and the client's row in the operational file, the copy in his own work file),
// dated after the checked period, until the stop pipe closes. Tells `pronto` after his first save,
// writes the number of saves made into `conto` and exits with the number that failed.
[[noreturn]] void salvaMovimenti(const tools::PercorsiInstallazione &p, const QString &work, double data,
                                 int pronto, int basta, int conto)
{
    int fatti = 0, falliti = 0;
    try {
        dao::Workspace ws;
        apri(ws, p, work);
        for (long long codice = kPrimoSalvato; fatti + falliti == 0 || !fermato(basta); ++codice) {
            try {
                dao::Transaction t(ws);
                ws.dati().execute(
                    QStringLiteral("INSERT INTO Movimenti (MovCodice, MovMandato, MovCausale, MovData, "
                                   "MovImporto, MovQuote, MovTipo) SELECT ?, Min(ManMandato), 'VER', ?, 100, "
                                   "1, 'M' FROM Mandati"),
                    {codice, data});
                ws.dati().execute(QStringLiteral("UPDATE Clienti SET CliRagsoc = CliRagsoc WHERE CliCodice = "
                                                 "(SELECT Min(CliCodice) FROM Clienti)"));
                ws.work().execute(QStringLiteral("INSERT INTO MovCliente (MovCodice, MovData) VALUES (?, ?)"),
                                  {codice, data});
                t.commit();
                ++fatti;
            } catch (const dao::Error &) {
                ++falliti;
            }
            if (fatti + falliti == 1) (void)!write(pronto, "1", 1);
        }
    } catch (const dao::Error &) {
        falliti = 255;
    }
    (void)!write(conto, &fatti, sizeof fatti);
    _exit(std::min(falliti, 255));
}

// The other process, stopped and waited for however the test ends.
struct AltroOperatore {
    pid_t pid = -1;
    int basta = -1;
    int conto = -1;
    int fatti = 0;
    // The exit status, -1 when it did not end normally.
    int fine()
    {
        if (basta >= 0) close(basta);
        basta = -1;
        if (pid <= 0) return -1;
        if (read(conto, &fatti, sizeof fatti) != sizeof fatti) fatti = -1;
        close(conto);
        int stato = 0;
        waitpid(pid, &stato, 0);
        pid = -1;
        return WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
    }
    ~AltroOperatore() { fine(); }
};

QStringList elenco(const dao::Database &work)
{
    QStringList righe;
    dao::Recordset rs = work.openRecordset(
        QStringLiteral("SELECT CliCodice || '|' || CliCheck || CliOut0 || CliOut1 || CliOut2 || CliOut3 || "
                       "CliOut4 || '|' || CliInvestito || '|' || CliSaldo || '|' || CliDiffPerc FROM "
                       "CliCkPersCli ORDER BY CliCodice"),
        dao::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext())
        righe << rs.field(0).toString();
    return righe;
}

TEST(DueOperatori, IlControlloDiTuttiIClientiFinisceMentreLAltroSalvaMovimenti)
{
    testsupport::TempDir dir;
    tools::OpzioniLibro libro;
    libro.clienti = kClienti;
    libro.seme = 7;
    const tools::PercorsiInstallazione p =
        tools::creaLibroGrande(tools::cartellaSchemaPredefinita(), dir.file(QStringLiteral("libro")), libro);
    const QString workAltro = dir.file(QStringLiteral("WorkAltro.mdb"));
    ASSERT_TRUE(QFile::copy(p.dbWork(), workAltro));
    std::int32_t al = 0;
    {
        // Limits for every client: his mandates, some tight, and his whole portfolio.
        dao::Workspace ws;
        apri(ws, p, p.dbWork());
        ws.dati().execute(QStringLiteral(
            "INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax, PpPercAlcMin, "
            "PpPercAlcMax, PpPercRendim, PpPercVarian, PpOut) SELECT CoCliente, CoMandato, -(rowid % 7), "
            "rowid % 11, 0, 10 + rowid % 50, 3, 2, ' ' FROM Cointestatari WHERE rowid % 5 <> 0"));
        ws.dati().execute(QStringLiteral(
            "INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax, PpPercRendim, "
            "PpPercVarian, PpOut) SELECT CliCodice, '   z', -2, 6, 5, 2, ' ' FROM Clienti"));
        dao::Recordset rs = ws.dati().openRecordset(QStringLiteral("SELECT Max(MovData) FROM Movimenti"),
                                                    dao::RecordsetType::Snapshot);
        al = std::int32_t(rs.field(0).toLong());
    }

    // The other process starts before this one opens anything: it inherits no open file.
    int pronto[2], basta[2], conto[2];
    ASSERT_EQ(pipe(pronto), 0);
    ASSERT_EQ(pipe(basta), 0);
    ASSERT_EQ(pipe(conto), 0);
    AltroOperatore altro;
    altro.pid = fork();
    ASSERT_GE(altro.pid, 0);
    if (altro.pid == 0) {
        close(pronto[0]);
        close(basta[1]);
        close(conto[0]);
        salvaMovimenti(p, workAltro, al + 400, pronto[1], basta[0], conto[1]);
    }
    close(pronto[1]);
    close(basta[0]);
    close(conto[1]);
    altro.basta = basta[1];
    altro.conto = conto[0];
    char c = 0;
    const bool partito = read(pronto[0], &c, 1) == 1;
    close(pronto[0]);
    ASSERT_TRUE(partito) << "the other operator made no save";

    dao::Workspace ws;
    apri(ws, p, p.dbWork());
    OpzioniControllo o;
    o.oggi = al + 1;
    ControlloPersonalizzazione controllo(ws, o);
    for (int corsa = 0; corsa < kCorse; ++corsa) {
        SCOPED_TRACE(corsa);
        const EsitoElenco e =
            controllo.AnalisiAutomatica(al, {}, [](std::int32_t, const QString &) { return true; });
        EXPECT_FALSE(e.interrotto);
        EXPECT_GT(e.numeroClienti, kClienti / 2);
        EXPECT_EQ(e.analizzati, e.numeroClienti);
        EXPECT_EQ(e.falliti, 0);
        EXPECT_EQ(RiepilogoNonAnalizzati(e), QString());
    }
    const QStringList durante = elenco(ws.work());

    EXPECT_EQ(altro.fine(), 0) << "saves the other operator lost";
    EXPECT_GT(altro.fatti, 0);
    dao::Recordset rs =
        ws.dati().openRecordset(QStringLiteral("SELECT Count(*) FROM Movimenti WHERE MovCodice >= ?"),
                                dao::RecordsetType::Snapshot, {kPrimoSalvato});
    EXPECT_EQ(rs.field(0).toLong(), altro.fatti);

    // Alone, the run leaves the same flags and totals.
    const EsitoElenco solo = controllo.AnalisiAutomatica(al, {}, {});
    EXPECT_EQ(solo.analizzati, solo.numeroClienti);
    EXPECT_EQ(elenco(ws.work()), durante);
}

} // namespace
