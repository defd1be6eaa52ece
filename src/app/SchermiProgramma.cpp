#include "app/SchermiProgramma.h"

#include "app/frmNivaro.h"
#include "check/CkPersCl.h"
#include "clients/SchermiClienti.h"
#include "data/GlobaliDati.h"
#include "personalisation/SchermiPersonalizzazione.h"
#include "platform/vb/Strings.h"
#include "reports/SchermiReports.h"
#include "situation/CercaClienti.h"
#include "situation/SitCliente.h"
#include "ui/CaselleCliente.h"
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
    // The about box lives here, above the screens that offer it.
    Schermi().registra(Schermo::frmNivaro,
                       [](QWidget *genitore) -> Schermata * { return new frmNivaro(genitore); });
    // The client situation's name box picks among several clients as every name box does.
    SceltaClienteDaLista() = [](const std::vector<ClienteTrovato> &trovati, QWidget *sotto) -> std::int32_t {
        const auto *box = qobject_cast<QLineEdit *>(sotto);
        if (trovati.empty() || !ServiziCliente().scegliDaLista) return 0;
        return ServiziCliente().scegliDaLista(vb::Trim(box ? box->text() : trovati.front().ragsoc), sotto);
    };
}

} // namespace nivaro
