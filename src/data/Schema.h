#pragma once
// The schema scripts of schema/, built into the program: the one source of the tables'
// definitions, for the tables the program creates when an older file lacks them.
#include "platform/dao/Dao.h"

#include <QString>

namespace nivaro
{

// The text of one schema script ("DezuVU.sql", "VisiteDV.sql", "IndiciDV.sql", "WorkDV.sql");
// empty for any other name.
QString TestoSchema(const QString &file);

// The CREATE TABLE statement of a table and its CREATE INDEX statements, as the script writes
// them (no rows); empty when the script has no such table.
QString DefinizioneTabella(const QString &file, const QString &tabella);

// Creates the empty table in `db` from its definition; dao::Error when the script has no such
// table or the database refuses it (an existing table included).
void CreaTabellaDaSchema(const dao::Database &db, const QString &file, const QString &tabella);

} // namespace nivaro
