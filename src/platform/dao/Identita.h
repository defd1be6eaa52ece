#pragma once
// Rows known by their identity: the rowid. SQLite gives a new row the highest rowid plus one, so
// the row after a deleted last row would get the deleted row's rowid, and a screen that held it
// would take the new row for the one it read. A table kept here never gives a rowid twice: the
// file keeps, per table, the highest rowid a deletion freed (IdentitaRighe), and its own triggers
// move a new row given a rowid not above it to the next free one. Being in the file, they hold for
// every statement and every connection; the rowid of a row already there never changes.
#include <QString>
#include <QStringList>

namespace dao
{

class Database;

// Whether every table of `db`'s file named in `tabelle` (of those it has) keeps its identities; one
// read of the file's schema, no lock beyond it.
bool identitaPresente(const Database &db, const QStringList &tabelle);

// Makes the tables of `db`'s file named in `tabelle` (those it has) keep their identities. Writes
// only what the file lacks: a file that has it all is only read, and takes no write lock. Raises
// dao::Error when the file refuses the write; inside the caller's transaction, if one is open.
void garantisciIdentita(const Database &db, const QStringList &tabelle);

// The highest rowid `tabella` of `db`'s file had given when it began to keep its identities: a row
// at or under it was there before, when what names it outside the file named it by its code alone.
// 0 when none was, or the file does not say (equipped by an earlier version).
long long identitaIniziale(const Database &db, const QString &tabella);

// The identity of the row the last INSERT of a single row into `tabella` (of `db`'s file) made on
// this connection: SQL's last_insert_rowid() may name the rowid the row was moved from.
long long identitaInserita(const Database &db, const QString &tabella);

namespace detail
{
struct Connection;
// The same for a table named as `schema`.`tabella`, the new row's first rowid being `rowid`.
long long identitaFinale(Connection &c, const QString &schema, const QString &tabella, long long rowid);
} // namespace detail

} // namespace dao
