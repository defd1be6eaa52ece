// The all-clients run on the demo book: each client's result is exactly the one the per-client
// analysis gives; the run reports progress, stops between clients and goes on after a failure.
#include "check/engine/ControlloPersonalizzazione.h"
#include "check/engine/ElencoClienti.h"
#include "support/InstallazioneDemo.h"
#include "support/QStringPrinter.h"
#include "support/TempDir.h"

#include <QDate>
#include <gtest/gtest.h>
#include <map>

using namespace nivaro;
using namespace nivaro::check;

namespace
{

const long kOggi = long(QDate(1899, 12, 30).daysTo(QDate(2026, 12, 11)));

class AnalisiAutomatica : public ::testing::Test
{
  protected:
    AnalisiAutomatica()
    {
        fileDati = testsupport::ApriInstallazioneDemo(ws, dir.file("demo"), kOggi).dbDati();
        // Limits for every client: his mandates (some tight, some loose, some missing), his
        // groups and his whole portfolio.
        const dao::Database dati = ws.dati();
        // These limits take the place of those the demo book gives some of its clients.
        dati.execute(QStringLiteral("DELETE FROM PersPortafoglio"));
        dati.execute(QStringLiteral(
            "INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax, PpPercAlcMin, "
            "PpPercAlcMax, PpPercRendim, PpPercVarian, PpAdeguaMin, PpAdeguaMax, PpOut) "
            "SELECT CoCliente, CoMandato, -(rowid % 7), rowid % 11, 0, 10 + rowid % 50, 3, 2, 0.5, 1, ' ' "
            "FROM Cointestatari WHERE rowid % 5 <> 0"));
        dati.execute(QStringLiteral(
            "INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax, PpPercRendim, "
            "PpPercVarian, PpOut) SELECT DISTINCT Cointestatari.CoCliente, '   ' || TabProdotti.Gruppo, -4, "
            "8, 4, 3, "
            "' ' FROM Cointestatari JOIN Mandati ON ManMandato = CoMandato JOIN TabProdotti ON Codice = "
            "ManProdotto "
            "WHERE TabProdotti.Gruppo IS NOT NULL"));
        dati.execute(
            QStringLiteral("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax, "
                           "PpPercRendim, PpPercVarian, PpOut) SELECT CliCodice, '   z', -2, 6, 5, 2, ' ' "
                           "FROM Clienti"));
        dao::Recordset rs = dati.openRecordset(QStringLiteral("SELECT Max(MovData) FROM Movimenti"),
                                               dao::RecordsetType::Snapshot);
        al = std::int32_t(rs.field(0).toLong());
    }

    OpzioniControllo opzioni() const
    {
        OpzioniControllo o;
        o.oggi = std::int32_t(kOggi);
        return o;
    }

    // Each client's rows and flags as the per-client analysis leaves them.
    std::map<std::int32_t, std::pair<std::vector<RigaLavoro>, QString>> perCliente(const OpzioniControllo &o)
    {
        std::map<std::int32_t, std::pair<std::vector<RigaLavoro>, QString>> r;
        ControlloPersonalizzazione c(ws, o);
        dao::Recordset rs = ws.work().openRecordset(
            QStringLiteral("SELECT CliCodice, CliRagsoc FROM CliCkPersCli"), dao::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            const std::int32_t cliente = std::int32_t(rs.field(0).toLong());
            const RisultatoAnalisi a =
                c.AnalizzaCliente(cliente, rs.field(1).toString().trimmed(), kPrimoGiorno, al, true);
            r[cliente] = {a.righe, elenco(cliente)};
        }
        return r;
    }

    // The run over every client leaves each client's rows and flags as his own analysis does.
    void giroComeSingoli(const OpzioniControllo &o);

