/*
 * Checks the cursor that walks a query's rows one at a time. A snapshot of the same query serves
 * as the reference for types, values and field lookup; further tests cover the ends of the walk, a
 * closed cursor, bad statements, and writes to another table between two steps. The rows come from
 * a fixture that extends the shared four-file one and must run its set-up first.
 */
#include "DaoFixture.h"

#include <optional>

using dao::Cursor;
using dao::RecordsetType;
using dao::Value;

class CursorFixture : public DaoFixture
{
  protected:
    void SetUp() override
    {
        DaoFixture::SetUp();
        // Repeated texts, a Null, a date, a number stored as text and a non-ASCII name.
        ws.work().execute(
            QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc, CliCap, CliEta, CliNatoIl, "
                           "CliNote) VALUES (1, 'ROSSI', '20100', 40, 30000, NULL), "
                           "(2, 'ROSSI', '20100', NULL, 30000.5, 'x'), "
                           "(3, 'PERÒ', '20100', 7, NULL, '12,5'), (4, 'PERÒ', NULL, 7, 1, ' ')"));
    }
};

// Every field of every row reads as a snapshot of the same query reads it: same type, same value.
TEST_F(CursorFixture, ReadsAsASnapshot)
{
    const QString sql =
        QStringLiteral("SELECT CliCodice, CliRagsoc, CliCap, CliEta, CliNatoIl, CliNote, "
                       "CliRagsoc AS Nome FROM Clienti WHERE CliCodice >= ? ORDER BY CliCodice");
    dao::Recordset snapshot = ws.work().openRecordset(sql, RecordsetType::Snapshot, {1});
    Cursor cursor = ws.work().openCursor(sql, {1});
    ASSERT_EQ(cursor.fieldCount(), snapshot.fieldCount());
    int rows = 0;
    // Both walks advance together, but the loop ends on the snapshot alone. The check inside
    // catches a cursor that stops early, the one after the loop a cursor with rows left over.
    for (; !snapshot.eof(); snapshot.moveNext(), cursor.moveNext(), ++rows) {
        ASSERT_FALSE(cursor.eof());
        for (int i = 0; i < snapshot.fieldCount(); ++i) {
            const Value a = snapshot.field(i);
            const Value b = cursor.field(i);
            EXPECT_EQ(a.type(), b.type()) << "row " << rows << " field " << i;
            EXPECT_EQ(a.isNull() ? QString() : a.toString(), b.isNull() ? QString() : b.toString())
                << "row " << rows << " field " << i;
        }
    }
    EXPECT_EQ(rows, 4);
    EXPECT_TRUE(cursor.eof());

    // Besides the plain name, this tries another case, an alias, a name qualified by its table and
    // one that does not exist; the snapshot's answer is the expected one for each.
    for (const QString &name :
         {QStringLiteral("CliRagsoc"), QStringLiteral("cliragsoc"), QStringLiteral("Nome"),
          QStringLiteral("Clienti.CliCap"), QStringLiteral("Manca")})
        EXPECT_EQ(cursor.fieldIndex(name), snapshot.fieldIndex(name)) << name.toStdString();
}

TEST_F(CursorFixture, WalksForwardOnly)
{
    const QString sql =
        QStringLiteral("SELECT CliCodice FROM Clienti WHERE CliCodice > ? ORDER BY CliCodice");
    // The highest code is 4, so this cursor starts at its end, where both reading and moving raise
    // an error.
    Cursor none = ws.work().openCursor(sql, {9});
    EXPECT_TRUE(none.eof());
    EXPECT_EQ(errorOf([&] { none.field(0); }), dao::err::NoCurrentRecord);
    EXPECT_EQ(errorOf([&] { none.moveNext(); }), dao::err::NoCurrentRecord);

    Cursor two = ws.work().openCursor(sql, {2});
    EXPECT_EQ(two.field(0).toLong(), 3);
    EXPECT_EQ(errorOf([&] { two.field(1); }), dao::err::ItemNotFound);
    two.close();
    EXPECT_FALSE(two.isOpen());
    EXPECT_EQ(errorOf([&] { two.eof(); }), 3420);

    // A cursor needs its parameters at opening and a statement that returns rows, so the DELETE is
    // refused.
    EXPECT_EQ(errorOf([&] { ws.work().openCursor(sql); }), dao::err::TooFewParameters);
    EXPECT_EQ(errorOf([&] { ws.work().openCursor(QStringLiteral("DELETE FROM Clienti")); }),
              dao::err::InvalidArgument);
}

// Writing another table while the rows are walked: the walk goes on and the writes stay.
TEST_F(CursorFixture, OtherTablesWrittenMeanwhile)
{
    for (const bool inTransaction : {false, true}) {
        std::optional<dao::Transaction> t;
        if (inTransaction) t.emplace(ws);
        Cursor c = ws.work().openCursor(QStringLiteral("SELECT CliCodice FROM Clienti ORDER BY CliCodice"));
        long long sum = 0;
        for (; !c.eof(); c.moveNext()) {
            sum += c.field(0).toLong();
            ws.work().execute(QStringLiteral("INSERT INTO PrtCorpo (CNumero1) VALUES (?)"), {c.field(0)});
        }
        c.close();
        if (t) t->commit();
        // The codes 1 to 4 add up to 10. Each pass also inserts four rows, so the two passes leave
        // 8 in PrtCorpo.
        EXPECT_EQ(sum, 10);
    }
    EXPECT_EQ(count(QStringLiteral("PrtCorpo")), 8);
}
