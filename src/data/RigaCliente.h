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

// "IL CLIENTE n E' STATO CANCELLATO", another operator named unless this process removed the row.
QString MessaggioClienteCancellato(const dao::Database &db, std::int32_t codice, long long identita);

} // namespace nivaro
