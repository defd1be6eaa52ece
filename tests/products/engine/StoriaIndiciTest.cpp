// The price history of one product: which of its rows the panel lists and in which order.
#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include "platform/dao/Cursor.h"
#include "platform/vb/Date.h"
#include "products/engine/StoriaIndici.h"

#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

constexpr long kOggi = 45366;    // 15/03/2024
constexpr long kGennaio = 45301; // 10/01/2024

class StoriaProdotto : public ::testing::Test
{
  protected:
    StoriaProdotto()
    {
        // ALFA: its order row, two dated prices, the last day shown and the first one past it,
        // and a manual current price; BETA prices the same days.
        prezzo("ALFA", vb::kFirstDay, 3, "EUR");
        prezzo("ALFA", kGennaio, 10.5, "EUR");
        prezzo("ALFA", kOggi, 12.25, "USD");
        prezzo("ALFA", kOggi + 100, 11, "CHF");
        prezzo("ALFA", kOggi + 101, 99, "EUR");
        prezzo("ALFA", vb::kLastDay, 13, "EUR");
        prezzo("BETA", kGennaio, 1, "EUR");
        prezzo("BETA", kOggi, 2, "EUR");
    }

    void prezzo(const char *codice, long giorno, double valore, const char *moneta)
    {
        libro.db.esegui(QStringLiteral("INSERT INTO Indici (IndProdotto, IndData, IndValore, IndMoneta, "
                                       "IndValoreMon) VALUES (?, ?, ?, ?, ?)"),
                        {QString::fromLatin1(codice), static_cast<long long>(giorno), valore,
                         QString::fromLatin1(moneta), valore * 2});
    }

    // The days the selection lists, in its order, as dd/mm/yyyy.
    QStringList giorni(const QString &codice, const QString &ordine = QString()) const
    {
        const StoriaIndici storia = InterrogazioneStoria(codice, kOggi);
        QStringList letti;
        for (dao::Cursor c = libro.db.indici().openCursor(storia.ordinata(ordine), storia.parametri);
             !c.eof(); c.moveNext()) {
            EXPECT_EQ(QString::fromUtf8(c.text(0)), codice);
            letti << vb::Date(c.real(1)).toQDate().toString(QStringLiteral("dd/MM/yyyy"));
        }
        return letti;
    }

    testsupport::Libro libro;
};

TEST_F(StoriaProdotto, ListsTheDatedPricesUpToAHundredDaysAheadNewestFirst)
{
    EXPECT_EQ(giorni(QStringLiteral("ALFA")), (QStringList{"23/06/2024", "15/03/2024", "10/01/2024"}))
        << "neither the order row, the manual price, a later day nor another product";
    EXPECT_EQ(giorni(QStringLiteral("BETA")), (QStringList{"15/03/2024", "10/01/2024"}));
    EXPECT_TRUE(giorni(QStringLiteral("GAMMA")).isEmpty());
}

TEST_F(StoriaProdotto, ACodeWithAQuoteIsLookedUpAsItStands)
{
    prezzo("L'ORO", kGennaio, 5, "EUR");
    EXPECT_EQ(giorni(QStringLiteral("L'ORO")), QStringList{"10/01/2024"});
    EXPECT_TRUE(giorni(QStringLiteral("X') OR ('1'='1")).isEmpty());
}

TEST_F(StoriaProdotto, AHeadingPressOrdersByItsColumnAndTheButton)
{
    const struct {
        int colonna;
        bool sinistro;
        QStringList attesi; // the days, in the order shown
    } casi[] = {
        {1, true, {"10/01/2024", "15/03/2024", "23/06/2024"}},
        {1, false, {"23/06/2024", "15/03/2024", "10/01/2024"}},
        {2, true, {"10/01/2024", "23/06/2024", "15/03/2024"}}, // 10,5 11 12,25
        {2, false, {"15/03/2024", "23/06/2024", "10/01/2024"}},
        {3, true, {"23/06/2024", "10/01/2024", "15/03/2024"}}, // CHF EUR USD
        {4, false, {"15/03/2024", "23/06/2024", "10/01/2024"}},
    };
    for (const auto &c : casi) {
        const std::optional<QString> ordine = OrdineStoria(c.colonna, c.sinistro);
        ASSERT_TRUE(ordine.has_value()) << c.colonna;
        EXPECT_EQ(giorni(QStringLiteral("ALFA"), *ordine), c.attesi) << c.colonna << " " << c.sinistro;
    }
    // The hidden code column and beyond the last one: no order, the panel keeps its rows.
    for (int colonna : {-1, 0, 5})
        EXPECT_FALSE(OrdineStoria(colonna, true).has_value()) << colonna;
}

} // namespace
