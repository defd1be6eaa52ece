/*
 * Runs spreadsheet jobs on a workbook in memory. Each job goes through fixed steps: log it, find
 * the sheets, copy the workbook into filled, write, recalculate, read, and store a text dump if
 * asked. Jobs do not build on each other, because each starts again from sheets; filled keeps the
 * outcome of the last one that found its sheets.
 */
#include "support/FakeSheetBridge.h"

#include <QFile>

namespace testsupport
{

namespace
{
QString columnName(int col)
{
    QString name;
    // Letters count from 1 to 26 with no zero, hence the c - 1. Column 28 gives B (27 % 26 = 1),
    // then c = 1 gives A: "AB". Column 26 gives Z and stops, as 25 / 26 is 0.
    for (int c = col; c > 0; c = (c - 1) / 26)
        name.prepend(QChar('A' + (c - 1) % 26));
    return name;
}

int find(const std::vector<FakeSheetBridge::Sheet> &sheets, const QString &wanted)
{
    // A blank name means the first sheet; -1 means no match, or a workbook without sheets.
    if (wanted.trimmed().isEmpty()) return sheets.empty() ? -1 : 0;
    for (size_t i = 0; i < sheets.size(); ++i)
        if (sheets[i].name.toUpper() == wanted.toUpper()) return int(i);
    return -1;
}
} // namespace

FakeSheetBridge::FakeSheetBridge() : m_previous(sheet::replaceBridge(this)) {}

FakeSheetBridge::~FakeSheetBridge()
{
    sheet::replaceBridge(m_previous);
}

sheet::CellValue FakeSheetBridge::number(double n)
{
    sheet::CellValue v;
    v.kind = sheet::CellValue::Kind::Number;
    v.number = n;
    return v;
}

sheet::CellValue FakeSheetBridge::text(const QString &t)
{
    sheet::CellValue v;
    v.kind = sheet::CellValue::Kind::Text;
    v.text = t;
    return v;
}

QStringList FakeSheetBridge::dump(const Sheet &s)
{
    QStringList lines;
    for (const auto &[where, v] : s.cells)
        lines << columnName(where.second) + QString::number(where.first) + QLatin1Char('=') +
                     (v.kind == sheet::CellValue::Kind::Number ? QString::number(v.number, 'g', 15) : v.text);
    return lines;
}

sheet::SheetJobResult FakeSheetBridge::run(const sheet::SheetJob &job)
{
    jobs.push_back(job);
    sheet::SheetJobResult r;
    // The job is already logged, but nothing else happens: the result has no sheet names and
    // filled stays as an earlier job left it.
    if (status) {
        r.status = *status;
        return r;
    }
    for (const Sheet &s : sheets)
        r.sheets << s.name;
    const int target = find(sheets, job.sheet);
    // A job without reads does not need readSheet to exist, so the target stands in for it.
    const int source = job.reads.empty() ? target : find(sheets, job.readSheet);
    if (target < 0 || source < 0) {
        r.status = sheet::SheetStatus::SheetNotFound;
        r.detail = target < 0 ? job.sheet : job.readSheet;
        return r;
    }
    filled = sheets;
    for (const sheet::CellWrite &w : job.writes) {
        const double *n = std::get_if<double>(&w.value);
        filled[size_t(target)].cells[{w.row, w.col}] = n ? number(*n) : text(std::get<QString>(w.value));
    }
    // target and source are positions found before this call, so the function must not remove or
    // reorder sheets.
    if (job.recalculate && recalculate) recalculate(filled);
    for (const sheet::CellRef &c : job.reads) {
        const auto &cells = filled[size_t(source)].cells;
        const auto it = cells.find({c.row, c.col});
        // A cell never written gives a default value rather than being skipped, so values lines up
        // one for one with job.reads.
        r.values.push_back(it == cells.end() ? sheet::CellValue{} : it->second);
    }
    if (!job.storeTo.isEmpty()) {
        // The reads are done by now, so a file that cannot be opened gives Failed with the values
        // already in the result.
        QFile f(job.storeTo);
        if (!f.open(QIODevice::WriteOnly)) {
            r.status = sheet::SheetStatus::Failed;
            r.detail = f.errorString();
            return r;
        }
        for (const Sheet &s : filled)
            f.write((QStringLiteral("[") + s.name + QStringLiteral("]\n") + dump(s).join(QLatin1Char('\n')) +
                     QLatin1Char('\n'))
                        .toUtf8());
    }
    r.status = sheet::SheetStatus::Done;
    return r;
}

} // namespace testsupport
