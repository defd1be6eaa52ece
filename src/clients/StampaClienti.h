#pragma once
// The prints of the client search: the list (key "CliTel") copies the clients found, names as they
// are; the labels (key "CliEtic") one per cleaned name and address; both with the criteria in the
// heading, in the order of the grid.
#include "clients/engine/RicercaAnagrafiche.h"
#include "reports/RoutineStampa.h"

#include <array>

namespace nivaro
{

struct DatiStampaClienti {
    clienti::Istruzione ricerca;    // the last search, with its ORDER BY
    std::array<QString, 8> caselle; // boxes "P.I." to "Tel." as they stand, untrimmed
    QString azione;                 // the intervention combo's text
    bool chiusi = false;
    bool abbinati = false;
    bool gruppi = false;
};

void ScriviStampaClienti(TemporaneiStampa &t, const QString &chiave, const DatiStampaClienti &d);
RoutineStampa RoutineClienti(const QString &chiave, const DatiStampaClienti &d);

} // namespace nivaro
