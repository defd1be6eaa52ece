/*
 * Reads a client's open interventions from the visits database and says how many list rows to
 * show.
 */
#include "situation/engine/Interventi.h"

#include "platform/dao/Cursor.h"

#include <algorithm>

namespace nivaro
{

std::vector<Intervento> LeggiInterventi(const dao::Database &visite, std::int32_t cliente)
{
    std::vector<Intervento> elenco;
    // The inner join drops an action whose code is not in TabAzioni; two actions with the same
    // code give two entries.
    dao::Cursor rs = visite.openCursor(
        QStringLiteral("SELECT TbaCodice, TbaDescrizione, TbaColore FROM Azioni INNER JOIN TabAzioni ON "
                       "Azioni.AzCodice = TabAzioni.TbaCodice WHERE AzCliente = ? AND AzDelete = ' ' "
                       "ORDER BY TbaCodice"),
        {cliente});
    for (; !rs.eof(); rs.moveNext()) {
        Intervento i;
        i.codice = rs.field(0).toString();
        i.descrizione = rs.field(1).toString();
        if (!rs.field(2).isNull()) i.colore = rs.field(2).toLong();
        elenco.push_back(std::move(i));
    }
    return elenco;
}

int RigheInterventiVisibili(std::size_t righe)
{
    // The minimum is taken before narrowing to int, so a huge count cannot overflow: 7 rows give
    // 4.
    return static_cast<int>(std::min<std::size_t>(righe, 4));
}

} // namespace nivaro
