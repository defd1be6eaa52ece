#pragma once
// The next free movement code of the movements table or of a movement work table.
#include "platform/dao/Dao.h"

#include <QString>

namespace nivaro
{

// Rows the program adds to work tables are numbered above this, clear of the copied movements.
inline constexpr long kBaseNumeriLavoro = 9000000;

// The highest code not above 2147483646 plus 1 (1 for an empty table). When the table cannot be
// read the Retry/Cancel box is shown with `messaggio`; after Cancel the result is 0: no code, and
// the caller writes nothing.
long CalcolaNuovoNumero(const dao::Database &db, const QString &tabella, const QString &messaggio);

// Of a work table of `work`, from 9000001 up; 0 when the table cannot be read.
long CalcolaNuovoNumeroLavoro(const dao::Database &work, const QString &tabella);

// Of gTabMovimenti in gDbDati; 0 when the table cannot be read.
long NuovoNumeroMovimento();
// Of a work table of gDbWork, from 9000001 up; 0 when the table cannot be read.
long NuovoNumeroLavoro(const QString &tabella);

} // namespace nivaro
