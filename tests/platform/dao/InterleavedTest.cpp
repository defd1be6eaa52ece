// Recordsets used the way the program uses them: several at once on one table, writes between
// moves, transactions around them and the event loop idling in between.
#include "DaoFixture.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>

#include <algorithm>
#include <random>

using dao::Error;
using dao::Recordset;
using dao::RecordsetType;
using dao::Transaction;
using dao::Value;

namespace
{

// Names the current row by its key, so B with date 2.5 reads "B/2.5". The end is tested before the
// beginning, so a recordset with no rows, where both hold, would read "eof"; no field is read at
// either end.
QString at(const Recordset &rs)
{
    if (rs.eof()) return QStringLiteral("eof");
    if (rs.bof()) return QStringLiteral("bof");
    return rs.field(QStringLiteral("IndProdotto")).toString() + QLatin1Char('/') +
           QString::number(rs.field(QStringLiteral("IndData")).toDouble());
}

// Steps before it reads, so the row the recordset stands on is left out and the list starts with
// the one after it. The recordset is left at eof, and a caller that wants to walk again must seek
// first.
QStringList restForward(Recordset &rs)
{
    QStringList out;
    for (rs.moveNext(); !rs.eof(); rs.moveNext())
        out << at(rs);
    return out;
}

// The mirror of restForward: the current row is left out, the rows come nearest first, and the
// recordset ends at bof.
QStringList restBackward(Recordset &rs)
{
    QStringList out;
    for (rs.movePrevious(); !rs.bof(); rs.movePrevious())
        out << at(rs);
    return out;
}

// Runs an event loop until the dispatcher reports that it is about to block, which means the
// pending events have been handled, and then quits. The signal is connected with the local loop as
// receiver, so the connection goes when the loop does.
void idle()
{
    QEventLoop loop;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop,
                     &QEventLoop::quit);
    loop.exec();
}

} // namespace

// Gives each test its own nine rows in Indici, products A, B and C with dates 1 to 3, and a value
// of ten times the date, so B/2 holds 20. The row lists and counts expected below all start from
// these nine.
class Interleaved : public DaoFixture
{
  protected:
    void SetUp() override
    {
        DaoFixture::SetUp();
        for (const char *p : {"A", "B", "C"})
            for (int d = 1; d <= 3; ++d)
                addIndice(QString::fromLatin1(p), d, d * 10);
    }

    // Opens a new recordset on Indici in product and date order. Choosing the index also puts it
    // on the first row, so callers read A/1 without a seek.
    Recordset primaria()
    {
        Recordset rs = ws.indici().openRecordset(QStringLiteral("Indici"));
        rs.setIndex(QStringLiteral("primaria"));
        return rs;
    }
};

// Two walkers on one table while a third recordset adds, edits and deletes rows ahead of and
// behind them.
TEST_F(Interleaved, TwoWalkersAndAWriterOnOneTable)
{
    // Three independent positions on one table: `one` starts on A/1, `two` is sent to B/1, and
    // `writer` changes rows without moving either of them.
    Recordset one = primaria();
    Recordset two = primaria();
    Recordset writer = primaria();
    two.seek(QStringLiteral(">="), QStringLiteral("B"));
    QStringList a, b;
    a << at(one);
    b << at(two);
    one.moveNext();
    two.moveNext();
    a << at(one);
    b << at(two);
    // Deletes the row after one's current, adds one after two's current, edits one ahead of both.
    writer.seek(QStringLiteral("="), QStringLiteral("A"), 3);
    // A/3 goes while `one` stands on A/2, so its next move must land on B/1. The new B/2.5 falls
    // right after `two`, on B/2, and C/1 becomes C/9, which takes it from the head of the C rows
    // to their end.
    writer.remove();
    writer.addNew();
    writer.setField(QStringLiteral("IndProdotto"), QStringLiteral("B"));
    writer.setField(QStringLiteral("IndData"), 2.5);
    writer.update();
    writer.seek(QStringLiteral("="), QStringLiteral("C"), 1);
    writer.edit();
    writer.setField(QStringLiteral("IndData"), 9);
    writer.update();
    for (int i = 0; i < 3; ++i) {
        one.moveNext();
        two.moveNext();
        a << at(one);
        b << at(two);
    }
    EXPECT_EQ(a, (QStringList{"A/1", "A/2", "B/1", "B/2", "B/2.5"}));
    EXPECT_EQ(b, (QStringList{"B/1", "B/2", "B/2.5", "B/3", "C/2"}));
    // `one` stopped on B/2.5 and still has C/9 to meet at the end. `two` stopped on C/2 and, going
    // back, passes the added B/2.5 but no longer finds A/3.
    EXPECT_EQ(restForward(one), (QStringList{"B/3", "C/2", "C/3", "C/9"}));
    EXPECT_EQ(restBackward(two), (QStringList{"B/3", "B/2.5", "B/2", "B/1", "A/2", "A/1"}));
}

