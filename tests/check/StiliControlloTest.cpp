// The colours of the check's grids as rules: strict limit tests, hidden values, recent mandates.
#include "check/StiliControllo.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace nivaro::check;

namespace
{

// Checks the colour rules of the check's grids as plain functions, with no grid on screen.
// StileCella gets a column and the whole row of values, because a limit cell is judged against
// another column of the same row: the performance limits against ColPerc, the allocation limits
// against ColPesoSaldo. StileRigaCliente and StileRigaDettaglio give the style of a whole row, and
// ColonnaConStile says which columns take part in the cell rules.
const QColor kSfondo(0xD5, 0xD5, 0xD5);
// Colours are decimal strings with red in the lowest byte: 65535 is hex 00FFFF, so red and green
// are full and the result is yellow. The first four are the minimum's background and text, then
// the maximum's, in the same order as the QColor constants below.
const ColoriLimiti kColori{QStringLiteral("65535"), QStringLiteral("255"), QStringLiteral("16776960"),
                           QStringLiteral("16711680"), QStringLiteral("0")};
const QColor kMinSfondo(255, 255, 0), kMinTesto(255, 0, 0), kMaxSfondo(0, 255, 255), kMaxTesto(0, 0, 255);

// Builds a row with every unnamed column at zero. The defaults put a weight of 10 between 0 and
// 100 and leave the adjustment at zero, so a case on performance has no allocation breach or
// adjustment by accident.
std::array<double, NumColonneDettaglio> riga(double perc, double prfMin, double prfMax, double peso = 10,
                                             double alcMin = 0, double alcMax = 100, double adegMin = 0)
{
    std::array<double, NumColonneDettaglio> v{};
    v[ColPerc] = perc;
    v[ColPrfMin] = prfMin;
    v[ColPrfMax] = prfMax;
    v[ColPesoSaldo] = peso;
    v[ColAlcMin] = alcMin;
    v[ColAlcMax] = alcMax;
    v[ColAdeguaMin] = adegMin;
    return v;
}

TEST(StiliControllo, CelleDeiLimiti)
{
    // The outcomes a cell can have; the switch below spells out what each one means in colours,
    // boldness and visibility.
    enum Atteso { Nascosto, Minimo, Massimo, Blu, Visibile };
    struct Caso {
        const char *nome;
        int colonna;
        std::array<double, NumColonneDettaglio> valori;
        bool esponiValori;
        Atteso atteso;
    };
    // Each limit is tried on its exact value and a hundredth beyond it, since the comparisons are
    // strict: with a minimum of -2, a value of -2 is no breach and -2.01 is.
    const std::vector<Caso> casi{
        {.nome = "on the minimum: not coloured, hidden",
         .colonna = ColPrfMin,
         .valori = riga(-2, -2, 5),
         .esponiValori = false,
         .atteso = Nascosto},
        {.nome = "a hundredth below the minimum",
         .colonna = ColPrfMin,
         .valori = riga(-2.01, -2, 5),
         .esponiValori = false,
         .atteso = Minimo},
        {.nome = "on the maximum: not coloured",
         .colonna = ColPrfMax,
         .valori = riga(5, -2, 5),
         .esponiValori = false,
         .atteso = Nascosto},
        {.nome = "a hundredth above the maximum",
         .colonna = ColPrfMax,
         .valori = riga(5.01, -2, 5),
         .esponiValori = false,
         .atteso = Massimo},
        {.nome = "within, values shown",
         .colonna = ColPrfMax,
         .valori = riga(3, -2, 5),
         .esponiValori = true,
         .atteso = Visibile},
        {.nome = "breach shown with values too",
         .colonna = ColPrfMin,
         .valori = riga(-3, -2, 5),
         .esponiValori = true,
         .atteso = Minimo},
        {.nome = "adjustment not zero: blue even hidden",
         .colonna = ColAdeguaMin,
         .valori = riga(0, 0, 0, 10, 0, 100, 1.5),
         .esponiValori = false,
         .atteso = Blu},
        {.nome = "adjustment zero stays hidden",
         .colonna = ColAdeguaMin,
         .valori = riga(0, 0, 0),
         .esponiValori = false,
         .atteso = Nascosto},
        {.nome = "weight below the allocation minimum",
         .colonna = ColAlcMin,
         .valori = riga(0, 0, 0, 9.99, 10, 20),
         .esponiValori = false,
         .atteso = Minimo},
        {.nome = "weight on the allocation minimum",
         .colonna = ColAlcMin,
         .valori = riga(0, 0, 0, 10, 10, 20),
         .esponiValori = false,
         .atteso = Nascosto},
        {.nome = "weight above the allocation maximum",
         .colonna = ColAlcMax,
         .valori = riga(0, 0, 0, 20.01, 10, 20),
         .esponiValori = false,
         .atteso = Massimo},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const grid::CellStyle s = StileCella(c.colonna, c.valori, c.esponiValori, kSfondo, kColori);
        switch (c.atteso) {
        case Nascosto:
            EXPECT_TRUE(s.hidden());
            // A hidden cell still carries the background it was given, and bold must be set, to
            // false, because it is dereferenced here.
            EXPECT_EQ(s.back, kSfondo);
            EXPECT_FALSE(*s.bold);
            break;
        case Minimo:
            EXPECT_EQ(s.fore, kMinTesto);
            EXPECT_EQ(s.back, kMinSfondo);
            EXPECT_TRUE(*s.bold);
            break;
        case Massimo:
            EXPECT_EQ(s.fore, kMaxTesto);
            EXPECT_EQ(s.back, kMaxSfondo);
            EXPECT_TRUE(*s.bold);
            break;
        case Blu:
            EXPECT_EQ(s.fore, QColor(0, 0, 0xC0));
            EXPECT_FALSE(s.hidden());
            break;
        case Visibile:
            EXPECT_FALSE(s.hidden());
            // An invalid QColor means the cell style sets no text colour of its own.
            EXPECT_FALSE(s.fore.isValid());
            break;
        }
    }
    // The percentage itself: always black and bold, even with values hidden.
    const grid::CellStyle p = StileCella(ColPerc, riga(50, 0, 0), false, kSfondo, kColori);
    // The 50 is well above the maximum of 0 in this row, yet the breach colours go to the limit
    // cell and not to the percentage.
    EXPECT_EQ(p.fore, QColor(Qt::black));
    EXPECT_TRUE(*p.bold);
    EXPECT_FALSE(p.hidden());
}

TEST(StiliControllo, RigheEColonneConStile)
{
    // The client list: red only for a breach of a ticked kind.
    const std::array<QString, 5> soloAllocazione{" ", " ", " ", "M", " "};
    // Flags and ticks are paired by position. The only flag is the fourth, so the row stays black
    // until the fourth box is ticked.
    EXPECT_EQ(StileRigaCliente(soloAllocazione, {true, true, true, false, false}).fore, QColor(Qt::black));
    EXPECT_EQ(StileRigaCliente(soloAllocazione, {true, true, true, true, true}).fore, QColor(255, 0, 0));

    // Group colour as text; a recent mandate's background; the recent text colour when they match.
    EXPECT_EQ(StileRigaDettaglio(QStringLiteral("255"), QString(), true, QStringLiteral("0")).fore,
              QColor(255, 0, 0));
    // 65280 is pure green, here both the group's text colour and the recent background. The text
    // would vanish, so the last argument, 16777215 or white, takes its place.
    const grid::CellStyle recente = StileRigaDettaglio(QStringLiteral("65280"), QStringLiteral("65280"), true,
                                                       QStringLiteral("16777215"));
    EXPECT_EQ(recente.back, QColor(0, 255, 0));
    EXPECT_EQ(recente.fore, QColor(255, 255, 255));
    EXPECT_FALSE(
        StileRigaDettaglio(QStringLiteral("0"), QStringLiteral("65280"), false, QString()).back.isValid())
        << "only the mandate grid has recent rows";

    // The second argument stands for the total grid. The adjustment columns are styled there too,
    // unlike the allocation limits.
    EXPECT_TRUE(ColonnaConStile(ColAlcMin, false));
    EXPECT_FALSE(ColonnaConStile(ColAlcMin, true)) << "the total grid has no allocation test";
    EXPECT_TRUE(ColonnaConStile(ColAdeguaMax, true));
    EXPECT_FALSE(ColonnaConStile(ColSaldo, false));
}

} // namespace
