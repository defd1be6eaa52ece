/*
 * Ties each mandate screen's identifier to a function that builds it, so that the registry can
 * create the screens without knowing their classes.
 */
#include "mandates/SchermiMandati.h"

#include "mandates/AggCoint.h"
#include "mandates/CopiaMan.h"
#include "mandates/CopiaMov.h"
#include "mandates/GesMand.h"
#include "mandates/GesMand1.h"
#include "mandates/GesTipiPac.h"
#include "ui/RegistroSchermi.h"

namespace nivaro
{

void RegistraSchermiMandati()
{
    // The lambdas capture nothing, so they stay valid after this function returns, and each call
    // makes a new screen.
    Schermi().registra(Schermo::GesMand, [](QWidget *genitore) { return new GesMand(genitore); });
    Schermi().registra(Schermo::GesMand1, [](QWidget *genitore) { return new GesMand1(genitore); });
    Schermi().registra(Schermo::CopiaMan, [](QWidget *genitore) { return new CopiaMan(genitore); });
    Schermi().registra(Schermo::CopiaMov, [](QWidget *genitore) { return new CopiaMov(genitore); });
    Schermi().registra(Schermo::AggCoint, [](QWidget *genitore) { return new AggCoint(genitore); });
    Schermi().registra(Schermo::GesTipiPac, [](QWidget *genitore) { return new GesTipiPac(genitore); });
}

} // namespace nivaro
