#include "platform/dao/Recordset.h"

#include "platform/dao/Internal.h"

#include <QRegularExpression>

#include <cstring>

namespace dao
{
namespace detail
{

namespace
{

constexpr int kFirstBatch = 16;
constexpr int kMaxBatch = 512;

[[noreturn]] void noCurrentRecord()
{
    throw Error(err::NoCurrentRecord, QStringLiteral("Nessun record corrente"));
}

[[noreturn]] void readOnly()
{
    throw Error(err::CantUpdateReadOnly,
                QStringLiteral("Impossibile aggiornare: database o oggetto di sola lettura"));
}

[[noreturn]] void notSupported(const QString &what)
{
    throw Error(err::OperationNotSupported,
                QStringLiteral("Operazione non supportata per questo tipo di oggetto (%1)").arg(what));
}

} // namespace

struct Row {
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

    bool hasRow = false;
    bool deleted = false; // the current row was deleted through this recordset
    bool eofFlag = true;
    bool bofFlag = true;
    bool noMatchFlag = false;
    Row cur;

    EditMode mode = EditMode::None;
    std::vector<Value> buf;
    std::vector<char> dirty;
    Bookmark lastMod = 0;
    bool hasLastMod = false;

    // Where writes go: the table and, per field, its column there ("" = not updatable).
    QString baseQualified;
    std::vector<QString> baseColumn;
    bool updatable = false;

    // Statements borrowed from the connection for this recordset's life, by SQL text.
    QHash<QString, Connection::Pooled> stmts;

    virtual ~RecordsetImpl()
    {
        for (auto it = stmts.begin(); it != stmts.end(); ++it)
            conn->give(it.key(), std::move(it.value()));
    }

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

    void addName(const QString &name, int i)
    {
        const QString key = name.toLower();
        if (!byName.contains(key)) byName.insert(key, i);
        if (!byExactName.contains(name)) byExactName.insert(name, i);
    }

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

    void setCurrent(Row row)
    {
        mode = EditMode::None;
        cur = std::move(row);
        hasRow = true;
        deleted = false;
        eofFlag = bofFlag = false;
    }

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
        dirty[i] = 1;
    }

    virtual std::vector<Value> defaults() const { return std::vector<Value>(fields.size(), Value::null()); }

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
            lastMod = sqlite3_last_insert_rowid(conn->db);
            hasLastMod = true;
            mode = EditMode::None;
            afterInsert(lastMod);
            return;
        }
        if (!cols.empty()) {
            QString sets;
            for (int i : cols)
                sets += (sets.isEmpty() ? QString() : QStringLiteral(", ")) + quoteIdent(baseColumn[i]) +
                        QStringLiteral(" = ?");
            Stmt st = stmt(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(baseQualified, sets));
            for (int k = 0; k < int(cols.size()); ++k)
                st.bind(k + 1, buf[cols[k]]);
            st.bind(int(cols.size()) + 1, Value(cur.rowid));
            st.step();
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
    virtual void setIndex(const QString &) { notSupported(QStringLiteral("Index")); }
    virtual QString index() const { return {}; }
    virtual std::vector<IndexInfo> indexes() const { return {}; }
    virtual void seek(const QString &, const std::vector<Value> &) { notSupported(QStringLiteral("Seek")); }
};

// ---- table -------------------------------------------------------------------------------

namespace
{

struct TableImpl : RecordsetImpl {
    QString schema, table;
    QString qualified; // "schema"."table"
    QString columns;   // rowid, "c1", "c2", …
    std::vector<Value> defaultRow;
    std::vector<IndexInfo> idx;
    int current = -1; // position in idx, -1 = insertion order
    // Opening and choosing an index make the first row current, but it is read only when asked
    // for: the seek that usually follows would throw that query's work away.
    bool unplaced = false;
    std::vector<int> keyField; // field position of each key column
    std::vector<bool> keyNullable;
    bool anyNullable = false;

    // The statement of the last positioning, left open so that moving on in its direction only
    // steps it. Any write through the connection (and the event loop going idle) resets it; the
    // next move then continues from the current row's key with a new query.
    sqlite3_stmt *cursor = nullptr;
    int cursorDir = 0;
    long long cursorEpoch = -1;
    long long cursorGen = -1;

    // Rows read ahead when Nulls in the key need several queries per step. Like the cursor they
    // serve only until the files are released: another program may write them then.
    std::vector<Row> ahead;
    size_t aheadPos = 0;
    int aheadDir = 0;
    long long aheadGen = -1;
    long long aheadEpoch = -1;
    int batch = kFirstBatch;

    // Statements of the common queries, by a small code, so that no SQL text is built per move.
    QHash<int, sqlite3_stmt *> coded;
    std::shared_ptr<Connection::TableShared> shared;

