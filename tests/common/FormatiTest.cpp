/*
 * Checks how amounts and numbers become Italian text, how a value is converted for the display
 * currency, and when a share reaches a threshold. The formatting and conversion functions take the
 * currency settings either as an argument or from the global variables. Most tests pass them
 * explicitly and touch nothing shared. The one test that goes through the globals saves them first
 * and puts them back at the end.
 */
#include "common/Formati.h"
#include "common/Globali.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace nivaro;
using vb::Variant;

namespace
{

// The three settings differ only in the first field, the display currency; lire code, euro code
// and rate stay the same. A different result for the same amount can therefore come only from the
// display currency.
const ImpostazioniValuta euro{QStringLiteral("EUR"), QStringLiteral("LIT"), QStringLiteral("EUR"), 1936.27};
const ImpostazioniValuta lire{QStringLiteral("LIT"), QStringLiteral("LIT"), QStringLiteral("EUR"), 1936.27};
const ImpostazioniValuta dollari{QStringLiteral("USD"), QStringLiteral("LIT"), QStringLiteral("EUR"),
                                 1936.27};

// The currency is held by pointer to one of the constants above, so the case owns nothing. The
// designated initialisers below have to keep this field order.
struct ImportoCase {
    const char *nome;
    double importo;
    int larghezza;
    const ImpostazioniValuta *valuta;
    const char *atteso;
};

TEST(FormattaImportoTest, EuroLireZeroAndWidths)
{
    // A positive width pads on the left and never cuts: 1234567.891 at width 5 still gives all of
    // "1.234.567,89". Zero or a negative width means no padding. A zero amount becomes blanks for
    // the whole width. In lire 1234.5 times 1936.27 is 2390325.315, shown without decimals. As a
    // double 2.675 lies just below its decimal value, so rounding the binary number would give
    // 2,67.
    const ImportoCase cases[] = {
        {.nome = "zero, width 10", .importo = 0, .larghezza = 10, .valuta = &euro, .atteso = "          "},
        {.nome = "zero, width 0", .importo = 0, .larghezza = 0, .valuta = &euro, .atteso = ""},
        {.nome = "zero, negative width", .importo = 0, .larghezza = -1, .valuta = &lire, .atteso = ""},
        {.nome = "euro, not aligned",
         .importo = 1234.5,
         .larghezza = -1,
         .valuta = &euro,
         .atteso = "1.234,50"},
        {.nome = "euro, width 0", .importo = 1234.5, .larghezza = 0, .valuta = &euro, .atteso = "1.234,50"},
        {.nome = "euro, aligned",
         .importo = 1234.5,
         .larghezza = 12,
         .valuta = &euro,
         .atteso = "    1.234,50"},
        {.nome = "euro, wider than the width",
         .importo = 1234567.891,
         .larghezza = 5,
         .valuta = &euro,
         .atteso = "1.234.567,89"},
        {.nome = "euro, negative", .importo = -0.005, .larghezza = 8, .valuta = &euro, .atteso = "   -0,01"},
        {.nome = "euro, rounds on the decimal text",
         .importo = 2.675,
         .larghezza = -1,
         .valuta = &euro,
         .atteso = "2,68"},
        {.nome = "lire", .importo = 1234.5, .larghezza = -1, .valuta = &lire, .atteso = "2.390.325"},
        {.nome = "lire, aligned", .importo = 1, .larghezza = 8, .valuta = &lire, .atteso = "   1.936"},
        {.nome = "another display currency: no conversion, no decimals",
         .importo = 1234.5,
         .larghezza = -1,
         .valuta = &dollari,
         .atteso = "1.235"},
    };
    for (const ImportoCase &c : cases)
        EXPECT_EQ(FormattaImporto(c.importo, c.larghezza, *c.valuta), QString::fromUtf8(c.atteso)) << c.nome;
}

TEST(FormattaImportoTest, ReadsTheDisplayCurrencyInForce)
{
    // The globals outlive this test, so the values in force are kept for the lines at the end. The
    // checks in between are EXPECT and not ASSERT, because a failed ASSERT would leave the test
    // before they are restored.
    const auto salvato = ValutaCorrente();
    gCodBase = "LIT";
    gCodLire = "LIT";
    gCodEuro = "EUR";
    gCambioLire = 1936.27;
    EXPECT_EQ(FormattaImporto(1234.5, -1), "2.390.325");
    EXPECT_DOUBLE_EQ(ConvertiValuta(Variant(2)), 3872.54);
    // Changing the display currency alone is enough: the next call reads the globals afresh and
    // neither converts nor drops the decimals.
    gCodBase = "EUR";
    EXPECT_EQ(FormattaImporto(1234.5, -1), "1.234,50");
    EXPECT_DOUBLE_EQ(ConvertiValuta(Variant("1.234,5")), 1234.5);
    gCodBase = salvato.codBase;
    gCodLire = salvato.codLire;
    gCodEuro = salvato.codEuro;
    gCambioLire = salvato.cambioLire;
}

// The rate applies only when the display currency is the lira: 10 becomes 19362.7 there and stays
// 10 for the others. A Null value counts as 0.
TEST(ConvertiValutaTest, OnlyLireAreConverted)
{
    EXPECT_DOUBLE_EQ(ConvertiValuta(Variant(10), lire), 19362.7);
    EXPECT_DOUBLE_EQ(ConvertiValuta(Variant(10), euro), 10);
    EXPECT_DOUBLE_EQ(ConvertiValuta(Variant(10), dollari), 10);
    EXPECT_DOUBLE_EQ(ConvertiValuta(Variant::null(), lire), 0);
}

// The last argument names the lira code, and a currency equal to it gets no decimals. Others get
// up to two, without trailing zeros or a bare comma, and no leading zero: 0.5 gives ",5". With the
// flag a zero becomes empty text, judged after rounding, so 0.4 in lire is empty too.
TEST(FormattaNumeroTest, ByCurrencyWithoutTrailingSeparator)
{
    struct Case {
        const char *moneta;
        Variant valore;
        bool flag;
        const char *atteso;
    } cases[] = {
        {"EUR", Variant(0), false, "0"},
        {"EUR", Variant(0), true, ""},
        {"EUR", Variant(1234), false, "1.234"},
        {"EUR", Variant(1234.5), false, "1.234,5"},
        {"EUR", Variant(1234.567), false, "1.234,57"},
        {"EUR", Variant(0.5), false, ",5"},
        {"USD", Variant(-12.25), false, "-12,25"},
        {"LIT", Variant(2390325.4), false, "2.390.325"},
        {"LIT", Variant(0), false, "0"},
        {"LIT", Variant(0.4), true, ""},
        {"EUR", Variant::null(), false, "0"},
        {"EUR", Variant("1.234,5"), false, "1.234,5"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormattaNumero(c.moneta, c.valore, c.flag, QStringLiteral("LIT")),
                  QString::fromUtf8(c.atteso))
            << c.moneta << ' ' << c.valore.toString() << (c.flag ? " with flag" : "");
}

// The share is taken as a percentage without its sign, and equality counts as reached. A total of
// 0 gives false, while a quotient too large for a double still gives true. Near 95 neighbouring
// single-precision values are about 0.0000076 apart, so 94.999999 becomes 95 but 94.99999 stays
// below.
TEST(SuperaSogliaTest, AtLeastTheThresholdInSinglePrecision)
{
    struct Case {
        double parte, totale;
        bool atteso;
    } cases[] = {
        {94, 100, false},
        {95, 100, true},
        {96, 100, true},
        {-94, 100, false},
        {-96, 100, true},
        {5, 0, false},
        {0, 0, false},
        {94.99999, 100, false},
        // 94.999999 is below 95 in double precision but rounds to 95 in single precision.
        {94.999999, 100, true},
        {9.5, 10, true},
        {1e300, 1e-300, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SuperaSoglia(c.parte, c.totale, 95.0f), c.atteso) << c.parte << " of " << c.totale;
}

} // namespace
