// Table recordsets: live rows of one table walked in the order of a chosen index, with seek.

#include "platform/dao/RecordsetImpl.h"

#include <cstring>

namespace dao
{
namespace detail
{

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
    t->baseSchema = t->schema;
    t->baseName = t->table;
    t->updatable = true;
    t->unplaced = true;
    return t.release();
}

} // namespace detail
} // namespace dao