    ~TableImpl() override
    {
        dropCursor();
        for (Connection::Pooled &p : twinStmts) {
            const QString sql = QString::fromUtf8(sqlite3_sql(p.stmt));
            conn->give(sql, std::move(p));
        }
    }

    std::vector<Value> defaults() const override { return defaultRow; }

    void dropCursor()
    {
        if (!cursor) return;
        sqlite3_reset(cursor);
        conn->release(cursor);
        cursor = nullptr;
    }

    void dropAhead()
    {
        dropCursor();
        ahead.clear();
        aheadPos = 0;
        aheadDir = 0;
        batch = kFirstBatch;
    }

    QString keyColumn(size_t k) const
    {
        return k < keyField.size() ? quoteIdent(fields[keyField[k]].name) : QStringLiteral("rowid");
    }

    QString orderBy(int dir) const
    {
        QString o;
        for (size_t k = 0; k <= keyField.size(); ++k) {
            o += (o.isEmpty() ? QString() : QStringLiteral(", ")) + keyColumn(k);
            if (dir < 0) o += QStringLiteral(" DESC");
        }
        return o;
    }

    QString selectSql(const QString &where, int dir, bool limited) const
    {
        QString sql = QStringLiteral("SELECT %1 FROM %2").arg(columns, qualified);
        if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
        sql += QStringLiteral(" ORDER BY ") + orderBy(dir);
        if (limited) sql += QStringLiteral(" LIMIT ?");
        return sql;
    }

    sqlite3_stmt *byCode(int code, const std::function<QString()> &sql)
    {
        conn->ensureOpen();
        auto it = coded.constFind(code);
        if (it != coded.constEnd()) return it.value();
        // The text depends only on the index and the code: other recordsets built it already.
        const int key = (current + 1) * 100000 + code;
        auto text = shared->sql.constFind(key);
        if (text == shared->sql.constEnd()) text = shared->sql.insert(key, sql());
        sqlite3_stmt *s = raw(text.value());
        coded.insert(code, s);
        return s;
    }

    mutable std::vector<UltimoTesto> lastText; // per column

    void readRow(sqlite3_stmt *s, Row &r) const
    {
        const int n = int(fields.size());
        if (int(lastText.size()) != n) lastText.assign(n, UltimoTesto());
        r.rowid = sqlite3_column_int64(s, 0);
        r.vals.resize(n);
        for (int i = 0; i < n; ++i) {
            if (sqlite3_column_type(s, i + 1) != SQLITE_TEXT) {
                r.vals[i] = columnValue(s, i + 1, fields[i].type);
                continue;
            }
            const char *t = reinterpret_cast<const char *>(sqlite3_column_text(s, i + 1));
            r.vals[i] = Value(lastText[i].da(t, sqlite3_column_bytes(s, i + 1)));
        }
    }

    void becameCurrent()
    {
        mode = EditMode::None;
        hasRow = true;
        deleted = false;
        eofFlag = bofFlag = false;
    }

    // A second copy of a positioning statement, for when the copy in hand is still open as the
    // cursor: repositioning with the same query then never leaves the files unread in between.
    QHash<sqlite3_stmt *, sqlite3_stmt *> twins; // both ways
    std::vector<Connection::Pooled> twinStmts;

    sqlite3_stmt *twin(sqlite3_stmt *s)
    {
        auto it = twins.constFind(s);
        if (it != twins.constEnd()) return it.value();
        Connection::Pooled p = conn->take(QString::fromUtf8(sqlite3_sql(s)));
        twins.insert(s, p.stmt);
        twins.insert(p.stmt, s);
        twinStmts.push_back(std::move(p));
        return twinStmts.back().stmt;
    }

    // Runs a positioning query; the first row it returns becomes current and its statement stays
    // open until the next positioning. With `keep` it is the cursor for moves in direction `dir`.
    // The previous statement is reset only after the new one has run: while any statement is
    // open SQLite keeps the files' read locks, and taking them again costs more than the query.
    bool open(sqlite3_stmt *s, const std::vector<Value> &binds, int dir, bool keep)
    {
        struct Previous {
            TableImpl &t;
            sqlite3_stmt *s;
            ~Previous()
            {
                if (!s || s == t.cursor) return;
                sqlite3_reset(s);
                t.conn->release(s);
            }
        } previous{*this, cursor};
        cursor = nullptr;
        dropAhead();
        if (s == previous.s) s = twin(s);
        int b = 1;
        for (const Value &v : binds)
            bindValue(s, b++, v);
        if (!keep && b <= sqlite3_bind_parameter_count(s)) sqlite3_bind_int(s, b, 1); // LIMIT
        const int rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) {
            readRow(s, cur);
            becameCurrent();
            cursor = s;
            cursorDir = keep ? dir : 0;
            cursorEpoch = conn->parkEpoch;
            cursorGen = conn->generation();
            conn->hold(s);
            return true;
        }
        const Error e = rc == SQLITE_DONE ? Error(0, QString()) : sqliteError(conn->db, rc);
        sqlite3_reset(s);
        if (rc != SQLITE_DONE) throw e;
        // Nothing found: the previous statement, unless parked already, keeps the locks until
        // the next positioning, though it no longer serves for moving.
        if (previous.s && cursorEpoch == conn->parkEpoch) {
            cursor = previous.s;
            cursorDir = 0;
        }
        return false;
    }

