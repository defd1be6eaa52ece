/*
 * Checks how numbers, dates and Variants turn into Italian text through Format masks, and how text
 * turns back into numbers through Val, CDbl, TryCDbl and IsNumeric. Tables of cases fix the
 * expected texts; other tests compare two routes to the same result, such as the short and the
 * general path of Format, or a written figure and its reading. Two rounding rules are kept apart:
 * Format and FormatRound take halves away from zero, CInt and CLng take them to the even
 * neighbour. One test changes the process-wide numeric locale and has to put it back.
 */
#include "platform/vb/Format.h"

#include "platform/vb/Error.h"

#include "support/QStringPrinter.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>
#include <vector>

using namespace vb;

namespace
{

struct NumberCase {
    double value;
    const char *mask;
    const char *expected;
};

// Carries only the parameter type for TEST_P. The instantiated cases form the suite
// Masks/FormatNumber, so the plain TEST(FormatNumber, ...) entries further down are a separate
// suite and do not use this class.
class FormatNumber : public ::testing::TestWithParam<NumberCase>
{
};

TEST_P(FormatNumber, GivesItalianText)
{
    const NumberCase &c = GetParam();
    EXPECT_EQ(Format(c.value, QString::fromUtf8(c.mask)), QString::fromUtf8(c.expected))
        << c.value << " with \"" << c.mask << "\"";
}

// Rounding goes by the decimal figure: 2.675 is stored slightly below that value, yet must give
// 2,68. A result that rounds to zero loses its sign, as -0.001 does. "#" writes no digit for a
// missing place, so 0 under "##,###,###,###.##" leaves just the comma, while digits beyond the
// mask are still written. Literals sit between digit places filled from the right, which turns 830
// under "00:00" into 08:30. "%" multiplies by 100 before rounding: 0.1234 becomes 12.34 and then
// 12,3%.
INSTANTIATE_TEST_SUITE_P(
    Masks, FormatNumber,
    ::testing::Values(
        // amounts
        NumberCase{1234.5, "#,###,###,##0.00", "1.234,50"}, NumberCase{0, "#,###,###,##0.00", "0,00"},
        NumberCase{-1234567.891, "#,###,###,##0.00", "-1.234.567,89"},
        NumberCase{2.675, "#,###,###,##0.00", "2,68"}, NumberCase{-2.675, "#,###,###,##0.00", "-2,68"},
        NumberCase{1234567890.125, "#,###,###,##0.00", "1.234.567.890,13"},
        NumberCase{12345678901.5, "#,###,###,##0.00", "12.345.678.901,50"},
        NumberCase{-0.001, "#,###,###,##0.00", "0,00"},
        // lire amounts: no decimals, halves away from zero
        NumberCase{2390325.4, "#,###,###,##0", "2.390.325"}, NumberCase{1234.5, "#,###,###,##0", "1.235"},
        NumberCase{-2.5, "#,###,###,##0", "-3"}, NumberCase{0.4, "#,###,###,##0", "0"},
        // optional digits only
        NumberCase{0, "##,###,###,###", ""}, NumberCase{1234567, "##,###,###,###", "1.234.567"},
        NumberCase{1234, "##,###,###,###.##", "1.234,"}, NumberCase{0, "##,###,###,###.##", ","},
        NumberCase{1234.567, "##,###,###,###.##", "1.234,57"}, NumberCase{0.5, "##,###,###,###.##", ",5"},
        NumberCase{2390325, "#,###,###,###,###", "2.390.325"}, NumberCase{1234, "#,###,###,##0.", "1.234,"},
        NumberCase{0, "#", ""}, NumberCase{0, "#####0", "0"}, NumberCase{1234567, "###,###,##0", "1.234.567"},
        // units, indices, percentages
        NumberCase{12.345, "#0.00", "12,35"}, NumberCase{0.5, "#0.00", "0,50"},
        NumberCase{-7.004, "#0.00", "-7,00"}, NumberCase{1234.5, "#0.00", "1234,50"},
        NumberCase{1.0005, "#0.000", "1,001"}, NumberCase{10, "#0.000", "10,000"},
        NumberCase{1.23456789, "#0.000000", "1,234568"}, NumberCase{1234.5, "#,##0.000000", "1.234,500000"},
        NumberCase{1234.5675, "#,###,###,##0.000", "1.234,568"}, NumberCase{0.125, "0.00", "0,13"},
        NumberCase{0.05, "0.0", "0,1"}, NumberCase{3.14159, "0.000", "3,142"},
        NumberCase{0.1234, "#0.0%", "12,3%"}, NumberCase{12.5, "#0", "13"},
        // zero padding and literals
        NumberCase{7, "00", "07"}, NumberCase{123, "00", "123"}, NumberCase{42, "000000", "000042"},
        NumberCase{1234567, "000000", "1234567"}, NumberCase{2003, "0000", "2003"},
        NumberCase{830, "00:00", "08:30"}, NumberCase{2230, "00:00", "22:30"},
        NumberCase{5, "00:00", "00:05"}, NumberCase{7, "\"N.\" 00", "N. 07"},
        // sections
        NumberCase{5, "0;(0)", "5"}, NumberCase{-5, "0;(0)", "(5)"}, NumberCase{0, "0;(0);\"zero\"", "zero"},
        // a section without digit places shows its text alone
        NumberCase{-5, "0;\"negativo\"", "negativo"}, NumberCase{7, "\"S\";\"N\";\"-\"", "S"},
        NumberCase{1.5, ".00", "1,50"},
        // named formats
        NumberCase{1234.5, "Standard", "1.234,50"}, NumberCase{0, "Standard", "0,00"},
        NumberCase{-0.005, "Standard", "-0,01"}, NumberCase{1234.5, "General Number", "1234,5"},
        NumberCase{0.1 + 0.2, "General Number", "0,3"}, NumberCase{1e20, "General Number", "1E+20"},
        NumberCase{-42, "General Number", "-42"}, NumberCase{1234.5, "Fixed", "1234,50"},
        NumberCase{0.25, "Percent", "25,00%"}, NumberCase{1234.5, "", "1234,5"}));

// Plain digit-place masks take a short path; an empty quoted literal sends the same mask through
// the general one, which must give the same text for every value.
TEST(FormatNumber, PlainMasksAgreeWithTheGeneralPath)
{
    const char *masks[] = {"#,###,###,##0.00",
                           "#,###,###,##0.000",
                           "#,###,###,##0",
                           "#0.000000",
                           "#0",
                           "##,###,###,###.##",
                           "0.00",
                           ".00",
                           "#",
                           "000000",
                           "#,##0.",
                           "#0.0#"};
    // Picked by hand for the edges: halves that binary cannot hold exactly, figures such as
    // 999999.995 whose rounding carries through every digit, the smallest double above zero
    // (5e-324) and a value with more digits than a double can hold (1e29).
    std::vector<double> values = {
        0,       0.5,        -0.5, 0.004999,         -0.005, 0.125, 2.675,  -2.675, 9.995,
        99.9996, 999999.995, 1e15, 123456789012.345, 1e-7,   -1e-7, 5e-324, 1e29};
    // A fixed seed gives the same values on every run, so a failure can be reproduced.
    std::uint64_t seed = 42;
    for (int i = 0; i < 2000; ++i) {
        // The unsigned product wraps modulo 2^64, which is well defined and part of how this
        // generator steps.
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        // The shift leaves 53 bits, as many as a double holds exactly; divided by 2^53 they lie in
        // [0, 1), so mantissa lies in [-0.5, 0.5).
        const double mantissa = double(seed >> 11) / double(1ULL << 53) - 0.5;
        // The exponent runs from -6 to 10. The cast to int must come before the subtraction: seed
        // is unsigned, and 0 - 6 would wrap to a huge number.
        values.push_back(mantissa * std::pow(10.0, int(seed % 17) - 6));
        // Halves at the places the masks round to.
        values.push_back(std::round(mantissa * 1e5) / 1e3 + 0.0005);
    }
    // Twelve masks times some four thousand values; the ASSERT ends the test at the first
    // difference instead of reporting thousands of them.
    for (const char *m : masks) {
        const QString mask = QString::fromLatin1(m);
        const QString generale = mask + QStringLiteral("\"\"");
        for (double v : values)
            ASSERT_EQ(Format(v, mask), Format(v, generale)) << v << " with \"" << m << "\"";
    }
}

struct DateCase {
    double serial;
    const char *mask;
    const char *expected;
};

class FormatDate : public ::testing::TestWithParam<DateCase>
{
};

// "mm" is the month unless it follows the hours, where it means minutes: 37980 + 18.75 / 24 under
// "dd/mm/yy  ore  hh:mm" shows 12 for the first and 45 for the second. "nn" is always minutes. An
// empty mask shows the parts that are there: the date alone for 37980, the time alone for 0.75,
// both for 37980.75.
TEST_P(FormatDate, GivesItalianText)
{
    const DateCase &c = GetParam();
    EXPECT_EQ(Format(Date(c.serial), QString::fromUtf8(c.mask)), QString::fromUtf8(c.expected))
        << c.serial << " with \"" << c.mask << "\"";
    // A number given a date mask is read as a day serial.
    if (*c.mask) {
        // Cases with an empty mask are left out because nothing then marks the number as a date:
        // 37980 would be written as a plain figure.
        EXPECT_EQ(Format(c.serial, QString::fromUtf8(c.mask)), QString::fromUtf8(c.expected));
    }
}

// 37980 is Thursday 25/12/2003.
INSTANTIATE_TEST_SUITE_P(
    Masks, FormatDate,
    ::testing::Values(
        DateCase{37980.5, "dd/mm/yy", "25/12/03"}, DateCase{37980.5, "dd/mm/yyyy", "25/12/2003"},
        DateCase{37626, "dd/mm/yyyy", "05/01/2003"}, DateCase{37626, "d/m/yyyy", "5/1/2003"},
        DateCase{37980, "yymmdd", "031225"}, DateCase{36526, "yymmdd", "000101"},
        DateCase{37980, "dd mmmm yyyy", "25 dicembre 2003"},
        DateCase{37653, "dd mmmm yyyy", "01 febbraio 2003"}, DateCase{37980, "dddd dd mmm", "giovedì 25 dic"},
        DateCase{37980, "dd", "25"}, DateCase{37980.5, "hh:mm", "12:00"},
        DateCase{37980 + 8.5 / 24, "hh:nn", "08:30"}, DateCase{37980 + 8.5 / 24, "Short Time", "08:30"},
        DateCase{37980 + 18.75 / 24, "dd/mm/yy  ore  hh:mm", "25/12/03  ore  18:45"},
        DateCase{37980 + 18.75 / 24, "dd/mm/yy hh:nn", "25/12/03 18:45"},
        DateCase{37980 + 9.0 / 24, "hh", "09"}, DateCase{37980 + 9.25 / 24, "nn", "15"},
        DateCase{0, "dd/mm/yyyy", "30/12/1899"}, DateCase{2, "dd/mm/yyyy", "01/01/1900"},
        DateCase{109574, "dd/mm/yyyy", "31/12/2199"}, DateCase{38046, "dd/mm/yyyy", "29/02/2004"},
        DateCase{37980, "", "25/12/2003"}, DateCase{37980.75, "", "25/12/2003 18:00:00"},
        DateCase{0.75, "", "18:00:00"}, DateCase{37980, "Short Date", "25/12/2003"},
        DateCase{37980.5, "General Number", "37980,5"}));

TEST(FormatDate, ItalianMonthNames)
{
    const char *months[] = {"gennaio", "febbraio", "marzo",     "aprile",  "maggio",   "giugno",
                            "luglio",  "agosto",   "settembre", "ottobre", "novembre", "dicembre"};
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(Format(DateSerial(2004, m, 3), "dd mmmm yyyy"),
                  QStringLiteral("03 %1 2004").arg(QString::fromLatin1(months[m - 1])));
}

// The widget toolkit adopts the desktop's locale at start-up, so the C library may write numbers
// with a decimal comma; the texts must come out the same.
TEST(FormatNumber, SameTextsUnderACommaLocale)
{
    // The name is copied into a string because a later setlocale call may overwrite the buffer it
    // points to. The destructor restores it on every way out, including the early return of
    // GTEST_SKIP, so that tests running later in the same process do not inherit the comma.
    struct RestoreLocale {
        std::string saved = std::setlocale(LC_NUMERIC, nullptr);
        ~RestoreLocale() { std::setlocale(LC_NUMERIC, saved.c_str()); }
    } restore;
    // setlocale returns null and changes nothing when a locale is not installed, so the loop goes
    // on to the next name and stops at the first that takes effect.
    bool comma = false;
    for (const char *name :
         {"it_IT.UTF-8", "it_IT.utf8", "it_IT", "de_DE.UTF-8", "fr_FR.UTF-8", "es_ES.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name)) {
            comma = true;
            break;
        }
    if (!comma) GTEST_SKIP() << "no locale with a decimal comma is installed";

    // The first five cases also stand in the Masks table above, so one that fails only here points
    // to the locale's decimal comma.
    const NumberCase cases[] = {{2.675, "#,###,###,##0.00", "2,68"},
                                {-1234567.891, "#,###,###,##0.00", "-1.234.567,89"},
                                {1234.5, "Standard", "1.234,50"},
                                {0.1234, "#0.0%", "12,3%"},
                                {42, "000000", "000042"},
                                {0.25, "General Number", "0,25"}};
    for (const NumberCase &c : cases)
        EXPECT_EQ(Format(c.value, QString::fromUtf8(c.mask)), QString::fromUtf8(c.expected))
            << c.value << " with \"" << c.mask << "\"";
    // FormatRound returns a number, not text, but its result must not depend on the locale either.
    EXPECT_DOUBLE_EQ(FormatRound(2.675, 2), 2.68);
}

TEST(FormatVariant, FollowsTheValueKind)
{
    // Null and empty Variants both give empty text, where the number 0 under this mask would give
    // 0,00.
    EXPECT_EQ(Format(Variant::null(), "#0.00"), "");
    EXPECT_EQ(Format(Variant(), "#0.00"), "");
    // The mask decides how text is read: as an Italian number under a numeric mask, as a date
    // under a date mask. Text that fits neither comes back unchanged, as "abc" does.
    EXPECT_EQ(Format(Variant("1.234,5"), "#,###,###,##0.00"), "1.234,50");
    EXPECT_EQ(Format(Variant("25/12/2003"), "yymmdd"), "031225");
    EXPECT_EQ(Format(Variant("abc"), "#0.00"), "abc");
    EXPECT_EQ(Format(Variant(Date(37980)), "dd/mm/yy"), "25/12/03");
    EXPECT_EQ(Format(Variant(42), "000000"), "000042");
}

struct RoundCase {
    double value;
    int decimals;
    double expected;
};

TEST(FormatRound, HalvesAwayFromZeroOnTheDecimalText)
{
    // 1.005 is stored slightly below that value, so rounding the binary number would give 1.00;
    // 1.01 is expected. Rounding may carry, as 9.995 becomes 10, and asking for more decimals than
    // the figure has leaves it as it is. The product 1936.27 * 1234.5 is 2390325.315, which rounds
    // down.
    const RoundCase cases[] = {
        {2.675, 2, 2.68}, {-2.675, 2, -2.68}, {1.005, 2, 1.01},         {2.5, 0, 3},
        {-2.5, 0, -3},    {0.125, 2, 0.13},   {1234.5678, 3, 1234.568}, {1e-7, 2, 0},
        {9.995, 2, 10},   {0.285, 2, 0.29},   {1.2345, 6, 1.2345},      {1936.27 * 1234.5, 0, 2390325}};
    for (const RoundCase &c : cases)
        EXPECT_DOUBLE_EQ(FormatRound(c.value, c.decimals), c.expected) << c.value << " to " << c.decimals;
}

TEST(Conversions, CIntAndCLngRoundHalvesToEven)
{
    // Both neighbours of a half are covered: 2.5 goes down to 2 and 3.5 up to 4, where FormatRound
    // would give 3 and 4. The limit is checked after rounding, so 32767.4 still fits CInt.
    const std::pair<double, int> cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {0.5, 0},
                                            {1.5, 2}, {2.6, 3}, {-2.6, -3}, {32767.4, 32767}};
    for (const auto &[value, expected] : cases) {
        EXPECT_EQ(CInt(value), expected) << value;
        EXPECT_EQ(CLng(value), expected) << value;
    }
    EXPECT_EQ(CLng(Variant("2,5")), 2);
    // Ties go to the even 100000. The value is beyond CInt's 16-bit range, so it is tried on CLng
    // alone.
    EXPECT_EQ(CLng(100000.5), 100000);
}

TEST(Conversions, OverflowAndMismatchRaiseRuntimeErrors)
{
    // Returns the runtime error number, or 0 when the call succeeds, so an expected 0 means that
    // nothing was thrown.
    auto number = [](auto f) {
        try {
            f();
        } catch (const RuntimeError &e) {
            return e.number();
        }
        return 0;
    };
    // 32767.5 lies halfway between 32767 and 32768 and goes to the even 32768, one past the limit.
    // In the same way 2147483647.5 becomes 2147483648 and overflows CLng.
    EXPECT_EQ(number([] { CInt(32767.5); }), 6);
    EXPECT_EQ(number([] { CInt(-32768.6); }), 6);
    EXPECT_EQ(number([] { CLng(2147483647.5); }), 6);
    EXPECT_EQ(number([] { CLng(Variant("abc")); }), 13);
    // Empty text is a type mismatch, 13, like any text that is not a number, while null has an
    // error number of its own, 94.
    EXPECT_EQ(number([] { CDbl(Variant("")); }), 13);
    EXPECT_EQ(number([] { CDbl(Variant::null()); }), 94);
    // Rounds to -32768, the lowest 16-bit value, and so raises nothing.
    EXPECT_EQ(number([] { CInt(-32768.4); }), 0);
    // A number beyond the runtime's dates shown as a date.
    EXPECT_EQ(number([] { Format(1e308, QStringLiteral("dd/mm/yyyy")); }), 6);
    EXPECT_EQ(number([] { Format(Date(-1e308), QStringLiteral("yymmdd")); }), 6);
    EXPECT_EQ(number([] { Format(Date(2958466.0), QString()); }), 6);
    // NaN compares false with every limit, so a range check has to be written so that it is
    // refused as well.
    EXPECT_EQ(number([] { Format(Date(std::nan("")), QStringLiteral("dd/mm/yy")); }), 6);
    // The last day that can be shown; the serial one higher overflows above.
    EXPECT_EQ(Format(2958465.0, QStringLiteral("dd/mm/yyyy")), QStringLiteral("31/12/9999"));
}

TEST(Conversions, ValReadsTheLeadingNumberWithAPoint)
{
    // Val never fails: it skips blanks even between digits, stops at the first character that
    // cannot continue the number and gives 0 if none was read. The comma is such a character, so
    // "1,5" is 1, and an exponent without digits is dropped, so "1e" is 1. &H80F0& is 32768 + 240
    // = 33008, where the final "&" keeps the top bit from being read as a sign; &H10000 needs more
    // than 16 bits and stays positive without it.
    const std::pair<const char *, double> cases[] = {
        {"12.5abc", 12.5},
        {" 1 2 3", 123},
        {"1,5", 1},
        {"", 0},
        {"abc", 0},
        {"-3.2e2", -320},
        {"&HFF", 255},
        {"&O17", 15},
        {".", 0},
        {"1e", 1},
        {"  -.5", -0.5},
        {"0830", 830},
        {"1.2.3", 1.2},
        // hexadecimal and octal texts read as the runtime's signed 16- and 32-bit literals; a final
        // "&" makes a 32-bit one
        {"&HFFFF", -1},
        {"&H8000", -32768},
        {"&H80F0&", 33008},
        {"&HFFFFFFFF", -1},
        {"&H10000", 65536},
        {"&O177777", -1}};
    for (const auto &[text, expected] : cases)
        EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(text)), expected) << '"' << text << '"';
}

