#pragma once
// How the check's grids colour their rows and cells: the client list by its breach flags, the
// mandate and group rows by their group and recent-mandate colours, and the limit cells by the
// comparison of the row's percentage and weight with its limits.
#include "platform/grid/GridColumn.h"

#include <QColor>
#include <QString>
#include <array>

namespace nivaro::check
{

// Columns of the three detail grids.
enum ColonnaDettaglio {
    ColMandato,
    ColProdotto,
    ColDescrizione,
    ColInvEff,
    ColSaldo,
    ColDifferenza,
    ColPerc,
    ColPrfMin,
    ColAdeguaMin,
    ColPrfMax,
    ColAdeguaMax,
    ColPesoInvEff,
    ColPesoSaldo,
    ColAlcMin,
    ColAlcMax,
    ColColore,
    ColGruppo,
    ColSfondo,
    NumColonneDettaglio
};

// The colours the adviser picked, as RGB numbers in text ("255").
struct ColoriLimiti {
    QString minSfondo, minTesto, maxSfondo, maxTesto;
    QString recentiTesto;
};

// A stored colour number (red in the low byte) as a colour; invalid when the text is no number.
QColor coloreNumero(const QString &testo);

// The client grid: red as soon as a ticked kind has a breach flag (CliOut0..CliOut4).
grid::CellStyle StileRigaCliente(const std::array<QString, 5> &fuori, const std::array<bool, 5> &controllaSu);

// The mandate and group grids: the row's colour code as text colour; in the mandate grid the
// recent mandates' back colour, whose text takes the recent text colour when the two would match.
grid::CellStyle StileRigaDettaglio(const QString &colore, const QString &sfondo, bool grigliaMandati,
                                   const QString &coloreRecentiTesto);

// Whether a detail grid styles the cells of this column.
bool ColonnaConStile(int colonna, bool grigliaTotale);

// One styled cell. `valori` are the row's cells read as numbers (blank as 0), `sfondo` the back
// colour the cell has before this style (row or column colour). The comparisons are strict.
grid::CellStyle StileCella(int colonna, const std::array<double, NumColonneDettaglio> &valori,
                           bool esponiValori, const QColor &sfondo, const ColoriLimiti &colori);

} // namespace nivaro::check
