#pragma once
// The statements of a group's members or of paired clients, one after the other: each member loaded
// on the situation for the period kept, valued and, when the adviser says so, printed.
#include "common/Avviso.h"
#include "platform/dao/Dao.h"
#include "statements/engine/ServiziSituazione.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace nivaro
{

struct RichiestaEstrattiGruppo {
    dao::Database dati;   // Squadre, AbbVisite
    int tipoStampa = 0;   // 1 the group's members, 2 the paired clients; anything else does nothing
    QString etichetta;    // the caption holding the group or pairing number
    std::int32_t dal = 0; // the period kept for every member
    std::int32_t al = 0;
    std::int32_t dataVisita = 0; // the last-visit date before the run, 0 for none
    Chiedi chiedi;
    // The statement of the member on the situation; its own failures are its own.
    std::function<void()> stampa;
};

// The members in the order the database gives them. Raises dao::Error.
std::vector<std::int32_t> MembriEstratti(const dao::Database &dati, int tipoStampa, std::int32_t numero);

// False when there was no group or pairing to run (a blank or 0 label): nothing changed.
bool StampaEstrattiGruppo(const RichiestaEstrattiGruppo &r, ServiziSituazione &servizi);

} // namespace nivaro