    QString elenco(std::int32_t cliente) const
    {
        dao::Recordset rs = ws.work().openRecordset(
            QStringLiteral(
                "SELECT CliOut0 || CliOut1 || CliOut2 || CliOut3 || CliOut4 || CliCheck || '|' || "
                "CliInvestito || '|' || CliSaldo || '|' || CliDiffPerc || '|' || CliPercPrfMin || '|' || "
                "CliPercPrfMax FROM CliCkPersCli WHERE CliCodice = ?"),
            dao::RecordsetType::Snapshot, {dao::Value(static_cast<long long>(cliente))});
        return rs.eof() ? QString() : rs.field(0).toString();
    }

    testsupport::TempDir dir;
    dao::Workspace ws;
    QString fileDati;
    std::int32_t al = 0;
};

QString descrivi(const RigaLavoro &r)
{
    auto n = [](const std::optional<double> &v) {
        return v ? QString::number(*v, 'g', 17) : QStringLiteral("-");
    };
    return QStringList{r.mandato,
                       r.gruppo,
                       r.prodotto,
                       r.descrizione,
                       QString::number(r.versato, 'g', 17),
                       QString::number(r.invEff, 'g', 17),
                       n(r.pesoInvEff),
                       QString::number(r.saldo, 'g', 17),
                       n(r.diffPerc),
                       n(r.tirx),
                       n(r.pesoSaldo),
                       r.colore,
                       r.sfondo ? QString::number(*r.sfondo) : QStringLiteral("-"),
                       QString::number(r.prfMin, 'g', 17),
                       QString::number(r.prfMax, 'g', 17),
                       QString::number(r.alcMin, 'g', 17),
                       QString::number(r.alcMax, 'g', 17)}
        .join(QLatin1Char('|'));
}

QStringList descrivi(const std::vector<RigaLavoro> &righe)
{
    QStringList l;
    for (const RigaLavoro &r : righe)
        l << descrivi(r);
    return l;
}

void AnalisiAutomatica::giroComeSingoli(const OpzioniControllo &o)
{
    ControlloPersonalizzazione controllo(ws, o);
    std::map<std::int32_t, QStringList> run;
    const EsitoElenco e = controllo.AnalisiAutomatica(al,
                                                      [&](const AvanzamentoElenco &a) {
                                                          if (a.risultato)
                                                              run[a.cliente] = descrivi(a.risultato->righe)
                                                                               << elenco(a.cliente);
                                                          return true;
                                                      },
                                                      {});
    EXPECT_EQ(e.analizzati, e.numeroClienti);
    for (const auto &[cliente, atteso] : perCliente(o))
        EXPECT_EQ(run[cliente], descrivi(atteso.first) << atteso.second) << cliente;
}

TEST_F(AnalisiAutomatica, OgniClienteComeLAnalisiSingola)
{
    for (const bool rendimento : {false, true}) {
        SCOPED_TRACE(rendimento ? "rendimento medio" : "performance");
        OpzioniControllo o = opzioni();
        o.modoRendimento = rendimento;
        o.esponiAllocation = true;
        ControlloPersonalizzazione c(ws, o);
        std::map<std::int32_t, std::pair<std::vector<RigaLavoro>, QString>> run;
        const EsitoElenco e = c.AnalisiAutomatica(
            al,
            [&](const AvanzamentoElenco &a) {
                EXPECT_NE(a.risultato, nullptr);
                if (a.risultato) run[a.cliente] = {a.risultato->righe, elenco(a.cliente)};
                return true;
            },
            [](std::int32_t, const QString &m) {
                ADD_FAILURE() << m.toStdString();
                return true;
            });
        EXPECT_FALSE(e.interrotto);
        EXPECT_GT(e.numeroClienti, 3);
        EXPECT_EQ(e.analizzati, e.numeroClienti);
        ASSERT_EQ(int(run.size()), e.numeroClienti);
        int conRighe = 0, conFlag = 0;
        const auto singoli = perCliente(o);
        for (const auto &[cliente, atteso] : singoli) {
            SCOPED_TRACE(cliente);
            EXPECT_EQ(descrivi(run[cliente].first), descrivi(atteso.first));
            EXPECT_EQ(run[cliente].second, atteso.second);
            conRighe += !atteso.first.empty();
            conFlag += atteso.second.left(5).trimmed().size() > 0;
        }
        // The result table holds the last client's rows, as after his own analysis.
        dao::Recordset ultimo = ws.work().openRecordset(QStringLiteral("SELECT Count(*) FROM WWkPersCli"),
                                                        dao::RecordsetType::Snapshot);
        EXPECT_EQ(ultimo.field(0).toLong(), (long long)(singoli.rbegin()->second.first.size()));
        // The comparison means something only when clients have rows and some breach.
        EXPECT_GT(conRighe, 2);
        EXPECT_GT(conFlag, 0);
    }
}

// The run gathers each mandate's movements however the table holds them: rows of every mandate
// mixed, latest first, and row ids that say little of how many rows there are (far apart, or mostly
// below zero).
TEST_F(AnalisiAutomatica, MovimentiSparsiNellaTabella)
{
    const struct {
        const char *nome, *rowid;
    } casi[] = {{"lontani", "n * 1000"}, {"sotto zero", "CASE WHEN n <= 3 THEN n ELSE -n END"}};
    const QString colonne = QStringLiteral(
        "MovCodice, MovMandato, MovCausale, MovData, MovQuote, MovMonetaImp, MovImportoMon, MovSpese, "
        "MovCommissioni, MovMonetaInd, MovIndiceMon, MovIndiceCmb, MovImporto, MovIndice, MovTipo, MovPerc1, "
        "MovPerc2, MovDataBc");
    const OpzioniControllo o = opzioni();
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        const dao::Database dati = ws.dati();
        dati.execute(QStringLiteral("CREATE TABLE Sparsi AS SELECT row_number() OVER (ORDER BY MovData DESC, "
                                    "MovCodice % 7, MovCodice) AS n, * FROM Movimenti"));
        dati.execute(QStringLiteral("DELETE FROM Movimenti"));
        dati.execute(QStringLiteral("INSERT INTO Movimenti (rowid, %1) SELECT %2, %1 FROM Sparsi")
                         .arg(colonne, QString::fromLatin1(c.rowid)));
        dati.execute(QStringLiteral("DROP TABLE Sparsi"));
        giroComeSingoli(o);
    }
}

