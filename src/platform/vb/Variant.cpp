#include "platform/vb/Variant.h"

#include "platform/vb/Format.h"

#include <cmath>
#include <limits>

namespace vb
{

namespace
{

RuntimeError mismatch()
{
    return RuntimeError{13, QStringLiteral("Type mismatch")};
}

} // namespace

long long Variant::toLong() const
{
    const double d = toDouble();
    const double r = std::nearbyint(d); // default rounding mode: halves to even
    // The test is negated so that NaN, which fails both comparisons, also overflows. The range
    // applies after rounding: 2147483647.4 passes as 2147483647, while 2147483647.5 rounds to
    // 2147483648 and is refused.
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) throw RuntimeError{6, QStringLiteral("Overflow")};
    return static_cast<long long>(r);
}

double Variant::toDouble() const
{
    switch (m_type) {
    case Type::Empty:
        return 0;
    case Type::Null:
        throw RuntimeError{94, QStringLiteral("Invalid use of Null")};
    case Type::Long:
        return static_cast<double>(m_long);
    case Type::Double:
    case Type::Date:
        return m_double;
    case Type::String: {
        double d = 0;
        if (!TryCDbl(m_text, d)) throw mismatch();
        return d;
    }
    }
    return 0;
}

QString Variant::toString() const
{
    switch (m_type) {
    case Type::Empty:
    case Type::Null:
        return {};
    case Type::Long:
        return QString::number(m_long);
    case Type::Double:
        return CStr(m_double);
    case Type::Date:
        return Format(Date(m_double));
    case Type::String:
        return m_text;
    }
    return {};
}

Date Variant::toDate() const
{
    if (m_type == Type::String) return CDate(m_text);
    return Date(toDouble());
}

bool Variant::operator==(const Variant &o) const
{
    // No conversion takes place: a Long 1 and a Double 1 differ.
    if (m_type != o.m_type) return false;
    switch (m_type) {
    case Type::Empty:
    case Type::Null:
        return true;
    case Type::Long:
        return m_long == o.m_long;
    case Type::Double:
    case Type::Date:
        return m_double == o.m_double;
    case Type::String:
        return m_text == o.m_text;
    }
    return false;
}

} // namespace vb
