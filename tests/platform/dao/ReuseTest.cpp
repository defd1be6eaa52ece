// Statements and table definitions kept between opens must never show a recordset another's rows
// or an old shape of a table.
#include "DaoFixture.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>

#include <sqlite3.h>

using dao::RecordsetType;
using dao::Value;

namespace
{

// Reads only the field definitions, so it works on an empty recordset too, and the const reference
// lets callers pass the temporary that openRecordset returns.
QStringList fieldNames(const dao::Recordset &rs)
{
    QStringList out;
    for (int i = 0; i < rs.fieldCount(); ++i)
        out << rs.fieldInfo(i).name;
    return out;
}

// Needs a current row, since reading a field without one raises an error. QString::number prints a
// whole double without decimals, so product A with date 2 becomes "A/2".
QString prodottoData(const dao::Recordset &rs)
{
    return rs.field(QStringLiteral("IndProdotto")).toString() + QLatin1Char('/') +
           QString::number(rs.field(QStringLiteral("IndData")).toDouble());
}

} // namespace

// Nine rows are loaded before each test: products A, B and C, each with dates 1 to 3 and a value
// ten times the date. B/2 therefore has neighbours on both sides in its own product and in the
// others, which shows at once when a walk starts from another seek's key.
class Reuse : public DaoFixture
{
  protected:
    void SetUp() override
    {
        DaoFixture::SetUp();
        for (const char *p : {"A", "B", "C"})
            for (int d = 1; d <= 3; ++d)
                addIndice(QString::fromLatin1(p), d, d * 10);
    }
};

// Both recordsets seek with the same operator on the same index, so they would ask for the same
// statement. The moves alternate on purpose: if the two shared one cursor, the second seek or any
// move would drag the other along, and the list would not come out as A/2, C/2, A/3, C/3.
TEST_F(Reuse, TwoTableRecordsetsOnOneTableWalkApart)
{
    dao::Recordset first = ws.indici().openRecordset(QStringLiteral("Indici"));
    dao::Recordset second = ws.indici().openRecordset(QStringLiteral("Indici"));
    first.setIndex(QStringLiteral("primaria"));
    second.setIndex(QStringLiteral("primaria"));
    first.seek(QStringLiteral(">="), QStringLiteral("A"), 1);
    second.seek(QStringLiteral(">="), QStringLiteral("C"), 1);
    QStringList seen;
    for (int i = 0; i < 2; ++i) {
        first.moveNext();
        second.moveNext();
        seen << prodottoData(first) << prodottoData(second);
    }
    EXPECT_EQ(seen, (QStringList{"A/2", "C/2", "A/3", "C/3"}));
    // C/3 is the last row of the index, so this recordset ends while the other still has B/1 ahead
    // of it.
    second.moveNext();
    EXPECT_TRUE(second.eof());
    first.moveNext();
    EXPECT_EQ(prodottoData(first), QStringLiteral("B/1"));
}

// Every comparison is sought three times in a row with different keys, and only the last position
// is walked. A key left over from the earlier A or C seek would change the first row or the ones
// after it.
TEST_F(Reuse, RepeatedSeeksOfOneKindThenWalk)
{
    struct Case {
        const char *comparison;
        const char *prodotto;
        double data;
        QStringList expected; // the row found, then the rows moveNext reaches
    };
    // The walk goes forward in index order whatever the comparison was. "<" with B/2 lands on B/1
    // and then reaches B/2 and B/3, and "=" does not confine the walk to the matching row, so C/1
    // follows B/3.
    const Case cases[] = {
        {"=", "B", 2, {"B/2", "B/3", "C/1"}}, {">=", "B", 2, {"B/2", "B/3", "C/1"}},
        {">", "B", 2, {"B/3", "C/1", "C/2"}}, {"<=", "B", 2, {"B/2", "B/3", "C/1"}},
        {"<", "B", 2, {"B/1", "B/2", "B/3"}},
    };
    dao::Recordset rs = ws.indici().openRecordset(QStringLiteral("Indici"));
    rs.setIndex(QStringLiteral("primaria"));
    for (const Case &c : cases) {
        DAO_CASE(c.comparison);
        // Each seek runs the statement the previous one of its kind left open.
        for (const char *p : {"A", "C", c.prodotto}) {
            rs.seek(QString::fromLatin1(c.comparison), QString::fromLatin1(p), c.data);
            ASSERT_FALSE(rs.noMatch());
        }
        QStringList seen{prodottoData(rs)};
        for (int i = 1; i < c.expected.size(); ++i) {
            rs.moveNext();
            seen << prodottoData(rs);
        }
        EXPECT_EQ(seen, c.expected);
    }
    // A failed seek must clear the position left by the last successful one, not stay on its row.
    rs.seek(QStringLiteral("="), QStringLiteral("Z"), 1);
    EXPECT_TRUE(rs.noMatch());
    EXPECT_TRUE(rs.eof());
}

