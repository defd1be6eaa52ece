#pragma once
// The deletion of a client's personalisation: his row of the check's client list (work file) and
// his limits (operational file), both or neither.
#include "platform/dao/Dao.h"

#include <cstdint>

namespace nivaro::check
{

// One transaction over the connection that holds both files: when either statement fails the
// other is undone and dao::Error is raised.
void CancellaPersonalizzazione(const dao::Database &work, const dao::Database &dati, std::int32_t cliente);

} // namespace nivaro::check
