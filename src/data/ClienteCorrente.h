#pragma once
// The current-client record (the process-wide values of GlobaliDati.h): reading a client into it,
// clearing it, and adding a client from it.
#include <QString>

namespace nivaro
{

// Clears the record: code 0, texts blank, dates and numbers 0, gCliOraVisita "0".
void PulisciCliente();

// Full read of a client into the record. A code without a row, or a read that fails (after
// "ERRORE NELLA TABELLA CLIENTI"), leaves the record cleared with gCodCliente 0. A last-visit date
// that differs from the client's latest visit in VisiteN is corrected in the row and the record.
// Uses the shared Clienti recordset when it is open, otherwise a cursor of its own.
void LeggiCliente(long codice);

// Header read: code, name, extended name, display name and pairing number; "???" as the name and
// gCodCliente 0 when the code has no row.
void LeggiTestataCliente(long codice);

// The display name: the name, and " >" with the extended name when there is one (both trimmed).
QString NomeVisualizzato(const QString &ragsoc, const QString &ragsocEstesa);

// Codes below these are numbered automatically.
inline constexpr long kTettoDuplica = 999999998;
inline constexpr long kTettoGenera = 999999999;

// Copies the current client (gCodCliente) under another name as a new client; asks first when a
// client of that name exists. Returns the new code, the existing client's code (answer No), or 0
// (Cancel, or the write failed after its message).
long DuplicaCliente(const QString &nome);

// Writes the current-client record as a new client: code 0 takes the next free number, any other
// code is used as it is (nothing is added when that client exists). Returns the code used, or the
// code passed in after a failed write.
long GeneraCliente(long codice);

} // namespace nivaro
