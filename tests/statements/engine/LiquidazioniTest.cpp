/*
 * Checks which report names and typed accounts the helpers accept, then how RiempiLiquidazioni
 * fills the Liquidazioni table. The fixture seeds rows in MovimentiFinti, the source, and one old
 * row in the target. Reading the target back through righe() then tells a replaced table from an
 * untouched one.
 */
#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include "statements/engine/Liquidazioni.h"

#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

TEST(LiquidazioniTest, TheReportNameAndTheAnswerDecideTheAccount)
{
    for (const char *nome : {"liquidazione2.rpt", "LIQUIDAZ.rpt", "Liquidaz_VOZ.rpt"})
        EXPECT_TRUE(ReportLiquidazione(QString::fromLatin1(nome))) << nome;
    // The match is on the start of the name, in any case: LIQUIDA stops one letter short and
    // xLiquidaz has the word later, so both are refused.
    for (const char *nome : {"Mandati.rpt", "LIQUIDA.rpt", "xLiquidaz.rpt", ""})
        EXPECT_FALSE(ReportLiquidazione(QString::fromLatin1(nome))) << nome;
    // A missing answer and one made of blanks both become a single space, while a real account
    // keeps its outer blanks.
    EXPECT_EQ(ContoLiquidazione(std::nullopt), QStringLiteral(" "));
    EXPECT_EQ(ContoLiquidazione(QStringLiteral("   ")), QStringLiteral(" "));
    EXPECT_EQ(ContoLiquidazione(QStringLiteral(" CC 12 ")), QStringLiteral(" CC 12 "));
}

// Three valuation rows of the situation and an older row of another client in Liquidazioni.
class RiempiLiquidazioniTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        libro.db.work().execute(
            QStringLiteral("INSERT INTO MovimentiFinti (FinMandato, FinProdottoDes) VALUES "
                           "('M1', 'FONDO UNO'), ('M2', 'FONDO \"DUE\"'), ('M3', 'L''ALTRO')"));
        libro.db.work().execute(QStringLiteral("INSERT INTO Liquidazioni (Nome, Conto, Fondo, Mandato, "
                                               "Codice) VALUES ('BIANCHI', ' ', 'X', 'M9', 7)"));
    }
    QStringList righe() const
    {
        return libro.righe(
            QStringLiteral("SELECT Nome, Conto, Fondo, Mandato, Codice FROM Liquidazioni ORDER BY Mandato"));
    }
    testsupport::Libro libro;
};

TEST_F(RiempiLiquidazioniTest, EveryValuationRowGetsTheClientAndTheAccountAsTyped)
{
    // The name loses its outer blanks. The quotes, apostrophes and semicolon must reach the table
    // as data, and the old BIANCHI row must be gone.
    const auto errore = RiempiLiquidazioni(libro.db.work(), QStringLiteral("  D'ANNA \"GINO\" "),
                                           QStringLiteral("C'C;1"), 123);
    EXPECT_FALSE(errore.has_value()) << errore->toStdString();
    EXPECT_EQ(righe(), (QStringList{QStringLiteral("D'ANNA \"GINO\"|C'C;1|FONDO UNO|M1|123"),
                                    QStringLiteral("D'ANNA \"GINO\"|C'C;1|FONDO \"DUE\"|M2|123"),
                                    QStringLiteral("D'ANNA \"GINO\"|C'C;1|L'ALTRO|M3|123")}));
}

TEST_F(RiempiLiquidazioniTest, AFailingFillLeavesTheTableAsItWas)
{
    // With the source renamed the fill fails, so the old row must survive even if the table is
    // emptied first.
    libro.db.work().execute(QStringLiteral("ALTER TABLE MovimentiFinti RENAME TO MovimentiAltrove"));
    EXPECT_TRUE(RiempiLiquidazioni(libro.db.work(), QStringLiteral("ROSSI"), QString(), 1).has_value());
    EXPECT_EQ(righe(), QStringList{QStringLiteral("BIANCHI| |X|M9|7")});
}

} // namespace
