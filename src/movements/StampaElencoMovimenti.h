#pragma once
// The print of a mandate's movement list: one PrtTesta row with the header and the totals, one
// PrtCorpo row per listed movement in the list's order, for the report of the key "Elemov". Every
// figure comes from the list's typed values in the display currency, rounded as the list shows it.
#include "common/Formati.h"
#include "movements/engine/ElencoMovimenti.h"
#include "reports/RoutineStampa.h"

#include <cstdint>

namespace nivaro
{

struct DatiStampaElenco {
    std::int32_t cliente = 0; // the list's client
    QString nome;             // the client's name as the list shows it
    QString mandato;          // the whole code
    long dataValutazione = 0; // the day the list values at (TCampo10, for the heading)
    QString formatoImporto;   // gFormatoImporto: the index and average cost as the list shows them
    ImpostazioniValuta video; // the display currency
    const movimenti::ElencoMovimenti *elenco = nullptr;
};

// The two staging tables written inside the routine's transaction.
void ScriviStampaElenco(TemporaneiStampa &t, const DatiStampaElenco &d);
RoutineStampa RoutineElencoMovimenti(const DatiStampaElenco &d);

} // namespace nivaro
