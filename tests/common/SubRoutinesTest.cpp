/*
 * Pins down how Variants become numbers, texts and doubles, how texts are padded, and how the
 * largest or smallest of several values is chosen. Most cases sit at the edges: Null, blanks,
 * texts in Italian number format, dates and values of mixed type. Where a conversion must fail,
 * erroreDi turns the thrown runtime error into its number so that it can be compared like any
 * other result.
 */
#include "common/SubRoutines.h"

#include "platform/vb/Format.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace vb
{
// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in namespace vb.
// Quotes around texts let a failure message tell "12" from the number 12.
static void PrintTo(const Variant &v, std::ostream *os)
{
    *os << (v.isNull()   ? "Null"
            : v.isText() ? ('"' + v.toString().toStdString() + '"')
                         : v.toString().toStdString());
}
} // namespace vb

using nivaro::ValoreNumerico;
using vb::Variant;

namespace
{

// Returns 0 when f raises nothing, so a missing error shows up as a wrong number. Exceptions of
// other types pass through and fail the test.
int erroreDi(auto f)
{
    try {
        f();
    } catch (const vb::RuntimeError &e) {
        return e.number();
    }
    return 0;
}

TEST(ValoreNumericoTest, BlankNullAndNonNumbersAreZero)
{
    for (const Variant &v : {Variant::null(), Variant(""), Variant("   "), Variant("abc"), Variant()}) {
        const Variant r = ValoreNumerico(v);
        // The type is checked as well as the value: a blank text handed back as it came would not
        // do.
        EXPECT_TRUE(r.isNumber()) << v.toString();
        EXPECT_EQ(r.toDouble(), 0) << v.toString();
    }
}

TEST(ValoreNumericoTest, NumbersAndNumericTextsComeBackUnchanged)
{
    EXPECT_EQ(ValoreNumerico(Variant("12")), Variant("12"));
    EXPECT_EQ(ValoreNumerico(Variant("1.234,56")), Variant("1.234,56"));
    // The text comes back as it was, and the conversion is left to the caller: CDbl takes the dot
    // as grouping and the comma as decimal mark.
    EXPECT_DOUBLE_EQ(vb::CDbl(ValoreNumerico(Variant("1.234,56"))), 1234.56);
    EXPECT_EQ(ValoreNumerico(Variant(2.5)), Variant(2.5));
    EXPECT_EQ(ValoreNumerico(Variant(7)), Variant(7));
}

TEST(ValoreNumericoTest, TextsWithTwoSlashesAreDateSerials)
{
    // Serials count days from 30 December 1899. 1 January 2004 is 37987, so 25 December 2003 is
    // seven less, 37980, and 29 February is 59 more, 38046.
    EXPECT_EQ(ValoreNumerico(Variant("25/12/2003")), Variant(37980.0));
    EXPECT_EQ(ValoreNumerico(Variant(" 29/02/2004 ")), Variant(38046.0));
    // A date value keeps its time of day: the half is noon.
    EXPECT_EQ(ValoreNumerico(Variant(vb::Date(37980.5))), Variant(37980.5));
    // One slash is not a date: it is no number either.
    EXPECT_EQ(ValoreNumerico(Variant("12/2003")).toDouble(), 0);
    // Two slashes that make no date raise the conversion error to the caller.
    EXPECT_EQ(erroreDi([] { ValoreNumerico(Variant("31/02/2003")); }), 13);
    EXPECT_EQ(erroreDi([] { ValoreNumerico(Variant("00/00/0000")); }), 13);
}

TEST(ValoreTestoTest, DefaultsForNullBlankAndNul)
{
    using nivaro::ValoreTesto;
    EXPECT_EQ(ValoreTesto(Variant::null()), " ");
    EXPECT_EQ(ValoreTesto(Variant("   ")), " ");
    // A leading NUL makes the text count as blank, whatever follows it.
    EXPECT_EQ(ValoreTesto(Variant(QString(QChar(0)) + "abc")), " ");
    EXPECT_EQ(ValoreTesto(Variant::null(), Variant("N")), "N");
    // A default that is itself blank is replaced by the single blank.
    EXPECT_EQ(ValoreTesto(Variant::null(), Variant("  ")), " ");
    EXPECT_EQ(ValoreTesto(Variant(""), Variant("TUTTO")), "TUTTO");
    // Blanks decide only whether the text is empty; a text with content is not trimmed.
    EXPECT_EQ(ValoreTesto(Variant("  ab  ")), "  ab  ");
    EXPECT_EQ(ValoreTesto(Variant(12.5)), "12,5");
    EXPECT_EQ(ValoreTesto(Variant(vb::Date(37980))), "25/12/2003");
}

// The two readers fail on opposite inputs. ValoreDouble gives 0 for Null and raises 13, type
// mismatch, for abc; TestoInDouble gives 0 for abc and raises 94, invalid use of Null. They cannot
// be swapped freely.
TEST(NumberReadersTest, ValoreDoubleAndTestoInDouble)
{
    using nivaro::TestoInDouble;
    using nivaro::ValoreDouble;
    EXPECT_EQ(ValoreDouble(Variant::null()), 0);
    EXPECT_EQ(ValoreDouble(Variant("  ")), 0);
    EXPECT_DOUBLE_EQ(ValoreDouble(Variant("1.234,56")), 1234.56);
    EXPECT_DOUBLE_EQ(ValoreDouble(Variant(3.5)), 3.5);
    EXPECT_EQ(erroreDi([] { ValoreDouble(Variant("abc")); }), 13);

    EXPECT_DOUBLE_EQ(TestoInDouble(Variant("1.234,56")), 1234.56);
    EXPECT_EQ(TestoInDouble(Variant("abc")), 0);
    EXPECT_EQ(TestoInDouble(Variant("")), 0);
    EXPECT_DOUBLE_EQ(TestoInDouble(Variant(-2.25)), -2.25);
    EXPECT_EQ(erroreDi([] { TestoInDouble(Variant::null()); }), 94);
}

TEST(PaddingTest, AllineaDestraAndZeriSinistra)
{
    using nivaro::AllineaDestra;
    using nivaro::ZeriSinistra;
    EXPECT_EQ(AllineaDestra(Variant("ab"), 5), "   ab");
    EXPECT_EQ(AllineaDestra(Variant(" ab "), 5), "   ab");
    EXPECT_EQ(AllineaDestra(Variant("abcdef"), 5), "abcdef");
    // The trimmed text is already 5 long, so nothing is padded and the original returns with its
    // blanks. Above, " ab " trims to 2 and gets three blanks in front.
    EXPECT_EQ(AllineaDestra(Variant(" abcde "), 5), " abcde ");
    EXPECT_EQ(AllineaDestra(Variant("   "), 5), "   ");
    EXPECT_EQ(AllineaDestra(Variant::null(), 5), "");
    EXPECT_EQ(AllineaDestra(Variant(12), 4), "  12");

    EXPECT_EQ(ZeriSinistra(Variant("12"), 5), "00012");
    EXPECT_EQ(ZeriSinistra(Variant(12), 6), "000012");
    EXPECT_EQ(ZeriSinistra(Variant(" 12 "), 5), "00012");
    // Zeros are added to numeric texts only, and a longer text is never cut. Blanks give an empty
    // text here, while AllineaDestra returns them unchanged.
    EXPECT_EQ(ZeriSinistra(Variant("1A"), 5), "1A");
    EXPECT_EQ(ZeriSinistra(Variant("123456"), 5), "123456");
    EXPECT_EQ(ZeriSinistra(Variant("  "), 5), "");
}

TEST(MassimoMinimoTest, CompareByTheRuntimeRules)
{
    using nivaro::Massimo;
    using nivaro::Minimo;
    // Ties keep the later of a and b, then the earlier winner.
    EXPECT_EQ(Massimo(Variant(5), Variant(5.0)), Variant(5.0));
    EXPECT_EQ(Minimo(Variant(5), Variant(5.0)), Variant(5.0));
    // 2 beats 1, then 2.0 merely ties with it, so the earlier 2 is kept.
    EXPECT_EQ(Massimo(Variant(1), Variant(2), Variant(2.0)), Variant(2));
    EXPECT_EQ(Minimo(Variant(5), Variant(2), Variant(7)), Variant(2));
    EXPECT_EQ(Massimo(Variant(5), Variant(2), Variant(7), Variant(6)), Variant(7));
    EXPECT_EQ(Minimo(Variant(5), Variant(2), Variant(7), Variant(-1)), Variant(-1));
    EXPECT_EQ(Massimo(Variant(10), Variant(9)), Variant(10));
    // Texts compare as texts, not as numbers.
    EXPECT_EQ(Massimo(Variant("10"), Variant("9")), Variant("9"));
    EXPECT_EQ(Massimo(Variant("b"), Variant("a")), Variant("b"));
    // A number is below any text; no value compares greater than Null, so a Null that wins the
    // first comparison stays.
    EXPECT_EQ(Massimo(Variant(100), Variant("a")), Variant("a"));
    EXPECT_TRUE(Massimo(Variant(3), Variant::null(), Variant(1)).isNull());
    // Position matters with Null: in first place it loses to 3, because an undecided first
    // comparison goes to the second value, and then 1 is below 3.
    EXPECT_EQ(Minimo(Variant::null(), Variant(3), Variant(1)), Variant(1));
}

} // namespace
