/*
 * Checks the average cost arithmetic first on bare movements and then through the query that lists
 * the holders of a product. Movements are summed, the sum gives a cost or none, and a band around
 * a reference cost decides which mandates are listed. Typed numbers are read by two functions, one
 * turning bad text into 0 and one refusing it. The listing tests share a small book whose costs
 * were chosen to fall on or just beside the ends of the bands.
 */
#include "analyses/engine/CostoMedio.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace nivaro;
using testsupport::D;

namespace
{

// Sign and type come first so that the tables below read like a ledger; the structure itself takes
// the type before the sign, and its fourth value stays 0.
MovimentoCostoMedio mov(const char *segno, const char *tipo, double importo, double quote, double spese = 0)
{
    return {importo, quote, spese, 0, QLatin1String(tipo), QLatin1String(segno)};
}

TEST(CalcolaCostoMedio, BasisAndUnits)
{
    struct Caso {
        const char *nome;
        std::vector<MovimentoCostoMedio> movimenti;
        bool lordo, movPosizione;
        std::optional<double> costo;
    };
    // Capital divided by units. Net is (1000 - 10 - 200) / 80 = 9.875, and gross leaves out the 10
    // of fees: 800 / 80 = 10. With the last flag set, what was paid in is divided by the units
    // bought: 990 / 100 = 9.9. A negative result, here (100 - 500) / 5, is raised to 0, while too
    // few units give no cost at all.
    const Caso casi[] = {
        {"netto", {mov("+", "V", 1000, 100, 10), mov("-", "P", 200, 20)}, false, false, 9.875},
        {"lordo", {mov("+", "V", 1000, 100, 10), mov("-", "P", 200, 20)}, true, false, 10},
        {"versato su acquistate", {mov("+", "V", 1000, 100, 10), mov("-", "P", 200, 20)}, false, true, 9.9},
        {"venduto tutto", {mov("+", "V", 1000, 100), mov("-", "P", 1000, 100)}, false, false, std::nullopt},
        {"sotto il millesimo", {mov("+", "V", 10, 0.0004)}, false, false, std::nullopt},
        // Another type lowers the units but not the capital.
        {"prelievo di altro tipo", {mov("+", "V", 1000, 100), mov("-", "X", 300, 20)}, false, false, 12.5},
        // Another type raises units held and bought but no capital.
        {"versamento di altro tipo", {mov("+", "V", 1000, 100), mov("+", "R", 300, 25)}, false, true, 8},
        {"segno sconosciuto", {mov("+", "V", 1000, 100), mov("x", "V", 300, 25)}, false, false, 10},
        {"costo negativo", {mov("+", "V", 100, 10), mov("-", "P", 500, 5)}, false, false, 0},
        // Units held with none bought: no cost to give.
        {"nessuna acquistata", {mov("-", "P", 0, -5)}, false, true, std::nullopt},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const auto costo = CalcolaCostoMedio(SommaMovimenti(c.movimenti), c.lordo, c.movPosizione);
        // An assertion, so that a missing cost ends the test here and is never dereferenced.
        ASSERT_EQ(costo.has_value(), c.costo.has_value());
        if (costo) {
            EXPECT_DOUBLE_EQ(*costo, *c.costo);
        }
    }
}

TEST(CalcolaBanda, FixedOrPercentBothEndsIncluded)
{
    struct Caso {
        double riferimento, scostamento;
        bool percento;
        double da, a;
    };
    // The sign of the offset picks the side: the band runs from the reference down or up and never
    // to both sides. For instance 20 with -10 percent gives 18 to 20, and the lower end always
    // comes first.
    const Caso casi[] = {{20, -10, true, 18, 20},
                         {20, 10, true, 20, 22},
                         {20, 0, false, 20, 20},
                         {20, -3, false, 17, 20},
                         {20, 3, false, 20, 23}};
    for (const Caso &c : casi) {
        const BandaCosto b = CalcolaBanda(c.riferimento, c.scostamento, c.percento);
        EXPECT_DOUBLE_EQ(b.da, c.da);
        EXPECT_DOUBLE_EQ(b.a, c.a);
        EXPECT_TRUE(b.contiene(c.da));
        EXPECT_TRUE(b.contiene(c.a));
        // Just above the upper end is outside, so including the ends does not widen the band.
        EXPECT_FALSE(b.contiene(c.a + 0.001));
    }
}

TEST(NumeroDigitato, CommaOrPoint)
{
    EXPECT_DOUBLE_EQ(NumeroDigitato(QStringLiteral("0,85")), 0.85);
    EXPECT_DOUBLE_EQ(NumeroDigitato(QStringLiteral(" 0.85 ")), 0.85);
    EXPECT_DOUBLE_EQ(NumeroDigitato(QStringLiteral("-10")), -10);
    EXPECT_DOUBLE_EQ(NumeroDigitato(QStringLiteral("")), 0);
    EXPECT_DOUBLE_EQ(NumeroDigitato(QStringLiteral("ABC")), 0);
    // 1e308 fits in a double and still reads as 0, like any text that is not accepted.
    EXPECT_DOUBLE_EQ(NumeroDigitato(QStringLiteral("1e308")), 0);
    // The request's own reading: a text that is no number is refused, not read as 0.
    const struct {
        const char *testo;
        std::optional<double> atteso;
    } casi[] = {{"0,85", 0.85},          {"", 0.0},
                {" 12.5 ", 12.5},        {"12A;'", std::nullopt},
                {"1e308", std::nullopt}, {"inf", std::nullopt},
                {"nan", std::nullopt},   {"1,2,3", std::nullopt}};
    for (const auto &c : casi)
        EXPECT_EQ(NumeroDigitatoValido(QString::fromLatin1(c.testo)), c.atteso) << c.testo;
}

// Product 0001: M1 held by ROSSI and co-held by BIANCHI (cost 9.875 net), M2 of ROSSI sold out, M3
// of VERDI at cost 12.
class ElencoCostoMedioTest : public ::testing::Test
{
  protected:
    ElencoCostoMedioTest()
    {
        libro.cliente(1, QStringLiteral("ROSSI MARIO"));
        libro.cliente(2, QStringLiteral("BIANCHI ANNA"));
        libro.cliente(3, QStringLiteral("VERDI LUCA"));
        libro.prodotto(QStringLiteral("0001"));
        libro.prodotto(QStringLiteral("0002"));
        libro.mandato(QStringLiteral("M1"), QStringLiteral("0001"), 1);
        libro.cointestatario(QStringLiteral("M1"), 2);
        libro.versamento(QStringLiteral("M1"), D, 1000, 100, {.spese = 10});
        libro.prelievo(QStringLiteral("M1"), D + 1, 200, 20);
        libro.mandato(QStringLiteral("M2"), QStringLiteral("0001"), 1);
        // Bought and sold in full, so no units remain, no cost exists and M2 must never be listed.
        libro.versamento(QStringLiteral("M2"), D, 500, 50);
        libro.prelievo(QStringLiteral("M2"), D + 1, 500, 50);
        libro.mandato(QStringLiteral("M3"), QStringLiteral("0001"), 3);
        libro.versamento(QStringLiteral("M3"), D, 120, 10);
        // Another product at a cost of 10, which is inside several of the bands used below: it
        // would show up if the product were not filtered.
        libro.mandato(QStringLiteral("M4"), QStringLiteral("0002"), 3);
        libro.versamento(QStringLiteral("M4"), D, 100, 10);
    }
    RichiestaCostoMedio richiesta(double riferimento, double scostamento, bool percento = false) const
    {
        RichiestaCostoMedio r;
        r.dati = libro.db.dati();
        r.prodotto = QStringLiteral("0001");
        // The current price, used for the gain or loss of each row and not for choosing the rows.
        r.indiceAttuale = 11;
        r.riferimento = riferimento;
        r.scostamento = scostamento;
        r.percento = percento;
        return r;
    }
    testsupport::Libro libro;
};

TEST_F(ElencoCostoMedioTest, HoldersInNameOrderWithTheirCells)
{
    // The band is 9 to 12. M1 at 9.875 falls inside and M3 at 12 sits exactly on the upper end.
    const auto righe = ElencoCostoMedio(richiesta(9, 3));
    ASSERT_EQ(righe.size(), 3u);
    // The client number is right-aligned in six places, and the name is padded to 35 characters:
    // 12 letters and 23 blanks.
    EXPECT_EQ(righe[0].celle[2], QStringLiteral("     2-BIANCHI ANNA") + QString(23, QLatin1Char(' ')));
    EXPECT_EQ(righe[1].cliente, 1);
    EXPECT_EQ(righe[0].mandato, QStringLiteral("M1"));
    EXPECT_EQ(righe[1].mandato, QStringLiteral("M1"));
    EXPECT_EQ(righe[2].mandato, QStringLiteral("M3"));
    const RigaCostoMedio &m1 = righe[1];
    EXPECT_EQ(m1.celle[0], QStringLiteral("  2"));
    EXPECT_EQ(m1.celle[3], QStringLiteral("         9,875"));
    // (11 - 9.875) × 80 = 90 on 790 invested net.
    EXPECT_EQ(m1.celle[4], QStringLiteral("90,00"));
    // The gain as a percentage of the net capital: 90 / 790 = 11.39.
    EXPECT_EQ(m1.celle[5], QStringLiteral("  11,39"));
    // The 80 units held at the reference cost of 9; the next two cells are the capital before and
    // after fees.
    EXPECT_EQ(m1.celle[6], QStringLiteral("720,00"));
    EXPECT_EQ(m1.celle[7], QStringLiteral("800,00"));
    EXPECT_EQ(m1.celle[8], QStringLiteral("790,00"));
    EXPECT_EQ(m1.celle[9], QStringLiteral("        80,000"));
    EXPECT_DOUBLE_EQ(m1.differenza, 90);
    EXPECT_DOUBLE_EQ(m1.netto, 790);
    // M3 cost 12 against a price of 11, so its 10 units lose 10.
    EXPECT_EQ(righe[2].celle[4], QStringLiteral("-10,00"));
    EXPECT_DOUBLE_EQ(righe[2].differenza, -10);
}

TEST_F(ElencoCostoMedioTest, TheBandDecidesWhatIsListed)
{
    struct Caso {
        const char *nome;
        double riferimento, scostamento;
        bool percento;
        std::vector<QString> mandati;
    };
    // M1 appears twice wherever it qualifies, once per holder. The offset -2.125 puts the lower
    // end exactly on 9.875, and the case "sopra" starts there, so both rely on the ends being
    // included. At 11 nothing is listed although 11 is the current price.
    const Caso casi[] = {
        {"solo il riferimento", 12, 0, false, {"M3"}},
        {"nessuno", 11, 0, false, {}},
        {"sotto il riferimento", 12, -2.125, false, {"M1", "M1", "M3"}},
        {"percento", 10, -10, true, {"M1", "M1"}},
        {"sopra", 9.875, 1, false, {"M1", "M1"}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        std::vector<QString> mandati;
        for (const RigaCostoMedio &r : ElencoCostoMedio(richiesta(c.riferimento, c.scostamento, c.percento)))
            mandati.push_back(r.mandato);
        EXPECT_EQ(mandati, c.mandati);
    }
}

TEST_F(ElencoCostoMedioTest, AQuoteInTheProductCodeIsOnlyAValue)
{
    // The band 10 to 110 would admit M3 and M4, so an empty result can only come from the product
    // code being compared as a whole, quotes included.
    RichiestaCostoMedio r = richiesta(10, 100);
    r.prodotto = QStringLiteral("0001' OR '1'='1");
    EXPECT_TRUE(ElencoCostoMedio(r).empty());
}

} // namespace