TEST(Conversions, IsNumericUnderTheItalianLocale)
{
    // The whole text must be a number, unlike in Val: "12a" is refused. A minus may follow the
    // digits and parentheses may enclose them, but a sign, a comma or an unfinished exponent alone
    // is not enough.
    const std::pair<const char *, bool> cases[] = {
        {"1.234,56", true}, {"12", true},   {" 12 ", true}, {"-12,5", true},  {"12-", true},
        {"1e3", true},      {"&HFF", true}, {"(5)", true},  {",5", true},     {"", false},
        {" ", false},       {"abc", false}, {"12a", false}, {"1,2,3", false}, {",", false},
        {"-", false},       {"1e", false},  {"inf", false}, {"nan", false},   {"25/12/2003", false}};
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(IsNumeric(QString::fromUtf8(text)), expected) << '"' << text << '"';
    EXPECT_FALSE(IsNumeric(Variant::null()));
    // An empty Variant counts as numeric, unlike null and unlike the empty text in the table.
    EXPECT_TRUE(IsNumeric(Variant()));
    EXPECT_TRUE(IsNumeric(Variant(5)));
    EXPECT_TRUE(IsNumeric(Variant("1.234,56")));
    EXPECT_DOUBLE_EQ(CDbl(Variant("1.234,56")), 1234.56);
    EXPECT_DOUBLE_EQ(CDbl(Variant("12-")), -12);
}

