/*
 * Turns numbers, dates and variants into text under a mask, with Italian separators, and turns
 * text and values back into numbers. Format tries its cases in a fixed order: non-finite values,
 * the general form, plain digit masks on a fast path, named masks, date masks, and the tokenized
 * number masks last. Both numeric paths begin with 15 significant decimal digits and round halves
 * away from zero, and they must give the same text for the same mask. Parsed masks are cached per
 * thread. The conversions raise a mismatch for text that is no number and an overflow for values
 * out of range.
 */
#include "platform/vb/Format.h"

#include <QHash>
#include <QStringList>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace vb
{

namespace
{

// Also read by parseLocaleNumber, while formatSimple writes its separators as plain characters; a
// change of convention has to reach both.
constexpr QChar kDecimal = QLatin1Char(',');
constexpr QChar kThousands = QLatin1Char('.');

RuntimeError mismatch()
{
    return RuntimeError{13, QStringLiteral("Type mismatch")};
}
RuntimeError overflow()
{
    return RuntimeError{6, QStringLiteral("Overflow")};
}

// ---------------------------------------------------------------------------------------------
// A non-negative number as decimal text: digits with the decimal point after `point` of them
// (point may be <= 0 or beyond the digits). It is built from 15 significant digits, the precision
// the runtime prints doubles with, so rounding decides on what the user would see as the number.
struct Decimal {
    QString digits; // no leading zeros except for zero itself ("0", point 1)
    int point = 1;

    static Decimal of(double value)
    {
        // The sign is dropped here and put back by the callers. 1234.5 prints as
        // 1.23450000000000e+03 and ends as digits "12345" with point 4.
        Decimal d;
        value = std::fabs(value);
        // Infinity and NaN have no digits to take; Format and CStr deal with them before coming
        // here.
        if (value == 0 || !std::isfinite(value)) {
            d.digits = QStringLiteral("0");
            return d;
        }
        // to_chars, unlike printf, ignores the C library's locale, which may use a decimal comma.
        char buf[40];
        // One digit before the point and 14 after it make the 15. The last byte of the buffer
        // stays free for the terminator that atoi needs.
        const auto written =
            std::to_chars(buf, buf + sizeof buf - 1, value, std::chars_format::scientific, 14);
        *written.ptr = '\0';
        // buf: d.dddddddddddddde[+-]xx
        QString mant;
        const char *p = buf;
        for (; *p && *p != 'e'; ++p)
            if (*p != '.') mant.append(QLatin1Char(*p));
        const int exp = std::atoi(p + 1);
        // CStr derives the number of decimals from the digit count, so trailing zeros must go.
        while (mant.size() > 1 && mant.endsWith(QLatin1Char('0')))
            mant.chop(1);
        d.digits = mant;
        // The exponent counts from behind the first digit, point from in front of it: 0.05 is
        // 5e-02, so point is -1.
        d.point = exp + 1;
        return d;
    }

    // Rounds to `decimals` places, halves away from zero.
    void round(int decimals)
    {
        // Working on decimal digits makes 1.005 to two places 1.01: digits "1005", point 1, keep
        // 3, and the digit at 3 is a 5. The binary value itself lies slightly below 1.005.
        const int keep = point + decimals; // digits that stay
        if (keep >= digits.size()) return;
        // The first digit lies at least two places beyond the last one kept, so the value is below
        // half a unit: 0.004 to one place has keep -1.
        if (keep < 0) {
            digits = QStringLiteral("0");
            point = 1;
            return;
        }
        // keep may be 0: 0.06 to one place drops its only digit, and the carry below then makes
        // "1" with point 0, which is 0.1.
        const bool up = digits[keep].unicode() >= '5';
        digits.truncate(keep);
        if (up) {
            int i = keep - 1;
            // The carry runs left through nines. If it passes the front, the number gains a digit:
            // 9.99 to one place becomes "100" with point 2.
            while (i >= 0 && digits[i] == QLatin1Char('9')) {
                digits[i] = QLatin1Char('0');
                --i;
            }
            if (i >= 0) {
                digits[i] = QChar(digits[i].unicode() + 1);
            } else {
                digits.prepend(QLatin1Char('1'));
                ++point;
            }
        }
        while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        // Nothing is left when keep was 0 and the dropped digit was below 5; zero has to return to
        // its one form, which isZero tests for.
        if (digits.isEmpty() || digits == QLatin1String("0")) {
            digits = QStringLiteral("0");
            point = 1;
        }
    }

    bool isZero() const { return digits == QLatin1String("0"); }

    QString integerPart() const
    {
        // Values below 1 give an empty text, not "0", so that "#" shows nothing; callers add zeros
        // themselves.
        if (point <= 0 || isZero()) return QString();
        if (point >= digits.size()) return digits + QString(point - digits.size(), QLatin1Char('0'));
        return digits.left(point);
    }

    // Exactly `count` fraction digits (padded with zeros).
    QString fractionPart(int count) const
    {
        QString f;
        if (isZero()) return QString(count, QLatin1Char('0'));
        for (int i = 0; i < count; ++i) {
            // A negative index stands for a zero right after the point: digits "5" with point -1
            // give "05".
            const int idx = point + i;
            f.append(idx >= 0 && idx < digits.size() ? digits[idx] : QLatin1Char('0'));
        }
        return f;
    }

    double toDouble() const
    {
        QString t = QStringLiteral("0.") + digits + QStringLiteral("e") + QString::number(point);
        return t.toDouble();
    }
};

// ---------------------------------------------------------------------------------------------
// Mask tokens shared by number and date masks: quoted text and backslash escapes are literal.
struct Token {
    // A Code token holds exactly one character, so its text[0] exists; a Literal can hold any
    // number, even none.
    enum Kind { Literal, Code } kind;
    QString text;
};

QList<Token> tokenize(const QString &mask)
{
    QList<Token> out;
    auto literal = [&out](const QString &s) {
        if (!out.isEmpty() && out.last().kind == Token::Literal)
            out.last().text += s;
        else
            out.append({Token::Literal, s});
    };
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        if (c == QLatin1Char('"')) {
            const qsizetype end = mask.indexOf(QLatin1Char('"'), i + 1);
            // A quote left open runs to the end of the mask.
            const qsizetype stop = end < 0 ? mask.size() : end;
            literal(mask.mid(i + 1, stop - i - 1));
            i = stop;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < mask.size()) literal(QString(mask[++i]));
        } else {
            out.append({Token::Code, QString(c)});
        }
    }
    return out;
}

