// The width sums and the placing of the check's grids.
#include "check/DisposizioneControllo.h"

#include <gtest/gtest.h>

using namespace nivaro::check;

namespace
{

// Checks the layout arithmetic of the check's grids against fixed inputs and hand-worked results.
// CalcolaSomme adds up the visible columns only, and LarghezzaNecessaria picks from those sums the
// width to ask for, with or without the allocation columns. DisponiGriglie turns an
// IngressoDisposizione into positions, sizes and visibility flags; its tests start from one common
// input and change a few fields to see what moves.
TEST(DisposizioneControllo, SommeELarghezze)
{
    std::vector<LarghezzaColonna> c(16, {1000, true});
    c[0].visibile = c[1].visibile = c[15].visibile = false;
    c[8].visibile = false;
    const SommeLarghezze s = CalcolaSomme(c);
    EXPECT_EQ(s.leftPerformance, 4000);      // columns 2 to 5
    EXPECT_EQ(s.larghezzaPerformance, 4012); // 6, 7, 9, 10 with 3 each
    // Columns 2 to 7, 9 and 10 come before the allocation block: eight visible columns of 1000,
    // without the 3 added in the block widths.
    EXPECT_EQ(s.leftAllocation, 8000);
    EXPECT_EQ(s.base, 8000);
    EXPECT_EQ(s.larghezzaAllocation, 4012);
    EXPECT_EQ(s.totale, 12000);
    EXPECT_EQ(LarghezzaTotali(c), 12 * 1003);
    EXPECT_EQ(LarghezzaNecessaria(s, false), 8000);
    EXPECT_EQ(LarghezzaNecessaria(s, true), 12000);
    // The limit is inclusive: a width of exactly 13000 still gets the smaller description column.
    EXPECT_EQ(LarghezzaDescrizione(13000), 2600);
    EXPECT_EQ(LarghezzaDescrizione(13001), 3600);
}

IngressoDisposizione ingresso()
{
    IngressoDisposizione in;
    in.larghezza = 15000;
    in.altezza = 9000;
    in.rigaGruppi = 250;
    in.righeGruppi = 3;
    in.larghezzaNecessaria = 12000;
    return in;
}

TEST(DisposizioneControllo, LargoEStretto)
{
    const Disposizione largo = DisponiGriglie(ingresso());
    ASSERT_TRUE(largo.completa);
    // The needed 12000 plus 250. In height, three group rows take 1000, four times 250, and the
    // mandates get 8250 - 1500 = 6750.
    EXPECT_EQ(largo.larghezzaGriglie, 12250);
    EXPECT_EQ(largo.altezzaGruppi, 1000);
    EXPECT_EQ(largo.altezzaPicture1, 8250);
    EXPECT_EQ(largo.topTitolo0, 1270);
    EXPECT_EQ(largo.topMandati, 1500);
    EXPECT_EQ(largo.altezzaMandati, 6750);
    EXPECT_EQ(largo.topLinea, 20);
    EXPECT_EQ(largo.altezzaLinea, 8230);
    EXPECT_EQ(largo.larghezzaGrigliaElenco, 14940);
    EXPECT_EQ(largo.altezzaGrigliaElenco, 8540);

    IngressoDisposizione in = ingresso();
    in.larghezza = 10000;
    const Disposizione stretto = DisponiGriglie(in);
    EXPECT_EQ(stretto.larghezzaGriglie, 9950) << "the grids fill the screen less 50";
    EXPECT_EQ(stretto.altezzaGruppi, 1230) << "one row more, less 20, for the scroll bar";
}

TEST(DisposizioneControllo, CaselleDiControllo)
{
    IngressoDisposizione in = ingresso();
    in.gruppi = false;
    in.esponiAllocation = true;
    Disposizione d = DisponiGriglie(in);
    EXPECT_FALSE(d.gruppiVisibili);
    EXPECT_FALSE(d.titolo0Visibile);
    EXPECT_EQ(d.topMandati, 270) << "the mandates move up to where the groups were";
    EXPECT_EQ(d.altezzaMandati, 8250 - 270);

    in = ingresso();
    in.saldo = false;
    d = DisponiGriglie(in);
    EXPECT_FALSE(d.totaleVisibile);
    EXPECT_EQ(d.topLinea, 40);

    in = ingresso();
    in.mandati = false;
    in.gruppi = false;
    in.esponiAllocation = true;
    d = DisponiGriglie(in);
    EXPECT_FALSE(d.mandatiVisibili);
    // The allocation titles follow their grids: asking for the allocation does not show them when
    // both grids are off.
    EXPECT_FALSE(d.titAll0Visibile);
    EXPECT_FALSE(d.titAll1Visibile);
}

TEST(DisposizioneControllo, SchermoTroppoBassoTieneLeAltezze)
{
    IngressoDisposizione in = ingresso();
    in.altezza = 750 + 2099; // the mandate grid would get less than 300
    const Disposizione d = DisponiGriglie(in);
    EXPECT_FALSE(d.completa);
    EXPECT_EQ(d.larghezzaBarra, 15000) << "the bar still follows the width";
}

} // namespace
