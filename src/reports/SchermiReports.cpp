/*
 * Hands the screen registry one factory for each of three screens; a factory makes a new screen
 * under the parent it receives.
 */
#include "reports/SchermiReports.h"

#include "reports/GesColon.h"
#include "reports/GesTipEC.h"
#include "reports/frmPRT.h"
#include "ui/RegistroSchermi.h"

namespace nivaro
{

void RegistraSchermiReports()
{
    Schermi().registra(Schermo::GesTipEC, [](QWidget *genitore) { return new GesTipEC(genitore); });
    Schermi().registra(Schermo::GesColon, [](QWidget *genitore) { return new GesColon(genitore); });
    Schermi().registra(Schermo::frmPRT, [](QWidget *genitore) { return new frmPRT(genitore); });
}

} // namespace nivaro
