#pragma once
#include "platform/sheet/SheetBridge.h"

#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace testsupport
{

// Installs itself as the program's spreadsheet bridge for its lifetime. It holds a workbook in
// memory (sheets of cells), runs each job on it as the real bridge does on a file (the sheet
// found without regard to case, or the first; the writes; the optional recalculation; the reads)
// and records the job. A job that stores writes a text dump of the filled workbook into its file;
// the workbook in memory stays as it was, as a workbook closed unsaved does.
class FakeSheetBridge : public sheet::SheetBridge
{
  public:
    struct Sheet {
        QString name;
        std::map<std::pair<int, int>, sheet::CellValue> cells; // (row, col) from 1
    };

    FakeSheetBridge();
    ~FakeSheetBridge() override;

    sheet::SheetJobResult run(const sheet::SheetJob &job) override;

    std::vector<Sheet> sheets{{QStringLiteral("Foglio1"), {}}};
    // Runs on the filled copy before the reads, as a recalculation would.
    std::function<void(std::vector<Sheet> &)> recalculate;
    // Answered instead of running the job.
    std::optional<sheet::SheetStatus> status;

    std::vector<sheet::SheetJob> jobs;
    std::vector<Sheet> filled; // the workbook as the last job left it before closing

    static sheet::CellValue number(double n);
    static sheet::CellValue text(const QString &t);
    // "A1=text" and "Z8=1200" lines of a sheet's cells, in row then column order.
    static QStringList dump(const Sheet &s);

  private:
    sheet::SheetBridge *m_previous = nullptr;
};

} // namespace testsupport
