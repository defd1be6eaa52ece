/*
 * Checks table recordsets, which walk a table in the order of a chosen index. The fixture loads
 * six rows into Indici before each test, and describe turns the current position into a short
 * string that can be compared. A test chooses an index, seeks a key and then moves, because a seek
 * without an index is refused; changes go through addNew or edit, then setField, then update.
 * Further tests build a table T with Nulls and equal keys, or write through another connection, to
 * see that a walk keeps its place.
 */
#include "DaoFixture.h"

#include <QAbstractEventDispatcher>

#include <random>

using dao::Error;
using dao::Recordset;
using dao::Value;

namespace
{

struct Key {
    QString prodotto;
    double data;
};

// The failed seek has to be handled first, because reading a field after one raises
// NoCurrentRecord.
QString describe(Recordset &rs)
{
    if (rs.noMatch()) return QStringLiteral("noMatch");
    return rs.field(QStringLiteral("IndProdotto")).toString() + QLatin1Char('/') +
           QString::number(rs.field(QStringLiteral("IndData")).toDouble());
}

} // namespace

// The rows are few but chosen so that the two indexes order them differently. The lower-case b2
// sits between A1 and C3 only if case is ignored; a comparison by bytes would put it last.
class TableRecordset : public DaoFixture
{
  protected:
    void SetUp() override
    {
        DaoFixture::SetUp();
        // primaria order: A1/100 A1/200 A1/300 b2/100 b2/250 C3/150
        // perdata order:  100/A1 100/b2 150/C3 200/A1 250/b2 300/A1
        for (const Key &k :
             {Key{"A1", 100}, Key{"A1", 200}, Key{"A1", 300}, Key{"b2", 100}, Key{"b2", 250}, Key{"C3", 150}})
            addIndice(k.prodotto, k.data, k.data / 10);
    }
};

TEST_F(TableRecordset, SeekWithEachComparisonOnATwoFieldKey)
{
    struct Case {
        const char *index;
        const char *op;
        std::vector<Value> key;
        const char *expected;
    };
    // A key may give fewer values than the index has fields, and then stands for its whole group.
    // "<=" with C3 includes the group and finds C3/150, while "<" with C3 stops before it and
    // finds b2/250. In the perdata rows "zzzz" sorts after every product loaded here, so 200 with
    // "zzzz" lies just past 200/A1 and "<=" lands on that row.
    const Case cases[] = {
        {"primaria", "=", {"A1", 200}, "A1/200"},
        {"primaria", "=", {"B2", 100}, "b2/100"}, // text keys compare without regard to case
        {"primaria", "=", {"A1", 150}, "noMatch"},
        {"primaria", "=", {"b2"}, "b2/100"}, // a partial key finds the first of its group
        {"primaria", ">=", {"A1", 150}, "A1/200"},
        {"primaria", ">=", {"a1", 300}, "A1/300"},
        {"primaria", ">=", {"B"}, "b2/100"}, // prefix of a text key
        {"primaria", ">", {"A1", 300}, "b2/100"},
        {"primaria", ">", {"C3", 150}, "noMatch"},
        {"primaria", "<=", {"b2", 200}, "b2/100"},
        {"primaria", "<=", {"B2", 50}, "A1/300"}, // lands on another product's row
        {"primaria", "<=", {"C3"}, "C3/150"},
        {"primaria", "<", {"b2", 250}, "b2/100"},
        {"primaria", "<", {"C3"}, "b2/250"},
        {"primaria", "<", {"A1", 100}, "noMatch"},
        {"perdata", "<=", {200, "zzzz"}, "A1/200"}, // the last row at or before a date
        {"perdata", "<=", {260, "zzzz"}, "b2/250"},
        {"perdata", "<=", {99, "zzzz"}, "noMatch"},
        {"perdata", ">=", {150, ""}, "C3/150"},
        {"perdata", "=", {100}, "A1/100"},
        {"perdata", ">", {300}, "noMatch"},
    };
    Recordset rs = ws.indici().openRecordset(QStringLiteral("Indici"));
    for (const Case &c : cases) {
        DAO_CASE(std::string(c.index) + " " + c.op + " " + Value(c.key.front()).toString().toStdString());
        // Set again for each case because the table switches between the two indexes.
        rs.setIndex(QString::fromLatin1(c.index));
        rs.seek(QString::fromLatin1(c.op), c.key);
        EXPECT_EQ(describe(rs), QString::fromLatin1(c.expected));
        // A seek that finds nothing leaves the recordset at its end, so both flags must agree and
        // no stale row can be read.
        EXPECT_EQ(rs.eof(), rs.noMatch());
        if (rs.noMatch()) {
            EXPECT_EQ(errorOf([&] { rs.field(0); }), dao::err::NoCurrentRecord);
        }
    }
}

