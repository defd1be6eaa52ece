/*
 * Ties each movement screen's Schermo key to a function that builds it, so callers open a screen
 * by key without including its class. Nothing is built here; registration has to come before the
 * first opening by key.
 */
#include "movements/SchermiMovimenti.h"

#include "movements/AggMovCl.h"
#include "movements/ChkMov.h"
#include "movements/EleMovCl.h"
#include "movements/GesMovim.h"
#include "movements/NewMovim.h"
#include "ui/RegistroSchermi.h"

namespace nivaro
{

void RegistraSchermiMovimenti()
{
    // The return type is spelled out because the lambda would otherwise return the derived
    // pointer.
    Schermi().registra(Schermo::AggMovCl,
                       [](QWidget *genitore) -> Schermata * { return new AggMovCl(genitore); });
    Schermi().registra(Schermo::GesMovim,
                       [](QWidget *genitore) -> Schermata * { return new GesMovim(genitore); });
    Schermi().registra(Schermo::EleMovCl,
                       [](QWidget *genitore) -> Schermata * { return new EleMovCl(genitore); });
    Schermi().registra(Schermo::NewMovim,
                       [](QWidget *genitore) -> Schermata * { return new NewMovim(genitore); });
    Schermi().registra(Schermo::ChkMov,
                       [](QWidget *genitore) -> Schermata * { return new ChkMov(genitore); });
}

} // namespace nivaro
