#include "check/engine/CancellaPersonalizzazione.h"

#include "data/TabelleLimiti.h"
#include "platform/dao/Guardia.h"

namespace nivaro::check
{

RecordLetto::Controllo CancellaPersonalizzazione(const dao::Database &work, const dao::Database &dati,
                                                 std::int32_t cliente, const RecordLetto &letti)
{
    // A client gone from the list but keeping his limits would come back at the next rebuild.
    dao::Transaction t(work);
    RecordLetto::Controllo c = personalizzazione::CancellaLimitiComeLetti(dati, cliente, letti);
    if (c.stato == RecordLetto::Stato::Cambiato || c.sostituito) return c;
    // The list row, the operator's own, goes as it is now: it is found again in the transaction.
    const dao::Value codice(static_cast<long long>(cliente));
    const dao::ScritturaDichiarata riga("RigaElencoControllo");
    work.execute(QStringLiteral("DELETE FROM CliCkPersCli WHERE CliCodice = ?"), {codice}, true);
    t.commit();
    return c;
}

} // namespace nivaro::check
