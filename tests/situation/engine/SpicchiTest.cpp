/*
 * Checks how class balances become pie slices, and how the slices get their colours. A table of
 * cases feeds CalcolaTorte and compares shares, start and end points, angles and label numbers.
 * Separate tests follow a colour from the category table, through its text form, to the number a
 * slice carries, with kColoreMancante wherever the text is no usable colour.
 */
#include "situation/engine/Spicchi.h"

#include "support/Installazione.h"

#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

// What one slice must come out as.
struct Atteso {
    // Pies are numbered from 1, and slices are listed pie by pie.
    int torta;
    // Start and end are percentages of the full circle, in single precision. Each pie runs from
    // 0.00001 up to a cap of 99.89245, never quite closing the circle.
    float inizio;
    float fine;
    double quota;
    // False where start and end coincide, because the share is nil or the cap is already reached.
    // The slice stays in the list all the same.
    bool disegnato;
    // Ten labels are set aside per pie: index 4 in the second pie is label 10 + 4 = 14. An index
    // of 10 or more has none, shown as -1.
    int etichetta;
};

struct CasoTorte {
    const char *nome;
    std::vector<ClasseTorta> classi;
    int numero;
    // Grows by 5050 for each pie drawn, so three pies give 15150.
    int larghezza;
    std::vector<Atteso> spicchi;
};

ClasseTorta classe(double saldo, std::vector<VoceTorta> voci)
{
    return ClasseTorta{saldo, std::move(voci)};
}
VoceTorta voce(int indice, double saldo)
{
    // The category name is built from the index, so voce(0, ...) is "CAT0", the text a colour
    // lookup receives.
    return VoceTorta{indice, QStringLiteral("CAT%1").arg(indice), saldo};
}

class CasiTorte : public ::testing::TestWithParam<CasoTorte>
{
};

