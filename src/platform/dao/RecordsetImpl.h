/*
 * Holds the state and the editing protocol that table and query recordsets share, while subclasses
 * supply movement, positioning and rereading. Subclasses position through setCurrent, setEof and
 * setBof, or set the same flags themselves, and leave the row in cur; read() then serves values
 * from cur. An edit runs addNew() or edit(), then write() per field, then update() or
 * cancelUpdate(); meanwhile values live in buf, with dirty marking those that were set. update()
 * turns the marked fields into an INSERT or UPDATE and calls afterInsert() or rereadCurrent() so
 * the subclass can catch up. Statements are borrowed from the connection by SQL text and handed
 * back on destruction.
 */
#pragma once
// The recordset kinds' common base, shared by the files of the table and query kinds and the
// public face; included by the layer's own files only.
#include "platform/dao/Identita.h"
#include "platform/dao/Internal.h"

#include <QHash>

#include <memory>
#include <vector>

namespace dao
{
namespace detail
{

// Bounds for the table kind's read-ahead: a walk that keeps its direction doubles the batch (16,
// 32, 64 and so on) until it reaches 512, and dropping the rows read ahead starts again from 16.
inline constexpr int kFirstBatch = 16;
inline constexpr int kMaxBatch = 512;

[[noreturn]] inline void noCurrentRecord()
{
    throw Error(err::NoCurrentRecord, QStringLiteral("Nessun record corrente"));
}

[[noreturn]] inline void readOnly()
{
    throw Error(err::CantUpdateReadOnly,
                QStringLiteral("Impossibile aggiornare: database o oggetto di sola lettura"));
}

[[noreturn]] inline void notSupported(const QString &what)
{
    throw Error(err::OperationNotSupported,
                QStringLiteral("Operazione non supportata per questo tipo di oggetto (%1)").arg(what));
}

struct Row {
    // A snapshot has no table rowid to keep, so it stores the row's position in the result here.
    long long rowid = 0;
    std::vector<Value> vals;
    bool live = true; // false: a dynaset row no table row stands behind (an aggregate over none)
};

struct RecordsetImpl {
    std::shared_ptr<Connection> conn;
    RecordsetType type = RecordsetType::Snapshot;
    QString source;
    std::vector<FieldInfo> fields;
    QHash<QString, int> byName; // lower-case name -> position

    // These flags are set together by the positioning methods. With no rows at all, eofFlag and
    // bofFlag are both true; after a deletion hasRow is false but neither end flag is raised, so
    // moves can still go on from the old place.
    bool hasRow = false;
    bool deleted = false; // the current row was deleted through this recordset
    bool eofFlag = true;
    bool bofFlag = true;
    bool noMatchFlag = false;
    Row cur;

    EditMode mode = EditMode::None;
    // buf and dirty run parallel to fields. They keep their contents after mode returns to None,
    // which afterInsert() relies on.
    std::vector<Value> buf;
    std::vector<char> dirty;
    Bookmark lastMod = 0;
    bool hasLastMod = false;

    // Where writes go: the table and, per field, its column there ("" = not updatable).
    QString baseQualified;
    QString baseSchema, baseName; // the same, unquoted
    std::vector<QString> baseColumn;
    bool updatable = false;

    // Statements borrowed from the connection for this recordset's life, by SQL text.
    QHash<QString, Connection::Pooled> stmts;

    // Runs after the subclass destructor, so a subclass that leaves a statement open must reset it
    // in its own destructor before it is given back here.
    virtual ~RecordsetImpl()
    {
        for (auto it = stmts.begin(); it != stmts.end(); ++it)
            conn->give(it.key(), std::move(it.value()));
    }

    // Takes a statement from the connection on the first request for a text and returns the same
    // one afterwards. Two users of the same SQL within one recordset therefore share one
    // statement, and one of them must be finished before the other binds it.
    sqlite3_stmt *raw(const QString &sql)
    {
        conn->ensureOpen();
        auto it = stmts.find(sql);
        if (it == stmts.end()) it = stmts.insert(sql, conn->take(sql));
        return it->stmt;
    }

    Stmt stmt(const QString &sql) { return Stmt(conn->db, raw(sql), false); }

    QHash<QString, int> byExactName; // callers mostly spell names as declared: no lower-casing
    std::vector<int> insertCols;     // the fields of the last row added, and its INSERT
    QString insertSql;

