#include "platform/vb/Format.h"

#include <cmath>

namespace vb {

// Placeholder until the mask interpreter lands.
QString Format(double value, const QString &) { return CStr(value); }
QString Format(Date value, const QString &) { return CStr(value.serial()); }
QString Format(const Variant &value, const QString &mask)
{
    if (value.isNull() || value.isEmpty())
        return {};
    return value.isText() ? value.toString() : Format(value.toDouble(), mask);
}

double FormatRound(double value, int decimals)
{
    const double p = std::pow(10.0, decimals);
    return std::round(value * p) / p;
}

long CLng(double value)
{
    const double r = std::nearbyint(value);
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        throw RuntimeError{6, QStringLiteral("Overflow")};
    return static_cast<long>(r);
}

int CInt(double value)
{
    const double r = std::nearbyint(value);
    if (!(r >= -32768.0 && r <= 32767.0))
        throw RuntimeError{6, QStringLiteral("Overflow")};
    return static_cast<int>(r);
}

int CInt(const Variant &value) { return CInt(value.toDouble()); }
long CLng(const Variant &value) { return CLng(value.toDouble()); }
double CDbl(const Variant &value) { return value.toDouble(); }
float CSng(double value) { return static_cast<float>(value); }
double Int(double value) { return std::floor(value); }
double Fix(double value) { return std::trunc(value); }

double Val(const QString &text) { return text.trimmed().toDouble(); }

bool IsNumeric(const QString &text)
{
    try {
        Variant(text).toDouble();
        return true;
    } catch (const RuntimeError &) {
        return false;
    }
}

bool IsNumeric(const Variant &value)
{
    if (value.isNull())
        return false;
    return value.isText() ? IsNumeric(value.toString()) : true;
}

QString CStr(double value) { return Variant(value).toString(); }

}  // namespace vb
