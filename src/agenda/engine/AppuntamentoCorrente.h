#pragma once
// The one appointment the planner holds at a time, and what its panel writes from it: the
// confirmation of the panel and the write-back when the appointment leaves the planner.
#include "agenda/engine/ArchivioAppuntamenti.h"
#include "agenda/engine/ControlliAppuntamento.h"
#include "agenda/engine/PannelloAppuntamento.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace nivaro
{

// The state of a row held for a move: the row keeps its key and only shows as moving.
inline const QString kStatoInSpostamento = QStringLiteral("#");

struct AppuntamentoCorrente {
    Appuntamento dati; // as stored; client 0 holds nothing
    qint64 colore = 0; // the colour of the grid row or cell it was taken from
    int riga = 0;      // the row of the grid it was taken from
    QString ora;       // the "hh:mm" of that row

    bool vuoto() const { return dati.cliente <= 0; }
};

// The held appointment of a stored record: its moment is the record's own, whatever the slot of
// the grid row it was taken from.
AppuntamentoCorrente Trattieni(const Appuntamento &registrato, const QString &oraRiga, qint64 colore,
                               int riga);

// Writes back what the planner changed on the held appointment on the way: a row left held for a
// move gets its held state again. Anything else stays as stored: a merely selected appointment
// and a proposal drawn from a periodic template are never written.
EsitoScrittura RiscriviAppuntamento(ArchivioAppuntamenti &archivio, const AppuntamentoCorrente &corrente);

// Stores the panel's appointment. `originale` is the key the panel was opened on (none for a new
// one): when the key changed the stored row moves, all or nothing. The year mark is the one of
// the row stored under the new key, else the held one.
EsitoScrittura ConfermaAppuntamento(ArchivioAppuntamenti &archivio,
                                    const std::optional<ChiaveAppuntamento> &originale, Appuntamento nuovo);

// What the panel holds beside its checked boxes.
struct SceltePannello {
    QString stato;   // the text of the chosen state, "S=..."; blank when none
    int durata = -1; // the index of the chosen duration; -1 when none
    double quantitaAllarme = 0;
    int unitaAllarme = AllarmeMinuti;
    QString causa;     // box 10
    QString documento; // the attached document
};

// The record "&CONFERMA" stores from a checked panel: the client of box 6 at the held moment
// with the intervention of box 8 (a blank when none), texts trimmed, the state's letter ("A" when none
// chosen), the alarm back in minutes and the duration's index (0 when none chosen).
Appuntamento DaConfermare(const ModuloAppuntamento &modulo, const SceltePannello &scelte, double dataOra,
                          int annoTrattenuto);

} // namespace nivaro
