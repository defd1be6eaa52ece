#include "check/engine/Arrotonda.h"

#include "platform/vb/Format.h"

#include <cmath>

namespace nivaro::check
{

double arrotonda(double valore, int decimali)
{
    static constexpr double potenze[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    if (!std::isfinite(valore) || decimali < 0 || decimali > 6) return vb::FormatRound(valore, decimali);
    const double p = potenze[decimali];
    const double t = std::fabs(valore) * p;
    if (t >= 1e13) return vb::FormatRound(valore, decimali);
    const double intero = std::floor(t);
    const double resto = t - intero;
    // Cutting to 15 significant digits moves t by less than this: only near a half can it matter.
    if (std::fabs(resto - 0.5) < 1e-9 + 1e-13 * t) return vb::FormatRound(valore, decimali);
    // k / 10^d is the double nearest to the decimal text, as reading the text back gives.
    const double r = (intero + (resto > 0.5 ? 1 : 0)) / p;
    return valore < 0 ? -r : r;
}

} // namespace nivaro::check
