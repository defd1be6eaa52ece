#include "pensions/SchermiPensioni.h"

#include "pensions/AggPerco.h"
#include "ui/RegistroSchermi.h"

namespace nivaro
{

void RegistraSchermiPensioni()
{
    Schermi().registra(Schermo::AggPerco, [](QWidget *genitore) { return new AggPerco(genitore); });
}

} // namespace nivaro
