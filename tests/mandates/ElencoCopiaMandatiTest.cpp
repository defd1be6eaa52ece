// The list of the mandate copy over the program's own databases: the invested capital net and
// gross, the balance at the end date, which mandates get a row, and the shares of the total.
#include "AmbienteSchermiMandati.h"

#include "mandates/engine/ElencoCopiaMandati.h"

#include <cmath>

using namespace nivaro;
using namespace testmandati;

namespace
{

// Runs the two-step calculation of the mandate list on movements and prices that each test enters,
// and checks the rows and total that come back. SetUp registers mandate M1 on product FONDO for
// client 5 and fills the shared options o. A test then adds movements and prices, adjusts o and
// calls elenco(), which extracts the movements before it calculates. The investito option switches
// the amount from units valued at a price to payments less withdrawals.
class ElencoCopiaMandatiTest : public AmbienteSchermiMandati
{
  protected:
    void SetUp() override
    {
        AmbienteSchermiMandati::SetUp();
        // The opening positions' causals, as the shipped settings give them.
        gParametri.cauSaldoIniPiu = ParametriPredefiniti().cauSaldoIniPiu;
        gParametri.cauSaldoIniMeno = ParametriPredefiniti().cauSaldoIniMeno;
        registro.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"), 5);
        o.cliente = 5;
        o.fine = giorno(31, 12, 2023);
        // Registration and current date both fall after the end date and after the June 2024
        // prices, so a test can tell which of two prices a figure takes.
        o.registrazione = giorno(15, 6, 2024);
        o.oggi = giorno(15, 6, 2024);
        o.tabMovimenti = QStringLiteral("Movimenti");
        // Assigned after the two causals above are set, so that the options carry them.
        o.parametri = gParametri;
    }
    // Extracts again at each call, so a test may change o or add movements between two calls and
    // the second list reflects it.
    ElencoCopia elenco()
    {
        EstraiMovimentiCopia(gDbDati, gDbWork, o);
        return CalcolaElencoCopia(gDbDati, gDbWork, o);
    }
    OpzioniElencoCopia o;
};

TEST_F(ElencoCopiaMandatiTest, InvestedCapitalNetAndGross)
{
    registro.versamento(QStringLiteral("M1"), giorno(1, 2, 2023), 10000, 100, {100, 50});
    registro.prelievo(QStringLiteral("M1"), giorno(1, 3, 2023), 2000, 10, {20, 0});
    // After the end date: not counted.
    registro.versamento(QStringLiteral("M1"), giorno(1, 2, 2024), 5000, 50);
    // Invested capital is divided by this later price, not by the 99 of the end date: 7850 / 5 =
    // 1570 units.
    registro.indice(QStringLiteral("FONDO"), giorno(1, 6, 2024), 5);
    registro.indice(QStringLiteral("FONDO"), giorno(31, 12, 2023), 99);
    o.investito = true;
    const struct {
        bool lordo;
        // Net takes the payment less its charges, 10000 - 150 - 2000 = 7850. Gross leaves the
        // payment whole and takes the withdrawal less its charge of 20, 10000 - 1980 = 8020.
        double importo, quote;
    } casi[] = {{false, 7850, 1570}, {true, 8020, 1604}};
    for (const auto &c : casi) {
        o.lordo = c.lordo;
        const ElencoCopia e = elenco();
        ASSERT_EQ(e.righe.size(), 1u) << c.lordo;
        const RigaElencoCopia &r = e.righe[0];
        EXPECT_EQ(r.mandato, QStringLiteral("M1"));
        EXPECT_EQ(r.prodotto, QStringLiteral("FONDO"));
        EXPECT_DOUBLE_EQ(r.importo, c.importo) << c.lordo;
        EXPECT_DOUBLE_EQ(r.quote, c.quote) << c.lordo;
        EXPECT_DOUBLE_EQ(r.indice, 5) << c.lordo;
        EXPECT_DOUBLE_EQ(e.totale, c.importo);
        ASSERT_TRUE(r.percentuale.has_value());
        EXPECT_DOUBLE_EQ(*r.percentuale, 100);
    }
}

// The amount is not floored at zero: 1000 - 3000 = -2000, and -2000 / 10 = -200 units. The row
// exists because 100 - 50 = 50 units are still held.
TEST_F(ElencoCopiaMandatiTest, WithdrawalsAbovePaymentsGiveANegativeFigure)
{
    registro.versamento(QStringLiteral("M1"), giorno(1, 2, 2023), 1000, 100);
    registro.prelievo(QStringLiteral("M1"), giorno(1, 3, 2023), 3000, 50);
    registro.indice(QStringLiteral("FONDO"), giorno(1, 6, 2024), 10);
    o.investito = true;
    const ElencoCopia e = elenco();
    ASSERT_EQ(e.righe.size(), 1u);
    EXPECT_DOUBLE_EQ(e.righe[0].importo, -2000);
    EXPECT_DOUBLE_EQ(e.righe[0].quote, -200);
}

TEST_F(ElencoCopiaMandatiTest, BalanceAtTheEndDate)
{
    registro.mandato(QStringLiteral("M2"), QStringLiteral("PENS"), 5);
    registro.versamento(QStringLiteral("M1"), giorno(1, 2, 2023), 3000, 250);
    // On the end date itself: counted.
    registro.versamento(QStringLiteral("M1"), giorno(31, 12, 2023), 600, 50);
    registro.indice(QStringLiteral("FONDO"), giorno(31, 12, 2023), 12.5);
    // Later than the end date, so the balance ignores it: (250 + 50) * 12.5 = 3750.
    registro.indice(QStringLiteral("FONDO"), giorno(1, 6, 2024), 20);
    // No price: index 1.
    registro.versamento(QStringLiteral("M2"), giorno(1, 2, 2023), 1250, 1250);
    const ElencoCopia e = elenco();
    ASSERT_EQ(e.righe.size(), 2u);
    EXPECT_EQ(e.righe[0].mandato, QStringLiteral("M1"));
    EXPECT_DOUBLE_EQ(e.righe[0].importo, 3750);
    EXPECT_DOUBLE_EQ(e.righe[0].quote, 300);
    EXPECT_DOUBLE_EQ(e.righe[0].indice, 12.5);
    EXPECT_FALSE(e.righe[0].senzaIndice());
    EXPECT_TRUE(e.righe[1].senzaIndice());
    EXPECT_DOUBLE_EQ(e.righe[1].importo, 1250);
    // 3750 + 1250 = 5000, which gives the shares of 75 and 25 per cent below.
    EXPECT_DOUBLE_EQ(e.totale, 5000);
    EXPECT_DOUBLE_EQ(*e.righe[0].percentuale, 75);
    EXPECT_DOUBLE_EQ(*e.righe[1].percentuale, 25);
}

// A row depends on the units left, in both modes. M1 keeps 0.0004 units, which counts as none, M2
// ends at -20 and M3 never moved. conMovimenti still reports that movements were found, so an
// empty list and a period without movements stay distinct.
TEST_F(ElencoCopiaMandatiTest, WhichMandatesGetARow)
{
    registro.mandato(QStringLiteral("M2"), QStringLiteral("FONDO"), 5);
    registro.mandato(QStringLiteral("M3"), QStringLiteral("FONDO"), 5);
    registro.versamento(QStringLiteral("M1"), giorno(1, 2, 2023), 1000, 100);
    registro.prelievo(QStringLiteral("M1"), giorno(1, 3, 2023), 1000, 99.9996);
    registro.versamento(QStringLiteral("M2"), giorno(1, 2, 2023), 1000, 100);
    registro.prelievo(QStringLiteral("M2"), giorno(1, 3, 2023), 1200, 120);
    for (const bool investito : {false, true}) {
        o.investito = investito;
        const ElencoCopia e = elenco();
        EXPECT_TRUE(e.conMovimenti) << investito;
        EXPECT_TRUE(e.righe.empty()) << investito;
    }
    // Nothing up to the end date: no movements at all.
    o.fine = giorno(1, 1, 2023);
    EXPECT_FALSE(elenco().conMovimenti);
}

TEST_F(ElencoCopiaMandatiTest, NoShareOfANilTotalAndNoUnitsAtANilIndex)
{
    registro.mandato(QStringLiteral("M2"), QStringLiteral("PENS"), 5);
    registro.versamento(QStringLiteral("M1"), giorno(1, 2, 2023), 1000, 100);
    // Brings the capital to zero but leaves 50 units, so M1 keeps its row with an amount of 0.
    registro.prelievo(QStringLiteral("M1"), giorno(1, 3, 2023), 1000, 50);
    registro.versamento(QStringLiteral("M2"), giorno(1, 2, 2023), 500, 10);
    // The only price rounds to 0.
    registro.indice(QStringLiteral("PENS"), giorno(1, 6, 2024), 0.001);
    o.investito = true;
    const ElencoCopia e = elenco();
    ASSERT_EQ(e.righe.size(), 2u);
    EXPECT_DOUBLE_EQ(e.righe[0].importo, 0);
    EXPECT_DOUBLE_EQ(e.totale, 500);
    EXPECT_TRUE(e.righe[1].indiceNullo());
    // With a nil index there is no division: the units are 0, while the amount of 500 still counts
    // in the total and the share.
    EXPECT_DOUBLE_EQ(e.righe[1].quote, 0);
    EXPECT_DOUBLE_EQ(*e.righe[1].percentuale, 100);

    // Brings M2 to zero capital too, with 5 units left: both rows stay, but a total of 0 leaves
    // their shares without a value.
    registro.prelievo(QStringLiteral("M2"), giorno(1, 3, 2023), 500, 5);
    const ElencoCopia z = elenco();
    ASSERT_EQ(z.righe.size(), 2u);
    EXPECT_DOUBLE_EQ(z.totale, 0);
    EXPECT_FALSE(z.righe[0].percentuale.has_value());
    EXPECT_FALSE(z.righe[1].percentuale.has_value());
}

} // namespace
