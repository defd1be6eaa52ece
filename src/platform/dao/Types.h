#pragma once
#include "platform/vb/Variant.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace dao
{

// A field's value: Null, a whole number, a double (dates are day serials) or a text.
using Value = vb::Variant;
// Values bound in order to the "?" placeholders of an SQL text.
using Params = std::vector<Value>;

// The four files of one workspace.
enum class Role { Work, Dati, Visite, Indici };

// The SQLite schema name a role's file takes when it is attached: "work", "dati", "visite",
// "indici". The file a workspace opens first is "main" instead (Database::schema()).
QString attachedName(Role role);

// Field types as the old engine named them, read from the declared SQLite type:
// INTEGER/INT/LONG -> Long, SMALLINT -> Integer, TINYINT/BYTE -> Byte, REAL/DOUBLE/FLOAT -> Double,
// SINGLE -> Single, DATE/DATETIME -> Date, TEXT(n)/VARCHAR(n)/CHAR(n) -> Text of size n,
// TEXT/MEMO without a width -> Memo. Anything else reads as Memo when textual, Double otherwise.
enum class FieldType { Byte, Integer, Long, Single, Double, Date, Text, Memo };

struct FieldInfo {
    QString name;
    FieldType type = FieldType::Memo;
    int size = 0;          // Text: declared width; numbers: bytes (1, 2, 4, 8); Memo: 0
    bool required = false; // NOT NULL
    QString declaredType;  // as written in the schema, e.g. "TEXT(35)"
};

struct IndexInfo {
    QString name;       // the name callers select ("primaria"), without the "<Table>_" prefix
    QString sqliteName; // e.g. "Clienti_primaria"
    QStringList fields; // in key order
    bool unique = false;
};

// How a recordset is opened; the numbers are the old engine's.
enum class RecordsetType {
    Table = 1,    // live rows of one table, in the order of the selected index
    Dynaset = 2,  // the rows of a query, fixed at open, their values live and updatable
    Snapshot = 4, // the rows of a query copied at open; read only
};

// What an Update is going to do.
enum class EditMode { None, Edit, AddNew };

// Result of an insert that skips the rows a unique key refuses.
struct InsertCount {
    long long inserted = 0;
    long long skipped = 0;
};

// A row's position that survives moves: its SQLite rowid.
using Bookmark = long long;

} // namespace dao