// The tokens of a mask, kept for the next call with the same mask: a list fills thousands of cells
// with a handful of masks. The cache forgets everything when it grows past a few dozen masks.
QList<Token> tokensOf(const QString &mask)
{
    // One cache per thread needs no lock. The list is returned by value, so a clear during a
    // nested call leaves the caller's tokens intact.
    thread_local QHash<QString, QList<Token>> cache;
    auto it = cache.constFind(mask);
    if (it != cache.constEnd()) return *it;
    if (cache.size() >= 64) cache.clear();
    return *cache.insert(mask, tokenize(mask));
}

QStringList splitSections(const QString &mask)
{
    QStringList sections;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        if (c == QLatin1Char('"')) quoted = !quoted;
        // Quotes and backslashes are only stepped over here and kept in the text, because tokenize
        // interprets them later.
        if (!quoted && c == QLatin1Char('\\') && i + 1 < mask.size()) {
            current += c;
            current += mask[++i];
            continue;
        }
        if (!quoted && c == QLatin1Char(';')) {
            sections.append(current);
            current.clear();
            continue;
        }
        current += c;
    }
    // Appended even when empty, so there is at least one section and formatNumberMask may read
    // sections[0].
    sections.append(current);
    return sections;
}

bool isDateMask(const QString &mask)
{
    bool hasDate = false;
    const QList<Token> tokens = tokensOf(mask);
    for (const Token &t : tokens) {
        if (t.kind != Token::Code) continue;
        const QChar c = t.text[0].toLower();
        // One digit place makes it a number mask whatever letters stand around it; quoted letters
        // do not count at all.
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) return false;
        if (QStringLiteral("dmyhnswqc").contains(c)) hasDate = true;
    }
    return hasDate;
}

// ---------------------------------------------------------------------------------------------
// Numeric masks.

QString group(const QString &integer)
{
    QString out;
    const qsizetype n = integer.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A separator goes wherever a multiple of three digits is still to come: "1234567" becomes
        // "1.234.567".
        if (i > 0 && (n - i) % 3 == 0) out += kThousands;
        out += integer[i];
    }
    return out;
}

