#pragma once
// The print of the limits editor: the client, the period and the basis into the heading, every row
// of WkPersPortafoglio (mandates, groups and total) with its figures and its performance and
// allocation limits into the body, then the report of key "PersClGS".
#include "reports/RoutineStampa.h"

namespace nivaro
{

struct DatiStampaPersonalizzazione {
    QString codice; // the boxes as they stand
    QString nome;
    QString dal; // "day/month/year" as typed, "//" when blank
    QString al;
    QString nettoLordo;
};

void ScriviStampaPersonalizzazione(TemporaneiStampa &t, const DatiStampaPersonalizzazione &d);
RoutineStampa RoutinePersonalizzazione(const DatiStampaPersonalizzazione &d);

} // namespace nivaro
