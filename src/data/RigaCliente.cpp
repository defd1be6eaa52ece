#include "data/RigaCliente.h"

#include "common/DaAltri.h"
#include "data/RecordLetto.h"
#include "platform/dao/ScrittureProprie.h"
#include "platform/vb/Error.h"

namespace nivaro
{

bool ClienteAncoraLetto(const dao::Database &db, std::int32_t codice, long long identita)
{
    return codice > 0 && identita > 0 && IdentitaCliente(db, codice) == identita;
}

QString MessaggioClienteCancellato(const dao::Database &db, std::int32_t codice, long long identita)
{
    bool proprio = false;
    try {
        proprio = identita > 0 && dao::rigaPropria(db, QStringLiteral("Clienti"), identita);
    } catch (const vb::Error &) {
        // Unknown: told as another operator's, the safer reading.
    }
    return QStringLiteral("IL CLIENTE %1 E' STATO CANCELLATO").arg(codice) + DaUnAltroUtente(proprio);
}

} // namespace nivaro
