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
        CasoTir{"AnnoEUnGiorno", {1000, -1100}, {1, 366}, 1, {}, EsitoTir::Risolto, "10.00", 10},
        // Last day below 365: the first flow moves to day 0, both flows simple interest.
        CasoTir{"DuecentoGiorni", {1000, -1050}, {1, 201}, 1, {}, EsitoTir::Risolto, "9.08", 16},
        CasoTir{"DuecentoGiorniSegnoZero", {1000, -1050}, {1, 201}, 0, {}, EsitoTir::Risolto, "9.08", 12},
        // Day 365 is simple interest and does not move the first flow.
        CasoTir{"Giorno365SegniGrezzi",
                {1000, -1100},
                {1, 365},
                1,
                OpzioniTir::controllo(),
                EsitoTir::Risolto,
                "10.03",
                13},
        CasoTir{"PerditaOltreUnAnno", {1000, -10}, {1, 800}, -1, {}, EsitoTir::Risolto, "-87.78", 32},
        CasoTir{"SoloVersamenti", {1000, 500}, {1, 30}, 1, {}, EsitoTir::UnSoloSegno, "0.00", 1},
        CasoTir{"SoloUscite", {-1000, -500}, {1, 400}, -1, {}, EsitoTir::UnSoloSegno, "0.00", 1},
        // A closing value of minus zero is not a negative flow.
        CasoTir{"ChiusuraMenoZero", {1000, -0.0}, {1, 400}, 0, {}, EsitoTir::UnSoloSegno, "0.00", 1},
        CasoTir{"NessunFlusso", {}, {}, 1, {}, EsitoTir::NessunFlusso, "0.00", 0},
        // Under simple interest a factor stays positive below -100 % over a short period: a loss of
        // 40 % in 99 days is about -145 % a year, reached by the plain steps.
        CasoTir{"PerditaBreve", {1000, -600}, {1, 100}, -1, {}, EsitoTir::Risolto, "-145.00", 19},
        // Steps that would cross a bound go halfway to it and the solve goes on: the simple-interest
        // bound of day 300 (about -121.67 %) and the compound one of -100 %.
        CasoTir{"VersoIlLimiteSemplice", {1000, -10}, {1, 300}, 1, {}, EsitoTir::Risolto, "-120.45", 39},
        CasoTir{"VersoMenoCentoComposto", {1000, -10}, {1, 400}, 1, {}, EsitoTir::Risolto, "-98.51", 32},
        // The same flows from sign 0 never reach the bound: the plain steps, unchanged.
        CasoTir{"MenoCentoNonRaggiunto", {1000, -10}, {1, 400}, 0, {}, EsitoTir::Risolto, "-98.51", 36},
        CasoTir{"Overflow", {1e308, 1e308, -1}, {1, 2, 3}, 1, {}, EsitoTir::NessunTassoValido, "0.00", 1},
        // Iterations run out: the rate of the last one stands.
        CasoTir{
            "TroppoPoche", {1000, -1050}, {1, 201}, 1, treIterazioni(), EsitoTir::NonConvergente, "10.00", 3},
        // Half lost in nine days is about -1825 % a year: 100 steps of 9 points do not get there.
        CasoTir{
            "PerditaInNoveGiorni", {1000, -500}, {1, 10}, 1, {}, EsitoTir::NonConvergente, "-881.00", 100},
        // The variant with restarts and a limit on worse iterations in a row.
        CasoTir{"SituazioneAnno",
                {1000, -1100},
                {1, 366},
                1,
                OpzioniTir::situazione(),
                EsitoTir::Risolto,
                "10.00",
                10},
        CasoTir{"Situazione181",
                {1000, -1100},
                {1, 181},
                1,
                OpzioniTir::situazione(),
                EsitoTir::Risolto,
                "20.16",
                14}),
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