// Formats |value| with one section of a numeric mask.
QString formatSection(double value, const QString &section)
{
    // The mask is measured first, then the value is rounded to its decimals, and only then are the
    // digits laid into the tokens. The sign is lost on the way; formatNumberMask sets it.
    const QList<Token> tokens = tokensOf(section);
    auto isPlaceholder = [](const Token &t) {
        return t.kind == Token::Code && (t.text == QLatin1String("0") || t.text == QLatin1String("#"));
    };

    // Where the integer part ends: the first decimal point.
    qsizetype pointAt = -1;
    for (qsizetype i = 0; i < tokens.size(); ++i)
        if (tokens[i].kind == Token::Code && tokens[i].text == QLatin1String(".")) {
            pointAt = i;
            break;
        }
    const qsizetype intEnd = pointAt < 0 ? tokens.size() : pointAt;

    bool grouping = false;
    bool percent = false;
    int intPlaces = 0, firstZero = -1;
    for (qsizetype i = 0; i < intEnd; ++i) {
        if (isPlaceholder(tokens[i])) {
            // Integer places from the first "0" onward must show a digit. "#,##0" has four places
            // with the zero at index 3, so minInt is 4 - 3 = 1.
            if (tokens[i].text == QLatin1String("0") && firstZero < 0) firstZero = intPlaces;
            ++intPlaces;
        } else if (tokens[i].kind == Token::Code && tokens[i].text == QLatin1String(",")) {
            grouping = true;
        }
    }
    int decPlaces = 0, lastZero = 0;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == Token::Code && tokens[i].text == QLatin1String("%")) percent = true;
        // Without a decimal point intEnd is the token count, so nothing counts as a decimal place.
        if (i > intEnd && isPlaceholder(tokens[i])) {
            ++decPlaces;
            // Decimals after the last "0" are optional: "0.0##" has decPlaces 3 and lastZero 1, so
            // 1.5 gives "1,5" and 1.25 gives "1,25".
            if (tokens[i].text == QLatin1String("0")) lastZero = decPlaces;
        }
    }
    const int minInt = firstZero < 0 ? 0 : intPlaces - firstZero;

    // The percent factor comes before the rounding, so the decimals of the mask apply to the
    // percentage shown.
    Decimal d = Decimal::of(percent ? value * 100 : value);
    d.round(decPlaces);
    QString integer = d.integerPart();
    if (integer.size() < minInt) integer = QString(minInt - integer.size(), QLatin1Char('0')) + integer;
    QString fraction = d.fractionPart(decPlaces);
    while (fraction.size() > lastZero && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);

    QString intText;
    if (grouping) {
        // Grouped digits are written as a whole; literals before the first placeholder stay in
        // front of them, the others behind.
        QString prefix, suffix;
        bool seenPlaceholder = false;
        for (qsizetype i = 0; i < intEnd; ++i) {
            const Token &t = tokens[i];
            if (isPlaceholder(t))
                seenPlaceholder = true;
            else if (!(t.kind == Token::Code && t.text == QLatin1String(",")))
                (seenPlaceholder ? suffix : prefix) += t.text;
        }
        intText = prefix + group(integer) + suffix;
    } else {
        // The digits fill the placeholders from the right; whatever is left over goes in at the
        // leftmost one. Literals between placeholders stay where they are ("00:00").
        qsizetype remaining = integer.size();
        int placeholdersLeft = intPlaces;
        for (qsizetype i = intEnd - 1; i >= 0; --i) {
            const Token &t = tokens[i];
            if (!isPlaceholder(t)) {
                intText.prepend(t.text);
            } else if (--placeholdersLeft == 0) {
                // With 12345 in "00:00" the three places on the right take 5, 4 and 3, and the
                // leftmost takes "12", giving "123:45".
                intText.prepend(integer.left(remaining));
                remaining = 0;
            } else if (remaining > 0) {
                intText.prepend(integer[--remaining]);
            }
        }
        // With decimal places only, the whole part still shows; with no digit place at all the
        // section is plain text.
        if (intPlaces == 0 && decPlaces > 0) intText.append(integer);
    }

    QString out = intText;
    if (pointAt >= 0) {
        // Written even when all decimals were optional and dropped: 5 in "0.##" gives "5,".
        out += kDecimal;
        int used = 0;
        for (qsizetype i = pointAt + 1; i < tokens.size(); ++i) {
            const Token &t = tokens[i];
            if (isPlaceholder(t)) {
                if (used < fraction.size()) out += fraction[used];
                // Counts places, not digits, so places behind a trimmed fraction print nothing.
                ++used;
            } else if (t.kind == Token::Code && t.text == QLatin1String(",")) {
                continue;
            } else {
                out += t.text;
            }
        }
    }
    return out;
}

// Asks the finished text, because the rounding of the section decides whether a digit other than
// zero survives.
bool roundsToZero(double value, const QString &section)
{
    const QString digitsOnly = formatSection(value, section);
    for (const QChar c : digitsOnly)
        if (c.isDigit() && c != QLatin1Char('0')) return false;
    return true;
}

QString formatNumberMask(double value, const QString &mask)
{
    const QStringList sections = splitSections(mask);
    // An empty section counts as missing, and the value falls back to the first one.
    auto pick = [&sections](int i) { return i < sections.size() && !sections[i].isEmpty(); };
    // Tests the exact value: 0.001 is not zero here even if the first section will show it as
    // "0,00".
    if (value == 0 && pick(2)) return formatSection(0, sections[2]);
    // The negative section gets the magnitude and no minus; the mask brings its own sign: -5 in
    // "0.00;(0.00)" gives "(5,00)".
    if (value < 0 && pick(1)) return formatSection(-value, sections[1]);
    const QString &section = sections[0];
    QString text = formatSection(value, section);
    // A negative that shows as zero loses its sign.
    if (value < 0 && !roundsToZero(value, section)) text.prepend(QLatin1Char('-'));
    return text;
}

// A non-negative number's 15 significant digits, as the runtime prints it, rounded to `decimals`
// places with halves away from zero: digits[0..n) with the decimal point after `point` of them.
// Zero is the single digit "0" with point 1.
struct RoundedDigits {
    char digits[24] = {'0'};
    int n = 1;
    int point = 1;
    bool zero() const { return n == 1 && digits[0] == '0'; }
};

