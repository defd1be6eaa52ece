/*
 * Ties each agenda screen's key to a function that builds it, so that code such as the
 * interventions pane can open a screen by its key without knowing its class.
 */
#include "agenda/SchermiAgenda.h"

#include "agenda/AggAzion.h"
#include "agenda/EleAppun.h"
#include "agenda/GAgenda.h"
#include "agenda/GesAzioni.h"
#include "agenda/InsAssis.h"
#include "agenda/InsAzion.h"
#include "ui/RegistroSchermi.h"

namespace nivaro
{

// No screen is built here: each function makes a new one, under the parent it is given, whenever
// it is called.
void RegistraSchermiAgenda()
{
    Schermi().registra(Schermo::AggAzion, [](QWidget *genitore) { return new AggAzion(genitore); });
    Schermi().registra(Schermo::EleAppun, [](QWidget *genitore) { return new EleAppun(genitore); });
    Schermi().registra(Schermo::GesAzioni, [](QWidget *genitore) { return new GesAzioni(genitore); });
    Schermi().registra(Schermo::GAgenda, [](QWidget *genitore) { return new GAgenda(genitore); });
    Schermi().registra(Schermo::InsAzion, [](QWidget *genitore) { return new InsAzion(genitore); });
    Schermi().registra(Schermo::InsAssis, [](QWidget *genitore) { return new InsAssis(genitore); });
}

} // namespace nivaro
