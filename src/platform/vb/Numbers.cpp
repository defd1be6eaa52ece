/*
 * Narrows doubles to bounded integers, singles and amounts. WholeInRange does the casting to an
 * integer: ValWhole feeds it parsed text, and CheckedWhole turns its nullopt into an error.
 */
#include "platform/vb/Numbers.h"

#include "platform/vb/Error.h"
#include "platform/vb/Format.h"

#include <cmath>

namespace vb
{

std::optional<long long> WholeInRange(double value, long long lo, long long hi)
{
    if (!std::isfinite(value)) return std::nullopt;
    const double whole = std::trunc(value);
    // Bounded before the cast: casting a double beyond the integer's range is undefined.
    if (!(std::fabs(whole) < 9e18)) return std::nullopt;
    const long long r = static_cast<long long>(whole);
    // The bounds are tested on the cut number, inclusively: with 0 to 255, both 255.9 (cut to 255)
    // and -0.5 (cut to 0) pass, while 256 gives nullopt.
    if (r < lo || r > hi) return std::nullopt;
    return r;
}

std::optional<long long> ValWhole(const QString &text, long long lo, long long hi)
{
    return WholeInRange(Val(text), lo, hi);
}

long long CheckedWhole(double value, long long lo, long long hi)
{
    const std::optional<long long> r = WholeInRange(value, lo, hi);
    if (!r) throw RuntimeError{6, QStringLiteral("Overflow")};
    return *r;
}

float SingleOrZero(double value)
{
    return std::isfinite(value) && std::fabs(value) <= static_cast<double>(std::numeric_limits<float>::max())
               ? static_cast<float>(value)
               : 0.0f;
}

bool SaneAmount(double value)
{
    return std::isfinite(value) && std::fabs(value) <= kMaxAmount;
}

} // namespace vb
