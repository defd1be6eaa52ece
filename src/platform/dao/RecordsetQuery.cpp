// Snapshot and dynaset recordsets: the rows of a query, read at open or kept live and updatable.

#include "platform/dao/RecordsetImpl.h"

#include <QRegularExpression>

#include <cstring>

namespace dao
{
namespace detail
{

namespace
{

// The top-level FROM table of a SELECT and the name its columns are qualified with, when the
// statement is a plain one whose rows map one to one on that table's rows.
struct BaseTable {
    // Empty means that no usable base table was found, and the query is then read without a rowid.
    QString qualifier;
    int selectEnd = -1; // where the column list starts
};

// Scans the text for keywords outside quotes and parentheses, without parsing the SQL. For "SELECT
// a.Id FROM Ordini AS a" it returns qualifier "a" and selectEnd 6, just after SELECT. With a join,
// the first table after FROM is the base.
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
            // A doubled quote inside a literal closes it and at once opens it again, so 'l''ora'
            // is skipped whole.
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
        // Words inside parentheses are ignored, so the FROM of a subquery in the column list is
        // not taken for the main one. The test on the previous character keeps the tail of an
        // identifier such as _from from being read as a keyword.
        if (depth != 0 || !c.isLetter() ||
            (i > 0 && (sql[i - 1].isLetterOrNumber() || sql[i - 1] == QLatin1Char('_'))))
            continue;
        const auto m = word.match(sql, i, QRegularExpression::NormalMatch,
                                  QRegularExpression::AnchorAtOffsetMatchOption);
        if (!m.hasMatch()) continue;
        const QString w = m.captured(0).toUpper();
        if (w == QLatin1String("SELECT") && b.selectEnd < 0) {
            // In these statements a result row may not stand for one row of one table, or the
            // first SELECT is not the outer one, so no rowid is injected.
            b.selectEnd = m.capturedEnd(0);
        } else if (w == QLatin1String("DISTINCT") || w == QLatin1String("GROUP") ||
                   w == QLatin1String("UNION") || w == QLatin1String("EXCEPT") ||
                   w == QLatin1String("INTERSECT") || w == QLatin1String("WITH")) {
            return {};
        } else if (w == QLatin1String("FROM") && fromAt < 0) {
            fromAt = m.capturedEnd(0);
        }
        // Goes to the last character of the word; the loop's increment then moves past it.
        i = m.capturedEnd(0) - 1;
    }
    if (b.selectEnd < 0 || fromAt < 0) return {};
    // Captures the table, with an optional schema, and then a possible alias. A subquery after
    // FROM does not match, so it yields no base.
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
    // The word after the table may be a keyword: in "FROM Ordini WHERE ..." the pattern captures
    // WHERE as the alias, and the table name is used instead. When there is an alias it must be
    // used, because SQLite no longer accepts the table's own name as a qualifier.
    b.qualifier = !alias.isEmpty() && !keywords.contains(alias.toUpper()) ? alias : m.captured(1);
    return b;
}

} // namespace