// Same steps as Decimal::of and Decimal::round on a character buffer, so a change in the rounding
// belongs in both. The argument must be finite and not negative.
RoundedDigits roundedDigits(double a, int decimals)
{
    RoundedDigits r;
    if (a == 0) return r;
    char buf[40];
    const auto written = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 14);
    char *digits = r.digits;
    int n = 0;
    const char *p = buf;
    for (; p < written.ptr && *p != 'e'; ++p)
        if (*p != '.') digits[n++] = *p;
    int exp = 0;
    // from_chars does not accept a leading plus, so it is stepped over; a minus is read.
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), written.ptr, exp);
    int point = exp + 1;
    while (n > 1 && digits[n - 1] == '0')
        --n;
    const int keep = point + decimals;
    if (keep < n) {
        // For a negative keep the value is too small to round up, and n becomes 0.
        const bool up = keep >= 0 && digits[keep] >= '5';
        n = std::max(keep, 0);
        if (up) {
            int i = keep - 1;
            while (i >= 0 && digits[i] == '9')
                digits[i--] = '0';
            if (i >= 0) {
                ++digits[i];
            } else {
                // Makes room for the carried digit; the 24 characters hold the 15 digits and one
                // more.
                std::memmove(digits + 1, digits, size_t(n));
                digits[0] = '1';
                ++n;
                ++point;
            }
        }
        while (n > 0 && digits[n - 1] == '0')
            --n;
        // The buffer of r still holds the old digits, so zero is returned as a fresh object.
        if (n == 0) return RoundedDigits{};
    }
    r.n = n;
    r.point = point;
    return r;
}

// A mask of digit places with thousands commas and at most one decimal point followed by digit
// places only ("#,###,###,##0.00", "#0.000"): the masks of amounts, units and indices, formatted
// straight from the rounded digits with the same rules as formatSection, without tokenizing.
struct SimpleMask {
    int minInt = 0; // integer digits always shown
    bool grouping = false;
    bool point = false;
    int decPlaces = 0;
    int lastZero = 0; // fraction digits always shown
};

// m must come in with its defaults. On false it may be half filled and is not to be used.
bool simpleMask(const QString &mask, SimpleMask &m)
{
    int intPlaces = 0, firstZero = -1, placeholders = 0;
    for (const QChar q : mask) {
        const char16_t c = q.unicode();
        if (!m.point) {
            if (c == u'#' || c == u'0') {
                if (c == u'0' && firstZero < 0) firstZero = intPlaces;
                ++intPlaces;
            } else if (c == u',') {
                m.grouping = true;
            } else if (c == u'.') {
                // A second point, or a comma after the point, falls to the refusal below and
                // leaves the mask to the general path.
                m.point = true;
            } else {
                return false;
            }
        } else if (c == u'#' || c == u'0') {
            ++m.decPlaces;
            if (c == u'0') m.lastZero = m.decPlaces;
        } else {
            return false;
        }
        if (c == u'#' || c == u'0') ++placeholders;
    }
    m.minInt = firstZero < 0 ? 0 : intPlaces - firstZero;
    return placeholders > 0;
}

// Format admits only values below 1e30 and masks under 40 characters, which keeps the digits
// within the fixed buffers here.
QString formatSimple(double value, const SimpleMask &m)
{
    const RoundedDigits r = roundedDigits(std::fabs(value), m.decPlaces);
    const char *digits = r.digits;
    const int n = r.n, point = r.point;
    const bool zero = r.zero();
    char integer[64];
    int ni = 0;
    if (!zero && point > 0)
        for (int i = 0; i < point && ni < 48; ++i)
            integer[ni++] = i < n ? digits[i] : '0';
    char out[96];
    int no = 0;
    bool nonZero = false;
    // Places forced by "0": 7 in "000" has one digit, so two zeros go in front.
    const int pad = std::max(0, m.minInt - ni);
    const int total = pad + ni;
    for (int i = 0; i < total; ++i) {
        if (m.grouping && i > 0 && (total - i) % 3 == 0) out[no++] = '.';
        const char c = i < pad ? '0' : integer[i - pad];
        // Only digits really written count, so -0.004 in "0.00" is "0,00" without a minus.
        nonZero = nonZero || c != '0';
        out[no++] = c;
    }
    if (m.point) {
        out[no++] = ',';
        char fraction[32];
        int nf = 0;
        for (int i = 0; i < m.decPlaces && i < 30; ++i) {
            const int idx = point + i;
            fraction[nf++] = !zero && idx >= 0 && idx < n ? digits[idx] : '0';
        }
        // Optional zeros fall away down to lastZero, the same as in formatSection.
        while (nf > m.lastZero && fraction[nf - 1] == '0')
            --nf;
        for (int i = 0; i < nf; ++i) {
            nonZero = nonZero || fraction[i] != '0';
            out[no++] = fraction[i];
        }
    }
    QString text = QString::fromLatin1(out, no);
    // A negative that shows as zero loses its sign.
    if (value < 0 && nonZero) text.prepend(QLatin1Char('-'));
    return text;
}

