#pragma once
// The identity of the rows of the book and state tables (ClassiTabelle): their rowid, which the
// data layer never gives twice in a table of a file (platform/dao/Identita.h), so that a row
// deleted and created again under the same code is another row. The files get it when they are
// made and, made by an earlier version, at the opening, before anything reads them; work tables
// never.
#include "platform/dao/Dao.h"

#include <QStringList>

namespace nivaro
{

// The book and state tables of `db`'s file (all, or only those named in `tabelle`) keep their
// identities; writes nothing when they do already.
void GarantisciIdentitaRighe(const dao::Database &db, const QStringList &tabelle = {});
// Whether they do (all of them); only reads.
bool IdentitaRighePresenti(const dao::Database &db);

} // namespace nivaro
