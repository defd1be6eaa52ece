#pragma once
// The rows this process itself wrote or deleted, in the transactions it committed: what it wrote
// into each (as a fingerprint of its values) or that it deleted it. A screen that meets a row
// changed or gone since it read it can so tell its own process's change from another operator's,
// and say so without blaming anyone else.
//
// Every write of the workspace's connection is seen, with the guard over shared rows on or off;
// with it on, the rows of the tables it watches (the book and state tables). The work file and
// "temp" are left out: no other operator writes them. A transaction's rows count once it commits;
// a rollback (or the rollback of a savepoint) drops those written under it.
#include <QString>
#include <QStringList>

namespace dao
{

class Database;

// Whether the row of `tabella` with this rowid is, as it stands now, what this process itself
// last made of it in a committed transaction: the very values it wrote, or not there after it
// deleted it. False for a row it never wrote, or one another operator wrote or deleted after it.
//
// The same answer is there in SQL on every connection of the layer: dao_riga_propria('Tabella',
// rowid) gives 1 or 0.
bool rigaPropria(const Database &db, const QString &tabella, long long rowid);

// The tables whose rows are a record someone keeps (the book), by name, whatever file holds them:
// only their writes move the count below. Set once the files are known; empty: none counts.
void contaScrittureDi(const QStringList &tabelle);
// A count that moves each time this process commits a write (an insertion, a change or a
// deletion of at least one row) to those tables, and only then: a save or a deletion that went
// through, not a work table refilled nor one whose writes were rolled back.
long long scrittureConfermate();

} // namespace dao
