/*
 * Checks the coupon interest accrued on a mandate, first as plain arithmetic and then through a
 * database. The table of cases hands rateoDaCedola the mandate's terms and one coupon directly, so
 * it needs no book. The Libro tests fill a small book and call calcolaRateoCedola, which also has
 * to pick the coupon, and mandatoChiuso, which tells whether a mandate is closed. RateoCedola and
 * MandatoChiuso take no database argument, so their tests set the global gDbDati first and put an
 * empty one back afterwards.
 */
#include "support/Libro.h"

#include "data/DataBase.h"
#include "valuation/RateoCedola.h"

#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

// A coupon of 50 every 6 months. The last field is the unit of the period: the cases use 1 for
// days, 2 for months and 3 for years, and expect 0 for a unit of 7.
DatiCedolaMandato semestrale()
{
    return DatiCedolaMandato{QStringLiteral("1"), 10, 50, 6, 2};
}

struct CasoRateo {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char *nome;
    DatiCedolaMandato mandato;
    // Date, paid flag and amount. A date of 0 stands for no coupon at all and gives no accrual.
    UltimaCedola cedola;
    double inizio;
    double riferimento;
    // With 0 the days run from the coupon to `inizio`; with 1 they run to `riferimento`, from the
    // later of the coupon and `inizio`.
    int modo;
    // Given to three decimals, as the result itself is expected to be rounded.
    double atteso;
};

class Rateo : public ::testing::TestWithParam<CasoRateo>
{
};

TEST_P(Rateo, AccrualOfTheLatestCoupon)
{
    const CasoRateo &c = GetParam();
    // The comparison allows only a few units in the last place, so an unrounded 8.33333 would fail
    // against 8.333.
    EXPECT_DOUBLE_EQ(rateoDaCedola(c.mandato, c.cedola, c.inizio, c.riferimento, c.modo), c.atteso);
}

constexpr double D = 45000; // a start date

// The accrual is coupon x days / period, with six months as 180 days: 50 x 30 / 180 = 8.333. At
// exactly 180 days the divisor is 181, so 50 x 180 / 181 = 49.724, and the whole 50 is reached
// only at day 181. A period given in days keeps its length and is not capped: 90 x 120 / 90 = 120.
// In mode 1 a coupon at D - 100 with the reference at D + 60 counts 60 days, not 160: 50 x 60 /
// 180 = 16.667.
INSTANTIATE_TEST_SUITE_P(
    Casi, Rateo,
    ::testing::Values(CasoRateo{.nome = "TrentaGiorniSuSeiMesi",
                                .mandato = semestrale(),
                                .cedola = {D - 30, 1, 50},
                                .inizio = D,
                                .riferimento = D + 90,
                                .modo = 0,
                                .atteso = 8.333},
                      // Late by a day past the period: one whole coupon, never more.
                      CasoRateo{.nome = "CentottantunoGiorni",
                                .mandato = semestrale(),
                                .cedola = {D - 181, 1, 50},
                                .inizio = D,
                                .riferimento = D + 90,
                                .modo = 0,
                                .atteso = 50.0},
                      CasoRateo{.nome = "CentottantaGiorniEsatti",
                                .mandato = semestrale(),
                                .cedola = {D - 180, 1, 50},
                                .inizio = D,
                                .riferimento = D + 90,
                                .modo = 0,
                                .atteso = 49.724},
                      CasoRateo{.nome = "TipoNonCedola",
                                .mandato = {QStringLiteral("2"), 10, 50, 6, 2},
                                .cedola = {D - 30, 1, 50},
                                .inizio = D,
                                .riferimento = D + 90,
                                .modo = 0,
                                .atteso = 0},
                      CasoRateo{.nome = "NessunaRata",
                                .mandato = {QStringLiteral("1"), 0, 50, 6, 2},
                                .cedola = {D - 30, 1, 50},
                                .inizio = D,
                                .riferimento = D + 90,
                                .modo = 0,
                                .atteso = 0},
                      CasoRateo{.nome = "CedolaZero",
                                .mandato = {QStringLiteral("1"), 10, 0, 6, 2},
                                .cedola = {D - 30, 1, 50},
                                .inizio = D,
                                .riferimento = D + 90,
                                .modo = 0,
                                .atteso = 0},
                      CasoRateo{.nome = "NessunaCedola",
                                .mandato = semestrale(),
                                .cedola = {0, 0, 0},
                                .inizio = D,
                                .riferimento = D + 90,
                                .modo = 0,
                                .atteso = 0},
                      // Coupon paid between start and reference: nothing accrued at the start.
                      CasoRateo{.nome = "CedolaDopoInizio",
                                .mandato = semestrale(),
                                .cedola = {D + 10, 1, 50},
                                .inizio = D,
                                .riferimento = D + 90,
                                .modo = 0,
                                .atteso = 0},
                      CasoRateo{.nome = "FineSulGiornoCedolaPagata",
                                .mandato = semestrale(),
                                .cedola = {D + 90, 1, 50},
                                .inizio = D,
                                .riferimento = D + 90,
                                .modo = 1,
                                .atteso = 50},
                      CasoRateo{.nome = "FineSulGiornoCedolaNonPagata",
                                .mandato = semestrale(),
                                .cedola = {D + 90, 0, 50},
                                .inizio = D,
                                .riferimento = D + 90,
                                .modo = 1,
                                .atteso = 0},
                      // At the end, days count from the later of the coupon and the start.
                      CasoRateo{.nome = "FineCedolaPrimaInizio",
                                .mandato = semestrale(),
                                .cedola = {D - 100, 1, 50},
                                .inizio = D,
                                .riferimento = D + 60,
                                .modo = 1,
                                .atteso = 16.667},
                      CasoRateo{.nome = "FineCedolaDopoInizio",
                                .mandato = semestrale(),
                                .cedola = {D + 30, 1, 50},
                                .inizio = D,
                                .riferimento = D + 60,
                                .modo = 1,
                                .atteso = 8.333},
                      // Days are not lengthened: 120 days of a 90-day period.
                      CasoRateo{.nome = "PeriodoInGiorni",
                                .mandato = {QStringLiteral("1"), 4, 90, 90, 1},
                                .cedola = {D - 120, 1, 90},
                                .inizio = D,
                                .riferimento = D,
                                .modo = 0,
                                .atteso = 120.0},
                      CasoRateo{.nome = "PeriodoAnnuale",
                                .mandato = {QStringLiteral("1"), 4, 365, 1, 3},
                                .cedola = {D - 73, 1, 365},
                                .inizio = D,
                                .riferimento = D,
                                .modo = 0,
                                .atteso = 73.0},
                      CasoRateo{.nome = "PeriodoSconosciuto",
                                .mandato = {QStringLiteral("1"), 4, 90, 90, 7},
                                .cedola = {D - 30, 1, 90},
                                .inizio = D,
                                .riferimento = D,
                                .modo = 0,
                                .atteso = 0}),
    [](const ::testing::TestParamInfo<CasoRateo> &info) { return std::string(info.param.nome); });

