/*
 * Checks how a client's movements become rows, totals and percentage shares, and how a row becomes
 * the text of the grid's cells. No database is involved: movements are built in memory and today's
 * indices and exchange rates come from fixed functions, so each expected figure can be worked out
 * by hand. A table of cases runs through one parametrised body for rows and totals; separate tests
 * cover empty input, shares and cell text.
 */
#include "personalisation/engine/PatrimonioCliente.h"

#include "common/Globali.h"
#include "support/IstantaneaGlobali.h"

#include <gtest/gtest.h>
#include <map>

using namespace nivaro;

namespace
{

// With the defaults a movement is priced at index 10, and the fixed source below values product
// "0001" at 12 today: 100 units bought for 1000 are now worth 1200. Fees are not parameters, so a
// case that needs them sets them on the result.
MovimentoPatrimonio Mov(const char *mandato, const char *segno, double importo, std::optional<double> quote,
                        double indice = 10, const char *prodotto = "0001", const char *moneta = "EUR")
{
    MovimentoPatrimonio m;
    m.mandato = QString::fromLatin1(mandato);
    m.segno = QString::fromLatin1(segno);
    m.importo = importo;
    m.quote = quote;
    m.indice = indice;
    m.codice = QString::fromLatin1(prodotto);
    m.descrizione = QStringLiteral("FONDO ") + m.codice;
    m.gruppo = QStringLiteral("AZ");
    m.moneta = QString::fromLatin1(moneta);
    return m;
}

// Today's index 12 for every product but "0002" (20); the dollar at 2 per euro, the yen at 0.
FontiPatrimonio Fonti()
{
    FontiPatrimonio f;
    f.indiceOggi = [](const QString &p) { return p == QLatin1String("0002") ? 20.0 : 12.0; };
    // Every currency but the dollar gets 0, the euro included, and a rate of 0 leaves amounts
    // unconverted.
    f.cambioOggi = [](const QString &m) { return m == QLatin1String("USD") ? 2.0 : 0.0; };
    return f;
}

// `mandatiElencati` is in the expected row order. The initial and current totals cover listed
// mandates alone, while the invested total also takes in mandates that have no row.
struct Caso {
    const char *nome;
    std::vector<MovimentoPatrimonio> movimenti;
    std::vector<QString> mandatiElencati;
    double totIniziale;
    double totInvestito;
    double totAttuale;
};

class PatrimonioCasi : public ::testing::TestWithParam<Caso>
{
};

TEST_P(PatrimonioCasi, RowsAndTotals)
{
    const Caso &c = GetParam();
    const Patrimonio p = CalcolaPatrimonio(c.movimenti, Fonti());
    std::vector<QString> mandati;
    for (const RigaPatrimonio &r : p.righe)
        mandati.push_back(r.mandato);
    EXPECT_EQ(mandati, c.mandatiElencati);
    EXPECT_NEAR(p.totIniziale, c.totIniziale, 1e-9);
    EXPECT_NEAR(p.totInvestito, c.totInvestito, 1e-9);
    EXPECT_NEAR(p.totAttuale, c.totAttuale, 1e-9);
    // Numbering follows the rows that remain, without gaps: when M1 is redeemed in full, M2 is row
    // 1.
    for (std::size_t i = 0; i < p.righe.size(); ++i)
        EXPECT_EQ(p.righe[i].prg, int(i) + 1);
}

// Current totals are units left times today's index: in "Riscattato" 50 * 12 = 600. In
// "QuoteQuasiZero" M1 keeps 0.0004 units, which is 0.000 at three decimals. In "Valute" 1200
// dollars at 2 per euro give 600, yet the initial amounts stay unconverted. The names become test
// names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Casi, PatrimonioCasi,
    ::testing::Values(
        // Redeemed in full: no row, but its result is in the invested capital.
        Caso{.nome = "Riscattato",
             .movimenti = {Mov("M1", "+", 1000, 100), Mov("M1", "-", 1100, 100), Mov("M2", "+", 500, 50)},
             .mandatiElencati = {QStringLiteral("M2")},
             .totIniziale = 500,
             .totInvestito = 1000 - 1100 + 500,
             .totAttuale = 600},
        // Units that round to 0.000 get no row.
        Caso{.nome = "QuoteQuasiZero",
             .movimenti = {Mov("M1", "+", 1000, 100), Mov("M1", "-", 999, 99.9996), Mov("M2", "+", 100, 10)},
             .mandatiElencati = {QStringLiteral("M2")},
             .totIniziale = 100,
             .totInvestito = 1000 - 999 + 100,
             .totAttuale = 120},
        // An empty unit count changes no units; fees leave the invested capital both ways.
        Caso{.nome = "QuoteVuoteESpese",
             .movimenti = {[] {
                               // Fees come off a payment: 1000 - 10 - 5 = 985, both as initial and
                               // as invested capital.
                               MovimentoPatrimonio m = Mov("M1", "+", 1000, 100);
                               m.spese = 10;
                               m.commissioni = 5;
                               return m;
                           }(),
                           Mov("M1", "+", 200, std::nullopt),
                           [] {
                               // On a redemption the fee adds to what is taken off, 100 + 3 = 103,
                               // and 90 units remain. The initial total stays at 985: neither the
                               // 200 paid without units nor this redemption moves it.
                               MovimentoPatrimonio m = Mov("M1", "-", 100, 10);
                               m.spese = 3;
                               return m;
                           }()},
             .mandatiElencati = {QStringLiteral("M1")},
             .totIniziale = 985,
             .totInvestito = 985 + 200 - 103,
             .totAttuale = 90 * 12},
        // Another currency is converted at today's rate; a rate of 0 leaves the amount as it is.
        Caso{.nome = "Valute",
             .movimenti = {Mov("M1", "+", 1000, 100, 10, "0001", "USD"),
                           Mov("M2", "+", 1000, 100, 10, "0001", "JPY")},
             .mandatiElencati = {QStringLiteral("M1"), QStringLiteral("M2")},
             .totIniziale = 2000,
             .totInvestito = 2000,
             .totAttuale = 600 + 1200},
        // A movement with another sign takes its amount and fees off and moves no units.
        Caso{.nome = "AltroSegno",
             .movimenti = {Mov("M1", "+", 1000, 100), Mov("M1", "=", 50, 30)},
             .mandatiElencati = {QStringLiteral("M1")},
             .totIniziale = 1000,
             .totInvestito = 950,
             .totAttuale = 1200}),
    [](const ::testing::TestParamInfo<Caso> &i) { return std::string(i.param.nome); });

