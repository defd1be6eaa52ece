#include "app/SchermiProgramma.h"

#include "reports/SchermiStampa.h"
#include "ui/RegistroSchermi.h"

namespace nivaro
{

void RegistraSchermiProgramma()
{
    // Each subsystem adds the call to its own registration here; until then its screens open as
    // placeholders.
    RegistraSchermiStampa();
}

} // namespace nivaro