// All three recordsets are opened before any is read, so one statement text is in use three times
// with the parameters 1, 3 and 2. If an open rebound a statement still serving an earlier
// recordset, that one would show the wrong values.
TEST_F(Reuse, SameQueryOpenTwiceKeepsItsOwnRows)
{
    const QString sql =
        QStringLiteral("SELECT IndProdotto, IndValore FROM Indici WHERE IndData = ? ORDER BY IndProdotto");
    for (RecordsetType type : {RecordsetType::Snapshot, RecordsetType::Dynaset}) {
        DAO_CASE(int(type));
        dao::Recordset one = ws.work().openRecordset(sql, type, {1});
        dao::Recordset two = ws.work().openRecordset(sql, type, {3});
        dao::Recordset three = ws.work().openRecordset(sql, type, {2});
        // The first pair is spelled out because it fixes the element type of the list; the braces
        // after it convert to that type. Date 3 carries value 30, so the second recordset must
        // give A=30, B=30 and C=30.
        for (auto [rs, valore] : {std::pair{&one, 10}, {&two, 30}, {&three, 20}}) {
            QStringList seen;
            for (; !rs->eof(); rs->moveNext())
                seen << rs->field(0).toString() + QLatin1Char('=') + rs->field(1).toString();
            EXPECT_EQ(seen,
                      (QStringList{QStringLiteral("A=%1").arg(valore), QStringLiteral("B=%1").arg(valore),
                                   QStringLiteral("C=%1").arg(valore)}));
        }
    }
}

// SQLite refuses to drop a table while a statement of the same connection is still reading. Two
// recordsets stay in scope here, one on a found row and one after a failed seek, and neither may
// leave such a statement in the way.
TEST_F(Reuse, HeldPositionDoesNotBlockWrites)
{
    dao::Recordset rs = ws.indici().openRecordset(QStringLiteral("Indici"));
    rs.setIndex(QStringLiteral("primaria"));
    rs.seek(QStringLiteral("="), QStringLiteral("B"), 2);
    ASSERT_FALSE(rs.noMatch());
    dao::Recordset other = ws.indici().openRecordset(QStringLiteral("Indici"));
    other.setIndex(QStringLiteral("primaria"));
    other.seek(QStringLiteral("="), QStringLiteral("Z"), 9); // fails, keeping its old statement open
    // Product C has three dates, hence three rows deleted.
    EXPECT_EQ(ws.work().execute(QStringLiteral("DELETE FROM Indici WHERE IndProdotto = 'C'")), 3);
    ws.indici().deleteTable(QStringLiteral("Indici"));
    EXPECT_FALSE(ws.indici().tableExists(QStringLiteral("Indici")));
}

