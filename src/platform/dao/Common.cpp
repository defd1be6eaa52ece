/*
 * Carries the connection's side of the data layer over SQLite: statement reuse, read transactions,
 * deferred work, error translation, value conversion and small SQL parsing. A statement's text
 * first goes through beforeStatement, which runs work waiting on a table it names, and is then
 * compiled by prepare between two calls to the write guard. While SQLite compiles, the authorizer
 * sets sawSchemaChange on the connection, and prepareTracked reads it straight after. Stmt binds
 * and steps the result, and failures become Error through sqliteError. Cached and pooled
 * statements belong to the connection and must be finalized through finalizza before its handle is
 * closed.
 */
#include "platform/dao/Internal.h"

#include <QDate>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace dao::detail
{

namespace
{

// A statement prepared through prepare() goes.
void finalizza(sqlite3_stmt *s)
{
    // Told before the finalize: afterwards SQLite may give the same address to a new statement,
    // which would be taken for this one.
    guardiaDimentica(s);
    sqlite3_finalize(s);
}

} // namespace

Connection::~Connection()
{
    closeNow();
}

void Connection::ensureOpen() const
{
    if (closed || !db)
        throw Error(3420, QStringLiteral("Oggetto non valido o non più impostato: il database è chiuso"));
}

void Connection::beginRead()
{
    // Nothing to open without readers, and inside a transaction (depth above 0) reads are already
    // covered by it; SQLite does not nest BEGIN.
    if (reading || readers == 0 || depth > 0 || closed || !db) return;
    park();
    char *msg = nullptr;
    // A plain BEGIN is deferred: the view of the data is fixed by the first read that follows, not
    // here.
    const int rc = sqlite3_exec(db, "BEGIN", nullptr, nullptr, &msg);
    // Freed before raise(), which throws and takes its text from the handle instead.
    sqlite3_free(msg);
    if (rc != SQLITE_OK) raise(db, rc);
    reading = true;
}

void Connection::endRead()
{
    if (!reading) return;
    // Cleared whatever follows, so a failed COMMIT cannot leave the connection marked as reading.
    // With depth above 0 no COMMIT is sent: that transaction is the caller's.
    reading = false;
    park();
    // An engine failure may have ended it already.
    if (depth == 0 && db && !sqlite3_get_autocommit(db)) {
        const int rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            // Nothing was written in it: giving it up loses nothing.
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
}

// Called from WriteGuard's destructor, where an exception would end the process. If the read
// cannot be reopened, reading stays false and later reads run each on their own.
void Connection::resumeRead() noexcept
{
    try {
        beginRead();
    } catch (const Error &) {
        reading = false;
    }
}

// A write made inside the read transaction would stay uncommitted until endRead, which rolls back
// when its COMMIT fails. So the read is ended first, and only the guard that ended it resumes it:
// a nested one finds reading already false.
WriteGuard::WriteGuard(Connection &c) : m_c(c)
{
    c.park();
    if (c.reading && c.depth == 0) {
        c.endRead();
        m_resume = true;
    }
}

WriteGuard::~WriteGuard()
{
    if (m_resume) m_c.resumeRead();
}

void Connection::dropCache()
{
    for (sqlite3_stmt *s : std::as_const(cache))
        finalizza(s);
    cache.clear();
    // Holds bare pointers to cached statements, so it must go with them: a new statement at a
    // reused address would pass for a schema change.
    schemaChangers.clear();
    for (const auto &free : std::as_const(pool))
        for (const Pooled &p : free)
            finalizza(p.stmt);
    pool.clear();
    pooled = 0;
}

// The statement belongs to the caller until give() brings it back under the same text.
Connection::Pooled Connection::take(const QString &sql)
{
    ensureOpen();
    // A pooled statement skips prepare(), so waiting work is run here. It comes before the lookup
    // because that work may itself use the pool and make the iterator stale.
    beforeStatement(db, sql);
    auto it = pool.find(sql);
    if (it != pool.end() && !it->empty()) {
        Pooled p = std::move(it->back());
        it->pop_back();
        --pooled;
        return p;
    }
    // The epoch stamped here lets give() refuse the statement if schemaEpoch has moved on
    // meanwhile.
    return Pooled{prepare(db, sql), nullptr, schemaEpoch};
}

void Connection::give(const QString &sql, Pooled p)
{
    if (!p.stmt) return;
    // A statement of a connection closed since (or of an earlier file) cannot serve again.
    if (closed || !db || sqlite3_db_handle(p.stmt) != db || p.epoch != schemaEpoch) {
        finalizza(p.stmt);
        return;
    }
    // An idle statement must hold neither an open read nor the values of its last use.
    sqlite3_reset(p.stmt);
    sqlite3_clear_bindings(p.stmt);
    // At 256 idle statements all of them are finalized rather than the oldest one. The one being
    // returned is not in the pool yet, so it survives and becomes the first of the new count.
    if (pooled >= 256) {
        for (const auto &free : std::as_const(pool))
            for (const Pooled &q : free)
                finalizza(q.stmt);
        pool.clear();
        pooled = 0;
    }
    pool[sql].push_back(std::move(p));
    ++pooled;
}

// With check false a known entry is returned without asking SQLite, provided no rollback has been
// counted since it was filled. Otherwise the schema version is read and a changed one empties the
// entry.
Connection::SchemaMeta &Connection::schemaMeta(const QString &schema, bool check)
{
    if (!check) {
        auto it = meta.find(schema);
        if (it != meta.end() && it->version >= 0 && it->rollbacks == rollbacks) return *it;
    }
    long long version = 0;
    {
        // Not owned: the cache keeps the statement, and the end of this block resets it before the
        // metadata is touched.
        Stmt st(db, cached(QStringLiteral("PRAGMA %1.schema_version").arg(quoteIdent(schema))), false);
        if (st.step()) version = sqlite3_column_int64(st.get(), 0);
    }
    SchemaMeta &m = meta[schema];
    // The version alone is not enough. A change takes it from 7 to 8, a rollback returns it to 7,
    // and a different change makes it 8 again: without the rollback count, metadata from the first
    // 8 would still match.
    if (m.version != version || m.rollbacks != rollbacks) {
        m = SchemaMeta{};
        m.version = version;
        m.rollbacks = rollbacks;
    }
    return m;
}

void Connection::closeNow()
{
    QObject::disconnect(idleHook);
    if (!db) return;
    // Keyed by the handle, so it must go while db is still set. Work still waiting is dropped, not
    // run.
    forgetDeferred(db);
    dimenticaConnessione(*this);
    park();
    // Whatever is still open is given up, never committed.
    if (depth > 0 || !sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    depth = 0;
    reading = false;
    // Finalized before the close, since each cached or pooled statement would otherwise keep the
    // handle alive.
    dropCache();
    forgetSchema();
    // Statements still held by recordsets keep the handle until they are finalized.
    sqlite3_close_v2(db);
    db = nullptr;
    closed = true;
    paths = {};
    schemas = {};
    order.clear();
}

// The connection keeps the statement. The caller must not finalize it, nor hold it across another
// call with a different text, which may empty the cache.
sqlite3_stmt *Connection::cached(const QString &sql, bool *changesSchema)
{
    ensureOpen();
    // Before the lookup, as in take(): the waiting work may add to the cache or empty it.
    beforeStatement(db, sql);
    auto it = cache.constFind(sql);
    if (it == cache.constEnd()) {
        // At 200 texts the whole cache is finalized at once, so pointers returned earlier stop
        // being valid.
        if (cache.size() >= 200) {
            for (sqlite3_stmt *c : std::as_const(cache))
                finalizza(c);
            cache.clear();
            schemaChangers.clear();
        }
        it = cache.insert(sql, prepareTracked(sql));
    }
    // The authorizer ran when the statement was compiled, so for one found in the cache the answer
    // comes from the set.
    if (changesSchema) *changesSchema = schemaChangers.contains(it.value());
    return it.value();
}

sqlite3_stmt *Connection::prepareTracked(const QString &sql)
{
    // Cleared first because other prepares on this connection set it too and do not reset it.
    sawSchemaChange = false;
    sqlite3_stmt *s = prepare(db, sql);
    if (sawSchemaChange) schemaChangers.insert(s);
    sawSchemaChange = false;
    return s;
}

namespace
{

// SQLite calls this while compiling a statement, before it runs. For writes arg1 is the table, and
// the guard's answer decides whether the statement compiles.
int authorize(void *conn, int action, const char *arg1, const char *, const char *schema, const char *)
{
    switch (action) {
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
        return guardiaScrittura(*static_cast<Connection *>(conn), action, arg1, schema);
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_TEMP_INDEX:
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_CREATE_TEMP_TRIGGER:
    case SQLITE_CREATE_TEMP_VIEW:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_VIEW:
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TEMP_INDEX:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_DROP_TEMP_TRIGGER:
    case SQLITE_DROP_TEMP_VIEW:
    case SQLITE_DROP_TRIGGER:
    case SQLITE_DROP_VIEW:
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
    case SQLITE_ALTER_TABLE:
    case SQLITE_CREATE_VTABLE:
    case SQLITE_DROP_VTABLE:
        static_cast<Connection *>(conn)->sawSchemaChange = true;
        break;
    // For both actions arg1 is the operation, so ROLLBACK and ROLLBACK TO match, while BEGIN,
    // COMMIT and RELEASE do not.
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
        // Rolling back can undo a schema change.
        if (arg1 && std::strcmp(arg1, "ROLLBACK") == 0)
            static_cast<Connection *>(conn)->sawSchemaChange = true;
        break;
    default:
        break;
    }
    return SQLITE_OK;
}

} // namespace

void watchSchemaChanges(Connection &conn)
{
    // A handle has one authorizer, and setting another replaces it. SQLite keeps the address of
    // conn, which must therefore stay put as long as the handle is in use.
    sqlite3_set_authorizer(conn.db, authorize, &conn);
}

namespace
{

// Text after the first prefix up to the end: "UNIQUE constraint failed: T.Cod" with "failed:"
// gives "T.Cod". Empty when the prefix is not found.
QString between(const QString &msg, const QString &prefix)
{
    const int at = msg.indexOf(prefix);
    return at < 0 ? QString() : msg.mid(at + prefix.size()).trimmed();
}

} // namespace

// Reads the handle's last error, so it must be called before another SQLite call on the same
// handle replaces it. Without a handle only the general text for the code is available.
Error sqliteError(sqlite3 *db, int rc, const QString &object)
{
    const int ext = db ? sqlite3_extended_errcode(db) : rc;
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    const QString obj = object.isEmpty() ? QString() : QStringLiteral(" '%1'").arg(object);
    // The low byte is the primary code: 2067, the unique-key failure, gives 19, SQLITE_CONSTRAINT.
    // The extended code then separates duplicates and nulls from other rules.
    switch (rc & 0xff) {
    case SQLITE_CONSTRAINT:
        if (ext == SQLITE_CONSTRAINT_UNIQUE || ext == SQLITE_CONSTRAINT_PRIMARYKEY)
            return duplicateKey(between(msg, QStringLiteral("failed:")));
        if (ext == SQLITE_CONSTRAINT_NOTNULL)
            return Error(err::NullNotAllowed, QStringLiteral("Il campo '%1' non può contenere un valore Null")
                                                  .arg(between(msg, QStringLiteral("failed:"))));
        return Error(3317, QStringLiteral("Un valore viola le regole di convalida del campo (%1)").arg(msg));
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Error(
            err::Locked,
            QStringLiteral("Impossibile aggiornare: il file%1 è bloccato da un altro utente").arg(obj));
    case SQLITE_READONLY:
        return Error(err::CantUpdateReadOnly,
                     QStringLiteral("Impossibile aggiornare: database o oggetto di sola lettura%1").arg(obj));
    case SQLITE_NOTADB:
        return Error(err::UnrecognizedFormat,
                     QStringLiteral("Formato di database%1 non riconosciuto").arg(obj));
    case SQLITE_CORRUPT:
        return Error(
            err::CantOpenDatabase,
            QStringLiteral("Impossibile aprire il database%1: il file potrebbe essere danneggiato").arg(obj));
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return Error(err::CantOpenFile,
                     QStringLiteral("Impossibile aprire il file%1: è in uso o mancano i permessi").arg(obj));
    case SQLITE_FULL:
    case SQLITE_IOERR:
        return Error(3026, QStringLiteral("Errore di scrittura sul disco%1 (%2)").arg(obj, msg));
    default:
        break;
    }
    // These failures share the generic SQLITE_ERROR code, so only the start of SQLite's message
    // tells them apart.
    if (msg.startsWith(QLatin1String("no such table:")))
        return Error(err::TableNotFound,
                     QStringLiteral("Impossibile trovare la tabella o la query di input '%1'")
                         .arg(between(msg, QStringLiteral("no such table:"))));
    if (msg.startsWith(QLatin1String("no such column:")))
        return Error(err::TooFewParameters, QStringLiteral("Parametri insufficienti: nome sconosciuto '%1'")
                                                .arg(between(msg, QStringLiteral("no such column:"))));
    if (msg.contains(QLatin1String("already exists")))
        return Error(err::TableExists, QStringLiteral("L'oggetto esiste già (%1)").arg(msg));
    return Error(err::SyntaxError, QStringLiteral("Errore nell'istruzione SQL: %1").arg(msg));
}

void raise(sqlite3 *db, int rc, const QString &object)
{
    throw sqliteError(db, rc, object);
}

// True also for empty text and for stray semicolons. A closing -- comment needs no line end.
bool onlyComments(const QString &text)
{
    static const QRegularExpression re(QStringLiteral(R"(^(\s|--[^\n]*(\n|$)|/\*.*?\*/|;)*$)"),
                                       QRegularExpression::DotMatchesEverythingOption);
    return re.match(text).hasMatch();
}

namespace
{

// A piece of work waiting for the first statement that names its table. It is waiting with inCorso
// false and fattoA 0, running with inCorso true, and done but not yet confirmed with fattoA above
// 0.
struct Rinvio {
    // Tells a caller's own entry from a later one put on the same connection.
    long long id = 0;
    QString tabella;
    std::function<void()> azione;
    Connection *conn = nullptr;
    bool inCorso = false;
    // Done inside a transaction still open, at this nesting level (0: not done). Undoing that
    // level undoes the work, which then waits again; committing the outermost one confirms it.
    int fattoA = 0;
};

// By connection. The layer runs on one thread, as SQLite's handles are opened for. Never destroyed:
// a static workspace still closes through it as the process ends.
QHash<sqlite3 *, Rinvio> &rinvii()
{
    static auto *r = new QHash<sqlite3 *, Rinvio>;
    return *r;
}

// Raised for each new entry and not reused, so an old id cannot match later work.
long long ultimoRinvio = 0;

// Whether the text names the table as a whole word (a longer name that starts with it does not).
bool nomina(const QString &sql, const QString &tabella)
{
    // Searching "Perf" in "PerfStorico, Perf", the first hit is refused because a letter follows
    // it, and the search goes on to the second. A name inside a string or comment counts too; that
    // only runs the work sooner.
    for (qsizetype i = sql.indexOf(tabella, 0, Qt::CaseInsensitive); i >= 0;
         i = sql.indexOf(tabella, i + 1, Qt::CaseInsensitive)) {
        const auto parola = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
        const qsizetype fine = i + tabella.size();
        if ((i == 0 || !parola(sql[i - 1])) && (fine >= sql.size() || !parola(sql[fine]))) return true;
    }
    return false;
}

} // namespace

void beforeStatement(sqlite3 *db, const QString &sql)
{
    QHash<sqlite3 *, Rinvio> &r = rinvii();
    if (r.isEmpty()) return;
    auto it = r.find(db);
    if (it == r.end() || it->inCorso || it->fattoA > 0 || !nomina(sql, it->tabella)) return;
    // Its own statements name the table too: they run while it is marked at work.
    it->inCorso = true;
    // Id and action are copied because the action may add or remove entries and make the iterator
    // stale. Afterwards the entry is looked up again and touched only if it is still the same one.
    const long long id = it->id;
    const std::function<void()> azione = it->azione;
    try {
        azione();
    } catch (...) {
        // Still to be done: the next statement on the table tries again, and fails again if it must.
        if (auto j = r.find(db); j != r.end() && j->id == id) j->inCorso = false;
        throw;
    }
    if (auto j = r.find(db); j != r.end() && j->id == id) {
        j->inCorso = false;
        // Written inside the caller's transaction: it holds only if that transaction commits.
        if (j->conn && j->conn->depth > 0)
            j->fattoA = j->conn->depth;
        else
            r.erase(j);
    }
}

void afterCommit(Connection &c)
{
    guardiaDopoConferma(c);
    const auto it = rinvii().find(c.db);
    if (it == rinvii().end() || it->fattoA == 0) return;
    // The depth has already been lowered. Work done at level 2 moves to level 1 when the inner
    // transaction commits, so undoing level 1 still puts it back to waiting; at 0 it is final.
    if (c.depth == 0)
        rinvii().erase(it);
    else
        it->fattoA = std::min(it->fattoA, c.depth);
}

void afterRollback(Connection &c, int livello)
{
    guardiaDopoAnnullamento(c, livello);
    const auto it = rinvii().find(c.db);
    // Level 0 undoes everything. Work done at level 1 outlives a rollback of level 2, while work
    // done at level 2 or deeper waits again.
    if (it != rinvii().end() && it->fattoA > 0 && (livello == 0 || it->fattoA >= livello)) it->fattoA = 0;
}

void forgetDeferred(sqlite3 *db)
{
    rinvii().remove(db);
}

// A connection holds one waiting entry. A new one for the same table replaces the old without
// running it; for another table the old work is run first, and its failure stops the new entry
// from being added.
long long deferUntilUsed(Connection &c, const QString &table, std::function<void()> action)
{
    sqlite3 *db = c.db;
    // Another table's work is not given up for this one.
    if (const auto it = rinvii().constFind(db);
        it != rinvii().cend() && it->tabella.compare(table, Qt::CaseInsensitive) != 0) {
        const QString altra = it->tabella; // the entry goes once its work is done
        // The bare table name serves as the statement text, which is enough for nomina to match.
        beforeStatement(db, altra);
    }
    rinvii().insert(db, Rinvio{++ultimoRinvio, table, std::move(action), &c});
    return ultimoRinvio;
}

bool isDeferred(sqlite3 *db, long long id)
{
    const auto it = rinvii().constFind(db);
    // Still true while the work is running; false once done, even if the transaction around it is
    // open.
    return it != rinvii().cend() && it->id == id && it->fattoA == 0;
}

// False when this entry is gone, replaced, running or already done. A failure of the work itself
// is thrown and leaves it waiting.
bool runDeferred(sqlite3 *db, long long id)
{
    const auto it = rinvii().find(db);
    if (it == rinvii().end() || it->id != id || it->inCorso || it->fattoA > 0) return false;
    const QString tabella = it->tabella; // the entry goes once its work is done
    beforeStatement(db, tabella);
    return true;
}

void dropDeferred(sqlite3 *db, long long id)
{
    const auto it = rinvii().find(db);
    // An entry at work is left to beforeStatement, which settles it when the action returns.
    if (it != rinvii().end() && it->id == id && !it->inCorso) rinvii().erase(it);
}

sqlite3_stmt *prepare(sqlite3 *db, const QString &sql)
{
    // take() and cached() have already called this for their text; the second call then finds the
    // work gone or marked as done and returns.
    beforeStatement(db, sql);
    // Must stay alive to the end: tail points into these bytes, and the check on *tail relies on
    // their closing zero.
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *s = nullptr;
    const char *tail = nullptr;
    guardiaInizioPreparazione();
    int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &s, &tail);
    guardiaFinePreparazione(s);
    // SQLite empties a whole table at once only when no pre-update hook is set as the statement
    // is prepared: one that empties tables the guard does not watch is prepared again without it.
    if (rc == SQLITE_OK && s && guardiaCancella(s)) {
        if (StatoGuardia *g = guardiaSospendi(db, s)) {
            finalizza(s);
            s = nullptr;
            guardiaInizioPreparazione();
            rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &s, &tail);
            guardiaFinePreparazione(s);
            // Resumed before rc is looked at, so a failed second compile does not leave the guard
            // suspended.
            guardiaRiprendi(g);
        }
    }
    if (rc != SQLITE_OK) {
        // Built before the finalize, while the handle still holds this error's message.
        const Error e = sqliteError(db, rc);
        finalizza(s);
        throw e;
    }
    // SQLite reports success with no statement for text that is blank or only comments.
    if (!s) throw Error(err::SyntaxError, QStringLiteral("Istruzione SQL vuota"));
    // A second statement would be silently left out: refuse the text instead.
    if (tail && *tail && !onlyComments(QString::fromUtf8(tail))) {
        finalizza(s);
        throw Error(err::InvalidArgument, QStringLiteral("Una sola istruzione SQL per volta: '%1'")
                                              .arg(QString::fromUtf8(tail).trimmed().left(60)));
    }
    return s;
}

Stmt::~Stmt()
{
    if (!m_s) return;
    if (m_owned) {
        finalizza(m_s);
    } else {
        // Borrowed from a cache that will hand it out again: it goes back idle and without values,
        // and is not finalized.
        sqlite3_reset(m_s);
        sqlite3_clear_bindings(m_s);
    }
}

// Positions start at 1, and the values must reach exactly to the last one. With 5 marks and first
// = 2, four values fit (4 + 2 - 1 = 5); three or five are refused before anything is bound.
void Stmt::bind(const Params &params, int first)
{
    const int count = sqlite3_bind_parameter_count(m_s);
    if (int(params.size()) + first - 1 > count)
        throw Error(
            err::InvalidArgument,
            QStringLiteral("Troppi parametri per l'istruzione SQL (%1 su %2)").arg(params.size()).arg(count));
    if (int(params.size()) + first - 1 < count)
        throw Error(
            err::TooFewParameters,
            QStringLiteral("Parametri insufficienti: previsti %1, dati %2").arg(count).arg(params.size()));
    for (size_t i = 0; i < params.size(); ++i)
        bindValue(m_s, first + int(i), params[i]);
}

void Stmt::bind(int idx, const Value &v)
{
    bindValue(m_s, idx, v);
}

bool Stmt::step()
{
    const int rc = [this] {
        // Lives only inside the lambda, so it ends right after the step and before the outcome is
        // examined.
        const PassoLibero libero(m_db, m_s);
        return sqlite3_step(m_s);
    }();
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
        // A step may succeed although the guard turned a write down; the refusal is raised here,
        // after a reset so the statement can be used again.
        if (rifiutiInAttesa > 0) {
            try {
                segnalaRifiuto(m_db, m_s);
            } catch (...) {
                sqlite3_reset(m_s);
                throw;
            }
        }
        return rc == SQLITE_ROW;
    }
    // Taken before the reset, which is another call on the same handle.
    const Error e = sqliteError(m_db, rc);
    sqlite3_reset(m_s);
    dopoPasso(m_db, m_s); // a write the guard refused says so rather than what it caused
    throw e;
}

