#pragma once
#include "platform/dao/Types.h"

#include <QString>

namespace nivaro {

// True when a list type restricts the products: its trimmed name is neither blank nor of the
// "TUTT?" kind (TUTT and exactly one more character, case as typed).
bool tipoElencoRestringe(const QString &nome);

// Table names reach SQL text only from these fixed lists; anything else raises dao::Error.
QString tabellaMovimentiAmmessa(const QString &nome);  // "Movimenti" or "Movimenti_AZ"
QString tabellaLavoroAmmessa(const QString &nome);     // the movement work tables

// Null-safe readings of a field.
double numeroOZero(const dao::Value &v);
QString testoOVuoto(const dao::Value &v);

}  // namespace nivaro
