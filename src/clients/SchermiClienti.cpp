#include "clients/SchermiClienti.h"

#include "clients/ChkCli.h"
#include "clients/ListaCli.h"
#include "ui/RegistroSchermi.h"

namespace nivaro
{

void RegistraSchermiClienti()
{
    Schermi().registra(Schermo::ListaClienti, [](QWidget *genitore) { return new ListaCli(genitore); });
    Schermi().registra(Schermo::ChkCli, [](QWidget *genitore) { return new ChkCli(genitore); });
}

} // namespace nivaro
