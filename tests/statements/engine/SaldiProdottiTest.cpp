/*
 * Checks the figures behind the balance sheet: product balances, the value on the first day,
 * mandate segments, average cost, invested capital, category results and totals from a date. Each
 * test writes movements, prices and exchange rates through Libro, sets the switches of the context
 * c and compares the result with amounts worked out by hand. The category tests build on the same
 * fixture with a product followed over several years. The tests of the totals also set the global
 * gTabMovTemp, which outlives the fixture, and empty it when they finish.
 */
#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include "common/Globali.h"
#include "platform/vb/Date.h"
#include "platform/vb/Format.h"
#include "statements/engine/SaldiProdotti.h"

#include <gtest/gtest.h>

using namespace nivaro;
using testsupport::D;

namespace
{

// Gives the whole day number, so that period limits can be set by calendar year.
std::int32_t giorno(int anno, int mese, int g)
{
    return std::int32_t(vb::DateSerial(anno, mese, g).day());
}

// Client 1's book on a fresh installation and the situation the figures are asked on.
class SaldiProdottiTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        libro.categoria(QStringLiteral("AZIONARI"));
        libro.prodotto(QStringLiteral("0001"));
        libro.prodotto(QStringLiteral("0002"));
        libro.prodotto(QStringLiteral("USD1"), QStringLiteral("USD"));
        c.dati = libro.db.dati();
        c.work = libro.db.work();
        c.cliente = 1;
        // The period runs from D to D + 100, and the first movement is put before it; a test that
        // needs the period to open on the first movement sets both dates to D.
        c.dataDal = D;
        c.dataAl = D + 100;
        c.primoMovimento = D - 50;
        c.ultimaDataPrezzi = D + 1000;
        c.oggi = D + 100;
        c.parametri.decimali = 6;
        c.parametri.codEuro = QStringLiteral("EUR");
        c.parametri.cambioLire = 1936.27;
    }
    // A valuation row of a mandate with its yearly rate.
    void riga(const QString &mandato, double tasso)
    {
        libro.db.work().execute(
            QStringLiteral("INSERT INTO MovimentiFinti (FinMandato, FinRLordo) VALUES (?, ?)"),
            {dao::Value(mandato), dao::Value(tasso)});
    }
    // A payment in the book and in the situation's copy.
    void versamentoInCopia(const QString &mandato, double data, double importo, double quote)
    {
        libro.versamento(mandato, data, importo, quote, {.indice = importo / quote});
        libro.versamento(mandato, data, importo, quote,
                         {.indice = importo / quote, .tabella = QStringLiteral("MovCliente")});
    }
    testsupport::Libro libro;
    ContestoSaldi c;
};

TEST_F(SaldiProdottiTest, EachProductIsValuedAtTheEndDateInEuro)
{
    // The unrounded value is 120.5 x 10.123 = 1219.8215, so the expected balances also show where
    // rounding to cents takes place.
    libro.indice(QStringLiteral("0001"), D, 10.123);
    libro.indice(QStringLiteral("USD1"), D, 10.123, QStringLiteral("USD"));
    libro.cambio(QStringLiteral("USD"), D, 1.25);
    const std::vector<RigaSaldi> righe{
        {.prodotto = QStringLiteral("0001"),
         .moneta = QStringLiteral("EUR"),
         .quote = 120.5,
         .plusMinus = 3.5,
         .saldoIni = 900,
         .invEff = 1100,
         .versato = 1000,
         .trasferito = 50},
        // No price at all reads as 1: the value is the units.
        {.prodotto = QStringLiteral("0002"), .moneta = QStringLiteral("EUR"), .quote = 7.255, .saldoIni = 5},
        {.prodotto = QStringLiteral("USD1"), .moneta = QStringLiteral("USD"), .quote = 120.5, .saldoIni = 10},
    };
    const SaldiProdotti s = CaricaSaldiProdotti(c, righe);
    ASSERT_EQ(s.prodotti.size(), 3u);
    EXPECT_EQ(s.prodotti[0].codice, QStringLiteral("0001"));
    EXPECT_DOUBLE_EQ(s.prodotti[0].saldo, 1219.82 + 3.5);
    EXPECT_DOUBLE_EQ(s.prodotti[0].saldoIni, 900);
    EXPECT_DOUBLE_EQ(s.prodotti[0].investito, 1100);
    // The amount transferred in counts as paid in: 1000 + 50.
    EXPECT_DOUBLE_EQ(s.prodotti[0].versato, 1050);
    // 7.255 goes up to 7.26, although a binary number cannot hold it exactly.
    EXPECT_DOUBLE_EQ(s.prodotti[1].saldo, 7.26);
    // Divided by the rate before rounding: 1219.8215 / 1.25.
    EXPECT_DOUBLE_EQ(s.prodotti[2].saldo, 975.86);
    // The sum of the opening balances as given, 900 + 5 + 10; the period does not open on the
    // first movement, so none is replaced.
    EXPECT_DOUBLE_EQ(s.totSaldoIni, 915);
}

