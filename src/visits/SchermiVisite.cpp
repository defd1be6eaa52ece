/*
 * Ties four screen identifiers to factories in the shared registry, so code that opens a visit
 * screen need not include its class header.
 */
#include "visits/SchermiVisite.h"

#include "ui/RegistroSchermi.h"
#include "visits/Abbinamenti.h"
#include "visits/EleVisit.h"
#include "visits/GesTeam.h"
#include "visits/GesVisit.h"

namespace nivaro
{

// No screen is built here; the lambdas capture nothing, so they stay valid after this returns.
void RegistraSchermiVisite()
{
    // The explicit return type gives all four factories one signature despite their different
    // classes.
    Schermi().registra(Schermo::GesVisit,
                       [](QWidget *genitore) -> Schermata * { return new GesVisit(genitore); });
    Schermi().registra(Schermo::Abbinamenti,
                       [](QWidget *genitore) -> Schermata * { return new Abbinamenti(genitore); });
    Schermi().registra(Schermo::EleVisit,
                       [](QWidget *genitore) -> Schermata * { return new EleVisit(genitore); });
    Schermi().registra(Schermo::GesTeam,
                       [](QWidget *genitore) -> Schermata * { return new GesTeam(genitore); });
}

} // namespace nivaro
