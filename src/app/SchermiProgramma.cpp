#include "app/SchermiProgramma.h"

#include "check/CkPersCl.h"
#include "clients/ListaCli.h"
#include "clients/SchermiClienti.h"
#include "data/GlobaliDati.h"
#include "personalisation/SchermiPersonalizzazione.h"
#include "platform/vb/Strings.h"
#include "reports/SchermiReports.h"
#include "situation/CercaClienti.h"
#include "situation/SitCliente.h"
#include "ui/RegistroSchermi.h"

#include <QLineEdit>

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
    // The situation screens' name boxes pick among several clients with the client list pop-up.
    SceltaClienteDaLista() = [](const std::vector<ClienteTrovato> &trovati, QWidget *sotto) -> std::int32_t {
        ListaCli *lista = ListaCli::istanza();
        if (!lista || trovati.empty() || !sotto) return 0;
        QString nome = vb::Trim(qobject_cast<QLineEdit *>(sotto) ? qobject_cast<QLineEdit *>(sotto)->text()
                                                                 : trovati.front().ragsoc);
        gCodCliente = 0;
        if (lista->CercaNomi(nome) <= 0) return 0;
        lista->setPlRiga(0);
        ApriListaClienti(sotto->window(), sotto, 360);
        return gCodCliente;
    };
}

} // namespace nivaro