TEST_F(SaldiProdottiTest, APeriodFromTheFirstMovementTakesTheValueOfThatDay)
{
    libro.mandato(QStringLiteral("M1"), QStringLiteral("0001"));
    libro.mandato(QStringLiteral("M2"), QStringLiteral("0002"));
    libro.mandato(QStringLiteral("MU"), QStringLiteral("USD1"));
    // Co-held: client 2's mandate linked to client 1, with a second row naming client 1.
    libro.mandato(QStringLiteral("MC"), QStringLiteral("0001"), 2, 1);
    libro.cointestatario(QStringLiteral("MC"), 1, 2);
    // Units on the first day are 10 + 5 - 3 = 12, all from M1. The payment five days later and the
    // one on M2 must stay out.
    libro.versamento(QStringLiteral("M1"), D, 1000, 10);
    libro.versamento(QStringLiteral("M1"), D, 500, 5);
    libro.prelievo(QStringLiteral("M1"), D, 300, 3);
    libro.versamento(QStringLiteral("M1"), D + 5, 700, 7); // another day
    libro.versamento(QStringLiteral("M2"), D, 400, 40);    // another product
    libro.versamento(QStringLiteral("MC"), D, 200, 2);
    libro.versamento(QStringLiteral("MU"), D, 120, 12);
    libro.indice(QStringLiteral("0001"), D, 10);
    libro.indice(QStringLiteral("USD1"), D, 10, QStringLiteral("USD"));
    libro.cambio(QStringLiteral("USD"), D, 1.25);
    // With both dates equal, the opening balance is the value of that day's movements instead of
    // the one passed in.
    c.primoMovimento = D;
    c.dataDal = D;

    EXPECT_DOUBLE_EQ(ValorePrimoGiorno(c, QStringLiteral("0001")), 120);
    EXPECT_DOUBLE_EQ(ValorePrimoGiorno(c, QStringLiteral("USD1")), 96); // 12 units at 10 USD, 1.25 a euro
    // With marriage on, MC adds its 2 units: 14 x 10 = 140. The mandate names client 1 in two
    // places, and a count for each would give 160.
    c.marriage = true;
    EXPECT_DOUBLE_EQ(ValorePrimoGiorno(c, QStringLiteral("0001")), 140); // the co-held payment once

    const SaldiProdotti s = CaricaSaldiProdotti(
        c,
        {{.prodotto = QStringLiteral("0001"), .moneta = QStringLiteral("EUR"), .quote = 1, .saldoIni = 999}});
    // The 999 passed in gives way to the value of the first day, and the total follows the
    // replaced figure.
    EXPECT_DOUBLE_EQ(s.prodotti[0].saldoIni, 140);
    EXPECT_DOUBLE_EQ(s.totSaldoIni, 140);
}