// The old shape is read through every route that could keep it, the table is then replaced, and
// the same routes must report the new columns.
TEST_F(Reuse, TableRecreatedWithOtherColumnsShowsThem)
{
    const QStringList before{"IndProdotto", "IndData", "IndValore", "IndMoneta", "IndValoreMon"};
    const QStringList after{"Altro", "Numero"};
    // Each way of replacing the table, done after the old shape was read and kept.
    const std::vector<std::pair<const char *, std::function<void()>>> ways = {
        {"runScript",
         [&] {
             ws.indici().runScript(
                 QStringLiteral("DROP TABLE Indici; CREATE TABLE Indici (Altro TEXT(5), Numero INTEGER);"));
         }},
        {"execute",
         [&] {
             // The schema prefix names the file directly in the statement, unlike the other ways,
             // which leave it to the handle.
             ws.indici().execute(QStringLiteral("DROP TABLE indici.Indici"));
             ws.indici().execute(
                 QStringLiteral("CREATE TABLE indici.Indici (Altro TEXT(5), Numero INTEGER)"));
         }},
        {"deleteTable",
         [&] {
             ws.indici().deleteTable(QStringLiteral("Indici"));
             ws.indici().runScript(QStringLiteral("CREATE TABLE Indici (Altro TEXT(5), Numero INTEGER);"));
         }},
        {"another handle",
         [&] {
             // This change goes through a separate SQLite connection, so the workspace runs no
             // statement of its own that could tell it to forget the old shape. It has to notice
             // from the file. An ASSERT that fails in here leaves the lambda only, not the test.
             sqlite3 *db = nullptr;
             ASSERT_EQ(sqlite3_open(dir.file(QStringLiteral("IndiciDV.mdb")).toUtf8().constData(), &db),
                       SQLITE_OK);
             EXPECT_EQ(sqlite3_exec(db,
                                    "DROP TABLE Indici; CREATE TABLE Indici (Altro TEXT(5), Numero INTEGER);",
                                    nullptr, nullptr, nullptr),
                       SQLITE_OK);
             sqlite3_close(db);
         }},
    };
    for (const auto &[name, replace] : ways) {
        DAO_CASE(name);
        // Puts the five-column shape back for each way. From the second pass on this is itself a
        // replacement of the two-column table, so the checks on the old names also cover the
        // change in the other direction.
        ws.indici().runScript(
            QStringLiteral("DROP TABLE IF EXISTS Indici; CREATE TABLE Indici (IndProdotto TEXT(10), IndData "
                           "REAL, IndValore REAL, IndMoneta TEXT(3), IndValoreMon REAL);"));
        // The first round fills whatever is kept and the second reads through it, which shows that
        // a kept definition is right before the table changes.
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ(fieldNames(ws.indici().openRecordset(QStringLiteral("Indici"))), before);
            EXPECT_EQ(fieldNames(ws.work().openRecordset(QStringLiteral("SELECT * FROM Indici"),
                                                         RecordsetType::Snapshot)),
                      before);
        }
        ASSERT_EQ(ws.indici().fields(QStringLiteral("Indici")).size(), size_t(before.size()));
        replace();
        EXPECT_EQ(fieldNames(ws.indici().openRecordset(QStringLiteral("Indici"))), after);
        EXPECT_EQ(fieldNames(ws.work().openRecordset(QStringLiteral("SELECT * FROM Indici"),
                                                     RecordsetType::Snapshot)),
                  after);
        EXPECT_EQ(fieldNames(ws.work().openRecordset(QStringLiteral("SELECT * FROM Indici"),
                                                     RecordsetType::Dynaset)),
                  after);
        const auto fields = ws.indici().fields(QStringLiteral("Indici"));
        ASSERT_EQ(fields.size(), 2u);
        EXPECT_EQ(fields[0].type, dao::FieldType::Text);
        EXPECT_EQ(fields[1].type, dao::FieldType::Long);
        // The table was rebuilt without any index, and dropping a table drops its indexes with it.
        EXPECT_TRUE(ws.indici().indexes(QStringLiteral("Indici")).empty());
    }
}

// An unqualified name goes to the first file, in opening order, that has the table. Appuntamenti
// starts in the visite file, then a table of that name appears in dati, which comes earlier, and
// later goes away again. The same two SQL texts must follow it both times.
TEST_F(Reuse, TableCreatedEarlierInTheOrderTakesOverTheName)
{
    // The statements below are kept after their first run; each later table must still win.
    const QString select = QStringLiteral("SELECT count(*) FROM Appuntamenti");
    const QString insert = QStringLiteral("INSERT INTO Appuntamenti (ApCodice) VALUES (?)");
    auto rows = [&] { return ws.work().openRecordset(select, RecordsetType::Snapshot).field(0).toLong(); };
    ws.work().execute(insert, {1});
    EXPECT_EQ(rows(), 1);
    ws.dati().execute(QStringLiteral("CREATE TABLE Appuntamenti (ApCodice INTEGER)"));
    EXPECT_EQ(rows(), 0);
    // These two rows go into the dati table, so the count rises from 0 to 2 while the visite table
    // keeps its single row.
    ws.work().execute(insert, {2});
    ws.work().execute(insert, {3});
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(ws.work().locate(QStringLiteral("Appuntamenti")).role(), dao::Role::Dati);
    ws.dati().deleteTable(QStringLiteral("Appuntamenti"));
    // With the dati table dropped, the row inserted first is visible again.
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(ws.work().locate(QStringLiteral("Appuntamenti")).role(), dao::Role::Visite);
}

