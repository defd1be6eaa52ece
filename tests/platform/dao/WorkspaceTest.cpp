/*
 * Checks a workspace that joins several database files, one for each role, on a single SQLite
 * connection. The tests look at which files are accepted, which file an unqualified name or a
 * CREATE reaches, and how transactions cover the files together. Most of them start from the
 * workspace the fixture has opened, and read results back with scalar. Where a test changes a
 * file's bytes or permissions, or wants to see what was really stored, it closes the workspace
 * first and opens it again from the same folder.
 */
#include "DaoFixture.h"
#include "platform/dao/Scratch.h"
#include "support/SenzaPrivilegi.h"

#include <QFile>

using dao::Error;
using dao::Role;
using dao::Value;

namespace
{

// Returns the first column of the first row. A query without rows gives Null, so the caller cannot
// tell it from a stored Null.
Value scalar(const dao::Database &db, const QString &sql, const dao::Params &params = {})
{
    dao::Recordset rs = db.openRecordset(sql, dao::RecordsetType::Snapshot, params);
    return rs.eof() ? Value::null() : rs.field(0);
}

} // namespace

TEST(WorkspaceFiles, RefusesMissingOldAndForeignFiles)
{
    testsupport::TempDir dir;
    // A small buffer of zeros with the format's name at byte 4 is enough to be recognised as an
    // Access file.
    QByteArray jet(64, '\0');
    jet.replace(4, 15, "Standard Jet DB");
    QByteArray ace(64, '\0');
    ace.replace(4, 15, "Standard ACE DB");
    struct Case {
        const char *name;
        QString path;
        int error;
    };
    // The missing case builds a path and writes nothing. The damaged one begins with the 16 bytes
    // of a real SQLite header, ending in a zero byte that the explicit length keeps, so it passes
    // a look at the signature and must be refused by what follows.
    const Case cases[] = {
        {"missing", dir.file(QStringLiteral("manca.mdb")), dao::err::FileNotFound},
        {"jet", dir.write(QStringLiteral("jet.mdb"), jet), dao::err::UnrecognizedFormat},
        {"ace", dir.write(QStringLiteral("ace.mdb"), ace), dao::err::UnrecognizedFormat},
        {"text", dir.write(QStringLiteral("testo.mdb"), "questo non è un database, solo testo qualunque"),
         dao::err::UnrecognizedFormat},
        {"damaged",
         dir.write(QStringLiteral("rotto.mdb"),
                   QByteArray("SQLite format 3\0", 16) + QByteArray(500, '\x7f')),
         dao::err::UnrecognizedFormat},
    };
    for (const Case &c : cases) {
        DAO_CASE(c.name);
        dao::Workspace ws;
        EXPECT_EQ(errorOf([&] { ws.openWork(c.path); }), c.error);
        // A failed open must not leave the workspace half open.
        EXPECT_FALSE(ws.isOpen());
    }
    // The Jet case names the file and says what is wrong.
    try {
        dao::Workspace::checkFile(cases[1].path);
    } catch (const Error &e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("jet.mdb")));
        EXPECT_TRUE(e.text().contains(QStringLiteral("Access")));
    }
    // Creating a database never replaces a file that is already there, whatever it contains.
    EXPECT_EQ(errorOf([&] { dao::Workspace::createDatabase(cases[1].path); }), dao::err::DatabaseExists);

    // Attaching a bad file leaves the workspace as it was.
    const QString work = dir.file(QStringLiteral("WorkDV.mdb"));
    dao::Workspace::createDatabase(work);
    dao::Workspace ws;
    ws.openWork(work);
    // SQLite's own ATTACH would create a missing file, so the workspace has to check the path
    // before attaching.
    EXPECT_EQ(errorOf([&] { ws.attach(Role::Dati, cases[1].path); }), dao::err::UnrecognizedFormat);
    EXPECT_EQ(errorOf([&] { ws.attach(Role::Dati, cases[0].path); }), dao::err::FileNotFound);
    EXPECT_FALSE(ws.dati().isValid());
    EXPECT_FALSE(QFile::exists(cases[0].path)); // attaching never creates a file
}