TEST_F(SaldiProdottiTest, TheMandateSegmentsTakeTheFirstThreeQualifyingMandates)
{
    // This price is older than the payments and differs from the 10 paid, so the last field of a
    // segment shows the book's price on the payment date, not the price of the movement.
    libro.indice(QStringLiteral("0001"), D - 100, 10.5);
    const QStringList mandati{QStringLiteral("M1"), QStringLiteral("M2"), QStringLiteral("M3"),
                              QStringLiteral("M4"), QStringLiteral("M5")};
    for (int i = 0; i < mandati.size(); ++i) {
        libro.mandato(mandati[i], QStringLiteral("0001"));
        versamentoInCopia(mandati[i], D + i, 1000, 100);
        riga(mandati[i], 2.5 + i);
    }
    // Each mandate takes seven fields: days, rate, average cost, invested capital, mandate, date
    // and price. Three of them and the leading separator make the 22 separators, however many
    // mandates are found.
    const QString t = DatiMandatiProdotto(c, QStringLiteral("0001"));
    EXPECT_EQ(t.count(QLatin1Char(';')), 22);
    // Days count both ends, so a payment on D gives 101 at D + 100. The invested 5000,00 covers
    // all five mandates, even the two not shown, and stands in the first segment alone.
    EXPECT_EQ(t, QStringLiteral(";101;2,50;10,000;5000,00;M1;") +
                     vb::Format(vb::Date(D), QStringLiteral("dd/mm/yy")) +
                     QStringLiteral(";10,5;100;3,50;10,000;;M2;") +
                     vb::Format(vb::Date(D + 1), QStringLiteral("dd/mm/yy")) +
                     QStringLiteral(";10,5;99;4,50;10,000;;M3;") +
                     vb::Format(vb::Date(D + 2), QStringLiteral("dd/mm/yy")) + QStringLiteral(";10,5;"));
}

TEST_F(SaldiProdottiTest, AMandateWithoutRateIsSkippedUnlessClosedOnesAreShown)
{
    libro.indice(QStringLiteral("0001"), D - 100, 10);
    libro.mandato(QStringLiteral("M1"), QStringLiteral("0001"));
    libro.mandato(QStringLiteral("M2"), QStringLiteral("0001"));
    versamentoInCopia(QStringLiteral("M1"), D, 1000, 100);
    versamentoInCopia(QStringLiteral("M2"), D + 1, 600, 60);
    // The sale goes into the book but not into the copy. It takes M1 to 0 units and lowers the
    // product's invested capital to 1000 - 1100 + 600 = 500.
    libro.prelievo(QStringLiteral("M1"), D + 2, 1100, 100); // sold out
    // 0.004 shows as 0,00 at two decimals, and the mandate is treated as one without a rate.
    riga(QStringLiteral("M1"), 0.004);
    riga(QStringLiteral("M2"), 3);

    const QString data2 = vb::Format(vb::Date(D + 1), QStringLiteral("dd/mm/yy"));
    // M2 moves up into the first segment and carries the invested capital, which still includes
    // the skipped M1. Empty fields complete the 22 separators.
    EXPECT_EQ(DatiMandatiProdotto(c, QStringLiteral("0001")),
              QStringLiteral(";100;3,00;10,000;500,00;M2;") + data2 + QStringLiteral(";10;;;;;;;;;;;;;;;"));
    c.mostraChiusi = true;
    // Once shown, M1 comes first and takes the invested capital. Its cost is 0,000 because no
    // units are left, and its days still run to the end date, not to the sale.
    EXPECT_EQ(DatiMandatiProdotto(c, QStringLiteral("0001")),
              QStringLiteral(";101;0,00;0,000;500,00;M1;") +
                  vb::Format(vb::Date(D), QStringLiteral("dd/mm/yy")) +
                  QStringLiteral(";10;100;3,00;10,000;;M2;") + data2 + QStringLiteral(";10;;;;;;;;"));
    // A product without mandates still gives the 22 separators, so the columns after it keep their
    // place.
    EXPECT_EQ(DatiMandatiProdotto(c, QStringLiteral("0002")), QStringLiteral(";;;;;;;;;;;;;;;;;;;;;;"));
}

