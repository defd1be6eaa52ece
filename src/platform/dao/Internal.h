#pragma once
// Shared by the database layer's sources only; not part of its interface.
#include "platform/dao/Error.h"
#include "platform/dao/Types.h"

#include <QByteArray>
#include <QHash>
#include <QMetaObject>
#include <QSet>
#include <QString>

#include <array>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <sqlite3.h>

namespace dao::detail
{

constexpr int kRoles = 4;

struct QueryShape;
struct StatoGuardia;

struct Connection {
    sqlite3 *db = nullptr;
    bool closed = true;
    std::array<QString, kRoles> paths; // empty when that role is not open
    // The SQLite schema of each open role: "main" for the file opened first, the role's own name
    // ("work", "dati", "visite", "indici") for an attached one. `order` is the open order, which is
    // the order SQLite resolves an unqualified name in.
    std::array<QString, kRoles> schemas;
    std::vector<Role> order;
    QString schema(Role r) const { return schemas[static_cast<int>(r)]; }
    int depth = 0; // transaction nesting
    // How long a statement waits for a file another program holds, and when the present wait
    // began (the busy handler's first call for a statement).
    int busyMs = 5000;
    std::chrono::steady_clock::time_point busySince;
    // Read scopes alive, and whether their read transaction is open. It is open only while no
    // write transaction is: a write closes it first and it opens again after the write.
    int readers = 0;
    bool reading = false;
    long long rollbacks = 0; // data changed by a rollback: cached rows are stale
    QHash<QString, sqlite3_stmt *> cache;
    // Read statements left open by table recordsets between moves. They hold a read lock on their
    // file and keep DROP TABLE from running, so they are reset before anything writes and when the
    // event loop goes idle; parkEpoch tells their owners it happened.
    std::vector<sqlite3_stmt *> pending;
    long long parkEpoch = 0;
    QMetaObject::Connection idleHook;

    void hold(sqlite3_stmt *s) { pending.push_back(s); }
    void release(sqlite3_stmt *s) { std::erase(pending, s); }
    void park()
    {
        for (sqlite3_stmt *s : pending)
            sqlite3_reset(s);
        pending.clear();
        ++parkEpoch;
    }

    ~Connection();
    void ensureOpen() const;
    // The read scopes' transaction: begun when scopes want it and nothing else is open, ended
    // (with nothing to write, it only lets the files go) before a write or when the last scope ends.
    void beginRead();
    void endRead();
    // After a write or a write transaction: opens the read transaction again if scopes want it.
    // Never raises: the reads then run one statement at a time, as without a scope.
    void resumeRead() noexcept;
    void closeNow();
    // Changes whenever data may have changed through this connection.
    long long generation() const { return sqlite3_total_changes64(db) + rollbacks; }
    // A prepared statement kept for reuse; reset and unbound when handed out. `changesSchema`
    // tells whether running it creates, drops or alters something, attaches or rolls back.
    sqlite3_stmt *cached(const QString &sql, bool *changesSchema = nullptr);
    void dropCache();

    // A statement resolves unqualified names when it is prepared, and SQLite prepares it again
    // only when a file it reads changes: a table created in a file earlier in the order would go
    // unseen. So every kept statement goes when the layer changes a schema.
    long long schemaEpoch = 0;
    bool sawSchemaChange = false; // set by the authorizer while a statement is prepared
    QSet<sqlite3_stmt *> schemaChangers;
    sqlite3_stmt *prepareTracked(const QString &sql);
    void schemaChanged()
    {
        ++schemaEpoch;
        dropCache();
        forgetSchema();
    }
    bool isOpen(Role r) const { return !paths[static_cast<int>(r)].isEmpty(); }

    // Statements that recordsets borrow for as long as they live: take() hands out one nobody
    // else holds (preparing it when none is free), give() takes it back reset and unbound.
    // Opening the same query or table again then costs no new prepare. The QueryShape a query
    // statement was read with travels with it.
    struct Pooled {
        sqlite3_stmt *stmt = nullptr;
        std::shared_ptr<const QueryShape> shape;
        long long epoch = 0;
    };
    QHash<QString, std::vector<Pooled>> pool;
    int pooled = 0;
    Pooled take(const QString &sql);
    void give(const QString &sql, Pooled p);