// Whatever happened to the current row, moving on continues from where it was in the index.
TEST_F(Interleaved, MovingOnAfterAChangeContinuesFromTheRightRow)
{
    // One change made while the recordset stands on B/2, with the rows it must then meet in each
    // direction. B/2 itself is in neither list, since both walks step before they read.
    struct Case {
        const char *name;
        std::function<void(Recordset &)> change;
        QStringList forward;  // after the change, from B/2 onwards
        QStringList backward; // the same, backwards
    };
    const std::vector<Case> cases = {
        {"seek then edit a non-key field",
         [](Recordset &rs) {
             rs.edit();
             rs.setField(QStringLiteral("IndValore"), 99);
             rs.update();
         },
         {"B/3", "C/1", "C/2", "C/3"},
         {"B/1", "A/3", "A/2", "A/1"}},
        {"seek then edit the key: the row moves and the walk goes on from its new place",
         [](Recordset &rs) {
             rs.edit();
             // The row becomes B/3.5, between B/3 and C/1. Going on therefore gives C/1, going
             // back gives B/3 and then B/1, and B/2 appears nowhere.
             rs.setField(QStringLiteral("IndData"), 3.5);
             rs.update();
         },
         {"C/1", "C/2", "C/3"},
         {"B/3", "B/1", "A/3", "A/2", "A/1"}},
        {"addNew after the current row then update",
         [](Recordset &rs) {
             rs.addNew();
             rs.setField(QStringLiteral("IndProdotto"), QStringLiteral("B"));
             rs.setField(QStringLiteral("IndData"), 2.5);
             // Saving a new row does not move the recordset onto it: the current row is still B/2,
             // which is why the added B/2.5 is the first row met going forward.
             rs.update();
         },
         {"B/2.5", "B/3", "C/1", "C/2", "C/3"},
         {"B/1", "A/3", "A/2", "A/1"}},
        {"addNew then cancel",
         [](Recordset &rs) {
             rs.addNew();
             rs.setField(QStringLiteral("IndProdotto"), QStringLiteral("A"));
             rs.cancelUpdate();
         },
         {"B/3", "C/1", "C/2", "C/3"},
         {"B/1", "A/3", "A/2", "A/1"}},
        {"remove the current row",
         [](Recordset &rs) { rs.remove(); },
         {"B/3", "C/1", "C/2", "C/3"},
         {"B/1", "A/3", "A/2", "A/1"}},
        {"idle in between",
         [](Recordset &) { idle(); },
         {"B/3", "C/1", "C/2", "C/3"},
         {"B/1", "A/3", "A/2", "A/1"}},
        {"another workspace statement writes",
         [this](Recordset &) {
             // The delete goes round the recordset, through another database of the same
             // workspace. B/3 was next in line, so a position that had read ahead would wrongly
             // show it instead of C/1.
             ws.work().execute(QStringLiteral("DELETE FROM Indici WHERE IndProdotto = 'B' AND IndData = 3"));
         },
         {"C/1", "C/2", "C/3"},
         {"B/1", "A/3", "A/2", "A/1"}},
    };
    for (const Case &c : cases) {
        DAO_CASE(c.name);
        {
            // Never committed, so its destructor undoes the change. Without that the backward
            // half, and each later case, would start from rows already altered.
            Transaction scratch(ws);
            Recordset rs = primaria();
            rs.seek(QStringLiteral("="), QStringLiteral("B"), 2);
            c.change(rs);
            EXPECT_EQ(restForward(rs), c.forward);
        }
        {
            // The forward walk ran to eof, so the backward one needs a new recordset, and the
            // change is made again on the restored rows.
            Transaction scratch(ws);
            Recordset rs = primaria();
            rs.seek(QStringLiteral("="), QStringLiteral("B"), 2);
            c.change(rs);
            EXPECT_EQ(restBackward(rs), c.backward);
        }
    }
}