TEST_F(SaldiProdottiTest, TheAverageCostCountsEveryMovementGrossAgainstNetOrByUnitsBought)
{
    libro.mandato(QStringLiteral("M1"), QStringLiteral("0001"));
    libro.versamento(QStringLiteral("M1"), D, 1000, 100, {.spese = 10});
    // Equal in date, amount and units to a purchase elsewhere in the book, or to an entry made
    // twice, such a movement must not be merged with its twin: one alone would leave 150 units
    // instead of 250.
    libro.versamento(QStringLiteral("M1"), D + 5, 1000, 100, {.spese = 10}); // the same purchase again
    libro.versamento(QStringLiteral("M1"), D + 6, 500, 100);
    libro.prelievo(QStringLiteral("M1"), D + 7, 600, 50, {.commissioni = 20});
    libro.versamento(QStringLiteral("M1"), D + 100, 9999, 1); // on the end date: left out
    struct Caso {
        const char *nome;
        bool lordo, posizione;
        QString costo;
    };
    const std::vector<Caso> casi{
        {"gross in, net out", true, false, QStringLiteral("7,680")},    // (2500 - 580) / 250
        {"net in, gross out", false, false, QStringLiteral("7,520")},   // (2480 - 600) / 250
        {"gross by units bought", true, true, QStringLiteral("8,333")}, // 2500 / 300
        {"net by units bought", false, true, QStringLiteral("8,267")},  // 2480 / 300
    };
    for (const Caso &k : casi) {
        SCOPED_TRACE(k.nome);
        c.lordo = k.lordo;
        c.parametri.movPosizione = k.posizione;
        // The trailing blank in the code must not stop the mandate from being found.
        EXPECT_EQ(CostoMedioMandato(c, QStringLiteral("M1 ")), k.costo);
    }
    // Sells the 250 units left. The loop ended with cost by units bought, where the divisor would
    // still be 300, so the 0,000 shows that an empty position gives zero in that mode as well.
    libro.prelievo(QStringLiteral("M1"), D + 8, 2000, 250);
    EXPECT_EQ(CostoMedioMandato(c, QStringLiteral("M1")), QStringLiteral("0,000"));
}

TEST_F(SaldiProdottiTest, TheInvestedCapitalCountsEveryMandateTheClientHolds)
{
    libro.mandato(QStringLiteral("M1"), QStringLiteral("0001"));
    // Client 1 is the holder here, so the mandate counts without the marriage switch.
    libro.mandato(QStringLiteral("MC"), QStringLiteral("0001"), 1, 2); // held with client 2
    libro.mandato(QStringLiteral("MA"), QStringLiteral("0001"), 2);    // somebody else's
    libro.versamento(QStringLiteral("M1"), D, 1000, 100, {.spese = 10});
    libro.versamento(QStringLiteral("MC"), D, 500, 50);
    libro.versamento(QStringLiteral("MA"), D, 700, 70);
    libro.prelievo(QStringLiteral("M1"), D + 1, 300, 30, {.commissioni = 5});
    c.lordo = true;
    // Payments at their gross amount less withdrawals net of commissions: 1000 + 500 - (300 - 5).
    EXPECT_EQ(InvestitoProdotto(c, QStringLiteral("0001")), QStringLiteral("1205,00"));
    c.lordo = false;
    // Payments net of expenses less withdrawals at their gross amount: 990 + 500 - 300.
    EXPECT_EQ(InvestitoProdotto(c, QStringLiteral("0001")), QStringLiteral("1190,00"));
}

// ---- Category result ----

class RendimentoCategoriaTest : public SaldiProdottiTest
{
  protected:
    void SetUp() override
    {
        SaldiProdottiTest::SetUp();
        c.parametri.percAss = QStringLiteral("I");
        c.parametri.percMax = 95;
        c.dataAl = giorno(2024, 6, 30);
        c.ultimaDataPrezzi = giorno(2024, 6, 30);
        libro.mandato(QStringLiteral("A"), QStringLiteral("0001"));
        libro.versamento(QStringLiteral("A"), giorno(2022, 6, 1), 9000, 1000);
        libro.indice(QStringLiteral("0001"), giorno(2022, 6, 1), 9);
        // A year opens at the price of the last day of the year before, so 2023 starts from 1000 x
        // 10 and not from the 9000 paid.
        libro.indice(QStringLiteral("0001"), giorno(2022, 12, 31), 10);
        libro.indice(QStringLiteral("0001"), giorno(2023, 12, 31), 10.5);
        c.primoMovimento = giorno(2022, 6, 1);
    }
    QString anno(int a)
    {
        return RendimentoCategoria(c, QStringLiteral("AZIONARI"), giorno(a, 1, 1), giorno(a, 12, 31)).testo;
    }
};

