// The deviation gauge: band place, refused pairs and the whole-number pair it remembers.
#include "check/engine/Scostamento.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace nivaro::check;

namespace
{
struct Caso {
    const char *nome;
    double sotto, sopra;
    bool rifiutata;
    double sinistra, larghezza; // twips, with the default reference lines 700 and 1300
    int coppia0, coppia1;
};

// The last good pair, 3 and 7, with its band.
BandaScostamento precedente()
{
    return {false, 700 - 3 * 5.5, 600 + 10 * 5.5, {3, 7}};
}
} // namespace

TEST(Scostamento, CasiDellaBanda)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double r = 683.5, l = 655; // the previous band
    const Caso casi[] = {
        {"zero", 0, 0, false, 700, 600, 0, 0},
        {"in banda", 10, 20, false, 645, 765, 10, 20},
        {"estremi", 100, 100, false, 150, 1700, 100, 100},
        {"sotto negativo", -20, 5, false, 810, 517.5, -20, 5},
        // The band closes to nothing: drawn, not refused.
        {"larghezza nulla", -20, -490 / 5.5, false, 810, 0, -20, -89},
        {"invertita", -60, -60, true, r, l, 3, 7},
        {"incollati grandi", -100, -100, true, r, l, 3, 7},
        {"uno solo negativo troppo", 0, -120, true, r, l, 3, 7},
        // Halves go to the even number; the band keeps the exact value.
        {"mezzi pari", 2.5, 3.5, false, 700 - 2.5 * 5.5, 600 + 6 * 5.5, 2, 4},
        {"mezzi negativi", -0.5, -1.5, false, 702.75, 600 - 2 * 5.5, 0, -2},
        {"non mezzi", 2.51, 0.49, false, 700 - 2.51 * 5.5, 600 + 3 * 5.5, 3, 0},
        {"non un numero", nan, 0, true, r, l, 3, 7},
        {"oltre un intero", 40000, 0, true, r, l, 3, 7},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const BandaScostamento b = disegnaScostamento(c.sotto, c.sopra, precedente());
        EXPECT_EQ(b.rifiutata, c.rifiutata);
        EXPECT_DOUBLE_EQ(b.sinistra, c.sinistra);
        EXPECT_DOUBLE_EQ(b.larghezza, c.larghezza);
        EXPECT_EQ(b.coppia[0], c.coppia0);
        EXPECT_EQ(b.coppia[1], c.coppia1);
    }
}

TEST(Scostamento, LimitiDelleCaselle)
{
    EXPECT_EQ(limitaScostamento(-150), -100);
    EXPECT_EQ(limitaScostamento(150), 100);
    EXPECT_EQ(limitaScostamento(-100), -100);
    EXPECT_EQ(limitaScostamento(42), 42);
    // Pasting minus 150 below: the band is the one of -100, not a refusal.
    const BandaScostamento b = disegnaScostamento(limitaScostamento(-150), 0, precedente());
    EXPECT_FALSE(b.rifiutata);
    EXPECT_DOUBLE_EQ(b.sinistra, 1250);
    EXPECT_DOUBLE_EQ(b.larghezza, 50);
    EXPECT_EQ(b.coppia[0], -100);
}