// Collects what can be learnt from a statement's columns, so that it can be kept with the pooled
// statement and reused at the next open. The reprepares count records which preparation it
// describes.
std::shared_ptr<const QueryShape> readQueryShape(sqlite3_stmt *raw, bool withRowid, int reprepares)
{
    auto shape = std::make_shared<QueryShape>();
    shape->reprepares = reprepares;
    const int offset = withRowid ? 1 : 0;
    shape->offset = offset;
    // The injected rowid is column 0 of the statement but is not a field: field i is statement
    // column i + offset.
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
        // SQLite gives no table name for a column that comes from an expression or subquery; the
        // shape is then left read-only.
        if (tab && db) {
            baseTableName = QString::fromUtf8(tab);
            baseSchema = QString::fromUtf8(db);
        }
    }
    for (int i = 0; i < n; ++i) {
        const int c = i + offset;
        // Null for an expression, which has no declared type.
        const char *decl = sqlite3_column_decltype(raw, c);
        shape->fields.push_back(fieldFromDeclared(QString::fromUtf8(sqlite3_column_name(raw, c)),
                                                  decl ? QString::fromUtf8(decl) : QString(), false));
        addName(shape->fields.back().name, i);
        const char *tab = sqlite3_column_table_name(raw, c);
        const char *col = sqlite3_column_origin_name(raw, c);
        const char *db = sqlite3_column_database_name(raw, c);
        shape->baseColumn.emplace_back();
        if (tab && col) {
            // The alias uses the real table and column names, even when the query renames the
            // column. If Ordini and Clienti both supply Id, plain "Id" means the first in the
            // list, while "Clienti.Id" finds its own.
            addName(QString::fromUtf8(tab) + QLatin1Char('.') + QString::fromUtf8(col), i);
            // Columns of other joined tables and expressions keep an empty base column, which
            // makes write() refuse them.
            if (!baseTableName.isEmpty() && db && baseTableName == QString::fromUtf8(tab) &&
                baseSchema == QString::fromUtf8(db))
                shape->baseColumn.back() = QString::fromUtf8(col);
        }
    }
    if (offset && !baseTableName.isEmpty()) {
        shape->updatable = true;
        shape->baseQualified = quoteIdent(baseSchema) + QLatin1Char('.') + quoteIdent(baseTableName);
        shape->baseSchema = baseSchema;
        shape->baseName = baseTableName;
        QString cols;
        for (int i = 0; i < n; ++i) {
            if (shape->baseColumn[i].isEmpty()) continue;
            // liveFields follows the column order of liveSql. If field 1 is an expression between
            // Id and Nome, liveFields is {0, 2} and liveSql selects just those two columns.
            shape->liveFields.push_back(i);
            cols += (cols.isEmpty() ? QString() : QStringLiteral(", ")) + quoteIdent(shape->baseColumn[i]);
        }
        // Without any base column liveSql stays empty, and refreshLive() then does nothing.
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
    // Every result row is read into memory at open; moves only change pos and copy a row into cur.
    std::vector<Row> rows;
    // Runs from -1, before the first row, to rows.size(), after the last.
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
                // "SELECT Nome FROM Ordini" becomes "SELECT Ordini.rowid AS dao_rowid_, Nome FROM
                // Ordini". The changed text is also the key under which the statement is pooled.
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
        // Reached by snapshots, by dynasets without a base table, and after a failed attempt with
        // the rowid. An error here concerns the caller's own SQL and goes up to the caller.
        if (!p.stmt) p = conn->take(sql);
        const bool withRowid = key != sql;
        // The statement goes back to the connection once the rows are read, whatever happens.
        struct Lent {
            // Holds references, so key and p must be declared before it: locals are destroyed in
            // reverse order, and st goes first, then this, then they.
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
        // A shape stored with the statement is reused only if the statement has not been prepared
        // again since and the rowid column is present or absent as before. Since it is stored in
        // p, it returns to the pool with the statement.
        if (!p.shape || p.shape->reprepares != reprepares || p.shape->offset != int(withRowid))
            p.shape = readQueryShape(raw, withRowid, reprepares);
        const QueryShape &shape = *p.shape;
        fields = shape.fields;
        byName = shape.byName;
        byExactName = shape.byExactName;
        baseColumn = shape.baseColumn;
        updatable = shape.updatable;
        baseQualified = shape.baseQualified;
        baseSchema = shape.baseSchema;
        baseName = shape.baseName;
        // The kept INSERT names the previous table and columns; clearing it makes update() build a
        // new one.
        insertSql.clear();
        liveFields = shape.liveFields;
        liveSql = shape.liveSql;
        const int offset = shape.offset;
        const int n = int(fields.size());
        for (; more; more = st.step()) {
            Row r;
            // Without a rowid the position 0, 1, 2 and so on takes its place, and serves as the
            // bookmark.
            r.rowid = offset ? sqlite3_column_int64(raw, 0) : qint64(rows.size());
            // A Null rowid means that no base row stands behind this one, so refreshLive() must
            // not look for it and report it as deleted.
            r.live = !offset || sqlite3_column_type(raw, 0) != SQLITE_NULL;
            r.vals.reserve(n);
            for (int i = 0; i < n; ++i)
                r.vals.push_back(columnValue(raw, i + offset, fields[i].type));
            rows.push_back(std::move(r));
        }
    }

    // All moves end here. Out of range on either side sets the matching end flag, and an empty
    // result gets both.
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
        // A copy, so changes to cur reach rows only through rereadCurrent().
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
            // The same state as after remove(): reading raises the deleted-record error, while pos
            // is kept so that moves go on from here.
            hasRow = false;
            deleted = true;
            return;
        }
        // Fields outside liveFields, such as expressions and columns of joined tables, keep the
        // values read at open.
        for (int k = 0; k < int(liveFields.size()); ++k)
            cur.vals[liveFields[k]] = columnValue(st.get(), k, fields[liveFields[k]].type);
    }

    void moveFirst() override { place(0); }
    void moveLast() override { place(qint64(rows.size()) - 1); }
    void moveNext() override
    {
        // Stepping off the last row is allowed, a further step is not: with three rows, moving
        // from pos 2 to 3 sets EOF, and the next call throws.
        if (eofFlag && pos >= qint64(rows.size())) noCurrentRecord();
        place(pos + 1);
    }
    void movePrevious() override
    {
        if (bofFlag && pos < 0) noCurrentRecord();
        place(pos - 1);
    }
    // Includes rows added through this recordset, and still counts deleted ones, since remove()
    // leaves rows untouched.
    long long recordCount() override { return qint64(rows.size()); }

    void gotoBookmark(Bookmark b) override
    {
        // A linear search in which the first match wins; a join can repeat a base row, and its
        // copies share one rowid.
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].rowid == b) {
                place(qint64(i));
                return;
            }
        throw Error(3159, QStringLiteral("Segnalibro non valido"));
    }

    // Called by update() while buf and dirty still describe the new row. pos does not change, so
    // the row that was current stays so.
    void afterInsert(Bookmark b) override
    {
        // Rows added through a dynaset join it at the end.
        Row r;
        r.rowid = b;
        r.vals.assign(fields.size(), Value::null());
        // Fields that were not set stay Null here; those in liveFields get their stored values
        // when refreshLive() runs on this row.
        for (size_t i = 0; i < fields.size(); ++i)
            if (dirty[i]) r.vals[i] = buf[i];
        rows.push_back(std::move(r));
    }

    void rereadCurrent() override
    {
        refreshLive();
        // Stores the fresh values so that a later move back starts from them; fields that are not
        // read live would otherwise show their old value.
        if (pos >= 0 && pos < qint64(rows.size())) rows[pos].vals = cur.vals;
    }
};

} // namespace

// The unique_ptr frees the recordset if load() or place() throws; on success the caller owns the
// returned pointer. The first row is already current, or both end flags are set when there is
// none.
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
} // namespace dao