// A handle's schema name depends on the order of opening, not on its role alone. SQL that writes a
// prefix such as "work." therefore relies on another file having been opened first.
TEST_F(DaoFixture, HandlesKnowTheirFilesAndJournal)
{
    EXPECT_EQ(ws.dati().path(), dir.file(QStringLiteral("DezuVU.mdb")));
    // The file opened first is SQLite's main database; the others keep their role's name.
    EXPECT_EQ(ws.dati().schema(), QStringLiteral("main"));
    EXPECT_EQ(ws.work().schema(), QStringLiteral("work"));
    EXPECT_EQ(ws.indici().schema(), QStringLiteral("indici"));
    for (const char *schema : {"main", "work", "visite", "indici"}) {
        DAO_CASE(schema);
        EXPECT_EQ(scalar(ws.work(),
                         QStringLiteral("SELECT * FROM pragma_journal_mode('%1')").arg(QLatin1String(schema)))
                      .toString(),
                  QStringLiteral("delete"));
    }
    // Dati already has a file here, so giving it another is refused.
    EXPECT_EQ(errorOf([&] { ws.attach(Role::Dati, dir.file(QStringLiteral("VisiteDV.mdb"))); }),
              dao::err::InvalidArgument);
    ws.close();
    EXPECT_FALSE(ws.isOpen());
    EXPECT_FALSE(ws.work().isValid());
    // A workspace opened on the work file alone names it main.
    EXPECT_EQ(ws.openWork(dir.file(QStringLiteral("WorkDV.mdb"))).schema(), QStringLiteral("main"));
}

// A scratch file keeps its journal in memory, the others theirs on disk; its writes still roll
// back whole, statement by statement as transaction by transaction.
TEST_F(DaoFixture, ScratchFileRollsBackWithoutAJournalOnDisk)
{
    // Only the work file changes its journal mode. qstrcmp gives 0 for equal strings, so "memory"
    // is expected for work and "delete" for the other three.
    dao::setScratch(ws.work());
    for (const char *schema : {"main", "work", "visite", "indici"}) {
        DAO_CASE(schema);
        EXPECT_EQ(scalar(ws.work(),
                         QStringLiteral("SELECT * FROM pragma_journal_mode('%1')").arg(QLatin1String(schema)))
                      .toString(),
                  QLatin1String(qstrcmp(schema, "work") ? "delete" : "memory"));
    }
    const QString journal = dir.file(QStringLiteral("WorkDV.mdb")) + QStringLiteral("-journal");
    // The unique index is what later makes the second 'tenuta' a duplicate.
    ws.work().runScript(QStringLiteral("CREATE UNIQUE INDEX PrtCorpo_primaria ON PrtCorpo (CCampo1);"));
    ws.work().execute(QStringLiteral("INSERT INTO PrtCorpo VALUES ('tenuta', 1)"));
    {
        dao::Transaction t(ws);
        ws.work().execute(QStringLiteral("DELETE FROM PrtCorpo"));
        ws.work().execute(QStringLiteral("INSERT INTO PrtCorpo VALUES ('annullata', 2)"));
        // With a journal on disk, the file would exist at this point, after the first write of an
        // open transaction.
        EXPECT_FALSE(QFile::exists(journal));
    } // rolled back
    EXPECT_EQ(scalar(ws.work(), QStringLiteral("SELECT group_concat(CCampo1) FROM PrtCorpo")).toString(),
              QStringLiteral("tenuta"));
    // A statement a unique key refuses is undone alone, and the rows are written one by one.
    const dao::InsertCount n = ws.work().executeSkippingDuplicates(QStringLiteral(
        "INSERT INTO PrtCorpo SELECT 'nuova', 3 UNION ALL SELECT 'tenuta', 4 UNION ALL SELECT 'altra', 5"));
    // Of the three rows offered, only 'tenuta' collides with the one kept from before. The values
    // stored are 1, 3 and 5, so the sum is 9; the 4 belongs to the skipped row.
    EXPECT_EQ(n.inserted, 2);
    EXPECT_EQ(n.skipped, 1);
    EXPECT_EQ(scalar(ws.work(), QStringLiteral("SELECT sum(CNumero1) FROM PrtCorpo")).toDouble(), 9.0);
    EXPECT_FALSE(QFile::exists(journal));
}

