#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace sheet
{

// One line of a ";"-separated file as spreadsheet programs read it under the Italian settings:
// every field followed by ";", the line ended by CR LF, in code page 1252. A field holding ";",
// a double quote, CR or LF is put in double quotes with its quotes doubled, so it stays one field.
QByteArray csvLine(const QStringList &fields, int *unmappable = nullptr);

struct CsvResult {
    bool ok = false;
    QString error;      // why the file could not be written
    int unmappable = 0; // characters code page 1252 has no place for, written as "?"
};

// Writes the lines to the file, replacing it. The file is written under a temporary name and
// renamed at the end, so a failure leaves neither a partial file nor a damaged older one.
CsvResult writeCsv(const QString &path, const QList<QStringList> &lines);

} // namespace sheet
