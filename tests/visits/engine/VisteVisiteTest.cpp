/*
 * Checks how CaricaRelativi turns a client's visits, given oldest first, into display rows, newest
 * first. The oldest row shows its stored figures, and a later one shows the change since the visit
 * before it, with the balance itself and a percentage. The helpers build visits and settings, so a
 * case names only the figures that matter. Cells are compared as finished text, blanks and padding
 * included, while a few checks read the numbers behind them.
 */
#include "support/QStringPrinter.h"

#include "visits/engine/VisteVisite.h"

#include <gtest/gtest.h>

using namespace nivaro;
using visite::RigaRelativa;
using visite::Visita;

namespace
{

// Days counted from 30/12/1899, so adding 30 gives 09/02/2010.
constexpr std::int32_t k10Gen = 40188; // 10/01/2010

Visita visita(std::int32_t data, double saldo, double versato = 0, double prelevato = 0, double trasfP = 0,
              double trasfN = 0, std::int32_t dataSaldo = 0)
{
    Visita v;
    v.data = data;
    v.saldo = saldo;
    v.versato = versato;
    v.prelevato = prelevato;
    v.trasferitoP = trasfP;
    v.trasferitoN = trasfN;
    v.dataSaldo = dataSaldo;
    return v;
}

ImpostazioniValuta euro()
{
    ImpostazioniValuta v;
    v.codBase = QStringLiteral("EUR");
    return v;
}

std::vector<RigaRelativa> relativi(const std::vector<Visita> &visite, const char *percAss = "V",
                                   float percMax = 95, const ImpostazioniValuta &valuta = euro())
{
    // Starts from the default settings and replaces only the two that steer the percentage: the
    // choice of base and the threshold above which the base is changed.
    ParametriProgramma p = ParametriPredefiniti();
    p.percAss = QString::fromLatin1(percAss);
    p.percMax = percMax;
    return visite::CaricaRelativi(visite, p, valuta);
}

TEST(Relativi, RowsNewestFirstWithChangesAndBalances)
{
    // No visits: one row holding a blank.
    auto r = relativi({});
    ASSERT_EQ(r.size(), 1U);
    EXPECT_EQ(r[0].celle, (QStringList{" ", "", "", "", "", "", "", ""}));

    // One visit: its stored figures, no percentage; a balance date of 0 is a blank.
    r = relativi({visita(k10Gen, 1500, 1000, 0, 200, -100, k10Gen - 2)});
    ASSERT_EQ(r.size(), 1U);
    EXPECT_EQ(r[0].celle,
              (QStringList{"10/01/10", "1.000,00", "200,00", "-100,00", "", "1.500,00", "08/01/10", ""}));
    EXPECT_FALSE(r[0].percentuale);
    EXPECT_EQ(relativi({visita(k10Gen, 1)})[0].celle[visite::RelDel], QStringLiteral(" "));

    // Two visits: differences on top, an unchanged figure empty, both balances.
    r = relativi({visita(k10Gen, 1000, 1000), visita(k10Gen + 30, 1700, 1500, 0, 0, 0, k10Gen + 29)});
    ASSERT_EQ(r.size(), 2U);
    EXPECT_EQ(r[0].data, k10Gen + 30);
    // Paid in rises from 1000 to 1500, so 500 is new money. The gain is 1700 - 1000 - 500 = 200,
    // on a base of 1000 + 500, which gives 13,33.
    EXPECT_EQ(r[0].celle,
              (QStringList{"09/02/10", "500,00", "", "", "", "1.700,00", "08/02/10", "   13,33"}));
    EXPECT_EQ(r[0].versato, 500);
    EXPECT_EQ(r[1].celle[visite::RelSaldo], QStringLiteral("1.000,00"));
    EXPECT_EQ(r[1].celle[visite::RelDiff], QString());
}

TEST(Relativi, ThePercentageOnItsBase)
{
    struct Caso {
        const char *nome;
        Visita prima, dopo;
        const char *percAss;
        const char *atteso;
    };
    // In the first two cases the gain is 700 + 400 - 1000 = 100: on 1000 it is 10%, on the
    // expected 1000 - 400 = 600 it is 16,67%. In the third, 150 on an expected 50 would be 300%,
    // above 95, so the base goes back to 100 and gives 150%. With a previous balance of 0, 50
    // gained on 500 transferred in is 10%; without transfers in there is no base and the cell is a
    // blank. Numbers are padded to eight characters.
    const Caso casi[] = {
        {"on the paid-in base", visita(k10Gen, 1000), visita(k10Gen + 1, 700, 0, 400), "V", "   10,00"},
        {"on the expected balance", visita(k10Gen, 1000), visita(k10Gen + 1, 700, 0, 400), "I", "   16,67"},
        {"above the threshold: back to the paid-in base", visita(k10Gen, 100), visita(k10Gen + 1, 200, 0, 50),
         "I", "  150,00"},
        {"paid in plus previous balance 0: transfers in alone", visita(k10Gen, 0),
         visita(k10Gen + 1, 550, 0, 0, 500), "V", "   10,00"},
        {"paid in plus previous balance 0, no transfers in", visita(k10Gen, 0),
         visita(k10Gen + 1, 550, 0, 0, 0, -20), "V", " "},
        {"a loss", visita(k10Gen, 1000), visita(k10Gen + 1, 900), "V", "  -10,00"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const auto r = relativi({c.prima, c.dopo}, c.percAss);
        ASSERT_EQ(r.size(), 2U);
        EXPECT_EQ(r[0].celle[visite::RelDiff], QString::fromLatin1(c.atteso));
    }
}

TEST(Relativi, LireShowWholeLire)
{
    ImpostazioniValuta lire = euro();
    lire.codBase = QStringLiteral("LIT");
    const auto r = relativi({visita(k10Gen, 1, 1)}, "V", 95, lire);
    // One euro is 1936.27 lire: the cell drops the decimals, but the row's number keeps them.
    EXPECT_EQ(r[0].celle[visite::RelSaldo], QStringLiteral("1.936"));
    EXPECT_DOUBLE_EQ(r[0].saldo, 1936.27);
}

} // namespace