// Keys with Nulls, equal values and values differing only by case: a seek lands where the index
// order says and the walk from it, either way, visits every row once.
TEST_F(Interleaved, SeekAndWalkOverNullAndEqualKeys)
{
    // The index is created as K_ab and chosen below as "ab": the table name and underscore are
    // left out when it is set.
    ws.work().runScript(QStringLiteral(
        "CREATE TABLE K (a TEXT(10) COLLATE NOCASE, b INTEGER, n INTEGER); CREATE INDEX K_ab ON K (a, b);"));
    const std::vector<std::pair<Value, Value>> rows = {{Value::null(), 1},
                                                       {"x", Value::null()},
                                                       {"X", 2},
                                                       {"x", 2},
                                                       {Value::null(), Value::null()},
                                                       {"x ", 1},
                                                       {"y", 1},
                                                       {"x", 1},
                                                       {"Y", Value::null()},
                                                       {"x", 2}};
    // n numbers the rows from 0 in the order they are inserted, so among equal keys a smaller n
    // also means a smaller rowid.
    int n = 0;
    for (const auto &[a, b] : rows)
        ws.work().execute(QStringLiteral("INSERT INTO K VALUES (?, ?, ?)"), {a, b, n++});
    QList<long long> order;
    // The reference order, sorted by SQLite with the rowid settling ties, as it does inside an
    // index. Here it is 4, 0, 1, 7, 2, 3, 9, 5, 8, 6: Nulls first, "x" and "X" together, then "x "
    // with its trailing space as a key of its own.
    Recordset q = ws.work().openRecordset(QStringLiteral("SELECT n FROM K ORDER BY a, b, rowid"),
                                          RecordsetType::Snapshot);
    for (; !q.eof(); q.moveNext())
        order << q.field(0).toLong();

    struct Case {
        const char *op;
        std::vector<Value> key;
        int expected; // n of the row found, -1 = noMatch
    };
    // A key may give only the first column, and then stands for all rows that share it. "=" and
    // ">=" take the first row of a group, "<=" the last: "= X 2" finds n 2 out of 2, 3 and 9,
    // while "<= x 2" finds 9. "< a" finds 0 because Nulls sort below any text.
    const Case cases[] = {
        {"=", {"X", 2}, 2},        {"=", {"x"}, 1},     {">=", {"x", 1}, 7},
        {">", {"x", 1}, 2},        {"<=", {"x", 2}, 9}, {"<", {"x", 2}, 7},
        {"<", {"x"}, 0},           {"<=", {"x"}, 9},    {">", {"x"}, 5},
        {"<", {"x "}, 9},          {"<=", {"Y"}, 6},    {">", {"y"}, -1},
        {"=", {Value::null()}, 4}, {"<", {"a"}, 0},     {"=", {"x", Value::null()}, 1},
    };
    Recordset rs = ws.work().openRecordset(QStringLiteral("K"));
    rs.setIndex(QStringLiteral("ab"));
    for (const Case &c : cases) {
        DAO_CASE((QString::fromLatin1(c.op) + QLatin1Char(' ') + c.key.front().toString()).toStdString());
        rs.seek(QString::fromLatin1(c.op), c.key);
        if (c.expected < 0) {
            EXPECT_TRUE(rs.noMatch());
            continue;
        }
        ASSERT_FALSE(rs.noMatch());
        ASSERT_EQ(rs.field(QStringLiteral("n")).toLong(), c.expected);
        // The walks must give exactly the rows on either side of this place. For n 2 the place is
        // 4, so forward gives 3, 9, 5, 8, 6 and backward, once turned round, 4, 0, 1, 7.
        const qsizetype i = order.indexOf(c.expected);
        QList<long long> forward, backward;
        for (rs.moveNext(); !rs.eof(); rs.moveNext())
            forward << rs.field(QStringLiteral("n")).toLong();
        // The forward walk ended at eof, so the same seek brings the recordset back to its
        // starting row.
        rs.seek(QString::fromLatin1(c.op), c.key);
        for (rs.movePrevious(); !rs.bof(); rs.movePrevious())
            backward.prepend(rs.field(QStringLiteral("n")).toLong());
        EXPECT_EQ(forward, order.mid(i + 1));
        EXPECT_EQ(backward, order.mid(0, i));
    }
}

