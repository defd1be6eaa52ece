#include "analyses/SchermiAnalisi.h"

#include "analyses/EleMFee.h"
#include "ui/RegistroSchermi.h"

namespace nivaro
{

void RegistraSchermiAnalisi()
{
    Schermi().registra(Schermo::EleMFee, [](QWidget *genitore) { return new EleMFee(genitore); });
}

} // namespace nivaro
