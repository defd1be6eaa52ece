#include "data/LettoriCampi.h"

#include "common/SubRoutines.h"
#include "platform/vb/Format.h"

namespace nivaro::campi
{

double numero(const dao::Value &v)
{
    // A stored number is its own value; only text needs reading (and formatting it to find out
    // costs more than the query that fetched it).
    switch (v.type()) {
    case dao::Value::Type::Long:
    case dao::Value::Type::Double:
    case dao::Value::Type::Date:
        return v.toDouble();
    default:
        return ValoreNumerico(v).toDouble();
    }
}

double numero(const dao::Cursor &rs, const dao::Cursor::Cell &cella, int i)
{
    using S = dao::Cursor::Storage;
    return cella.storage == S::Integer || cella.storage == S::Real ? cella.real : numero(rs.field(i));
}

QString testo(const dao::Value &v, const QString &predefinito)
{
    return predefinito.isEmpty() ? ValoreTesto(v) : ValoreTesto(v, vb::Variant(predefinito));
}

double diretto(const dao::Value &v)
{
    if (v.isNull() || v.isEmpty()) return 0;
    return v.toDouble();
}

double arrotonda(double valore, int decimali)
{
    return vb::FormatRound(valore, decimali < 1 ? 0 : decimali);
}

} // namespace nivaro::campi
