#pragma once
// Whether the client a screen shows is still the row it read: a client deleted by another operator,
// and perhaps made again under his code, is another row, and nothing done for the one shown may
// reach it (a file named by the code, a record read again by the code).
#include "platform/dao/Dao.h"

#include <QString>
#include <cstdint>

namespace nivaro
{

// Client `codice`'s row now is the row `identita` (its rowid as the screen read it); false when the
// row is gone, another stands under the code, or no identity was read.
bool ClienteAncoraLetto(const dao::Database &db, std::int32_t codice, long long identita);

// Copies client `codice`'s row into `tabella` (a staging table the connection holds) only when it
// is still the row `identita` read: false, with nothing copied, when it is gone or another row
// stands under the code. For the caller's transaction, so that the check and the copy are one.
bool CopiaClienteLetto(const dao::Database &db, const QString &tabella, std::int32_t codice,
                       long long identita);

// The highest client identity the book had given when it began to keep its identities: a file
// that names a client by his code alone (saved before) can only be of a client at or under it.
long long IdentitaClientiIniziale(const dao::Database &db);

// Why client `codice` is not the row `identita` a screen read: "IL CLIENTE n E' STATO CANCELLATO",
// another operator named unless this process removed the row. Identity 0 (no row found when the
// screen read him) is a client deleted before it, by another operator as far as is known.
QString MessaggioClienteCancellato(const dao::Database &db, std::int32_t codice, long long identita);

// "IL CLIENTE n NON E' ANCORA MEMORIZZATO": only for a client whose record is still being typed,
// which the client record knows; a check never infers it from a missing row.
QString MessaggioClienteNonMemorizzato(std::int32_t codice);

} // namespace nivaro