// ---------------------------------------------------------------------------------------------
// Date masks.

const std::array<const char *, 12> kMonths = {"gennaio",   "febbraio", "marzo",    "aprile",
                                              "maggio",    "giugno",   "luglio",   "agosto",
                                              "settembre", "ottobre",  "novembre", "dicembre"};
// Sunday comes first, to match Weekday(date) - 1. The accents need UTF-8, and the cut to three
// letters is done after decoding, on characters and not on bytes.
const std::array<const char *, 7> kDays = {"domenica", "lunedì",  "martedì", "mercoledì",
                                           "giovedì",  "venerdì", "sabato"};

QString two(int n)
{
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

// The runtime's dates run from 01/01/100 to 31/12/9999: a number beyond is no date to show.
void checkDateRange(Date date)
{
    const double s = date.serial();
    // Written as a negation so that NaN is refused too. Day -657434 is 01/01/100 and day 2958465
    // is 31/12/9999; the open bounds leave room for their time of day.
    if (!(s > -657435.0 && s < 2958466.0)) throw overflow();
}

QString formatDateMask(Date date, const QString &mask)
{
    checkDateRange(date);
    const QList<Token> tokens = tokensOf(mask);
    QString out;
    bool afterHour = false; // an "m" right after hours means minutes
    for (qsizetype i = 0; i < tokens.size();) {
        const Token &t = tokens[i];
        if (t.kind == Token::Literal) {
            out += t.text;
            ++i;
            continue;
        }
        const QChar c = t.text[0];
        const QChar lc = c.toLower();
        qsizetype run = 1;
        // Letters of either case make one run, and the length of the run chooses the form.
        while (i + run < tokens.size() && tokens[i + run].kind == Token::Code &&
               tokens[i + run].text[0].toLower() == lc)
            ++run;
        i += run;
        const int n = static_cast<int>(run);
        switch (lc.unicode()) {
        // More than four letters mean the short date, made by a nested call.
        case 'd':
            if (n == 1)
                out += QString::number(Day(date));
            else if (n == 2)
                out += two(Day(date));
            else if (n == 3)
                out += QString::fromUtf8(kDays[Weekday(date) - 1]).left(3);
            else if (n == 4)
                out += QString::fromUtf8(kDays[Weekday(date) - 1]);
            else
                out += formatDateMask(date, QStringLiteral("dd/mm/yyyy"));
            afterHour = false;
            break;
        case 'm':
            // In "hh:mm" the mm is minutes, in "dd/mm" the month. Three or more letters are the
            // month name even after hours.
            if (afterHour && n <= 2) {
                out += n == 1 ? QString::number(Minute(date)) : two(Minute(date));
            } else if (n == 1) {
                out += QString::number(Month(date));
            } else if (n == 2) {
                out += two(Month(date));
            } else if (n == 3) {
                out += QString::fromLatin1(kMonths[Month(date) - 1]).left(3);
            } else {
                out += QString::fromLatin1(kMonths[Month(date) - 1]);
            }
            afterHour = false;
            break;
        case 'y':
            // One letter gives the day of the year, two or three the year's last two digits.
            if (n == 1)
                out += QString::number(date.toQDate().dayOfYear());
            else if (n <= 3)
                out += two(Year(date) % 100);
            else
                out += QString::number(Year(date)).rightJustified(4, QLatin1Char('0'));
            afterHour = false;
            break;
        case 'h':
            out += n == 1 ? QString::number(Hour(date)) : two(Hour(date));
            afterHour = true;
            break;
        case 'n':
            out += n == 1 ? QString::number(Minute(date)) : two(Minute(date));
            afterHour = false;
            break;
        case 's':
            out += n == 1 ? QString::number(Second(date)) : two(Second(date));
            afterHour = false;
            break;
        // Weeks start on Sunday and week 1 holds 1 January. In 2024 that was a Monday (2), so 7
        // January gives (7 + 2 - 2) / 7 + 1 = 2. The range check keeps the year at 100 or more, so
        // DateSerial does not apply its two-digit window.
        case 'w':
            out +=
                n == 1
                    ? QString::number(Weekday(date))
                    : QString::number(
                          (date.toQDate().dayOfYear() + Weekday(DateSerial(Year(date), 1, 1)) - 2) / 7 + 1);
            afterHour = false;
            break;
        case 'q':
            out += QString::number((Month(date) - 1) / 3 + 1);
            afterHour = false;
            break;
        case 'c':
            out += Format(date);
            afterHour = false;
            break;
        default:
            // Separators keep an "m" after hours a minute (hh:mm).
            out += QString(n, c);
            break;
        }
    }
    return out;
}

QString generalDate(Date date)
{
    checkDateRange(date);
    // Taken from whole seconds, so a remainder below half a second shows no time. Day 0 with a
    // time prints as the time alone, day 0 at midnight as a date.
    const bool hasTime = date.timeOfDay() != 0;
    const bool hasDay = date.day() != 0;
    if (!hasTime) return formatDateMask(date, QStringLiteral("dd/mm/yyyy"));
    if (!hasDay) return formatDateMask(date, QStringLiteral("hh:nn:ss"));
    return formatDateMask(date, QStringLiteral("dd/mm/yyyy hh:nn:ss"));
}

// Named formats written as masks.
QString namedMask(const QString &mask, bool &isDate)
{
    const QString m = mask.trimmed().toLower();
    isDate = false;
    if (m == QLatin1String("standard")) return QStringLiteral("#,##0.00");
    if (m == QLatin1String("fixed")) return QStringLiteral("0.00");
    if (m == QLatin1String("percent")) return QStringLiteral("0.00%");
    // Holds for the names returned before the reset below; an empty result with isDate false means
    // the mask is no name.
    isDate = true;
    if (m == QLatin1String("short date")) return QStringLiteral("dd/mm/yyyy");
    if (m == QLatin1String("medium date")) return QStringLiteral("dd-mmm-yy");
    if (m == QLatin1String("long date")) return QStringLiteral("dddd d mmmm yyyy");
    if (m == QLatin1String("short time")) return QStringLiteral("hh:nn");
    if (m == QLatin1String("medium time") || m == QLatin1String("long time"))
        return QStringLiteral("hh:nn:ss");
    isDate = false;
    return QString();
}

// ---------------------------------------------------------------------------------------------
// Reading numbers typed under the Italian locale.

bool parseLocaleNumber(const QString &text, double &out)
{
    // Reads from left to right: parentheses, radix prefix, sign, digits, exponent, trailing sign.
    // Whatever is left over refuses the text, and out is written only on success.
    QString t = text.trimmed();
    if (t.isEmpty()) return false;
    bool negative = false;
    if (t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')'))) {
        negative = true;
        t = t.mid(1, t.size() - 2).trimmed();
    }
    if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive) ||
        t.startsWith(QLatin1String("&O"), Qt::CaseInsensitive)) {
        bool ok = false;
        const int base = t[1].toUpper() == QLatin1Char('H') ? 16 : 8;
        const qlonglong v = t.mid(2).toLongLong(&ok, base);
        if (!ok) return false;
        out = negative ? -double(v) : double(v);
        return true;
    }
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
        // Each sign flips what came before, so "(5)" is -5 and "(-5)" is 5.
        negative = negative != (t[i] == QLatin1Char('-'));
        ++i;
        while (i < t.size() && t[i] == QLatin1Char(' '))
            ++i;
    }
    const auto digitAt = [&t](qsizetype k) {
        return k >= 0 && k < t.size() && t[k] >= QLatin1Char('0') && t[k] <= QLatin1Char('9');
    };
    QString plain;
    int digits = 0;
    bool decimal = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isDigit() && c.unicode() < 128) {
            plain += c;
            ++digits;
        } else if (c == kThousands && !decimal) {
            // A thousands point stands after a digit and before a group of exactly three: "1.61",
            // "482." or "1..234" is no number, not 161, 482 or 1234.
            if (!digitAt(i - 1) || !digitAt(i + 1) || !digitAt(i + 2) || !digitAt(i + 3) || digitAt(i + 4))
                return false;
        } else if (c == kDecimal && !decimal) {
            decimal = true;
            plain += QLatin1Char('.');
        } else {
            break;
        }
    }
    // Refuses a lone sign or comma.
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E') || t[i] == QLatin1Char('d') ||
                         t[i] == QLatin1Char('D'))) {
        QString exp = QStringLiteral("e");
        ++i;
        if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) exp += t[i++];
        int expDigits = 0;
        while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
            exp += t[i++];
            ++expDigits;
        }
        // An exponent letter without digits spoils the whole text here, while Val just ignores it.
        if (expDigits == 0) return false;
        plain += exp;
    }
    // A sign may also follow the number.
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')) && i == t.size() - 1) {
        negative = negative != (t[i] == QLatin1Char('-'));
        ++i;
    }
    if (i != t.size()) return false;
    bool ok = false;
    const double v = plain.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return false;
    out = negative ? -v : v;
    return true;
}

} // namespace

