#pragma once
// Shared by the database layer's sources only: how the connection's writes reach the list of the
// rows this process wrote (ScrittureProprie.h).
#include <sqlite3.h>

namespace dao::detail
{

struct Connection;

// A connection just opened: the SQL function, and the list's own per-row hook (the guard's hook
// takes its place while the guard is on, and tells the list itself).
void proprieApri(Connection &c);
// The guard went off: the list's own hook comes back.
void proprieRiprendi(Connection &c);
// One row about to be written by the connection (as SQLite's preupdate hook gives it).
void proprieModifica(Connection &c, sqlite3 *db, int op, const char *zDb, const char *zName,
                     sqlite3_int64 prima, sqlite3_int64 dopo);
// A level of the transaction was committed (the depth already lowered), or the level `livello`
// undone (0 or 1: the whole transaction).
void proprieDopoConferma(Connection &c);
void proprieDopoAnnullamento(Connection &c, int livello);
// Closing: what the open transaction wrote goes.
void proprieChiudi(Connection &c);

} // namespace dao::detail
