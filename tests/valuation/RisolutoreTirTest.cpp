#include "valuation/RisolutoreTir.h"

#include "support/ScriptedDialogs.h"
#include "ui/Avvisi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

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

const std::vector<CasoTir> &casiTir()
{
    static const std::vector<CasoTir> casi{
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
        // 40 % in 100 days (the first flow on day 0) is -146 % a year, reached by the plain steps.
        CasoTir{.nome = "PerditaBreve",
                .importi = {1000, -600},
                .giorni = {1, 100},
                .segno = -1,
                .opzioni = {},
                .esito = EsitoTir::Risolto,
                .tasso = "-146.00",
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
        // Iterations that run out leave the root to the search between the bounds.
        CasoTir{.nome = "TroppoPoche",
                .importi = {1000, -1050},
                .giorni = {1, 201},
                .segno = 1,
                .opzioni = treIterazioni(),
                .esito = EsitoTir::Risolto,
                .tasso = "9.08",
                .iterazioni = 3},
        // Half lost in nine days is -1825 % a year: 100 steps of 9 points do not get there.
        CasoTir{.nome = "PerditaInNoveGiorni",
                .importi = {1000, -500},
                .giorni = {1, 10},
                .segno = 1,
                .opzioni = {},
                .esito = EsitoTir::Risolto,
                .tasso = "-1825.00",
                .iterazioni = 100},
        // A small withdrawal between two payments and nothing at the end: the sum stays above zero at
        // every rate, so there is no rate at all.
        CasoTir{.nome = "SenzaRadice",
                .importi = {1000, -10, 500},
                .giorni = {1, 200, 400},
                .segno = 1,
                .opzioni = {},
                .esito = EsitoTir::NonConvergente,
                .tasso = "0.00",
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
                .iterazioni = 14}};
    return casi;
}

INSTANTIATE_TEST_SUITE_P(Casi, Risolutore, ::testing::ValuesIn(casiTir()),
                         [](const ::testing::TestParamInfo<CasoTir> &info) {
                             return std::string(info.param.nome);
                         });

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

struct Variante {
    const char *nome;
    OpzioniTir opzioni;
};
const Variante kVarianti[] = {{"portafoglio", OpzioniTir::portafoglio()},
                              {"situazione", OpzioniTir::situazione()},
                              {"controllo", OpzioniTir::controllo()}};

struct Insieme {
    const char *nome;
    std::vector<double> importi, giorni;
    int segno;
    const char *tasso; // to two decimals, the same in every variant
};

// 100 paid on the first day of each of ten years, worth 1,320.68 at the end: 5 % a year.
Insieme pianoDecennale()
{
    Insieme p{.nome = "PianoDecennale", .importi = {}, .giorni = {}, .segno = 1, .tasso = "5.00"};
    for (int anno = 0; anno < 10; ++anno) {
        p.importi.push_back(100);
        p.giorni.push_back(1 + 365 * anno);
    }
    p.importi.push_back(-1320.68);
    p.giorni.push_back(3651);
    return p;
}

const std::vector<Insieme> &insiemiDelleVarianti()
{
    static const std::vector<Insieme> insiemi{
        // One deposit worth (1 + r)^2 times as much two years on: the sum met the tolerance at the
        // right rate, and the rate tried before (10 %, 4 %, 6 %) came back.
        {"DueAnniAlloUno", {1000, -1020.10}, {1, 731}, 1, "1.00"},
        {"DueAnniAlTre", {1000, -1060.90}, {1, 731}, 1, "3.00"},
        {"DueAnniAlCinque", {1000, -1102.50}, {1, 731}, 1, "5.00"},
        pianoDecennale(),
        // Heavy losses with a large payment in the middle: the sum first grows on the way down from
        // the start, every step counts as worse and the iterations ran out at -10 %; the restarts
        // of the situation found the first and not the second.
        {"PerditaConVersamentoInMezzo", {1000, 10000, -5375.28}, {1, 1000, 1461}, -1, "-40.00"},
        {"PerditaForte", {1000, 5000, -519.65}, {1, 1921, 2557}, -1, "-72.73"},
        // Sets every variant already solved.
        {"AnnoEUnGiorno", {1000, -1100}, {1, 366}, 1, "10.00"},
        {"DuecentoGiorni", {1000, -1050}, {1, 201}, 1, "9.08"},
        {"CentottantunoGiorni", {1000, -1100}, {1, 181}, 1, "20.16"},
        {"PerditaOltreUnAnno", {1000, -10}, {1, 800}, -1, "-87.78"},
    };
    return insiemi;
}

TEST(Risolutore, EveryVariantGivesTheRateAtWhichTheSumIsZero)
{
    for (const Insieme &c : insiemiDelleVarianti()) {
        for (const Variante &v : kVarianti) {
            SCOPED_TRACE(std::string(c.nome) + " " + v.nome);
            const RisultatoTir r = risolviTir(c.importi, c.giorni, c.segno, v.opzioni);
            EXPECT_EQ(r.esito, EsitoTir::Risolto);
            EXPECT_EQ(QString::number(r.tasso, 'f', 2).toStdString(), c.tasso);
        }
    }
}

// The discounted sum as the flows define it, with the first flow on day 0 for a period under a year;
// `grandezza` takes the sum of the terms' sizes.
double sommaScontata(std::vector<double> importi, std::vector<double> giorni, double tassoPercento,
                     double *grandezza = nullptr)
{
    if (giorni.back() < 365) giorni.front() = 0;
    const double r = tassoPercento / 100;
    double somma = 0;
    double termini = 0;
    for (std::size_t k = 0; k < importi.size(); ++k) {
        const double f = giorni[k] > 365 ? std::pow(1 + r, giorni[k] / 365) : 1 + r * giorni[k] / 365;
        EXPECT_GT(f, 0) << "flow " << k;
        somma += importi[k] / f;
        termini += std::fabs(importi[k] / f);
    }
    if (grandezza) *grandezza = termini;
    return somma;
}

// Deposits and withdrawals at random over 2 to 30 years (one set in five within a year), the first
// deposit on day 1 and a closing value worth them at a rate between -60 % and +30 %: each has a
// rate. Drawn from a fixed seed, with the engine's raw output only.
struct Casuale {
    std::vector<double> importi, giorni;
    double tasso; // percent
    bool soloVersamenti = true;
};

std::vector<Casuale> insiemiCasuali()
{
    std::mt19937 g(214);
    auto tra = [&g](double a, double b) { return a + (b - a) * (double(g()) / 4294967296.0); };
    auto intero = [&g](int a, int b) { return a + int(g() % std::uint32_t(b - a + 1)); };
    auto fattore = [](double t, double r) { return t > 365 ? std::pow(1 + r, t / 365) : 1 + r * t / 365; };
    std::vector<Casuale> insiemi;
    for (int i = 0; i < 150; ++i) {
        const int fine = i % 5 == 0 ? intero(30, 364) : 1 + int(std::lround(intero(2, 30) * 365.25));
        Casuale c;
        c.importi.push_back(std::round(tra(500, 100000) * 100) / 100);
        c.giorni.push_back(1);
        std::vector<int> giorni(std::size_t(intero(1, 40)));
        for (int &giorno : giorni)
            giorno = intero(2, fine - 1);
        std::sort(giorni.begin(), giorni.end());
        for (const int giorno : giorni) {
            const bool prelievo = tra(0, 1) < 0.3;
            c.soloVersamenti = c.soloVersamenti && !prelievo;
            c.importi.push_back(std::round((prelievo ? -tra(100, 20000) : tra(100, 50000)) * 100) / 100);
            c.giorni.push_back(giorno);
        }
        const double r = tra(-0.6, 0.3);
        double valore = 0;
        for (std::size_t k = 0; k < c.importi.size(); ++k)
            valore += c.importi[k] / fattore(fine < 365 && k == 0 ? 0 : c.giorni[k], r);
        valore = std::round(valore * fattore(fine, r) * 100) / 100;
        if (valore <= 0) continue;
        c.importi.push_back(-valore);
        c.giorni.push_back(fine);
        c.tasso = r * 100;
        insiemi.push_back(std::move(c));
    }
    return insiemi;
}

// Whatever the variant, a rate reported as solved zeroes the sum: within the tolerance, or, where
// the terms are so large that no double gets it there, within their rounding.
void zeraLaSomma(const std::vector<double> &importi, const std::vector<double> &giorni, int segno,
                 const Variante &v)
{
    SCOPED_TRACE(v.nome);
    const RisultatoTir r = risolviTir(importi, giorni, segno, v.opzioni);
    if (r.esito != EsitoTir::Risolto) return;
    double grandezza = 0;
    const double somma = sommaScontata(importi, giorni, r.tasso, &grandezza);
    EXPECT_TRUE(std::fabs(somma) < v.opzioni.tolleranza || std::fabs(somma) < grandezza * 1e-12)
        << "rate " << r.tasso << " sum " << somma;
}

TEST(Risolutore, EveryRateReportedAsSolvedZeroesTheSum)
{
    // Steps shortened at a bound.
    const struct {
        std::vector<double> importi, giorni;
    } accorciati[] = {{{1000, -10}, {1, 300}}, {{1000, -10}, {1, 400}}, {{1000, -200, -10}, {1, 100, 500}}};
    for (const auto &c : accorciati) {
        SCOPED_TRACE(c.giorni.back());
        const RisultatoTir r = risolviTir(c.importi, c.giorni, 1);
        ASSERT_EQ(r.esito, EsitoTir::Risolto);
        EXPECT_LT(std::fabs(sommaScontata(c.importi, c.giorni, r.tasso)), OpzioniTir{}.tolleranza);
    }
    for (const Variante &v : kVarianti) {
        for (const CasoTir &c : casiTir()) {
            SCOPED_TRACE(c.nome);
            zeraLaSomma(c.importi, c.giorni, c.segno, v);
        }
        for (const Insieme &c : insiemiDelleVarianti()) {
            SCOPED_TRACE(c.nome);
            zeraLaSomma(c.importi, c.giorni, c.segno, v);
        }
    }
}

// Where the sum keeps one sign at every rate there is no rate, whatever the variant and the sign
// guess, even though at rates of millions of percent everything is discounted to within the
// tolerance of zero.
TEST(Risolutore, SetsWhoseSumNeverChangesSignHaveNoRate)
{
    const struct {
        const char *nome;
        std::vector<double> importi, giorni;
    } insiemi[] = {
        {"PrelievoTraDueVersamenti", {1000, -10, 500}, {1, 200, 400}},
        // A small first deposit: its term is the last to fade at high rates.
        {"PiccoloPrimoVersamento", {20, -10, 1000}, {1, 200, 800}},
        {"VersamentoEPrelievoNelloStessoGiorno", {1000, -1100}, {400, 400}},
    };
    for (const auto &c : insiemi) {
        for (const Variante &v : kVarianti) {
            for (const int segno : {-1, 0, 1}) {
                SCOPED_TRACE(std::string(c.nome) + " " + v.nome + " " + std::to_string(segno));
                const RisultatoTir r = risolviTir(c.importi, c.giorni, segno, v.opzioni);
                EXPECT_EQ(r.esito, EsitoTir::NonConvergente);
                EXPECT_EQ(r.tasso, 0);
            }
        }
    }
}

// Sets with a rate by construction are solved by every variant; where only deposits precede the
// closing value the rate is the one they were built at.
TEST(Risolutore, RandomSetsWithARateAreSolved)
{
    const std::vector<Casuale> insiemi = insiemiCasuali();
    ASSERT_GT(insiemi.size(), 100u);
    for (std::size_t i = 0; i < insiemi.size(); ++i) {
        const Casuale &c = insiemi[i];
        SCOPED_TRACE("set " + std::to_string(i));
        for (const Variante &v : kVarianti) {
            SCOPED_TRACE(v.nome);
            const RisultatoTir r = risolviTir(c.importi, c.giorni, c.tasso > 0 ? 1 : -1, v.opzioni);
            ASSERT_EQ(r.esito, EsitoTir::Risolto);
            zeraLaSomma(c.importi, c.giorni, c.tasso > 0 ? 1 : -1, v);
            if (c.soloVersamenti) {
                EXPECT_NEAR(r.tasso, c.tasso, 0.02);
            }
        }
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

    // Iterations that run out where no rate exists fail as any other solve: 0 silently, otherwise
    // the box and 100.
    const RisultatoTir senzaRadice =
        risolviTir(std::vector<double>{1000, -10, 500}, std::vector<double>{1, 200, 400}, 1);
    ASSERT_EQ(senzaRadice.esito, EsitoTir::NonConvergente);
    EXPECT_EQ(tassoDaMostrare(senzaRadice, QStringLiteral("!"), QStringLiteral("X"), MostraAvviso), 0);
    EXPECT_EQ(script.boxes().size(), 1u);
    script.answer(forms::vbOK);
    EXPECT_EQ(tassoDaMostrare(senzaRadice, QStringLiteral("M002"), QStringLiteral("X"), MostraAvviso), 100);
    ASSERT_EQ(script.boxes().size(), 2u);
    EXPECT_EQ(script.lastBox().prompt, QStringLiteral("MANDATO M002: OLTRE IL 100%"));
}

} // namespace