bool TryCDbl(const QString &text, double &out)
{
    return parseLocaleNumber(text, out);
}

QString Format(double value, const QString &mask)
{
    // An infinite or undefined result is never shown as a figure: it prints as CStr names it.
    if (!std::isfinite(value)) return CStr(value);
    if (mask.isEmpty() || mask.compare(QLatin1String("General Number"), Qt::CaseInsensitive) == 0)
        return CStr(value);
    SimpleMask simple;
    // May come before the named masks because names contain letters, which simpleMask refuses. The
    // two limits protect the buffers of formatSimple.
    if (std::fabs(value) < 1e30 && mask.size() < 40 && simpleMask(mask, simple))
        return formatSimple(value, simple);
    bool dateNamed = false;
    const QString named = namedMask(mask, dateNamed);
    if (dateNamed) return formatDateMask(Date(value), named);
    if (!named.isEmpty()) return formatNumberMask(value, named);
    // A number under a date mask is taken as a date serial.
    if (isDateMask(mask)) return formatDateMask(Date(value), mask);
    return formatNumberMask(value, mask);
}

bool IsNumberMask(const QString &mask)
{
    if (mask.trimmed().isEmpty()) return false;
    if (mask.compare(QLatin1String("General Number"), Qt::CaseInsensitive) == 0) return true;
    // Checks names and date letters in the order Format does, so that both agree on which masks
    // are dates.
    bool dateNamed = false;
    if (!namedMask(mask, dateNamed).isEmpty()) return !dateNamed;
    if (isDateMask(mask)) return false;
    for (const Token &t : tokensOf(mask))
        if (t.kind == Token::Code && (t.text[0] == QLatin1Char('0') || t.text[0] == QLatin1Char('#')))
            return true;
    return false;
}