// Values whose storage class differs from the column's: numbers held as text in a number
// column, long texts, a number sought in a text key.
TEST_F(Interleaved, KeysWhoseStorageDiffersFromTheColumn)
{
    ws.work().runScript(QStringLiteral("CREATE TABLE M (c INTEGER, t TEXT COLLATE NOCASE, n INTEGER);"
                                       "CREATE INDEX M_c ON M (c); CREATE INDEX M_t ON M (t);"));
    const QString longText(5000, QLatin1Char('z'));
    // The text '12' put in the INTEGER column is stored as the number 12, by SQLite's column
    // affinity, while in t it stays text. The third row has the long text.
    ws.work().execute(QStringLiteral("INSERT INTO M VALUES ('12', '12', 1), (9, '9', 2), (100, ?, 3)"),
                      {longText});
    Recordset rs = ws.work().openRecordset(QStringLiteral("M"));
    rs.setIndex(QStringLiteral("c"));
    // Tells number order from text order: 12 comes after 9 as a number, but '12' comes before '9'
    // as text and would not be found.
    rs.seek(QStringLiteral(">"), 9);
    EXPECT_EQ(rs.field(QStringLiteral("n")).toLong(), 1);
    rs.seek(QStringLiteral("="), QStringLiteral("12"));
    EXPECT_EQ(rs.field(QStringLiteral("n")).toLong(), 1);
    rs.moveNext();
    EXPECT_EQ(rs.field(QStringLiteral("n")).toLong(), 3);
    rs.setIndex(QStringLiteral("t"));
    // The other way about: a number sought in a text key has to match the text '12'.
    rs.seek(QStringLiteral("="), 12);
    EXPECT_EQ(rs.field(QStringLiteral("n")).toLong(), 1);
    // The column ignores case, so the upper-case form finds the row, and the field still reads
    // back in lower case as stored.
    rs.seek(QStringLiteral("="), longText.toUpper());
    ASSERT_FALSE(rs.noMatch());
    EXPECT_EQ(rs.field(QStringLiteral("t")).toString(), longText);
    rs.edit();
    rs.setField(QStringLiteral("t"), longText + longText);
    rs.update();
    EXPECT_EQ(rs.field(QStringLiteral("t")).toString().size(), 10000);
    // The edit doubled the very key the recordset is walking on. In text order the keys are '12',
    // '9' and then the z's, so the row before is '9', with n 2.
    rs.movePrevious();
    EXPECT_EQ(rs.field(QStringLiteral("n")).toLong(), 2);
}

// Compares two query recordsets whose rows vanish beneath them. One keeps a deleted row's place
// but refuses to read or edit it; the snapshot goes on showing what it held when opened, even
// after the table is dropped.
TEST_F(Interleaved, QueryRecordsetsAfterTheirRowsOrTableGo)
{
    Recordset dyn = ws.indici().openRecordset(QStringLiteral("SELECT * FROM Indici WHERE IndProdotto = 'A'"));
    Recordset snap = ws.indici().openRecordset(
        QStringLiteral("SELECT * FROM Indici ORDER BY IndProdotto, IndData"), RecordsetType::Snapshot);
    ws.indici().execute(QStringLiteral("DELETE FROM Indici WHERE IndData = 2"));
    // Moving onto the deleted A/2 succeeds; only reading or editing it raises the error. Its place
    // stays in the sequence, so going back from A/3 to A/1 takes two moves.
    dyn.moveNext();
    EXPECT_EQ(errorOf([&] { dyn.field(QStringLiteral("IndData")); }), dao::err::RecordDeleted);
    EXPECT_EQ(errorOf([&] { dyn.edit(); }), dao::err::RecordDeleted);
    dyn.moveNext();
    EXPECT_EQ(at(dyn), QStringLiteral("A/3"));
    dyn.movePrevious();
    dyn.movePrevious();
    EXPECT_EQ(at(dyn), QStringLiteral("A/1"));

    ws.indici().deleteTable(QStringLiteral("Indici"));
    // All nine rows, including the three with date 2 deleted above.
    EXPECT_EQ(snap.recordCount(), 9);
    snap.moveLast();
    EXPECT_EQ(at(snap), QStringLiteral("C/3"));
    // Either call may be the one that raises: the test asks only that the missing table does not
    // go unnoticed.
    EXPECT_NE(errorOf([&] {
                  dyn.moveNext();
                  dyn.field(0);
              }),
              0);
}

