#pragma once
#include <QString>

namespace nivaro
{

// The tables whose names the valuation engines splice into SQL text: only these fixed lists are
// accepted, anything else raises dao::Error (TableNotFound).
QString tabellaMovimentiAmmessa(const QString &nome); // "Movimenti" or "Movimenti_AZ"
QString tabellaLavoroAmmessa(const QString &nome);    // the movement work tables

} // namespace nivaro