// A point is a thousands point only before a group of exactly three digits: any other point makes
// the text no number (not a number ten or a thousand times over).
TEST(Conversions, AThousandsPointStandsOnlyBeforeThreeDigits)
{
    // The value column is read only when number is true. "0.500" is 500, because the point groups
    // digits whatever stands before it, and "1.234e2" is 1234 * 100 = 123400. Parentheses and a
    // trailing minus both negate, and "D" marks an exponent as "E" does. A blank is allowed after
    // the sign but not beside a point, and no point may follow the comma.
    const struct {
        const char *text;
        bool number;
        double value;
    } cases[] = {
        // grouped amounts
        {"1.234", true, 1234},
        {"1.234.567,5", true, 1234567.5},
        {"-1.234,5", true, -1234.5},
        {"12.345.678,90", true, 12345678.9},
        {"1.234,", true, 1234},
        {"(1.234,5)", true, -1234.5},
        {"1.234-", true, -1234},
        {"+1.234", true, 1234},
        {"- 1.234", true, -1234},
        {"  1.234,5  ", true, 1234.5},
        {"1.234e2", true, 123400},
        {"1.234,5E-1", true, 123.45},
        {"0.500", true, 500},
        // the decimal comma, signs, exponent, as before
        {"3,5", true, 3.5},
        {"-3,5", true, -3.5},
        {"3,5-", true, -3.5},
        {",5", true, 0.5},
        {"1,25", true, 1.25},
        {"1e3", true, 1000},
        {"12,5D1", true, 125},
        // misplaced points
        {"3.5", false, 0},
        {"1.25", false, 0},
        {"12.5", false, 0},
        {"1.61", false, 0},
        {"4708591.5", false, 0},
        {"1.2345", false, 0},
        {"482.", false, 0},
        {"1..234", false, 0},
        {"1.234.5", false, 0},
        {"1.23.456", false, 0},
        {".234", false, 0},
        {"-.234", false, 0},
        {"1,234.567", false, 0},
        {"1.234,5.678", false, 0},
        {"1 .234", false, 0},
        {"1. 234", false, 0},
        {"(1.5)", false, 0},
        {"1.5-", false, 0},
        {"1.5e2", false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + '"');
        const QString text = QString::fromUtf8(c.text);
        // No case expects -42, so a TryCDbl that reports success without storing a result is
        // caught.
        double letto = -42;
        EXPECT_EQ(TryCDbl(text, letto), c.number);
        EXPECT_EQ(IsNumeric(text), c.number);
        EXPECT_EQ(IsNumeric(Variant(text)), c.number);
        if (c.number) {
            EXPECT_DOUBLE_EQ(letto, c.value);
            EXPECT_DOUBLE_EQ(CDbl(Variant(text)), c.value);
        } else {
            // Stays 0 if CDbl does not throw, which then fails the check for 13.
            int errore = 0;
            try {
                CDbl(Variant(text));
            } catch (const RuntimeError &e) {
                errore = e.number();
            }
            EXPECT_EQ(errore, 13) << "type mismatch";
        }
    }
}

