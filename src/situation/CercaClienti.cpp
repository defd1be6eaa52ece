/*
 * Looks up clients by the start of their name and holds the one chooser function that the callers
 * share.
 */
#include "situation/CercaClienti.h"

#include "data/DataBase.h"
#include "data/LettoriCampi.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Strings.h"

namespace nivaro
{

std::vector<ClienteTrovato> CercaNomiClienti(const QString &nome)
{
    std::vector<ClienteTrovato> trovati;
    QString modello = vb::Trim(nome);
    // Backslashes are doubled first; done last, this would also double those just put before % and
    // _. The text 10% becomes 10\% and matches a real percent sign.
    modello.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('%'), QLatin1String("\\%"))
        .replace(QLatin1Char('_'), QLatin1String("\\_"));
    dao::Recordset rs = gDbDati.openRecordset(
        QStringLiteral("SELECT CliCodice, CliRagsoc FROM Clienti WHERE CliRagsoc LIKE ? ESCAPE '\\' "
                       "ORDER BY CliRagsoc, CliCodice"),
        dao::RecordsetType::Snapshot, {dao::Value(modello + QLatin1Char('%'))});
    for (; !rs.eof(); rs.moveNext())
        trovati.push_back({static_cast<std::int32_t>(campi::numero(rs[0])), vb::RTrim(campi::testo(rs[1]))});
    rs.close();
    return trovati;
}

SceltaCliente &SceltaClienteDaLista()
{
    // Empty until assigned, so test it before calling: an empty std::function throws.
    static SceltaCliente scelta;
    return scelta;
}

} // namespace nivaro
