#include "ui/PassaggioSitCliente.h"

#include "common/Globali.h"
#include "data/GlobaliDati.h"
#include "ui/GlobaliSchermo.h"
#include "ui/RegistroSchermi.h"

#include <algorithm>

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
    MostraModale(Schermo::SitCliente, chiamante);
    passaggio.datiModificati = gDatiModificati;
}

} // namespace nivaro
