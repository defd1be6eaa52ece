#include "situation/engine/ImportiVideo.h"

#include "common/Formati.h"
#include "common/Globali.h"

namespace nivaro
{

ValutaVideo ValutaVideoCorrente()
{
    return {gCodBase, gCodLire, gCodEuro, gCambioLire};
}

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