    // The first field with a given name wins, so a duplicate column stays reachable by position
    // only, or by its "table.column" alias.
    void addName(const QString &name, int i)
    {
        const QString key = name.toLower();
        if (!byName.contains(key)) byName.insert(key, i);
        if (!byExactName.contains(name)) byExactName.insert(name, i);
    }

    // Tries the exact spelling first, then the lower-case map, and returns -1 when neither
    // matches. With fields "Id" and "Nome", asking for "nome" fails the comparison loop and is
    // found as position 1 through byName.
    int indexOf(const QString &name) const
    {
        // A few fields read by name row after row: comparing is cheaper than hashing. Only
        // "table.column" aliases hold a dot, so without one the first equal name is the answer.
        if (fields.size() <= 8 && !name.contains(QLatin1Char('.'))) {
            for (int i = 0; i < int(fields.size()); ++i)
                if (fields[i].name.size() == name.size() && fields[i].name == name) return i;
        } else {
            const auto exact = byExactName.constFind(name);
            if (exact != byExactName.constEnd()) return exact.value();
        }
        return byName.value(name.toLower(), -1);
    }

    int checkedIndex(const QString &name) const
    {
        const int i = indexOf(name);
        if (i < 0)
            throw Error(err::ItemNotFound,
                        QStringLiteral("Elemento non trovato in questa raccolta: '%1'").arg(name));
        return i;
    }

    void checkPosition(int i) const
    {
        if (i < 0 || i >= int(fields.size()))
            throw Error(err::ItemNotFound,
                        QStringLiteral("Elemento non trovato in questa raccolta: campo %1").arg(i));
    }

    // Moving to another row silently discards an edit in progress, as setEof and setBof do too.
    void setCurrent(Row row)
    {
        mode = EditMode::None;
        cur = std::move(row);
        hasRow = true;
        deleted = false;
        eofFlag = bofFlag = false;
    }

    // Clears bofFlag, so a caller with an empty set must raise it again after this call; setBof
    // needs the same for eofFlag.
    void setEof()
    {
        mode = EditMode::None;
        hasRow = deleted = false;
        eofFlag = true;
        bofFlag = false;
    }

    void setBof()
    {
        mode = EditMode::None;
        hasRow = deleted = false;
        bofFlag = true;
        eofFlag = false;
    }

    Value read(int i) const
    {
        checkPosition(i);
        // The buffer comes first: during AddNew there may be no current row at all, and during
        // Edit the caller must see the values already written.
        if (mode != EditMode::None) return buf[i];
        if (deleted) throw Error(err::RecordDeleted, QStringLiteral("Il record è stato eliminato"));
        if (!hasRow) noCurrentRecord();
        return cur.vals[i];
    }

    void write(int i, const Value &v)
    {
        checkPosition(i);
        if (mode == EditMode::None)
            throw Error(err::UpdateWithoutEdit, QStringLiteral("Update o CancelUpdate senza AddNew o Edit"));
        if (baseColumn[i].isEmpty())
            throw Error(3164, QStringLiteral("Il campo '%1' non può essere aggiornato").arg(fields[i].name));
        buf[i] = coerce(fields[i], v);
        // Marked only once coerce has returned, so a value it refuses does not end up in the
        // statement.
        dirty[i] = 1;
    }

    // These values are what read() shows while a row is being added. Those not written by the
    // caller stay unmarked and out of the INSERT, which leaves SQLite to apply the column's own
    // default.
    virtual std::vector<Value> defaults() const { return std::vector<Value>(fields.size(), Value::null()); }

    // Needs no current row and leaves cur alone, so cancelUpdate() returns to the row that was
    // current before.
    void addNew()
    {
        if (!updatable) readOnly();
        buf = defaults();
        dirty.assign(fields.size(), 0);
        mode = EditMode::AddNew;
    }

    void edit()
    {
        if (!updatable) readOnly();
        if (deleted) throw Error(err::RecordDeleted, QStringLiteral("Il record è stato eliminato"));
        if (!hasRow) noCurrentRecord();
        buf = cur.vals;
        dirty.assign(fields.size(), 0);
        mode = EditMode::Edit;
    }

    void cancelUpdate()
    {
        if (mode == EditMode::None)
            throw Error(err::UpdateWithoutEdit, QStringLiteral("Update o CancelUpdate senza AddNew o Edit"));
        mode = EditMode::None;
    }

