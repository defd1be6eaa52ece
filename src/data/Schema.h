#pragma once
// The schema scripts of schema/, built into the program: the one source of the tables'
// definitions, for the tables the program creates when an older file lacks them.
#include "platform/dao/Dao.h"

#include <QString>
#include <QStringList>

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
// The same for several tables of one script, in one pass: all of them or, on a refusal, none.
void CreaTabelleDaSchema(const dao::Database &db, const QString &file, const QStringList &tabelle);

// The version of the schema this program writes into every file once the file has all of the
// script's indexes and its rows' identities (IdentitaRighe.h); raised whenever the scripts gain an
// index, or a state table a column, so that an older file gets it.
inline constexpr int kVersioneSchema = 2;

// Creates in `db` each index of the script `file` that is missing on a table the file has, then
// records kVersioneSchema in the file once every index of the script is there (and the identities
// of its book and state tables: GarantisciIdentitaRighe). A file already at
// that version is left as it is; an index the file refuses (a column its older table lacks,
// duplicates under a unique key) or cannot have (its table is missing) is left out and the
// version is not recorded, so the next opening tries again. Returns the indexes created.
QStringList CreaIndiciMancanti(const dao::Database &db, const QString &file);

// Adds to `tabella` in `db` each column of its definition in the script `file` that an older file's
// table lacks, as the script declares it (NOT NULL left out: the rows already there hold Null in
// it). Returns the columns added; dao::Error when the file refuses one.
QStringList AggiungiColonneMancanti(const dao::Database &db, const QString &file, const QString &tabella);

} // namespace nivaro
