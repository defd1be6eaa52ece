#pragma once
// A file only this process uses and that is made anew for each run.
#include "platform/dao/Database.h"

#include <QString>

namespace dao
{

// Keeps the file's rollback journal in memory and leaves freed pages as they are on disk: a
// statement or transaction still rolls back, and a crash may leave the file damaged, which no
// later run opens again. Zeroing freed pages would also put them in the journal, which costs as
// much as writing the rows.
inline void setScratch(const Database &db)
{
    const QString schema = QLatin1Char('"') + db.schema() + QLatin1Char('"');
    db.execute(QStringLiteral("PRAGMA %1.secure_delete = FAST").arg(schema), {}, true);
    db.execute(QStringLiteral("PRAGMA %1.journal_mode = MEMORY").arg(schema), {}, true);
}

} // namespace dao
