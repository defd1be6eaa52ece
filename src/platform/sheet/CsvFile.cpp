#include "platform/sheet/CsvFile.h"

#include "platform/vb/Strings.h"
#include "platform/vb/WholeFile.h"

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
} // namespace

QByteArray csvLine(const QStringList &fields, int *unmappable)
{
    QString line;
    for (const QString &f : fields) {
        if (needsQuotes(f)) {
            QString quoted = f;
            quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            line += QLatin1Char('"') + quoted + QLatin1Char('"');
        } else {
            line += f;
        }
        line += QLatin1Char(';');
    }
    line += QStringLiteral("\r\n");
    const QByteArray bytes = vb::toCp1252(line);
    if (unmappable) *unmappable += static_cast<int>(bytes.count('?') - line.count(QLatin1Char('?')));
    return bytes;
}

CsvResult writeCsv(const QString &path, const QList<QStringList> &lines)
{
    CsvResult result;
    vb::WholeFile file(path);
    bool ok = file.open();
    for (qsizetype i = 0; ok && i < lines.size(); ++i)
        ok = file.write(csvLine(lines[i], &result.unmappable));
    if (!ok || !file.commit()) {
        result.error = file.errorString();
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace sheet
