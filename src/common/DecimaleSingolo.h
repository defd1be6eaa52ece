#pragma once
// Single-precision settings and limits as the numbers they stand for.
#include <charconv>

namespace nivaro
{

// The number a single-precision value stands for: its shortest decimal text read as a double, so
// that 0.1 is 0.1 and not the nearest single widened (0.10000000149).
inline double DecimaleSingolo(float f)
{
    char testo[32];
    const auto scritto = std::to_chars(testo, testo + sizeof testo, f);
    double d = f;
    std::from_chars(testo, scritto.ptr, d);
    return d;
}

} // namespace nivaro
