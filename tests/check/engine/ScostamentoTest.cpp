// The deviation gauge: band place, refused pairs and the whole-number pair it remembers.
#include "check/engine/Scostamento.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace nivaro::check;

namespace
{
// A point of deviation is worth 5.5 twips: the left edge is 700 - 5.5 x sotto and the width 600 +
// 5.5 x (sotto + sopra), 600 being the distance between the reference lines. With 10 and 20 that
// is 645 and 765.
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
    // Left 683.5 and width 655, as the formula gives for 3 and 7. A refused pair has to hand back
    // this band and this pair.
    return {false, 700 - 3 * 5.5, 600 + 10 * 5.5, {3, 7}};
}
} // namespace

TEST(Scostamento, CasiDellaBanda)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double r = 683.5, l = 655; // the previous band
    // A pair is refused when its width falls below zero: -60 and -60 give 600 - 660 = -60, as do 0
    // and -120, while -20 and -490 / 5.5 give 0 and are drawn. Not a number is refused as well,
    // and so is 40000, whose width would be positive: its size alone rules it out.
    const Caso casi[] = {
        {.nome = "zero",
         .sotto = 0,
         .sopra = 0,
         .rifiutata = false,
         .sinistra = 700,
         .larghezza = 600,
         .coppia0 = 0,
         .coppia1 = 0},
        {.nome = "in banda",
         .sotto = 10,
         .sopra = 20,
         .rifiutata = false,
         .sinistra = 645,
         .larghezza = 765,
         .coppia0 = 10,
         .coppia1 = 20},
        {.nome = "estremi",
         .sotto = 100,
         .sopra = 100,
         .rifiutata = false,
         .sinistra = 150,
         .larghezza = 1700,
         .coppia0 = 100,
         .coppia1 = 100},
        {.nome = "sotto negativo",
         .sotto = -20,
         .sopra = 5,
         .rifiutata = false,
         .sinistra = 810,
         .larghezza = 517.5,
         .coppia0 = -20,
         .coppia1 = 5},
        // The band closes to nothing: drawn, not refused.
        {.nome = "larghezza nulla",
         .sotto = -20,
         .sopra = -490 / 5.5,
         .rifiutata = false,
         .sinistra = 810,
         .larghezza = 0,
         .coppia0 = -20,
         .coppia1 = -89},
        {.nome = "invertita",
         .sotto = -60,
         .sopra = -60,
         .rifiutata = true,
         .sinistra = r,
         .larghezza = l,
         .coppia0 = 3,
         .coppia1 = 7},
        {.nome = "incollati grandi",
         .sotto = -100,
         .sopra = -100,
         .rifiutata = true,
         .sinistra = r,
         .larghezza = l,
         .coppia0 = 3,
         .coppia1 = 7},
        {.nome = "uno solo negativo troppo",
         .sotto = 0,
         .sopra = -120,
         .rifiutata = true,
         .sinistra = r,
         .larghezza = l,
         .coppia0 = 3,
         .coppia1 = 7},
        // Halves go to the even number; the band keeps the exact value.
        {.nome = "mezzi pari",
         .sotto = 2.5,
         .sopra = 3.5,
         .rifiutata = false,
         .sinistra = 700 - 2.5 * 5.5,
         .larghezza = 600 + 6 * 5.5,
         .coppia0 = 2,
         .coppia1 = 4},
        {.nome = "mezzi negativi",
         .sotto = -0.5,
         .sopra = -1.5,
         .rifiutata = false,
         .sinistra = 702.75,
         .larghezza = 600 - 2 * 5.5,
         .coppia0 = 0,
         .coppia1 = -2},
        {.nome = "non mezzi",
         .sotto = 2.51,
         .sopra = 0.49,
         .rifiutata = false,
         .sinistra = 700 - 2.51 * 5.5,
         .larghezza = 600 + 3 * 5.5,
         .coppia0 = 3,
         .coppia1 = 0},
        {.nome = "non un numero",
         .sotto = nan,
         .sopra = 0,
         .rifiutata = true,
         .sinistra = r,
         .larghezza = l,
         .coppia0 = 3,
         .coppia1 = 7},
        {.nome = "oltre un intero",
         .sotto = 40000,
         .sopra = 0,
         .rifiutata = true,
         .sinistra = r,
         .larghezza = l,
         .coppia0 = 3,
         .coppia1 = 7},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // Each case starts from the same previous band, so the order of the cases does not matter
        // and a refused one shows 3 and 7, not its own pair.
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
    // Values beyond -100 and 100 are brought to the nearer end; the ends and what lies between
    // them pass unchanged.
    EXPECT_EQ(limitaScostamento(-150), -100);
    EXPECT_EQ(limitaScostamento(150), 100);
    EXPECT_EQ(limitaScostamento(-100), -100);
    EXPECT_EQ(limitaScostamento(42), 42);
    // Pasting minus 150 below: the band is the one of -100, not a refusal.
    const BandaScostamento b = disegnaScostamento(limitaScostamento(-150), 0, precedente());
    // Worked from -100 and 0, the left edge is 700 + 550 = 1250 and the width 600 - 550 = 50.
    // Without the clamp, -150 would give 600 - 825 = -225 and be refused.
    EXPECT_FALSE(b.rifiutata);
    EXPECT_DOUBLE_EQ(b.sinistra, 1250);
    EXPECT_DOUBLE_EQ(b.larghezza, 50);
    EXPECT_EQ(b.coppia[0], -100);
}
