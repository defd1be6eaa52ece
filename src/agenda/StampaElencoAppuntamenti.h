#pragma once
// The appointment list's print: the heading row with the period and the filter boxes, and a copy
// of every row of the last build, closed ones included, in the grid's order, for the report of the
// key "Appuntam".
#include "reports/RoutineStampa.h"

namespace nivaro
{

struct DatiStampaAppuntamenti {
    long inizio = 0;
    long fine = 0;
    QString casella8; // the locality, or the client's name
    QString casella7; // the province, or the client's code
    QString clausolaOrdine;
};

void ScriviStampaAppuntamenti(TemporaneiStampa &t, const DatiStampaAppuntamenti &d);
RoutineStampa RoutineElencoAppuntamenti(const DatiStampaAppuntamenti &d);

} // namespace nivaro
