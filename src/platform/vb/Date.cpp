/*
 * Converts between date serials, calendar dates, clock parts and typed text, and does interval
 * arithmetic on them. A serial is taken apart by split into a whole day and whole seconds, the
 * work is done on those integers or on a QDate, and join builds the serial again, so results are
 * kept to the second. Below day 0 a serial does not grow evenly with time, which is why adding
 * weeks and shorter units goes through linear seconds. The text readers report failure by
 * returning false, and CDate turns that into an error.
 */
#include "platform/vb/Date.h"

#include "platform/vb/Variant.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cmath>

namespace vb
{

namespace
{

constexpr long long kSecondsPerDay = 86400;
const qint64 kJulianDayZero = QDate(1899, 12, 30).toJulianDay();

struct Parts {
    long long day;     // whole day number
    long long seconds; // seconds into the day, 0..86399
};

// Splits a serial into day and time, rounded to the second as the runtime does when it shows or
// takes apart a date. Before day 0 the integer part is the day and the fraction still counts
// forward from midnight (-1.25 is 29/12/1899 06:00).
Parts split(double serial)
{
    // trunc, not floor: -1.25 must give day -1 and a quarter of a day, 21600 seconds.
    const double whole = std::trunc(serial);
    long long day = static_cast<long long>(whole);
    long long seconds = std::llround(std::fabs(serial - whole) * kSecondsPerDay);
    // Rounding can fill the day: 1.999999 gives 86400 seconds, which becomes day 2 at midnight.
    if (seconds >= kSecondsPerDay) {
        seconds -= kSecondsPerDay;
        ++day; // the time counts forward on both sides of day 0
    }
    return {day, seconds};
}

double join(long long day, long long seconds)
{
    day += seconds / kSecondsPerDay;
    seconds %= kSecondsPerDay;
    if (seconds < 0) {
        seconds += kSecondsPerDay;
        --day;
    }
    const double t = static_cast<double>(seconds) / kSecondsPerDay;
    // Below day 0 the time is subtracted, so day -1 with 21600 seconds is -1.25 again.
    return day >= 0 ? static_cast<double>(day) + t : static_cast<double>(day) - t;
}

// Linear seconds from day 0, whatever the sign of the serial.
long long linearSeconds(double serial)
{
    // -1.25 becomes -86400 + 21600 = -64800, a count on which plain addition works.
    const Parts p = split(serial);
    return p.day * kSecondsPerDay + p.seconds;
}

double fromLinearSeconds(long long s)
{
    long long day = s / kSecondsPerDay;
    long long sec = s % kSecondsPerDay;
    // Division truncates toward zero, so a negative remainder borrows a day: -64800 becomes day -1
    // and 21600 seconds.
    if (sec < 0) {
        sec += kSecondsPerDay;
        --day;
    }
    return join(day, sec);
}

// Counts on from the first of the month, so day 0 or 32 rolls into the neighbouring month; year
// and month must already be valid.
long long serialOf(int year, int month, int day)
{
    return QDate(year, month, 1).toJulianDay() - kJulianDayZero + day - 1;
}

QDate qdateOf(long long day)
{
    return QDate::fromJulianDay(kJulianDayZero + day);
}

int windowYear(int year)
{
    if (year >= 0 && year <= 29) return year + 2000;
    if (year >= 30 && year <= 99) return year + 1900;
    return year;
}

RuntimeError mismatch()
{
    return RuntimeError{13, QStringLiteral("Type mismatch")};
}

// Rounds in the current floating-point mode, by default halves to even: 2.5 gives 2 and 3.5 gives
// 4.
long long wholeNumber(double n)
{
    const double r = std::nearbyint(n);
    // The negated test also rejects NaN. The limit keeps the cast in range and the later product
    // with the seconds of a week inside long long.
    if (!(std::fabs(r) < 1e12)) throw RuntimeError{5, QStringLiteral("Invalid procedure call or argument")};
    return static_cast<long long>(r);
}

// The calendar week a day falls in, weeks starting on Sunday (day 1, 31/12/1899, was one).
long long settimana(long long day)
{
    // Shifting by one puts Sundays on multiples of 7; the -6 rounds down for negatives, so day 0
    // is in week -1 and days 1 to 7 are week 0.
    const long long d = day - 1;
    return (d >= 0 ? d : d - 6) / 7;
}

Date addMonths(Date date, long long months)
{
    const Parts p = split(date.serial());
    const QDate d = qdateOf(p.day);
    // Months are counted from year 0 so that a carry into other years is one division, rounded
    // down for negatives. January 2023 plus one is 24277: year 2023, month 2.
    long long index = static_cast<long long>(d.year()) * 12 + (d.month() - 1) + months;
    const int year = static_cast<int>(index >= 0 ? index / 12 : (index - 11) / 12);
    const int month = static_cast<int>(index - static_cast<long long>(year) * 12) + 1;
    const int day = std::min(d.day(), DaysInMonth(year, month));
    return Date(join(serialOf(year, month, day), p.seconds));
}

} // namespace

// Works on the rounded second, so 1.999999 is day 2, not 1.
long Date::day() const
{
    return static_cast<long>(split(m_serial).day);
}

double Date::timeOfDay() const
{
    return static_cast<double>(split(m_serial).seconds) / kSecondsPerDay;
}

QDate Date::toQDate() const
{
    return qdateOf(split(m_serial).day);
}

Date Date::fromQDate(const QDate &date)
{
    return Date(static_cast<double>(date.toJulianDay() - kJulianDayZero));
}

bool IsLeapYear(int year)
{
    return QDate::isLeapYear(year);
}

int DaysInMonth(int year, int month)
{
    return QDate(year, month, 1).daysInMonth();
}

Date DateSerial(int year, int month, int day)
{
    // The window applies before the months roll over: year 99, month 13 is January 2000.
    year = windowYear(year);
    long long index = static_cast<long long>(year) * 12 + (month - 1);
    const int y = static_cast<int>(index >= 0 ? index / 12 : (index - 11) / 12);
    const int m = static_cast<int>(index - static_cast<long long>(y) * 12) + 1;
    return Date(static_cast<double>(serialOf(y, m, day)));
}

// Parts out of range carry over: hour 25 gives 01:00 on day 1, hour -1 gives 23:00 on day -1.
Date TimeSerial(int hour, int minute, int second)
{
    return Date(fromLinearSeconds(static_cast<long long>(hour) * 3600 + minute * 60LL + second));
}

Date DateAdd(Interval interval, double number, Date date)
{
    const long long n = wholeNumber(number);
    switch (interval) {
    case Interval::Year:
        // Years and quarters are months here, so they share the clamp: 29/02/2024 plus a year is
        // 28/02/2025.
        return addMonths(date, n * 12);
    case Interval::Quarter:
        return addMonths(date, n * 3);
    case Interval::Month:
        return addMonths(date, n);
    case Interval::Week:
        return Date(fromLinearSeconds(linearSeconds(date.serial()) + n * 7 * kSecondsPerDay));
    case Interval::Weekday:
    case Interval::Day:
        return Date(fromLinearSeconds(linearSeconds(date.serial()) + n * kSecondsPerDay));
    case Interval::Hour:
        return Date(fromLinearSeconds(linearSeconds(date.serial()) + n * 3600));
    case Interval::Minute:
        return Date(fromLinearSeconds(linearSeconds(date.serial()) + n * 60));
    case Interval::Second:
        return Date(fromLinearSeconds(linearSeconds(date.serial()) + n));
    }
    return date;
}

// "m" is months and "n" minutes; case and outer blanks are ignored, unknown codes raise error 5.
static Interval intervalOf(const QString &code)
{
    const QString c = code.trimmed().toLower();
    if (c == QLatin1String("yyyy")) return Interval::Year;
    if (c == QLatin1String("q")) return Interval::Quarter;
    if (c == QLatin1String("m")) return Interval::Month;
    if (c == QLatin1String("ww")) return Interval::Week;
    if (c == QLatin1String("w")) return Interval::Weekday;
    if (c == QLatin1String("d") || c == QLatin1String("y")) return Interval::Day;
    if (c == QLatin1String("h")) return Interval::Hour;
    if (c == QLatin1String("n")) return Interval::Minute;
    if (c == QLatin1String("s")) return Interval::Second;
    throw RuntimeError{5, QStringLiteral("Invalid procedure call or argument")};
}

Date DateAdd(const QString &interval, double number, Date date)
{
    return DateAdd(intervalOf(interval), number, date);
}

// Except for Weekday, each side is reduced to an absolute count of the unit and the counts are
// subtracted, so 31/12/2023 to 01/01/2024 is one year.
long long DateDiff(Interval interval, Date a, Date b)
{
    const Parts pa = split(a.serial());
    const Parts pb = split(b.serial());
    const QDate da = qdateOf(pa.day);
    const QDate db = qdateOf(pb.day);
    switch (interval) {
    case Interval::Year:
        return db.year() - da.year();
    case Interval::Quarter:
        return (db.year() * 4LL + (db.month() - 1) / 3) - (da.year() * 4LL + (da.month() - 1) / 3);
    case Interval::Month:
        return (db.year() * 12LL + db.month()) - (da.year() * 12LL + da.month());
    case Interval::Week:
        return settimana(pb.day) - settimana(pa.day);
    case Interval::Weekday:
        // Truncates toward zero: 13 days are 1 period, -13 days are -1.
        return (pb.day - pa.day) / 7;
    case Interval::Day:
        return pb.day - pa.day;
    case Interval::Hour:
        return (pb.day * 24 + pb.seconds / 3600) - (pa.day * 24 + pa.seconds / 3600);
    case Interval::Minute:
        return (pb.day * 1440 + pb.seconds / 60) - (pa.day * 1440 + pa.seconds / 60);
    case Interval::Second:
        return (pb.day * kSecondsPerDay + pb.seconds) - (pa.day * kSecondsPerDay + pa.seconds);
    }
    return 0;
}

long long DateDiff(const QString &interval, Date a, Date b)
{
    return DateDiff(intervalOf(interval), a, b);
}

int Year(Date date)
{
    return date.toQDate().year();
}
int Month(Date date)
{
    return date.toQDate().month();
}
int Day(Date date)
{
    return date.toQDate().day();
}
int Hour(Date date)
{
    return static_cast<int>(split(date.serial()).seconds / 3600);
}
int Minute(Date date)
{
    return static_cast<int>(split(date.serial()).seconds / 60 % 60);
}
int Second(Date date)
{
    return static_cast<int>(split(date.serial()).seconds % 60);
}

int Weekday(Date date, int firstDay)
{
    const long long day = split(date.serial()).day;
    // Day 0 was a Saturday (7 counting from Sunday).
    const int sundayBased = static_cast<int>(((day % 7 + 7) % 7 + 6) % 7) + 1;
    // An unusable first day counts as Sunday, which keeps the result in 1..7. With vbMonday a
    // Sunday gives (1 - 2 + 7) % 7 + 1 = 7.
    if (firstDay < 1 || firstDay > 7) firstDay = vbSunday;
    return (sundayBased - firstDay + 7) % 7 + 1;
}

Date Today()
{
    return Date::fromQDate(QDate::currentDate());
}

Date Now()
{
    // One clock reading serves both date and time, so they cannot fall on different sides of
    // midnight.
    const QDateTime now = QDateTime::currentDateTime();
    const QTime t = now.time();
    return Date(join(Date::fromQDate(now.date()).day(), t.hour() * 3600LL + t.minute() * 60 + t.second()));
}

namespace
{

bool parseTime(const QString &text, long long &seconds)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2})[:.](\\d{1,2})(?:[:.](\\d{1,2}))?$"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return false;
    const int h = m.captured(1).toInt();
    const int n = m.captured(2).toInt();
    const int s = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    if (h > 23 || n > 59 || s > 59) return false;
    seconds = h * 3600LL + n * 60 + s;
    return true;
}