// Opening the table inside the transaction gives its definition a chance to be kept. The rollback
// removes the table without any DROP statement, so what was kept must go by another path.
TEST_F(Reuse, RolledBackTableIsGone)
{
    {
        dao::Transaction t(ws);
        ws.work().runScript(QStringLiteral("CREATE TABLE Provvisoria (X TEXT(3));"));
        EXPECT_TRUE(ws.work().tableExists(QStringLiteral("Provvisoria")));
        EXPECT_EQ(fieldNames(ws.work().openRecordset(QStringLiteral("Provvisoria"))), QStringList{"X"});
    }
    EXPECT_FALSE(ws.work().tableExists(QStringLiteral("Provvisoria")));
    EXPECT_FALSE(ws.work().locate(QStringLiteral("Provvisoria")).isValid());
    // The same name with different columns shows whether the single column X survived the rollback
    // anywhere.
    ws.work().runScript(QStringLiteral("CREATE TABLE Provvisoria (Y INTEGER, Z REAL);"));
    EXPECT_EQ(fieldNames(ws.work().openRecordset(QStringLiteral("Provvisoria"))), (QStringList{"Y", "Z"}));
}

// However a recordset was left positioned, once the event loop waits for the user another
// program can write the file.
TEST_F(Reuse, AnyPositionIsReleasedWhenIdle)
{
    // Each entry leaves the recordset in a different state: on a row, past a failed seek, on a row
    // found from above (B/9 gives B/3), or on a row restored from a bookmark.
    const std::vector<std::pair<const char *, std::function<void(dao::Recordset &)>>> ways = {
        {"seek = found", [](dao::Recordset &rs) { rs.seek(QStringLiteral("="), QStringLiteral("B"), 2); }},
        {"seek = not found after a found one",
         [](dao::Recordset &rs) {
             rs.seek(QStringLiteral("="), QStringLiteral("B"), 2);
             rs.seek(QStringLiteral("="), QStringLiteral("Z"), 2);
         }},
        {"seek <= found", [](dao::Recordset &rs) { rs.seek(QStringLiteral("<="), QStringLiteral("B"), 9); }},
        {"bookmark",
         [](dao::Recordset &rs) {
             rs.moveLast();
             const dao::Bookmark b = rs.bookmark();
             rs.moveFirst();
             rs.setBookmark(b);
         }},
    };
    // Raised before every insert, so the passes write D/101 to D/104 and none repeats an earlier
    // key.
    int data = 100;
    for (const auto &[name, leave] : ways) {
        DAO_CASE(name);
        dao::Recordset rs = ws.indici().openRecordset(QStringLiteral("Indici"));
        rs.setIndex(QStringLiteral("primaria"));
        leave(rs);
        // aboutToBlock is emitted when the dispatcher has nothing left to do and is about to wait,
        // so the loop ends at its first idle moment. The recordset stays open throughout.
        QEventLoop idle;
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &idle,
                         &QEventLoop::quit);
        idle.exec();
        // A second workspace has its own connection and so meets real file locks. The short busy
        // timeout makes a lock that was not released fail the insert quickly.
        dao::Workspace other;
        other.openWork(dir.file(QStringLiteral("IndiciDV.mdb")));
        other.setBusyTimeout(50);
        EXPECT_EQ(other.work().execute(
                      QStringLiteral("INSERT INTO Indici (IndProdotto, IndData) VALUES ('D', ?)"), {++data}),
                  1);
        other.close();
    }
}