    // A range over the key columns (and the rowid) as one row-value comparison: exact unless
    // Nulls are involved, and served by the index.
    bool rowValueFits(int dir, const std::vector<Value> &w) const
    {
        for (const Value &v : w)
            if (v.isNull() || v.isEmpty()) return false;
        return dir > 0 || !anyNullable;
    }

    sqlite3_stmt *rangeStmt(int dir, bool inclusive, size_t n)
    {
        const int code = 1000 + (dir > 0 ? 0 : 100) + (inclusive ? 50 : 0) + int(n);
        return byCode(code, [&] {
            QString lhs, rhs;
            for (size_t k = 0; k < n; ++k) {
                lhs += (k ? QStringLiteral(", ") : QString()) + keyColumn(k);
                rhs += k ? QStringLiteral(", ?") : QStringLiteral("?");
            }
            const QString op = dir > 0 ? (inclusive ? QStringLiteral(">=") : QStringLiteral(">"))
                                       : (inclusive ? QStringLiteral("<=") : QStringLiteral("<"));
            return selectSql(QStringLiteral("(%1) %2 (%3)").arg(lhs, op, rhs), dir, false);
        });
    }

    std::vector<Row> query(const QString &where, const std::vector<Value> &binds, int dir, int limit)
    {
        sqlite3_stmt *s = raw(selectSql(where, dir, true));
        if (s == cursor) dropCursor(); // an "=" seek's statement, still open
        Stmt st(conn->db, s, false);
        int b = 1;
        for (const Value &v : binds)
            st.bind(b++, v);
        st.bind(b, Value(limit));
        std::vector<Row> rows;
        while (st.step()) {
            rows.emplace_back();
            readRow(s, rows.back());
        }
        return rows;
    }

    // Rows after (dir > 0) or before (dir < 0) the key `w` in index order, when Nulls are in the
    // key or may be below it: the groups that share a shorter and shorter prefix of `w`, each an
    // indexed query. With `inclusive`, rows whose leading columns equal `w` come first. Null
    // sorts first, as in SQLite's indexes.
    std::vector<Row> fetch(int dir, const std::vector<Value> &w, bool inclusive, int limit)
    {
        const size_t n = w.size();
        std::vector<Row> out;
        auto take = [&](const QString &where, const std::vector<Value> &binds) {
            if (int(out.size()) >= limit) return;
            std::vector<Row> more = query(where, binds, dir, limit - int(out.size()));
            for (Row &r : more)
                out.push_back(std::move(r));
        };
        auto prefix = [&](size_t p, QString &where, std::vector<Value> &binds) {
            for (size_t k = 0; k < p; ++k) {
                where += (where.isEmpty() ? QString() : QStringLiteral(" AND ")) + keyColumn(k) +
                         QStringLiteral(" IS ?");
                binds.push_back(w[k].isEmpty() ? Value::null() : w[k]);
            }
        };
        if (inclusive) {
            QString where;
            std::vector<Value> binds;
            prefix(n, where, binds);
            take(where, binds);
        }
        for (size_t p = n; p-- > 0;) {
            QString where;
            std::vector<Value> binds;
            prefix(p, where, binds);
            const QString sep = where.isEmpty() ? QString() : QStringLiteral(" AND ");
            const bool wNull = w[p].isNull() || w[p].isEmpty();
            const bool colNullable = p < keyField.size() && keyNullable[p];
            if (dir > 0) {
                if (wNull) {
                    take(where + sep + keyColumn(p) + QStringLiteral(" IS NOT NULL"), binds);
                } else {
                    std::vector<Value> b = binds;
                    b.push_back(w[p]);
                    take(where + sep + keyColumn(p) + QStringLiteral(" > ?"), b);
                }
            } else if (!wNull) {
                std::vector<Value> b = binds;
                b.push_back(w[p]);
                take(where + sep + keyColumn(p) + QStringLiteral(" < ?"), b);
                if (colNullable) take(where + sep + keyColumn(p) + QStringLiteral(" IS NULL"), binds);
            }
        }
        return out;
    }

