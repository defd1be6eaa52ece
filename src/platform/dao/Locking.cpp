#include "platform/dao/Locking.h"

#include "platform/dao/Internal.h"

#include <QStringList>

namespace dao
{

namespace
{

::sqlite3 *aperto(const Workspace &ws)
{
    if (!ws.isOpen())
        throw Error(3420, QStringLiteral("Oggetto non valido o non più impostato: il database è chiuso"));
    return ws.handle();
}

} // namespace

int busyTimeout(const Workspace &ws)
{
    (void)aperto(ws);
    return ws.busyTimeout();
}

void lockFilesForReading(const Workspace &ws)
{
    ::sqlite3 *db = aperto(ws);
    // SQLite takes the files a statement reads in their order on the connection (the main file,
    // then the attached ones as they were attached), whatever the order they are named in.
    QStringList files;
    for (const Role r : {Role::Dati, Role::Work, Role::Visite, Role::Indici}) {
        const Database file = ws.database(r);
        if (file.isValid())
            files << QStringLiteral("(SELECT 1 FROM %1.sqlite_schema LIMIT 1)")
                         .arg(detail::quoteIdent(file.schema()));
    }
    if (files.isEmpty()) return;
    detail::Stmt st(db, detail::prepare(db, QStringLiteral("SELECT ") + files.join(QLatin1Char(','))), true);
    st.step();
}

} // namespace dao
