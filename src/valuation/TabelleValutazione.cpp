/*
 * Turns a table name given by a caller into one from a fixed list, so that it can be spliced into
 * SQL text; both lists go through one matcher.
 */
#include "valuation/TabelleValutazione.h"

#include "platform/dao/Error.h"

#include <initializer_list>

namespace nivaro
{

namespace
{

QString ammessa(const QString &nome, std::initializer_list<const char *> elenco)
{
    for (const char *n : elenco) {
        // "movcliente" gives "MovCliente": the result is the list's spelling, not the caller's.
        if (nome.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return QString::fromLatin1(n);
    }
    throw dao::Error(dao::err::TableNotFound, QStringLiteral("Tabella non prevista: '%1'").arg(nome));
}

} // namespace

QString tabellaMovimentiAmmessa(const QString &nome)
{
    return ammessa(nome, {"Movimenti", "Movimenti_AZ"});
}

QString tabellaLavoroAmmessa(const QString &nome)
{
    return ammessa(nome, {"MovCliente", "MovCliBC", "MovCliSaldo", "MovMovBC", "MovPersCli", "MovPensione",
                          "MovCkPersCli", "MovCliInd"});
}

} // namespace nivaro
