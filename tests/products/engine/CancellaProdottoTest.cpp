/*
 * Tests the deletion of a product together with its mandates and what hangs on them. The fixture
 * fills two products alike, and one map of row counts, taken before and after a call, shows what
 * went and what stayed in both. The engine works on the main database and on an open recordset
 * over the price table, so a test has to pass it both. The tests cover a full deletion, a failure
 * provoked in one table after another, an unknown code and a product flagged as having no dated
 * prices.
 */
#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include "platform/dao/Error.h"
#include "platform/dao/Recordset.h"
#include "products/engine/ScritturaProdotti.h"

#include <gtest/gtest.h>
#include <map>

using namespace nivaro;
using testsupport::D;

namespace
{

// Product P1 with two mandates and everything that hangs on them, and product P2 with one
// mandate, which the deletion of P1 must not touch.
class CancellazioneProdotto : public ::testing::Test
{
  protected:
    // Leaves P1 with three rows in Movimenti, namely two payments in and the switch on M1, and
    // with two withdrawals in Movimenti_AZ. The expected totals in the tests rest on these
    // numbers, so a row added here changes them.
    CancellazioneProdotto()
    {
        libro.categoria(QStringLiteral("AZIONARI"));
        libro.categoria(QStringLiteral("OBBLIG"));
        for (const QString &p : {QStringLiteral("P1"), QStringLiteral("P2")}) {
            libro.prodotto(p);
            libro.ripartizione(p, QStringLiteral("AZIONARI"), 70);
            libro.ripartizione(p, QStringLiteral("OBBLIG"), 30);
            libro.indice(p, vb::kFirstDay, 5); // order row
            libro.indice(p, D, 10);
            libro.indice(p, D + 30, 11);
        }
        libro.mandato(QStringLiteral("M1"), QStringLiteral("P1"), 1);
        libro.mandato(QStringLiteral("M2"), QStringLiteral("P1"), 2);
        libro.db.esegui(
            QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato, CoChiuso) "
                           "VALUES ('M2', 3, 0, 'N')"));
        libro.mandato(QStringLiteral("M3"), QStringLiteral("P2"), 1);
        // Sends the withdrawals to the second movements table, so that the deletion has rows to
        // find in both.
        const testsupport::DettagliMovimento az{.tabella = QStringLiteral("Movimenti_AZ")};
        for (const QString &m : {QStringLiteral("M1"), QStringLiteral("M2"), QStringLiteral("M3")}) {
            libro.versamento(m, D, 1000, 100);
            libro.prelievo(m, D + 10, 200, 20, az);
            libro.rataPiano(m, 0, 100, D);
            libro.rataPiano(m, 1, 50, D);
            libro.cedola(m, D + 90, 1, 12.5);
        }
        libro.switchEntrata(QStringLiteral("M1"), D + 20, 300, 30);
        // Each product's default limits and export placement, each mandate's pension payouts.
        for (const char *sql :
             {"INSERT INTO Performance (PfCodice, PfPrfMin, PfPrfMax) VALUES ('P1', 1, 5), "
              "('P2', 2, 6)",
              "INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES ('P1', 201, 26), "
              "('P2', 202, 26)",
              "INSERT INTO FondiPensione (FpMandato, FpImporto1) VALUES ('M1', 1), ('M2', 2), "
              "('M3', 3)"})
            libro.db.esegui(QString::fromLatin1(sql));
        // The deletion takes this recordset as an argument, so it is opened and given its index
        // here, before any test body runs.
        indici = libro.db.indici().openRecordset(QStringLiteral("Indici"), dao::RecordsetType::Table);
        indici.setIndex(QStringLiteral("primaria"));
    }

    // The rows of each table that name P1 or its mandates, and those of the other product.
    std::map<QString, long long> righe()
    {
        const QString m1 = QStringLiteral(" IN ('M1', 'M2')");
        const QString m3 = QStringLiteral(" = 'M3'");
        std::map<QString, long long> r;
        // Each statement stops at the column name and is completed with m1 or m3, giving one count
        // for the mandates of P1 and one, under the key ending in P2, for M3.
        for (const auto &[nome, sql] : std::vector<std::pair<QString, QString>>{
                 {QStringLiteral("Movimenti"),
                  QStringLiteral("SELECT Count(*) FROM Movimenti WHERE MovMandato")},
                 {QStringLiteral("Movimenti_AZ"),
                  QStringLiteral("SELECT Count(*) FROM Movimenti_AZ WHERE MovMandato")},
                 {QStringLiteral("Cointestatari"),
                  QStringLiteral("SELECT Count(*) FROM Cointestatari WHERE CoMandato")},
                 {QStringLiteral("MandatiPac"),
                  QStringLiteral("SELECT Count(*) FROM MandatiPac WHERE PacMandato")},
                 {QStringLiteral("Cedole"), QStringLiteral("SELECT Count(*) FROM Cedole WHERE CeMandato")},
                 {QStringLiteral("FondiPensione"),
                  QStringLiteral("SELECT Count(*) FROM FondiPensione WHERE FpMandato")},
                 {QStringLiteral("Mandati"),
                  QStringLiteral("SELECT Count(*) FROM Mandati WHERE ManMandato")}}) {
            r[nome] = libro.conta(sql + m1);
            r[nome + QStringLiteral(" P2")] = libro.conta(sql + m3);
        }
        for (const QString &p : {QStringLiteral("P1"), QStringLiteral("P2")}) {
            const QString s = p == QLatin1String("P1") ? QString() : QStringLiteral(" P2");
            r[QStringLiteral("TabMultiPartner") + s] =
                libro.conta(QStringLiteral("SELECT Count(*) FROM TabMultiPartner WHERE MpProdotto = ?"), {p});
            r[QStringLiteral("TabProdotti") + s] =
                libro.conta(QStringLiteral("SELECT Count(*) FROM TabProdotti WHERE Codice = ?"), {p});
            r[QStringLiteral("Performance") + s] =
                libro.conta(QStringLiteral("SELECT Count(*) FROM Performance WHERE PfCodice = ?"), {p});
            r[QStringLiteral("TabProdExpo") + s] =
                libro.conta(QStringLiteral("SELECT Count(*) FROM TabProdExpo WHERE Codice = ?"), {p});
            // The order row sits on day 2 and the dated prices come after it, so the same table
            // yields two separate counts: 1 and 2 for each product at the start.
            r[QStringLiteral("ordine") + s] = libro.conta(
                QStringLiteral("SELECT Count(*) FROM Indici WHERE IndProdotto = ? AND IndData = 2"), {p});
            r[QStringLiteral("prezzi") + s] = libro.conta(
                QStringLiteral("SELECT Count(*) FROM Indici WHERE IndProdotto = ? AND IndData > 2"), {p});
        }
        return r;
    }

    testsupport::Libro libro;
    // Declared after libro and therefore destroyed before it, so the recordset is gone before the
    // book whose database it was opened on.
    dao::Recordset indici;
};

