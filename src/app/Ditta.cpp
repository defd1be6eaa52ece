/*
 * Switches between two companies by toggling the "_AZ" suffix, which is saved and appended to the
 * movements table name.
 */
#include "app/Ditta.h"

#include "app/Globali.h"
#include "app/Impostazioni.h"

namespace nivaro
{

void CambiaDitta()
{
    gSuffissoSoc = gSuffissoSoc.isEmpty() ? QStringLiteral("_AZ") : QString();
    ScriviIni(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("SOC_ACTIV"), gSuffissoSoc);
    gTabMovimenti = QStringLiteral("Movimenti") + gSuffissoSoc;
}

} // namespace nivaro
