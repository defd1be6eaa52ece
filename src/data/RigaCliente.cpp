/*
 * Ties what is done for a client to the row a screen read, by matching his code and his rowid
 * together, since a code alone can pass to a new row. The check answers for the row as it is now,
 * the copy repeats the pair inside its own statement, and the messages say why the client is not
 * that row.
 */
#include "data/RigaCliente.h"

#include "common/DaAltri.h"
#include "data/GlobaliDati.h"
#include "data/RecordLetto.h"
#include "platform/dao/Identita.h"
#include "platform/dao/ScrittureProprie.h"
#include "platform/vb/Error.h"

namespace nivaro
{

bool ClienteAncoraLetto(const dao::Database &db, std::int32_t codice, long long identita)
{
    // The two range tests come first, so a code or identity of 0 or less answers false without
    // reading the book.
    return codice > 0 && identita > 0 && IdentitaCliente(db, codice) == identita;
}

bool CopiaClienteLetto(const dao::Database &db, const QString &tabella, std::int32_t codice,
                       long long identita)
{
    // Identity 0 means no row was read, so there is nothing that could still be the same row.
    if (codice <= 0 || identita <= 0) return false;
    // The order follows the two question marks, code then rowid; both statements below share it.
    const dao::Params chiave{dao::Value(static_cast<long long>(codice)), dao::Value(identita)};
    // This look-up gives the answer to the caller: the INSERT below would simply add no row when
    // the pair is not found, and its count is not read.
    if (!db.firstRow(QStringLiteral("SELECT 1 FROM Clienti WHERE CliCodice = ? AND rowid = ?"), chiave))
        return false;
    // The table's name goes into the text because SQL binds values, not names. SELECT * fills the
    // columns by position, so `tabella` needs the columns of Clienti, as many and in the same
    // order.
    db.execute(
        QStringLiteral("INSERT INTO %1 SELECT * FROM Clienti WHERE CliCodice = ? AND rowid = ?").arg(tabella),
        chiave, true);
    return true;
}

long long IdentitaClientiIniziale(const dao::Database &db)
{
    return dao::identitaIniziale(db, QStringLiteral("Clienti"));
}

QString MessaggioClienteCancellato(const dao::Database &db, std::int32_t codice, long long identita)
{
    // The client the record is still typing, which a screen it opened works on: not stored yet.
    if (identita <= 0 && gCliNonMemorizzato && codice == gCodCliente)
        return MessaggioClienteNonMemorizzato(codice);
    bool proprio = false;
    // The look-up only chooses the wording, so a vb::Error from it must not keep the message from
    // the user; `proprio` then stays false.
    try {
        proprio = identita > 0 && dao::rigaPropria(db, QStringLiteral("Clienti"), identita);
    } catch (const vb::Error &) {
        // Unknown: told as another operator's, the safer reading.
    }
    return QStringLiteral("IL CLIENTE %1 E' STATO CANCELLATO").arg(codice) + DaUnAltroUtente(proprio);
}

QString MessaggioClienteNonMemorizzato(std::int32_t codice)
{
    return QStringLiteral("IL CLIENTE %1 NON E' ANCORA MEMORIZZATO").arg(codice);
}

} // namespace nivaro