TEST_F(CancellazioneProdotto, TakesItsMandatesWithEverythingOnThemFromBothCompaniesAndKeepsDatedPrices)
{
    // The forecast is taken before anything is deleted and must match what the deletion then
    // reports: 3 + 2 = 5 movements on two mandates.
    const ContoMandati previsto = ContaCancellazioneProdotto(libro.db.dati(), QStringLiteral("P1"));
    EXPECT_EQ(previsto.mandati, 2);
    EXPECT_EQ(previsto.movimentiDi(QStringLiteral("Movimenti")), 3);
    EXPECT_EQ(previsto.movimentiDi(QStringLiteral("Movimenti_AZ")), 2);
    EXPECT_EQ(previsto.movimentiTotali(), 5);

    // Taken before the call; the entries that must vanish are set to 0 further down.
    std::map<QString, long long> attese = righe();
    // The blanks around the code must not keep the product from being found.
    const EsitoCancellazione e = CancellaProdotto(libro.db.dati(), indici, QStringLiteral(" P1 "));
    EXPECT_TRUE(e.trovato);
    EXPECT_EQ(e.mandati.mandati, 2);
    EXPECT_EQ(e.mandati.movimentiDi(QStringLiteral("Movimenti")), 3);
    EXPECT_EQ(e.mandati.movimentiDi(QStringLiteral("Movimenti_AZ")), 2);
    // The two shares of P1, 70 and 30.
    EXPECT_EQ(e.righeRipartizione, 2);
    EXPECT_TRUE(e.rigaOrdine);

    for (const char *via :
         {"Movimenti", "Movimenti_AZ", "Cointestatari", "MandatiPac", "Cedole", "FondiPensione", "Mandati",
          "TabMultiPartner", "Performance", "TabProdExpo", "TabProdotti", "ordine"})
        attese[QString::fromLatin1(via)] = 0;
    // Comparing the whole map also checks what is not in the list above: the dated prices of P1
    // and all the counts of P2 must be unchanged.
    EXPECT_EQ(righe(), attese);
    // Confirms that the kept prices were there to begin with, on D and D + 30; with 0 the
    // comparison above would prove nothing about them.
    EXPECT_EQ(attese[QStringLiteral("prezzi")], 2);
}

