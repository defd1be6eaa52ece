// The staging rows of the pension prints: the payout options packed into the first slots, one row
// per valued fund in the display currency without the site password, the movement detail filtered
// by causal type with each movement once, and the errors that must stop the print.
#include "pensions/engine/StampaFondi.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include "platform/dao/Error.h"
#include "platform/vb/Date.h"

#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

// The base data saved as the pension panel saves them: against the data it read when it opened.
bool salvaFondoComeLetto(const dao::Database &dati, const QString &mandato, const QString &note,
                         const std::array<double, 8> &importi)
{
    // The record is read again right here and handed back as the state to compare against, so the
    // note and the figures are saved over what is in the table now. Any state other than Salvati
    // gives false, which stops the fixture at its ASSERT_TRUE instead of letting the tests run on
    // a fund without options.
    return SalvaDatiBase(dati, mandato, note, importi, LeggiDatiBase(dati, mandato)).stato ==
           EsitoDatiBase::Stato::Salvati;
}

// The eight figures are four annuities followed by four capitals, both in the order TOTALE, 1/3,
// 1/2, 2/3, so option i pairs figure i with figure i + 4. An option is kept when both are above
// zero. With {0, 100, 0, 0, 500, 50, 0, 0} the TOTALE pair 0 and 500 is dropped, and 1/3 with 100
// and 50 moves up to the first place.
TEST(OpzioniStampate, OnlyOptionsWithAnnuityAndCapitalArePackedInOrder)
{
    const struct {
        const char *nome;
        std::array<double, 8> importi;
        QStringList attese; // "description annuity capital"
    } casi[] = {
        {"TOTALE without annuity, 1/3 whole", {0, 100, 0, 0, 500, 50, 0, 0}, {"1/3 100 50"}},
        {"a capital of 0 is not printed", {200, 0, 0, 0, 0, 0, 0, 0}, {}},
        {"every option", {1, 2, 3, 4, 5, 6, 7, 8}, {"TOTALE 1 5", "1/3 2 6", "1/2 3 7", "2/3 4 8"}},
        {"negative figures", {-1, 0, 0, 30, 5, 0, 0, 40}, {"2/3 30 40"}},
    };
    for (const auto &c : casi) {
        QStringList avute;
        for (const OpzioneStampata &o : OpzioniStampate(c.importi))
            avute << QStringLiteral("%1 %2 %3").arg(o.descrizione).arg(o.rendita).arg(o.capitale);
        // Comparing whole lists checks the order and the absence of gaps as well as the figures.
        EXPECT_EQ(avute, c.attese) << c.nome;
    }
}

