#include "check/engine/Scostamento.h"

#include <algorithm>
#include <cmath>

namespace nivaro::check
{

namespace
{
// The pair is kept in two 16-bit integers; rounding as the runtime does (halves to even).
bool intero(double valore, int &risultato)
{
    const double r = std::nearbyint(valore);
    if (!(r >= -32768.0 && r <= 32767.0)) return false;
    risultato = static_cast<int>(r);
    return true;
}
} // namespace

double limitaScostamento(double valore)
{
    return std::clamp(valore, -100.0, 100.0);
}

BandaScostamento disegnaScostamento(double sotto, double sopra, const BandaScostamento &precedente,
                                    const GeometriaScostamento &geometria)
{
    const double sinistra = geometria.lineaInferiore - sotto * kTwipsPerPunto;
    const double destra = geometria.lineaSuperiore + sopra * kTwipsPerPunto;
    BandaScostamento banda;
    // Written so that a NaN is refused too.
    if (!(sinistra <= destra) || !intero(sotto, banda.coppia[0]) || !intero(sopra, banda.coppia[1])) {
        BandaScostamento rifiuto = precedente;
        rifiuto.rifiutata = true;
        return rifiuto;
    }
    banda.sinistra = sinistra;
    banda.larghezza = destra - sinistra;
    return banda;
}

} // namespace nivaro::check
