#pragma once
// The deletion of a client's personalisation: his row of the check's client list (work file) and
// his limits (operational file), both or neither.
#include "data/RecordLetto.h"
#include "platform/dao/Dao.h"

#include <cstdint>

namespace nivaro::check
{

// One transaction over the connection that holds both files: when either statement fails the
// other is undone and dao::Error is raised. While his limits are no longer those `letti` holds
// (another operator changed or added some) nothing is deleted and the answer is Cambiato with the
// rows met.
RecordLetto::Controllo CancellaPersonalizzazione(const dao::Database &work, const dao::Database &dati,
                                                 std::int32_t cliente, const RecordLetto &letti);

} // namespace nivaro::check
