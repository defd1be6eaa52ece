#pragma once
// The client statement of the situation shown: the heading, body and footer rows staged in one
// transaction, the pending visit recorded, the client's mandates with a contractor listed, the
// report chosen and printed.
#include "reports/engine/TemporaneiStampa.h"
#include "situation/engine/StatoSituazione.h"
#include "statements/engine/RigheEstratto.h"
#include "statements/engine/ServiziSituazione.h"

#include <functional>

class QWidget;

namespace nivaro
{

struct RichiestaEstratto {
    StatoSituazione sit;
    OpzioniEstratto opzioni;
    DatiTestaEstratto testa;
    // The situation's movement work table, which the movement detail reads.
    QString tabMovTemp = QStringLiteral("MovCliente");
    // The body rows of the statement per mandate; the rows written. Movement details need none.
    std::function<long(TemporaneiStampa &, const StatoSituazione &)> corpoMandati;
    // What follows a printed statement per mandate (the risk classes refreshed, the category
    // report); a failure there is shown and the statement stays printed.
    std::function<void()> dopoEstratto;
};

enum class EsitoEstratto {
    NienteDaStampare, // no valued row: nothing printed, nothing said
    NessunMovimento,  // rows staged but no body row: said so
    Errore,           // a staging step failed: said so, nothing printed
    Stampato,
};

// The report file of the statement: the key's file ("Sitxcli") with "Ini" when the period starts
// after the first movement, or the movement detail's "sitxclid" as Moduli gives it.
QString FileReportEstratto(const StatoSituazione &sit, bool dettaglioMovimenti);

// On gWsWork/gDbWork; the visit through `servizi`. Sets gCodCliente to the code shown (0 for the
// group view).
EsitoEstratto StampaEstrattoConto(const RichiestaEstratto &r, ServiziSituazione &servizi, QWidget *parent);

} // namespace nivaro