void Stmt::reset()
{
    // Bound values stay, unlike in the destructor, so the statement can run again with the same
    // ones.
    sqlite3_reset(m_s);
}

// Empty and Null are both stored as NULL; the difference does not survive a write. Dates are
// stored as their day number.
void bindValue(sqlite3_stmt *s, int idx, const Value &v)
{
    switch (v.type()) {
    case Value::Type::Empty:
    case Value::Type::Null:
        sqlite3_bind_null(s, idx);
        break;
    case Value::Type::Long:
        sqlite3_bind_int64(s, idx, v.toLong());
        break;
    case Value::Type::Double:
    case Value::Type::Date:
        sqlite3_bind_double(s, idx, v.toDouble());
        break;
    case Value::Type::String: {
        const QByteArray t = v.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since t ends with this case while the
        // statement runs later.
        sqlite3_bind_text(s, idx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

// The type stored in the row decides, not the declared one, except for Date fields, where a number
// is returned as a date. Anything that is neither null nor a number is read as text.
Value columnValue(sqlite3_stmt *s, int col, FieldType type)
{
    switch (sqlite3_column_type(s, col)) {
    case SQLITE_NULL:
        return Value::null();
    case SQLITE_INTEGER:
        if (type == FieldType::Date) return Value::date(double(sqlite3_column_int64(s, col)));
        return Value(static_cast<long long>(sqlite3_column_int64(s, col)));
    case SQLITE_FLOAT:
        if (type == FieldType::Date) return Value::date(sqlite3_column_double(s, col));
        return Value(sqlite3_column_double(s, col));
    default: {
        // The text is asked for before its length: the conversion to UTF-8 can change the byte
        // count.
        const char *t = reinterpret_cast<const char *>(sqlite3_column_text(s, col));
        return Value(QString::fromUtf8(t, sqlite3_column_bytes(s, col)));
    }
    }
}

FieldInfo fieldFromDeclared(const QString &name, const QString &declared, bool notNull)
{
    FieldInfo f;
    f.name = name;
    f.declaredType = declared;
    f.required = notNull;
    // Separates the type name from its first number: "VARCHAR(30)" gives VARCHAR and 30, a Text
    // field of 30. In "DECIMAL(10,2)" the 10 is read but the field is a Double of size 8.
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*([A-Za-z ]+?)\s*(?:\(\s*(\d+)\s*(?:,\s*\d+\s*)?\))?\s*$)"));
    const auto m = re.match(declared);
    const QString base = m.hasMatch() ? m.captured(1).toUpper() : declared.toUpper();
    const int width = m.hasMatch() && !m.captured(2).isEmpty() ? m.captured(2).toInt() : 0;
    auto set = [&](FieldType t, int size) {
        f.type = t;
        f.size = size;
    };
    // Tested before the general INT rule, which TINYINT and SMALLINT would also satisfy. CHAR or
    // TEXT without a width, and types not recognised, end up as Memo.
    if (base == QLatin1String("TINYINT") || base == QLatin1String("BYTE"))
        set(FieldType::Byte, 1);
    else if (base == QLatin1String("SMALLINT") || base == QLatin1String("SHORT"))
        set(FieldType::Integer, 2);
    else if (base.contains(QLatin1String("INT")) || base == QLatin1String("LONG") ||
             base == QLatin1String("COUNTER"))
        set(FieldType::Long, 4);
    else if (base == QLatin1String("SINGLE"))
        set(FieldType::Single, 4);
    else if (base == QLatin1String("DATE") || base == QLatin1String("DATETIME"))
        set(FieldType::Date, 8);
    else if (base.contains(QLatin1String("REAL")) || base.contains(QLatin1String("DOUB")) ||
             base.contains(QLatin1String("FLOA")) || base == QLatin1String("NUMERIC") ||
             base == QLatin1String("DECIMAL") || base == QLatin1String("NUMBER") ||
             base == QLatin1String("CURRENCY"))
        set(FieldType::Double, 8);
    else if ((base.contains(QLatin1String("CHAR")) || base.contains(QLatin1String("TEXT"))) && width > 0)
        set(FieldType::Text, width);
    else
        set(FieldType::Memo, 0);
    return f;
}

namespace
{

Error conversionError(const FieldInfo &f)
{
    return Error(err::DataTypeConversion,
                 QStringLiteral("Errore di conversione del tipo di dati nel campo '%1'").arg(f.name));
}

} // namespace

// Brings a value to what the field can hold, or throws an error naming the field. Null and Empty
// pass as Null whatever the type; the required flag is not looked at here.
Value coerce(const FieldInfo &f, const Value &v)
{
    if (v.isNull() || v.isEmpty()) return Value::null();
    try {
        switch (f.type) {
        case FieldType::Byte:
        case FieldType::Integer:
        case FieldType::Long: {
            // Blank text is refused for numbers and dates, not taken as zero.
            if (v.isText() && v.toString().trimmed().isEmpty()) throw conversionError(f);
            long long n = 0;
            try {
                n = v.toLong();
            } catch (const vb::RuntimeError &e) {
                // Number 6 is reported as an overflow; other runtime errors go on to the outer
                // catch, which turns them into a conversion error.
                if (e.number() == 6)
                    throw Error(err::NumericOverflow,
                                QStringLiteral("Overflow del campo numerico '%1'").arg(f.name));
                throw;
            }
            const long long lo = f.type == FieldType::Byte      ? 0
                                 : f.type == FieldType::Integer ? -32768
                                                                : -2147483648LL;
            const long long hi = f.type == FieldType::Byte      ? 255
                                 : f.type == FieldType::Integer ? 32767
                                                                : 2147483647LL;
            // Catches values that fit a long long but not the field: 300 is refused for a Byte,
            // 40000 for an Integer.
            if (n < lo || n > hi)
                throw Error(err::NumericOverflow,
                            QStringLiteral("Overflow del campo numerico '%1'").arg(f.name));
            return Value(n);
        }
        case FieldType::Single:
            if (v.isText() && v.toString().trimmed().isEmpty()) throw conversionError(f);
            // Passing through float gives single precision at once: 0.1 becomes about
            // 0.10000000149, the value a Single field would hold.
            return Value(double(float(v.toDouble())));
        case FieldType::Double:
            if (v.isText() && v.toString().trimmed().isEmpty()) throw conversionError(f);
            return Value(v.toDouble());
        case FieldType::Date:
            if (v.isText() && v.toString().trimmed().isEmpty()) throw conversionError(f);
            return Value::date(v.toDouble());
        case FieldType::Text: {
            const QString t = v.toString();
            // Length is counted in QString's UTF-16 units, and a size of 0 means no limit. Text
            // too long is refused, not cut.
            if (f.size > 0 && t.size() > f.size)
                throw Error(err::FieldTooSmall,
                            QStringLiteral("Il campo '%1' è troppo piccolo per i dati (%2 caratteri su %3)")
                                .arg(f.name)
                                .arg(t.size())
                                .arg(f.size));
            return Value(t);
        }
        case FieldType::Memo:
            return Value(v.toString());
        }
    } catch (const vb::RuntimeError &) {
        throw conversionError(f);
    }
    return v;
}

QString quoteIdent(const QString &name)
{
    // Built in one allocation: every table recordset quotes each of its columns.
    QString q;
    q.reserve(name.size() + 2);
    q.append(QLatin1Char('"'));
    // A quote inside the name is doubled, as SQL requires: a"b becomes "a""b".
    if (name.contains(QLatin1Char('"'))) {
        for (const QChar c : name) {
            if (c == QLatin1Char('"')) q.append(c);
            q.append(c);
        }
    } else {
        q.append(name);
    }
    q.append(QLatin1Char('"'));
    return q;
}

// Leading blanks are skipped but comments are not, so a query that starts with a comment gives
// false.
bool isSelectText(const QString &source)
{
    // Called on every open: a plain scan instead of a pattern.
    qsizetype i = 0;
    while (i < source.size() && source[i].isSpace())
        ++i;
    for (const QLatin1String word :
         {QLatin1String("SELECT"), QLatin1String("WITH"), QLatin1String("VALUES")}) {
        if (source.size() - i < word.size() ||
            QStringView(source).mid(i, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            continue;
        const qsizetype end = i + word.size();
        if (end == source.size()) return true;
        // The next character must end the word: "SELECT*" is a query, "SELECTED" is not.
        const QChar next = source[end];
        if (!next.isLetterOrNumber() && next != QLatin1Char('_')) return true;
    }
    return false;
}

QStringList splitStatements(const QString &script)
{
    QStringList out;
    QString pending;
    const QStringList pieces = script.split(QLatin1Char(';'));
    for (int i = 0; i < pieces.size(); ++i) {
        pending += pieces[i];
        const bool last = i == pieces.size() - 1;
        if (!last) pending += QLatin1Char(';');
        // A semicolon may lie inside a string or a trigger body. "INSERT INTO T VALUES('a;b');" is
        // cut after 'a, SQLite finds that piece incomplete, and the next piece is joined to it.
        // The last piece is taken as it stands.
        if (last || sqlite3_complete(pending.toUtf8().constData())) {
            // Pieces that hold only blanks and comments are no statement.
            const QString trimmed = pending.trimmed();
            if (!trimmed.isEmpty() && trimmed != QLatin1String(";")) {
                if (!onlyComments(trimmed)) out << trimmed;
            }
            pending.clear();
        }
    }
    return out;
}

namespace
{

// One capture group, quoting marks included. Patterns that append it count their groups around it,
// so a second group here would shift their numbers.
const QString kName = QStringLiteral(R"(("(?:[^"]|"")+"|\[[^\]]+\]|`[^`]+`|[A-Za-z_][A-Za-z0-9_]*))");

// Only the opening mark is tested: kName has already matched the closing one.
QString unquote(QString n)
{
    if (n.size() >= 2 &&
        (n.front() == QLatin1Char('"') || n.front() == QLatin1Char('[') || n.front() == QLatin1Char('`')))
        n = n.mid(1, n.size() - 2);
    return n;
}

// Leading comments, then the statement's head up to the object's name.
const QRegularExpression &headPattern()
{
    // Group 1 is the head, group 2 the name and group 3 a dot after it, present when the name was
    // a schema.
    static const QRegularExpression re(
        QStringLiteral(
            R"(^((?:\s|--[^\n]*\n|/\*.*?\*/)*(?:CREATE\s+(?:TEMP\s+|TEMPORARY\s+)?TABLE\s+(?:IF\s+NOT\s+EXISTS\s+)?)"
            R"(|CREATE\s+(?:UNIQUE\s+)?INDEX\s+(?:IF\s+NOT\s+EXISTS\s+)?)"
            R"(|INSERT\s+(?:OR\s+\w+\s+)?INTO\s+|REPLACE\s+INTO\s+|UPDATE\s+(?:OR\s+\w+\s+)?)"
            R"(|DELETE\s+FROM\s+|DROP\s+(?:TABLE|INDEX)\s+(?:IF\s+EXISTS\s+)?)))") +
            kName + QStringLiteral(R"((\s*\.)?)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return re;
}

} // namespace

// Puts the schema before the object's name: "DELETE FROM T" for dati becomes DELETE FROM "dati".T.
// For an index the schema goes on the index name, where SQLite expects it.
QString qualifyStatement(const QString &stmt, const QString &schema)
{
    if (schema == QLatin1String("main")) return stmt;
    const auto m = headPattern().match(stmt);
    if (!m.hasMatch() || !m.captured(3).isEmpty()) return stmt; // not one of ours, or already qualified
    return stmt.left(m.capturedStart(2)) + quoteIdent(schema) + QLatin1Char('.') +
           stmt.mid(m.capturedStart(2));
}

// The table a CREATE TABLE, CREATE INDEX or INSERT works on, unquoted and in lower case for
// comparison; empty for other statements. For an index it is the name after ON.
QString statementTable(const QString &stmt)
{
    static const QRegularExpression createTable(
        QStringLiteral(R"(^(?:\s|--[^\n]*\n|/\*.*?\*/)*CREATE\s+TABLE\s+(?:IF\s+NOT\s+EXISTS\s+)?)") + kName,
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression createIndex(
        QStringLiteral(R"(^(?:\s|--[^\n]*\n|/\*.*?\*/)*CREATE\s+(?:UNIQUE\s+)?INDEX\s+.*?\bON\s+)") + kName,
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression insert(
        QStringLiteral(R"(^(?:\s|--[^\n]*\n|/\*.*?\*/)*INSERT\s+(?:OR\s+\w+\s+)?INTO\s+)") + kName,
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    for (const auto *re : {&createTable, &createIndex, &insert}) {
        const auto m = re->match(stmt);
        if (m.hasMatch()) return unquote(m.captured(1)).toLower();
    }
    return {};
}

// ---- SQL functions the system's queries use --------------------------------------------------

namespace
{

// Day 0 is 30 December 1899 and the fraction is the time, so 45000.75 gives 15 March 2023. floor
// keeps times before day 0 on their own day: -0.5 falls on the 29th. Text that reads as a number
// is accepted.
bool serialToDate(sqlite3_value *v, QDate &out)
{
    const int t = sqlite3_value_numeric_type(v);
    if (t != SQLITE_INTEGER && t != SQLITE_FLOAT) return false;
    const double d = sqlite3_value_double(v);
    // Checked before the cast, since converting an infinite or huge double to an integer is
    // undefined.
    if (!std::isfinite(d) || std::fabs(d) > 3e6) return false;
    out = QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(d)));
    return out.isValid();
}

// Part 0 is the year, 1 the month, 2 the day. A value that is no date gives NULL, so a condition
// on it does not hold.
template <int Part> void datePart(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    QDate d;
    if (!serialToDate(argv[0], d)) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int(ctx, Part == 0 ? d.year() : Part == 1 ? d.month() : d.day());
}

void isNumeric(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        sqlite3_result_int(ctx, 1);
        return;
    case SQLITE_TEXT: {
        const QString t = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])),
                                            sqlite3_value_bytes(argv[0]));
        try {
            (void)Value(t).toDouble();
            sqlite3_result_int(ctx, 1);
        } catch (const vb::RuntimeError &) {
            sqlite3_result_int(ctx, 0);
        }
        return;
    }
    default:
        sqlite3_result_int(ctx, 0);
    }
}

} // namespace

void registerFunctions(sqlite3 *db)
{
    // Deterministic lets SQLite reuse a result for equal arguments, so these functions must depend
    // on nothing else. They are registered per handle: each newly opened one needs this call.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(db, "IsNumeric", 1, flags, nullptr, isNumeric, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "Year", 1, flags, nullptr, datePart<0>, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "Month", 1, flags, nullptr, datePart<1>, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "Day", 1, flags, nullptr, datePart<2>, nullptr, nullptr, nullptr);
}

} // namespace dao::detail

namespace dao
{

// The schema name for the role, as it stands before the dot in SQL; empty for a value outside the
// four.
QString attachedName(Role role)
{
    switch (role) {
    case Role::Work:
        return QStringLiteral("work");
    case Role::Dati:
        return QStringLiteral("dati");
    case Role::Visite:
        return QStringLiteral("visite");
    case Role::Indici:
        return QStringLiteral("indici");
    }
    return {};
}

} // namespace dao

namespace dao::detail
{

// Turns the default written in a table's declaration into a value. An expression such as
// CURRENT_TIMESTAMP is not evaluated and gives Null.
Value defaultValue(const Value &declared, const FieldInfo &f)
{
    if (declared.isNull()) return Value::null();
    QString t = declared.toString().trimmed();
    // Parentheses may be nested: "((0))" is peeled to "0".
    while (t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')')))
        t = t.mid(1, t.size() - 2).trimmed();
    if (t.size() >= 2 && t.startsWith(QLatin1Char('\'')) && t.endsWith(QLatin1Char('\''))) {
        t = t.mid(1, t.size() - 2);
        // Quotes doubled inside the literal become single: 'It''s' gives It's. Quoted text stays
        // text even if it looks like a number.
        t.replace(QLatin1String("''"), QLatin1String("'"));
        return Value(t);
    }
    bool ok = false;
    // Tried before the double so that "5" stays a whole number; for a Date field either kind is
    // taken as a day number.
    const long long n = t.toLongLong(&ok);
    if (ok) return f.type == FieldType::Date ? Value::date(double(n)) : Value(n);
    const double d = t.toDouble(&ok);
    if (ok) return f.type == FieldType::Date ? Value::date(d) : Value(d);
    return Value::null();
}

} // namespace dao::detail
