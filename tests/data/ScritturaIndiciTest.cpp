/*
 * Checks how prices are written to the Indici table and read back. ScriviIndice stores a price in
 * its currency together with the value in euro, one row per product and day; kGiornoOrdine and
 * kGiornoManuale are special days that hold the order row and the manual price in the same table.
 * The tests write through one shared recordset, then look at the stored pair with valori() and at
 * the resulting price with valoreIndice().
 */
#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include "data/CambioValuta.h"
#include "data/ScritturaIndici.h"
#include "data/ValoreIndice.h"
#include "platform/dao/Recordset.h"

#include <gtest/gtest.h>

using namespace nivaro;
using testsupport::D;

namespace
{

class ScritturaIndici : public ::testing::Test
{
  protected:
    ScritturaIndici()
    {
        libro.categoria(QStringLiteral("FONDI"));
        libro.prodotto(QStringLiteral("F1"), QStringLiteral("EUR"), QStringLiteral("FONDI"));
        libro.prodotto(QStringLiteral("F2"), QStringLiteral("USD"), QStringLiteral("FONDI"));
        indici = libro.db.indici().openRecordset(QStringLiteral("Indici"), dao::RecordsetType::Table);
        indici.setIndex(QStringLiteral("perdata"));
    }

    double cambio(const QString &moneta, long giorno)
    {
        return CalcolaCambioValuta(libro.db.dati(), moneta, giorno, CambioDi(ParametriPredefiniti())).valore;
    }

    // Euro value first, then the price in currency. A missing row gives -1 for both, so it cannot
    // pass for one of the prices written here.
    std::pair<double, double> valori(const QString &prodotto, long giorno)
    {
        const auto r = libro.db.dati().firstRow(
            QStringLiteral(
                "SELECT IndValore, IndValoreMon FROM Indici WHERE IndProdotto = ? AND IndData = ?"),
            {prodotto, static_cast<long long>(giorno)});
        return r ? std::pair{(*r)[0].toDouble(), (*r)[1].toDouble()} : std::pair{-1.0, -1.0};
    }

    // The euro output is dropped; the returned value is in the product's currency, 11 and not 10
    // for F2.
    double valoreIndice(const QString &prodotto, long giorno)
    {
        double euro = 0;
        return CalcolaValoreIndice(libro.db.dati(), indici, prodotto, giorno, 6, euro);
    }

    testsupport::Libro libro;
    dao::Recordset indici;
};

TEST(ValoreInEuro, RoundsTheQuotientToSixDecimalsAwayFromZero)
{
    struct Caso {
        double prezzo, cambio, atteso;
    };
    // A half at the seventh decimal goes away from zero on either side: 10.1234565 gives
    // 10.123457, its negative -10.123457. A rate of zero or less is not divided by, and the price
    // comes back unrounded.
    for (const Caso c : {Caso{10.1234565, 1, 10.123457},
                         {-10.1234565, 1, -10.123457},
                         {10.1234564, 1, 10.123456},
                         {11, 1.1, 10},
                         {1, 3, 0.333333},
                         {2, 3, 0.666667},
                         {5.1234567, 0, 5.1234567},
                         {5.1234567, -2, 5.1234567}}) {
        SCOPED_TRACE(c.prezzo);
        EXPECT_DOUBLE_EQ(ValoreInEuro(c.prezzo, c.cambio), c.atteso);
    }
}

TEST_F(ScritturaIndici, APriceIsStoredInTheProductCurrencyAndInEuroOnceperDay)
{
    libro.cambio(QStringLiteral("USD"), D - 5, 1.1);
    ScriviIndice(indici, QStringLiteral("F1"), D, QStringLiteral("EUR"), 10.1234565,
                 cambio(QStringLiteral("EUR"), D));
    // The rate of D - 5 still holds on D, so 11 dollars become 11 / 1.1 = 10 euro.
    ScriviIndice(indici, QStringLiteral("F2"), D, QStringLiteral("USD"), 11,
                 cambio(QStringLiteral("USD"), D));
    // A currency without rates: the rate is 1.
    ScriviIndice(indici, QStringLiteral("F3"), D, QStringLiteral("JPY"), 7.0000004,
                 cambio(QStringLiteral("JPY"), D));
    // The fixture left the recordset on perdata; writing moves it to primaria, so code that relies
    // on another index must set it again.
    EXPECT_EQ(indici.index(), QStringLiteral("primaria"));
    EXPECT_EQ(valori(QStringLiteral("F1"), D), (std::pair{10.123457, 10.1234565}));
    EXPECT_EQ(valori(QStringLiteral("F2"), D), (std::pair{10.0, 11.0}));
    EXPECT_EQ(valori(QStringLiteral("F3"), D), (std::pair{7.0, 7.0000004}));

    // The second write of the day replaces the first, and D + 3 below finds the price of D because
    // nothing later exists.
    ScriviIndice(indici, QStringLiteral("F1"), D, QStringLiteral("EUR"), 12, 1);
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM Indici WHERE IndProdotto = 'F1'")), 1);
    EXPECT_EQ(valori(QStringLiteral("F1"), D), (std::pair{12.0, 12.0}));
    EXPECT_EQ(valoreIndice(QStringLiteral("F1"), D + 3), 12);
    EXPECT_EQ(valoreIndice(QStringLiteral("F2"), D), 11);
}

TEST_F(ScritturaIndici, TheOrderRowIsNoPriceAndAManualPriceOfZeroLeavesTheDatedOnes)
{
    EXPECT_TRUE(CreaRigaOrdine(indici, QStringLiteral("F1"), QStringLiteral("EUR")));
    EXPECT_FALSE(CreaRigaOrdine(indici, QStringLiteral("F1"), QStringLiteral("EUR")));
    EXPECT_EQ(valori(QStringLiteral("F1"), kGiornoOrdine), (std::pair{kPosizioneNuova, 0.0}));
    // With the order row alone there is no price, and the answer is 1.
    EXPECT_EQ(valoreIndice(QStringLiteral("F1"), D), 1);

    ScriviIndice(indici, QStringLiteral("F1"), D, QStringLiteral("EUR"), 20, 1);
    // A manual price of 0 gives way to the dated 20, while the 25 written next over the same row
    // wins against it.
    ScriviIndice(indici, QStringLiteral("F1"), kGiornoManuale, QStringLiteral("EUR"), 0, 1);
    EXPECT_EQ(valoreIndice(QStringLiteral("F1"), D + 1), 20);
    ScriviIndice(indici, QStringLiteral("F1"), kGiornoManuale, QStringLiteral("EUR"), 25, 1);
    EXPECT_EQ(valoreIndice(QStringLiteral("F1"), D + 1), 25);

    // Three rows change: order, dated and manual. The two manual writes share one day, so they
    // count once.
    EXPECT_EQ(AllineaMonetaIndici(libro.db.dati(), QStringLiteral("F1"), QStringLiteral("CHF")), 3);
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM Indici WHERE IndMoneta = 'CHF'")), 3);
    EXPECT_TRUE(CancellaRigaOrdine(indici, QStringLiteral("F1")));
    EXPECT_FALSE(CancellaRigaOrdine(indici, QStringLiteral("F1")));
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM Indici WHERE IndProdotto = 'F1'")), 2);
}

} // namespace