// What the program writes with its masks reads back as the figure shown.
TEST(Conversions, WhatTheMasksWriteReadsBack)
{
    const char *const masks[] = {
        "#,###,###,##0.00",
        "#,###,###,##0.000",
        "#,###,###,##0",
        "#,###,###,##0.",
        "###,###,##0",
        "###,###,###,##0",
        "#,###,###,###,###",
        "##,###,###,###.##",
        "#,###,###,###",
        "###,###,###,###",
        "#,##0.00",
        "#,##0.000",
        "#,##0.0000",
        "#,##0.000000",
        "#,##0",
        "#,###,##0.00",
        "#,###,##0.000",
        "#,###,##0.0000",
        "#0.00",
        "#0.000",
        "#0.000000",
        "#0",
        "#####0",
        "#########0",
        "0.00",
        "0.0",
        "0.000",
        "0.0000000",
        "0",
        "Standard",
        "Fixed",
        "General Number",
    };
    // The set mixes exact halves, figures whose rounding carries into a new group, such as
    // 999999.995, and 0.001234, which many of the masks round to zero.
    const double values[] = {0,
                             0.5,
                             -0.5,
                             1,
                             12.5,
                             999.999,
                             1000,
                             1234.5,
                             -1234.5,
                             12345.678,
                             999999.995,
                             1000000,
                             1234567.5,
                             -7654321.25,
                             12345678.901,
                             1e9 + 0.5,
                             123456789012.34,
                             0.001234};
    for (const char *m : masks) {
        const QString mask = QString::fromUtf8(m);
        for (const double v : values) {
            const QString text = Format(v, mask);
            // A mask of optional digits writes no digit for a figure it rounds to nothing.
            if (!text.contains(QRegularExpression(QStringLiteral("[0-9]")))) continue;
            SCOPED_TRACE(std::string(m) + " of " + std::to_string(v) + ": \"" + text.toStdString() + '"');
            double letto = 0;
            // An ASSERT, because the comparisons that follow mean nothing if no number was read
            // into letto.
            ASSERT_TRUE(TryCDbl(text, letto));
            // The text as shown, without its grouping, read by the C library.
            QString plain = text;
            // The points must go before the comma becomes one: "1.234,50" turns into "1234,50" and
            // then "1234.50". In the other order the decimal point would be deleted as well.
            plain.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
            // This ties letto to the text exactly; the looser check after it ties letto to the
            // original value, with a margin of 1e-9 of its size on top of the half unit.
            EXPECT_DOUBLE_EQ(letto, plain.toDouble());
            // Whole-number masks round by half a unit at most.
            EXPECT_NEAR(letto, v, 0.5 + 1e-9 * std::fabs(v));
        }
    }
}

TEST(Conversions, CStrUsesFifteenDigitsAndTheDecimalComma)
{
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 is held as 0.30000000000000004 and
    // shows as 0,3. A whole number of fifteen digits is still written out in full, while 1e20
    // takes an exponent, which has a sign and at least two digits, as in 1E-07.
    const std::pair<double, const char *> cases[] = {{1234.5, "1234,5"},
                                                     {-0.25, "-0,25"},
                                                     {1e20, "1E+20"},
                                                     {0.1 + 0.2, "0,3"},
                                                     {0, "0"},
                                                     {123456789012345, "123456789012345"},
                                                     {1.0 / 3, "0,333333333333333"},
                                                     {1e-7, "1E-07"},
                                                     {100, "100"}};
    for (const auto &[value, expected] : cases)
        EXPECT_EQ(CStr(value), QString::fromUtf8(expected)) << value;
}

} // namespace