TEST_P(CasiTorte, SlicesAnglesAndLabels)
{
    const CasoTorte &c = GetParam();
    // The lookup finds no colour for any category, since this test compares geometry and labels
    // only.
    const Torte t = CalcolaTorte(c.classi, [](const QString &) { return QString(); });
    EXPECT_EQ(t.numero, c.numero);
    EXPECT_EQ(t.larghezza, c.larghezza);
    // Has to stop the test on a mismatch, because the loop below indexes both lists by the same
    // position.
    ASSERT_EQ(t.spicchi.size(), c.spicchi.size());
    for (std::size_t j = 0; j < c.spicchi.size(); ++j) {
        const Spicchio &s = t.spicchi[j];
        const Atteso &a = c.spicchi[j];
        SCOPED_TRACE(testing::Message() << "slice " << j);
        EXPECT_EQ(s.torta, a.torta);
        EXPECT_FLOAT_EQ(s.inizio, a.inizio);
        EXPECT_FLOAT_EQ(s.fine, a.fine);
        EXPECT_DOUBLE_EQ(s.quota, a.quota);
        EXPECT_EQ(s.disegnato, a.disegnato);
        EXPECT_EQ(s.etichetta, a.etichetta);
        // Angles are the same points in radians, with a full turn taken as the single-precision
        // 6.2831855: 50.00001 per cent is about 3.14159. They are worked out from the expected
        // percentages, so a wrong start cannot confirm its own angle.
        EXPECT_NEAR(s.angoloInizio, 6.2831855 * static_cast<double>(a.inizio) / 100.0, 1e-6);
        EXPECT_NEAR(s.angoloFine, 6.2831855 * static_cast<double>(a.fine) / 100.0, 1e-6);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casi, CasiTorte,
    ::testing::Values(CasoTorte{.nome = "FiftyThirtyTwentyCapped",
                                .classi = {classe(1000, {voce(0, 500), voce(1, 300), voce(2, 200)})},
                                .numero = 1,
                                .larghezza = 5050,
                                .spicchi = {{1, 0.00001f, 50.00001f, 50, true, 0},
                                            {1, 50.00001f, 80.00001f, 30, true, 1},
                                            {1, 80.00001f, 99.89245f, 20, true, 2}}},
                      // A nil share draws nothing but keeps its label.
                      CasoTorte{.nome = "ZeroShare",
                                .classi = {classe(100, {voce(0, 100), voce(1, 0)})},
                                .numero = 1,
                                .larghezza = 5050,
                                .spicchi = {{1, 0.00001f, 99.89245f, 100, true, 0},
                                            {1, 99.89245f, 99.89245f, 0, false, 1}}},
                      // Shares rounded up past the cap: the slice after it starts and ends on the cap.
                      CasoTorte{.nome = "SevenDecimalsAtCap",
                                .classi = {classe(10000, {voce(0, 9995), voce(1, 5)})},
                                .numero = 1,
                                .larghezza = 5050,
                                .spicchi = {{1, 0.00001f, 99.89245f, 99.95, true, 0},
                                            {1, 99.89245f, 99.89245f, 0.05, false, 1}}},
                      // A class whose balance shows as zero at three decimals: shares 0, no slices.
                      CasoTorte{.nome = "ClassBalanceZero",
                                .classi = {classe(-0.0004, {voce(0, -0.0002), voce(1, -0.0002)})},
                                .numero = 1,
                                .larghezza = 5050,
                                .spicchi = {{1, 0.00001f, 0.00001f, 0, false, 0},
                                            {1, 0.00001f, 0.00001f, 0, false, 1}}},
                      // Labels go by the subtotal's index in the whole list; index 10 gets a slice, no label;
                      // the fourth class gets no pie.
                      CasoTorte{.nome = "LabelIndexAndFourClasses",
                                .classi = {classe(100, {voce(0, 60), voce(1, 40)}),
                                           classe(200, {voce(4, 100), voce(10, 100)}),
                                           classe(50, {voce(12, 50)}), classe(80, {voce(13, 80)})},
                                .numero = 3,
                                .larghezza = 15150,
                                .spicchi = {{1, 0.00001f, 60.00001f, 60, true, 0},
                                            {1, 60.00001f, 99.89245f, 40, true, 1},
                                            {2, 0.00001f, 50.00001f, 50, true, 14},
                                            {2, 50.00001f, 99.89245f, 50, true, -1},
                                            {3, 0.00001f, 99.89245f, 100, true, -1}}}),
    [](const testing::TestParamInfo<CasoTorte> &info) { return std::string(info.param.nome); });

TEST(Torte, SharesRoundToTwoDecimalsAndColoursComeFromTheLookup)
{
    const std::vector<ClasseTorta> classi{classe(3, {voce(0, 1), voce(1, 2)})};
    const Torte t = CalcolaTorte(classi, [](const QString &cat) {
        return cat == QStringLiteral("CAT0") ? QStringLiteral("255") : QStringLiteral("rosso");
    });
    ASSERT_EQ(t.spicchi.size(), 2u);
    // One third and two thirds, rounded separately to two decimals; here they still add up to 100.
    EXPECT_DOUBLE_EQ(t.spicchi[0].quota, 33.33);
    EXPECT_DOUBLE_EQ(t.spicchi[1].quota, 66.67);
    EXPECT_EQ(TestoQuota(t.spicchi[0].quota), QStringLiteral("33,33"));
    // A whole share is written without decimals.
    EXPECT_EQ(TestoQuota(50), QStringLiteral("50"));
    EXPECT_EQ(t.spicchi[0].colore, 255u);
    // "rosso" is not a number, so the slice gets the missing-colour value instead of stopping the
    // calculation.
    EXPECT_EQ(t.spicchi[1].colore, kColoreMancante);
    // With no classes there is no category to look up, so even an empty lookup function is
    // acceptable.
    EXPECT_TRUE(CalcolaTorte({}, nullptr).spicchi.empty());
}

TEST(Torte, ColourTextsThatAreNotColoursAreMissing)
{
    // Colours are decimal numbers. Blanks, words, negatives and decimals are refused, and so is
    // 99999999: being all digits is not enough, the value must also be in range.
    EXPECT_EQ(ValoreColore(QStringLiteral("16711680")), 16711680u);
    for (const char *testo : {"", " ", "verde", "-1", "99999999", "12,5"})
        EXPECT_EQ(ValoreColore(QString::fromLatin1(testo)), kColoreMancante) << testo;
}

TEST(Torte, CategoryColourFromTheCategoryTable)
{
    testsupport::Installazione db{testsupport::OpzioniInstallazione::soloDatabase()};
    db.esegui(
        QStringLiteral("INSERT INTO TabCategorie (Codice, Totale, Colore) VALUES ('AZIONARI', '1', 255)"));
    db.esegui(QStringLiteral("INSERT INTO TabCategorie (Codice, Totale) VALUES ('LIQUIDITA', '1')"));
    // The code is matched without regard to case: "azionari" finds the row stored as AZIONARI.
    EXPECT_EQ(ColoreCategoria(db.dati(), QStringLiteral("azionari")), QStringLiteral("255"));
    // A category that exists without a colour gives a single space, while an unknown or blank code
    // gives an empty text. ValoreColore turns both into the missing colour.
    EXPECT_EQ(ColoreCategoria(db.dati(), QStringLiteral("LIQUIDITA")), QStringLiteral(" "));
    EXPECT_EQ(ColoreCategoria(db.dati(), QStringLiteral("OBBLIGAZ")), QString());
    EXPECT_EQ(ColoreCategoria(db.dati(), QStringLiteral("  ")), QString());
}

} // namespace
