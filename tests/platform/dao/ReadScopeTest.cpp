/*
 * Checks when a workspace holds its files, when its writes reach disk and how many statements it
 * runs. A second workspace on the same files acts as an outside observer: its writes show whether
 * a lock is held, and its counts show what has been committed. A trace on the SQLite connection
 * records the statements started, which exposes needless queries. The remaining tests cover
 * rollback across attached files, sync settings and reading a single row.
 */
#include "DaoFixture.h"

#include <sqlite3.h>

using dao::Value;

namespace
{

// The same files opened by another program: it waits for no lock, so a held file shows at once.
class AltroProgramma
{
  public:
    explicit AltroProgramma(const testsupport::TempDir &dir)
    {
        ws.openWork(dir.file(QStringLiteral("WorkDV.mdb")));
        ws.attach(dao::Role::Dati, dir.file(QStringLiteral("DezuVU.mdb")));
        ws.attach(dao::Role::Indici, dir.file(QStringLiteral("IndiciDV.mdb")));
        // With no waiting time a write against a held file fails immediately, so a test can check
        // for the lock without a delay.
        ws.setBusyTimeout(0);
    }
    // The error number of adding a client, 0 when it is written.
    int scrive(int codice)
    {
        return errorOf([&] {
            ws.dati().execute(QStringLiteral("INSERT INTO Clienti (CliCodice) VALUES (?)"), {codice});
        });
    }
    // This is a separate connection, so it counts committed rows and cannot see a transaction
    // still open in the other workspace.
    long long clienti()
    {
        dao::Recordset rs = ws.dati().openRecordset(QStringLiteral("SELECT count(*) FROM Clienti"),
                                                    dao::RecordsetType::Snapshot);
        return rs.field(0).toLong();
    }
    dao::Workspace ws;
};

// Statements a connection starts, by their text.
class Traccia
{
  public:
    // SQLite keeps the address of this object as the callback's context, so the object must stay
    // where it is while tracing. A connection has one trace callback, and a second Traccia on it
    // would replace the first.
    explicit Traccia(sqlite3 *db) : m_db(db) { sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &Traccia::cb, this); }
    // The connection outlives the trace, so the callback is removed before the list it fills is
    // destroyed.
    ~Traccia() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    QStringList sql;

  private:
    static int cb(unsigned, void *ctx, void *p, void *)
    {
        // For this event p is the statement being started, and sqlite3_sql gives its text with the
        // parameters still as placeholders.
        static_cast<Traccia *>(ctx)->sql << QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt *>(p)));
        return 0;
    }
    sqlite3 *m_db;
};

// Gives -1 when there is no row. A failed prepare leaves the statement null, which step reports as
// an error and finalize ignores, so it ends in -1 too and cannot be mistaken for a setting of 0 or
// 2.
long long pragma(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    const long long v = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
    sqlite3_finalize(s);
    return v;
}

} // namespace

TEST_F(DaoFixture, ReadScopeHoldsTheFilesUntilItsLastLevelEnds)
{
    addCliente(1, QStringLiteral("ROSSI"));
    AltroProgramma altro(dir);
    {
        const dao::ReadScope esterno(ws);
        EXPECT_EQ(count(QStringLiteral("Clienti")), 1);
        {
            // The inner scope is taken on one database handle and the outer on the workspace, yet
            // they count as levels of the same hold.
            const dao::ReadScope interno(ws.dati());
            EXPECT_EQ(count(QStringLiteral("Clienti")), 1);
        }
        // The inner level ending lets nothing go: the loop still sees the files as they were.
        EXPECT_EQ(altro.scrive(2), dao::err::Locked);
        // The hold keeps out writers but not readers: the other program can still count the one
        // client.
        EXPECT_EQ(altro.clienti(), 1);
    }
    EXPECT_EQ(altro.scrive(2), 0);
    EXPECT_EQ(count(QStringLiteral("Clienti")), 2);
}

TEST_F(DaoFixture, WritesInsideAReadScopeCommitAtOnce)
{
    AltroProgramma altro(dir);
    const dao::ReadScope scope(ws);
    // The files are held from the scope's first read, so this count makes sure the writes below
    // start from a held state.
    EXPECT_EQ(count(QStringLiteral("Clienti")), 0);

    // A single statement, a recordset's update and a write transaction are each on disk when done.
    addCliente(1, QStringLiteral("ROSSI"));
    EXPECT_EQ(altro.clienti(), 1);
    {
        dao::Recordset rs = ws.dati().openRecordset(QStringLiteral("Clienti"));
        rs.addNew();
        rs.setField(QStringLiteral("CliCodice"), 2);
        rs.update();
    }
    EXPECT_EQ(altro.clienti(), 2);
    {
        dao::Transaction t(ws.dati());
        addCliente(3, QStringLiteral("VERDI"));
        {
            // The inner transaction ends without a commit and undoes client 4 alone; client 3
            // belongs to the outer one and is committed, making three.
            dao::Transaction annullata(ws);
            addCliente(4, QStringLiteral("NERI"));
        }
        t.commit();
    }
    EXPECT_EQ(altro.clienti(), 3);
    {
        // Without a commit, leaving the block rolls client 5 back, so the count stays at three.
        dao::Transaction t(ws);
        addCliente(5, QStringLiteral("BLU"));
    }
    EXPECT_EQ(count(QStringLiteral("Clienti")), 3);
    // The read scope is still open here, so it does not count as a transaction level.
    EXPECT_EQ(ws.transactionDepth(), 0);
    // After each write the scope holds the files again from its next read.
    EXPECT_EQ(count(QStringLiteral("Clienti")), 3);
    // The count just above took the files again, which is why this write is refused.
    EXPECT_EQ(altro.scrive(9), dao::err::Locked);
}