// Moving past the last row is allowed once and sets eof; another moveNext from there is an error.
// The start behaves the same way with bof and movePrevious, and from either end one step back
// returns to the nearest row.
TEST_F(TableRecordset, WalksForwardAndBackwardFromASeek)
{
    Recordset rs = ws.work().openRecordset(QStringLiteral("Indici"));
    rs.setIndex(QStringLiteral("primaria"));
    rs.seek(QStringLiteral(">="), QStringLiteral("A1"), 200);
    QStringList forward;
    for (; !rs.eof(); rs.moveNext())
        forward << describe(rs);
    EXPECT_EQ(forward, QStringList({"A1/200", "A1/300", "b2/100", "b2/250", "C3/150"}));
    EXPECT_EQ(errorOf([&] { rs.moveNext(); }), dao::err::NoCurrentRecord);
    rs.movePrevious(); // from the end, back onto the last row
    EXPECT_EQ(describe(rs), QStringLiteral("C3/150"));

    // From here on the order is by date. The seek lands on 150/C3, and the rows before it are
    // 100/b2 and 100/A1.
    rs.setIndex(QStringLiteral("perdata"));
    rs.seek(QStringLiteral("<="), 150, QStringLiteral("zzzz"));
    QStringList backward;
    for (; !rs.bof(); rs.movePrevious())
        backward << describe(rs);
    EXPECT_EQ(backward, QStringList({"C3/150", "b2/100", "A1/100"}));
    EXPECT_EQ(errorOf([&] { rs.movePrevious(); }), dao::err::NoCurrentRecord);
    rs.moveNext();
    EXPECT_EQ(describe(rs), QStringLiteral("A1/100"));
    // The last row depends on the index: 300/A1 by date, where primaria would give C3/150.
    rs.moveLast();
    EXPECT_EQ(describe(rs), QStringLiteral("A1/300"));
}

TEST_F(TableRecordset, OpensOnTheFirstRowAndReportsAnEmptyTable)
{
    Recordset rs = ws.work().openRecordset(QStringLiteral("Indici"));
    EXPECT_FALSE(rs.eof());
    EXPECT_FALSE(rs.bof());
    EXPECT_EQ(rs.recordCount(), 6);
    EXPECT_EQ(rs.index(), QString());
    EXPECT_EQ(describe(rs), QStringLiteral("A1/100")); // insertion order without an index

    // The lower-case name still finds Clienti. An empty table is at its start and its end at once,
    // and both reading and moving are errors.
    Recordset empty = ws.work().openRecordset(QStringLiteral("clienti"));
    EXPECT_TRUE(empty.eof());
    EXPECT_TRUE(empty.bof());
    EXPECT_EQ(empty.recordCount(), 0);
    EXPECT_EQ(errorOf([&] { empty.field(QStringLiteral("CliCodice")); }), dao::err::NoCurrentRecord);
    EXPECT_EQ(errorOf([&] { empty.moveNext(); }), dao::err::NoCurrentRecord);
}

