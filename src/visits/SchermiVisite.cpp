#include "visits/SchermiVisite.h"

#include "ui/RegistroSchermi.h"
#include "visits/GesVisit.h"

namespace nivaro
{

void RegistraSchermiVisite()
{
    Schermi().registra(Schermo::GesVisit,
                       [](QWidget *genitore) -> Schermata * { return new GesVisit(genitore); });
}

} // namespace nivaro