TEST_F(DaoFixture, TransactionOnADatabaseHandleCoversTheWorkspace)
{
    {
        // Begun on the index database and never committed, the transaction must also undo the rows
        // added to the client and work files.
        dao::Transaction t(ws.indici());
        addCliente(1, QStringLiteral("ROSSI"));
        addIndice(QStringLiteral("P1"), 45000, 10);
        ws.work().execute(QStringLiteral("INSERT INTO PrtCorpo (CCampo1) VALUES ('x')"));
    }
    EXPECT_EQ(count(QStringLiteral("Clienti")) + count(QStringLiteral("Indici")) +
                  count(QStringLiteral("PrtCorpo")),
              0);
}

TEST(WorkspaceSyncs, OnlyTheWorkFileSkipsDiskSyncs)
{
    // Whichever file is opened first and so becomes SQLite's main database.
    for (const dao::Role primo : {dao::Role::Work, dao::Role::Dati}) {
        // Each pass gets fresh files. The workspace is declared after the directory, so it is
        // destroyed first.
        testsupport::TempDir dir;
        const std::pair<dao::Role, const char *> files[] = {{dao::Role::Work, "WorkDV.mdb"},
                                                            {dao::Role::Dati, "DezuVU.mdb"},
                                                            {dao::Role::Visite, "VisiteDV.mdb"},
                                                            {dao::Role::Indici, "IndiciDV.mdb"}};
        dao::Workspace ws;
        for (const auto &[role, file] : files)
            dao::Workspace::createDatabase(dir.file(QString::fromLatin1(file)));
        for (const auto &[role, file] : files)
            if (role == primo) ws.open(role, dir.file(QString::fromLatin1(file)));
        for (const auto &[role, file] : files)
            if (role != primo) ws.attach(role, dir.file(QString::fromLatin1(file)));
        for (const auto &[role, file] : files) {
            DAO_CASE(file);
            const QByteArray sql =
                QStringLiteral("PRAGMA %1.synchronous").arg(ws.database(role).schema()).toUtf8();
            EXPECT_EQ(pragma(ws.handle(), sql.constData()), role == dao::Role::Work ? 0 : 2); // OFF or FULL
        }
    }
}

TEST_F(DaoFixture, ChoosingAnIndexBeforeASeekRunsOnlyTheSeek)
{
    // Gives dates 45000 to 45004 with values 10 to 14. The trace starts afterwards, so these
    // inserts are not in its list.
    for (int d = 0; d < 5; ++d)
        addIndice(QStringLiteral("P1"), 45000 + d, 10 + d);
    Traccia traccia(ws.handle());
    dao::Recordset rs = ws.indici().openRecordset(QStringLiteral("Indici"));
    rs.setIndex(QStringLiteral("perdata"));
    rs.setIndex(QStringLiteral("primaria"));
    // The date falls between two rows, so <= must settle on the last one before it, 45003, whose
    // value is 13.
    rs.seek(QStringLiteral("<="), Value(QStringLiteral("P1")), Value(45003.5));
    ASSERT_FALSE(rs.noMatch());
    EXPECT_EQ(rs.field(QStringLiteral("IndValore")).toDouble(), 13);
    // A single statement naming the table means that neither setIndex call read rows, and that
    // reading the field after the seek needed no further query.
    EXPECT_EQ(traccia.sql.filter(QStringLiteral("\"Indici\"")).size(), 1)
        << qPrintable(traccia.sql.join('\n'));

    // Without a seek the first row in the chosen order is current when it is asked for.
    rs.setIndex(QStringLiteral("perdata"));
    // The delete comes after setIndex but before the first row is asked for. Had setIndex already
    // fetched a row, it would be the deleted 45000 instead of 45001.
    ws.work().execute(QStringLiteral("DELETE FROM Indici WHERE IndData = 45000"));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.field(QStringLiteral("IndData")).toDouble(), 45001);
    rs.moveNext();
    EXPECT_EQ(rs.field(QStringLiteral("IndData")).toDouble(), 45002);
}

TEST_F(DaoFixture, FirstRowOfAQuery)
{
    addCliente(1, QStringLiteral("ROSSI"));
    addCliente(2, QStringLiteral("BIANCHI"));
    const auto riga = ws.dati().firstRow(
        QStringLiteral(
            "SELECT CliCodice, CliRagsoc, CliNote FROM Clienti WHERE CliCodice >= ? ORDER BY CliCodice"),
        {Value(2)});
    // Stops the test here when there is no row, since the lines below dereference the result.
    ASSERT_TRUE(riga.has_value());
    ASSERT_EQ(riga->size(), 3u);
    EXPECT_EQ((*riga)[0].toLong(), 2);
    EXPECT_EQ((*riga)[1].toString(), QStringLiteral("BIANCHI"));
    // A null column is still an element of the row, unlike a query with no match, which gives an
    // empty result.
    EXPECT_TRUE((*riga)[2].isNull());
    EXPECT_FALSE(
        ws.dati().firstRow(QStringLiteral("SELECT CliCodice FROM Clienti WHERE CliCodice = ?"), {Value(9)}));
    EXPECT_EQ(errorOf([&] { ws.dati().firstRow(QStringLiteral("DELETE FROM Clienti")); }),
              dao::err::InvalidArgument);
    // Both clients remain, so the DELETE was refused without taking effect.
    EXPECT_EQ(count(QStringLiteral("Clienti")), 2);
}