// The run keeps its rows compact: fees and commissions (a negative zero among them) reach the
// analysis as the table holds them, net and gross.
TEST_F(AnalisiAutomatica, SpeseECommissioniComeLAnalisiSingola)
{
    const dao::Database dati = ws.dati();
    dati.execute(QStringLiteral("UPDATE Movimenti SET MovSpese = 7.25 WHERE rowid % 4 = 1"));
    dati.execute(QStringLiteral("UPDATE Movimenti SET MovCommissioni = 3.5 WHERE rowid % 5 = 2"));
    dati.execute(QStringLiteral("UPDATE Movimenti SET MovSpese = -0.0 WHERE rowid % 4 = 3"));
    for (const bool netto : {true, false}) {
        SCOPED_TRACE(netto ? "netto" : "lordo");
        OpzioniControllo o = opzioni();
        o.netto = netto;
        giroComeSingoli(o);
    }
}

TEST_F(AnalisiAutomatica, SiFermaTraUnClienteELAltro)
{
    ControlloPersonalizzazione c(ws, opzioni());
    int chiamate = 0;
    bool rientro = false;
    const EsitoElenco e = c.AnalisiAutomatica(al,
                                              [&](const AvanzamentoElenco &a) {
                                                  ++chiamate;
                                                  // A second run asked for from inside the first is refused.
                                                  rientro = c.AnalisiAutomatica(al, {}, {}).rifiutato;
                                                  return a.numero < 2;
                                              },
                                              {});
    EXPECT_TRUE(rientro);
    EXPECT_TRUE(e.interrotto);
    EXPECT_EQ(chiamate, 2);
    dao::Recordset rs =
        ws.work().openRecordset(QStringLiteral("SELECT Count(*) FROM CliCkPersCli WHERE CliCheck = 'C'"),
                                dao::RecordsetType::Snapshot);
    EXPECT_EQ(rs.field(0).toLong(), 2);
}

