#include "check/engine/CancellaPersonalizzazione.h"

namespace nivaro::check
{

void CancellaPersonalizzazione(const dao::Database &work, const dao::Database &dati, std::int32_t cliente)
{
    // A client gone from the list but keeping his limits would come back at the next rebuild.
    dao::Transaction t(work);
    const dao::Params codice{dao::Value(static_cast<long long>(cliente))};
    work.execute(QStringLiteral("DELETE FROM CliCkPersCli WHERE CliCodice = ?"), codice, true);
    dati.execute(QStringLiteral("DELETE FROM PersPortafoglio WHERE PpCliente = ?"), codice, true);
    t.commit();
}

} // namespace nivaro::check