// Walking matches SQLite's own order over many rows, with Nulls and equal keys in the index,
// in both directions and across the read-ahead batches.
TEST_F(TableRecordset, WalkingMatchesIndexOrderWithNullsAndEqualKeys)
{
    // The index is created as T_ab but selected as "ab", without the table's name in front.
    ws.work().runScript(QStringLiteral(
        "CREATE TABLE T (a TEXT(5) COLLATE NOCASE, b INTEGER, n INTEGER); CREATE INDEX T_ab ON T (a, b);"));
    // A fixed seed gives the same rows on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    const QStringList texts = {"x", "X", "y", "abc", "ABD"};
    // One transaction around the 300 inserts saves a commit to disk for each. It needs the
    // explicit commit below, since a Transaction that goes out of scope without one rolls back.
    dao::Transaction fill(ws);
    for (int i = 0; i < 300; ++i) {
        // With x and X equal, a has four texts plus Null and b has four numbers plus Null. That is
        // at most 25 different keys for 300 rows, so long runs of equal keys are certain.
        const Value a = rng() % 6 == 0 ? Value::null() : Value(texts[rng() % texts.size()]);
        const Value b = rng() % 5 == 0 ? Value::null() : Value(int(rng() % 4));
        ws.work().execute(QStringLiteral("INSERT INTO T VALUES (?, ?, ?)"), {a, b, i});
    }
    fill.commit();
    QList<long long> expected;
    // The rowid settles the order of equal keys, as it does inside an SQLite index. Without it the
    // reference order would be open for the duplicates.
    Recordset q = ws.work().openRecordset(QStringLiteral("SELECT n FROM T ORDER BY a, b, rowid"),
                                          dao::RecordsetType::Snapshot);
    for (; !q.eof(); q.moveNext())
        expected << q.field(0).toLong();

    Recordset rs = ws.work().openRecordset(QStringLiteral("T"));
    rs.setIndex(QStringLiteral("ab"));
    QList<long long> forward, backward;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        forward << rs.field(QStringLiteral("n")).toLong();
    // Rows arrive last to first and are prepended, so the list can be compared with the same
    // expected order.
    for (rs.moveLast(); !rs.bof(); rs.movePrevious())
        backward.prepend(rs.field(QStringLiteral("n")).toLong());
    EXPECT_EQ(forward, expected);
    EXPECT_EQ(backward, expected);

    // Turning back in the middle of a walk.
    rs.moveFirst();
    // Forty moves from expected[0] reach expected[40], so one step back must give expected[39],
    // even if rows further ahead were already read.
    for (int i = 0; i < 40; ++i)
        rs.moveNext();
    rs.movePrevious();
    EXPECT_EQ(rs.field(QStringLiteral("n")).toLong(), expected[39]);
}

// The recordset stands on A1/200 with later rows possibly read already. The insert and the delete
// both fall within that stretch, so the walk must discard what it read ahead: A1/250 appears and
// b2/100 does not.
TEST_F(TableRecordset, SeesWritesMadeElsewhereWhileWalking)
{
    Recordset rs = ws.work().openRecordset(QStringLiteral("Indici"));
    rs.setIndex(QStringLiteral("primaria"));
    rs.seek(QStringLiteral("="), QStringLiteral("A1"), 100);
    rs.moveNext(); // reads ahead
    addIndice(QStringLiteral("A1"), 250, 1);
    ws.work().execute(QStringLiteral("DELETE FROM Indici WHERE IndProdotto = 'b2' AND IndData = 100"));
    QStringList seen;
    for (; !rs.eof(); rs.moveNext())
        seen << describe(rs);
    EXPECT_EQ(seen, QStringList({"A1/200", "A1/250", "A1/300", "b2/250", "C3/150"}));
}