// An unqualified name resolves in the order the files were opened, through any handle; locate
// looks in the handle's own file first.
TEST_F(DaoFixture, UnqualifiedNamesResolveInFileOrder)
{
    ws.indici().runScript(
        QStringLiteral("CREATE TABLE Doppia (v TEXT(10)); INSERT INTO Doppia VALUES ('indici');"));
    ws.visite().runScript(
        QStringLiteral("CREATE TABLE Doppia (v TEXT(10)); INSERT INTO Doppia VALUES ('visite');"));
    for (const dao::Database &db : {ws.work(), ws.dati(), ws.visite(), ws.indici()}) {
        DAO_CASE(db.schema().toStdString());
        EXPECT_EQ(scalar(db, QStringLiteral("SELECT v FROM Doppia")).toString(), QStringLiteral("visite"));
        // Joins tables that live in three different files without naming any of them. The tables
        // are empty, so the result is 0; what matters is that every handle can resolve them.
        EXPECT_EQ(scalar(db, QStringLiteral(
                                 "SELECT count(*) FROM Indici JOIN Clienti ON 1 = 1 JOIN PrtCorpo ON 1 = 1"))
                      .toLong(),
                  0);
    }
    ws.work().runScript(
        QStringLiteral("CREATE TABLE Doppia (v TEXT(10)); INSERT INTO Doppia VALUES ('work');"));
    EXPECT_EQ(scalar(ws.indici(), QStringLiteral("SELECT v FROM Doppia")).toString(), QStringLiteral("work"));
    ws.dati().runScript(
        QStringLiteral("CREATE TABLE Doppia (v TEXT(10)); INSERT INTO Doppia VALUES ('dati');"));
    EXPECT_EQ(scalar(ws.indici(), QStringLiteral("SELECT v FROM Doppia")).toString(), QStringLiteral("dati"));
    // The indici handle finds its own table here, although a plain SELECT through the same handle
    // has just read the one in dati.
    EXPECT_EQ(ws.indici().locate(QStringLiteral("doppia")).schema(), QStringLiteral("indici"));
    EXPECT_EQ(ws.work().locate(QStringLiteral("doppia")).role(), Role::Work);
    // The work file has no such table, so the search goes on through the other files.
    EXPECT_EQ(ws.work().locate(QStringLiteral("Appuntamenti")).role(), Role::Visite);
}

// SQLite would put an unqualified CREATE into the main file, whichever handle ran it.
TEST_F(DaoFixture, CreateThroughAHandleLandsInItsFile)
{
    struct Case {
        const char *name;
        dao::Database db;
    };
    for (const Case &c : {Case{"work", ws.work()}, Case{"visite", ws.visite()}, Case{"dati", ws.dati()}}) {
        DAO_CASE(c.name);
        const QString table = QStringLiteral("Nuova_%1").arg(QLatin1String(c.name));
        // Leading blanks and lower case must not keep the statement from being recognised as a
        // CREATE.
        c.db.execute(QStringLiteral("  create table %1 (a INTEGER)").arg(table));
        c.db.execute(QStringLiteral("CREATE INDEX %1_a ON %1 (a)").arg(table));
        EXPECT_TRUE(c.db.tableExists(table));
        EXPECT_EQ(c.db.indexes(table).size(), 1u);
        // Searching from the work handle must end at the file that ran the CREATE, which shows the
        // table did not land in the main file.
        EXPECT_EQ(ws.work().locate(table).role(), c.db.role());
    }
    // A trigger goes with the table it watches, whichever handle creates it.
    ws.dati().execute(QStringLiteral("CREATE TRIGGER PrtCorpo_no BEFORE INSERT ON PrtCorpo "
                                     "BEGIN SELECT RAISE(ABORT, 'no'); END"));
    EXPECT_NE(
        errorOf([&] { ws.work().execute(QStringLiteral("INSERT INTO PrtCorpo (CCampo1) VALUES ('x')")); }),
        0);
    EXPECT_EQ(
        scalar(ws.work(), QStringLiteral("SELECT count(*) FROM work.sqlite_master WHERE type = 'trigger'"))
            .toLong(),
        1);
}

