#pragma once
// The print of the list of clients by last visit: the period and options in the heading row, one
// body row per listed client in the list's order, read from UltVisite's own numbers.
#include "platform/dao/Database.h"
#include "reports/RoutineStampa.h"
#include "visits/engine/ElencoVisite.h"

#include <cstdint>

namespace nivaro
{

struct DatiStampaEleVisit {
    dao::Database work; // UltVisite and the staging tables
    visite::OpzioniElenco opzioni;
    QString ordine;               // the list's ORDER BY (visite::OrdineElenco), or blank
    std::int32_t dal = 0, al = 0; // the period; 0 prints a blank
};

// "UltVisit" for the visited clients, "UltVisiN" for those never visited.
RoutineStampa RoutineEleVisit(const DatiStampaEleVisit &d);

} // namespace nivaro