TEST(Patrimonio, NoMovementsGivesNoRowsAndZeroTotals)
{
    const Patrimonio p = CalcolaPatrimonio({}, Fonti());
    EXPECT_FALSE(p.movimentiTrovati);
    EXPECT_TRUE(p.righe.empty());
    EXPECT_EQ(p.totIniziale, 0);
    EXPECT_EQ(p.totAttuale, 0);
}

TEST(Patrimonio, SharesComeFromWholeUnitsAndAZeroTotalGivesZero)
{
    // Initial amounts 0 and 0 (total 0), current 12 * 1.04 = 12.48 and 12 * 2 = 24.
    const Patrimonio p = CalcolaPatrimonio({Mov("M1", "+", 0, 1.04), Mov("M2", "+", 0, 2)}, Fonti());
    ASSERT_EQ(p.righe.size(), 2u);
    // A share of this total would be 0 / 0; the exact comparisons below would fail on the NaN that
    // it gives.
    EXPECT_EQ(p.totIniziale, 0);
    EXPECT_EQ(p.righe[0].quotaIniziale, 0);
    EXPECT_EQ(p.righe[1].quotaIniziale, 0);
    // 12 of 36.48 and 24 of 36.48.
    EXPECT_NEAR(p.righe[0].quotaAttuale, 12 * 100 / 36.48, 1e-9);
    // The numerators are in whole units but the total keeps its decimals, so the two shares add up
    // to about 98.68 and not to 100.
    EXPECT_NEAR(p.righe[1].quotaAttuale, 24 * 100 / 36.48, 1e-9);

    // 0.001 units are the least that do not round to 0.000, so the row is kept; an index of 0 then
    // makes its current amount, and the total, 0.
    const Patrimonio zero = CalcolaPatrimonio({Mov("M1", "+", 100, 0.001, 10, "0003")}, [] {
        FontiPatrimonio f = Fonti();
        f.indiceOggi = [](const QString &) { return 0.0; };
        return f;
    }());
    ASSERT_EQ(zero.righe.size(), 1u);
    EXPECT_EQ(zero.totAttuale, 0);
    EXPECT_EQ(zero.righe[0].quotaAttuale, 0);
}