    // Positions on the first row after/before `w` (or at it, with `inclusive`), keeping what is
    // needed to walk on in that direction.
    bool positionAt(int dir, const std::vector<Value> &w, bool inclusive)
    {
        if (rowValueFits(dir, w)) return open(rangeStmt(dir, inclusive, w.size()), w, dir, true);
        dropAhead();
        // A seek is mostly a lookup that reads the one row it lands on: rows after it are read when
        // the walk goes on.
        ahead = fetch(dir, w, inclusive, 1);
        if (ahead.empty()) return false;
        aheadDir = dir;
        aheadGen = conn->generation();
        aheadEpoch = conn->parkEpoch;
        aheadPos = 1;
        setCurrent(ahead.front());
        return true;
    }

    std::vector<Value> currentKey() const
    {
        std::vector<Value> k;
        k.reserve(keyField.size() + 1);
        for (int f : keyField)
            k.push_back(cur.vals[f]);
        k.push_back(Value(cur.rowid));
        return k;
    }

    void settle() override
    {
        if (!unplaced) return;
        moveEnd(1);
    }

    void moveEnd(int dir)
    {
        unplaced = false;
        sqlite3_stmt *s = byCode(dir > 0 ? 1 : 2, [&] { return selectSql(QString(), dir, false); });
        if (!open(s, {}, dir, true)) {
            setEof();
            bofFlag = true;
        }
    }

    void moveFirst() override { moveEnd(1); }
    void moveLast() override { moveEnd(-1); }

    void step(int dir)
    {
        if (!hasRow && !deleted) {
            if (dir > 0 ? eofFlag : bofFlag) noCurrentRecord();
            moveEnd(dir);
            return;
        }
        if (cursor && cursorDir == dir && cursorEpoch == conn->parkEpoch && cursorGen == conn->generation()) {
            const int rc = sqlite3_step(cursor);
            if (rc == SQLITE_ROW) {
                readRow(cursor, cur);
                becameCurrent();
                return;
            }
            const Error e = rc == SQLITE_DONE ? Error(0, QString()) : sqliteError(conn->db, rc);
            dropCursor();
            if (rc != SQLITE_DONE) throw e;
            if (dir > 0)
                setEof();
            else
                setBof();
            return;
        }
        const long long gen = conn->generation();
        if (aheadDir == dir && aheadGen == gen && aheadEpoch == conn->parkEpoch && aheadPos < ahead.size()) {
            dropCursor();
            setCurrent(std::move(ahead[aheadPos++]));
            return;
        }
        const std::vector<Value> key = currentKey();
        // open() lets the old cursor go once the new query has run.
        if (rowValueFits(dir, key)) {
            if (!open(rangeStmt(dir, false, key.size()), key, dir, true)) {
                if (dir > 0)
                    setEof();
                else
                    setBof();
            }
            return;
        }
        dropCursor();
        const int limit = aheadDir == dir ? std::min(batch * 2, kMaxBatch) : kFirstBatch;
        std::vector<Row> rows = fetch(dir, key, false, limit);
        dropAhead();
        if (rows.empty()) {
            if (dir > 0)
                setEof();
            else
                setBof();
            return;
        }
        ahead = std::move(rows);
        aheadDir = dir;
        aheadGen = gen;
        aheadEpoch = conn->parkEpoch;
        batch = limit;
        aheadPos = 1;
        setCurrent(ahead.front());
    }

    void moveNext() override { step(1); }
    void movePrevious() override { step(-1); }

    long long recordCount() override
    {
        Stmt st = stmt(QStringLiteral("SELECT count(*) FROM %1").arg(qualified));
        st.step();
        return sqlite3_column_int64(st.get(), 0);
    }

    bool byRowid(Bookmark b)
    {
        unplaced = false;
        sqlite3_stmt *s = byCode(3, [&] { return selectSql(QStringLiteral("rowid = ?"), 1, true); });
        return open(s, {Value(b)}, 1, false);
    }

    void gotoBookmark(Bookmark b) override
    {
        if (!byRowid(b)) throw Error(3159, QStringLiteral("Segnalibro non valido"));
    }

    void rereadCurrent() override
    {
        const Row before = cur;
        if (!byRowid(before.rowid)) cur = before;
    }

    void selectIndex(int i)
    {
        // Checked before anything changes: an index the walk cannot use leaves the current one.
        std::vector<int> fieldsOfKey;
        if (i >= 0) {
            for (const QString &col : idx[i].fields) {
                const int f = indexOf(col);
                if (f < 0)
                    throw Error(err::IndexNotFound,
                                QStringLiteral("L'indice '%1' usa un'espressione").arg(idx[i].name));
                fieldsOfKey.push_back(f);
            }
        }
        dropAhead();
        coded.clear();
        current = i;
        keyField = std::move(fieldsOfKey);
        keyNullable.clear();
        anyNullable = false;
        for (int f : keyField) {
            keyNullable.push_back(!fields[f].required);
            anyNullable = anyNullable || !fields[f].required;
        }
    }

