#pragma once
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/Types.h"

#include <QString>

#include <memory>

struct sqlite3;

namespace dao
{

namespace detail
{
struct Connection;
}

// One SQLite connection shared by the four database files: the file opened first is SQLite's
// "main", the others are attached as "work", "dati", "visite", "indici", so one transaction covers
// all four and an unqualified table name resolves in the order the files were opened. The files
// keep a rollback journal (not WAL) so that a commit across files is atomic.
//
// The program opens the operational file first. SQLite writes the record of a commit that spans
// several files (its super-journal, "<main file>-mj…") beside the main file, and each file's
// journal names that record by its full path: it must lie with the shared files, where whoever
// opens them next finds it, not in one operator's work folder. A file whose journal names a record
// that cannot be found is taken as committed.
//
// A setting that differs by file (such as the work file's synchronous mode) must name the file by
// Database::schema(), never by a fixed schema name.
//
// SQL functions the queries need beyond SQLite's own are registered on the connection:
// IsNumeric(x) (1 or 0, the runtime's rules), Year(d), Month(d), Day(d) of a day serial.
//
// Handles (Database, Recordset) keep the connection alive; closing the workspace rolls back an
// open transaction, and later use of a handle raises dao::Error.
class Workspace
{
  public:
    Workspace();
    ~Workspace();
    Workspace(const Workspace &) = delete;
    Workspace &operator=(const Workspace &) = delete;

    // Opens an existing file as the connection's "main" database, closing what was open. Raises
    // FileNotFound (3024) for a missing file and UnrecognizedFormat (3343) for an old Access/Jet
    // file or anything that is not SQLite (checked on the file's header before SQLite touches it).
    Database open(Role role, const QString &path);
    Database openWork(const QString &path) { return open(Role::Work, path); }
    // Attaches an existing file under its role's name; same checks. InvalidArgument for the role
    // opened first.
    Database attach(Role role, const QString &path);
    // Raises the errors openWork/attach would raise for this file, without opening it.
    static void checkFile(const QString &path);
    // Creates a new, empty SQLite database file (DatabaseExists 3204 if the file is there).
    static void createDatabase(const QString &path);

    bool isOpen() const;
    void close(); // rolls back an open transaction, detaches everything

    // The handle of a role, or an invalid Database when that file is not open.
    Database database(Role role) const;
    Database work() const { return database(Role::Work); }
    Database dati() const { return database(Role::Dati); }
    Database visite() const { return database(Role::Visite); }
    Database indici() const { return database(Role::Indici); }

    // Transactions over all open files. They nest: the outermost begins and commits the real
    // transaction, inner levels are savepoints (an inner rollback undoes only its own work). The
    // outermost takes every file's write lock as it begins, waiting for other programs' writes up
    // to the busy timeout, so no statement in it is refused for a lock midway.
    void beginTrans();
    void commitTrans(); // NotInTransaction (3034) with nothing begun
    void rollback();    // NotInTransaction (3034) with nothing begun
    int transactionDepth() const;
    // True while the open transaction holds a lock (read or write) on a file other than the work
    // file: other programs cannot commit to that file until it ends.
    bool locksSharedFiles() const;

    // Milliseconds a statement waits for a file another process holds before raising Locked.
    void setBusyTimeout(int ms);
    int busyTimeout() const;

    // The connection itself, for the few places (benchmarks) that compare with bare SQLite.
    ::sqlite3 *handle() const;

  private:
    friend class ReadScope;
    friend class Transaction;
    std::shared_ptr<detail::Connection> m_conn;
};

// Holds one read transaction over all open files for its life, so that a loop of lookups takes
// and drops the files' locks once instead of at every statement, and sees the files as they were
// when it began. It nests, with itself and with write transactions: a write transaction begun
// inside it, or a single write made through the layer, commits on its own as always, and the read
// transaction begins again after it.
//
// Other programs cannot commit to a file while it is held: keep it around work that does not wait
// for the user, e.g. one per client in a run over all clients.
class ReadScope
{
  public:
    explicit ReadScope(const Workspace &ws);
    explicit ReadScope(const Database &db);
    ~ReadScope();
    ReadScope(const ReadScope &) = delete;
    ReadScope &operator=(const ReadScope &) = delete;

  private:
    explicit ReadScope(std::shared_ptr<detail::Connection> conn);
    std::shared_ptr<detail::Connection> m_conn;
};

// Marks a transaction that writes the operator's own work file only.
struct WorkOnly {
};
inline constexpr WorkOnly workOnly{};

// A write transaction that rolls back in its destructor unless commit() ran. It nests: an
// outer one begins and commits the real transaction, an inner one is a savepoint. Given a
// database handle it covers the handle's whole workspace. An outer one takes the write lock of
// every file as Workspace::beginTrans does.
//
// Given `workOnly`, it takes no lock up front: no other program writes the work file, and a long
// computation that fills work tables then leaves the shared files free for other operators'
// writes. A shared file it writes all the same may then be refused for a lock at once.
class Transaction
{
  public:
    explicit Transaction(Workspace &ws);
    explicit Transaction(const Database &db);
    Transaction(const Database &work, WorkOnly);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();
    void rollback(); // at once, instead of waiting for the destructor

  private:
    Transaction(std::shared_ptr<detail::Connection> conn, bool reserve);
    std::shared_ptr<detail::Connection> m_conn;
    int m_depth = 0;
    bool m_done = false;
};

} // namespace dao
