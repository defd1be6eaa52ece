/*
 * Exercises recordsets opened from SQL text against a small client table, comparing what the
 * snapshot, dynaset and table kinds show and which writes they accept. The fixture stores three
 * clients before each test, and the expected lists and counts start from those rows. Tests open
 * recordsets through the workspace's database handles, move and edit them, then often read the
 * table back through a separate snapshot. Expected failures go through errorOf, which turns a
 * thrown error into a number to compare.
 */
#include "DaoFixture.h"

using dao::Error;
using dao::Recordset;
using dao::RecordsetType;
using dao::Value;

class QueryRecordset : public DaoFixture
{
  protected:
    void SetUp() override
    {
        // Overriding SetUp replaces the base version, so it has to be called by hand, and before
        // the clients are added.
        DaoFixture::SetUp();
        addCliente(1, QStringLiteral("ROSSI"));
        addCliente(2, QStringLiteral("BIANCHI"));
        addCliente(3, QStringLiteral("VERDI"));
    }
};

// After another write changes one row, deletes one and adds one, each kind shows what it should.
TEST_F(QueryRecordset, EachKindAfterAnotherWrite)
{
    const QString sql =
        QStringLiteral("SELECT CliCodice, CliRagsoc FROM Clienti WHERE CliCodice <= ? ORDER BY CliCodice");
    // The bound 9 is above the highest code stored, so client 4, added later, also satisfies the
    // query. Its absence from the dynaset then shows that membership was fixed at opening, not
    // that the filter excluded it.
    Recordset snapshot = ws.work().openRecordset(sql, RecordsetType::Snapshot, {9});
    Recordset dynaset = ws.work().openRecordset(sql, RecordsetType::Dynaset, {9});
    Recordset table = ws.dati().openRecordset(QStringLiteral("Clienti"));
    table.setIndex(QStringLiteral("primaria"));

    // These writes go through other calls than the three open recordsets, which learn of them only
    // by what they read later.
    ws.work().execute(QStringLiteral("UPDATE Clienti SET CliRagsoc = 'ROSSI ANNA' WHERE CliCodice = 1"));
    ws.work().execute(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = 2"));
    addCliente(4, QStringLiteral("NERI"));

    // A row that cannot be read is listed as its error number, such as #3167, so one deleted row
    // does not end the walk and the rows after it are still checked.
    auto names = [](Recordset &rs) {
        QStringList out;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            try {
                out << rs.field(QStringLiteral("CliRagsoc")).toString();
            } catch (const Error &e) {
                out << QStringLiteral("#%1").arg(e.number());
            }
        }
        return out;
    };
    EXPECT_EQ(names(snapshot), QStringList({"ROSSI", "BIANCHI", "VERDI"}));
    EXPECT_EQ(snapshot.recordCount(), 3);
    EXPECT_EQ(names(dynaset), QStringList({"ROSSI ANNA", "#3167", "VERDI"})); // members fixed, values live
    // The table kind follows its index over the live rows: client 2 is gone without leaving a gap
    // and client 4 comes last.
    EXPECT_EQ(names(table), QStringList({"ROSSI ANNA", "VERDI", "NERI"}));

    // Editing or deleting a row another write removed says so instead of doing nothing.
    dynaset.moveFirst();
    // Moving onto the deleted row of client 2 succeeds; the error comes when the row is used.
    dynaset.moveNext();
    EXPECT_EQ(errorOf([&] { dynaset.edit(); }), dao::err::RecordDeleted);
    table.seek(QStringLiteral("="), 3);
    table.edit();
    // The row disappears between edit and update. Setting a field still works because the value
    // waits in the pending edit, and the loss is reported when update tries to write it.
    ws.work().execute(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = 3"));
    table.setField(QStringLiteral("CliRagsoc"), QStringLiteral("VERDI LUCA"));
    EXPECT_EQ(errorOf([&] { table.update(); }), dao::err::RecordDeleted);
    // The failed update leaves the edit to be cancelled, so that remove is then tried on the
    // missing row with no edit pending.
    table.cancelUpdate();
    EXPECT_EQ(errorOf([&] { table.remove(); }), dao::err::RecordDeleted);
}

TEST_F(QueryRecordset, DynasetWritesGoToItsTable)
{
    // The table has an alias and one column is computed, so writes must be traced back to Clienti
    // and its real columns. The bound 2 selects clients 2 and 3.
    Recordset rs =
        ws.work().openRecordset(QStringLiteral("SELECT c.CliCodice, c.CliRagsoc, length(c.CliRagsoc) AS l "
                                               "FROM Clienti AS c WHERE c.CliCodice >= ?"),
                                RecordsetType::Dynaset, {2});
    EXPECT_EQ(rs.recordCount(), 2);
    rs.edit();
    rs.setField(QStringLiteral("CliRagsoc"), QStringLiteral("BIANCO"));
    // The refused column does not end the edit: the update that follows still writes BIANCO.
    EXPECT_EQ(errorOf([&] { rs.setField(QStringLiteral("l"), 3); }), 3164); // a computed column
    rs.update();
    EXPECT_EQ(rs.field(QStringLiteral("cliragsoc")).toString(), QStringLiteral("BIANCO"));
    rs.addNew();
    rs.setField(QStringLiteral("CliCodice"), 8);
    rs.setField(QStringLiteral("CliRagsoc"), QStringLiteral("GIALLI"));
    rs.update();
    EXPECT_EQ(rs.recordCount(), 3); // the new row joins the dynaset
    rs.moveLast();
    EXPECT_EQ(rs.field(QStringLiteral("CliRagsoc")).toString(), QStringLiteral("GIALLI"));
    // The current row is the added client 8, so the table ends with its three original clients,
    // one of them renamed.
    rs.remove();

    Recordset check = ws.work().openRecordset(
        QStringLiteral("SELECT CliRagsoc FROM Clienti ORDER BY CliCodice"), RecordsetType::Snapshot);
    // A newly opened recordset already stands on its first row, so the loop needs no moveFirst.
    QStringList all;
    for (; !check.eof(); check.moveNext())
        all << check.field(0).toString();
    EXPECT_EQ(all, QStringList({"ROSSI", "BIANCO", "VERDI"}));
}

TEST_F(QueryRecordset, ReadOnlyKindsRefuseWrites)
{
    struct Case {
        const char *sql;
        RecordsetType type;
    };
    // The first case is read-only by its type. The other two ask for a dynaset, but a DISTINCT or
    // grouped row may stand for several table rows, so there is no single row to write to.
    const Case cases[] = {
        {"SELECT * FROM Clienti", RecordsetType::Snapshot},
        {"SELECT DISTINCT CliRagsoc FROM Clienti", RecordsetType::Dynaset},
        {"SELECT CliRagsoc, count(*) FROM Clienti GROUP BY CliRagsoc", RecordsetType::Dynaset},
    };
    for (const Case &c : cases) {
        DAO_CASE(c.sql);
        Recordset rs = ws.work().openRecordset(QString::fromLatin1(c.sql), c.type);
        EXPECT_EQ(errorOf([&] { rs.edit(); }), dao::err::CantUpdateReadOnly);
        EXPECT_EQ(errorOf([&] { rs.addNew(); }), dao::err::CantUpdateReadOnly);
        EXPECT_EQ(errorOf([&] { rs.remove(); }), dao::err::CantUpdateReadOnly);
        EXPECT_EQ(errorOf([&] { rs.seek(QStringLiteral("="), 1); }), dao::err::OperationNotSupported);
    }
}

TEST_F(QueryRecordset, FieldsByNameAndPositionWithDeclaredSizes)
{
    Recordset rs = ws.work().openRecordset(
        QStringLiteral(
            "SELECT Clienti.CliCodice, CliRagsoc, CliNatoIl, 'x' AS Lettera FROM Clienti ORDER BY 1"),
        RecordsetType::Snapshot);
    // Positions count from zero in SELECT order, so CliRagsoc is 1 and Lettera is 3. Names match
    // in any letter case, with or without the table in front.
    ASSERT_EQ(rs.fieldCount(), 4);
    EXPECT_EQ(rs.fieldInfo(1).name, QStringLiteral("CliRagsoc"));
    EXPECT_EQ(rs.fieldInfo(1).type, dao::FieldType::Text);
    EXPECT_EQ(rs.fieldInfo(1).size, 35);
    EXPECT_EQ(rs.fieldInfo(QStringLiteral("clinatoil")).type, dao::FieldType::Date);
    EXPECT_EQ(rs.fieldIndex(QStringLiteral("LETTERA")), 3);
    EXPECT_EQ(rs.fieldIndex(QStringLiteral("clienti.cliragsoc")), 1);
    // Looking up the index of an unknown name gives -1, whereas reading a field by that name
    // throws.
    EXPECT_EQ(rs.fieldIndex(QStringLiteral("manca")), -1);
    EXPECT_EQ(rs[0].toLong(), 1);
    EXPECT_EQ(rs[QStringLiteral("CLIRAGSOC")].toString(), QStringLiteral("ROSSI"));
    EXPECT_TRUE(rs.field(2).isNull());
    EXPECT_EQ(errorOf([&] { rs.field(9); }), dao::err::ItemNotFound);
    EXPECT_EQ(errorOf([&] { rs.field(QStringLiteral("manca")); }), dao::err::ItemNotFound);
}

TEST_F(QueryRecordset, EmptyResultAndMovingPastTheEnds)
{
    // With no type given, a SELECT opens as a dynaset. With no rows, eof and bof are both true and
    // any move forward is an error.
    Recordset rs = ws.work().openRecordset(QStringLiteral("SELECT * FROM Clienti WHERE CliCodice > 99"));
    EXPECT_EQ(rs.type(), RecordsetType::Dynaset);
    EXPECT_TRUE(rs.eof());
    EXPECT_TRUE(rs.bof());
    EXPECT_EQ(rs.recordCount(), 0);
    EXPECT_EQ(errorOf([&] { rs.moveNext(); }), dao::err::NoCurrentRecord);

    Recordset all = ws.work().openRecordset(
        QStringLiteral("SELECT CliCodice FROM Clienti ORDER BY CliCodice"), RecordsetType::Snapshot);
    all.moveLast();
    all.moveNext();
    EXPECT_TRUE(all.eof());
    // One step beyond either end is allowed and can be undone: from eof, movePrevious returns to
    // client 3. A further step from bof throws.
    all.movePrevious();
    EXPECT_EQ(all.field(0).toLong(), 3);
    all.moveFirst();
    all.movePrevious();
    EXPECT_TRUE(all.bof());
    EXPECT_EQ(errorOf([&] { all.movePrevious(); }), dao::err::NoCurrentRecord);
}

// The rows of a plain query on one table, or on the first table of a join, can be edited.
TEST_F(QueryRecordset, DynasetsEditTheFirstTableOfTheirQuery)
{
    // A single currency row makes the join on 1 = 1 give exactly one row for client 2; a second
    // would double it and fail the count below.
    ws.work().execute(QStringLiteral("INSERT INTO TabCambi VALUES ('USD', 1, 1)"));
    // Several of these queries do not select CliCodice, yet the update must still find client 2.
    // They also vary brackets, schema prefix, alias, letter case and a nested SELECT.
    const char *queries[] = {
        "SELECT * FROM Clienti WHERE CliCodice = 2",
        "SELECT c.* FROM Clienti c WHERE c.CliCodice = 2",
        "SELECT CliRagsoc FROM [Clienti] WHERE CliCodice = 2",
        "SELECT CliRagsoc FROM main.Clienti AS x WHERE x.CliCodice = 2",
        "SELECT Clienti.CliRagsoc, TabCambi.CmbMoneta FROM Clienti INNER JOIN TabCambi ON 1 = 1 "
        "WHERE Clienti.CliCodice = 2",
        "select cliragsoc from clienti where (clicodice) in (select 2)",
    };
    int n = 0;
    for (const char *sql : queries) {
        DAO_CASE(sql);
        Recordset rs = ws.work().openRecordset(QString::fromLatin1(sql), RecordsetType::Dynaset);
        ASSERT_EQ(rs.recordCount(), 1);
        // The name changes on every pass, NOME 1, NOME 2 and so on, so a value left by the
        // previous query cannot pass for a successful update.
        const QString name = QStringLiteral("NOME %1").arg(++n);
        rs.edit();
        rs.setField(QStringLiteral("CliRagsoc"), name);
        rs.update();
        Recordset check = ws.work().openRecordset(
            QStringLiteral("SELECT CliRagsoc FROM Clienti WHERE CliCodice = 2"), RecordsetType::Snapshot);
        EXPECT_EQ(check.field(0).toString(), name);
        // Still three rows, so the edit changed the row in place and did not insert another.
        EXPECT_EQ(count(QStringLiteral("Clienti")), 3);
    }
}
