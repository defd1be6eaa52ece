/*
 * Carries out the work of a Database handle, which is a shared connection plus the role of one
 * attached file. Queries and writes first make sure the connection is open, then find the table's
 * file through cached schema metadata and run statements that are either cached on the connection
 * or prepared for one use. Writes hold a WriteGuard, and those that change the schema tell the
 * connection so that metadata is read again. Scripts and duplicate-skipping inserts run inside a
 * savepoint, which lets them undo their own work without ending a transaction of the caller.
 */
#include "platform/dao/Database.h"

#include "platform/dao/Internal.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <functional>

#include <fcntl.h>
#include <unistd.h>

namespace dao
{

using namespace detail;

namespace
{

// A missing file and one that cannot be opened give different error numbers, so callers can tell
// them apart. The content is taken as UTF-8.
QString readScript(const QString &path)
{
    QFile f(path);
    if (!f.exists())
        throw Error(err::FileNotFound, QStringLiteral("Impossibile trovare il file '%1'").arg(path));
    if (!f.open(QIODevice::ReadOnly))
        throw Error(err::CantOpenFile, QStringLiteral("Impossibile aprire il file '%1'").arg(path));
    return QString::fromUtf8(f.readAll());
}

// Steps to the end and discards the rows, so a statement that happens to return some is still run
// completely.
void execPlain(sqlite3 *db, const QString &sql)
{
    Stmt st(db, prepare(db, sql), true);
    while (st.step()) {
    }
}

// Runs statements all or nothing, inside the caller's transaction when there is one.
void runAll(Connection &c, const QStringList &statements, const QString &schema)
{
    const WriteGuard writing(c);
    c.schemaChanged();
    // Work deferred until one of these tables is used is done first, outside the savepoint that
    // would undo it with a failing statement.
    for (const QString &s : statements)
        beforeStatement(c.db, s);
    execPlain(c.db, QStringLiteral("SAVEPOINT dao_script"));
    // Declared outside the try block, so its destructor runs after the release or the rollback, on
    // success and on failure alike, and while the write guard is still held.
    struct Changed {
        Connection &c;
        ~Changed() { c.schemaChanged(); }
    } changed{c};
    try {
        for (const QString &s : statements) {
            try {
                execPlain(c.db, qualifyStatement(s, schema));
            } catch (const Error &e) {
                // The failing statement is added to the message on one line. A text of 200
                // characters is cut to 77 plus three dots, 80 in all; the error number stays as it
                // was.
                QString head = s.simplified();
                if (head.size() > 80) head = head.left(77) + QStringLiteral("...");
                throw Error(e.number(), e.text() + QStringLiteral(" [") + head + QLatin1Char(']'));
            }
        }
    } catch (...) {
        // ROLLBACK TO undoes the changes but leaves the savepoint open, hence the RELEASE after
        // it. The result is ignored so that the caller gets the original error.
        sqlite3_exec(c.db, "ROLLBACK TO dao_script; RELEASE dao_script", nullptr, nullptr, nullptr);
        ++c.rollbacks;
        throw;
    }
    execPlain(c.db, QStringLiteral("RELEASE dao_script"));
}

// SQLite puts an unqualified CREATE TABLE or INDEX into "main", which may be another file than
// the handle's, and a trigger into "main" whatever table it watches: a table or index created
// through a handle goes to that handle's file, a trigger to the file of its table.
QString createsInOwnFile(const QString &sql, const QString &schema,
                         const std::function<QString(const QString &)> &schemaOfTable)
{
    qsizetype i = 0;
    while (i < sql.size() && sql[i].isSpace())
        ++i;
    // Text that does not start with CREATE, an empty one included, goes back untouched.
    if (QStringView(sql).mid(i, 6).compare(QLatin1String("CREATE"), Qt::CaseInsensitive) != 0) return sql;
    // Holds one capture group and is used twice below, which fixes the numbering: 1 is the
    // trigger's name, 2 the dot after it, 3 the table after ON, 4 the dot after that.
    static const QString name =
        QStringLiteral(R"(("(?:[^"]|"")+"|\[[^\]]+\]|`[^`]+`|[A-Za-z_][A-Za-z0-9_]*))");
    static const QRegularExpression trigger(
        QStringLiteral(R"(^\s*CREATE\s+TRIGGER\s+(?:IF\s+NOT\s+EXISTS\s+)?)") + name +
            QStringLiteral(R"((\s*\.)?.*?\bON\s+)") + name + QStringLiteral(R"((\s*\.)?)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = trigger.match(sql);
    // A CREATE the trigger pattern does not match, such as that of a table or an index, gets the
    // handle's own schema.
    if (!m.hasMatch()) return qualifyStatement(sql, schema);
    if (!m.captured(2).isEmpty() || !m.captured(4).isEmpty()) return sql; // qualified already
    QString table = m.captured(3);
    // A first character that is neither a letter nor an underscore is a quote or bracket, so both
    // ends are dropped: [Foo] becomes Foo.
    if (table.size() >= 2 && !table.front().isLetter() && table.front() != QLatin1Char('_'))
        table = table.mid(1, table.size() - 2);
    const QString home = schemaOfTable(table);
    // With no home found the text stays as written and SQLite reports the unknown table; for
    // "main" the unqualified form already goes to the right file.
    if (home.isEmpty() || home == QLatin1String("main")) return sql;
    // The schema is put before the trigger's name, not the table's: for table Foo in dati, CREATE
    // TRIGGER trg ... ON Foo becomes CREATE TRIGGER "dati".trg ... ON Foo. SQLite then looks for
    // Foo in that same file.
    return sql.left(m.capturedStart(1)) + quoteIdent(home) + QLatin1Char('.') + sql.mid(m.capturedStart(1));
}

// Rows that break a uniqueness or NOT NULL rule are passed over instead of failing the statement:
// UPDATE T SET a = 1 becomes UPDATE OR IGNORE T SET a = 1. Both patterns are anchored at the
// start, so an UPDATE inside a trigger body is not touched.
QString lenient(const QString &sql)
{
    static const QRegularExpression insert(QStringLiteral(R"(^(\s*)INSERT\s+INTO\b)"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression update(QStringLiteral(R"(^(\s*)UPDATE\s+(?!OR\b))"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString s = sql;
    s.replace(insert, QStringLiteral("\\1INSERT OR IGNORE INTO"));
    s.replace(update, QStringLiteral("\\1UPDATE OR IGNORE "));
    return s;
}

} // namespace

namespace
{

// SQLite compares table names without regard to case for ASCII letters only.
QString asciiLower(const QString &name)
{
    // QString::toLower would also fold letters such as È, and two tables that SQLite keeps apart
    // would then share one key.
    QString out = name;
    for (QChar &c : out)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z') c = QChar(c.unicode() + ('a' - 'A'));
    return out;
}

} // namespace

// Returns the table's name in the spelling the file uses, or an empty string when that schema has
// no such table. The whole list of names is read on the first request and kept with the schema's
// metadata, so later lookups, misses included, run no query.
QString detail::storedTableName(Connection &conn, const QString &schema, const QString &table)
{
    Connection::SchemaMeta &m = conn.schemaMeta(schema);
    if (!m.hasNames) {
        Stmt st(conn.db,
                conn.cached(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table'")
                                .arg(quoteIdent(schema))),
                false);
        // Filled apart and moved in at the end: if a step throws, hasNames stays false and the
        // next call reads the list again.
        QHash<QString, QString> names;
        while (st.step()) {
            const QString name =
                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 0)));
            names.insert(asciiLower(name), name);
        }
        m.names = std::move(names);
        m.hasNames = true;
    }
    return m.names.value(asciiLower(table));
}

QString Database::schema() const
{
    return m_conn ? m_conn->schema(m_role) : QString();
}

QString Database::path() const
{
    return m_conn ? m_conn->paths[int(m_role)] : QString();
}

namespace
{

// The open file holding a table, searching `first`, then the others in the order SQLite resolves
// names, with the table's name as stored there ("" when no file has it).
std::pair<Role, QString> findTable(Connection &conn, Role first, const QString &table)
{
    QString name = storedTableName(conn, conn.schema(first), table);
    if (!name.isEmpty()) return {first, name};
    for (Role r : conn.order) {
        // Already searched above, ahead of the connection's order.
        if (r == first) continue;
        name = storedTableName(conn, conn.schema(r), table);
        if (!name.isEmpty()) return {r, name};
    }
    // The role means nothing here; callers test the name.
    return {first, QString()};
}

} // namespace

// Unlike tableExists, looks beyond the handle's own file. The result is a handle on the file that
// holds the table, or one without a connection when no open file does.
Database Database::locate(const QString &table) const
{
    if (!m_conn) return {};
    m_conn->ensureOpen();
    const auto [role, name] = findTable(*m_conn, m_role, table);
    if (name.isEmpty()) return {};
    return Database(m_conn, role);
}

Recordset Database::openRecordset(const QString &source) const
{
    // The text decides the type: a SELECT opens as a dynaset, anything else is taken for a table
    // name.
    return openRecordset(source, isSelectText(source) ? RecordsetType::Dynaset : RecordsetType::Table);
}

Recordset Database::openRecordset(const QString &source, RecordsetType type, const Params &params) const
{
    if (!m_conn) throw Error(3420, QStringLiteral("Oggetto non valido o non più impostato"));
    m_conn->ensureOpen();
    if (isSelectText(source)) {
        if (type == RecordsetType::Table)
            throw Error(err::InvalidArgument,
                        QStringLiteral("Un recordset di tipo tabella si apre sul nome di una tabella"));
        return Recordset(makeQueryRecordset(m_conn, source, params, type));
    }
    // The name may be found in another open file than the handle's, so what follows uses the role
    // that was found and not m_role.
    const auto [role, name] = findTable(*m_conn, m_role, source.trimmed());
    if (name.isEmpty())
        throw Error(
            err::TableNotFound,
            QStringLiteral("Impossibile trovare la tabella o la query di input '%1'").arg(source.trimmed()));
    const QString home = m_conn->schema(role);
    if (type == RecordsetType::Table) return Recordset(makeTableRecordset(m_conn, home, name));
    // A table asked for as anything but a table type is read through a query over all its columns,
    // using the stored spelling of its name.
    return Recordset(makeQueryRecordset(
        m_conn, QStringLiteral("SELECT * FROM %1.%2").arg(quoteIdent(home), quoteIdent(name)), params, type));
}

Cursor Database::openCursor(const QString &sql, const Params &params) const
{
    if (!m_conn) throw Error(3420, QStringLiteral("Oggetto non valido o non più impostato"));
    m_conn->ensureOpen();
    if (!isSelectText(sql)) throw Error(err::InvalidArgument, QStringLiteral("Attesa un'istruzione SELECT"));
    // Written with detail:: because the member function of the same name hides the free one.
    return Cursor(detail::openCursor(m_conn, sql, params));
}

// A stamp to compare for equality with an earlier one from the same connection. It holds the
// generation, the schema epoch and then one number per open file in the connection's order, so
// three open files give five entries.
std::vector<long long> Database::dataVersion() const
{
    if (!m_conn) throw Error(3420, QStringLiteral("Oggetto non valido o non più impostato"));
    m_conn->ensureOpen();
    std::vector<long long> v{m_conn->generation(), m_conn->schemaEpoch};
    for (const Role r : m_conn->order) {
        Stmt st(m_conn->db,
                m_conn->cached(QStringLiteral("PRAGMA %1.data_version").arg(quoteIdent(m_conn->schema(r)))),
                false);
        v.push_back(st.step() ? sqlite3_column_int64(st.get(), 0) : -1);
    }
    return v;
}

long long Database::deferUntilUsed(const QString &table, std::function<void(const Database &)> action) const
{
    if (!m_conn) throw Error(3420, QStringLiteral("Oggetto non valido o non più impostato"));
    m_conn->ensureOpen();
    // Held by the connection's own list: a weak hold, or the list would keep it open.
    const std::weak_ptr<detail::Connection> conn = m_conn;
    return detail::deferUntilUsed(*m_conn, table, [conn, role = m_role, action = std::move(action)] {
        // The locked pointer keeps the connection alive while the action runs; if the connection
        // is already gone, the action is dropped. The handle is rebuilt with the role it was
        // registered under.
        if (const std::shared_ptr<detail::Connection> c = conn.lock()) action(Database(c, role));
    });
}

bool Database::isDeferred(long long id) const
{
    // Does not open the connection: with none, or a closed one, the answer is simply false.
    return m_conn && m_conn->db && detail::isDeferred(m_conn->db, id);
}

bool Database::runDeferred(long long id) const
{
    return m_conn && m_conn->db && detail::runDeferred(m_conn->db, id);
}

void Database::dropDeferred(long long id) const
{
    if (m_conn && m_conn->db) detail::dropDeferred(m_conn->db, id);
}

// Returns the number of rows the statement changed, 0 if none. With failOnError false, INSERT and
// UPDATE go through lenient() and pass over refused rows.
long long Database::execute(const QString &sql, const Params &params, bool failOnError) const
{
    if (!m_conn) throw Error(3420, QStringLiteral("Oggetto non valido o non più impostato"));
    m_conn->ensureOpen();
    const WriteGuard writing(*m_conn);
    bool changesSchema = false;
    long long changed = 0;
    {
        // The trigger's table is looked for as everywhere else, this handle's file first and then
        // the others.
        const QString text = createsInOwnFile(sql, schema(), [this](const QString &table) {
            const auto [role, name] = findTable(*m_conn, m_role, table);
            return name.isEmpty() ? QString() : m_conn->schema(role);
        });
        Stmt st(m_conn->db, m_conn->cached(failOnError ? text : lenient(text), &changesSchema), false);
        st.bind(params);
        // sqlite3_changes64 keeps its value until the next INSERT, UPDATE or DELETE, so the
        // running total shows whether this statement did anything. With a total of 120 before and
        // 120 after a CREATE TABLE, the result is 0.
        const long long before = sqlite3_total_changes64(m_conn->db);
        while (st.step()) {
        }
        // A statement that changed no row (DDL among them) must not report the previous one's count.
        changed = sqlite3_total_changes64(m_conn->db) == before ? 0 : sqlite3_changes64(m_conn->db);
    }
    // Placed after the inner block, so the statement object is gone before the connection is told.
    if (changesSchema) m_conn->schemaChanged();
    return changed;
}

// nullopt means the query gave no row, which differs from a row whose values are null. Only one
// step is made; further rows are never read.
std::optional<std::vector<Value>> Database::firstRow(const QString &sql, const Params &params) const
{
    if (!m_conn) throw Error(3420, QStringLiteral("Oggetto non valido o non più impostato"));
    m_conn->ensureOpen();
    if (!isSelectText(sql)) throw Error(err::InvalidArgument, QStringLiteral("Attesa un'istruzione SELECT"));
    Stmt st(m_conn->db, m_conn->cached(sql), false);
    st.bind(params);
    if (!st.step()) return std::nullopt;
    const int n = sqlite3_column_count(st.get());
    std::vector<Value> row;
    row.reserve(size_t(n));
    // The columns of a free query are not matched to a declared field here, so each is read as
    // Memo.
    for (int c = 0; c < n; ++c)
        row.push_back(columnValue(st.get(), c, FieldType::Memo));
    return row;
}

// Inserts what it can and counts the rows refused by a unique or primary key. It tries the
// statement whole, and only on such a refusal undoes it and inserts row by row. Other errors undo
// everything and are thrown. Given five rows, two of them already present, it returns 3 inserted
// and 2 skipped.
InsertCount Database::executeSkippingDuplicates(const QString &sql, const Params &params) const
{
    if (!m_conn) throw Error(3420, QStringLiteral("Oggetto non valido o non più impostato"));
    m_conn->ensureOpen();
    static const QRegularExpression re(
        QStringLiteral(
            R"(^\s*INSERT\s+INTO\s+((?:"[^"]+"|\[[^\]]+\]|\w+)(?:\s*\.\s*(?:"[^"]+"|\[[^\]]+\]|\w+))?)\s*(\([^()]*\))?\s*((?:SELECT|VALUES|WITH)\b.*)$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // Group 1 is the target, 2 the optional column list, 3 the source of the rows: INSERT INTO T
    // (a, b) SELECT x, y FROM S splits into T, (a, b) and SELECT x, y FROM S.
    const auto m = re.match(sql);
    if (!m.hasMatch())
        throw Error(err::InvalidArgument,
                    QStringLiteral("Attesa un'istruzione INSERT INTO … SELECT o VALUES"));
    sqlite3 *db = m_conn->db;
    const WriteGuard writing(*m_conn);

    InsertCount count;
    // Work deferred until the table is used is done first, outside the savepoint a refused row undoes.
    beforeStatement(db, sql);
    execPlain(db, QStringLiteral("SAVEPOINT dao_skip"));
    // Most inserts meet no refused row: the statement as it is writes them all at once. Only when
    // a unique key refuses one (which undoes that statement) are the rows written one by one.
    {
        Stmt whole(db, m_conn->cached(sql), false);
        whole.bind(params);
        // The lambda limits libero to the step itself, so it is gone before dopoPasso runs.
        const int rc = [&] {
            const PassoLibero libero(db, whole.get());
            return sqlite3_step(whole.get());
        }();
        // Read straight after the step, because later calls on the connection overwrite it. The
        // extended code is needed, as the plain one does not tell a duplicate key from a NOT NULL
        // failure.
        const int ext = sqlite3_extended_errcode(db);
        if (rc == SQLITE_DONE) {
            // Taken before dopoPasso and RELEASE, so that nothing they run can alter the count.
            count.inserted = sqlite3_changes64(db);
            try {
                dopoPasso(db, whole.get());
            } catch (...) {
                whole.reset();
                sqlite3_exec(db, "ROLLBACK TO dao_skip; RELEASE dao_skip", nullptr, nullptr, nullptr);
                ++m_conn->rollbacks;
                throw;
            }
            execPlain(db, QStringLiteral("RELEASE dao_skip"));
            return count;
        }
        if (ext != SQLITE_CONSTRAINT_UNIQUE && ext != SQLITE_CONSTRAINT_PRIMARYKEY) {
            // Built before the reset and the rollback, which would replace the connection's error
            // message.
            const Error e = sqliteError(db, rc);
            whole.reset();
            sqlite3_exec(db, "ROLLBACK TO dao_skip; RELEASE dao_skip", nullptr, nullptr, nullptr);
            ++m_conn->rollbacks;
            throw e;
        }
    }
    // The savepoint stays open after this, and the row by row pass below runs inside the same one.
    execPlain(db, QStringLiteral("ROLLBACK TO dao_skip"));
    ++m_conn->rollbacks;

    // The rows first: the target may be the table the rows come from.
    std::vector<std::vector<Value>> rows;
    int columns = 0;
    {
        // SQLite accepts VALUES (...) as a query of its own, just like SELECT or WITH, so one path
        // reads the rows of all three forms. The parameters are bound here, since they belong to
        // this part of the text.
        Stmt body(db, prepare(db, m.captured(3)), true);
        body.bind(params);
        columns = sqlite3_column_count(body.get());
        while (body.step()) {
            std::vector<Value> row;
            row.reserve(columns);
            for (int c = 0; c < columns; ++c)
                row.push_back(columnValue(body.get(), c, FieldType::Memo));
            rows.push_back(std::move(row));
        }
    }
    // Three columns give "?, ?, ?".
    QString placeholders;
    for (int c = 0; c < columns; ++c)
        placeholders += c ? QStringLiteral(", ?") : QStringLiteral("?");
    // Without a column list group 2 is empty and the values go to the table's columns in order.
    // Passing the three texts in one arg call keeps a percent sign inside a name from being taken
    // for a marker.
    const QString insertSql =
        QStringLiteral("INSERT INTO %1 %2 VALUES (%3)").arg(m.captured(1), m.captured(2), placeholders);

    try {
        Stmt ins(db, prepare(db, insertSql), true);
        for (const auto &row : rows) {
            for (int c = 0; c < columns; ++c)
                bindValue(ins.get(), c + 1, row[c]);
            const int rc = [&] {
                const PassoLibero libero(db, ins.get());
                return sqlite3_step(ins.get());
            }();
            // A duplicate within the batch ends up here too: the first of two equal keys is
            // inserted and the second is refused by it.
            const int ext = sqlite3_extended_errcode(db);
            if (rc == SQLITE_DONE) {
                dopoPasso(db, ins.get());
                ++count.inserted;
            } else if (ext == SQLITE_CONSTRAINT_UNIQUE || ext == SQLITE_CONSTRAINT_PRIMARYKEY) {
                ++count.skipped;
            } else {
                // Any other refusal, a NOT NULL column for instance, leaves through the catch
                // below, which also undoes the rows already inserted.
                const Error e = sqliteError(db, rc);
                sqlite3_reset(ins.get());
                throw e;
            }
            // A statement that has been stepped must be reset before it can take new bindings,
            // whether its row went in or was skipped.
            sqlite3_reset(ins.get());
        }
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK TO dao_skip; RELEASE dao_skip", nullptr, nullptr, nullptr);
        ++m_conn->rollbacks;
        throw;
    }
    execPlain(db, QStringLiteral("RELEASE dao_skip"));
    return count;
}

void Database::runScript(const QString &sqlText) const
{
    if (!m_conn) throw Error(3420, QStringLiteral("Oggetto non valido o non più impostato"));
    m_conn->ensureOpen();
    // The handle's schema goes along so that unqualified names in the script can be directed to
    // its file.
    runAll(*m_conn, splitStatements(sqlText), schema());
}

void Database::runScriptFile(const QString &filePath) const
{
    runScript(readScript(filePath));
}

bool Database::tableExists(const QString &table) const
{
    if (!m_conn) return false;
    m_conn->ensureOpen();
    // Looks in this handle's file only; locate() is the call that searches the others.
    return !storedTableName(*m_conn, schema(), table).isEmpty();
}

// Empty without a connection, or when SQLite does not know the table or column.
QString Database::collation(const QString &table, const QString &column) const
{
    if (!m_conn) return {};
    m_conn->ensureOpen();
    const char *sequenza = nullptr;
    if (sqlite3_table_column_metadata(m_conn->db, nullptr, table.toUtf8().constData(),
                                      column.toUtf8().constData(), nullptr, &sequenza, nullptr, nullptr,
                                      nullptr) != SQLITE_OK ||
        !sequenza)
        return {};
    // The name belongs to SQLite, so it is copied into a QString before returning.
    return QString::fromUtf8(sequenza);
}

QStringList Database::tableNames() const
{
    m_conn->ensureOpen();
    // The underscore is escaped because LIKE takes a bare one for any character: sqlite_sequence
    // is left out, while a table called sqlites_old stays in the list.
    Stmt st(m_conn->db,
            m_conn->cached(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' "
                                          "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid")
                               .arg(quoteIdent(schema()))),
            false);
    QStringList out;
    while (st.step())
        out << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 0)));
    return out;
}

namespace
{

// Fills defaults in step with the result, so entry i of both describes the same column. Hidden and
// generated columns are filtered out, so positions count only the ordinary ones.
std::vector<FieldInfo> readFields(Connection &conn, const QString &schema, const QString &name,
                                  std::vector<Value> &defaults)
{
    Stmt st(conn.db,
            conn.cached(QStringLiteral("SELECT name, type, \"notnull\", dflt_value FROM "
                                       "pragma_table_xinfo(?, ?) WHERE hidden = 0 ORDER BY cid")),
            false);
    st.bind(1, Value(name));
    st.bind(2, Value(schema));
    std::vector<FieldInfo> out;
    while (st.step()) {
        out.push_back(fieldFromDeclared(
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 0))),
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 1))),
            sqlite3_column_int(st.get(), 2) != 0));
        // Uses the field just added, whose type and properties are at hand for turning the
        // declared default into a value.
        defaults.push_back(defaultValue(columnValue(st.get(), 3, FieldType::Memo), out.back()));
    }
    return out;
}

std::vector<IndexInfo> readIndexes(Connection &conn, const QString &schema, const QString &name)
{
    std::vector<IndexInfo> out;
    {
        Stmt st(
            conn.db,
            conn.cached(QStringLiteral("SELECT name, \"unique\" FROM pragma_index_list(?, ?) ORDER BY seq")),
            false);
        st.bind(1, Value(name));
        st.bind(2, Value(schema));
        while (st.step()) {
            IndexInfo ix;
            ix.sqliteName =
                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 0)));
            ix.unique = sqlite3_column_int(st.get(), 1) != 0;
            // For an index named after its table the prefix is dropped: Clienti_Nome on Clienti is
            // known as Nome. One without the prefix keeps its full name, and sqliteName holds the
            // real one in either case.
            const QString prefix = name + QLatin1Char('_');
            ix.name = ix.sqliteName.startsWith(prefix, Qt::CaseInsensitive) ? ix.sqliteName.mid(prefix.size())
                                                                            : ix.sqliteName;
            out.push_back(ix);
        }
    }
    for (IndexInfo &ix : out) {
        // The text is the same for each index and only the bound name changes, so the cached
        // statement serves the whole loop. Ordering by seqno keeps the key columns in index order.
        Stmt st(conn.db,
                conn.cached(QStringLiteral("SELECT name FROM pragma_index_info(?, ?) ORDER BY seqno")),
                false);
        st.bind(1, Value(ix.sqliteName));
        st.bind(2, Value(schema));
        while (st.step())
            ix.fields << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 0)));
    }
    // Seek and walking find the index by its own name: the order SQLite lists them in is of no use.
    std::sort(out.begin(), out.end(),
              [](const IndexInfo &a, const IndexInfo &b) { return a.sqliteName < b.sqliteName; });
    return out;
}

} // namespace

// Reads the columns on first use and answers later calls from the schema's metadata. name should
// be the stored spelling, as storedTableName returns it, because it is the key of the entry.
std::vector<FieldInfo> detail::tableFields(Connection &conn, const QString &schema, const QString &name,
                                           std::vector<Value> *defaults, bool check)
{
    Connection::TableMeta &t = conn.schemaMeta(schema, check).tables[name];
    if (!t.hasFields) {
        // Read into a local and stored together with the flag at the end, so a failure halfway
        // leaves the entry marked as unread.
        std::vector<Value> dflt;
        t.fields = readFields(conn, schema, name, dflt);
        t.defaults = std::move(dflt);
        t.hasFields = true;
    }
    if (defaults) *defaults = t.defaults;
    return t.fields;
}

std::vector<IndexInfo> detail::tableIndexes(Connection &conn, const QString &schema, const QString &name,
                                            bool check)
{
    Connection::TableMeta &t = conn.schemaMeta(schema, check).tables[name];
    // A flag of its own, since an empty list is a valid answer for a table without indexes and
    // must not cause a new read each time.
    if (!t.hasIndexes) {
        t.indexes = readIndexes(conn, schema, name);
        t.hasIndexes = true;
    }
    return t.indexes;
}

std::shared_ptr<Connection::TableShared> detail::tableShared(Connection &conn, const QString &schema,
                                                             const QString &name, bool check)
{
    Connection::TableMeta &t = conn.schemaMeta(schema, check).tables[name];
    // Made on first request and shared by those who ask for the same table. Holders keep it alive
    // even if the metadata entry is dropped.
    if (!t.shared) t.shared = std::make_shared<Connection::TableShared>();
    return t.shared;
}

std::vector<FieldInfo> Database::fields(const QString &table) const
{
    m_conn->ensureOpen();
    const QString name = storedTableName(*m_conn, schema(), table);
    if (name.isEmpty())
        throw Error(err::TableNotFound, QStringLiteral("Impossibile trovare la tabella '%1'").arg(table));
    return tableFields(*m_conn, schema(), name);
}

std::vector<IndexInfo> Database::indexes(const QString &table) const
{
    m_conn->ensureOpen();
    const QString name = storedTableName(*m_conn, schema(), table);
    if (name.isEmpty())
        throw Error(err::TableNotFound, QStringLiteral("Impossibile trovare la tabella '%1'").arg(table));
    return tableIndexes(*m_conn, schema(), name);
}

// Runs from the schema file just the statements that concern one table, in the order they stand
// there. The table must not exist yet in this handle's file.
void Database::createTable(const QString &table, const QString &schemaFilePath) const
{
    m_conn->ensureOpen();
    if (tableExists(table))
        throw Error(err::TableExists, QStringLiteral("La tabella '%1' esiste già").arg(table));
    QStringList mine;
    bool created = false;
    // Comments and blanks before CREATE TABLE are skipped, because a split statement can carry the
    // remarks written above it.
    static const QRegularExpression createTableHead(
        QStringLiteral(R"(^(?:\s|--[^\n]*\n|/\*.*?\*/)*CREATE\s+TABLE\b)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    for (const QString &s : splitStatements(readScript(schemaFilePath))) {
        if (statementTable(s) != table.toLower()) continue;
        created = created || createTableHead.match(s).hasMatch();
        mine << s;
    }
    // Index or other statements for the table are not enough: unless one of them creates it,
    // nothing is run.
    if (!created)
        throw Error(err::TableNotFound,
                    QStringLiteral("La tabella '%1' non è definita in '%2'").arg(table, schemaFilePath));
    runAll(*m_conn, mine, schema());
}

void Database::deleteTable(const QString &table) const
{
    m_conn->ensureOpen();
    // Gives the spelling stored in the file, or stops here with an error when the table is not in
    // it.
    const QString name = storedTableName(*m_conn, schema(), table);
    if (name.isEmpty())
        throw Error(err::ItemNotFound,
                    QStringLiteral("Elemento non trovato in questa raccolta: '%1'").arg(table));
    const WriteGuard writing(*m_conn);
    // Told before the drop and again after it, so nothing learned about the table in between is
    // kept.
    m_conn->schemaChanged();
    execPlain(m_conn->db, QStringLiteral("DROP TABLE %1.%2").arg(quoteIdent(schema()), quoteIdent(name)));
    m_conn->schemaChanged();
}

// Looks for damage within a time limit. Problems are returned as text and not thrown, and complete
// turns false when the time ran out, in which case the list holds only what was found until then.
CheckResult Database::quickCheck(int budgetMs) const
{
    if (!m_conn) throw Error(3420, QStringLiteral("Oggetto non valido o non più impostato"));
    m_conn->ensureOpen();
    m_conn->park();
    sqlite3 *db = m_conn->db;
    struct Deadline {
        QElapsedTimer clock;
        qint64 budget;
        bool expired = false;
    } deadline{{}, budgetMs};
    deadline.clock.start();
    // SQLite calls this about every 100 virtual machine steps, and a non-zero answer interrupts
    // the running statement. With a budget of 200, the first call at 201 ms or later stops it.
    sqlite3_progress_handler(
        db, 100,
        [](void *p) {
            auto *d = static_cast<Deadline *>(p);
            // Once set it stays set, so the code after the loop can tell a timeout from a real
            // error.
            d->expired = d->expired || d->clock.elapsed() > d->budget;
            return d->expired ? 1 : 0;
        },
        &deadline);
    // The handler points at the local deadline and must be gone before that is. Declared later,
    // this object is destroyed first.
    struct Restore {
        sqlite3 *db;
        ~Restore() { sqlite3_progress_handler(db, 0, nullptr, nullptr); }
    } restore{db};

    CheckResult out;
    sqlite3_stmt *st = nullptr;
    const QByteArray sql = QStringLiteral("PRAGMA %1.quick_check(20)").arg(quoteIdent(schema())).toUtf8();
    // Prepared directly so that a failure comes back as a code and can be listed; the loop is then
    // skipped and the error is added below.
    int rc = sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(st);
        if (rc != SQLITE_ROW) break;
        const QString line = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        // A sound file yields the single row "ok", which is no problem to report.
        if (line != QLatin1String("ok")) out.problems << line;
    }
    if (rc != SQLITE_DONE) {
        if (deadline.expired)
            out.complete = false;
        else
            out.problems << sqliteError(db, rc, path()).text();
    }
    // Finalized only after the error text has been read from the connection. After a failed
    // prepare st is null, which sqlite3_finalize accepts.
    sqlite3_finalize(st);
    return out;
}

int Database::userVersion() const
{
    if (!m_conn) throw Error(3420, QStringLiteral("Oggetto non valido o non più impostato"));
    m_conn->ensureOpen();
    Stmt st(m_conn->db,
            prepare(m_conn->db, QStringLiteral("PRAGMA %1.user_version").arg(quoteIdent(schema()))), true);
    // 0 is also what SQLite reports for a file whose version was never set.
    return st.step() ? sqlite3_column_int(st.get(), 0) : 0;
}

void Database::setUserVersion(int version) const
{
    if (!m_conn) throw Error(3420, QStringLiteral("Oggetto non valido o non più impostato"));
    m_conn->ensureOpen();
    const WriteGuard writing(*m_conn);
    execPlain(m_conn->db,
              QStringLiteral("PRAGMA %1.user_version = %2").arg(quoteIdent(schema())).arg(version));
}

bool Database::isReadOnly() const
{
    if (!m_conn) return true;
    m_conn->ensureOpen();
    // The call gives 1 for a read-only file and -1 for a schema name it does not know; both count
    // as not writable.
    if (sqlite3_db_readonly(m_conn->db, schema().toUtf8().constData()) != 0) return true;
    // As the process's effective rights see it, which are what creating the journal meets.
    const QByteArray folder = QFile::encodeName(QFileInfo(path()).absolutePath());
    return faccessat(AT_FDCWD, folder.constData(), W_OK, AT_EACCESS) != 0;
}

} // namespace dao
