#include "reports/SchermiReports.h"

#include "reports/GesColon.h"
#include "reports/GesTipEC.h"
#include "ui/RegistroSchermi.h"

namespace nivaro
{

void RegistraSchermiReports()
{
    Schermi().registra(Schermo::GesTipEC, [](QWidget *genitore) { return new GesTipEC(genitore); });
    Schermi().registra(Schermo::GesColon, [](QWidget *genitore) { return new GesColon(genitore); });
}

} // namespace nivaro