// Covers nested transactions, an error that leaves a transaction early, and a recordset that stays
// open across a rollback. The parts follow on from each other, so the counts run from nine rows to
// 11 and then 12.
TEST_F(Interleaved, TransactionsAroundRecordsets)
{
    {
        Transaction outer(ws);
        addIndice(QStringLiteral("D"), 1, 1);
        {
            Transaction inner(ws);
            addIndice(QStringLiteral("D"), 2, 1);
            // Undoes the inner level only: D/2 goes, while D/1, written by the outer level, stays
            // and is committed with D/3.
            inner.rollback();
        }
        {
            Transaction inner(ws);
            addIndice(QStringLiteral("D"), 3, 1);
            inner.commit();
        }
        outer.commit();
    }
    EXPECT_EQ(ws.transactionDepth(), 0);
    Recordset rs = primaria();
    rs.seek(QStringLiteral(">="), QStringLiteral("D"));
    EXPECT_EQ(at(rs), QStringLiteral("D/1"));
    rs.moveNext();
    EXPECT_EQ(at(rs), QStringLiteral("D/3"));

    // A duplicate key raised inside a scope: everything the scope wrote goes, the next
    // operation finds the workspace as before.
    try {
        Transaction t(ws);
        addIndice(QStringLiteral("E"), 1, 1);
        rs.addNew();
        // The key ignores case, so a/1 collides with the existing A/1. The error leaves the block
        // before the commit, and the destructor of `t` takes E/1 away as well.
        rs.setField(QStringLiteral("IndProdotto"), QStringLiteral("a"));
        rs.setField(QStringLiteral("IndData"), 1);
        rs.update();
        t.commit();
        ADD_FAILURE() << "duplicate accepted";
    } catch (const Error &e) {
        EXPECT_EQ(e.number(), dao::err::DuplicateKey);
    }
    EXPECT_EQ(ws.transactionDepth(), 0);
    EXPECT_EQ(count(QStringLiteral("Indici")), 11);
    // Drops the new row still pending on `rs` from the failed update, before the recordset is used
    // to seek again.
    rs.cancelUpdate();
    rs.seek(QStringLiteral("="), QStringLiteral("E"));
    EXPECT_TRUE(rs.noMatch());
    addIndice(QStringLiteral("E"), 1, 1);
    EXPECT_EQ(count(QStringLiteral("Indici")), 12);

    // A recordset kept open across a rollback shows the rows as they are after it.
    rs.seek(QStringLiteral("="), QStringLiteral("B"), 2);
    {
        Transaction t(ws);
        rs.edit();
        rs.setField(QStringLiteral("IndValore"), 77);
        rs.update();
        EXPECT_EQ(rs.field(QStringLiteral("IndValore")).toDouble(), 77);
        ws.indici().execute(QStringLiteral("DELETE FROM Indici WHERE IndProdotto = 'B' AND IndData = 3"));
        rs.moveNext();
        // B/3 was deleted by a statement outside the recordset, so the move passes over it. Once
        // the block ends uncommitted, B/3 is back and B/2 holds 20 again, and the same recordset
        // must show both.
        EXPECT_EQ(at(rs), QStringLiteral("C/1"));
    }
    rs.movePrevious();
    EXPECT_EQ(at(rs), QStringLiteral("B/3"));
    rs.movePrevious();
    EXPECT_EQ(rs.field(QStringLiteral("IndValore")).toDouble(), 20);
}

