#pragma once
// Helpers of the set-up tool tests: a fresh operator installation from the schema, and the
// four files opened together the way the program opens them.
#include "FileDb.h"
#include "support/QStringPrinter.h"
#include "support/TempDir.h"
#include "tools/lib/Installazione.h"

#include <QStringList>
#include <memory>

namespace testtools
{

inline QString cartellaSchema()
{
    return QStringLiteral(NIVARO_SOURCE_DIR) + "/schema";
}

// The work database with the other three attached as dati, visite, indici.
std::unique_ptr<FileDb> apriInsieme(const nivaro::tools::PercorsiInstallazione &p);

// Column names of a table, in order.
QStringList colonne(FileDb &db, const QString &schema, const QString &tabella);

// Table names of one schema ("main", "dati", ...), indexes and internal tables left out.
QStringList tabelle(FileDb &db, const QString &schema);

// The whole text of a query's rows, one line per row: for comparing databases.
QStringList righe(FileDb &db, const QString &sql);

// Every stored text longer than the width its column declares, as "table.column: text", in
// all four files.
QStringList testiOltreLaLarghezza(FileDb &db);

// Queries over a book that must return no row; each names what it checks.
struct Controllo {
    const char *nome;
    const char *sql;
};
extern const std::vector<Controllo> kControlliLibro;

} // namespace testtools