    // Table names and definitions per schema, read once per schema version. A rollback can take
    // the version back to a number already seen with other tables, so rollbacks clear it too.
    // What every table recordset on one shape of a table builds alike: the column list, the
    // names to positions and the SQL of its positioning queries (by index and query kind).
    // Recordsets hold on to it, so a table redefined meanwhile leaves theirs as it was.
    struct TableShared {
        QString columns;
        QHash<QString, int> byName, byExactName;
        QHash<int, QString> sql;
    };
    struct TableMeta {
        std::shared_ptr<TableShared> shared;
        bool hasFields = false;
        std::vector<FieldInfo> fields;
        std::vector<Value> defaults;
        bool hasIndexes = false;
        std::vector<IndexInfo> indexes;
    };
    struct SchemaMeta {
        long long version = -1;
        long long rollbacks = -1;
        bool hasNames = false;
        QHash<QString, QString> names;    // lower-case -> as stored
        QHash<QString, TableMeta> tables; // by stored name
    };
    QHash<QString, SchemaMeta> meta;
    // The guard over shared rows (Guardia.h), null while it is off.
    std::shared_ptr<StatoGuardia> guardia;
    // The schema's definitions, checked against its current version first (`check` false: when
    // the caller checked it a moment ago, with nothing run in between).
    SchemaMeta &schemaMeta(const QString &schema, bool check = true);
    void forgetSchema() { meta.clear(); }
};

// What a query statement's columns are, as read from the statement after it ran: fields, the
// names they answer to and, for a dynaset, the table and columns its rows write to.
// The text read last from one column: walking an index repeats keys and codes row after row, and
// a text that repeats is handed out again instead of being decoded and allocated anew.
struct UltimoTesto {
    QByteArray byte;
    QString testo;
    bool letto = false;

    const QString &da(const char *t, int n)
    {
        if (!letto || n != byte.size() || std::memcmp(t, byte.constData(), std::size_t(n)) != 0) {
            byte = QByteArray(t, n);
            testo = QString::fromUtf8(t, n);
            letto = true;
        }
        return testo;
    }
};

struct QueryShape {
    int reprepares = 0; // the statement's re-prepare count when this was read
    int offset = 0;     // 1 when column 0 is the injected rowid
    std::vector<FieldInfo> fields;
    QHash<QString, int> byName;      // lower-case
    QHash<QString, int> byExactName; // as spelled
    std::vector<QString> baseColumn;
    bool updatable = false;
    QString baseQualified;
    QString baseSchema, baseName;
    std::vector<int> liveFields;
    QString liveSql;
};

// The shape of a statement that has run (`withRowid`: column 0 is an injected rowid).
std::shared_ptr<const QueryShape> readQueryShape(sqlite3_stmt *raw, bool withRowid, int reprepares);

// The error for a failed SQLite call, with the old engine's number where one fits.
Error sqliteError(sqlite3 *db, int rc, const QString &object = {});
[[noreturn]] void raise(sqlite3 *db, int rc, const QString &object = {});

// True when the text holds nothing but blanks, comments and semicolons.
bool onlyComments(const QString &text);
// Prepares one statement or raises.
sqlite3_stmt *prepare(sqlite3 *db, const QString &sql);

// Before a statement is prepared or handed out again: runs the work deferred on the connection
// until a statement names its table (Database::deferUntilUsed), when this one does.
void beforeStatement(sqlite3 *db, const QString &sql);
// The connection closes: its deferred work goes, undone.
void forgetDeferred(sqlite3 *db);
long long deferUntilUsed(Connection &c, const QString &table, std::function<void()> action);
// A transaction level was committed (the connection's depth already lowered), or the level
// `livello` was undone (0: the whole transaction): deferred work done in it holds, or waits again.
void afterCommit(Connection &c);
void afterRollback(Connection &c, int livello);

// The guard over shared rows (Guardia.cpp). `rifiutiInAttesa` counts the refused writes not yet
// raised, on every connection, so that a statement's step looks further only when there is one.
inline int rifiutiInAttesa = 0;
// After a statement's step: raises the refusal of a write it made, once.
void segnalaRifiuto(sqlite3 *db, sqlite3_stmt *st = nullptr);
inline void dopoPasso(sqlite3 *db, sqlite3_stmt *st = nullptr)
{
    if (rifiutiInAttesa > 0) segnalaRifiuto(db, st);
}
// Guards on, on every connection: a statement's step looks further only when there is one.
inline int guardieAccese = 0;
// The authorizer met a write to `tabella` of the schema `schema` (SQLITE_INSERT, _UPDATE, _DELETE):
// while a statement is prepared through the layer it is noted as one the statement makes; while a
// statement runs with the guard's hook off, a write to a table the guard watches is refused.
int guardiaScrittura(Connection &c, int azione, const char *tabella, const char *schema);
// Around sqlite3_prepare_v2 in prepare(): what the statement writes is kept with it (or forgotten
// for a statement that writes nothing outside "temp").
void guardiaInizioPreparazione();
void guardiaFinePreparazione(sqlite3_stmt *s);
// Whether the statement deletes rows (of a table outside "temp").
bool guardiaCancella(sqlite3_stmt *s);
// A statement prepared through the layer is finalized.
void guardiaDimentica(sqlite3_stmt *s);
// Turns the guard's per-row hook off when the statement writes only tables the guard does not
// watch (nothing when it is a read or unknown); returns what to pass to guardiaRiprendi after.
StatoGuardia *guardiaSospendi(sqlite3 *db, sqlite3_stmt *s);
void guardiaRiprendi(StatoGuardia *g);
// For the step of one statement: the work tables of this copy (and any table the guard does not
// watch) are filled without paying the guard's hook row by row; a statement that writes a watched
// table keeps it, whatever else it writes.
class PassoLibero
{
  public:
    PassoLibero(sqlite3 *db, sqlite3_stmt *s)
        : m_g(guardieAccese > 0 && !sqlite3_stmt_readonly(s) ? guardiaSospendi(db, s) : nullptr)
    {
    }
    ~PassoLibero()
    {
        if (m_g) guardiaRiprendi(m_g);
    }
    PassoLibero(const PassoLibero &) = delete;
    PassoLibero &operator=(const PassoLibero &) = delete;

