#include "data/LettoriCampi.h"

#include "platform/vb/Date.h"
#include "platform/vb/Format.h"

namespace nivaro::campi {

double numero(const dao::Value &v)
{
    if (v.isNull() || v.isEmpty())
        return 0;
    if (v.isNumber())
        return v.toDouble();
    const QString t = v.toString();
    if (t.trimmed().isEmpty())
        return 0;
    const int primo = t.indexOf(QLatin1Char('/'));
    if (primo >= 0 && t.indexOf(QLatin1Char('/'), primo + 1) > primo)
        return vb::CDate(t.trimmed()).serial();
    if (vb::IsNumeric(t))
        return vb::CDbl(v);
    return 0;
}

QString testo(const dao::Value &v, const QString &predefinito)
{
    const QString def = predefinito.trimmed().isEmpty() ? QStringLiteral(" ") : predefinito;
    if (v.isNull() || v.isEmpty())
        return def;
    const QString t = v.toString();
    if (t.trimmed().isEmpty() || t.startsWith(QChar(0)))
        return def;
    return t;
}

double diretto(const dao::Value &v)
{
    if (v.isNull() || v.isEmpty())
        return 0;
    return v.toDouble();
}

double arrotonda(double valore, int decimali) { return vb::FormatRound(valore, decimali < 1 ? 0 : decimali); }

}  // namespace nivaro::campi