    void setIndex(const QString &name) override
    {
        if (name.trimmed().isEmpty()) {
            selectIndex(-1);
        } else {
            int found = -1;
            for (int i = 0; i < int(idx.size()); ++i)
                if (idx[i].name.compare(name, Qt::CaseInsensitive) == 0 ||
                    idx[i].sqliteName.compare(name, Qt::CaseInsensitive) == 0)
                    found = i;
            if (found < 0)
                throw Error(err::IndexNotFound,
                            QStringLiteral("'%1' non è un indice della tabella '%2'").arg(name, table));
            selectIndex(found);
        }
        mode = EditMode::None;
        hasRow = deleted = false;
        eofFlag = bofFlag = true;
        unplaced = true;
    }

    QString index() const override { return current < 0 ? QString() : idx[current].name; }
    std::vector<IndexInfo> indexes() const override { return idx; }

    void seek(const QString &comparison, const std::vector<Value> &key) override
    {
        if (current < 0)
            throw Error(err::NoCurrentIndex,
                        QStringLiteral("Operazione non valida senza un indice corrente"));
        const QString op = comparison.trimmed();
        if (key.empty() || key.size() > keyField.size())
            throw Error(err::InvalidArgument,
                        QStringLiteral("Seek: il numero di valori non corrisponde all'indice"));
        std::vector<Value> w;
        w.reserve(key.size());
        for (const Value &v : key)
            w.push_back(v.isEmpty() ? Value::null() : v);
        mode = EditMode::None;
        unplaced = false;
        bool found = false;
        if (op == QLatin1String("=")) {
            sqlite3_stmt *s = byCode(2000 + int(w.size()), [&] {
                QString where;
                for (size_t k = 0; k < w.size(); ++k)
                    where +=
                        (k ? QStringLiteral(" AND ") : QString()) + keyColumn(k) + QStringLiteral(" IS ?");
                return selectSql(where, 1, true);
            });
            found = open(s, w, 1, false);
        } else if (op == QLatin1String(">=")) {
            found = positionAt(1, w, true);
        } else if (op == QLatin1String(">")) {
            found = positionAt(1, w, false);
        } else if (op == QLatin1String("<=")) {
            found = positionAt(-1, w, true);
        } else if (op == QLatin1String("<")) {
            found = positionAt(-1, w, false);
        } else {
            throw Error(err::InvalidArgument,
                        QStringLiteral("Seek: confronto '%1' non valido").arg(comparison));
        }
        noMatchFlag = !found;
        if (!found) setEof();
    }
};

// ---- snapshot and dynaset ------------------------------------------------------------------

// The top-level FROM table of a SELECT and the name its columns are qualified with, when the
// statement is a plain one whose rows map one to one on that table's rows.
struct BaseTable {
    QString qualifier;
    int selectEnd = -1; // where the column list starts
};

BaseTable findBase(const QString &sql)
{
    BaseTable b;
    static const QRegularExpression word(QStringLiteral(R"([A-Za-z_][A-Za-z0-9_]*)"));
    int depth = 0;
    int fromAt = -1;
    QChar quote;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            quote = c;
            continue;
        }
        if (c == QLatin1Char('[')) {
            quote = QLatin1Char(']');
            continue;
        }
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        if (depth != 0 || !c.isLetter() ||
            (i > 0 && (sql[i - 1].isLetterOrNumber() || sql[i - 1] == QLatin1Char('_'))))
            continue;
        const auto m = word.match(sql, i, QRegularExpression::NormalMatch,
                                  QRegularExpression::AnchorAtOffsetMatchOption);
        if (!m.hasMatch()) continue;
        const QString w = m.captured(0).toUpper();
        if (w == QLatin1String("SELECT") && b.selectEnd < 0) {
            b.selectEnd = m.capturedEnd(0);
        } else if (w == QLatin1String("DISTINCT") || w == QLatin1String("GROUP") ||
                   w == QLatin1String("UNION") || w == QLatin1String("EXCEPT") ||
                   w == QLatin1String("INTERSECT") || w == QLatin1String("WITH")) {
            return {};
        } else if (w == QLatin1String("FROM") && fromAt < 0) {
            fromAt = m.capturedEnd(0);
        }
        i = m.capturedEnd(0) - 1;
    }
    if (b.selectEnd < 0 || fromAt < 0) return {};
    static const QRegularExpression from(
        QStringLiteral(
            R"(\s*((?:"[^"]+"|\[[^\]]+\]|\w+)(?:\s*\.\s*(?:"[^"]+"|\[[^\]]+\]|\w+))?)(?:\s+(?:AS\s+)?(\w+))?)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = from.match(sql, fromAt, QRegularExpression::NormalMatch,
                              QRegularExpression::AnchorAtOffsetMatchOption);
    if (!m.hasMatch() || m.captured(1).startsWith(QLatin1Char('('))) return {};
    static const QStringList keywords = {
        QStringLiteral("WHERE"), QStringLiteral("INNER"),  QStringLiteral("LEFT"),
        QStringLiteral("RIGHT"), QStringLiteral("JOIN"),   QStringLiteral("ON"),
        QStringLiteral("ORDER"), QStringLiteral("GROUP"),  QStringLiteral("HAVING"),
        QStringLiteral("LIMIT"), QStringLiteral("CROSS"),  QStringLiteral("NATURAL"),
        QStringLiteral("OUTER"), QStringLiteral("FULL"),   QStringLiteral("WINDOW"),
        QStringLiteral("UNION"), QStringLiteral("EXCEPT"), QStringLiteral("INTERSECT")};
    const QString alias = m.captured(2);
    b.qualifier = !alias.isEmpty() && !keywords.contains(alias.toUpper()) ? alias : m.captured(1);
    return b;
}

} // namespace

