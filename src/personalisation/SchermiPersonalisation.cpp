/*
 * Registers with the screen registry a factory that builds the PersCliente screen under the parent
 * given.
 */
#include "personalisation/SchermiPersonalisation.h"

#include "personalisation/PersCliente.h"
#include "ui/RegistroSchermi.h"

namespace nivaro
{

void RegistraSchermiPersonalisation()
{
    Schermi().registra(Schermo::PersCliente, [](QWidget *genitore) { return new PersCliente(genitore); });
}

} // namespace nivaro