    // Writes only the marked fields. If a statement throws, mode is still set, so the buffer is
    // kept and the caller can correct it or cancel.
    void update()
    {
        if (mode == EditMode::None)
            throw Error(err::UpdateWithoutEdit, QStringLiteral("Update o CancelUpdate senza AddNew o Edit"));
        const WriteGuard writing(*conn);
        std::vector<int> cols;
        for (int i = 0; i < int(fields.size()); ++i)
            if (dirty[i]) cols.push_back(i);
        if (mode == EditMode::AddNew) {
            // Rows added one after another mostly set the same fields: their text is built once.
            if (cols != insertCols || insertSql.isEmpty()) {
                QString names, marks;
                for (int i : cols) {
                    names += (names.isEmpty() ? QString() : QStringLiteral(", ")) + quoteIdent(baseColumn[i]);
                    marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
                }
                // With fields 0 and 2 marked, named A and C, this gives INSERT INTO
                // "schema"."table" ("A", "C") VALUES (?, ?). SQLite does not accept an empty
                // column list, hence DEFAULT VALUES when nothing was set.
                insertSql =
                    cols.empty()
                        ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(baseQualified)
                        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(baseQualified, names, marks);
                insertCols = cols;
            }
            Stmt st = stmt(insertSql);
            for (int k = 0; k < int(cols.size()); ++k)
                st.bind(k + 1, buf[cols[k]]);
            st.step();
            // The last insert rowid belongs to the connection, so it is taken before another
            // statement can insert something.
            lastMod = identitaFinale(*conn, baseSchema, baseName, sqlite3_last_insert_rowid(conn->db));
            hasLastMod = true;
            mode = EditMode::None;
            afterInsert(lastMod);
            return;
        }
        // With no field marked there is nothing to write, yet the row still counts as last
        // modified and is read again.
        if (!cols.empty()) {
            QString sets;
            for (int i : cols)
                sets += (sets.isEmpty() ? QString() : QStringLiteral(", ")) + quoteIdent(baseColumn[i]) +
                        QStringLiteral(" = ?");
            Stmt st = stmt(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(baseQualified, sets));
            for (int k = 0; k < int(cols.size()); ++k)
                st.bind(k + 1, buf[cols[k]]);
            // The rowid follows the new values: with two fields set it is parameter 3.
            st.bind(int(cols.size()) + 1, Value(cur.rowid));
            st.step();
            // SQLite counts a matched row even if its values stay the same, so zero means that no
            // row has this rowid any more.
            if (sqlite3_changes64(conn->db) == 0)
                throw Error(err::RecordDeleted,
                            QStringLiteral("Il record è stato eliminato da un'altra operazione"));
        }
        lastMod = cur.rowid;
        hasLastMod = true;
        mode = EditMode::None;
        for (int i : cols)
            cur.vals[i] = buf[i];
        rereadCurrent();
    }

    // An edit in progress is dropped first, even if the call then throws. cur keeps its values and
    // rowid, from which the table kind works out where to move on.
    void remove()
    {
        if (!updatable) readOnly();
        mode = EditMode::None;
        if (deleted) throw Error(err::RecordDeleted, QStringLiteral("Il record è stato eliminato"));
        if (!hasRow) noCurrentRecord();
        const WriteGuard writing(*conn);
        Stmt st = stmt(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(baseQualified));
        st.bind(1, Value(cur.rowid));
        st.step();
        const bool gone = sqlite3_changes64(conn->db) == 0;
        // Set before the throw, because the row is gone whether this call or another one deleted
        // it.
        hasRow = false;
        deleted = true;
        if (gone)
            throw Error(err::RecordDeleted,
                        QStringLiteral("Il record è stato eliminato da un'altra operazione"));
    }

    Bookmark bookmark() const
    {
        if (!hasRow) noCurrentRecord();
        return cur.rowid;
    }

    // Positions a recordset whose first row was left to be found when first needed.
    virtual void settle() {}
    virtual void moveFirst() = 0;
    virtual void moveLast() = 0;
    virtual void moveNext() = 0;
    virtual void movePrevious() = 0;
    virtual long long recordCount() = 0;
    virtual void gotoBookmark(Bookmark b) = 0;
    virtual void afterInsert(Bookmark) {}
    virtual void rereadCurrent() {}
    // Index and Seek belong to the table kind, which overrides these; on a query recordset they
    // end in the error.
    virtual void setIndex(const QString &) { notSupported(QStringLiteral("Index")); }
    virtual QString index() const { return {}; }
    virtual std::vector<IndexInfo> indexes() const { return {}; }
    virtual void seek(const QString &, const std::vector<Value> &) { notSupported(QStringLiteral("Seek")); }
};

} // namespace detail
} // namespace dao