// Two valued funds: F1 held with a second client, with notes, a password and a 1/3 option; F2
// without a payment mode. Their movements in the screen's table, one withdrawal among them.
class StampaFondiTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        libro.prodotto(QStringLiteral("PF1"), QStringLiteral("EUR"), QStringLiteral("PREV1"),
                       QStringLiteral("8"));
        libro.db.esegui(
            QStringLiteral("UPDATE TabProdotti SET Descrizione = 'FONDO UNO' WHERE Codice = 'PF1'"));
        libro.mandato(QStringLiteral("F1"), QStringLiteral("PF1"), 1);
        libro.cointestatario(QStringLiteral("F1"), 2);
        libro.mandato(QStringLiteral("F2"), QStringLiteral("PF1"), 1);
        // The password is set so that the row test can prove it stays out of the print, where
        // PassWd must come back empty.
        libro.db.esegui(QStringLiteral("UPDATE Mandati SET ManPiano = '00', ManPassWd = 'segreta', ManSito = "
                                       "'www.fondo.it' WHERE ManMandato = 'F1'"));
        // A Null payment mode must give a blank description in the detail, while F1's '00' gives
        // UNICA SOLUZIONE.
        libro.db.esegui(QStringLiteral("UPDATE Mandati SET ManPiano = NULL WHERE ManMandato = 'F2'"));
        ASSERT_TRUE(salvaFondoComeLetto(libro.db.dati(), QStringLiteral("F1"), QStringLiteral("NOTA"),
                                        {0, 100, 0, 0, 500, 50, 0, 0}));
        const testsupport::DettagliMovimento lavoro{
            .spese = 5, .commissioni = 2, .indice = 10, .tabella = QStringLiteral("MovPensione")};
        // The withdrawal is written before the older payment on purpose: it gets number 1 and the
        // payment number 2, so a detail that followed the order of entry instead of the date would
        // be caught.
        libro.prelievo(QStringLiteral("F1"), giorno(2024, 3, 1), 100, 2, lavoro);
        libro.versamento(QStringLiteral("F1"), giorno(2024, 1, 10), 1000, 100, lavoro);
        libro.versamento(QStringLiteral("F2"), giorno(2024, 2, 1), 300, 30, lavoro);
        // Written without the work table's name, so it does not show up in the detail of
        // MovPensione. It is the movement that gives F1 its start date 02/05/23, while F2 has none
        // there and prints a blank date.
        libro.versamento(QStringLiteral("F1"), giorno(2023, 5, 2), 10, 1);
        // F2 goes in first although F1 is expected first in the print, so the rows cannot simply
        // follow the order of insertion. Gross and net figures differ in each pair of F1, which
        // shows which column was read: FinTLordP and FinTLordN (20 and 19) end in VersatoS,
        // FinTNettP and FinTNettN (10 and 9) in VersatoA.
        libro.db.esegui(QStringLiteral(
            "INSERT INTO MovimentiFinti (FinMandato, FinProdottoCod, FinProdottoDes, FinCategoria, "
            "FinGruppo, "
            "FinVLordo, FinVNetto, FinTLordP, FinTLordN, FinTNettP, FinTNettN, FinPLordo, FinPNetto, "
            "FinRlordo, "
            "FinRNetto, FinQuote, FinEffett) VALUES "
            "('F2', 'PF1', 'FONDO UNO', 'PREV1', 'G', 300, 290, 0, 0, 0, 0, 0, 0, 330, 30, 30, 300), "
            "('F1', 'PF1', 'FONDO UNO', 'PREV1', 'G', 1000, 993, 20, 19, 10, 9, 100, 95, 1200, 200, 98, "
            "900)"));
    }
    static double giorno(int anno, int mese, int g) { return vb::DateSerial(anno, mese, g).serial(); }

    RichiestaRigheFondi richiesta(bool lordo)
    {
        RichiestaRigheFondi r;
        r.dati = libro.db.dati();
        r.tabMovimenti = QStringLiteral("Movimenti");
        r.lordo = lordo;
        // Doubling makes the conversion visible: a figure left out of it stays as it is, and one
        // converted twice comes out four times as large.
        r.converti = [](double x) { return x * 2; };
        // These balances differ from the 1200 and 330 stored in MovimentiFinti, so the test can
        // tell that the print takes the grid's figures.
        r.saldoGriglia = [](const QString &mandato) {
            return mandato == QLatin1String("F1") ? std::pair{1111.0, 111.0} : std::pair{333.0, 33.0};
        };
        return r;
    }
    long righeFondi(bool lordo)
    {
        // The recordset is opened here and passed in, and it is closed before the caller reads the
        // table back. Rows are added to what the table already holds.
        dao::Recordset rs = libro.db.work().openRecordset(QStringLiteral("PrtPensioni"));
        const long n = StampaRigheFondi(libro.db.work(), rs, richiesta(lordo));
        rs.close();
        return n;
    }
    long dettaglio(const QString &tipo, const QString &tabella = QStringLiteral("MovPensione"))
    {
        // Emptied before each call, so that the rows read afterwards and the count returned belong
        // to this call alone.
        libro.db.esegui(QStringLiteral("DELETE FROM PrtCorpo"));
        dao::Recordset rs = libro.db.work().openRecordset(QStringLiteral("PrtCorpo"));
        const long n = StampaDettaglioFondi(libro.db.work(), rs, tabella, tipo);
        rs.close();
        return n;
    }

    testsupport::Libro libro;
};

