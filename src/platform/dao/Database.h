#pragma once
#include "platform/dao/Cursor.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace dao
{

namespace detail
{
struct Connection;
}

// A handle on one file of a workspace. SQL run through any handle sees the tables of all four
// files (unqualified names resolve work, operational, visits, indices); table definitions
// (exists, create, delete, fields) and scripts work on this handle's own file.
//
// Every value reaches SQL as a bound "?" parameter; no call splices a value into SQL text.
// Table names passed in must come from fixed lists in code.
// What a quick integrity check of one file found.
struct CheckResult {
    bool complete = true; // false when the time allowed ran out first
    QStringList problems; // SQLite's own findings, or the error that stopped the check
    bool ok() const { return problems.isEmpty(); }
};

class Database
{
  public:
    Database() = default; // invalid until a Workspace hands one out

    bool isValid() const { return m_conn != nullptr; }
    Role role() const { return m_role; }
    QString schema() const; // "main", "dati", "visite", "indici"
    QString path() const;   // the file

    // Opens a recordset. `source` is a table name or a SELECT statement. A table name opens a
    // Table recordset unless another type is asked for; a SELECT opens a Dynaset by default.
    // Table over a SELECT raises InvalidArgument; a missing table raises TableNotFound (3078).
    Recordset openRecordset(const QString &source) const;
    Recordset openRecordset(const QString &source, RecordsetType type, const Params &params = {}) const;

    // Opens a SELECT for one forward walk over its rows (see Cursor).
    Cursor openCursor(const QString &sql, const Params &params = {}) const;

    // Changes whenever the data of the workspace's files may have changed: through this
    // workspace (written, rolled back, redefined) or committed by another connection. Rows read
    // while it stays equal are still what the files hold. It lists this workspace's own count of
    // changes and its schema epoch, then, file by file, what other connections committed.
    std::vector<long long> dataVersion() const;

    // Work deferred until a table is first used: a work table written only when something reads
    // or writes it. The next statement of the workspace whose text names `table` runs `action`
    // (given this handle) first; a failing action raises from that statement and stays to be
    // done. One per workspace: a new one on the same table replaces the last, one on another table
    // runs the last first; closing the workspace drops it undone. Returns its id.
    long long deferUntilUsed(const QString &table, std::function<void(const Database &)> action) const;
    // Whether that work still waits.
    bool isDeferred(long long id) const;
    // Runs it now if it still waits; false when it did not.
    bool runDeferred(long long id) const;
    // Drops it undone, if it still waits (the table is about to be rewritten anyway).
    void dropDeferred(long long id) const;

    // Runs one statement and returns the rows it changed. With failOnError a failing statement
    // changes nothing and raises dao::Error; without it, rows refused by a constraint (unique
    // key, required field) are skipped and the rest are written, as the old engine did, while
    // errors in the statement itself (syntax, unknown table) still raise.
    long long execute(const QString &sql, const Params &params = {}, bool failOnError = true) const;

    // The first row of a query, read at once with a statement kept prepared: for lookups run
    // row after row, without a recordset. Nothing when the query returns no row. Values come as
    // stored (dates as day numbers).
    std::optional<std::vector<Value>> firstRow(const QString &sql, const Params &params = {}) const;

    // An INSERT (… VALUES or … SELECT) that writes every row a unique key accepts and skips
    // exactly those it refuses; any other failure writes nothing and raises.
    InsertCount executeSkippingDuplicates(const QString &sql, const Params &params = {}) const;

    // Runs every statement of an SQL script (comments and several statements allowed) into this
    // handle's file, all or nothing. CREATE TABLE / CREATE INDEX / INSERT INTO of unqualified
    // names go to this file.
    void runScript(const QString &sqlText) const;
    void runScriptFile(const QString &filePath) const; // FileNotFound (3024) when missing

    // Table definitions of this file.
    bool tableExists(const QString &table) const;               // case-insensitive
    QStringList tableNames() const;                             // in creation order
    std::vector<FieldInfo> fields(const QString &table) const;  // TableNotFound when missing
    std::vector<IndexInfo> indexes(const QString &table) const; // TableNotFound when missing
    // Creates one table, with its indexes and default rows, taking its statements from a schema
    // script (the CREATE TABLE of that name, the CREATE INDEX … ON it, INSERT INTO it).
    // TableExists (3010) when it is there already; TableNotFound when the script lacks it.
    void createTable(const QString &table, const QString &schemaFilePath) const;
    void deleteTable(const QString &table) const; // ItemNotFound (3265) when missing

    // SQLite's quick_check of this handle's file, given up after `budgetMs` milliseconds so that
    // a large file cannot hold up the caller (complete is false then).
    CheckResult quickCheck(int budgetMs) const;
    // True when SQLite opened the file for reading only, or when its folder refuses the journal
    // every write needs: either way no change to it can be saved.
    bool isReadOnly() const;

    // The number a program records in this file's header (SQLite's user_version), 0 until one is.
    int userVersion() const;
    void setUserVersion(int version) const;

    // Which open file holds a table, searching in resolution order; an invalid Database if none.
    Database locate(const QString &table) const;
    // The collation SQL over the workspace compares a column with ("BINARY", "NOCASE", …), the
    // table found as an unqualified name is; empty when there is no such table or column.
    QString collation(const QString &table, const QString &column) const;

  private:
    friend class Workspace;
    friend class Recordset;
    friend class ReadScope;
    friend class Transaction;
    friend long long identitaInserita(const Database &db, const QString &tabella);
    Database(std::shared_ptr<detail::Connection> conn, Role role) : m_conn(std::move(conn)), m_role(role) {}

    std::shared_ptr<detail::Connection> m_conn;
    Role m_role = Role::Work;
};

} // namespace dao
