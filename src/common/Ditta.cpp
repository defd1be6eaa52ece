/*
 * Flips the company suffix held in the globals, stores it in the settings and rebuilds the table
 * name from it.
 */
#include "common/Ditta.h"

#include "common/Globali.h"
#include "common/Impostazioni.h"

namespace nivaro
{

void CambiaDitta()
{
    gSuffissoSoc = gSuffissoSoc.isEmpty() ? QStringLiteral("_AZ") : QString();
    ScriviIni(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("SOC_ACTIV"), gSuffissoSoc);
    gTabMovimenti = QStringLiteral("Movimenti") + gSuffissoSoc;
}

} // namespace nivaro
