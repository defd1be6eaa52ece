#pragma once
// The guard over shared rows (platform/dao/Guardia.h) for the program's files: every book and
// state table (ClassiTabelle), and the rows that hang on a client, a mandate, a product or a
// reason. The opening turns it on for the run's workspace (data/DataBase.cpp): a write to a
// shared row its transaction did not read again (RecordLetto, RigaEsiste) is refused and writes
// nothing, and the message names the record another operator may have changed or removed. A code
// written in a column the table of references (data/RiferimentiCodici.h) lists with a box's message,
// other than the one the row held, is looked up in the same transaction before it commits: missing,
// nothing is written and the error (dao::err::CodiceInesistente) carries the box's message.
#include "platform/dao/Guardia.h"

namespace dao
{
class Workspace;
}

namespace nivaro
{

const dao::RegoleGuardia &RegoleGuardiaLibro();

// Whether the opening turns the guard on: environment variable NIVARO_GUARDIA, "1" on and "0"
// off; unset, kGuardiaPredefinita (on). The test support's installations follow the same switch,
// so a save path a test drives without reading its rows again fails that test at once; with
// NIVARO_GUARDIA_TRACCIA set, each refused statement is logged.
inline constexpr bool kGuardiaPredefinita = true;
bool GuardiaRichiesta();
// Turns it on for `ws` when GuardiaRichiesta() (or `sempre`).
void AccendiGuardia(dao::Workspace &ws, bool sempre = false);

// The book's tables are those whose committed writes the layer counts (dao::scrittureConfermate):
// a screen tells by the count that its action wrote its record. Once; later calls do nothing.
void ContaScrittureLibro();

} // namespace nivaro