// Each round makes deletes fail in one table, tries the deletion and compares all the counts with
// those at the start. The later the table comes in the engine's order, the more it has to undo.
TEST_F(CancellazioneProdotto, AFailureAtAnyStepLeavesEveryTableAsItWas)
{
    const std::map<QString, long long> prima = righe();
    for (const char *tabella : {"Movimenti", "Movimenti_AZ", "Cointestatari", "MandatiPac", "Cedole",
                                "Mandati", "TabMultiPartner", "TabProdotti", "indici.Indici"}) {
        SCOPED_TRACE(tabella);
        const QString t = QString::fromLatin1(tabella);
        // The price table lives in a schema of its own. The trigger name carries that schema,
        // while the ON clause takes the bare table name, so indici.Indici is split into the two
        // parts.
        const QString schema = t.contains(QLatin1Char('.')) ? QStringLiteral("indici.") : QString();
        const QString nome = t.section(QLatin1Char('.'), -1);
        libro.db.esegui(QStringLiteral("CREATE TRIGGER %1guasto BEFORE DELETE ON %2 "
                                       "BEGIN SELECT RAISE(ABORT, 'disco pieno'); END")
                            .arg(schema, nome));
        EXPECT_THROW(CancellaProdotto(libro.db.dati(), indici, QStringLiteral("P1")), dao::Error);
        // Dropped before the next round because the name is used again, and because a trigger left
        // in place would make the next failure come from the wrong table.
        libro.db.esegui(QStringLiteral("DROP TRIGGER %1guasto").arg(schema));
        EXPECT_EQ(righe(), prima);
    }
}

TEST_F(CancellazioneProdotto, AnUnknownCodeDeletesNothingAndAProductWithoutDatedPricesKeepsItsOrderRow)
{
    const std::map<QString, long long> prima = righe();
    // An unknown code is reported through trovato and not by an exception.
    EXPECT_FALSE(CancellaProdotto(libro.db.dati(), indici, QStringLiteral("P9")).trovato);
    EXPECT_EQ(righe(), prima);

    // P2 still has its two dated prices, and P1 with the same rows loses its order row, so it is
    // this flag that decides.
    libro.db.esegui(QStringLiteral("UPDATE TabProdotti SET NoIndici = 1 WHERE Codice = 'P2'"));
    const EsitoCancellazione e = CancellaProdotto(libro.db.dati(), indici, QStringLiteral("P2"));
    EXPECT_TRUE(e.trovato);
    EXPECT_FALSE(e.rigaOrdine);
    EXPECT_EQ(righe()[QStringLiteral("ordine P2")], 1);
    EXPECT_EQ(righe()[QStringLiteral("Mandati P2")], 0);
    // The mandates of P1 must survive the deletion of P2, the reverse of the first test.
    EXPECT_EQ(righe()[QStringLiteral("Mandati")], 2);
}

} // namespace
