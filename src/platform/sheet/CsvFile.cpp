/*
 * Builds semicolon-separated records in code page 1252 and writes them to a file as a whole. Each
 * field loses its control characters, then passes cellText, then is quoted if needed; quoting must
 * come last, because cellText judges the first character of the bare text. Lines go to the file
 * through writeCsv or are gathered in CountedLines, and both commit only after every write has
 * worked.
 */
#include "platform/sheet/CsvFile.h"

#include "platform/vb/Strings.h"
#include "platform/vb/WholeFile.h"

#include <QRegularExpression>

namespace sheet
{

namespace
{
bool needsQuotes(const QString &field)
{
    for (const QChar c : field)
        if (c == QLatin1Char(';') || c == QLatin1Char('"') || c == QLatin1Char('\r') ||
            c == QLatin1Char('\n'))
            return true;
    return false;
}

// The inner quotes are doubled before the outer ones are added, which must stay single: 5"x
// becomes "5""x".
QString quoted(const QString &field)
{
    QString q = field;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}
} // namespace

QString withoutControls(const QString &text, bool keepLineBreaks)
{
    vb::ControlFilter how;
    how.breaks = keepLineBreaks ? vb::ControlFilter::Breaks::Keep : vb::ControlFilter::Breaks::Drop;
    how.tabAsBlank = true;
    return vb::WithoutControls(text, how);
}

// The text's own question marks are subtracted: "Sì? Ω" gives two in the bytes and one in the
// text, so one is counted. The count is added to `unmappable`, which the caller must start at
// zero.
QByteArray toCp1252(const QString &text, int *unmappable)
{
    const QByteArray bytes = vb::toCp1252(text);
    if (unmappable) *unmappable += static_cast<int>(bytes.count('?') - text.count(QLatin1Char('?')));
    return bytes;
}

QString cellText(const QString &field)
{
    // Tests the shape only: signs, digits, dots and commas, an exponent, a closing % or euro sign.
    // "-1.234,50" stays as it is, while "-5+A1" gets the apostrophe.
    static const QRegularExpression numero(
        QStringLiteral("^[+-]?[0-9.,]*[0-9][0-9.,]*([Ee][+-]?[0-9]+)?( ?[%\u20ac])?$"));
    if (field.isEmpty()) return field;
    const QChar c = field.front();
    const bool rischio = c == QLatin1Char('=') || c == QLatin1Char('+') || c == QLatin1Char('-') ||
                         c == QLatin1Char('@') || c == QLatin1Char('\t') || c == QLatin1Char('\r');
    // A lone sign (the sign columns' "+" and "-") is no formula to any spreadsheet.
    if (!rischio || (field.size() == 1 && c != QLatin1Char('=') && c != QLatin1Char('@'))) return field;
    if (numero.match(field).hasMatch()) return field;
    return QLatin1Char('\'') + field;
}

// The fields "a" and "b;c" give a;"b;c"; and an empty list gives just CR LF.
QByteArray csvLine(const QStringList &fields, int *unmappable)
{
    QString line;
    for (const QString &field : fields) {
        const QString f = cellText(withoutControls(field, true));
        line += needsQuotes(f) ? quoted(f) : f;
        line += QLatin1Char(';');
    }
    line += QStringLiteral("\r\n");
    return toCp1252(line, unmappable);
}

QByteArray csvRecord(const QStringList &fields, int *unmappable)
{
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0) line += QLatin1Char(';');
        const QString f = cellText(withoutControls(fields[i], true));
        line += needsQuotes(f) ? quoted(f) : f;
    }
    line += QStringLiteral("\r\n");
    return toCp1252(line, unmappable);
}

CsvResult writeCsv(const QString &path, const QList<QStringList> &lines)
{
    CsvResult result;
    vb::WholeFile file(path);
    bool ok = file.open();
    // Stops at the first failed write, and the commit is then skipped.
    for (qsizetype i = 0; ok && i < lines.size(); ++i)
        ok = file.write(csvLine(lines[i], &result.unmappable));
    if (!ok || !file.commit()) {
        result.error = file.errorString();
        return result;
    }
    result.ok = true;
    return result;
}

void CountedLines::add(const QStringList &fields)
{
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0) line += QLatin1Char(';');
        QString f = withoutControls(fields[i], true);
        // Replaced before cellText, so a leading CR becomes a blank and earns no apostrophe. A CR
        // LF pair leaves two blanks.
        f.replace(QLatin1Char('\r'), QLatin1Char(' '));
        f.replace(QLatin1Char('\n'), QLatin1Char(' '));
        f = cellText(f);
        line += needsQuotes(f) ? quoted(f) : f;
    }
    line += QStringLiteral("\r\n");
    m_bytes += toCp1252(line, &m_unmappable);
    ++m_count;
}

// After 3 lines padTo(5) adds two, so the next line is number 6. Nothing is removed when the count
// is already reached.
void CountedLines::padTo(int count)
{
    while (m_count < count)
        addBlank();
}

void CountedLines::padEmptyTo(int count)
{
    while (m_count < count)
        addEmpty();
}

// Leaves the gathered lines untouched, so they can be written again elsewhere. The unmappable
// count is reported on failure too.
CsvResult CountedLines::write(const QString &path) const
{
    CsvResult result;
    result.unmappable = m_unmappable;
    vb::WholeFile file(path);
    if (!file.open() || !file.write(m_bytes) || !file.commit()) {
        result.error = file.errorString();
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace sheet
