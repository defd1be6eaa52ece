#pragma once
#include "platform/dao/Dao.h"

namespace nivaro
{

// Creates the empty TabProdExpo (Codice, Riga, Colonna; unique index "primaria" on Riga) in the
// operational database when it lacks it; any failure, an existing table included, is silent.
void CreaTabProdExpo(const dao::Database &dati);
// On gDbDati.
void CreaTabProdExpo();

} // namespace nivaro
