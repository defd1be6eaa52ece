#pragma once
// The variance deviation gauge: where its band goes for a pair of deviations (below and above the
// expected variance, in per cent), or that the pair is refused and the last pair drawn comes back.

#include <array>

namespace nivaro::check
{

// Width of one percentage point on the gauge, in twips.
inline constexpr double kTwipsPerPunto = 5.5;

// The gauge's reference lines (design values, twips from the picture's left edge).
struct GeometriaScostamento {
    // Far enough apart that either box alone may go down to -100.
    double lineaInferiore = 700;   // LineVar(1)
    double lineaSuperiore = 1300;  // LineVar(2)
    double lineaRendimento = 1000; // LineRend
    double larghezza = 2000;
    double altezza = 300;
};

struct BandaScostamento {
    bool rifiutata = false;
    // The band (unchanged from before when refused), in twips.
    double sinistra = 0;
    double larghezza = 0;
    // The pair drawn last, as whole numbers: the new one, or the one the boxes get back.
    std::array<int, 2> coppia{0, 0};
};

// A box's value as the drawing reads it: below -100 counts as -100, above 100 as 100.
double limitaScostamento(double valore);

// The band for below/above; a pair whose band would end before it starts (or that no whole
// number can hold) is refused and keeps the band and the pair of `precedente`.
BandaScostamento disegnaScostamento(double sotto, double sopra, const BandaScostamento &precedente,
                                    const GeometriaScostamento &geometria = {});

} // namespace nivaro::check
