#include "valuation/RisolutoreTir.h"

#include "support/ScriptedDialogs.h"
#include "ui/Avvisi.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace nivaro;

namespace
{

struct CasoTir {
    const char *nome;
    std::vector<double> importi;
    std::vector<double> giorni;
    int segno;
    OpzioniTir opzioni;
    EsitoTir esito;
    const char *tasso; // to two decimals
    int iterazioni;    // 0 = not checked
};

OpzioniTir treIterazioni()
{
    OpzioniTir o;
    o.maxIterazioni = 3;
    return o;
}

class Risolutore : public ::testing::TestWithParam<CasoTir>
{
};

TEST_P(Risolutore, RateStatusAndIterations)
{
    const CasoTir &c = GetParam();
    const RisultatoTir r = risolviTir(c.importi, c.giorni, c.segno, c.opzioni);
    EXPECT_EQ(r.esito, c.esito);
    EXPECT_EQ(QString::number(r.tasso, 'f', 2).toStdString(), c.tasso);
    if (c.iterazioni) {
        EXPECT_EQ(r.iterazioni, c.iterazioni);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casi, Risolutore,
    ::testing::Values(
        // A year and a day, compound interest on the closing flow.
        CasoTir{.nome = "AnnoEUnGiorno",
                .importi = {1000, -1100},
                .giorni = {1, 366},
                .segno = 1,
                .opzioni = {},
                .esito = EsitoTir::Risolto,
                .tasso = "10.00",
                .iterazioni = 10},
        // Last day below 365: the first flow moves to day 0, both flows simple interest.
        CasoTir{.nome = "DuecentoGiorni",
                .importi = {1000, -1050},
                .giorni = {1, 201},
                .segno = 1,
                .opzioni = {},
                .esito = EsitoTir::Risolto,
                .tasso = "9.08",
                .iterazioni = 16},
        CasoTir{.nome = "DuecentoGiorniSegnoZero",
                .importi = {1000, -1050},
                .giorni = {1, 201},
                .segno = 0,
                .opzioni = {},
                .esito = EsitoTir::Risolto,
                .tasso = "9.08",
                .iterazioni = 12},
        // Day 365 is simple interest and does not move the first flow.
        CasoTir{.nome = "Giorno365SegniGrezzi",
                .importi = {1000, -1100},
                .giorni = {1, 365},
                .segno = 1,
                .opzioni = OpzioniTir::controllo(),
                .esito = EsitoTir::Risolto,
                .tasso = "10.03",
                .iterazioni = 13},
        CasoTir{.nome = "PerditaOltreUnAnno",
                .importi = {1000, -10},
                .giorni = {1, 800},
                .segno = -1,
                .opzioni = {},
                .esito = EsitoTir::Risolto,
                .tasso = "-87.78",
                .iterazioni = 32},
        CasoTir{.nome = "SoloVersamenti",
                .importi = {1000, 500},
                .giorni = {1, 30},
                .segno = 1,
                .opzioni = {},
                .esito = EsitoTir::UnSoloSegno,
                .tasso = "0.00",
                .iterazioni = 1},
        CasoTir{.nome = "SoloUscite",
                .importi = {-1000, -500},
                .giorni = {1, 400},
                .segno = -1,
                .opzioni = {},
                .esito = EsitoTir::UnSoloSegno,
                .tasso = "0.00",
                .iterazioni = 1},
        // A closing value of minus zero is not a negative flow.
        CasoTir{.nome = "ChiusuraMenoZero",
                .importi = {1000, -0.0},
                .giorni = {1, 400},
                .segno = 0,
                .opzioni = {},
                .esito = EsitoTir::UnSoloSegno,
                .tasso = "0.00",
                .iterazioni = 1},
        CasoTir{.nome = "NessunFlusso",
                .importi = {},
                .giorni = {},
                .segno = 1,
                .opzioni = {},
                .esito = EsitoTir::NessunFlusso,
                .tasso = "0.00",
                .iterazioni = 0},
        // Under simple interest a factor stays positive below -100 % over a short period: a loss of
        // 40 % in 99 days is about -145 % a year, reached by the plain steps.
        CasoTir{.nome = "PerditaBreve",
                .importi = {1000, -600},
                .giorni = {1, 100},
                .segno = -1,
                .opzioni = {},
                .esito = EsitoTir::Risolto,
                .tasso = "-145.00",
                .iterazioni = 19},
        // Steps that would cross a bound go halfway to it and the solve goes on: the simple-interest
        // bound of day 300 (about -121.67 %) and the compound one of -100 %.
        CasoTir{.nome = "VersoIlLimiteSemplice",
                .importi = {1000, -10},
                .giorni = {1, 300},
                .segno = 1,
                .opzioni = {},
                .esito = EsitoTir::Risolto,
                .tasso = "-120.45",
                .iterazioni = 39},
        CasoTir{.nome = "VersoMenoCentoComposto",
                .importi = {1000, -10},
                .giorni = {1, 400},
                .segno = 1,
                .opzioni = {},
                .esito = EsitoTir::Risolto,
                .tasso = "-98.51",
                .iterazioni = 32},
        // The same flows from sign 0 never reach the bound: the plain steps, unchanged.
        CasoTir{.nome = "MenoCentoNonRaggiunto",
                .importi = {1000, -10},
                .giorni = {1, 400},
                .segno = 0,
                .opzioni = {},
                .esito = EsitoTir::Risolto,
                .tasso = "-98.51",
                .iterazioni = 36},
        CasoTir{.nome = "Overflow",
                .importi = {1e308, 1e308, -1},
                .giorni = {1, 2, 3},
                .segno = 1,
                .opzioni = {},
                .esito = EsitoTir::NessunTassoValido,
                .tasso = "0.00",
                .iterazioni = 1},
        // Iterations run out: the rate of the last one stands.
        CasoTir{.nome = "TroppoPoche",
                .importi = {1000, -1050},
                .giorni = {1, 201},
                .segno = 1,
                .opzioni = treIterazioni(),
                .esito = EsitoTir::NonConvergente,
                .tasso = "10.00",
                .iterazioni = 3},
        // Half lost in nine days is about -1825 % a year: 100 steps of 9 points do not get there.
        CasoTir{.nome = "PerditaInNoveGiorni",
                .importi = {1000, -500},
                .giorni = {1, 10},
                .segno = 1,
                .opzioni = {},
                .esito = EsitoTir::NonConvergente,
                .tasso = "-881.00",
                .iterazioni = 100},
        // The variant with restarts and a limit on worse iterations in a row.
        CasoTir{.nome = "SituazioneAnno",
                .importi = {1000, -1100},
                .giorni = {1, 366},
                .segno = 1,
                .opzioni = OpzioniTir::situazione(),
                .esito = EsitoTir::Risolto,
                .tasso = "10.00",
                .iterazioni = 10},
        CasoTir{.nome = "Situazione181",
                .importi = {1000, -1100},
                .giorni = {1, 181},
                .segno = 1,
                .opzioni = OpzioniTir::situazione(),
                .esito = EsitoTir::Risolto,
                .tasso = "20.16",
                .iterazioni = 14}),
    [](const ::testing::TestParamInfo<CasoTir> &info) { return std::string(info.param.nome); });

TEST(Risolutore, FirstDayIsIrrelevantWhenTheLastFlowFallsWithinAYear)
{
    const std::vector<double> importi{1000, -1050};
    const RisultatoTir a = risolviTir(importi, std::vector<double>{1, 201}, 1);
    const RisultatoTir b = risolviTir(importi, std::vector<double>{0, 201}, 1);
    const RisultatoTir c = risolviTir(importi, std::vector<double>{40, 201}, 1);
    EXPECT_DOUBLE_EQ(a.tasso, b.tasso);
    EXPECT_DOUBLE_EQ(a.tasso, c.tasso);
    // From 365 days on the first day counts.
    const RisultatoTir d = risolviTir(importi, std::vector<double>{40, 401}, 1);
    const RisultatoTir e = risolviTir(importi, std::vector<double>{1, 401}, 1);
    EXPECT_NE(d.tasso, e.tasso);
}

// The discounted sum as the flows define it, with the first flow on day 0 for a period under a year.
double sommaScontata(std::vector<double> importi, std::vector<double> giorni, double tassoPercento)
{
    if (giorni.back() < 365) giorni.front() = 0;
    const double r = tassoPercento / 100;
    double somma = 0;
    for (std::size_t k = 0; k < importi.size(); ++k) {
        const double f = giorni[k] > 365 ? std::pow(1 + r, giorni[k] / 365) : 1 + r * giorni[k] / 365;
        EXPECT_GT(f, 0) << "flow " << k;
        somma += importi[k] / f;
    }
    return somma;
}

TEST(Risolutore, ShortenedStepsEndAtARateThatZeroesTheSum)
{
    const struct {
        std::vector<double> importi, giorni;
    } casi[] = {{{1000, -10}, {1, 300}}, {{1000, -10}, {1, 400}}, {{1000, -200, -10}, {1, 100, 500}}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.giorni.back());
        const RisultatoTir r = risolviTir(c.importi, c.giorni, 1);
        ASSERT_EQ(r.esito, EsitoTir::Risolto);
        EXPECT_LT(std::fabs(sommaScontata(c.importi, c.giorni, r.tasso)), OpzioniTir{}.tolleranza);
    }
}

TEST(Risolutore, SignOfTheValueFormattedWithSixDecimals)
{
    EXPECT_EQ(segnoSeiDecimali(0.0000004), 0);
    EXPECT_EQ(segnoSeiDecimali(-0.0000004), 0);
    EXPECT_EQ(segnoSeiDecimali(0.0000005), 1);
    EXPECT_EQ(segnoSeiDecimali(-0.0000006), -1);
    EXPECT_EQ(segnoSeiDecimali(250), 1);
}

TEST(ListaFlussi, GrowsOneSlotAtATimeAndCutsBack)
{
    ListaFlussi l;
    l.aggiungi(1000, 1);
    l.aggiungi(-50, 30);
    l.aggiungi(-990, 90);
    EXPECT_EQ(l.num, 3);
    EXPECT_EQ(l.dim, 3);
    ASSERT_EQ(l.importi.size(), 4u);
    EXPECT_EQ(l.importi[2], -50);
    EXPECT_EQ(l.giorni[3], 90);
    l.tronca(1);
    EXPECT_EQ(l.num, 1);
    EXPECT_EQ(l.dim, 1);
    ASSERT_EQ(l.importiUsati().size(), 1u);
    EXPECT_EQ(l.importiUsati()[0], 1000);
    // A bare slot is left for the caller to fill.
    l.aggiungi();
    EXPECT_EQ(l.num, 2);
    EXPECT_EQ(l.importi[2], 0);
    l.svuota();
    EXPECT_EQ(l.num, 0);
    EXPECT_EQ(l.importi.size(), 1u);
}

TEST(TassoDaMostrare, FailuresAreSilentWithTheBangLabelAndBoxedOtherwise)
{
    const RisultatoTir fallito =
        risolviTir(std::vector<double>{1e308, 1e308, -1}, std::vector<double>{1, 2, 3}, 1);
    ASSERT_EQ(fallito.esito, EsitoTir::NessunTassoValido);

    testsupport::ScriptedDialogs script;
    EXPECT_EQ(tassoDaMostrare(fallito, QStringLiteral("!"), QStringLiteral("NIVAROPP -ERRORE"), MostraAvviso),
              0);
    EXPECT_TRUE(script.boxes().empty());

    script.answer(forms::vbOK);
    int risposta = 0;
    EXPECT_EQ(tassoDaMostrare(fallito, QStringLiteral("M001"), QStringLiteral("NIVAROPP -ERRORE"),
                              MostraAvviso, &risposta),
              100);
    ASSERT_EQ(script.boxes().size(), 1u);
    EXPECT_EQ(script.lastBox().prompt, QStringLiteral("MANDATO M001: OLTRE IL 100%"));
    EXPECT_EQ(script.lastBox().title, QStringLiteral("NIVAROPP -ERRORE"));
    EXPECT_EQ(script.lastBox().icon, forms::vbExclamation);
    EXPECT_EQ(risposta, forms::vbOK);

    // One-signed flows have no rate: 0 and no box, whatever the label.
    const RisultatoTir unSegno = risolviTir(std::vector<double>{1000}, std::vector<double>{1}, 1);
    EXPECT_EQ(tassoDaMostrare(unSegno, QStringLiteral("M001"), QStringLiteral("X"), MostraAvviso), 0);
    EXPECT_EQ(script.boxes().size(), 1u);

    const RisultatoTir risolto = risolviTir(std::vector<double>{1000, -1100}, std::vector<double>{1, 366}, 1);
    EXPECT_DOUBLE_EQ(tassoDaMostrare(risolto, QStringLiteral("M001"), QStringLiteral("X"), MostraAvviso),
                     risolto.tasso);

    // Iterations that run out show the rate of the last one, without a box.
    OpzioniTir tre;
    tre.maxIterazioni = 3;
    const RisultatoTir esaurito =
        risolviTir(std::vector<double>{1000, -1050}, std::vector<double>{1, 201}, 1, tre);
    ASSERT_EQ(esaurito.esito, EsitoTir::NonConvergente);
    EXPECT_DOUBLE_EQ(tassoDaMostrare(esaurito, QStringLiteral("M001"), QStringLiteral("X"), MostraAvviso),
                     esaurito.tasso);
    EXPECT_EQ(script.boxes().size(), 1u);
}

} // namespace