std::shared_ptr<const QueryShape> readQueryShape(sqlite3_stmt *raw, bool withRowid, int reprepares)
{
    auto shape = std::make_shared<QueryShape>();
    shape->reprepares = reprepares;
    const int offset = withRowid ? 1 : 0;
    shape->offset = offset;
    const int n = sqlite3_column_count(raw) - offset;
    auto addName = [&](const QString &name, int i) {
        const QString lower = name.toLower();
        if (!shape->byName.contains(lower)) shape->byName.insert(lower, i);
        if (!shape->byExactName.contains(name)) shape->byExactName.insert(name, i);
    };
    // The injected rowid column names the table the rows map onto.
    QString baseTableName, baseSchema;
    if (offset) {
        const char *tab = sqlite3_column_table_name(raw, 0);
        const char *db = sqlite3_column_database_name(raw, 0);
        if (tab && db) {
            baseTableName = QString::fromUtf8(tab);
            baseSchema = QString::fromUtf8(db);
        }
    }
    for (int i = 0; i < n; ++i) {
        const int c = i + offset;
        const char *decl = sqlite3_column_decltype(raw, c);
        shape->fields.push_back(fieldFromDeclared(QString::fromUtf8(sqlite3_column_name(raw, c)),
                                                  decl ? QString::fromUtf8(decl) : QString(), false));
        addName(shape->fields.back().name, i);
        const char *tab = sqlite3_column_table_name(raw, c);
        const char *col = sqlite3_column_origin_name(raw, c);
        const char *db = sqlite3_column_database_name(raw, c);
        shape->baseColumn.emplace_back();
        if (tab && col) {
            addName(QString::fromUtf8(tab) + QLatin1Char('.') + QString::fromUtf8(col), i);
            if (!baseTableName.isEmpty() && db && baseTableName == QString::fromUtf8(tab) &&
                baseSchema == QString::fromUtf8(db))
                shape->baseColumn.back() = QString::fromUtf8(col);
        }
    }
    if (offset && !baseTableName.isEmpty()) {
        shape->updatable = true;
        shape->baseQualified = quoteIdent(baseSchema) + QLatin1Char('.') + quoteIdent(baseTableName);
        QString cols;
        for (int i = 0; i < n; ++i) {
            if (shape->baseColumn[i].isEmpty()) continue;
            shape->liveFields.push_back(i);
            cols += (cols.isEmpty() ? QString() : QStringLiteral(", ")) + quoteIdent(shape->baseColumn[i]);
        }
        if (!shape->liveFields.empty())
            shape->liveSql =
                QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(cols, shape->baseQualified);
    } else {
        shape->updatable = false;
        std::fill(shape->baseColumn.begin(), shape->baseColumn.end(), QString());
    }
    return shape;
}

namespace
{

struct QueryImpl : RecordsetImpl {
    std::vector<Row> rows;
    long long pos = -1;
    // Dynaset: fields read live from the base table, by rowid.
    std::vector<int> liveFields;
    QString liveSql;

