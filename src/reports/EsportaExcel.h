#pragma once
// Export of what a screen's grid shows to a ";"-separated file in the temporary folder, opened
// at once in the spreadsheet program of the settings.
#include <QList>
#include <QString>
#include <QStringList>

namespace grid
{
class DataGrid;
class TextGrid;
class VariantMatrix;
} // namespace grid

namespace nivaro
{

// The file an export of this name writes: the temporary folder, "EXP", the name, ".csv".
QString FileEsportazione(const QString &nome);

// Writes the rows to the file whole (never a partial file) and opens it in the spreadsheet
// program; a write error is shown instead and the file is not opened.
void ScriviEApriCsv(const QString &file, const QList<QStringList> &righe);

// A grid bound to a table or query: its visible columns, every row of its source.
void EsportaExcel(grid::DataGrid &griglia, const QString &nome);
// A grid fed from an array: every column's caption, then the array's cells row by row.
void EsportaMatriceExcel(grid::DataGrid &griglia, const grid::VariantMatrix &matrice, const QString &nome);
// A text grid: every row, the caption row first, of the columns not hidden.
void EsportaFlexExcel(grid::TextGrid &griglia, const QString &nome);

} // namespace nivaro
