#pragma once
// Reading the movement engines' query rows, and the causal-type test of their totals.
#include "platform/dao/Cursor.h"

#include <QString>

namespace nivaro::movimenti
{

// Field `campo` of the current row as a number: 0 for Null, blank or a field not selected (below 0);
// a text read as the runtime reads numbers and dates.
double NumeroCampo(const dao::Cursor &c, int campo);
// The field's text; empty for Null or a field not selected.
QString TestoCampo(const dao::Cursor &c, int campo);
// True when the causal type is one letter among `lettere` (upper case), whatever its case.
bool TipoTra(const QString &tipo, const char *lettere);

} // namespace nivaro::movimenti
