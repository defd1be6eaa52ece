#pragma once
// Fills, recalculates and reads an existing workbook (xls, xlsx, ods) in place, through a headless
// spreadsheet program run in a process of its own: a small Python script drives LibreOffice Calc
// over its UNO bridge. Nothing of LibreOffice is linked; the job and its result travel as JSON
// files in a private temporary folder.
#include <QString>
#include <QStringList>

#include <variant>
#include <vector>

namespace sheet
{

struct CellWrite {
    int row = 1; // from 1
    int col = 1; // from 1
    std::variant<double, QString> value;
};

struct CellRef {
    int row = 1;
    int col = 1;
};

struct SheetJob {
    QString workbook;
    // The sheet to fill: a name compared without regard to case; empty (or blanks) for the first.
    QString sheet;
    std::vector<CellWrite> writes;
    bool recalculate = false;
    // The sheet the reads come from, found as `sheet` is.
    QString readSheet;
    std::vector<CellRef> reads;
    // Empty: the workbook is closed unsaved. Otherwise the filled workbook is stored into this
    // file, in the format of its extension (xls, xlsx, ods); the workbook itself is not touched.
    QString storeTo;
};

enum class SheetStatus {
    Done,
    SpreadsheetMissing, // LibreOffice, its Python bridge or python3 is not installed
    CannotOpen,
    InUse,         // the workbook (or the file to store into) is open in a spreadsheet program
    SheetNotFound, // `detail` names the sheet
    TimedOut,
    Failed, // `detail` says why
};

struct CellValue {
    enum class Kind { Empty, Number, Text };
    Kind kind = Kind::Empty;
    double number = 0;
    QString text;
};

struct SheetJobResult {
    SheetStatus status = SheetStatus::Failed;
    QString detail;
    QStringList sheets;            // the workbook's sheet names, in order
    std::vector<CellValue> values; // one per read, in order
};

// What runs a job; tests put in a workbook held in memory.
class SheetBridge
{
  public:
    virtual ~SheetBridge() = default;
    virtual SheetJobResult run(const SheetJob &job) = 0;
};

// Where the real bridge finds its programs, and how long it waits.
struct LibreOfficeSetup {
    QString soffice = QStringLiteral("/usr/lib/libreoffice/program/soffice");
    QString python = QStringLiteral("/usr/bin/python3");
    QString script;  // the bridge script; empty: sheet_bridge.py beside the program
    QString tempDir; // where each job gets its private folder; empty: the system's
    int timeoutMs = 60000;
};

class LibreOfficeBridge : public SheetBridge
{
  public:
    explicit LibreOfficeBridge(LibreOfficeSetup setup = {});
    SheetJobResult run(const SheetJob &job) override;
    const LibreOfficeSetup &setup() const { return m_setup; }

  private:
    LibreOfficeSetup m_setup;
};

// The lock file a LibreOffice that has `file` open keeps beside it.
QString lockFileOf(const QString &file);
// Whether a lock file was written by an office running on the profile folder `profile`.
bool lockOfProfile(const QString &lockFile, const QString &profile);

} // namespace sheet

namespace sheet
{
// The bridge the program uses instead of the real one (tests); nullptr puts the real one back.
// Returns the previous replacement.
SheetBridge *replaceBridge(SheetBridge *replacement);
SheetBridge *replacedBridge();
} // namespace sheet