// Follows one recordset through adding, correcting, editing and deleting. A refused setField or
// update leaves the pending edit open, so the same edit can go on with a better value.
TEST_F(TableRecordset, AddNewEditRemoveAndTheirErrors)
{
    Recordset rs = ws.dati().openRecordset(QStringLiteral("Clienti"));
    rs.setIndex(QStringLiteral("primaria"));
    EXPECT_EQ(errorOf([&] { rs.setField(QStringLiteral("CliRagsoc"), QStringLiteral("X")); }),
              dao::err::UpdateWithoutEdit);
    EXPECT_EQ(errorOf([&] { rs.update(); }), dao::err::UpdateWithoutEdit);

    rs.addNew();
    EXPECT_EQ(rs.editMode(), dao::EditMode::AddNew);
    EXPECT_EQ(rs.field(QStringLiteral("clisesso")).toString(), QStringLiteral("M")); // the column's default
    rs.setField(QStringLiteral("CliCodice"), 10);
    rs.setField(QStringLiteral("CLIRAGSOC"), QStringLiteral("ROSSI MARIO"));
    rs.setField(QStringLiteral("CliNatoIl"), Value::date(20000));
    rs.update();
    const dao::Bookmark rossi = rs.lastModified();

    // Reuses key 10 on purpose. After the refusal only the key is changed to 11, and the second
    // update stores the row.
    rs.addNew();
    rs.setField(QStringLiteral("CliCodice"), 10);
    EXPECT_EQ(errorOf([&] { rs.update(); }), dao::err::DuplicateKey);
    EXPECT_EQ(rs.editMode(), dao::EditMode::AddNew); // still pending: the screen may correct it
    rs.setField(QStringLiteral("CliCodice"), 11);
    // Fields can be set by position as well as by name.
    rs.setField(5, QStringLiteral("nota lunga"));
    rs.update();
    EXPECT_EQ(count(QStringLiteral("Clienti")), 2);

    struct Bad {
        const char *field;
        Value value;
        int error;
    };
    const Bad bad[] = {
        {"CliCap", QStringLiteral("123456"), dao::err::FieldTooSmall},
        {"CliEta", 300, dao::err::NumericOverflow},
        {"CliEta", QStringLiteral("abc"), dao::err::DataTypeConversion},
        {"CliCodice", QStringLiteral(""), dao::err::DataTypeConversion},
        {"CliNessuno", 1, dao::err::ItemNotFound},
    };
    // Returns to the first customer by the bookmark taken after its update. The edit then stays
    // open across the refused values in the loop.
    rs.setBookmark(rossi);
    rs.edit();
    for (const Bad &b : bad) {
        DAO_CASE(b.field);
        EXPECT_EQ(errorOf([&] { rs.setField(QString::fromLatin1(b.field), b.value); }), b.error);
    }
    // Numeric text is converted for a number field. The Null in the next line is accepted by
    // setField and refused only by update, when the whole row is written.
    rs.setField(QStringLiteral("CliEta"), QStringLiteral("55"));
    rs.setField(QStringLiteral("CliCodice"), Value::null());
    EXPECT_EQ(errorOf([&] { rs.update(); }), dao::err::NullNotAllowed);
    // Drops the pending values, including the Null key, so the next edit starts from the stored
    // row.
    rs.cancelUpdate();
    rs.edit();
    // The fraction is rounded to fit the whole-number field, so 55.4 is stored as 55.
    rs.setField(QStringLiteral("CliEta"), 55.4);
    rs.update();
    EXPECT_EQ(rs.field(QStringLiteral("CliRagsoc")).toString(),
              QStringLiteral("ROSSI MARIO")); // stays current
    EXPECT_EQ(rs.field(QStringLiteral("CliEta")).toLong(), 55);
    EXPECT_EQ(rs.field(QStringLiteral("CliNatoIl")).type(), Value::Type::Date);
    EXPECT_EQ(rs.field(QStringLiteral("CliNatoIl")).toDouble(), 20000);

    rs.seek(QStringLiteral("="), 10);
    rs.remove();
    EXPECT_EQ(errorOf([&] { rs.field(0); }), dao::err::RecordDeleted);
    rs.moveNext(); // carries on from where the deleted row was
    EXPECT_EQ(rs.field(QStringLiteral("CliCodice")).toLong(), 11);
    EXPECT_EQ(count(QStringLiteral("Clienti")), 1);
}

// Wrong calls must raise a specific error rather than find nothing. The key with three values is
// refused because primaria has two fields, and a SELECT cannot be opened as a table.
TEST_F(TableRecordset, RefusesWhatATableRecordsetCannotDo)
{
    Recordset rs = ws.work().openRecordset(QStringLiteral("Indici"));
    EXPECT_EQ(errorOf([&] { rs.seek(QStringLiteral("="), QStringLiteral("A1")); }), dao::err::NoCurrentIndex);
    EXPECT_EQ(errorOf([&] { rs.setIndex(QStringLiteral("nessuno")); }), dao::err::IndexNotFound);
    // Index names ignore case, and index() answers with the lower-case name, not the spelling
    // passed in.
    rs.setIndex(QStringLiteral("PRIMARIA"));
    EXPECT_EQ(rs.index(), QStringLiteral("primaria"));
    EXPECT_EQ(errorOf([&] { rs.seek(QStringLiteral("=>"), QStringLiteral("A1")); }),
              dao::err::InvalidArgument);
    EXPECT_EQ(errorOf([&] {
                  rs.seek(QStringLiteral("="), {QStringLiteral("A1"), 1, 2});
              }),
              dao::err::InvalidArgument);
    EXPECT_EQ(errorOf([&] { ws.work().openRecordset(QStringLiteral("Nessuna")); }), dao::err::TableNotFound);
    EXPECT_EQ(errorOf([&] {
                  ws.work().openRecordset(QStringLiteral("SELECT * FROM Indici"), dao::RecordsetType::Table);
              }),
              dao::err::InvalidArgument);
}

