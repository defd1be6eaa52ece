#include "check/engine/CancellaPersonalizzazione.h"

#include "data/TabelleLimiti.h"

namespace nivaro::check
{

RecordLetto::Controllo CancellaPersonalizzazione(const dao::Database &work, const dao::Database &dati,
                                                 std::int32_t cliente, const RecordLetto &letti)
{
    // A client gone from the list but keeping his limits would come back at the next rebuild.
    dao::Transaction t(work);
    RecordLetto::Controllo c = personalizzazione::CancellaLimitiComeLetti(dati, cliente, letti);
    if (c.stato == RecordLetto::Stato::Cambiato) return c;
    work.execute(QStringLiteral("DELETE FROM CliCkPersCli WHERE CliCodice = ?"),
                 {dao::Value(static_cast<long long>(cliente))}, true);
    t.commit();
    return c;
}

} // namespace nivaro::check
