/*
 * Offers the runtime's string functions on top of QString, turning their 1-based positions into
 * Qt's 0-based ones and absorbing counts and starts that are out of range. It also converts text
 * to and from code page 1252 and filters control characters. Both conversions share kHigh, which
 * is searched by character when writing and indexed by byte when reading. No state is kept between
 * calls.
 */
#include "platform/vb/Strings.h"

#include <QList>

#include <algorithm>
#include <array>

namespace vb
{

QString LTrim(const QString &s)
{
    // Cuts U+0020 alone; tabs, line breaks and no-break spaces stay, unlike with QString::trimmed.
    qsizetype i = 0;
    while (i < s.size() && s[i] == QLatin1Char(' '))
        ++i;
    return s.mid(i);
}

QString RTrim(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char(' '))
        --n;
    return s.left(n);
}

QString Trim(const QString &s)
{
    return LTrim(RTrim(s));
}

QString Left(const QString &s, int length)
{
    // Tested first because QString::left returns the whole string for a negative length.
    return length <= 0 ? QString() : s.left(length);
}

QString Right(const QString &s, int length)
{
    return length <= 0 ? QString() : s.right(length);
}

QString Mid(const QString &s, int start, int length)
{
    // A start below 1 moves to 1 without shortening the length: start -1, length 2 on "abcd" gives
    // "ab".
    if (start < 1) start = 1;
    if (start > s.size()) return QString();
    return length < 0 ? s.mid(start - 1) : s.mid(start - 1, length);
}

QString UCase(const QString &s)
{
    return s.toUpper();
}
QString LCase(const QString &s)
{
    return s.toLower();
}
int Len(const QString &s)
{
    return static_cast<int>(s.size());
}

int InStr(const QString &s, const QString &what, int start)
{
    if (start < 1) start = 1;
    // One past the end is still a valid start, so an empty search text in "abc" gives 4 from 4,
    // but 0 from 5.
    if (start > s.size() + 1) return 0;
    if (what.isEmpty()) return start;
    const qsizetype at = s.indexOf(what, start - 1, Qt::CaseSensitive);
    return at < 0 ? 0 : static_cast<int>(at) + 1;
}

QString Space(int count)
{
    return count > 0 ? QString(count, QLatin1Char(' ')) : QString();
}

QString StringOf(int count, QChar c)
{
    return count > 0 ? QString(count, c) : QString();
}

namespace
{

// 0x80..0x9F of code page 1252; 0 marks the five unassigned bytes (kept as the C1 control).
constexpr std::array<char16_t, 32> kHigh = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

} // namespace

QByteArray toCp1252(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // These characters equal their byte. A C1 control whose byte is assigned, such as U+0080,
        // must not pass, as it would read back as the euro sign; it becomes "?".
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF) || (c >= 0x80 && c <= 0x9F && kHigh[c - 0x80] == 0)) {
            out.append(static_cast<char>(c));
            continue;
        }
        const auto it = std::find(kHigh.begin(), kHigh.end(), c);
        if (c != 0 && it != kHigh.end()) {
            out.append(static_cast<char>(0x80 + (it - kHigh.begin())));
        } else {
            out.append('?');
            // A surrogate pair is one character, written once.
            if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
        }
    }
    return out;
}

QString fromCp1252(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char b : bytes) {
        // Where char is signed, bytes from 0x80 up are negative and would miss the table range
        // without this cast.
        const auto u = static_cast<unsigned char>(b);
        if (u >= 0x80 && u <= 0x9F && kHigh[u - 0x80] != 0)
            out.append(QChar(kHigh[u - 0x80]));
        else
            out.append(QChar(static_cast<char16_t>(u)));
    }
    return out;
}

QString WithoutControls(const QString &text, ControlFilter how)
{
    using Breaks = ControlFilter::Breaks;
    QString out;
    out.reserve(text.size());
    // Works on code points so that a character outside the BMP is judged by its own category, not
    // as two surrogates.
    const QList<uint> points = text.toUcs4();
    for (qsizetype i = 0; i < points.size(); ++i) {
        const char32_t c = points[i];
        const bool cr = c == U'\r';
        const bool crLf = cr || c == U'\n';
        // Breaks and tabs are settled before the switch, where CR, LF and tab would be dropped as
        // controls.
        if (crLf || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
            if (how.breaks == Breaks::LineFeed) {
                // CR LF counts as one break: "a\r\n\nb" gives "a\n\nb".
                if (cr && i + 1 < points.size() && points[i + 1] == U'\n') ++i;
                out += QLatin1Char('\n');
                continue;
            }
            // Kept, CR and LF stay as written and the separators, being no control, stay too.
            if (how.breaks == Breaks::Keep) out += QString::fromUcs4(&c, 1);
            continue;
        }
        if (c == U'\t') {
            if (how.tabAsBlank) out += QLatin1Char(' ');
            continue;
        }
        switch (QChar::category(c)) {
        case QChar::Other_Control:
            break;
        case QChar::Other_Format:
            if (!how.dropFormat) out += QString::fromUcs4(&c, 1);
            break;
        case QChar::Separator_Space:
            out += how.spacesAsBlanks ? QString(QLatin1Char(' ')) : QString::fromUcs4(&c, 1);
            break;
        default:
            out += QString::fromUcs4(&c, 1);
        }
    }
    return out;
}

} // namespace vb
