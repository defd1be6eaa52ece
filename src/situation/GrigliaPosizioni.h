#pragma once
// Shows the client situation's positions grid: the column layout and the cells worked out by the
// grid filling, put on a text grid.
#include "situation/engine/ColonneSituazione.h"
#include "situation/engine/GrigliaSituazione.h"

namespace grid
{
class TextGrid;
} // namespace grid

namespace nivaro
{

// Left and right edges (twips) of the mandate and description columns; 0 when absent.
struct BordiColonne {
    int xInizioMandato = 0;
    int xFineMandato = 0;
    int xInizioDescrizione = 0;
    int xFineDescrizione = 0;
};

// Columns, headers (row 0), widths, alignments and frozen columns of the layout.
BordiColonne ApplicaColonne(grid::TextGrid &griglia, const LayoutSituazione &layout);

// Widens the columns to their headings and cells (the description's excepted) and gives the
// mandate and description columns' edges as they now lie.
BordiColonne AllargaColonne(grid::TextGrid &griglia, const LayoutSituazione &layout);

// Replaces every row below the header with the rows of a fill.
void MostraRighe(grid::TextGrid &griglia, const std::vector<RigaGriglia> &righe);

} // namespace nivaro