// A recordset left on a row between user actions must not lock out writers: the schema work of
// this connection, or another operator's program writing the shared indices file.
TEST_F(TableRecordset, APositionedRecordsetLocksNobodyOut)
{
    Recordset rs = ws.indici().openRecordset(QStringLiteral("Indici"));
    rs.setIndex(QStringLiteral("primaria"));
    rs.seek(QStringLiteral(">="), QStringLiteral("A1"));
    rs.moveNext();

    ws.work().runScript(QStringLiteral("CREATE TABLE Scratch (a); DROP TABLE Scratch;"));
    ws.dati().deleteTable(QStringLiteral("TabCambi"));

    // Opens the shared file alone on a second connection. The short busy timeout turns a lock
    // still held by the walking recordset into a quick failure.
    dao::Workspace other;
    other.openWork(dir.file(QStringLiteral("IndiciDV.mdb")));
    other.setBusyTimeout(50);
    rs.moveNext(); // A1/300, read through a statement still open
    // The user's pause: the event loop waits for input once.
    QEventLoop idle;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &idle,
                     &QEventLoop::quit);
    // Returns when the dispatcher is about to wait for events, the point at which the read lock on
    // the file has to be gone.
    idle.exec();
    other.work().execute(QStringLiteral("INSERT INTO Indici (IndProdotto, IndData) VALUES ('A1', 400)"));
    other.close();

    QStringList rest;
    // The walk resumes after A1/300, and the first row it meets is the A1/400 just written by the
    // other connection. This holds only if it reads the file again from its last key.
    for (rs.moveNext(); !rs.eof(); rs.moveNext())
        rest << describe(rs);
    EXPECT_EQ(rest, QStringList({"A1/400", "b2/100", "b2/250", "C3/150"}));
}

// A recordset may outlive its workspace. Its calls, and those of a handle taken after the close,
// must then raise an error rather than reach the closed connection.
TEST_F(TableRecordset, ClosingTheWorkspaceInvalidatesItsRecordsets)
{
    Recordset rs = ws.work().openRecordset(QStringLiteral("Indici"));
    ws.close();
    EXPECT_EQ(errorOf([&] { rs.moveNext(); }), 3420);
    EXPECT_EQ(errorOf([&] { ws.work().execute(QStringLiteral("DELETE FROM Indici")); }), 3420);
}

// Nulls sort first in an index; a seek may give Null as a key value.
TEST_F(TableRecordset, SeekWithNullsInKeysAndRows)
{
    // The rows are inserted out of order, and n is each row's place in the index, from 0 for two
    // Nulls to 5 for y/0.
    ws.work().runScript(
        QStringLiteral("CREATE TABLE T (a TEXT(5) COLLATE NOCASE, b INTEGER, n INTEGER);"
                       "CREATE INDEX T_ab ON T (a, b);"
                       "INSERT INTO T VALUES ('y', 0, 5), ('x', 2, 4), ('X', 1, 3), ('x', NULL, 2),"
                       "                     (NULL, 1, 1), (NULL, NULL, 0);"));
    const Value null = Value::null();
    struct Case {
        const char *op;
        std::vector<Value> key;
        int expected; // n of the row found, -1 for no match
    };
    // In SQL a comparison with Null is neither true nor false, so Null keys need their own
    // handling. ">" with Null skips both rows whose a is Null and finds n = 2; "<" with x and 1
    // falls back on x with Null, also n = 2; "<" with Null has nothing before it.
    const Case cases[] = {
        {"=", {null}, 0},      {"=", {"x", null}, 2},  {">=", {null}, 0},  {">", {null}, 2},
        {"<=", {"x"}, 4},      {"<", {"x"}, 1},        {"<", {"x", 1}, 2}, {"<=", {"x", null}, 2},
        {"<", {"x", null}, 1}, {">", {"X", 1}, 4},     {">", {"x", 2}, 5}, {"<", {null}, -1},
        {"<=", {null, 0}, 0},  {">=", {"x", null}, 2}, {">", {"y"}, -1},
    };
    Recordset rs = ws.work().openRecordset(QStringLiteral("T"));
    rs.setIndex(QStringLiteral("ab"));
    for (const Case &c : cases) {
        DAO_CASE(std::string(c.op) + " " + std::to_string(c.key.size()) + " values, expecting " +
                 std::to_string(c.expected));
        rs.seek(QString::fromLatin1(c.op), c.key);
        EXPECT_EQ(rs.noMatch() ? -1 : rs.field(QStringLiteral("n")).toLong(), c.expected);
    }
    // Both walks start at n = 2, beside the boundary between Null and text, and one crosses it
    // going backward.
    rs.seek(QStringLiteral("<"), QStringLiteral("x"), 1);
    QList<long long> back;
    for (; !rs.bof(); rs.movePrevious())
        back << rs.field(QStringLiteral("n")).toLong();
    EXPECT_EQ(back, QList<long long>({2, 1, 0}));
    rs.seek(QStringLiteral(">"), null);
    QList<long long> forward;
    for (; !rs.eof(); rs.moveNext())
        forward << rs.field(QStringLiteral("n")).toLong();
    EXPECT_EQ(forward, QList<long long>({2, 3, 4, 5}));
}