QString Format(Date value, const QString &mask)
{
    if (mask.isEmpty()) return generalDate(value);
    if (mask.compare(QLatin1String("General Number"), Qt::CaseInsensitive) == 0)
        return Format(value.serial(), mask);
    bool dateNamed = false;
    const QString named = namedMask(mask, dateNamed);
    if (dateNamed) return formatDateMask(value, named);
    // Under a number mask a date prints its serial: noon on 01/01/2024 in "0.00" is "45292,50".
    if (named.isEmpty() && isDateMask(mask)) return formatDateMask(value, mask);
    return Format(value.serial(), mask);
}

QString Format(const Variant &value, const QString &mask)
{
    switch (value.type()) {
    case Variant::Type::Empty:
    case Variant::Type::Null:
        return QString();
    case Variant::Type::Date:
        return Format(value.toDate(), mask);
    case Variant::Type::Long:
    case Variant::Type::Double:
        return Format(value.toDouble(), mask);
    case Variant::Type::String: {
        const QString text = value.toString();
        double number = 0;
        // The number reading is tried before the date; text that is neither comes back unchanged,
        // whatever the mask.
        if (parseLocaleNumber(text, number)) return Format(number, mask);
        if (IsDate(text)) return Format(CDate(text), mask);
        return text;
    }
    }
    return QString();
}

// The same steps as Decimal's (15 significant digits, halves away from zero), on a character
// buffer: prices and amounts are rounded once per lookup and per row.
double FormatRound(double value, int decimals)
{
    if (!std::isfinite(value)) return value;
    const RoundedDigits d = roundedDigits(std::fabs(value), decimals);
    // A negative that rounds away comes back as -0.0.
    if (d.zero()) return value < 0 ? -0.0 : 0.0;
    const int n = d.n, point = d.point;
    const char *digits = d.digits;
    // "0.<digits>e<point>", read back as the nearest double.
    char text[48] = {'0', '.'};
    // 2.345 to two places gives digits "235" with point 1, written as "0.235e1" and read back as
    // 2.35.
    std::memcpy(text + 2, digits, size_t(n));
    char *q = text + 2 + n;
    *q++ = 'e';
    q = std::to_chars(q, text + sizeof text, point).ptr;
    double r = 0;
    // Rounding the 15 digits up can pass the largest double; the value itself is then the answer,
    // being far too large to have decimals.
    if (std::from_chars(text, q, r).ec != std::errc()) return value;
    return value < 0 ? -r : r;
}

long CLng(double value)
{
    // Halves go to the even number in the default rounding mode, unlike FormatRound: 2.5 gives 2
    // here and 3 there.
    const double r = std::nearbyint(value);
    // Tested after rounding, so 2147483647.4 passes and 2147483647.5 overflows. The bounds are
    // spelled out because long may have 64 bits. NaN fails the test too.
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) throw overflow();
    return static_cast<long>(r);
}

int CInt(double value)
{
    const double r = std::nearbyint(value);
    if (!(r >= -32768.0 && r <= 32767.0)) throw overflow();
    return static_cast<int>(r);
}

int CInt(const Variant &value)
{
    return CInt(CDbl(value));
}
long CLng(const Variant &value)
{
    return CLng(CDbl(value));
}

double CDbl(const Variant &value)
{
    // Text goes through the Italian reading, so "1,5" is 1.5; other variants use their own
    // conversion.
    if (value.isText()) {
        double d = 0;
        if (!parseLocaleNumber(value.toString(), d)) throw mismatch();
        return d;
    }
    return value.toDouble();
}

float CSng(double value)
{
    // Infinity and NaN pass through; a finite value beyond the range of float has no defined cast
    // and is refused first.
    if (std::isfinite(value) && std::fabs(value) > 3.402823466e38) throw overflow();
    return static_cast<float>(value);
}

