#pragma once
// What the client situation stores as a snapshot and exports to the spreadsheet: its grid as shown,
// with the caption, the client, period and visit boxes and the filters.
#include "situation/engine/FileSituazione.h"
#include "situation/engine/StatoSituazione.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace nivaro
{

// The boxes and filters of the screen as shown.
struct VideoSituazione {
    QString titolo;              // the screen's caption
    std::array<QString, 12> txt; // Txt(1) to Txt(11); index 0 unused
    bool marriage = false;       // chkMarry
    bool chiusi = false;         // CheckClose
    QString nettoLordo;          // Combo1: "Netto" or "Lordo"
    long long identita = 0;      // the client's record as the screen loaded him; 0 for none
};

// The snapshot of the screen: the heading from the boxes (dates as day/month/year of the trimmed
// boxes, ticks "0"/"1"), the grid's columns, widths, alignments of the non-fixed columns and
// every row.
SituazioneSalvata IstantaneaSituazione(const VideoSituazione &v, const GrigliaCelle &griglia);

// True when the grid holds at most one row besides its heading rows: nothing to store.
bool GrigliaDaNonMemorizzare(const GrigliaCelle &griglia);

// Writes the snapshot into the operator's work folder: "SxC", the client in six digits, the end date
// as yymmdd, the name, ".csv"; a file of that name is replaced.
RisultatoScrittura MemorizzaSituazione(const QString &cartella, std::int32_t cliente, std::int32_t dataFine,
                                       const QString &nome, const VideoSituazione &v,
                                       const GrigliaCelle &griglia);

// The grid export: "expsxc", the code as a plain number, ".csv"; no code for a group's grid.
QString NomeEsportazioneGriglia(std::int32_t cliente);
// Every row of the grid, headings first, each cell as shown.
QList<QStringList> RigheGriglia(const GrigliaCelle &griglia);

} // namespace nivaro