TEST(RateoCedolaLibro, LatestCouponOnOrBeforeTheReferenceDate)
{
    testsupport::Libro libro;
    // The apostrophe shows that the code reaches the query as a value: pasted unescaped between
    // quotes it would end the string early and break the SQL.
    const QString m = QStringLiteral("C'1");
    libro.prodotto(QStringLiteral("BTP"));
    libro.mandatoCedola(m, QStringLiteral("BTP"), 50, 6, 2);
    // Three coupons 180 days apart, two paid before the start and one unpaid after it, so moving
    // the reference date changes which one is the latest.
    libro.cedola(m, D - 210, 1, 50);
    libro.cedola(m, D - 30, 1, 50);
    libro.cedola(m, D + 150, 0, 50);
    const dao::Database dati = libro.db.dati();
    // By D + 100 the latest coupon is the one at D - 30, which gives 50 x 30 / 180. The one at D -
    // 210 would give a different figure.
    EXPECT_DOUBLE_EQ(calcolaRateoCedola(dati, m, D, D + 100, 0), 8.333);
    // The coupon after the start is the latest one by the reference date: nothing accrued.
    EXPECT_DOUBLE_EQ(calcolaRateoCedola(dati, m, D, D + 160, 0), 0);
    // In mode 1 a coupon that falls on the reference day counts only if paid, and this one is not.
    EXPECT_DOUBLE_EQ(calcolaRateoCedola(dati, m, D, D + 150, 1), 0);
    // Day 4 comes before all three coupons, so none is found. An unknown mandate also gives 0 and
    // no error.
    EXPECT_DOUBLE_EQ(calcolaRateoCedola(dati, m, D, 4, 0), 0);
    EXPECT_DOUBLE_EQ(calcolaRateoCedola(dati, QStringLiteral("NESSUNO"), D, D + 100, 0), 0);

    // The procedure with the system's name reads the operational database of the run.
    nivaro::gDbDati = dati;
    std::int32_t dal = D;
    std::int32_t al = D + 60;
    // The coupon at D - 30 precedes the start, so the count begins at the start: 60 days of 180.
    EXPECT_DOUBLE_EQ(RateoCedola(m, dal, al, 1), 16.667);
    // The global would otherwise still refer to this book after the test has ended.
    nivaro::gDbDati = dao::Database();
}

TEST(MandatoChiusoLibro, ClosedWhenTheFieldHoldsAnything)
{
    testsupport::Libro libro;
    libro.prodotto(QStringLiteral("BTP"));
    // A field holding just a blank counts as open, as does one left unset in the next mandate.
    libro.mandatoCedola(QStringLiteral("APERTO"), QStringLiteral("BTP"), 50, 6, 2, QStringLiteral(" "));
    libro.mandatoCedola(QStringLiteral("NULLO"), QStringLiteral("BTP"), 50, 6, 2);
    libro.mandatoCedola(QStringLiteral("CHIUSO"), QStringLiteral("BTP"), 50, 6, 2, QStringLiteral("S"));
    const dao::Database dati = libro.db.dati();
    EXPECT_FALSE(mandatoChiuso(dati, QStringLiteral("APERTO")));
    EXPECT_FALSE(mandatoChiuso(dati, QStringLiteral("NULLO")));
    // Blanks around the code are ignored in the search.
    EXPECT_TRUE(mandatoChiuso(dati, QStringLiteral(" CHIUSO ")));
    // A mandate that does not exist is reported as not closed, so a false result does not prove
    // that it exists.
    EXPECT_FALSE(mandatoChiuso(dati, QStringLiteral("INESISTENTE")));

    nivaro::gDbDati = dati;
    QString codice = QStringLiteral("CHIUSO");
    EXPECT_TRUE(MandatoChiuso(codice));
    nivaro::gDbDati = dao::Database();
}

} // namespace
