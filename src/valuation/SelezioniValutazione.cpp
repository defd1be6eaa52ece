/*
 * Guards what the valuation queries work with: table names pass through a fixed list before they
 * enter SQL text, and fields can be read without testing for null first.
 */
#include "valuation/SelezioniValutazione.h"

#include "platform/dao/Error.h"
#include "platform/vb/Strings.h"


namespace nivaro {

bool tipoElencoRestringe(const QString &nome)
{
    const QString t = vb::Trim(nome);
    if (t.isEmpty())
        return false;
    // "TUTTI" and "TUTTE" restrict nothing; "tutti" and "TUTTI X" do, since both case and length
    // count.
    return !(t.size() == 5 && t.startsWith(QLatin1String("TUTT")));
}

namespace {

QString ammessa(const QString &nome, std::initializer_list<const char *> elenco)
{
    for (const char *n : elenco) {
        // Case is ignored in the match, but the list's own spelling is returned, so the caller's
        // text never reaches the SQL.
        if (nome.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(n);
    }
    throw dao::Error(dao::err::TableNotFound, QStringLiteral("Tabella non prevista: '%1'").arg(nome));
}

}  // namespace

QString tabellaMovimentiAmmessa(const QString &nome)
{
    return ammessa(nome, {"Movimenti", "Movimenti_AZ"});
}

QString tabellaLavoroAmmessa(const QString &nome)
{
    return ammessa(nome, {"MovCliente", "MovCliBC", "MovCliSaldo", "MovMovBC", "MovPersCli", "MovPensione",
                          "MovCkPersCli", "MovCliInd"});
}

double numeroOZero(const dao::Value &v)
{
    if (v.isNull() || v.isEmpty())
        return 0;
    if (v.isText() && vb::Trim(v.toString()).isEmpty())
        return 0;
    return v.toDouble();
}

QString testoOVuoto(const dao::Value &v)
{
    if (v.isNull() || v.isEmpty())
        return QString();
    return v.toString();
}

}  // namespace nivaro
