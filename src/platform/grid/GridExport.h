#pragma once
// The lines a grid exports to a spreadsheet file: the captions first, then one line per row, each
// a list of field texts. Values are read through RawValueRole, never from the cells' texts.
#include <QAbstractItemModel>
#include <QList>
#include <QStringList>

#include <vector>

namespace grid
{

class TextGrid;
class VariantMatrix;

// A grid bound to a table: the listed columns, with captions as header (line breaks removed).
// Each value is written by its column's kind: texts trimmed with line feeds removed; dates as
// dd/mm/yyyy, blank when Null or not after day 0; numbers with the decimal comma and no grouping,
// Null as 0. A text found in a number column is written as text.
QList<QStringList> exportBoundLines(const QAbstractItemModel &model, const std::vector<int> &columns);

// A grid fed from an array: the captions (carriage returns removed) as header, then the array's
// cells row by row as text, trimmed, from its lower to its upper bounds.
QList<QStringList> exportMatrixLines(const QStringList &captions, const VariantMatrix &matrix);

// A text grid: every row, the caption row included, of the columns wider than 1 twip; texts with
// line breaks removed, trimmed.
QList<QStringList> exportTextLines(const TextGrid &grid);

} // namespace grid
