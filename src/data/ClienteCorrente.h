#pragma once
// The current-client record (GlobaliDati.h): its full read, its header read and its clearing.
#include "common/Avviso.h"

#include <QString>
#include <cstdint>

namespace nivaro
{

// Every value of the record back to "no current client": code 0, texts blank, dates and numbers
// 0, the visit time "0".
void PulisciCliente();

// Full read of a client into the record. The caller tests gCodCliente: 0 when the client does not
// exist or could not be read (the record is then cleared and `chiedi` shows "ERRORE NELLA TABELLA
// CLIENTI"). The stored last-visit day is brought in line with the client's visits first.
void LeggiCliente(std::int32_t codice, const Chiedi &chiedi);

// Header read: code, name, extended name, display name and pairing number only. A code without a
// row leaves gCodCliente 0, gCliRagsoc "???" and the rest of the record cleared. A failure after
// the table opened clears the record the same way and reaches the caller.
void LeggiTestataCliente(std::int32_t codice);

// The header of the client a screen works on, read afresh before the screen shows or copies it: a
// hand-over may have set gCodCliente alone over another screen's client. gCodCliente stays `codice`.
// Returns the name without trailing blanks; blank when there is no such client or `codice` is below 1.
QString RileggiTestataCliente(std::int32_t codice);

// The name trimmed, followed by " >" and the extended name when that is not blank.
QString NomeCliente(const QString &ragsoc, const QString &ragsocEstesa);

// LeggiCliente, telling whether the read went through (a missing client is no failure).
bool LeggiClienteRiuscito(std::int32_t codice, const Chiedi &chiedi);

// LeggiCliente of the very row a screen read (`identita`, its rowid): a row made again under the
// code since is another client, and the record is cleared as for a missing one (gCodCliente 0).
// False when the row is not there or could not be read.
bool LeggiClienteDellaRiga(std::int32_t codice, long long identita, const Chiedi &chiedi);

} // namespace nivaro
