#pragma once
// Every value of the files the book's connection reaches (attached ones included), by file, table,
// row and column: what a test compares before and after an act to tell what it wrote.
#include "data/DataBase.h"
#include "platform/dao/Recordset.h"

#include <QStringList>
#include <map>
#include <string>

namespace testapp
{

using ContenutoLibro = std::map<std::string, vb::Variant>;

inline ContenutoLibro ContenutoDelLibro()
{
    ContenutoLibro c;
    const dao::Database &db = nivaro::gDbDati;
    QStringList schemi;
    for (dao::Recordset rs = db.openRecordset(QStringLiteral("SELECT name FROM pragma_database_list"),
                                              dao::RecordsetType::Snapshot);
         !rs.eof(); rs.moveNext())
        schemi << rs.field(0).toString();
    for (const QString &schema : schemi) {
        QStringList tabelle;
        for (dao::Recordset rs = db.openRecordset(
                 QStringLiteral(
                     "SELECT name FROM \"%1\".sqlite_master WHERE type = 'table' AND name NOT LIKE "
                     "'sqlite%'")
                     .arg(schema),
                 dao::RecordsetType::Snapshot);
             !rs.eof(); rs.moveNext())
            tabelle << rs.field(0).toString();
        for (const QString &tabella : tabelle) {
            const std::string dove = (schema + QLatin1Char('.') + tabella).toStdString();
            for (dao::Recordset rs = db.openRecordset(
                     QStringLiteral("SELECT rowid, * FROM \"%1\".\"%2\"").arg(schema, tabella),
                     dao::RecordsetType::Snapshot);
                 !rs.eof(); rs.moveNext())
                for (int f = 1; f < rs.fieldCount(); ++f)
                    c[dove + '#' + rs.field(0).toString().toStdString() + '.' + std::to_string(f)] =
                        rs.field(f);
        }
    }
    return c;
}

} // namespace testapp
