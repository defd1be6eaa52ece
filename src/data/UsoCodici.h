#pragma once
// The code tables the lookups may name, and the columns of stored rows that hold their codes.
// Table and column names reach SQL text only through these lists, never from input.
#include "platform/dao/Database.h"

#include <QString>
#include <QStringList>

namespace nivaro
{

// The code tables (Codice first, Descrizione second, index "primaria") a picker may be opened on.
const QStringList &TabelleCodici();

// The list's own spelling of the name; dao::Error (InvalidArgument) for a name not in the list.
QString TabellaCodiciAmmessa(const QString &nome);

// How many stored rows hold `codice` in a column that takes its codes from `tabella` (compared as
// the columns compare, without regard to case); 0 for a table no column refers to.
long long RigheConCodice(const dao::Database &db, const QString &tabella, const QString &codice);

} // namespace nivaro
