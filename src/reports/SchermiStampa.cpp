/*
 * Hands the registry a factory making a new frmPRT under the given parent.
 */
#include "reports/SchermiStampa.h"

#include "reports/frmPRT.h"
#include "ui/RegistroSchermi.h"

namespace nivaro
{

void RegistraSchermiStampa()
{
    Schermi().registra(Schermo::frmPRT, [](QWidget *genitore) { return new frmPRT(genitore); });
}

} // namespace nivaro
