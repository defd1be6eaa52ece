#include "products/SchermiProdotti.h"

#include "products/GesProd.h"
#include "ui/RegistroSchermi.h"

namespace nivaro
{

void RegistraSchermiProdotti()
{
    Schermi().registra(Schermo::GesProd, [](QWidget *genitore) { return new GesProd(genitore); });
}

} // namespace nivaro
