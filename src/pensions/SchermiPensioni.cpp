/*
 * Ties two screen identifiers to functions that build each screen on the parent given, when the
 * register asks for it.
 */
#include "pensions/SchermiPensioni.h"

#include "pensions/AggPerco.h"
#include "pensions/Pensioni.h"
#include "ui/RegistroSchermi.h"

namespace nivaro
{

void RegistraSchermiPensioni()
{
    Schermi().registra(Schermo::AggPerco, [](QWidget *genitore) { return new AggPerco(genitore); });
    Schermi().registra(Schermo::Pensioni, [](QWidget *genitore) { return new Pensioni(genitore); });
}

} // namespace nivaro
