/*
 * Checks the guards that turn typed text and doubles into bounded whole numbers, plausible amounts
 * and printed figures. A value goes in as text or as a double, and one that does not fit comes
 * back as an empty optional, a zero or a RuntimeError, depending on the function called. The tests
 * share no state, so they can run in any order.
 */
#include "platform/vb/Numbers.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

using namespace vb;

namespace
{

TEST(WholeInRange, ReadsTextsOnlyWhenTheirWholePartFitsTheRange)
{
    constexpr long long kCodici = 999999998;
    struct Case {
        const char *text;
        long long lo, hi;
        // Empty means refused. The whole part is cut towards zero, so 7.9 gives 7 and -7.9 gives
        // -7.
        std::optional<long long> expected;
    } cases[] = {
        {"42", 1, kCodici, 42},
        {"  7.9", 0, 10, 7},
        {"-7.9", -10, 0, -7},
        {"999999998", 1, kCodici, 999999998},
        {"999999999", 1, kCodici, std::nullopt},
        {"99999999999", 1, kCodici, std::nullopt},
        {"-5", 1, kCodici, std::nullopt},
        {"0", 1, kCodici, std::nullopt},
        {"1e99", 1, kCodici, std::nullopt},
        {"1d308", INT32_MIN, INT32_MAX, std::nullopt},
        {"-1e99", INT32_MIN, INT32_MAX, std::nullopt},
        {"1e19", LLONG_MIN, LLONG_MAX, std::nullopt},
        {"2147483647", INT32_MIN, INT32_MAX, 2147483647},
        {"2147483648", INT32_MIN, INT32_MAX, std::nullopt},
        {"", 0, 10, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ValWhole(QString::fromLatin1(c.text), c.lo, c.hi), c.expected) << c.text;
    // NaN compares false with both bounds, so a test for "below lo or above hi" alone would let it
    // through.
    EXPECT_EQ(WholeInRange(std::nan(""), INT32_MIN, INT32_MAX), std::nullopt);
    EXPECT_EQ(WholeInRange(-HUGE_VAL, INT32_MIN, INT32_MAX), std::nullopt);
}

TEST(WholeInRange, CheckedFormsRaiseOverflowOrReadZero)
{
    // The whole part is what must fit: -32768.5 lies below the int16 minimum, but cut to -32768 it
    // converts.
    EXPECT_EQ(CheckedCast<std::int16_t>(-32768.5), -32768);
    // 32768 is the first whole number past the int16 maximum, 32767.
    for (double v : {32768.0, 1e99, HUGE_VAL, std::nan("")}) {
        try {
            CheckedCast<std::int16_t>(v);
            ADD_FAILURE() << v << " converted";
        } catch (const RuntimeError &e) {
            // 6 is Visual Basic's overflow error.
            EXPECT_EQ(e.number(), 6);
        }
    }
    EXPECT_EQ(ValOrZero<std::int32_t>(QStringLiteral("1e99")), 0);
    EXPECT_EQ(ValOrZero<std::int32_t>(QStringLiteral("-21474836")), -21474836);
}

TEST(SaneAmount, RefusesWhatIsNotFiniteOrBeyondMoneySize)
{
    // The limit belongs to the accepted range: 1e12 passes and 1.000001e12 does not.
    for (double v : {0.0, -5.0, 1e12, -1e12, 123456.789})
        EXPECT_TRUE(SaneAmount(v)) << v;
    for (double v : {1.000001e12, 1e308, -1e308, HUGE_VAL, -HUGE_VAL, std::nan("")})
        EXPECT_FALSE(SaneAmount(v)) << v;
}

TEST(NonFiniteNumbers, AreNeverPrintedAsFiguresAndRoundingTheLargestDoubleKeepsIt)
{
    for (const char *mask : {"#,##0.00", "Standard", "0.000", "#0", "Fixed", "Percent"}) {
        EXPECT_EQ(Format(HUGE_VAL, QString::fromLatin1(mask)), QStringLiteral("Inf")) << mask;
        EXPECT_EQ(Format(-HUGE_VAL, QString::fromLatin1(mask)), QStringLiteral("-Inf")) << mask;
        EXPECT_EQ(Format(std::nan(""), QString::fromLatin1(mask)), QStringLiteral("NaN")) << mask;
    }
    // Multiplying the largest double by 10^3 would give infinity, so rounding has to hand it back
    // unchanged.
    EXPECT_EQ(FormatRound(DBL_MAX, 3), DBL_MAX);
    EXPECT_EQ(FormatRound(-DBL_MAX, 0), -DBL_MAX);
    EXPECT_EQ(FormatRound(1.7976931348623e308, 2), 1.7976931348623e308);
    // The double nearest 2.675 lies slightly below it, so rounding its exact binary value would
    // give 2.67.
    EXPECT_EQ(FormatRound(2.675, 2), 2.68);
}

} // namespace