  private:
    StatoGuardia *m_g;
};
// Before a level of the transaction is committed: a refused write in it is raised again, and the
// level cannot be committed.
void guardiaPrimaDiConfermare(Connection &c);
// A level of the transaction ended: `livello` as afterRollback's, 0 after a commit of the whole.
void guardiaDopoConferma(Connection &c);
void guardiaDopoAnnullamento(Connection &c, int livello);
void spegniGuardia(Connection &c);
// A connection just opened: the guard's SQL functions, and the guard can be set on it later.
void preparaGuardia(Connection &c);
// Closing: off, and forgotten.
void dimenticaConnessione(Connection &c);
bool isDeferred(sqlite3 *db, long long id);
bool runDeferred(sqlite3 *db, long long id);
void dropDeferred(sqlite3 *db, long long id);

// Brackets a write made through the layer outside a write transaction: the read scopes'
// transaction goes first, so the write commits on its own as it always did, and comes back after.
// Statements left open by table recordsets are reset before it.
class WriteGuard
{
  public:
    explicit WriteGuard(Connection &c);
    ~WriteGuard();
    WriteGuard(const WriteGuard &) = delete;
    WriteGuard &operator=(const WriteGuard &) = delete;

  private:
    Connection &m_c;
    bool m_resume = false;
};

// Owns a statement for one use; resets it on destruction (finalizes it unless it is cached).
class Stmt
{
  public:
    Stmt(sqlite3 *db, sqlite3_stmt *s, bool owned) : m_db(db), m_s(s), m_owned(owned) {}
    Stmt(const Stmt &) = delete;
    Stmt &operator=(const Stmt &) = delete;
    ~Stmt();
    sqlite3_stmt *get() const { return m_s; }
    void bind(const Params &params, int first = 1);
    void bind(int idx, const Value &v);
    bool step(); // true when a row is ready; raises on error
    void reset();

  private:
    sqlite3 *m_db;
    sqlite3_stmt *m_s;
    bool m_owned;
};

void bindValue(sqlite3_stmt *s, int idx, const Value &v);
Value columnValue(sqlite3_stmt *s, int col, FieldType type);

FieldInfo fieldFromDeclared(const QString &name, const QString &declared, bool notNull);
// Converts a value for a field of that type, raising the engine's conversion errors.
Value coerce(const FieldInfo &f, const Value &v);

QString quoteIdent(const QString &name);
bool isSelectText(const QString &source);

// Splits a script into complete statements (comments and quoted ';' respected).
QStringList splitStatements(const QString &script);
// Qualifies the object a CREATE TABLE / CREATE INDEX / INSERT / UPDATE / DELETE / DROP names.
QString qualifyStatement(const QString &stmt, const QString &schema);
// The table a statement creates, indexes or fills, lower-cased ("" when none).
QString statementTable(const QString &stmt);

void registerFunctions(sqlite3 *db);
// Lets the connection know which statements change a schema (see Connection::schemaChanged).
void watchSchemaChanges(Connection &conn);

} // namespace dao::detail

namespace dao::detail
{
struct RecordsetImpl;
RecordsetImpl *makeTableRecordset(std::shared_ptr<Connection> conn, const QString &schema,
                                  const QString &table);
RecordsetImpl *makeQueryRecordset(std::shared_ptr<Connection> conn, const QString &sql, const Params &params,
                                  RecordsetType type);
struct CursorImpl;
CursorImpl *openCursor(std::shared_ptr<Connection> conn, const QString &sql, const Params &params);
// The table's name as stored, or "" when this schema has no such table.
QString storedTableName(Connection &conn, const QString &schema, const QString &table);
} // namespace dao::detail

namespace dao::detail
{
// `check` as for Connection::schemaMeta.
std::vector<FieldInfo> tableFields(Connection &conn, const QString &schema, const QString &name,
                                   std::vector<Value> *defaults = nullptr, bool check = true);
std::vector<IndexInfo> tableIndexes(Connection &conn, const QString &schema, const QString &name,
                                    bool check = true);
// Never null; empty until the first recordset on this shape of the table fills it.
std::shared_ptr<Connection::TableShared> tableShared(Connection &conn, const QString &schema,
                                                     const QString &name, bool check = true);
// A column's DEFAULT as the value an AddNew starts with (literals only; Null otherwise).
Value defaultValue(const Value &declared, const FieldInfo &f);
} // namespace dao::detail
