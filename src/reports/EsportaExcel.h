#pragma once
// Export of what a screen's grid shows to a ";"-separated file in the temporary folder, opened
// at once in the spreadsheet program of the settings.
#include "common/Impostazioni.h"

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

// The file an export of this name writes: the temporary folder, "EXP", the name, ".csv"; empty
// while the temporary folder is not prepared.
QString FileEsportazione(const QString &nome);

// Writes the rows to the file whole (never a partial file) and opens it in the spreadsheet
// program; a write error is shown instead and the file is not opened.
// A file whose folder is not named in full (an unset folder) is refused, never written where the
// program happens to stand.
void ScriviEApriCsv(const QString &file, const QList<QStringList> &righe);
// The same for the file `nome` in the working folder `cartella` as the start-up prepared it; while
// it could not prepare it, the user is told which folder is out of reach and nothing is written.
void ScriviEApriCsv(CartellaLavoro cartella, const QString &nome, const QList<QStringList> &righe);

// A grid bound to a table or query: its visible columns, every row of its source.
void EsportaExcel(grid::DataGrid &griglia, const QString &nome);
// A grid fed from an array: every column's caption, then the array's cells row by row.
void EsportaMatriceExcel(grid::DataGrid &griglia, const grid::VariantMatrix &matrice, const QString &nome);
// A text grid: every row, the caption row first, of the columns not hidden.
void EsportaFlexExcel(grid::TextGrid &griglia, const QString &nome);

} // namespace nivaro
