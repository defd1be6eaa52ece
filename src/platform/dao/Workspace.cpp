#include "platform/dao/Workspace.h"

#include "platform/dao/Internal.h"

#include <QAbstractEventDispatcher>
#include <QFile>
#include <QFileInfo>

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
    int rc = sqlite3_open_v2(p.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK)
        rc =
            sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA user_version=0;", nullptr, nullptr, nullptr);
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
    sqlite3_busy_timeout(db, 5000);
    try {
        setRollbackJournal(db, QStringLiteral("main"));
    } catch (const Error &e) {
        conn->closeNow();
        if (e.number() == err::SyntaxError || e.number() == err::CantOpenDatabase)
            throw Error(err::UnrecognizedFormat,
                        QStringLiteral("Formato di database non riconosciuto: '%1'").arg(path));
        throw;
    }
    detail::registerFunctions(db);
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
    m_conn->park();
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

void Workspace::beginTrans()
{
    m_conn->ensureOpen();
    m_conn->park();
    if (m_conn->depth == 0) {
        exec(m_conn->db, "BEGIN");
    } else {
        exec(m_conn->db, QStringLiteral("SAVEPOINT dao_%1").arg(m_conn->depth).toUtf8().constData());
    }
    ++m_conn->depth;
}

namespace
{

[[noreturn]] void notInTransaction()
{
    throw Error(err::NotInTransaction,
                QStringLiteral("Conferma o annullamento di una transazione mai iniziata"));
}

} // namespace

void Workspace::commitTrans()
{
    m_conn->ensureOpen();
    m_conn->park();
    if (m_conn->depth == 0) notInTransaction();
    if (sqlite3_get_autocommit(m_conn->db)) {
        // The engine already rolled the whole transaction back after a failure.
        m_conn->depth = 0;
        ++m_conn->rollbacks;
        m_conn->schemaChanged();
        throw Error(err::NotInTransaction, QStringLiteral("La transazione è stata annullata dopo un errore"));
    }
    if (m_conn->depth == 1)
        exec(m_conn->db, "COMMIT");
    else
        exec(m_conn->db, QStringLiteral("RELEASE dao_%1").arg(m_conn->depth - 1).toUtf8().constData());
    --m_conn->depth;
}

void Workspace::rollback()
{
    m_conn->ensureOpen();
    m_conn->park();
    if (m_conn->depth == 0) notInTransaction();
    ++m_conn->rollbacks;
    // Tables created or dropped in the transaction come and go again.
    m_conn->schemaChanged();
    if (sqlite3_get_autocommit(m_conn->db)) {
        m_conn->depth = 0;
        return;
    }
    if (m_conn->depth == 1) {
        exec(m_conn->db, "ROLLBACK");
    } else {
        const QString sp = QStringLiteral("dao_%1").arg(m_conn->depth - 1);
        exec(m_conn->db, QStringLiteral("ROLLBACK TO %1; RELEASE %1").arg(sp).toUtf8().constData());
    }
    --m_conn->depth;
}

int Workspace::transactionDepth() const
{
    return m_conn ? m_conn->depth : 0;
}

void Workspace::setBusyTimeout(int ms)
{
    m_conn->ensureOpen();
    sqlite3_busy_timeout(m_conn->db, ms);
}

::sqlite3 *Workspace::handle() const
{
    return m_conn ? m_conn->db : nullptr;
}

Transaction::Transaction(Workspace &ws) : m_ws(ws), m_depth(0)
{
    m_ws.beginTrans();
    m_depth = m_ws.transactionDepth();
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
    if (m_ws.transactionDepth() != m_depth)
        throw Error(err::NotInTransaction,
                    QStringLiteral("Transazione interna ancora aperta o già annullata"));
    m_ws.commitTrans();
    m_done = true;
}

void Transaction::rollback()
{
    if (m_done) return;
    m_done = true;
    // Inner levels left open by a failure are undone with this one.
    while (m_ws.isOpen() && m_ws.transactionDepth() >= m_depth)
        m_ws.rollback();
}

} // namespace dao
