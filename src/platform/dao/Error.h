#pragma once
#include "platform/vb/Error.h"

#include <QString>

namespace dao
{

// Error numbers the old engine gave; callers test them (e.g. a duplicate key on AddNew/Update).
namespace err
{
constexpr int CantOpenDatabase = 3049;   // not a database, or damaged
constexpr int CantOpenFile = 3051;       // locked or no permission
constexpr int CantUpdateReadOnly = 3027; // snapshot, or a read-only file
constexpr int DataTypeConversion = 3421; // a value the field's type cannot take
constexpr int DatabaseExists = 3204;     // creating a file that already exists
constexpr int DuplicateKey = 3022;       // a unique index refused the row
constexpr int FieldTooSmall = 3163;      // text longer than the field's declared size
constexpr int FileNotFound = 3024;
constexpr int IndexNotFound = 3800;  // "x" is not an index of this table
constexpr int ItemNotFound = 3265;   // no field (or table definition) of that name
constexpr int Locked = 3218;         // another user holds the file
constexpr int NoCurrentIndex = 3019; // Seek with no index selected
constexpr int NoCurrentRecord = 3021;
constexpr int NotInTransaction = 3034; // commit or rollback with no transaction begun
constexpr int NullNotAllowed = 3314;   // a required field left Null
constexpr int NumericOverflow = 3349;
constexpr int OperationNotSupported = 3251; // e.g. Seek on a dynaset
constexpr int RecordDeleted = 3167;
constexpr int SyntaxError = 3075; // the SQL text is not valid
constexpr int TableExists = 3010;
constexpr int TableNotFound = 3078;      // no table or query of that name
constexpr int TooFewParameters = 3061;   // an unknown name in the SQL text
constexpr int UnrecognizedFormat = 3343; // an old Access/Jet file, or not SQLite
constexpr int UpdateWithoutEdit = 3020;  // Update/CancelUpdate with no AddNew or Edit
constexpr int InvalidArgument = 3001;
} // namespace err

// Every failure of the database layer: the engine's number and a text for the user (Italian).
class Error : public vb::Error
{
  public:
    using vb::Error::Error;
};

// The refusal of a row whose key a unique index already holds, as the engine words it; `columns`
// names the index's columns ("Table.Field, Table.Field"). For a check made before the write.
inline Error duplicateKey(const QString &columns)
{
    return Error(err::DuplicateKey,
                 QStringLiteral("Impossibile apportare le modifiche: si creerebbero valori "
                                "duplicati nell'indice o nella chiave primaria (%1)")
                     .arg(columns));
}

// How many times a long run tries one unit of its work (one client) that met a file another
// program kept locked: each try has already waited the busy timeout, so about half a minute.
inline constexpr int kLockedAttempts = 6;

// Runs `step` again while it fails because another program holds a file, at most `attempts` times
// in all; any other failure, or the last lock, is raised. The step must leave nothing behind when
// it fails (one transaction).
template <class F> auto retryWhileLocked(F &&step, int attempts = kLockedAttempts) -> decltype(step())
{
    for (int attempt = 1;; ++attempt) {
        try {
            return step();
        } catch (const Error &e) {
            if (e.number() != err::Locked || attempt >= attempts) throw;
        }
    }
}

} // namespace dao
