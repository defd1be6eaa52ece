#pragma once
#include <QDate>
#include <QString>
#include <compare>

namespace vb
{

// A date as the runtime keeps it: days counted from 30/12/1899 (day 0), the fraction being the
// time of day. Databases store the same serial, so the value converts losslessly both ways.
class Date
{
  public:
    constexpr Date() = default;
    constexpr explicit Date(double serial) : m_serial(serial) {}

    constexpr double serial() const { return m_serial; }
    // The whole day number (the time of day dropped), as SQL compares dates.
    long day() const;
    // The fraction of the day, 0 <= t < 1.
    double timeOfDay() const;
    // The same day at midnight.
    Date dateOnly() const { return Date(static_cast<double>(day())); }

    QDate toQDate() const;
    static Date fromQDate(const QDate &date);

    friend constexpr bool operator==(Date a, Date b) { return a.m_serial == b.m_serial; }
    friend constexpr auto operator<=>(Date a, Date b) { return a.m_serial <=> b.m_serial; }

  private:
    double m_serial = 0;
};

// Days the stored data gives a meaning of its own.
inline constexpr long kFirstDay = 2;     // 01/01/1900: ordering rows, "from the beginning"
inline constexpr long kLastDay = 109574; // 31/12/2199: manual current prices, "to the end"
inline constexpr long kNoDay = 99999;    // "no date found" in minimum searches

// Week is the runtime's "ww" (a calendar week), Weekday its "w" (in DateAdd a day, in DateDiff a
// whole 7-day period).
enum class Interval { Year, Quarter, Month, Week, Weekday, Day, Hour, Minute, Second };

// Weekday numbering: 1 = Sunday … 7 = Saturday unless another first day is given.
enum WeekdayStart : int { vbSunday = 1, vbMonday = 2 };

// Year, month and day out of range roll over (month 13 is January of the next year, day 0 is the
// last day of the previous month); years 0-29 mean 2000-2029 and 30-99 mean 1930-1999.
Date DateSerial(int year, int month, int day);
Date TimeSerial(int hour, int minute, int second);

// Adds a number of intervals. Months and years keep the day, clamped to the end of the target
// month (31/01 plus one month is 28/02 or 29/02). Fractions of days, months and years are dropped
// as the runtime does (rounded to the nearest whole number).
Date DateAdd(Interval interval, double number, Date date);
// The runtime's interval codes: "yyyy", "q", "m", "ww", "w", "y", "d", "h", "n", "s".
Date DateAdd(const QString &interval, double number, Date date);
// Interval boundaries crossed going from a to b (negative when b is earlier): Week counts the
// Sundays after a up to b, Weekday the whole 7-day periods between them.
long long DateDiff(Interval interval, Date a, Date b);
long long DateDiff(const QString &interval, Date a, Date b);

int Year(Date date);
int Month(Date date);
int Day(Date date);
int Hour(Date date);
int Minute(Date date);
int Second(Date date);
int Weekday(Date date, int firstDay = vbSunday);

// Days in the given month.
int DaysInMonth(int year, int month);
bool IsLeapYear(int year);

// The clock; screens read it and hand it to engines as a parameter.
Date Today();
Date Now();

// A date typed as text: "d/m/yy", "dd/mm/yyyy", with "/", "-" or "." between the parts, an
// optional time "hh:mm[:ss]" after a blank, or a time alone. Two-digit years follow the window of
// DateSerial.
bool IsDate(const QString &text);
// Raises RuntimeError 13 on a text that is not a date.
Date CDate(const QString &text);

} // namespace vb