// Each pass writes one row to each of two files, by SQL in one and through a recordset in the
// other. Customer 1 and "si" are committed together, then customer 2 and "no" are rolled back
// together.
TEST_F(DaoFixture, TransactionCoversOperationalAndWorkFiles)
{
    for (bool commit : {true, false}) {
        DAO_CASE(commit ? "commit" : "rollback");
        ws.beginTrans();
        ws.dati().execute(QStringLiteral("INSERT INTO Clienti (CliCodice) VALUES (?)"), {commit ? 1 : 2});
        dao::Recordset prt = ws.work().openRecordset(QStringLiteral("PrtCorpo"));
        prt.addNew();
        prt.setField(QStringLiteral("CCampo1"), commit ? QStringLiteral("si") : QStringLiteral("no"));
        prt.update();
        if (commit)
            ws.commitTrans();
        else
            ws.rollback();
        EXPECT_EQ(ws.transactionDepth(), 0);
    }
    // Reopened from the files: only the committed pair is there.
    ws.close();
    // The file opened with open becomes the main one, so it has to come before any attach.
    ws.open(Role::Dati, dir.file(QStringLiteral("DezuVU.mdb")));
    ws.attach(Role::Work, dir.file(QStringLiteral("WorkDV.mdb")));
    EXPECT_EQ(scalar(ws.work(), QStringLiteral("SELECT group_concat(CliCodice) FROM Clienti")).toString(),
              QStringLiteral("1"));
    EXPECT_EQ(scalar(ws.work(), QStringLiteral("SELECT group_concat(CCampo1) FROM PrtCorpo")).toString(),
              QStringLiteral("si"));
    // After the reopening no transaction is pending, and ending one that was never begun is an
    // error rather than a silent success.
    EXPECT_EQ(errorOf([&] { ws.commitTrans(); }), dao::err::NotInTransaction);
    EXPECT_EQ(errorOf([&] { ws.rollback(); }), dao::err::NotInTransaction);
}

// An inner transaction that rolls back removes customer 2 only. One that commits hands customer 3
// to the outer transaction, whose own commit decides whether it stays.
TEST_F(DaoFixture, NestedTransactionsUndoOnlyTheirOwnWork)
{
    {
        dao::Transaction outer(ws);
        addCliente(1, QStringLiteral("ESTERNO"));
        {
            dao::Transaction inner(ws);
            addCliente(2, QStringLiteral("INTERNO"));
            // no commit: undone when it goes out of scope
        }
        {
            dao::Transaction inner(ws);
            addCliente(3, QStringLiteral("CONFERMATO"));
            inner.commit();
        }
        // Both inner transactions have ended, one by rollback and one by commit, and each gave
        // back exactly its own level.
        EXPECT_EQ(ws.transactionDepth(), 1);
        outer.commit();
    }
    EXPECT_EQ(scalar(ws.work(), QStringLiteral("SELECT group_concat(CliCodice) FROM Clienti")).toString(),
              QStringLiteral("1,3"));

    // A failure that escapes undoes everything the outer one began.
    try {
        dao::Transaction t(ws);
        addCliente(4, QStringLiteral("PERSO"));
        addCliente(5, QStringLiteral("ANCHE"));
        // The missing table raises an error before the commit is reached. Unwinding destroys the
        // Transaction before the handler runs, so customers 4 and 5 are already undone there.
        ws.work().execute(QStringLiteral("INSERT INTO Nessuna VALUES (1)"));
        t.commit();
    } catch (const Error &e) {
        EXPECT_EQ(e.number(), dao::err::TableNotFound);
    }
    EXPECT_EQ(ws.transactionDepth(), 0);
    // Customers 1 and 3 from the first part are the two that remain.
    EXPECT_EQ(count(QStringLiteral("Clienti")), 2);
}

TEST_F(DaoFixture, SqlFunctionsOfTheQueries)
{
    struct Case {
        const char *sql;
        Value expected;
    };
    // Dates are day numbers, with 2 standing for 1 January 1900. Day 45000 is 15 March 2023, which
    // the sum turns into 20230315. Day 109574.75 is the evening of 31 December 2199: the fraction
    // is a time of day, and rounding it up would give the year 2200. IsNumeric accepts a comma or
    // a point and blanks around the number, and answers 0 for Null rather than Null.
    const Case cases[] = {
        {"SELECT IsNumeric('12,5')", 1},
        {"SELECT IsNumeric(' 1.234 ')", 1},
        {"SELECT IsNumeric('12a')", 0},
        {"SELECT IsNumeric('')", 0},
        {"SELECT IsNumeric(NULL)", 0},
        {"SELECT IsNumeric(3.5)", 1},
        {"SELECT Year(45000) * 10000 + Month(45000) * 100 + Day(45000)", 20230315},
        {"SELECT Day(2) + Month(2) * 100 + Year(2) * 10000", 19000101},
        {"SELECT Year(109574.75)", 2199},
        {"SELECT Month('x') IS NULL", 1},
    };
    for (const Case &c : cases) {
        DAO_CASE(c.sql);
        EXPECT_EQ(scalar(ws.work(), QString::fromUtf8(c.sql)).toLong(), c.expected.toLong());
    }
}