TEST_F(RendimentoCategoriaTest, TheYearsResultOnTheInvestedOrThePaidInBase)
{
    // 10000 at the end of 2022, 10500 at the end of 2023, nothing moved.
    EXPECT_EQ(anno(2023), QStringLiteral("5,00"));
    const RendimentoCategoriaEsito e =
        RendimentoCategoria(c, QStringLiteral("AZIONARI"), giorno(2023, 1, 1), giorno(2023, 12, 31));
    EXPECT_DOUBLE_EQ(e.saldo, 10500);
    EXPECT_DOUBLE_EQ(e.investito, 10000);
    EXPECT_EQ(anno(2021), QStringLiteral("0")); // before the first movement
    // A category without holdings gives a bare 0, like a year before the first movement, and not
    // 0,00.
    EXPECT_EQ(
        RendimentoCategoria(c, QStringLiteral("OBBLIGAZ"), giorno(2023, 1, 1), giorno(2023, 12, 31)).testo,
        QStringLiteral("0"));
}

TEST_F(RendimentoCategoriaTest, APaymentInTheYearJoinsTheInvestedBase)
{
    libro.versamento(QStringLiteral("A"), giorno(2023, 3, 1), 1000, 160);
    // The half day puts this price later on the last day of the year, and it must still count for
    // that year. The earlier 10.5 is removed, leaving 10 as the closing price.
    libro.indice(QStringLiteral("0001"), giorno(2023, 12, 31) + 0.5, 10); // the year ends at 1160 x 10
    libro.db.dati().execute(QStringLiteral("DELETE FROM Indici WHERE IndValore = 10.5"));
    // 1160 units at 10 are worth 11600; the base is the opening 10000 plus the 1000 paid in.
    EXPECT_EQ(anno(2023), QStringLiteral("5,45")); // 600 on 11000
}

TEST_F(RendimentoCategoriaTest, AGainBeyondTheThresholdTakesThePaidInBase)
{
    libro.mandato(QStringLiteral("B"), QStringLiteral("0002"));
    // Without A's movements the category rests on B alone, so primoMovimento has to move to B's
    // first payment.
    libro.db.dati().execute(QStringLiteral("DELETE FROM Movimenti WHERE MovMandato = 'A'"));
    libro.versamento(QStringLiteral("B"), giorno(2023, 2, 1), 1000, 100);
    libro.prelievo(QStringLiteral("B"), giorno(2023, 4, 1), 900, 90);
    // The 10 units left are worth 200, against 1000 - 900 = 100 still invested: a gain of 100.
    libro.indice(QStringLiteral("0002"), giorno(2023, 12, 31), 20);
    c.primoMovimento = giorno(2023, 2, 1);
    EXPECT_EQ(anno(2023), QStringLiteral("10,00")); // 100 on 100 invested is beyond 95 %: on 1000 paid
    // With V the paid-in 1000 is the base from the start, so the threshold plays no part and the
    // result is the same.
    c.parametri.percAss = QStringLiteral("V");
    EXPECT_EQ(anno(2023), QStringLiteral("10,00"));
}

TEST_F(RendimentoCategoriaTest, AMandateSoldInTheYearCountsOnlyWithClosedOnesShown)
{
    libro.mandato(QStringLiteral("B"), QStringLiteral("0002"));
    libro.versamento(QStringLiteral("B"), giorno(2022, 6, 1), 1000, 100);
    libro.indice(QStringLiteral("0002"), giorno(2022, 12, 31), 10);
    // B opens the year at 1000, leaves for 1200 and ends with no units, a gain of 200.
    libro.prelievo(QStringLiteral("B"), giorno(2023, 6, 1), 1200, 100);
    EXPECT_EQ(anno(2023), QStringLiteral("5,00"));
    c.mostraChiusi = true;
    // The gains are 500 + 200, and the base is 10000 + 1000 - 1200 = 9800, since the withdrawal
    // lowers the invested capital.
    EXPECT_EQ(anno(2023), QStringLiteral("7,14")); // 700 on 9800
}

