#pragma once
// The print of the client holdings: the client, the rows as the grid shows them and the totals
// into the staging tables, then the report of key "PersCli".
#include "reports/RoutineStampa.h"

#include <array>
#include <vector>

namespace nivaro
{

struct DatiStampaPatrimonio {
    QString codice; // the code and name boxes as they stand
    QString nome;
    std::vector<std::array<QString, 12>> celle;
    std::vector<double> importiAttuali; // whole units, one per row
    double totIniziale = 0;
    double totInvestito = 0;
    double totAttuale = 0;
};

// Writes the header, body and footer rows.
void ScriviStampaPatrimonio(TemporaneiStampa &t, const DatiStampaPatrimonio &d);
RoutineStampa RoutinePatrimonio(const DatiStampaPatrimonio &d);

} // namespace nivaro
