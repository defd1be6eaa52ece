/*
 * Enters the personalisation screens in the screen registry, each as a factory that builds its
 * screen under the parent it receives. Two of the factories also pass on the global databases and
 * the mode.
 */
#include "personalisation/SchermiPersonalizzazione.h"

#include "common/Globali.h"
#include "data/DataBase.h"
#include "personalisation/GesPerformance.h"
#include "personalisation/PersClAu.h"
#include "personalisation/PersCliente.h"
#include "personalisation/PersPort.h"
#include "ui/RegistroSchermi.h"

namespace nivaro
{

void RegistraSchermiPersonalizzazione()
{
    Schermi().registra(Schermo::PersCliente, [](QWidget *genitore) { return new PersCliente(genitore); });
    // Any mode other than 0 is mode 1 on these screens.
    Schermi().registra(Schermo::GesPerformance, [](QWidget *genitore) -> Schermata * {
        // The mode is read when the factory runs, so a change of gPersonalizzazione after
        // registration still counts.
        return new GesPerformance(gDbDati, gPersonalizzazione != 0, genitore);
    });
    Schermi().registra(Schermo::PersClAu, [](QWidget *genitore) -> Schermata * {
        return new PersClAu(gDbDati, gDbWork, gPersonalizzazione != 0, genitore);
    });
    Schermi().registra(Schermo::PersPort, [](QWidget *genitore) { return new PersPort(genitore); });
}

} // namespace nivaro