// Another operator commits to the shared file between any two clients without waiting, also
// after clients whose limits the run had to read there (the fixture leaves some mandates without
// a stored row), and the run's results are those of the per-client analysis.
TEST_F(AnalisiAutomatica, AltriOperatoriScrivonoDuranteIlGiro)
{
    dao::Workspace altro;
    altro.open(dao::Role::Dati, fileDati);
    altro.setBusyTimeout(0);
    const OpzioniControllo o = opzioni();
    ControlloPersonalizzazione c(ws, o);
    int scritture = 0;
    std::map<std::int32_t, QString> run;
    const EsitoElenco e = c.AnalisiAutomatica(
        al,
        [&](const AvanzamentoElenco &a) {
            run[a.cliente] = elenco(a.cliente);
            try {
                dao::Transaction t(altro);
                altro.dati().execute(
                    QStringLiteral("UPDATE Clienti SET CliRagsoc = CliRagsoc WHERE CliCodice = ?"),
                    {dao::Value(static_cast<long long>(a.cliente))});
                t.commit();
                ++scritture;
            } catch (const dao::Error &err) {
                ADD_FAILURE() << "cliente " << a.cliente << ": " << err.text().toStdString();
            }
            return true;
        },
        {});
    EXPECT_EQ(e.analizzati, e.numeroClienti);
    EXPECT_EQ(scritture, e.numeroClienti);
    for (const auto &[cliente, atteso] : perCliente(o))
        EXPECT_EQ(run[cliente], atteso.second) << cliente;
}

// A client whose analysis fails is reported by code, keeps none of his rows and the run goes on
// or stops as the answer says.
TEST_F(AnalisiAutomatica, ErroreDiUnClienteSegnalatoConIlCodice)
{
    dao::Recordset primo = ws.dati().openRecordset(
        QStringLiteral("SELECT Min(PpCliente) FROM PersPortafoglio"), dao::RecordsetType::Snapshot);
    const QString codice = primo.field(0).toString();
    // The analysis's write of the row is refused; not the data layer giving a new row its identity.
    ws.work().execute(
        QStringLiteral("CREATE TRIGGER rifiuta BEFORE UPDATE ON CliCkPersCli WHEN NEW.rowid = OLD.rowid AND "
                       "NEW.CliCodice = ") +
        codice + QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'no'); END"));
    for (const bool avanti : {true, false}) {
        ControlloPersonalizzazione c(ws, opzioni());
        QStringList messaggi;
        const EsitoElenco e = c.AnalisiAutomatica(al, {}, [&](std::int32_t, const QString &m) {
            messaggi << m;
            return avanti;
        });
        ASSERT_EQ(messaggi.size(), 1) << e.numeroClienti << " " << e.analizzati << " " << e.falliti;
        EXPECT_TRUE(messaggi[0].startsWith(QStringLiteral("ERRORE NELL'ANALISI DEL CLIENTE ") + codice))
            << messaggi[0].toStdString();
        EXPECT_EQ(e.falliti, 1);
        ASSERT_EQ(e.nonAnalizzati.size(), 1u);
        EXPECT_EQ(QString::number(e.nonAnalizzati[0].cliente), codice);
        EXPECT_EQ(RiepilogoNonAnalizzati(e), QStringLiteral("CLIENTI NON ANALIZZATI: 1\n\n") + messaggi[0]);
        EXPECT_EQ(e.interrotto, !avanti);
        EXPECT_EQ(e.analizzati, avanti ? e.numeroClienti - 1 : 0);
        dao::Recordset rs = ws.work().openRecordset(
            QStringLiteral(
                "SELECT CliCheck || CliOut0 || CliOut1, CliSaldo FROM CliCkPersCli WHERE CliCodice = ?"),
            dao::RecordsetType::Snapshot, {codice});
        EXPECT_EQ(rs.field(0).toString(), QStringLiteral("   "));
        EXPECT_TRUE(rs.field(1).isNull());
    }
}

} // namespace
