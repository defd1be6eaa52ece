/*
 * Reads single fields of a query row by position for the movement engines, turning missing values
 * into plain defaults, and tests one-letter causal types.
 */
#include "movements/engine/CampiMovimento.h"

#include "common/SubRoutines.h"

#include <QByteArray>

namespace nivaro::movimenti
{

double NumeroCampo(const dao::Cursor &c, int campo)
{
    if (campo < 0) return 0;
    switch (c.storage(campo)) {
    case dao::Cursor::Storage::Integer:
    case dao::Cursor::Storage::Real:
        return c.real(campo);
    case dao::Cursor::Storage::Null:
        return 0;
    default:
        return ValoreDouble(ValoreNumerico(c.field(campo)));
    }
}

QString TestoCampo(const dao::Cursor &c, int campo)
{
    if (campo < 0 || c.storage(campo) == dao::Cursor::Storage::Null) return QString();
    return QString::fromUtf8(c.text(campo));
}

bool TipoTra(const QString &tipo, const char *lettere)
{
    // The size test comes first: at(0) on an empty type would read out of range.
    return tipo.size() == 1 && QByteArray(lettere).contains(tipo.at(0).toUpper().toLatin1());
}

} // namespace nivaro::movimenti
