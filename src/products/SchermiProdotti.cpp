/*
 * Ties five screen keys to factories, so that a screen can be opened by its key without the caller
 * including its class.
 */
#include "products/SchermiProdotti.h"

#include "products/AggNazioni.h"
#include "products/GesCambi.h"
#include "products/GesIndici.h"
#include "products/GesProd.h"
#include "products/VarIndici.h"
#include "ui/RegistroSchermi.h"

namespace nivaro
{

void RegistraSchermiProdotti()
{
    // Registering builds nothing: the screen is created when its factory is called, as a child of
    // the widget passed in.
    Schermi().registra(Schermo::GesProd, [](QWidget *genitore) { return new GesProd(genitore); });
    Schermi().registra(Schermo::GesCambi, [](QWidget *genitore) { return new GesCambi(genitore); });
    Schermi().registra(Schermo::GesIndici, [](QWidget *genitore) { return new GesIndici(genitore); });
    Schermi().registra(Schermo::AggNazioni, [](QWidget *genitore) { return new AggNazioni(genitore); });
    Schermi().registra(Schermo::VarIndici, [](QWidget *genitore) { return new VarIndici(genitore); });
}

} // namespace nivaro