    void load(const QString &sql, const Params &params)
    {
        QString key = sql;
        Connection::Pooled p;
        if (type == RecordsetType::Dynaset) {
            const BaseTable base = findBase(sql);
            if (!base.qualifier.isEmpty()) {
                key = sql.left(base.selectEnd) + QStringLiteral(" ") + base.qualifier +
                      QStringLiteral(".rowid AS dao_rowid_, ") + sql.mid(base.selectEnd);
                try {
                    p = conn->take(key);
                } catch (const Error &) {
                    // No rowid to be had this way: the rows are read as a snapshot's are.
                    key = sql;
                }
            }
        }
        if (!p.stmt) p = conn->take(sql);
        const bool withRowid = key != sql;
        // The statement goes back to the connection once the rows are read, whatever happens.
        struct Lent {
            Connection &conn;
            const QString &key;
            Connection::Pooled &p;
            ~Lent() { conn.give(key, std::move(p)); }
        } lent{*conn, key, p};
        sqlite3_stmt *raw = p.stmt;
        Stmt st(conn->db, raw, false);
        st.bind(params);
        bool more = st.step();
        // Running the statement may have prepared it again for a changed schema; its columns are
        // read afresh then.
        const int reprepares = sqlite3_stmt_status(raw, SQLITE_STMTSTATUS_REPREPARE, 0);
        if (!p.shape || p.shape->reprepares != reprepares || p.shape->offset != int(withRowid))
            p.shape = readQueryShape(raw, withRowid, reprepares);
        const QueryShape &shape = *p.shape;
        fields = shape.fields;
        byName = shape.byName;
        byExactName = shape.byExactName;
        baseColumn = shape.baseColumn;
        updatable = shape.updatable;
        baseQualified = shape.baseQualified;
        insertSql.clear();
        liveFields = shape.liveFields;
        liveSql = shape.liveSql;
        const int offset = shape.offset;
        const int n = int(fields.size());
        for (; more; more = st.step()) {
            Row r;
            r.rowid = offset ? sqlite3_column_int64(raw, 0) : qint64(rows.size());
            r.live = !offset || sqlite3_column_type(raw, 0) != SQLITE_NULL;
            r.vals.reserve(n);
            for (int i = 0; i < n; ++i)
                r.vals.push_back(columnValue(raw, i + offset, fields[i].type));
            rows.push_back(std::move(r));
        }
    }

    void place(long long p)
    {
        pos = p;
        if (p < 0) {
            setBof();
            if (rows.empty()) eofFlag = true;
            return;
        }
        if (p >= qint64(rows.size())) {
            setEof();
            if (rows.empty()) bofFlag = true;
            return;
        }
        setCurrent(rows[p]);
        refreshLive();
    }

    // A dynaset shows the row as it is now; a row deleted since it was read can no longer be read.
    void refreshLive()
    {
        if (liveSql.isEmpty() || !hasRow || !cur.live) return;
        Stmt st = stmt(liveSql);
        st.bind(1, Value(cur.rowid));
        if (!st.step()) {
            hasRow = false;
            deleted = true;
            return;
        }
        for (int k = 0; k < int(liveFields.size()); ++k)
            cur.vals[liveFields[k]] = columnValue(st.get(), k, fields[liveFields[k]].type);
    }

    void moveFirst() override { place(0); }
    void moveLast() override { place(qint64(rows.size()) - 1); }
    void moveNext() override
    {
        if (eofFlag && pos >= qint64(rows.size())) noCurrentRecord();
        place(pos + 1);
    }
    void movePrevious() override
    {
        if (bofFlag && pos < 0) noCurrentRecord();
        place(pos - 1);
    }
    long long recordCount() override { return qint64(rows.size()); }

    void gotoBookmark(Bookmark b) override
    {
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].rowid == b) {
                place(qint64(i));
                return;
            }
        throw Error(3159, QStringLiteral("Segnalibro non valido"));
    }

    void afterInsert(Bookmark b) override
    {
        // Rows added through a dynaset join it at the end.
        Row r;
        r.rowid = b;
        r.vals.assign(fields.size(), Value::null());
        for (size_t i = 0; i < fields.size(); ++i)
            if (dirty[i]) r.vals[i] = buf[i];
        rows.push_back(std::move(r));
    }

    void rereadCurrent() override
    {
        refreshLive();
        if (pos >= 0 && pos < qint64(rows.size())) rows[pos].vals = cur.vals;
    }
};

} // namespace

RecordsetImpl *makeTableRecordset(std::shared_ptr<Connection> conn, const QString &schema,
                                  const QString &table)
{
    auto t = std::make_unique<TableImpl>();
    t->conn = std::move(conn);
    t->type = RecordsetType::Table;
    t->source = table;
    t->schema = schema;
    t->table = table;
    t->qualified = quoteIdent(schema) + QLatin1Char('.') + quoteIdent(table);
    // The caller has just found the table by name, which checked the schema's version.
    t->fields = tableFields(*t->conn, schema, table, &t->defaultRow, false);
    t->idx = tableIndexes(*t->conn, schema, table, false);
    t->shared = tableShared(*t->conn, schema, table, false);
    for (int i = 0; i < int(t->fields.size()); ++i)
        t->baseColumn.push_back(t->fields[i].name);
    if (t->shared->columns.isEmpty()) {
        t->columns = QStringLiteral("rowid");
        for (int i = 0; i < int(t->fields.size()); ++i) {
            t->columns += QStringLiteral(", ") + quoteIdent(t->fields[i].name);
            t->addName(t->fields[i].name, i);
        }
        t->shared->columns = t->columns;
        t->shared->byName = t->byName;
        t->shared->byExactName = t->byExactName;
    } else {
        t->columns = t->shared->columns;
        t->byName = t->shared->byName;
        t->byExactName = t->shared->byExactName;
    }
    t->baseQualified = t->qualified;
    t->updatable = true;
    t->unplaced = true;
    return t.release();
}

