#pragma once
// Rounding to a number of decimals exactly as formatting and reading back does it (halves away
// from zero, decided on the number's 15 significant digits), without building the text when the
// digits beyond the last kept one are clearly not a half.

namespace nivaro::check
{

double arrotonda(double valore, int decimali);
inline double due(double valore)
{
    return arrotonda(valore, 2);
}
inline double tre(double valore)
{
    return arrotonda(valore, 3);
}

} // namespace nivaro::check
