#include "ui/PassaggioSitCliente.h"

#include "common/Globali.h"
#include "data/GlobaliDati.h"
#include "platform/forms/Dialogs.h"
#include "ui/GlobaliSchermo.h"
#include "ui/RegistroSchermi.h"

#include <algorithm>
#include <memory>

namespace nivaro
{

void ApriSitCliente(PassaggioSitCliente &passaggio, QWidget *chiamante)
{
    gCodCliente = passaggio.cliente;
    gDataDal = passaggio.dataDal;
    gDataAl = passaggio.dataAl;
    gProvenienza = std::uint8_t(std::clamp(passaggio.provenienza, 0, 255));
    if (!passaggio.tabMovTemp.isEmpty()) gTabMovTemp = passaggio.tabMovTemp;
    gFormChiamante = chiamante;
    std::unique_ptr<Schermata> schermo(Schermi().crea(Schermo::SitCliente, chiamante));
    forms::ShowModal(*schermo);
    schermo.reset();
    passaggio.datiModificati = gDatiModificati;
}

} // namespace nivaro