TEST(Patrimonio, CellsAsTheGridShowsThem)
{
    // The format set next is a global that outlives this test, so the snapshot has to be taken
    // before it changes.
    testsupport::IstantaneaGlobali istantanea;
    gFormatoImporto = QStringLiteral("#,###,###,##0.00");
    // Today's amounts are 10.5 * 20 = 210, 1 * 12 = 12 and 0.03 * 12 = 0.36; the initial ones add
    // up to 1334.4.
    const Patrimonio p = CalcolaPatrimonio({Mov("M1", "+", 1234.4, 10.5, 10, "0002"),
                                            Mov("M2", "+", 0, 1, 1, "0001"), Mov("M3", "+", 100, 0.03)},
                                           Fonti());
    ASSERT_EQ(p.righe.size(), 3u);
    const auto a = CellePatrimonio(p.righe[0], gFormatoImporto);
    // Cells are padded to a fixed width, and the spaces are part of what is compared.
    EXPECT_EQ(a[0], QStringLiteral("  1"));
    EXPECT_EQ(a[1], QStringLiteral("M1"));
    EXPECT_EQ(a[2], QStringLiteral("A"));
    EXPECT_EQ(a[3], QStringLiteral("0002-") + QStringLiteral("FONDO 0002").leftJustified(22));
    // 1234.4 is shown without decimals although the format has two. The separators come out as a
    // point for thousands and a comma for decimals, the reverse of the format string.
    EXPECT_EQ(a[6], QStringLiteral("         1.234"));
    EXPECT_EQ(a[7], QStringLiteral("       10,500"));
    EXPECT_EQ(a[8], QStringLiteral("           210"));
    EXPECT_EQ(a[10], QStringLiteral("         10,00"));
    EXPECT_EQ(a[11], QStringLiteral("         20,00"));
    // 1234 of 1334.4: the share uses the amount as shown.
    EXPECT_EQ(a[4], QStringLiteral(" 92,476"));

    // No price index: no units and no indices; an initial amount of 0 is a blank cell, share 0.
    const auto b = CellePatrimonio(p.righe[1], gFormatoImporto);
    for (int c : {7, 9, 10, 11})
        EXPECT_EQ(b[std::size_t(c)], QStringLiteral("      --")) << c;
    EXPECT_EQ(b[6].trimmed(), QString());
    EXPECT_EQ(b[4], QStringLiteral("  0,000"));
    // The units are hidden, but the current amount is still worked out from them.
    EXPECT_EQ(b[8], QStringLiteral("            12"));

    // A current amount below 0.5 is a blank cell; its whole-unit amount is 0.
    const auto c = CellePatrimonio(p.righe[2], gFormatoImporto);
    EXPECT_EQ(c[8].trimmed(), QString());
    // 0.36 counts as 0 here too, in line with the blank cell.
    EXPECT_EQ(ImportoIntero(p.righe[2].importoAttuale), 0);
}

} // namespace