namespace
{

// Overwrites one page of a database file (numbered from 1) with a pattern no page holds.
void danneggiaPagina(const QString &path, int pagina)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const QByteArray head = f.read(18);
    // Bytes 16 and 17 of an SQLite header hold the page size, high byte first: 0x10 and 0x00 give
    // 4096. The casts to uchar keep a high byte from turning negative.
    const int dimensione = (uchar(head[16]) << 8) | uchar(head[17]);
    ASSERT_GT(f.size(), qint64(dimensione) * pagina);
    // Pages count from 1, so page 3 of a file with 4096-byte pages starts at byte 8192.
    f.seek(qint64(dimensione) * (pagina - 1));
    f.write(QByteArray(dimensione, '\x5a'));
}

} // namespace

TEST_F(DaoFixture, QuickCheckFindsADamagedPageAndKeepsToItsTime)
{
    for (const dao::Database &db : {ws.dati(), ws.work(), ws.visite(), ws.indici()}) {
        DAO_CASE(db.schema().toStdString());
        const dao::CheckResult sano = db.quickCheck(10000);
        EXPECT_TRUE(sano.ok());
        EXPECT_TRUE(sano.complete);
    }
    // No time at all: the check stops at once, with nothing found.
    {
        dao::Transaction t(ws);
        // The rows also make the file grow, since the damage below needs a file longer than three
        // pages.
        for (int i = 1; i <= 200; ++i)
            addCliente(i, QStringLiteral("CLIENTE %1").arg(i));
        t.commit();
    }
    const dao::CheckResult fermato = ws.dati().quickCheck(-1);
    // An interrupted check is not a failed one: ok() only says that nothing was found so far, and
    // complete must be read with it to know whether the whole file was seen.
    EXPECT_FALSE(fermato.complete);
    EXPECT_TRUE(fermato.ok());

    // Closed first so that no page held in memory can hide the damage, and opened again so that
    // the check reads the file.
    ws.close();
    danneggiaPagina(dir.file(QStringLiteral("DezuVU.mdb")), 3);
    ws.open(Role::Dati, dir.file(QStringLiteral("DezuVU.mdb")));
    ws.attach(Role::Indici, dir.file(QStringLiteral("IndiciDV.mdb")));
    // The damaged page is not the first, so the file still opens and the fault shows only in the
    // check. The indici file on the same connection stays good, because a check covers its
    // handle's file alone.
    EXPECT_FALSE(ws.dati().quickCheck(10000).ok());
    EXPECT_TRUE(ws.indici().quickCheck(10000).ok());
}

// A file can be unwritable for two reasons. Either its own permissions forbid it, or its folder
// does: SQLite must create a journal beside the file before changing it. Both have to show in
// isReadOnly straight after opening.
TEST_F(DaoFixture, ReadOnlyFileOrFolderIsToldBeforeAnyWrite)
{
    const QString dati = dir.file(QStringLiteral("DezuVU.mdb"));
    EXPECT_FALSE(ws.dati().isReadOnly());
    ws.close();
    testsupport::SenzaPrivilegi utenteComune;
    struct Case {
        const char *name;
        QString path;
        QFileDevice::Permissions permissions;
    };
    // The folder keeps its execute permission, without which the files inside could not even be
    // opened.
    const Case cases[] = {{"file", dati, QFileDevice::ReadOwner},
                          {"folder", dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner}};
    for (const Case &c : cases) {
        DAO_CASE(c.name);
        const auto before = QFile::permissions(c.path);
        ASSERT_TRUE(QFile::setPermissions(c.path, c.permissions));
        ws.open(Role::Dati, dati);
        ws.attach(Role::Work, dir.file(QStringLiteral("WorkDV.mdb")));
        // The flag is read before the insert is tried, so a program can warn the user without
        // having to fail a write first.
        EXPECT_TRUE(ws.dati().isReadOnly());
        EXPECT_NE(errorOf([&] { addCliente(1, QStringLiteral("NO")); }), 0);
        ws.close();
        // Gives the permissions back before the next case, which needs the file in its normal
        // state, and so that the temporary folder can be removed at the end.
        ASSERT_TRUE(QFile::setPermissions(c.path, before));
    }
}
