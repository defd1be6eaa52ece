/*
 * Checks the arithmetic and naming rules behind the statements, mostly through tables of cases. A
 * RegolaPercentuale read from the settings picks the divisor of a percentage, the invested amount
 * or a paid-in base, and the percentage functions share its threshold but differ in what they do
 * when a base is zero. The text functions then format the result. The last tests build report file
 * names from options and look the files up on disk, operator's folder first.
 */
#include "support/QStringPrinter.h"
#include "support/TempDir.h"

#include "reports/engine/FileReport.h"
#include "statements/engine/RegoleEstratto.h"

#include <gtest/gtest.h>

#include <optional>

using namespace nivaro;

namespace
{

// kI divides by the invested amount and changes divisor once that percentage reaches 95; kV does
// not use the invested amount as divisor.
const RegolaPercentuale kI{true, 95};
const RegolaPercentuale kV{false, 95};

TEST(RegolaPercentuale, ReadFromTheSettings)
{
    ParametriProgramma p = ParametriPredefiniti();
    EXPECT_TRUE(RegolaPercentualeDi(p).suInvestito);
    EXPECT_EQ(RegolaPercentualeDi(p).percMax, 95.0f);
    for (const char *testo : {"V", "v"}) {
        // The letter counts in either case.
        p.percAss = QString::fromLatin1(testo);
        EXPECT_FALSE(RegolaPercentualeDi(p).suInvestito) << testo;
    }
    p.percAss = QStringLiteral("X"); // anything but "V" is "I"
    p.percMax = 80;
    EXPECT_TRUE(RegolaPercentualeDi(p).suInvestito);
    EXPECT_EQ(RegolaPercentualeDi(p).percMax, 80.0f);
}

TEST(BaseVersato, PaymentsTransfersAndTheirFallBack)
{
    EXPECT_EQ(BaseVersato(1000, 300, -100), 1200); // transfers add up above 0
    EXPECT_EQ(BaseVersato(1000, 100, -300), 1000); // below 0: payments alone
    EXPECT_EQ(BaseVersato(1000, 100, -100), 1000); // exactly 0: payments alone
    // With no payments the outgoing transfer is ignored, so the base is 400 and not 400 - 100 =
    // 300.
    EXPECT_EQ(BaseVersato(0, 400, -100), 400);     // nothing paid in: the transfers in alone
    EXPECT_EQ(BaseVersato(0, 0, -100), 0);
}

// The statement body: mandate, category and group alike.
TEST(ScostamentoEstratto, BasesAndZeroCases)
{
    struct Caso {
        const char *nome;
        double saldo, investito, versato, trasfEntrata, trasfUscita;
        RegolaPercentuale regola;
        double atteso;
    };
    // The gain is measured against the invested amount under both rules, which choose just the
    // divisor: for kV, (1100 - 1000) / 2000 is 5%. For kI, 1200 / 1000 is 120%, past the
    // threshold, so the result is 1200 / 2400 = 50%. With nothing invested kI gives 0 and does not
    // try the payments.
    const Caso casi[] = {
        {"I on the invested", 1100, 1000, 2000, 0, 0, kI, 10},
        {"V on the payments", 1100, 1000, 2000, 0, 0, kV, 5},
        {"I with nothing invested is 0 even with payments", 500, 0, 400, 0, 0, kI, 0},
        {"I at 120% of the invested goes to the payments", 2200, 1000, 2400, 0, 0, kI, 50},
        {"I at exactly the threshold goes to the payments", 1950, 1000, 1900, 0, 0, kI, 50},
        {"V payments plus transfers", 1500, 1200, 1000, 300, -100, kV, 25},
        {"V nothing paid in: the transfers in", 500, 300, 0, 400, -100, kV, 50},
        {"V no base at all", 500, 300, 0, 0, 0, kV, 0},
        {"V a loss on the payments", 800, 1000, 1000, 0, 0, kV, -20},
    };
    for (const Caso &c : casi)
        EXPECT_DOUBLE_EQ(
            ScostamentoEstratto(c.saldo, c.investito, c.versato, c.trasfEntrata, c.trasfUscita, c.regola),
            c.atteso)
            << c.nome;
}

// The absolute percentage of the statement by category.
TEST(PercentualeAssoluta, ThresholdInSinglePrecisionAndRounding)
{
    struct Caso {
        const char *nome;
        double plusMinus, investito, base;
        RegolaPercentuale regola;
        double atteso;
    };
    // The gain comes in already computed. The threshold looks at its size and not its sign: -960 /
    // 1000 is -96%, so the divisor becomes 3000 and the result -32. In the last case the paid-in
    // base of 0 does no harm, because 33.33 is below the threshold and that base is not used.
    const Caso casi[] = {
        {"I at 50% stays on the invested", 500, 1000, 4000, kI, 50},
        {"I at 120% uses the paid-in base", 1200, 1000, 4000, kI, 30},
        {"V always on the paid-in base", 500, 1000, 4000, kV, 12.5},
        {"I with nothing invested is 0, no fall-back", 500, 0, 4000, kI, 0},
        {"V with no paid-in base is 0", 500, 1000, 0, kV, 0},
        {"I exactly 95 is not below the threshold", 950, 1000, 2000, kI, 47.5},
        // 94.9999999 in double is 95 in single precision: the paid-in base.
        {"I just below 95 in double only", 949.999999, 1000, 2000, kI, 47.5},
        {"I clearly below 95", 949.9, 1000, 2000, kI, 94.99},
        {"I a loss beyond the threshold in absolute value", -960, 1000, 3000, kI, -32},
        {"rounded to two decimals", 1, 3, 0, kI, 33.33},
    };
    for (const Caso &c : casi)
        EXPECT_DOUBLE_EQ(PercentualeAssoluta(c.plusMinus, c.investito, c.base, c.regola), c.atteso) << c.nome;
    // The paid-in base of a category that only received transfers.
    EXPECT_DOUBLE_EQ(PercentualeAssoluta(1200, 1000, BaseVersato(0, 2400, 0), kI), 50);
}

// The risk-class movements print: invested = initial + movements, result = balance - invested.
TEST(PercentualeClassePeriodo, InitialAmountFallBack)
{
    // Unlike the statement body, kI with nothing invested falls back to the initial amount: 50 /
    // 1000 is 5%. kV has no fall-back and gives no value when the initial amount is 0, although
    // 1500 is invested. Past the threshold, 1500 / 1500 is 100%, so the divisor becomes 1000 and
    // the result 150%.
    struct Caso {
        const char *nome;
        double risultato, investito, iniziale;
        RegolaPercentuale regola;
        // Empty means that there is no percentage at all, which is distinct from a percentage of
        // 0.
        std::optional<double> atteso;
    };
    // Initial 1000, paid in 500, balance 1650: invested 1500, result 150.
    const Caso casi[] = {
        {"I on the invested", 150, 1500, 1000, kI, 10},
        {"V on the initial amount", 150, 1500, 1000, kV, 15},
        {"I with nothing invested falls back to the initial", 50, 0, 1000, kI, 5},
        {"I beyond the threshold on the initial", 1500, 1500, 1000, kI, 150},
        {"a result of 0 has no percentage", 0, 1500, 1000, kI, std::nullopt},
        {"no base at all", 50, 0, 0, kI, std::nullopt},
        {"V with no initial amount", 150, 1500, 0, kV, std::nullopt},
    };
    for (const Caso &c : casi) {
        const std::optional<double> r =
            PercentualeClassePeriodo(c.risultato, c.investito, c.iniziale, c.regola);
        // A mismatch ends the test here, so *c.atteso below is read only when it holds a value.
        ASSERT_EQ(r.has_value(), c.atteso.has_value()) << c.nome;
        if (r) {
            EXPECT_DOUBLE_EQ(*r, *c.atteso) << c.nome;
        }
    }
    EXPECT_EQ(TestoPercentuale(*PercentualeClassePeriodo(150, 1500, 1000, kI)), QStringLiteral("10,00%"));
    EXPECT_EQ(TestoPercentuale(*PercentualeClassePeriodo(150, 1500, 1000, kV)), QStringLiteral("15,00%"));
}

// The yearly result of a category in the balance export.
TEST(RendimentoPeriodo, InvestedOrPaidInBase)
{
    struct Caso {
        const char *nome;
        double saldo, baseInvestito, baseVersato;
        RegolaPercentuale regola;
        std::optional<double> atteso;
    };
    // The gain is saldo less baseInvestito, whichever base divides it: 11600 - 11000 = 600 over
    // 11000 is 600 / 110 percent. 9500 / 10000 is exactly 95%, so the divisor becomes 13000. With
    // no invested base kI gives no value, even though 1000 was paid in.
    const Caso casi[] = {
        {"10000 to 10500 with no movement", 10500, 10000, 10000, kI, 5},
        {"a payment of 1000 and 11600 at the end", 11600, 11000, 11000, kI, 600.0 / 110},
        {"a gain of 95% goes to the paid-in base", 19500, 10000, 13000, kI, 9500.0 / 130},
        {"V on the paid-in base", 10500, 10000, 12500, kV, 4},
        {"I with no invested base is none", 500, 0, 1000, kI, std::nullopt},
        {"V with no paid-in base is none", 10500, 10000, 0, kV, std::nullopt},
    };
    for (const Caso &c : casi) {
        const std::optional<double> r = RendimentoPeriodo(c.saldo, c.baseInvestito, c.baseVersato, c.regola);
        ASSERT_EQ(r.has_value(), c.atteso.has_value()) << c.nome;
        if (r) {
            EXPECT_DOUBLE_EQ(*r, *c.atteso) << c.nome;
        }
    }
}

TEST(TestiPercentuale, FormatsAndZeroTexts)
{
    struct Caso {
        QString ottenuto;
        const char *atteso;
    };
    // 12.345 rounds up to 12,35, and thousands get no separator. A share of a zero total is the
    // bare 0%, whereas a zero part of a real total is 0,00%.
    const Caso casi[] = {
        {TestoPercentuale(12.345), "12,35%"},       {TestoPercentuale(0), "0,00%"},
        {TestoPercentuale(-3.5), "-3,50%"},         {TestoPercentuale(1234.5), "1234,50%"},
        {TestoPercentualeSpaziata(0), "   0,00%"},  {TestoPercentualeSpaziata(1.5), "1,50%"},
        {TestoPercentualeSpaziata(0.001), "0,00%"}, // only an exact 0 takes the blanks
        {TestoQuotaPercentuale(50, 200), "25,00%"}, {TestoQuotaPercentuale(5, 0), "0%"},
        {TestoQuotaPercentuale(0, 200), "0,00%"},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(c.ottenuto, QString::fromLatin1(c.atteso));
}

TEST(NomiReport, CutBeforeTheFirstRptUnlikeTheLastFourCharacters)
{
    struct Caso {
        const char *nome, *primo, *ultimi;
    };
    // TagliaPrimoRpt cuts at the first .rpt, in any case, and drops all that follows.
    // TagliaNomeReport removes a single ending at the back, .bak as well as .rpt, so EC.rpt.rpt
    // keeps one. Both leave a name without an ending whole.
    const Caso casi[] = {
        {"Sitxcli.rpt", "Sitxcli", "Sitxcli"}, {"Sitxcli.RPT", "Sitxcli", "Sitxcli"},
        {"Sitxcli", "Sitxcli", "Sitxcli"},     {"Sitxcli.Rpt.bak", "Sitxcli", "Sitxcli.Rpt"},
        {"EC.rpt.rpt", "EC", "EC.rpt"},
    };
    for (const Caso &c : casi) {
        EXPECT_EQ(TagliaPrimoRpt(QString::fromLatin1(c.nome)), QString::fromLatin1(c.primo)) << c.nome;
        EXPECT_EQ(TagliaNomeReport(QString::fromLatin1(c.nome)), QString::fromLatin1(c.ultimi)) << c.nome;
    }
}

TEST(NomiReport, StatementWithItsStartingBalanceVariant)
{
    struct Caso {
        const char *modulo;
        bool ini;
        const char *atteso;
    };
    // The ending is cut in any case and written back as lower-case .rpt, with Ini ahead of it for
    // the variant. A module without an ending gets one.
    const Caso casi[] = {
        {"Sitxcli.rpt", false, "Sitxcli.rpt"},   {"Sitxcli.rpt", true, "SitxcliIni.rpt"},
        {"Sitxcli.RPT", true, "SitxcliIni.rpt"}, {"EstCli", false, "EstCli.rpt"},
        {"EstCli", true, "EstCliIni.rpt"},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(NomeReportEstratto(QString::fromLatin1(c.modulo), c.ini), QString::fromLatin1(c.atteso))
            << c.modulo << " " << c.ini;
}

TEST(NomiReport, RiskClassPrefixesLastAppliedFirst)
{
    struct Caso {
        VariantiBuonCatt v;
        const char *atteso;
    };
    // Each option puts its mark in front of the name built so far, so the full name read from the
    // right gives the order: Z, P, the digit, D, S. The digit is importiExtra plus one, and the
    // default adds none. The last case fills the fields by position and depends on their
    // declaration order.
    const Caso casi[] = {
        {{}, "BuonCatt"},
        {{.saldo04 = true}, "ZBuonCatt"},
        {{.saldo04 = true, .gruppiParziali = true}, "PZBuonCatt"},
        {{.importiExtra = 1}, "2BuonCatt"},
        {{.importiExtra = 2, .dueTotali = true}, "D3BuonCatt"},
        {{.importoTotali = true}, "SBuonCatt"},
        {{true, true, 2, true, true}, "SD3PZBuonCatt"},
    };
    for (const Caso &c : casi) {
        // The ending is dropped and not put back, unlike in NomeReportEstratto.
        EXPECT_EQ(NomeReportBuonCatt(QStringLiteral("BuonCatt.rpt"), c.v), QString::fromLatin1(c.atteso));
        EXPECT_EQ(NomeReportBuonCatt(QStringLiteral("BuonCatt"), c.v), QString::fromLatin1(c.atteso));
    }
}

TEST(NomiReport, OperatorsFileBeforeTheCommonOne)
{
    testsupport::TempDir dir;
    const QString operatore = dir.path() + QStringLiteral("/oper/");
    const QString comune = dir.path() + QStringLiteral("/comune/");
    // SitxcliIni.rpt is in both folders, Sitxcli.rpt in the common one alone and ZBuonCatt in
    // neither, so the three searches cover each outcome.
    dir.write(QStringLiteral("comune/SitxcliIni.rpt"), "c");
    dir.write(QStringLiteral("comune/Sitxcli.rpt"), "c");
    dir.write(QStringLiteral("oper/SitxcliIni.rpt"), "o");
    const QString ini = NomeReportEstratto(QStringLiteral("Sitxcli.rpt"), true);
    FileTrovato f = CercaFileReport(operatore, comune, ini);
    EXPECT_TRUE(f.esiste);
    EXPECT_EQ(f.percorso, operatore + ini);
    const QString semplice = NomeReportEstratto(QStringLiteral("Sitxcli.rpt"), false);
    f = CercaFileReport(operatore, comune, semplice);
    EXPECT_TRUE(f.esiste);
    EXPECT_EQ(f.percorso, comune + semplice);
    f = CercaFileReport(operatore, comune, NomeReportBuonCatt(QStringLiteral("BuonCatt"), {.saldo04 = true}));
    EXPECT_FALSE(f.esiste);
    // A failed search still returns a path in the common folder, so percorso alone does not prove
    // that the file exists.
    EXPECT_EQ(f.percorso, comune + QStringLiteral("ZBuonCatt"));
}

} // namespace