TEST_F(RendimentoCategoriaTest, ASecondMandateWithoutEarlierMovementsOpensWithNoUnits)
{
    libro.mandato(QStringLiteral("B"), QStringLiteral("0001"));
    // Same product as A but its first movement is in the year, so none of A's 1000 opening units
    // may carry over. The end value is 1100 x 10.5 = 11550 on a base of 10000 + 1000.
    libro.versamento(QStringLiteral("B"), giorno(2023, 3, 1), 1000, 100);
    EXPECT_EQ(anno(2023), QStringLiteral("5,00")); // 550 on 11000
}

TEST_F(RendimentoCategoriaTest, CoHeldMandatesCountOnceByTheHolderRule)
{
    // Client 2's mandate linked to client 1 counts even without marriage; twice named, once taken.
    libro.mandato(QStringLiteral("C"), QStringLiteral("0001"), 2, 1);
    libro.cointestatario(QStringLiteral("C"), 1, 0);
    libro.versamento(QStringLiteral("C"), giorno(2022, 6, 1), 9000, 1000);
    const RendimentoCategoriaEsito e =
        RendimentoCategoria(c, QStringLiteral("AZIONARI"), giorno(2023, 1, 1), giorno(2023, 12, 31));
    // 1000 units each from A and C at 10.5. If C were taken for both of its holder entries, the
    // balance would be 31500.
    EXPECT_DOUBLE_EQ(e.saldo, 21000);
    EXPECT_EQ(e.testo, QStringLiteral("5,00"));
}

TEST_F(RendimentoCategoriaTest, AForeignProductIsValuedInEuro)
{
    libro.mandato(QStringLiteral("U"), QStringLiteral("USD1"));
    libro.db.dati().execute(QStringLiteral("DELETE FROM Movimenti"));
    libro.versamento(QStringLiteral("U"), giorno(2022, 6, 1), 8000, 1000);
    libro.indice(QStringLiteral("USD1"), giorno(2022, 12, 31), 10, QStringLiteral("USD"));
    libro.indice(QStringLiteral("USD1"), giorno(2023, 12, 31), 10.5, QStringLiteral("USD"));
    // The one rate dates from before the movement and serves both year ends: 10000 / 1.25 = 8000
    // and 10500 / 1.25 = 8400.
    libro.cambio(QStringLiteral("USD"), giorno(2022, 1, 1), 1.25);
    const RendimentoCategoriaEsito e =
        RendimentoCategoria(c, QStringLiteral("AZIONARI"), giorno(2023, 1, 1), giorno(2023, 12, 31));
    EXPECT_DOUBLE_EQ(e.investito, 8000);
    EXPECT_DOUBLE_EQ(e.saldo, 8400);
    EXPECT_EQ(e.testo, QStringLiteral("5,00"));
}

// ---- Totals from a date ----