// Closes the workspace under two recordsets, one with an edit begun, and an open transaction.
// Later calls must raise an error, and the destructors of all three also run after the close.
TEST_F(Interleaved, ClosingTheWorkspaceWithRecordsetsOpen)
{
    Recordset table = primaria();
    table.moveNext();
    Recordset dyn = ws.indici().openRecordset(QStringLiteral("SELECT * FROM Indici"));
    Transaction t(ws);
    table.edit();
    ws.close();
    for (Recordset *rs : {&table, &dyn}) {
        EXPECT_EQ(errorOf([&] { rs->moveNext(); }), 3420);
        EXPECT_EQ(errorOf([&] { rs->field(0); }), 3420);
    }
    EXPECT_NE(errorOf([&] { t.commit(); }), 0);
}

// Duplicates count against the rows already in the table and against those the same statement has
// just added. Of the five source rows A/1 is already there, Z/1 and Z/2 go in, and z/1 and the
// second Z/1 repeat a new key: 2 inserted, 3 skipped.
TEST_F(Interleaved, SkippingDuplicatesWithinOneStatement)
{
    ws.indici().runScript(QStringLiteral("CREATE TABLE Src (p TEXT(10), d REAL);"));
    ws.indici().execute(
        QStringLiteral("INSERT INTO Src VALUES ('A', 1), ('Z', 1), ('z', 1), ('Z', 2), ('Z', 1)"));
    const dao::InsertCount c = ws.indici().executeSkippingDuplicates(
        QStringLiteral("INSERT INTO Indici (IndProdotto, IndData) SELECT p, d FROM Src"));
    EXPECT_EQ(c.inserted, 2);
    EXPECT_EQ(c.skipped, 3);
    EXPECT_EQ(count(QStringLiteral("Indici")), 11);
}

// Once the event loop has idled, another program may have changed the file: the rows a walk
// shows from then on are the file's, whether or not the key holds Nulls.
TEST_F(Interleaved, AfterIdlingAWalkSeesWhatAnotherProgramWrote)
{
    ws.dati().runScript(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES "
                                       "(1, 'a'), (2, 'b'), (3, 'c'), (4, NULL), (5, 'e'), (6, 'f');"));
    struct Case {
        const char *index;
        const char *op;
        Value key;
        int dir;
    };
    // Each start leaves room for two moves in its direction, so neither end is reached. By ragsoc
    // the Null name of client 4 comes first, so the fourth case goes from 4 to 1 to 2.
    const Case cases[] = {{"primaria", ">=", 2, 1},
                          {"ragsoc", ">=", "b", 1},
                          {"ragsoc", "<=", "e", -1},
                          {"ragsoc", "=", Value::null(), 1},
                          {"primaria", "<=", 5, -1}};
    for (const Case &c : cases) {
        DAO_CASE(std::string(c.index) + " " + c.op);
        Recordset rs = ws.dati().openRecordset(QStringLiteral("Clienti"));
        rs.setIndex(QString::fromLatin1(c.index));
        rs.seek(QString::fromLatin1(c.op), c.key);
        auto move = [&] { c.dir > 0 ? rs.moveNext() : rs.movePrevious(); };
        move();
        const long long at = rs.field(QStringLiteral("CliCodice")).toLong();
        // Has to come between the two moves, with the recordset already in mid-walk: what it has
        // read so far may no longer be relied on after this.
        idle();
        {
            // A second workspace on the same file plays the other program. It is closed again
            // before the walk goes on.
            dao::Workspace other;
            other.openWork(dir.file(QStringLiteral("DezuVU.mdb")));
            other.setBusyTimeout(50);
            other.work().execute(QStringLiteral("UPDATE Clienti SET CliNote = 'altro'"));
            other.close();
        }
        move();
        ASSERT_FALSE(rs.eof() || rs.bof());
        EXPECT_NE(rs.field(QStringLiteral("CliCodice")).toLong(), at);
        EXPECT_EQ(rs.field(QStringLiteral("CliNote")).toString(), QStringLiteral("altro"));
        // Clears the note, so that the next case cannot pass on what this one wrote.
        ws.dati().execute(QStringLiteral("UPDATE Clienti SET CliNote = NULL"));
    }
}

