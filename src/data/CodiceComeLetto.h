#pragma once
// The write of a code-table row a screen showed, or of a code it is inserting, checked against what
// the screen read in the write's own transaction: another operator's change or insertion meanwhile
// is written over only when the user says so, and a row he deleted is never brought back.
#include "common/Avviso.h"
#include "data/RecordLetto.h"

#include <functional>

namespace nivaro
{

enum class EsitoComeLetto {
    Scritto,
    NonScritto, // the user said No to writing over a change
    Cancellato  // the row read is gone: nothing written
};

struct ScritturaComeLetta {
    QString cosa;         // what the boxes name: "IL CODICE 001"
    QString domanda;      // asked after a change or an insertion found, e.g. "SALVO COMUNQUE ...?"
    QString seCancellato; // said after a deletion found; blank: no box
};

// Runs `scrivi` in one transaction with the check of `letto` (RecordLetto::mancante for a code
// being inserted). A change found asks with nothing held, No the default; on Yes `letto` becomes
// the row as met and the check runs again.
EsitoComeLetto ScriviComeLetto(const dao::Database &db, RecordLetto &letto, const ScritturaComeLetta &s,
                               const std::function<void()> &scrivi, const Chiedi &chiedi);

} // namespace nivaro
