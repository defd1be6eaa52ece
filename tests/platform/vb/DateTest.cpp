/*
 * Checks the serial-date arithmetic of the vb namespace: building dates, adding and counting
 * intervals, weekdays, reading dates from text and converting a Variant. A serial counts days from
 * 30/12/1899 and its fraction is the time of day; 37980, which is 25/12/2003, anchors many of the
 * cases. Most tests walk a table and compare either the raw serial or the text Format gives, so a
 * fault in Format's date masks would fail tests here too.
 */
#include "platform/vb/Date.h"
#include "platform/vb/Format.h"
#include "platform/vb/Variant.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace vb;

namespace
{

// The mask shows the time as well as the day, so a result with the right day but a lost or
// spurious time fails the comparison.
QString text(Date d)
{
    return Format(d, "dd/mm/yyyy hh:nn");
}

TEST(DateSerials, CountDaysFromThe30thOfDecember1899)
{
    struct Case {
        int y, m, d;
        // 1900 has no 29 February here: 1/1/1900 is day 2, so 1/3/1900 is 2 + 31 + 28 = 61.
        long serial;
    } cases[] = {{1899, 12, 30, 0},    {1899, 12, 31, 1},       {1900, 1, 1, kFirstDay},
                 {1900, 3, 1, 61},     {2000, 1, 1, 36526},     {2003, 12, 25, 37980},
                 {2004, 2, 29, 38046}, {2199, 12, 31, kLastDay}};
    for (const Case &c : cases) {
        const Date date = DateSerial(c.y, c.m, c.d);
        EXPECT_EQ(date.serial(), c.serial) << c.d << '/' << c.m << '/' << c.y;
        EXPECT_EQ(Year(date), c.y);
        EXPECT_EQ(Month(date), c.m);
        EXPECT_EQ(Day(date), c.d);
        // Checking both QDate conversions against DateSerial, and not against each other, catches
        // an offset that would cancel out in a round trip.
        EXPECT_EQ(Date::fromQDate(QDate(c.y, c.m, c.d)), date);
        EXPECT_EQ(date.toQDate(), QDate(c.y, c.m, c.d));
    }
}

TEST(DateSerials, RollOverAndApplyTheTwoDigitYearWindow)
{
    // Years 0 to 29 fall in the 2000s and 30 to 99 in the 1900s. Months and days out of range
    // carry over: day 0 is the last day of the month before, so 0/3/2004 is 29/02/2004. Month 0 of
    // 2003 is December 2002, and eleven months further back month -11 is January 2002.
    struct Case {
        int y, m, d;
        const char *expected;
    } cases[] = {{3, 12, 25, "25/12/2003"},   {29, 1, 1, "01/01/2029"},    {30, 1, 1, "01/01/1930"},
                 {99, 6, 15, "15/06/1999"},   {0, 2, 29, "29/02/2000"},    {2003, 13, 1, "01/01/2004"},
                 {2004, 3, 0, "29/02/2004"},  {2003, 3, 0, "28/02/2003"},  {2003, 0, 1, "01/12/2002"},
                 {2003, 1, 32, "01/02/2003"}, {2003, -11, 1, "01/01/2002"}};
    for (const Case &c : cases)
        EXPECT_EQ(Format(DateSerial(c.y, c.m, c.d), "dd/mm/yyyy"), c.expected)
            << c.d << '/' << c.m << '/' << c.y;
}

TEST(DateSerials, LeapYearsAndMonthLengths)
{
    // 1900 and 2100 divide by 100 but not by 400, so they are common years; 2000 divides by 400
    // and is a leap year.
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_TRUE(IsLeapYear(2004));
    EXPECT_FALSE(IsLeapYear(2100));
    EXPECT_EQ(DaysInMonth(2004, 2), 29);
    EXPECT_EQ(DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DaysInMonth(2003, 4), 30);
    EXPECT_EQ(DaysInMonth(2003, 12), 31);
}

TEST(DateSerials, TheFractionIsTheTimeOfDay)
{
    const Date d(37980.75);
    EXPECT_EQ(d.day(), 37980);
    EXPECT_DOUBLE_EQ(d.timeOfDay(), 0.75);
    EXPECT_EQ(d.dateOnly(), Date(37980));
    // 0.75 of a day is 0.75 * 24 = 18 hours.
    EXPECT_EQ(Hour(d), 18);
    EXPECT_EQ(Minute(Date(37980 + 8.5 / 24)), 30);
    EXPECT_EQ(Second(TimeSerial(1, 2, 3)), 3);
    // 25 hours are one day and one hour, a serial of 1 + 1/24, so the day becomes 31/12/1899
    // instead of the hour wrapping within day 0.
    EXPECT_EQ(text(TimeSerial(25, 0, 0)), "31/12/1899 01:00");
    // A time a hair before midnight is the next day, as the runtime shows it.
    EXPECT_EQ(Date(37980.9999999999).day(), 37981);
    // Before day 0 the time still counts forward from midnight, so rounding up moves towards day 0.
    EXPECT_EQ(Date(-1.9999999999).day(), 0);
    // The whole part is 0 and the fraction is read forward from that midnight, so rounding up to
    // 24 hours gives day 1 although the serial is negative.
    EXPECT_EQ(Date(-0.9999999999).day(), 1);
}

TEST(DateAddTest, ClampsMonthsAndCarriesTimes)
{
    // Year, quarter and month steps keep the day if it exists and otherwise clamp to the month's
    // end: 30/11/2003 plus a quarter lands in February 2004 and becomes the 29th. Shorter steps
    // carry into the date: 37987 + 0.25 / 24 is 01/01/2004 00:15, and 45 minutes less is
    // 31/12/2003 23:30.
    struct Case {
        Interval interval;
        double number;
        Date from;
        const char *expected;
    } cases[] = {
        {Interval::Year, -1, DateSerial(2004, 2, 29), "28/02/2003 00:00"},
        {Interval::Year, 4, DateSerial(2004, 2, 29), "29/02/2008 00:00"},
        {Interval::Month, 1, DateSerial(2004, 1, 31), "29/02/2004 00:00"},
        {Interval::Month, -1, DateSerial(2003, 3, 31), "28/02/2003 00:00"},
        {Interval::Month, 2, DateSerial(2003, 12, 31), "29/02/2004 00:00"},
        {Interval::Month, -13, DateSerial(2004, 1, 15), "15/12/2002 00:00"},
        {Interval::Quarter, 1, DateSerial(2003, 11, 30), "29/02/2004 00:00"},
        {Interval::Day, 1, DateSerial(2004, 2, 28), "29/02/2004 00:00"},
        {Interval::Day, -1, DateSerial(2004, 3, 1), "29/02/2004 00:00"},
        {Interval::Week, 1, DateSerial(2003, 12, 25), "01/01/2004 00:00"},
        {Interval::Day, 1, Date(37980.75), "26/12/2003 18:00"},
        {Interval::Hour, 1, Date(37980 + 23.5 / 24), "26/12/2003 00:30"},
        {Interval::Minute, -45, Date(37987 + 0.25 / 24), "31/12/2003 23:30"},
        {Interval::Minute, 30, Date(37980 + 8.75 / 24), "25/12/2003 09:15"},
        {Interval::Second, 60, Date(37980), "25/12/2003 00:01"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(text(DateAdd(c.interval, c.number, c.from)), c.expected)
            << text(c.from) << " + " << c.number;
    EXPECT_EQ(DateAdd("yyyy", -1, DateSerial(2004, 2, 29)), DateSerial(2003, 2, 28));
    EXPECT_EQ(DateAdd("m", 1, DateSerial(2004, 1, 31)), DateSerial(2004, 2, 29));
    EXPECT_EQ(DateAdd("d", 2, DateSerial(2004, 1, 31)), DateSerial(2004, 2, 2));
    // "n" is the minute, as "m" is taken by the month; 90 minutes are 1.5 hours, hence 1.5 / 24 of
    // a day.
    EXPECT_EQ(DateAdd("n", 90, DateSerial(2004, 1, 31)), Date(DateSerial(2004, 1, 31).serial() + 1.5 / 24));
    EXPECT_THROW(DateAdd("x", 1, Date(0)), RuntimeError);
}

TEST(DateDiffTest, CountsBoundariesCrossed)
{
    EXPECT_EQ(DateDiff(Interval::Day, DateSerial(2004, 2, 28), DateSerial(2004, 3, 1)), 2);
    // The dates are one day apart, yet a month boundary and a year boundary lie between them, so
    // both counts are 1 and not 0.
    EXPECT_EQ(DateDiff(Interval::Month, DateSerial(2003, 12, 31), DateSerial(2004, 1, 1)), 1);
    EXPECT_EQ(DateDiff(Interval::Year, DateSerial(2003, 12, 31), DateSerial(2004, 1, 1)), 1);
    EXPECT_EQ(DateDiff(Interval::Day, DateSerial(2004, 3, 1), DateSerial(2004, 2, 28)), -2);
    EXPECT_EQ(DateDiff(Interval::Minute, Date(37980 + 8.0 / 24), Date(37980 + 9.5 / 24)), 90);
}

// "ww" counts the Sundays after the first date up to the second, "w" whole 7-day periods.
TEST(DateDiffTest, CalendarWeeksAndWholeWeeks)
{
    // From Monday 2 to Sunday 15 January 2023 are 13 days: the Sundays 8 and 15 make settimane 2,
    // while 13 / 7 cut to a whole number makes periodi 1. Going backwards the counts change sign
    // and periodi is cut towards zero, so one day back gives 0 and not -1.
    const struct {
        const char *caso;
        Date da, a;
        long long settimane, periodi; // "ww", "w"
    } casi[] = {
        {"Saturday to Sunday", DateSerial(2023, 1, 7), DateSerial(2023, 1, 8), 1, 0},
        {"Sunday to Saturday", DateSerial(2023, 1, 1), DateSerial(2023, 1, 7), 0, 0},
        {"Sunday to Sunday", DateSerial(2023, 1, 1), DateSerial(2023, 1, 8), 1, 1},
        {"Monday to the Sunday 13 days on", DateSerial(2023, 1, 2), DateSerial(2023, 1, 15), 2, 1},
        {"Saturday to the Sunday 15 days on", DateSerial(2022, 12, 31), DateSerial(2023, 1, 15), 3, 2},
        {"backwards over a Sunday", DateSerial(2023, 1, 8), DateSerial(2023, 1, 7), -1, 0},
        {"backwards two weeks", DateSerial(2023, 1, 15), DateSerial(2023, 1, 1), -2, -2},
        {"before day 0", DateSerial(1899, 12, 24), DateSerial(1899, 12, 31), 1, 1},
        {"the time of day left out", Date(DateSerial(2023, 1, 7).serial() + 23.0 / 24),
         Date(DateSerial(2023, 1, 8).serial() + 1.0 / 24), 1, 0},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(DateDiff("ww", c.da, c.a), c.settimane);
        // Interval::Week stands for the calendar week "ww" here, not for the 7-day periods of "w".
        EXPECT_EQ(DateDiff(Interval::Week, c.da, c.a), c.settimane);
        EXPECT_EQ(DateDiff("w", c.da, c.a), c.periodi);
        EXPECT_EQ(DateDiff("d", c.da, c.a), DateDiff("y", c.da, c.a));
    }
    // In DateAdd "w" and "y" are days.
    EXPECT_EQ(DateAdd("w", 3, DateSerial(2023, 1, 7)), DateSerial(2023, 1, 10));
    EXPECT_EQ(DateAdd("y", 3, DateSerial(2023, 1, 7)), DateSerial(2023, 1, 10));
    EXPECT_THROW(DateDiff("x", Date(0), Date(1)), RuntimeError);
}

TEST(WeekdayTest, CountsFromSundayOrTheGivenFirstDay)
{
    EXPECT_EQ(Weekday(Date(0)), 7);                  // Saturday
    EXPECT_EQ(Weekday(DateSerial(2003, 12, 25)), 5); // Thursday
    EXPECT_EQ(Weekday(DateSerial(2003, 12, 28)), 1); // Sunday
    // With Monday as day 1, Thursday moves from 5 to 4 and Sunday from 1 to 7.
    EXPECT_EQ(Weekday(DateSerial(2003, 12, 25), vbMonday), 4);
    EXPECT_EQ(Weekday(DateSerial(2003, 12, 28), vbMonday), 7);
    // The time must be dropped, not rounded: 37980.9 taken as 37981 would give Friday, 6.
    EXPECT_EQ(Weekday(Date(37980.9)), 5);
}

TEST(DateText, ReadsDayFirstDates)
{
    // Slash, dash and point all separate the parts, and blanks around the text are ignored. A year
    // has two or four digits, so "203" is refused; "1/1/30" falls in 1930. A time alone belongs to
    // day 0, which makes "12:00" the serial 0.5.
    struct Case {
        const char *text;
        double serial; // -1: not a date
    } cases[] = {{"25/12/2003", 37980}, {"25/12/03", 37980}, {" 25-12-2003 ", 37980},
                 {"25.12.2003", 37980}, {"1/1/30", 10959},   {"29/02/2004", 38046},
                 {"29/02/2003", -1},    {"31/04/2004", -1},  {"13/13/2003", -1},
                 {"00/00/0000", -1},    {"//", -1},          {"", -1},
                 {"abc", -1},           {"25/12/203", -1},   {"25/12/2003 12:00", 37980.5},
                 {"12:00", 0.5},        {"25:00", -1}};
    for (const Case &c : cases) {
        const QString t = QString::fromUtf8(c.text);
        // IsDate and CDate must agree: whatever IsDate accepts converts, and whatever it refuses
        // makes CDate throw.
        EXPECT_EQ(IsDate(t), c.serial >= 0) << '"' << c.text << '"';
        if (c.serial >= 0)
            EXPECT_DOUBLE_EQ(CDate(t).serial(), c.serial) << '"' << c.text << '"';
        else
            EXPECT_THROW(CDate(t), RuntimeError) << '"' << c.text << '"';
    }
    // A date without a year takes the current one, so the expected year has to come from Today().
    EXPECT_EQ(Year(CDate("5/3")), Year(Today()));
}

TEST(VariantTest, ConvertsWithTheRuntimeRules)
{
    EXPECT_EQ(Variant(Date(37980)).toString(), "25/12/2003");
    EXPECT_EQ(Variant(2.5).toString(), "2,5");
    EXPECT_EQ(Variant(12).toString(), "12");
    EXPECT_EQ(Variant::null().toString(), "");
    EXPECT_DOUBLE_EQ(Variant("1.234,56").toDouble(), 1234.56);
    // Halves go to the even neighbour, so 2.5 gives 2 and not 3.
    EXPECT_EQ(Variant(2.5).toLong(), 2);
    EXPECT_EQ(Variant("25/12/2003").toDate(), Date(37980));
    EXPECT_EQ(Variant(37980.5).toDate(), Date(37980.5));
    EXPECT_THROW(Variant("abc").toDouble(), RuntimeError);
    // C number parsing accepts "inf"; the conversion must refuse it all the same.
    EXPECT_THROW(Variant("inf").toDouble(), RuntimeError);
    EXPECT_THROW(Variant::null().toDouble(), RuntimeError);
    EXPECT_THROW(Variant("abc").toDate(), RuntimeError);
    EXPECT_EQ(Variant(Date(5)).type(), Variant::Type::Date);
}

} // namespace
