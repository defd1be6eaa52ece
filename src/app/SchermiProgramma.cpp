#include "app/SchermiProgramma.h"

#include "agenda/SchermiAgenda.h"
#include "analyses/SchermiAnalisi.h"
#include "app/frmNivaro.h"
#include "check/CkPersCl.h"
#include "clients/SchermiClienti.h"
#include "mandates/SchermiMandati.h"
#include "movements/SchermiMovimenti.h"
#include "pensions/SchermiPensioni.h"
#include "personalisation/SchermiPersonalizzazione.h"
#include "products/SchermiProdotti.h"
#include "reports/SchermiReports.h"
#include "situation/SitCliente.h"
#include "statements/ComandiSituazione.h"
#include "statements/EsportazioneSaldi.h"
#include "statements/PannelloStampe.h"
#include "statements/RipartizioneRischio.h"
#include "statements/StampeMandati.h"
#include "ui/RegistroSchermi.h"
#include "visits/SchermiVisite.h"

namespace nivaro
{

void RegistraSchermiProgramma()
{
    // Each subsystem adds the call to its own registration here; until then its screens open as
    // placeholders.
    RegistraSchermiReports();
    RegistraSchermiClienti();
    RegistraSchermiControllo();
    RegistraSchermiPersonalizzazione();
    RegistraSchermiSituazione();
    RegistraStampeSituazione();
    RegistraRipartizioneRischio();
    RegistraStampeMandati();
    RegistraComandiSituazione();
    RegistraSchermiMovimenti();
    RegistraSchermiMandati();
    RegistraSchermiProdotti();
    RegistraSchermiEsportazioni();
    RegistraSchermiAnalisi();
    RegistraSchermiAgenda();
    RegistraSchermiVisite();
    RegistraSchermiPensioni();
    // The about box lives here, above the screens that offer it.
    Schermi().registra(Schermo::frmNivaro,
                       [](QWidget *genitore) -> Schermata * { return new frmNivaro(genitore); });
}

} // namespace nivaro
