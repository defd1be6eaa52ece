/*
 * Lists the stored folder and mark pairs, and adds new ones by inserting first and reading back,
 * so the row in the table, not the argument, decides the mark returned.
 */
#include "data/SegniCartelle.h"

#include "data/Schema.h"
#include "platform/dao/Cursor.h"
#include "platform/dao/Workspace.h"

namespace nivaro
{

namespace
{
const QString kTabella = QStringLiteral("SegniCartelle");
}

std::vector<SegnoCartellaLibro> SegniCartelleLibro(const dao::Database &db)
{
    std::vector<SegnoCartellaLibro> segni;
    // A read never creates the table: its absence gives an empty list, as an invalid database
    // does.
    if (!db.isValid() || !db.tableExists(kTabella)) return segni;
    for (dao::Cursor c = db.openCursor(QStringLiteral("SELECT ScCartella, ScSegno FROM SegniCartelle"));
         !c.eof(); c.moveNext())
        segni.push_back({c.field(0).toString(), c.field(1).toString()});
    return segni;
}

QString RegistraSegnoCartella(const dao::Database &db, const QString &cartella, const QString &segno)
{
    dao::Transaction t(db);
    if (!db.tableExists(kTabella)) CreaTabellaDaSchema(db, QStringLiteral("DezuVU.sql"), kTabella);
    // A folder another copy recorded meanwhile keeps the mark it wrote there.
    (void)db.executeSkippingDuplicates(
        QStringLiteral("INSERT INTO SegniCartelle (ScCartella, ScSegno) VALUES (?, ?)"),
        {dao::Value(cartella), dao::Value(segno)});
    // The insert's outcome is discarded, so this read tells which mark holds: with A stored and B
    // passed, the insert is skipped and A is returned.
    const auto riga = db.firstRow(QStringLiteral("SELECT ScSegno FROM SegniCartelle WHERE ScCartella = ?"),
                                  {dao::Value(cartella)});
    t.commit();
    return riga ? (*riga)[0].toString() : segno;
}

} // namespace nivaro