TEST_F(StampaFondiTest, OneRowPerFundInTheDisplayCurrencyWithoutThePassword)
{
    // On the net basis F1's payment is 993 doubled to 1986 and its withdrawal 95 doubled to 190.
    // The 98 units are not money and stay 98.
    EXPECT_EQ(righeFondi(false), 2);
    const QStringList righe = libro.righe(QStringLiteral(
        "SELECT Mandato, DataIni, ProdottoDes, Sito, PassWd, Note, VersatoI, VersatoS, VersatoA, Prelevato, "
        "PlusMinus, Saldo, Quote, InvEff, DescrRC1, Rendita1, Capitale1, DescrRC2, Rendita2 FROM PrtPensioni "
        "ORDER BY rowid"));
    ASSERT_EQ(righe.size(), 2);
    EXPECT_EQ(righe[0],
              "F1|02/05/23|FONDO UNO|www.fondo.it||NOTA|1986|38|18|190|222|2222|98|1800|1/3|200|100||")
        << "net basis, amounts doubled, units as they are, the grid's balance and plus/minus";
    EXPECT_EQ(righe[1], "F2| |FONDO UNO| || |580|0|0|0|66|666|30|600|||||");

    // Without this the second run would add to the first, and the query for F1 would find two rows
    // where one is expected.
    libro.db.esegui(QStringLiteral("DELETE FROM PrtPensioni"));
    righeFondi(true);
    EXPECT_EQ(libro.righe(QStringLiteral("SELECT VersatoI, VersatoS, VersatoA, Prelevato FROM PrtPensioni "
                                         "WHERE Mandato = 'F1'")),
              QStringList{"2000|40|20|200"})
        << "the gross basis";

    TestaStampaFondi t{QStringLiteral("1"),          QStringLiteral("ROSSI"),
                       QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"),
                       QStringLiteral("N"),          {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}};
    dao::Recordset testa = libro.db.work().openRecordset(QStringLiteral("PrtTesta"));
    // The ten totals go through the conversion too: the first, fourth and tenth, 1, 4 and 10, are
    // read back as 2, 8 and 20.
    ScriviTestaFondi(testa, t, [](double x) { return x * 2; });
    testa.close();
    EXPECT_EQ(
        libro.righe(QStringLiteral("SELECT TCampo1, TCampo5, TNumero1, TNumero4, TNumero10 FROM PrtTesta")),
        QStringList{"1|N|2|8|20"});
}

TEST_F(StampaFondiTest, AStagingFieldTheTableLacksStopsTheRows)
{
    libro.db.esegui(QStringLiteral("ALTER TABLE PrtPensioni DROP COLUMN Note"));
    try {
        righeFondi(false);
        // Reached when nothing was thrown. The error is caught by hand, and not with EXPECT_THROW,
        // because its number has to be checked as well.
        FAIL() << "no error";
    } catch (const dao::Error &e) {
        EXPECT_EQ(e.number(), dao::err::ItemNotFound);
    }
}

TEST_F(StampaFondiTest, TheDetailListsEachMovementOnceByTypeAndDate)
{
    // An empty type means no filter, P keeps the withdrawal and R matches nothing. The rows run by
    // mandate and then by date, which is why F2's February payment follows F1's March withdrawal.
    // F1 has a second holder, so a join on the holders that was not reduced would list its
    // movements twice.
    const struct {
        const char *tipo;
        QStringList righe; // CCampo1, CCampo2, CCampo4, CCampo6, CNumero1, CNumero3
    } casi[] = {
        {"",
         {"     2|F1|10/01/24|UNICA SOLUZIONE|1000|100", "     1|F1|01/03/24|UNICA SOLUZIONE|-100|-2",
          "     3|F2|01/02/24||300|30"}},
        {"P", {"     1|F1|01/03/24|UNICA SOLUZIONE|-100|-2"}},
        {"R", {}},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.tipo);
        EXPECT_EQ(dettaglio(QString::fromLatin1(c.tipo)), c.righe.size());
        EXPECT_EQ(libro.righe(QStringLiteral("SELECT CCampo1, CCampo2, CCampo4, CCampo6, CNumero1, CNumero3 "
                                             "FROM PrtCorpo ORDER BY rowid")),
                  c.righe);
    }
    // The table name becomes part of the statement, so a name that carries a second statement must
    // end in an error.
    EXPECT_THROW(dettaglio(QString(), QStringLiteral("MovPensione; DROP TABLE Mandati")), dao::Error);
}

} // namespace