// A table dropped under a positioned table recordset: moving raises the engine's error.
TEST_F(Interleaved, TableDroppedUnderATableRecordset)
{
    Recordset rs = primaria();
    rs.moveNext();
    ws.indici().deleteTable(QStringLiteral("Indici"));
    EXPECT_NE(errorOf([&] { rs.moveNext(); }), 0);
    EXPECT_NE(errorOf([&] { rs.seek(QStringLiteral("="), QStringLiteral("A")); }), 0);
}

// A query over no rows that still returns one (an aggregate): its row reads as Nulls, as the
// old engine gave it, whatever kind of recordset holds it.
TEST_F(Interleaved, AggregateOverNoRowsReadsAsNulls)
{
    for (RecordsetType type : {RecordsetType::Dynaset, RecordsetType::Snapshot}) {
        DAO_CASE(int(type));
        // An aggregate without GROUP BY returns one row even when no product matches Z.
        // IndProdotto stands beside it with no row to take a value from, so it is Null too.
        Recordset rs = ws.indici().openRecordset(
            QStringLiteral("SELECT IndProdotto, Max(IndData) AS Ultima FROM Indici WHERE IndProdotto = ?"),
            type, {QStringLiteral("Z")});
        ASSERT_FALSE(rs.eof());
        EXPECT_TRUE(rs.field(QStringLiteral("Ultima")).isNull());
        EXPECT_TRUE(rs.field(QStringLiteral("IndProdotto")).isNull());
    }
}

// An index the recordset cannot walk is refused without losing the one in use.
TEST_F(Interleaved, RefusedIndexLeavesTheCurrentOne)
{
    ws.indici().runScript(
        QStringLiteral("CREATE INDEX Indici_lower ON Indici (lower(IndProdotto), IndData);"));
    Recordset rs = ws.indici().openRecordset(QStringLiteral("Indici"));
    rs.setIndex(QStringLiteral("perdata"));
    rs.seek(QStringLiteral("="), 2, QStringLiteral("B"));
    EXPECT_EQ(errorOf([&] { rs.setIndex(QStringLiteral("lower")); }), dao::err::IndexNotFound);
    EXPECT_EQ(rs.index(), QStringLiteral("perdata"));
    // The refused index costs neither the order nor the position: the walk goes on from B/2 by
    // date first and product second.
    EXPECT_EQ(restForward(rs), (QStringList{"C/2", "A/3", "B/3", "C/3"}));
    rs.seek(QStringLiteral("<"), 2);
    EXPECT_EQ(at(rs), QStringLiteral("C/1"));
}

namespace
{

// Index order of (a, b, rowid) as SQLite keeps it: Null first, then numbers, then text without
// regard to case.
int compareKey(const Value &x, const Value &y)
{
    // Ranks the kinds before comparing values, so a number never has to be compared with a text.
    // Two Nulls count as equal, which leaves the decision to the next column.
    auto rank = [](const Value &v) { return v.isNull() ? 0 : v.isText() ? 2 : 1; };
    if (rank(x) != rank(y)) return rank(x) < rank(y) ? -1 : 1;
    if (x.isNull()) return 0;
    if (x.isText()) return x.toString().compare(y.toString(), Qt::CaseInsensitive);
    return x.toDouble() < y.toDouble() ? -1 : x.toDouble() > y.toDouble() ? 1 : 0;
}

// A row's place in the index. The rowid settles equal keys, so no two rows of the table compare as
// equal and each has exactly one neighbour on either side.
struct Entry {
    Value a, b;
    long long rowid;
    bool operator<(const Entry &o) const
    {
        if (int c = compareKey(a, o.a)) return c < 0;
        if (int c = compareKey(b, o.b)) return c < 0;
        return rowid < o.rowid;
    }
};

} // namespace