TEST_F(SaldiProdottiTest, TheTotalsFromADateSumBalancesAndFlows)
{
    // Global state rather than a field of the fixture; it names the movement table in use, and the
    // call with an unusable table must leave it as it is.
    gTabMovTemp = QStringLiteral("MovCliente");
    libro.prodotto(QStringLiteral("CONTO"));
    libro.mandato(QStringLiteral("M1"), QStringLiteral("0001"));
    libro.mandato(QStringLiteral("CC"), QStringLiteral("CONTO"));
    libro.versamento(QStringLiteral("M1"), D - 40, 1000, 100, {.spese = 10});
    libro.prelievo(QStringLiteral("M1"), D - 20, 200, 20);
    libro.trasferimentoEntrata(QStringLiteral("M1"), D - 10, 500, 50);
    // A price of 1 makes the balance equal to the units. The third decimal shows which figures are
    // rounded.
    libro.versamento(QStringLiteral("CC"), D - 40, 100.456, 100.456);
    libro.indice(QStringLiteral("0001"), D - 50, 12);
    libro.indice(QStringLiteral("CONTO"), D - 50, 1);
    c.primoMovimento = D - 40;

    c.lordo = true;
    RiepilogoSaldi s = RiepilogoSaldiDal(c, QStringLiteral("01/01/1900"));
    // The balance is 130 units x 12 = 1560 plus 100.46. The total of the transfers is what came in
    // less what went out, here 500 - 0.
    EXPECT_EQ(s.testo(),
              QStringLiteral("Saldo Totale;;1.660,46;Versato;1.100,46;Prelev.;200,00;Trasf. +;500,00;"
                             "Trasf. -;0,00;Trasf. Tot.;500,00"));
    c.lordo = false;
    // The expenses of 10 come off the payment. The field keeps its third decimal; rounding to
    // cents is seen in testo.
    EXPECT_NEAR(RiepilogoSaldiDal(c, QStringLiteral("01/01/1900")).versato, 1090.456, 1e-9);

    // From a later date the earlier units come in as opening positions, not as flows.
    const QString dopo = vb::Format(vb::Date(D - 15), QStringLiteral("dd/mm/yyyy"));
    s = RiepilogoSaldiDal(c, dopo);
    EXPECT_DOUBLE_EQ(s.saldo, 1660.46);
    // The withdrawal at D - 20 is before the date and is absorbed by the opening position, while
    // the transfer at D - 10 remains a flow of the period.
    EXPECT_DOUBLE_EQ(s.prelevato, 0);
    EXPECT_DOUBLE_EQ(s.trasfEntrata, 500);

    // A table that cannot be filled: every amount 0, the failure told, the screen's table name kept.
    QStringList detti;
    // Takes the place of the message box: it records the text and answers OK, so the failure can
    // be checked without a screen. The list is captured by reference and has to live as long as
    // calls can come.
    c.chiedi = [&detti](const Avviso &a) {
        detti << a.testo;
        return int(vb::vbOK);
    };
    s = RiepilogoSaldiDal(c, QStringLiteral("01/01/1900"), QStringLiteral("NonEsiste"));
    EXPECT_EQ(detti, QStringList{QStringLiteral("ERRORE NELLA GENERAZIONE DEL TRANSITORIO: NonEsiste")});
    EXPECT_EQ(s.testo(),
              QStringLiteral("Saldo Totale;;0,00;Versato;0,00;Prelev.;0,00;Trasf. +;0,00;Trasf. -;0,00;"
                             "Trasf. Tot.;0,00"));
    EXPECT_EQ(gTabMovTemp, QStringLiteral("MovCliente"));
    gTabMovTemp.clear();
}

// The total stands beside product lines valued as the valuation does: a reinvestment (R) brings
// no units there, a gain or loss (X) its units valued apart; so here too.
TEST_F(SaldiProdottiTest, TheTotalCountsNoUnitsOfReinvestmentsAndValuesGainsAndLosses)
{
    gTabMovTemp = QStringLiteral("MovCliente");
    libro.mandato(QStringLiteral("M1"), QStringLiteral("0001"));
    libro.versamento(QStringLiteral("M1"), D - 40, 1000, 100);
    libro.indice(QStringLiteral("0001"), D - 50, 12);
    c.lordo = true;
    const struct {
        const char *causale;
        double quote;
        double saldo; // after this movement and the ones above it
    } casi[] = {{"011", 5, 1200}, {"012", 3, 1236}, {"013", 2, 1212}};
    for (const auto &k : casi) {
        SCOPED_TRACE(k.causale);
        libro.movimento(QStringLiteral("M1"), QString::fromLatin1(k.causale), D - 30, 60, k.quote);
        const RiepilogoSaldi s = RiepilogoSaldiDal(c, QStringLiteral("01/01/1900"));
        EXPECT_DOUBLE_EQ(s.saldo, k.saldo);
        EXPECT_DOUBLE_EQ(s.versato, 1000);
    }
    // A payment still counts its units.
    libro.versamento(QStringLiteral("M1"), D - 20, 120, 10);
    // 110 units at 12 make 1320, and the gain and loss still add a net 12.
    EXPECT_DOUBLE_EQ(RiepilogoSaldiDal(c, QStringLiteral("01/01/1900")).saldo, 1332);
    gTabMovTemp.clear();
}

