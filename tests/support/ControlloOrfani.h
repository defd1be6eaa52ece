#pragma once
// Rows that name a client, mandate, product or product group that is gone: the check every test
// installation runs on its files when it closes. A deletion that leaves such rows hands them to
// whoever gets the code next, and rows no screen shows are data lost.
//
// "Gone" means deleted (or renamed) while the test ran: the installation's book records, through
// triggers of its own, every client, mandate, product and group code and mandate holder that goes.
// Which columns name such a code, in all four files, is data/RiferimentiCodici. A row naming a
// code the fixture never wrote (a mandate of client 1 in a book without a client register) names
// nothing that was there, and is not this check's business.
#include "platform/dao/Database.h"

#include <QString>
#include <QStringList>

namespace testsupport
{

// Adds to the operational file the record of what goes (a table and its triggers). Once, on a
// new book, before any row is written.
void RegistraTolti(const dao::Database &dati);

// Every row that names something gone, one line each (table, column, the row's values). The
// files are opened for reading on a connection of the check's
// own; an empty list when they cannot be read (a test that damaged them on purpose).
QStringList RigheOrfane(const QString &pathDati, const QString &pathVisite, const QString &pathWork,
                        const QString &pathIndici);

} // namespace testsupport
