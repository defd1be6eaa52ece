/*
 * Hands the screen registry one factory for each analysis screen; a factory builds its widget
 * under the given parent, and only when it is called.
 */
#include "analyses/SchermiAnalisi.h"

#include "analyses/EleCMProdotto.h"
#include "analyses/EleMFee.h"
#include "analyses/MovxProd.h"
#include "ui/RegistroSchermi.h"

namespace nivaro
{

void RegistraSchermiAnalisi()
{
    Schermi().registra(Schermo::EleMFee, [](QWidget *genitore) { return new EleMFee(genitore); });
    Schermi().registra(Schermo::EleCMProdotto, [](QWidget *genitore) { return new EleCMProdotto(genitore); });
    Schermi().registra(Schermo::MovxProd, [](QWidget *genitore) { return new MovxProd(genitore); });
}

} // namespace nivaro
