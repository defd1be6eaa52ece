#pragma once
// The column widths the user gave a screen's grid, kept in LayOutCol under a key (usually the
// screen's name): field 0 the key, field i + 1 the width of column i in twips.
#include <QString>

#include <initializer_list>

namespace grid
{
class DataGrid;
class TextGrid;
} // namespace grid

namespace nivaro
{

// Apply the saved widths to a text grid's columns 0..lastCol (all columns when lastCol is 0 or
// less); saved widths of 0 or Null leave a column as designed. Never fails: a missing table or
// row leaves the grid as it is.
void CaricaLayoutFlex(grid::TextGrid &griglia, const QString &chiave, int ultimaCol);
// Save them: a column narrower than 2 twips (hidden) keeps the width saved before. A failure to
// open LayOutCol saves nothing, silently; later failures raise dao::Error and write nothing.
void SalvaLayoutFlex(grid::TextGrid &griglia, const QString &chiave, int ultimaCol);

// The same for the editable grid, over all its columns, as split `split` shows them (the grid's
// own widths when split is 0 or less). Columns the user may not size keep their designed width;
// every column's width is saved.
void CaricaLayoutTdb(grid::DataGrid &griglia, const QString &chiave, int split);
void SalvaLayoutTdb(grid::DataGrid &griglia, const QString &chiave, int split);

// Widens the given columns of the editable grid, never narrows them, so that the longest text each
// shows reads whole in the grid's font.
void AllargaColonneAlTesto(grid::DataGrid &griglia, std::initializer_list<int> colonne);

} // namespace nivaro
