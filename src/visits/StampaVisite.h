#pragma once
// The print of a client's visit log: the stored visits ("Visite") or the rows of the relative
// view as the screen shows them (the relative report named after "Visite").
#include "common/Formati.h"
#include "platform/dao/Database.h"
#include "reports/RoutineStampa.h"
#include "visits/engine/VisteVisite.h"

#include <cstdint>
#include <vector>

class QWidget;

namespace nivaro
{

// The relative report's file from the absolute one's: its extension, whatever it is, gives way to
// "R.rpt" ("Visite.rpt" and "Visite" give "VisiteR.rpt", "VISITE.RPT" gives "VISITER.rpt").
QString FileVisiteRelative(const QString &file);

struct DatiStampaVisite {
    std::int32_t cliente = 0;
    dao::Database dati;   // Clienti: the heading
    dao::Database visite; // VisiteN: the absolute body
    // The relative variant: the rows of the view as shown, newest first.
    bool relativa = false;
    std::vector<visite::RigaRelativa> righe;
    ImpostazioniValuta valuta; // the decimals the relative figures are shown with
};

// The staging of one print: the client's heading row and the body rows, in one transaction.
RoutineStampa RoutineVisite(const DatiStampaVisite &d);

} // namespace nivaro
