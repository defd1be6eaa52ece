#include "platform/dao/Workspace.h"

#include "platform/dao/Internal.h"

#include <QAbstractEventDispatcher>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace dao
{

using detail::Connection;

namespace
{

void exec(sqlite3 *db, const char *sql)
{
    char *msg = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
    sqlite3_free(msg);
    if (rc != SQLITE_OK) detail::raise(db, rc);
}

void setRollbackJournal(sqlite3 *db, const QString &schema)
{
    const QByteArray sql =
        QStringLiteral("PRAGMA %1.journal_mode=DELETE").arg(detail::quoteIdent(schema)).toUtf8();
    exec(db, sql.constData());
}

// Work tables are rebuilt on every use and never hold the only copy of anything: their file skips
// the disk syncs, which a crash of the program does not need (the journal still undoes a half
// write) and a power cut costs at most that file's scratch rows. The other files keep full syncs,
// and only they take part in the cross-file commit record.
void setDurability(sqlite3 *db, const QString &schema, Role role)
{
    const char *level = role == Role::Work ? "OFF" : "FULL";
    const QByteArray sql = QStringLiteral("PRAGMA %1.synchronous=%2")
                               .arg(detail::quoteIdent(schema), QLatin1String(level))
                               .toUtf8();
    exec(db, sql.constData());
}

// Waits for a file another program holds by trying again every millisecond, up to the workspace's
// limit. SQLite's own wait sleeps up to a tenth of a second between tries: against another
// operator's back-to-back commits, which leave the file free only for a moment between them, it
// could miss every such moment and give up, while his commits never waited for it.
int attendiFile(void *dati, int volte)
{
    Connection &c = *static_cast<Connection *>(dati);
    const auto adesso = std::chrono::steady_clock::now();
    if (volte == 0) c.busySince = adesso;
    if (adesso - c.busySince >= std::chrono::milliseconds(c.busyMs)) return 0;
    sqlite3_sleep(1);
    return 1;
}

// A statement that may have to be undone on its own (an INSERT … SELECT inside a transaction)
// keeps the pages it changes in a statement journal. SQLite writes that journal to a temporary
// file past 64 KiB, which made copying a large client's movements into a work table wait on the
// file for every page; it now stays in memory up to this size, then goes to the file as before.
// Only before SQLite starts: afterwards the call is refused and nothing changes.
void configuraSqlite()
{
    static const bool fatto = [] {
        constexpr int kGiornaleIstruzione = 4 << 20;
        sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, kGiornaleIstruzione);
        return true;
    }();
    (void)fatto;
}

void impostaAttesa(Connection &c, int ms)
{
    c.busyMs = std::max(ms, 0);
    sqlite3_busy_handler(c.db, c.busyMs > 0 ? attendiFile : nullptr, &c);
}

} // namespace

Workspace::Workspace() : m_conn(std::make_shared<Connection>()) {}

Workspace::~Workspace()
{
    close();
}

void Workspace::checkFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        throw Error(err::FileNotFound, QStringLiteral("Impossibile trovare il file '%1'").arg(path));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(
            err::CantOpenFile,
            QStringLiteral("Impossibile aprire il file '%1': è in uso o mancano i permessi").arg(path));
    const QByteArray head = f.read(32);
    if (head.isEmpty()) return; // an empty file is an empty SQLite database
    if (head.startsWith(QByteArrayLiteral("SQLite format 3\0"))) return;
    if (head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 15) == "Standard ACE DB")
        throw Error(err::UnrecognizedFormat,
                    QStringLiteral(
                        "Il file '%1' è un database Access del vecchio formato: va convertito prima dell'uso")
                        .arg(path));
    throw Error(err::UnrecognizedFormat,
                QStringLiteral("Formato di database non riconosciuto: '%1'").arg(path));
}

void Workspace::createDatabase(const QString &path)
{
    if (QFileInfo::exists(path))
        throw Error(err::DatabaseExists, QStringLiteral("Il database '%1' esiste già").arg(path));
    sqlite3 *db = nullptr;
    const QByteArray p = path.toUtf8();
    configuraSqlite();
    int rc = sqlite3_open_v2(p.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // An empty file waits for no disk: whoever fills it commits with the syncs its file needs.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "PRAGMA synchronous=OFF; PRAGMA journal_mode=DELETE; PRAGMA user_version=0;",
                          nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const Error e = detail::sqliteError(db, rc, path);
        sqlite3_close_v2(db);
        throw e;
    }
    sqlite3_close_v2(db);
}

