#pragma once
// New Clienti rows written from the current-client record: a copy of the current client under
// another name, and the record itself under a new or a given code.
#include "common/Avviso.h"

#include <QString>
#include <cstdint>

namespace nivaro
{

// Automatic numbering looks only at codes below these; the codes above are reserved (the
// placeholder client of appointments is 999999999).
inline constexpr std::int32_t kTettoDuplicati = 999999998;
inline constexpr std::int32_t kTettoGenerati = 999999999;

// Copies client gCodCliente (read again in full first) as a new client named `nome`, without its tax
// code and VAT number. When a client of that name exists `chiedi` asks whether to make another one:
// Cancel gives 0, No that client's code. Returns the new code, or 0 when cancelled or when the
// write failed (`chiedi` shows its box, nothing written). The answer is left in gRisposta, a
// failure's text in gMessaggio.
std::int32_t DuplicaCliente(const QString &nome, const Chiedi &chiedi);

// DuplicaCliente in two halves, for a caller that writes the copy inside a transaction of its own
// and so must ask nothing while it holds it. The first asks and reads (nothing written, nothing
// held): 0 or that client's code as DuplicaCliente returns them, or kDuplicaDaScrivere. The second
// writes the row and returns its code; a failure raises and writes nothing.
inline constexpr std::int32_t kDuplicaDaScrivere = -1;
std::int32_t PreparaDuplicaCliente(const QString &nome, const Chiedi &chiedi);
std::int32_t ScriviDuplicaCliente(const QString &nome);

// Writes the current-client record as a new row: code 0 takes the next free number, any other
// code is used as it is and adds nothing when that client exists. Returns the code used; on a
// failed write (`chiedi` shows its box, nothing written) the code passed in.
std::int32_t GeneraCliente(std::int32_t codice, const Chiedi &chiedi);

} // namespace nivaro