// Rounds down: -2.5 gives -3, where Fix gives -2.
double Int(double value)
{
    return std::floor(value);
}
double Fix(double value)
{
    return std::trunc(value);
}

// Reads as much of the start as makes a number and returns 0 when nothing does, without raising an
// error. Its decimal sign is the point, so "1,5" is 1 and "12.5abc" is 12.5.
double Val(const QString &text)
{
    // Blanks, tabs and line feeds are skipped anywhere in the number.
    QString t;
    for (const QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') &&
            c != QLatin1Char('\r'))
            t += c;
    if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive) ||
        t.startsWith(QLatin1String("&O"), Qt::CaseInsensitive)) {
        const bool hex = t[1].toUpper() == QLatin1Char('H');
        qsizetype i = 2;
        QString digits;
        while (i < t.size() && (hex ? QStringLiteral("0123456789abcdefABCDEF").contains(t[i])
                                    : QStringLiteral("01234567").contains(t[i])))
            digits += t[i++];
        bool ok = false;
        const qulonglong v = digits.toULongLong(&ok, hex ? 16 : 8);
        // A prefix without digits, or a value beyond 64 bits, counts as 0.
        if (!ok) return 0;
        // As the runtime's literals: up to 16 bits a signed Integer, up to 32 bits (or with a final
        // "&") a signed Long, so "&HFFFF" is -1.
        const bool asLong = i < t.size() && t[i] == QLatin1Char('&');
        // "&HFFFF&" passes this line by and stays 65535.
        if (!asLong && v <= 0xFFFF) return static_cast<std::int16_t>(v);
        if (v <= 0xFFFFFFFF) return static_cast<std::int32_t>(v);
        return static_cast<double>(v);
    }
    QString plain;
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) plain += t[i++];
    bool point = false;
    int digits = 0;
    for (; i < t.size(); ++i) {
        if (t[i].isDigit() && t[i].unicode() < 128) {
            plain += t[i];
            ++digits;
        } else if (t[i] == QLatin1Char('.') && !point) {
            point = true;
            plain += t[i];
        } else {
            break;
        }
    }
    if (digits == 0) return 0;
    // The exponent counts only with digits behind it: "5d2" is 500, "5e" is 5.
    if (i < t.size() && QStringLiteral("eEdD").contains(t[i])) {
        QString exp = QStringLiteral("e");
        qsizetype j = i + 1;
        if (j < t.size() && (t[j] == QLatin1Char('+') || t[j] == QLatin1Char('-'))) exp += t[j++];
        int expDigits = 0;
        while (j < t.size() && t[j].isDigit() && t[j].unicode() < 128) {
            exp += t[j++];
            ++expDigits;
        }
        if (expDigits > 0) plain += exp;
    }
    bool ok = false;
    const double v = plain.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

// Uses the same reader as CDbl, so true here means that CDbl accepts the text.
bool IsNumeric(const QString &text)
{
    double d = 0;
    return parseLocaleNumber(text, d);
}

bool IsNumeric(const Variant &value)
{
    switch (value.type()) {
    case Variant::Type::Null:
    // A date is refused although it is kept as a number; Empty falls to the default and counts as
    // numeric.
    case Variant::Type::Date:
        return false;
    case Variant::Type::String:
        return IsNumeric(value.toString());
    default:
        return true;
    }
}

QString CStr(double value)
{
    if (value == 0) return QStringLiteral("0");
    if (!std::isfinite(value))
        return std::isnan(value) ? QStringLiteral("NaN")
                                 : (value < 0 ? QStringLiteral("-Inf") : QStringLiteral("Inf"));
    Decimal d = Decimal::of(value);
    const QString sign = value < 0 ? QStringLiteral("-") : QString();
    const int exp10 = d.point - 1;
    // Plain notation reaches from 0.00001 up to 15 integer digits; 1e15 becomes "1E+15" and
    // 0.000001 becomes "1E-06".
    if (exp10 >= 15 || exp10 < -5) {
        QString mant = d.digits.left(1);
        if (d.digits.size() > 1) mant += kDecimal + d.digits.mid(1);
        return sign + mant + QStringLiteral("E") + (exp10 < 0 ? QStringLiteral("-") : QStringLiteral("+")) +
               QString::number(std::abs(exp10)).rightJustified(2, QLatin1Char('0'));
    }
    QString integer = d.integerPart();
    if (integer.isEmpty()) integer = QStringLiteral("0");
    // For 0.05, digits "5" and point -1 give 1 + 1 = 2 decimals; for 1200 the difference is
    // negative and none are shown.
    const int fracDigits = std::max(0, static_cast<int>(d.digits.size()) - d.point);
    QString text = sign + integer;
    if (fracDigits > 0) text += kDecimal + d.fractionPart(fracDigits);
    return text;
}

} // namespace vb