RecordsetImpl *makeQueryRecordset(std::shared_ptr<Connection> conn, const QString &sql, const Params &params,
                                  RecordsetType type)
{
    auto q = std::make_unique<QueryImpl>();
    q->conn = std::move(conn);
    q->type = type;
    q->source = sql;
    q->load(sql, params);
    q->place(0);
    return q.release();
}

} // namespace detail

// ---- the public face ---------------------------------------------------------------------

namespace
{

void usable(const detail::RecordsetImpl *d)
{
    if (!d)
        throw Error(3420, QStringLiteral("Oggetto non valido o non più impostato: il recordset è chiuso"));
    d->conn->ensureOpen();
}

} // namespace

// Every call needs an open recordset on an open workspace; calls that read the position find the
// first row first when opening or choosing an index left it to be found.
#define DAO_OPEN() usable(d.get())
#define DAO_PLACED() (usable(d.get()), d->settle())

Recordset::Recordset() = default;
Recordset::~Recordset() = default;
Recordset::Recordset(Recordset &&) noexcept = default;
Recordset &Recordset::operator=(Recordset &&) noexcept = default;
Recordset::Recordset(detail::RecordsetImpl *impl) : d(impl) {}

bool Recordset::isOpen() const
{
    return d != nullptr;
}
void Recordset::close()
{
    d.reset();
}
RecordsetType Recordset::type() const
{
    DAO_OPEN();
    return d->type;
}
QString Recordset::source() const
{
    DAO_OPEN();
    return d->source;
}

void Recordset::setIndex(const QString &name)
{
    DAO_OPEN();
    d->setIndex(name);
}
QString Recordset::index() const
{
    DAO_OPEN();
    return d->index();
}
std::vector<IndexInfo> Recordset::indexes() const
{
    DAO_OPEN();
    return d->indexes();
}
void Recordset::seek(const QString &comparison, const std::vector<Value> &key)
{
    DAO_OPEN();
    d->seek(comparison, key);
}
bool Recordset::noMatch() const
{
    DAO_OPEN();
    return d->noMatchFlag;
}

void Recordset::moveFirst()
{
    DAO_OPEN();
    d->moveFirst();
}
void Recordset::moveLast()
{
    DAO_OPEN();
    d->moveLast();
}
void Recordset::moveNext()
{
    DAO_PLACED();
    d->moveNext();
}
void Recordset::movePrevious()
{
    DAO_PLACED();
    d->movePrevious();
}
bool Recordset::eof() const
{
    DAO_PLACED();
    return d->eofFlag;
}
bool Recordset::bof() const
{
    DAO_PLACED();
    return d->bofFlag;
}
long long Recordset::recordCount() const
{
    DAO_OPEN();
    return d->recordCount();
}

Bookmark Recordset::bookmark() const
{
    DAO_PLACED();
    return d->bookmark();
}
void Recordset::setBookmark(Bookmark bookmark)
{
    DAO_OPEN();
    d->gotoBookmark(bookmark);
}
Bookmark Recordset::lastModified() const
{
    DAO_OPEN();
    if (!d->hasLastMod) throw Error(3159, QStringLiteral("Segnalibro non valido"));
    return d->lastMod;
}

int Recordset::fieldCount() const
{
    DAO_OPEN();
    return int(d->fields.size());
}
const FieldInfo &Recordset::fieldInfo(int i) const
{
    DAO_OPEN();
    d->checkPosition(i);
    return d->fields[i];
}
const FieldInfo &Recordset::fieldInfo(const QString &name) const
{
    DAO_OPEN();
    return d->fields[d->checkedIndex(name)];
}
int Recordset::fieldIndex(const QString &name) const
{
    DAO_OPEN();
    return d->indexOf(name);
}
Value Recordset::field(int i) const
{
    DAO_PLACED();
    return d->read(i);
}
Value Recordset::field(const QString &name) const
{
    DAO_PLACED();
    return d->read(d->checkedIndex(name));
}
void Recordset::setField(int i, const Value &v)
{
    DAO_PLACED();
    d->write(i, v);
}
void Recordset::setField(const QString &name, const Value &v)
{
    DAO_PLACED();
    d->write(d->checkedIndex(name), v);
}

void Recordset::addNew()
{
    DAO_PLACED();
    d->addNew();
}
void Recordset::edit()
{
    DAO_PLACED();
    d->edit();
}
void Recordset::update()
{
    DAO_PLACED();
    d->update();
}
void Recordset::cancelUpdate()
{
    DAO_PLACED();
    d->cancelUpdate();
}
void Recordset::remove()
{
    DAO_PLACED();
    d->remove();
}
EditMode Recordset::editMode() const
{
    DAO_PLACED();
    return d->mode;
}

} // namespace dao
