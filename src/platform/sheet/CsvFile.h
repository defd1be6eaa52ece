#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace sheet
{

// What every writer below puts in a cell: a text beginning with "=", "+", "-", "@", a tab or CR,
// which a spreadsheet would read as a formula, gets a leading apostrophe; a number (-5, -1.234,50,
// +3%) is left as it is.
QString cellText(const QString &field);

// The text without control characters (NUL, escape, bell...), a tab becoming a blank: what a
// file may carry of a stored text. Line breaks stay when `keepLineBreaks`.
QString withoutControls(const QString &text, bool keepLineBreaks);

// The text in code page 1252, counting in `unmappable` (when given) the characters that have no
// place in it and are written as "?".
QByteArray toCp1252(const QString &text, int *unmappable);

// One line of a ";"-separated file as spreadsheet programs read it under the Italian settings:
// every field followed by ";", the line ended by CR LF, in code page 1252, control characters
// dropped. A field holding ";", a double quote, CR or LF is put in double quotes with its quotes
// doubled, so it stays one field.
QByteArray csvLine(const QStringList &fields, int *unmappable = nullptr);
// The same line without the ";" after the last field.
QByteArray csvRecord(const QStringList &fields, int *unmappable = nullptr);

struct CsvResult {
    bool ok = false;
    QString error;      // why the file could not be written
    int unmappable = 0; // characters code page 1252 has no place for, written as "?": the caller
                        // says so once the file is written
};

// Writes the lines to the file, replacing it. The file is written under a temporary name and
// renamed at the end, so a failure leaves neither a partial file nor a damaged older one.
CsvResult writeCsv(const QString &path, const QList<QStringList> &lines);

// A ";" file whose line numbers mean something (line n is meant for row n of a sheet), built in
// memory and written whole at the end, in code page 1252 with CR LF. A line's fields are joined
// by ";" as given: an empty last field ends the line with ";". A field holding ";" or a double
// quote is quoted as csvLine does, while CR and LF become a blank, so a line is always one record
// and the count is the line number of the last line.
class CountedLines
{
  public:
    void add(const QStringList &fields);
    // A line holding one blank.
    void addBlank() { add({QStringLiteral(" ")}); }
    // Lines holding one blank while fewer than `count` lines are written.
    void padTo(int count);
    // An empty line, and empty lines while fewer than `count` are written: rows kept free without
    // putting a character into them.
    void addEmpty() { add({}); }
    void padEmptyTo(int count);
    int count() const { return m_count; }
    int unmappable() const { return m_unmappable; }
    const QByteArray &bytes() const { return m_bytes; }
    // Replaces the file through a temporary name: a failure leaves the older file as it was.
    CsvResult write(const QString &path) const;

  private:
    QByteArray m_bytes;
    int m_count = 0;
    int m_unmappable = 0;
};

} // namespace sheet