// From any date the balance at the end date is the one of the whole history, whatever gains and
// losses (X) came before that date: the opening positions carry no units of theirs.
TEST_F(SaldiProdottiTest, TheTotalFromADateKeepsTheGainsAndLossesBeforeIt)
{
    gTabMovTemp = QStringLiteral("MovCliente");
    libro.mandato(QStringLiteral("M1"), QStringLiteral("0001"));
    libro.versamento(QStringLiteral("M1"), D - 40, 1000, 100);
    libro.movimento(QStringLiteral("M1"), QStringLiteral("012"), D - 30, 60, 3);
    libro.movimento(QStringLiteral("M1"), QStringLiteral("013"), D - 25, 60, 5);
    libro.versamento(QStringLiteral("M1"), D - 5, 120, 10);
    // Sold out before the date, a gain left: no opening position, no movement after the date.
    libro.mandato(QStringLiteral("M2"), QStringLiteral("0002"));
    libro.versamento(QStringLiteral("M2"), D - 40, 500, 50);
    libro.prelievo(QStringLiteral("M2"), D - 38, 500, 50);
    libro.movimento(QStringLiteral("M2"), QStringLiteral("012"), D - 35, 40, 4);
    libro.indice(QStringLiteral("0001"), D - 50, 12);
    libro.indice(QStringLiteral("0002"), D - 50, 10);
    c.lordo = true;
    const double tutto = RiepilogoSaldiDal(c, QStringLiteral("01/01/1900")).saldo;
    // M1 is worth 110 x 12 less the net 2 units of loss, 1296; M2 has only its gain, 4 x 10.
    ASSERT_DOUBLE_EQ(tutto, 1296 + 40);
    // The dates fall between different movements: 36 days back all gains and losses are still to
    // come, 28 leaves one after the date, 15 leaves just the last payment and 1 leaves nothing.
    for (const int giorni : {36, 28, 15, 1}) {
        const QString dal = vb::Format(vb::Date(D - giorni), QStringLiteral("dd/mm/yyyy"));
        SCOPED_TRACE(dal.toStdString());
        EXPECT_DOUBLE_EQ(RiepilogoSaldiDal(c, dal).saldo, tutto);
    }
    gTabMovTemp.clear();
}

// A from-date's own movements are in the opening positions when those are taken at the day's
// values, else among the period's flows: counted once either way.
TEST_F(SaldiProdottiTest, TheTotalFromADateCountsThatDaysMovementsOnce)
{
    gTabMovTemp = QStringLiteral("MovCliente");
    libro.mandato(QStringLiteral("M1"), QStringLiteral("0001"));
    libro.versamento(QStringLiteral("M1"), D - 40, 1000, 100);
    // This is the movement on the from-date itself. Counting it twice would add 400 units to the
    // balance, leaving it out would remove them.
    libro.versamento(QStringLiteral("M1"), D - 15, 4000, 400);
    libro.versamento(QStringLiteral("M1"), D - 5, 120, 10);
    libro.indice(QStringLiteral("0001"), D - 50, 12);
    c.lordo = true;
    const QString dal = vb::Format(vb::Date(D - 15), QStringLiteral("dd/mm/yyyy"));
    // The paid-in starts with the opening positions at their value: 100 units at 12 before the
    // day, then the day's 4000 and the later 120; at the day's values, 500 units at 12 and the 120.
    const struct {
        int saldiIniOggi;
        double versato;
    } casi[] = {{0, 1200 + 4000 + 120}, {1, 6000 + 120}};
    for (const auto &k : casi) {
        SCOPED_TRACE(k.saldiIniOggi);
        c.saldiIniOggi = k.saldiIniOggi;
        const RiepilogoSaldi s = RiepilogoSaldiDal(c, dal);
        // Both settings give the same 100 + 400 + 10 units; just the split between opening
        // position and paid-in changes.
        EXPECT_DOUBLE_EQ(s.saldo, 510 * 12);
        EXPECT_DOUBLE_EQ(s.versato, k.versato);
    }
    gTabMovTemp.clear();
}

} // namespace