Database Workspace::open(Role role, const QString &path)
{
    close();
    checkFile(path);
    auto conn = std::make_shared<Connection>();
    const QByteArray p = path.toUtf8();
    sqlite3 *db = nullptr;
    configuraSqlite();
    // One thread uses a connection: SQLite need not lock it around every call.
    const int rc = sqlite3_open_v2(p.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const Error e = detail::sqliteError(db, rc, path);
        sqlite3_close_v2(db);
        throw e;
    }
    conn->db = db;
    conn->closed = false;
    sqlite3_extended_result_codes(db, 1);
    impostaAttesa(*conn, 5000);
    try {
        setRollbackJournal(db, QStringLiteral("main"));
        setDurability(db, QStringLiteral("main"), role);
    } catch (const Error &e) {
        conn->closeNow();
        if (e.number() == err::SyntaxError || e.number() == err::CantOpenDatabase)
            throw Error(err::UnrecognizedFormat,
                        QStringLiteral("Formato di database non riconosciuto: '%1'").arg(path));
        throw;
    }
    detail::registerFunctions(db);
    detail::preparaGuardia(*conn);
    detail::watchSchemaChanges(*conn);
    conn->paths[int(role)] = path;
    conn->schemas[int(role)] = QStringLiteral("main");
    conn->order = {role};
    if (QAbstractEventDispatcher *events = QAbstractEventDispatcher::instance()) {
        std::weak_ptr<Connection> weak = conn;
        conn->idleHook = QObject::connect(events, &QAbstractEventDispatcher::aboutToBlock, [weak] {
            if (auto c = weak.lock()) c->park();
        });
    }
    m_conn = conn;
    return Database(m_conn, role);
}

Database Workspace::attach(Role role, const QString &path)
{
    m_conn->ensureOpen();
    if (m_conn->schema(role) == QLatin1String("main"))
        throw Error(err::InvalidArgument,
                    QStringLiteral("Il database aperto per primo non si può agganciare di nuovo"));
    checkFile(path);
    // A file is attached outside any transaction.
    const detail::WriteGuard writing(*m_conn);
    m_conn->schemaChanged();
    sqlite3 *db = m_conn->db;
    const QString schema = attachedName(role);
    if (m_conn->isOpen(role)) {
        exec(db, QStringLiteral("DETACH DATABASE %1").arg(detail::quoteIdent(schema)).toUtf8().constData());
        m_conn->paths[int(role)].clear();
        m_conn->schemas[int(role)].clear();
        std::erase(m_conn->order, role);
    }
    {
        detail::Stmt st(
            db,
            detail::prepare(db, QStringLiteral("ATTACH DATABASE ? AS %1").arg(detail::quoteIdent(schema))),
            true);
        st.bind(1, Value(path));
        st.step();
    }
    try {
        setRollbackJournal(db, schema);
        setDurability(db, schema, role);
    } catch (const Error &e) {
        sqlite3_exec(
            db, QStringLiteral("DETACH DATABASE %1").arg(detail::quoteIdent(schema)).toUtf8().constData(),
            nullptr, nullptr, nullptr);
        if (e.number() == err::SyntaxError || e.number() == err::CantOpenDatabase)
            throw Error(err::UnrecognizedFormat,
                        QStringLiteral("Formato di database non riconosciuto: '%1'").arg(path));
        throw;
    }
    m_conn->paths[int(role)] = path;
    m_conn->schemas[int(role)] = schema;
    m_conn->order.push_back(role);
    m_conn->schemaChanged();
    return Database(m_conn, role);
}

bool Workspace::isOpen() const
{
    return m_conn && !m_conn->closed;
}

void Workspace::close()
{
    if (m_conn) m_conn->closeNow();
}

Database Workspace::database(Role role) const
{
    if (!isOpen() || !m_conn->isOpen(role)) return {};
    return Database(m_conn, role);
}

