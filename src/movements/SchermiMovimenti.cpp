#include "movements/SchermiMovimenti.h"

#include "movements/AggMovCl.h"
#include "ui/RegistroSchermi.h"

namespace nivaro
{

void RegistraSchermiMovimenti()
{
    Schermi().registra(Schermo::AggMovCl,
                       [](QWidget *genitore) -> Schermata * { return new AggMovCl(genitore); });
}

} // namespace nivaro
