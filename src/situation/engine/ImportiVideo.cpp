/*
 * Passes amounts and thresholds on to the shell's formatter, building its currency settings here
 * so that callers need not see that type.
 */
#include "situation/engine/ImportiVideo.h"

#include "common/Formati.h"

namespace nivaro
{

QString ImportoVideo(double importo, int larghezza, const ValutaVideo &valuta)
{
    return FormattaImporto(
        importo, larghezza,
        ImpostazioniValuta{valuta.codBase, valuta.codLire, valuta.codEuro, valuta.cambioLire});
}

bool SopraSoglia(double parte, double totale, float percMax)
{
    return SuperaSoglia(parte, totale, percMax);
}

} // namespace nivaro