bool parseDay(const QString &text, long long &day)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2})([/\\-.])(\\d{1,2})(?:\\2(\\d{1,4}))?$"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return false;
    const int d = m.captured(1).toInt();
    const int mo = m.captured(3).toInt();
    int y = 0;
    if (m.captured(4).isEmpty()) {
        y = QDate::currentDate().year();
    } else {
        const QString ys = m.captured(4);
        if (ys.size() == 3) return false;
        y = ys.toInt();
        // Only one or two typed digits use the window; "0050" stays 50 and is refused below.
        if (ys.size() <= 2) y = windowYear(y);
        if (y < 100) return false;
    }
    // Typed dates do not roll over: 31/4 is refused. The month is checked first because
    // DaysInMonth needs a valid one.
    if (mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo)) return false;
    day = serialOf(y, mo, d);
    return true;
}

bool parseDate(const QString &text, double &serial)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    const QStringList parts = t.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    long long day = 0;
    long long seconds = 0;
    if (parts.size() == 1) {
        // The day is tried before the time, so "8.10" is 8 October of this year, while "8.30"
        // fails as a day and becomes 08:30.
        if (parseDay(parts[0], day)) {
            serial = static_cast<double>(day);
            return true;
        }
        if (parseTime(parts[0], seconds)) {
            serial = join(0, seconds);
            return true;
        }
        return false;
    }
    if (parts.size() == 2 && parseDay(parts[0], day) && parseTime(parts[1], seconds)) {
        serial = join(day, seconds);
        return true;
    }
    return false;
}

} // namespace

bool IsDate(const QString &text)
{
    double s = 0;
    return parseDate(text, s);
}

Date CDate(const QString &text)
{
    double s = 0;
    if (!parseDate(text, s)) throw mismatch();
    return Date(s);
}

} // namespace vb