// Two walkers on an index with Nulls and equal keys, in opposite directions, while a third
// recordset adds, edits and deletes rows at random: each move lands on the row next to the one
// left, in the table as it is at that moment.
TEST_F(Interleaved, WalkersFollowTheTableWhileAnotherRecordsetWrites)
{
    ws.work().runScript(QStringLiteral(
        "CREATE TABLE W (a TEXT(5) COLLATE NOCASE, b INTEGER, n INTEGER); CREATE INDEX W_ab ON W (a, b);"));
    // The fixed seed repeats the same sequence of writes at every run, so a failing step number
    // can be reproduced.
    std::mt19937 rng(11);
    const QStringList texts = {"p", "P", "q", "r", "R"};
    // Values are few on purpose of the ties they make: Null, p, q and r, case aside, with Null, 0,
    // 1 and 2 give at most 16 different keys for 120 rows, so the rowid often decides which row is
    // next.
    auto randomA = [&] { return rng() % 5 == 0 ? Value::null() : Value(texts[rng() % texts.size()]); };
    auto randomB = [&] { return rng() % 4 == 0 ? Value::null() : Value(int(rng() % 3)); };
    for (int i = 0; i < 120; ++i)
        ws.work().execute(QStringLiteral("INSERT INTO W VALUES (?, ?, ?)"), {randomA(), randomB(), i});

    // Reads the rows without an order and sorts them with Entry's own comparison, so the expected
    // neighbours do not depend on the index walk under test. The binary searches below need this
    // sorting.
    auto table = [&] {
        std::vector<Entry> out;
        Recordset q =
            ws.work().openRecordset(QStringLiteral("SELECT a, b, rowid FROM W"), RecordsetType::Snapshot);
        for (; !q.eof(); q.moveNext())
            out.push_back({q.field(0), q.field(1), q.field(2).toLong()});
        std::sort(out.begin(), out.end());
        return out;
    };
    auto keyOf = [](const Recordset &rs) {
        return Entry{rs.field(QStringLiteral("a")), rs.field(QStringLiteral("b")), rs.bookmark()};
    };
    Transaction quick(ws); // the same moves, without a sync of the file per write
    Recordset up = ws.work().openRecordset(QStringLiteral("W"));
    Recordset down = ws.work().openRecordset(QStringLiteral("W"));
    Recordset writer = ws.work().openRecordset(QStringLiteral("W"));
    up.setIndex(QStringLiteral("ab"));
    down.setIndex(QStringLiteral("ab"));
    down.moveLast();
    // Keeps each walker's place as it was on landing. If the writer later changes the key of that
    // row, the walk is still expected to go on from the old place, unlike an edit made through the
    // walking recordset itself.
    Entry upAt = keyOf(up), downAt = keyOf(down);
    int n = 1000;
    for (int step = 0; step < 300 && !up.eof() && !down.bof(); ++step) {
        SCOPED_TRACE(step);
        const auto before = table();
        switch (rng() % 4) {
        case 0:
            writer.addNew();
            writer.setField(QStringLiteral("a"), randomA());
            writer.setField(QStringLiteral("b"), randomB());
            writer.setField(QStringLiteral("n"), n++);
            writer.update();
            break;
        case 1:
            writer.setBookmark(before[rng() % before.size()].rowid);
            writer.edit();
            writer.setField(QStringLiteral("a"), randomA());
            writer.update();
            break;
        case 2: {
            const long long victim = before[rng() % before.size()].rowid;
            // A walker's current row is never deleted. This also keeps at least one row in the
            // table, so the remainder by before.size() cannot divide by zero.
            if (victim == upAt.rowid || victim == downAt.rowid) break;
            writer.setBookmark(victim);
            writer.remove();
            break;
        }
        default:
            break; // a few moves with nothing written in between
        }
        // Read again after the write, because the expected neighbour is the one in the table as it
        // is now, not in `before`.
        const auto rows = table();
        up.moveNext();
        // The first row strictly after the old place. It works whether or not the row left is
        // still there; if its key was moved further on, the walker may rightly meet it again.
        const auto next = std::upper_bound(rows.begin(), rows.end(), upAt);
        if (next == rows.end()) {
            EXPECT_TRUE(up.eof());
        } else {
            ASSERT_FALSE(up.eof());
            EXPECT_EQ(up.bookmark(), next->rowid);
            upAt = keyOf(up);
        }
        down.movePrevious();
        // The first row not before the old place, so the one preceding it is the nearest smaller
        // row. When the search gives the very first row nothing is smaller, and the walker must be
        // at bof.
        const auto prev = std::lower_bound(rows.begin(), rows.end(), downAt);
        if (prev == rows.begin()) {
            EXPECT_TRUE(down.bof());
        } else {
            ASSERT_FALSE(down.bof());
            EXPECT_EQ(down.bookmark(), std::prev(prev)->rowid);
            downAt = keyOf(down);
        }
    }
}