namespace
{

// `reserve`: take the write lock of every open file at once. A transaction that read a file and
// then writes it would otherwise be refused on the spot, without waiting, whenever another program
// is about to write the same file; taking the lock first waits out the busy timeout instead.
void beginOn(Connection &c, bool reserve)
{
    c.ensureOpen();
    c.park();
    if (c.depth == 0) {
        // The read scopes' transaction ends here: the write transaction reads for them meanwhile.
        c.endRead();
        try {
            exec(c.db, reserve ? "BEGIN IMMEDIATE" : "BEGIN");
        } catch (const Error &) {
            c.resumeRead();
            throw;
        }
    } else {
        exec(c.db, QStringLiteral("SAVEPOINT dao_%1").arg(c.depth).toUtf8().constData());
    }
    ++c.depth;
}

[[noreturn]] void notInTransaction()
{
    throw Error(err::NotInTransaction,
                QStringLiteral("Conferma o annullamento di una transazione mai iniziata"));
}

void commitOn(Connection &c)
{
    c.ensureOpen();
    c.park();
    if (c.depth == 0) notInTransaction();
    if (sqlite3_get_autocommit(c.db)) {
        // The engine already rolled the whole transaction back after a failure.
        c.depth = 0;
        afterRollback(c, 0);
        ++c.rollbacks;
        c.schemaChanged();
        c.resumeRead();
        throw Error(err::NotInTransaction, QStringLiteral("La transazione è stata annullata dopo un errore"));
    }
    detail::guardiaPrimaDiConfermare(c);
    if (c.depth == 1)
        exec(c.db, "COMMIT");
    else
        exec(c.db, QStringLiteral("RELEASE dao_%1").arg(c.depth - 1).toUtf8().constData());
    --c.depth;
    afterCommit(c);
    if (c.depth == 0) c.resumeRead();
}

void rollbackOn(Connection &c)
{
    c.ensureOpen();
    c.park();
    if (c.depth == 0) notInTransaction();
    ++c.rollbacks;
    // Tables created or dropped in the transaction come and go again.
    c.schemaChanged();
    if (sqlite3_get_autocommit(c.db)) {
        c.depth = 0;
        afterRollback(c, 0);
        c.resumeRead();
        return;
    }
    if (c.depth == 1) {
        exec(c.db, "ROLLBACK");
    } else {
        const QString sp = QStringLiteral("dao_%1").arg(c.depth - 1);
        exec(c.db, QStringLiteral("ROLLBACK TO %1; RELEASE %1").arg(sp).toUtf8().constData());
    }
    afterRollback(c, c.depth);
    --c.depth;
    if (c.depth == 0) c.resumeRead();
}

} // namespace

void Workspace::beginTrans()
{
    beginOn(*m_conn, true);
}

void Workspace::commitTrans()
{
    commitOn(*m_conn);
}

void Workspace::rollback()
{
    rollbackOn(*m_conn);
}

int Workspace::transactionDepth() const
{
    return m_conn ? m_conn->depth : 0;
}

bool Workspace::locksSharedFiles() const
{
    if (!m_conn || m_conn->closed || !m_conn->db) return false;
    for (const Role r : {Role::Dati, Role::Visite, Role::Indici}) {
        const QString schema = m_conn->schema(r);
        if (schema.isEmpty()) continue;
        if (sqlite3_txn_state(m_conn->db, schema.toUtf8().constData()) > SQLITE_TXN_NONE) return true;
    }
    return false;
}

void Workspace::setBusyTimeout(int ms)
{
    m_conn->ensureOpen();
    impostaAttesa(*m_conn, ms);
}

int Workspace::busyTimeout() const
{
    return m_conn ? m_conn->busyMs : 0;
}

::sqlite3 *Workspace::handle() const
{
    return m_conn ? m_conn->db : nullptr;
}

Transaction::Transaction(Workspace &ws) : Transaction(ws.m_conn, true) {}

Transaction::Transaction(const Database &db) : Transaction(db.m_conn, true) {}

Transaction::Transaction(const Database &db, WorkOnly) : Transaction(db.m_conn, false) {}

Transaction::Transaction(std::shared_ptr<detail::Connection> conn, bool reserve) : m_conn(std::move(conn))
{
    if (!m_conn) throw Error(3420, QStringLiteral("Oggetto non valido o non più impostato"));
    beginOn(*m_conn, reserve);
    m_depth = m_conn->depth;
}

Transaction::~Transaction()
{
    if (m_done) return;
    try {
        rollback();
    } catch (const Error &) {
        // The connection is gone or the engine already undid the work: nothing is left to undo.
    }
}

void Transaction::commit()
{
    if (m_done) throw Error(err::NotInTransaction, QStringLiteral("Transazione già conclusa"));
    if (m_conn->depth != m_depth)
        throw Error(err::NotInTransaction,
                    QStringLiteral("Transazione interna ancora aperta o già annullata"));
    commitOn(*m_conn);
    m_done = true;
}

ReadScope::ReadScope(const Workspace &ws) : ReadScope(ws.m_conn) {}

ReadScope::ReadScope(const Database &db) : ReadScope(db.m_conn) {}

ReadScope::ReadScope(std::shared_ptr<detail::Connection> conn) : m_conn(std::move(conn))
{
    if (!m_conn) throw Error(3420, QStringLiteral("Oggetto non valido o non più impostato"));
    m_conn->ensureOpen();
    ++m_conn->readers;
    try {
        m_conn->beginRead();
    } catch (...) {
        --m_conn->readers;
        throw;
    }
}

ReadScope::~ReadScope()
{
    --m_conn->readers;
    if (m_conn->readers == 0) m_conn->endRead();
}

void Transaction::rollback()
{
    if (m_done) return;
    m_done = true;
    // Inner levels left open by a failure are undone with this one.
    while (!m_conn->closed && m_conn->depth >= m_depth)
        rollbackOn(*m_conn);
}

} // namespace dao
