/*
 * Puts an already computed layout and its rows on a text grid. ApplicaColonne comes first, since
 * MostraRighe writes no more cells than the grid has columns. AllargaColonne measures what the
 * grid holds when it is called, so it has to run again after a fill for the new cells to count,
 * and the edges it returned before are then out of date.
 */
#include "situation/GrigliaPosizioni.h"

#include "platform/grid/TextGrid.h"
#include "ui/GlobaliSchermo.h"

#include <QColor>
#include <QFontMetricsF>

namespace nivaro
{

namespace
{

// The description cell places marks and shares by character position within its width (108
// twips a character): the font is brought down until a full cell's characters fit.
void adattaCarattere(grid::TextGrid &griglia, int larghezzaTwips)
{
    const int caratteri = larghezzaTwips / 108;
    if (caratteri <= 0) return;
    // A 5400-twip column takes 50 characters; at 96 dpi it is 360 pixels, 355 without the margins,
    // so a digit may be 7.1 pixels wide at most.
    const double disponibili = larghezzaTwips * griglia.logicalDpiX() / 1440.0 - 5; // the cell's margins
    QFont f = griglia.font();
    // Stops at about 6 points even if the text still does not fit. A font sized in pixels reports
    // -1 and is left alone.
    while (f.pointSizeF() > 6 &&
           QFontMetricsF(f).horizontalAdvance(QLatin1Char('0')) * caratteri > disponibili)
        f.setPointSizeF(f.pointSizeF() - 0.5);
    if (f != griglia.font()) griglia.setFont(f);
}

int allineamento(bool sinistra)
{
    return sinistra ? grid::AlignLeftCenter : grid::AlignRightCenter;
}

} // namespace

BordiColonne ApplicaColonne(grid::TextGrid &griglia, const LayoutSituazione &layout)
{
    const int n = static_cast<int>(layout.colonne.size());
    griglia.setRedraw(false);
    // The frozen columns are released before the column count changes and set again at the end, so
    // they never outnumber the columns meanwhile.
    griglia.setFixedCols(0);
    if (griglia.Rows() < 1) griglia.setRows(1);
    griglia.setFixedRows(1);
    griglia.setCols(n);
    griglia.setRow(0);
    for (int m = 0; m < n; ++m) {
        const ColonnaSituazione &c = layout.colonne[static_cast<std::size_t>(m)];
        // A negative codice marks an unused column: its heading is blanked, its width and
        // alignment stay.
        if (c.codice < 0) {
            griglia.setTextMatrix(0, m, QString());
            continue;
        }
        if (c.larghezza >= 0) griglia.setColWidth(m, c.larghezza);
        griglia.setTextMatrix(0, m, c.titolo);
        griglia.setColAlignment(m, allineamento(c.sinistra));
    }
    griglia.setFixedCols(layout.colonneFisse);
    // kColonnaAssente lies above the real indexes, so this test must come before the value is used
    // as one.
    if (layout.colonnaDescrizione < kColonnaAssente)
        adattaCarattere(griglia,
                        layout.colonne[static_cast<std::size_t>(layout.colonnaDescrizione)].larghezza);
    griglia.setRedraw(true);
    return AllargaColonne(griglia, layout);
}

BordiColonne AllargaColonne(grid::TextGrid &griglia, const LayoutSituazione &layout)
{
    const int n = std::min(static_cast<int>(layout.colonne.size()), griglia.Cols());
    // The headings and the cells read whole in the grid's font; the description keeps the width
    // its font was fitted to.
    for (int m = 0; m < n; ++m)
        if (m != layout.colonnaDescrizione && layout.colonne[static_cast<std::size_t>(m)].codice >= 0)
            griglia.widenToText(m);

    BordiColonne b;
    if (layout.colonnaMandato < kColonnaAssente) {
        // Read after the widening, because a wider column pushes those on its right along.
        b.xInizioMandato = griglia.ColPos(layout.colonnaMandato);
        b.xFineMandato = b.xInizioMandato + griglia.ColWidth(layout.colonnaMandato);
    }
    if (layout.colonnaDescrizione < kColonnaAssente) {
        b.xInizioDescrizione = griglia.ColPos(layout.colonnaDescrizione);
        b.xFineDescrizione = b.xInizioDescrizione + griglia.ColWidth(layout.colonnaDescrizione);
    }
    return b;
}

void MostraRighe(grid::TextGrid &griglia, const std::vector<RigaGriglia> &righe)
{
    griglia.setRedraw(false);
    const int colonne = griglia.Cols();
    // Dropping the old rows first matters because the loop below sets colours and bold but never
    // clears them.
    griglia.setRows(1);
    griglia.setRows(1 + static_cast<int>(righe.size()));
    for (int r = 0; r < static_cast<int>(righe.size()); ++r) {
        const RigaGriglia &riga = righe[static_cast<std::size_t>(r)];
        const int n = std::min(colonne, static_cast<int>(riga.celle.size()));
        for (int m = 0; m < n; ++m) {
            const CellaGriglia &c = riga.celle[static_cast<std::size_t>(m)];
            griglia.setTextMatrix(r + 1, m, c.testo);
            if (allineamento(c.sinistra) != griglia.ColAlignment(m))
                griglia.setCellAlignment(r + 1, m, allineamento(c.sinistra));
            if (c.colore) griglia.setCellForeColor(r + 1, m, ColoreVb(*c.colore));
            if (c.sfondo) griglia.setCellBackColor(r + 1, m, ColoreVb(*c.sfondo));
            if (c.grassetto) griglia.setCellFontBold(r + 1, m, true);
        }
    }
    griglia.setRedraw(true);
}

} // namespace nivaro
