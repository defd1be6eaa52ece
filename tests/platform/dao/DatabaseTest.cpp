/*
 * Exercises running statements on a database of the workspace: inserts that fail or skip rows,
 * work put off until a table is used, error numbers, table definitions and schema scripts. The
 * tests on execution share a fixture in which copying four rows into TabCambi meets exactly one
 * duplicate, so the counts follow from that clash. The tests on deferred work count how often a
 * callback ran and then use the table again, because that use is what sets waiting work off.
 */
#include "DaoFixture.h"
#include "support/QStringPrinter.h"

#include <QStringList>

using dao::Error;
using dao::Value;

// Arrivi has four rows and no unique index; TabCambi starts with the one row that clashes. A full
// copy therefore inserts three rows and refuses one, which would leave TabCambi with 4.
class Execute : public DaoFixture
{
  protected:
    void SetUp() override
    {
        DaoFixture::SetUp();
        ws.work().runScript(QStringLiteral("CREATE TABLE Arrivi (Moneta TEXT(3), Data REAL, Valore REAL);"));
        for (const auto &[moneta, data] : {std::pair{"USD", 100}, {"USD", 200}, {"CHF", 100}, {"GBP", 100}})
            ws.work().execute(QStringLiteral("INSERT INTO Arrivi VALUES (?, ?, 1.5)"), {moneta, data});
        ws.work().execute(
            QStringLiteral("INSERT INTO TabCambi VALUES ('usd', 200, 1.1)")); // clashes with USD/200
    }
    // Every Valore in Arrivi is 1.5, so binding 0 selects all four rows. The parameter also shows
    // that bound values work in an INSERT fed by a SELECT.
    const QString copy =
        QStringLiteral("INSERT INTO TabCambi SELECT Moneta, Data, Valore FROM Arrivi WHERE Valore > ?");
};

TEST_F(Execute, FailOnErrorWritesNothingAndRaises)
{
    // One refused row fails the whole statement: the three rows without a clash are not kept, and
    // just the row from the set-up remains.
    EXPECT_EQ(errorOf([&] { ws.work().execute(copy, {0}); }), dao::err::DuplicateKey);
    EXPECT_EQ(count(QStringLiteral("TabCambi")), 1);
}

TEST_F(Execute, WithoutFailOnErrorSkipsRefusedRows)
{
    // The false turns off failing on a refused row; the result counts the rows really inserted,
    // and 1 + 3 gives the 4 below.
    EXPECT_EQ(ws.work().execute(copy, {0}, false), 3);
    EXPECT_EQ(count(QStringLiteral("TabCambi")), 4);
    // Errors in the statement itself are still raised.
    EXPECT_EQ(errorOf([&] { ws.work().execute(QStringLiteral("INSERT INTO Manca SELECT 1"), {}, false); }),
              dao::err::TableNotFound);
}

TEST_F(Execute, SkippingDuplicatesSkipsExactlyThem)
{
    const dao::InsertCount n = ws.work().executeSkippingDuplicates(copy, {0});
    EXPECT_EQ(n.inserted, 3);
    EXPECT_EQ(n.skipped, 1);
    // By now all four keys are in TabCambi, three from the first run and one from the set-up, so a
    // repeat inserts nothing and skips them all.
    const dao::InsertCount again = ws.work().executeSkippingDuplicates(copy, {0});
    EXPECT_EQ(again.inserted, 0);
    EXPECT_EQ(again.skipped, 4);
    const dao::InsertCount one = ws.work().executeSkippingDuplicates(
        QStringLiteral("INSERT INTO TabCambi (CmbMoneta, CmbData) VALUES (?, ?)"),
        {QStringLiteral("JPY"), 5});
    EXPECT_EQ(one.inserted, 1);

    // Any other refusal writes nothing, not even the rows before it.
    EXPECT_EQ(errorOf([&] {
                  // The first row is valid but the second breaks NOT NULL. That is not a
                  // duplicate, so the statement is undone and Clienti stays empty.
                  ws.work().executeSkippingDuplicates(QStringLiteral(
                      "INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (1, 'A'), (NULL, 'B')"));
              }),
              dao::err::NullNotAllowed);
    EXPECT_EQ(count(QStringLiteral("Clienti")), 0);
    EXPECT_EQ(errorOf([&] { ws.work().executeSkippingDuplicates(QStringLiteral("DELETE FROM Clienti")); }),
              dao::err::InvalidArgument);
}

// Work left until a table is used runs before the first statement that names it, once; a failing
// run raises from that statement and stays to be done.
TEST_F(Execute, DeferredWorkRunsBeforeTheFirstStatementOnItsTable)
{
    const dao::Database w = ws.work();
    int volte = 0;
    bool fallisce = true;
    // The callback holds volte and fallisce by reference, so the test can change what the waiting
    // work will do by setting fallisce later, without deferring it again.
    const long long id = w.deferUntilUsed(QStringLiteral("Arrivi"), [&](const dao::Database &db) {
        ++volte;
        // Its own statements name the table without running it again.
        db.execute(QStringLiteral("DELETE FROM Arrivi WHERE Moneta = 'GBP'"));
        if (fallisce) throw Error(dao::err::InvalidArgument, QStringLiteral("non ora"));
    });
    // Other tables, and names that only begin like it, leave it waiting.
    EXPECT_EQ(count(QStringLiteral("TabCambi")), 1);
    // The text contains Arrivi just as a part of longer words; the table's name has to stand as a
    // whole word to count as a use.
    EXPECT_TRUE(w.firstRow(QStringLiteral("SELECT 'ArriviBis', 'xArrivi'")).has_value());
    EXPECT_EQ(volte, 0);
    EXPECT_TRUE(w.isDeferred(id));

    // The table is matched without regard to case. The callback's error comes out of this SELECT,
    // in place of its result.
    EXPECT_EQ(errorOf([&] { w.firstRow(QStringLiteral("SELECT Count(*) FROM arrivi")); }),
              dao::err::InvalidArgument);
    EXPECT_EQ(volte, 1);
    EXPECT_TRUE(w.isDeferred(id));
    fallisce = false;
    // The retry succeeds and removes the GBP row before the count is taken, so 3 of the 4 rows are
    // seen.
    EXPECT_EQ(count(QStringLiteral("Arrivi")), 3);
    EXPECT_EQ(volte, 2);
    EXPECT_FALSE(w.isDeferred(id));
    EXPECT_EQ(count(QStringLiteral("Arrivi")), 3);
    EXPECT_EQ(volte, 2);
}

// One waits per workspace: a new one on its table replaces it, one on another table runs it
// first; it can be run or dropped at once, and closing drops it undone.
TEST_F(Execute, DeferredWorkIsOnePerWorkspace)
{
    const dao::Database w = ws.work();
    QStringList fatti;
    const auto lavoro = [&fatti](const char *nome) {
        return [&fatti, nome](const dao::Database &) { fatti << QString::fromLatin1(nome); };
    };
    const long long a = w.deferUntilUsed(QStringLiteral("Arrivi"), lavoro("a"));
    // The same table in another case: b takes the place of a, which is dropped without running.
    // Deferring c on a different table then runs b at once, since two cannot wait together.
    const long long b = w.deferUntilUsed(QStringLiteral("ARRIVI"), lavoro("b"));
    EXPECT_FALSE(w.isDeferred(a));
    const long long c = w.deferUntilUsed(QStringLiteral("TabCambi"), lavoro("c"));
    EXPECT_EQ(fatti, QStringList({QStringLiteral("b")}));
    // Running returns whether there was something to run: b is already done, c was still waiting.
    EXPECT_FALSE(w.runDeferred(b));
    EXPECT_TRUE(w.runDeferred(c));
    EXPECT_EQ(fatti, QStringList({QStringLiteral("b"), QStringLiteral("c")}));

    // Dropped work must not come back; the count that follows names its table, yet d never enters
    // the list.
    w.dropDeferred(w.deferUntilUsed(QStringLiteral("Arrivi"), lavoro("d")));
    EXPECT_EQ(count(QStringLiteral("Arrivi")), 4);
    const long long e = w.deferUntilUsed(QStringLiteral("Arrivi"), lavoro("e"));
    ws.close();
    EXPECT_FALSE(w.isDeferred(e));
    EXPECT_EQ(fatti.size(), 2);
}

// Deferred work done inside a transaction holds only if that transaction does: undoing the level
// it was done in (or one around it) makes it wait again; undoing a level opened after it, or
// committing, leaves it done. A statement's own savepoint (a refused row) never undoes it.
TEST_F(Execute, DeferredWorkUndoneWithItsTransactionWaitsAgain)
{
    const dao::Database w = ws.work();
    int volte = 0;
    // The work inserts a row, so undoing the transaction really takes its effect away. If it then
    // still counted as done, the EUR row would be lost for good.
    const auto rinvia = [&] {
        return w.deferUntilUsed(QStringLiteral("Arrivi"), [&volte](const dao::Database &db) {
            ++volte;
            db.execute(QStringLiteral("INSERT INTO Arrivi VALUES ('EUR', 300, 2)"));
        });
    };
    struct Caso {
        const char *nome;
        std::function<void()> lavoro; // runs the work somewhere inside, then ends its transactions
        bool attende;                 // the work waits again afterwards
    };
    const auto usa = [&] { count(QStringLiteral("Arrivi")); };
    // A transaction that leaves its scope without a commit is undone. In the second case the inner
    // level commits but the outer one does not, so the work is undone all the same; in the third
    // the inner level opens after the work ran, and undoing it touches nothing of it.
    const Caso casi[] = {
        {"undone with its transaction",
         [&] {
             dao::Transaction t(w, dao::workOnly);
             usa();
         },
         true},
        {"undone with the level around it",
         [&] {
             dao::Transaction t(w, dao::workOnly);
             {
                 dao::Transaction interna(w, dao::workOnly);
                 usa();
                 interna.commit();
             }
         },
         true},
        {"a level opened after it undone",
         [&] {
             dao::Transaction t(w, dao::workOnly);
             usa();
             {
                 dao::Transaction interna(w, dao::workOnly);
             }
             t.commit();
         },
         false},
        {"committed from inside a level",
         [&] {
             dao::Transaction t(w, dao::workOnly);
             {
                 dao::Transaction interna(w, dao::workOnly);
                 usa();
                 interna.commit();
             }
             t.commit();
         },
         false},
        {"a refused row undoing its statement",
         [&] {
             dao::Transaction t(w, dao::workOnly);
             // The copy names Arrivi, so it sets the work off first. The clash on USD/200 is then
             // skipped inside the statement, and that must not make the work wait again.
             EXPECT_EQ(w.executeSkippingDuplicates(copy, {0}).skipped, 1);
             t.commit();
         },
         false},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // Clears the EUR row of the previous case before new work is deferred; the other way
        // round, this DELETE would itself set the work off.
        w.execute(QStringLiteral("DELETE FROM Arrivi WHERE Moneta = 'EUR'"));
        volte = 0;
        const long long id = rinvia();
        c.lavoro();
        EXPECT_EQ(volte, 1);
        EXPECT_EQ(w.isDeferred(id), c.attende);
        // The next statement on the table finds the work done, once.
        EXPECT_EQ(count(QStringLiteral("Arrivi")), 5);
        // Waiting work ran once inside the case and again for this count, so 2; work that held ran
        // just the once. Either way there are 5 rows, the four of the set-up and one EUR.
        EXPECT_EQ(volte, c.attende ? 2 : 1);
    }
}

TEST_F(Execute, ErrorsCarryTheEngineNumbers)
{
    struct Case {
        const char *sql;
        int error;
    };
    // An unknown column is reported as a missing parameter, not as a missing field: the engine
    // takes a name it cannot resolve for a parameter without a value.
    const Case cases[] = {
        {"SELECT * FROM Nessuna", dao::err::TableNotFound},
        {"UPDATE Clienti SET Sconosciuto = 1", dao::err::TooFewParameters},
        {"UPDATE Clienti SET", dao::err::SyntaxError},
        {"CREATE TABLE PrtCorpo (x)", dao::err::TableExists},
    };
    for (const Case &c : cases) {
        DAO_CASE(c.sql);
        EXPECT_EQ(errorOf([&] { ws.work().execute(QString::fromLatin1(c.sql)); }), c.error);
    }
    // The number of values must match the placeholders: one too many is an invalid argument, one
    // too few a missing parameter.
    EXPECT_EQ(errorOf([&] {
                  ws.work().execute(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = ?"), {1, 2});
              }),
              dao::err::InvalidArgument);
    EXPECT_EQ(errorOf([&] { ws.work().execute(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = ?")); }),
              dao::err::TooFewParameters);
    // A second statement is refused rather than left out.
    EXPECT_EQ(
        errorOf([&] { ws.work().execute(QStringLiteral("DELETE FROM Clienti; DELETE FROM PrtCorpo")); }),
        dao::err::InvalidArgument);
    // What follows the semicolon is just a comment, so this still counts as a single statement.
    EXPECT_EQ(ws.work().execute(QStringLiteral("DELETE FROM Clienti; -- fine")), 0);
    addCliente(1, QStringLiteral("A"));
    EXPECT_EQ(ws.work().execute(QStringLiteral("CREATE TABLE Vuota (a)")), 0);
    // The text is bound as a value, so its quote and semicolon are only compared with the names.
    // Client A does not match, hence 0 rows, and the table is still there.
    EXPECT_EQ(ws.work().execute(QStringLiteral("DELETE FROM Clienti WHERE CliRagsoc = ?"),
                                {QStringLiteral("x'; DROP TABLE Clienti; --")}),
              0);
    EXPECT_TRUE(ws.dati().tableExists(QStringLiteral("Clienti")));
}

TEST_F(DaoFixture, TableDefinitionsReadBack)
{
    const std::vector<dao::FieldInfo> f = ws.dati().fields(QStringLiteral("clienti"));
    struct Expect {
        const char *name;
        dao::FieldType type;
        int size;
        bool required;
    };
    // The size is the declared length for a text and a fixed width for the other types. A TEXT
    // without a length, as in CliNote, reads back as a memo of size 0.
    const Expect expected[] = {
        {"CliCodice", dao::FieldType::Long, 4, true},  {"CliRagsoc", dao::FieldType::Text, 35, false},
        {"CliCap", dao::FieldType::Text, 5, false},    {"CliEta", dao::FieldType::Byte, 1, false},
        {"CliNatoIl", dao::FieldType::Date, 8, false}, {"CliNote", dao::FieldType::Memo, 0, false},
        {"CliSesso", dao::FieldType::Text, 1, false},
    };
    // Stops the test here on a mismatch, since the loop indexes both lists with one counter.
    ASSERT_EQ(f.size(), std::size(expected));
    for (size_t i = 0; i < f.size(); ++i) {
        DAO_CASE(expected[i].name);
        EXPECT_EQ(f[i].name, QString::fromLatin1(expected[i].name));
        EXPECT_EQ(f[i].type, expected[i].type);
        EXPECT_EQ(f[i].size, expected[i].size);
        EXPECT_EQ(f[i].required, expected[i].required);
    }
    const std::vector<dao::IndexInfo> ix = ws.indici().indexes(QStringLiteral("Indici"));
    ASSERT_EQ(ix.size(), 2u);
    // The index is created as Indici_perdata; the table's name and the underscore are left off
    // when it is read back.
    EXPECT_EQ(ix[0].name, QStringLiteral("perdata"));
    EXPECT_EQ(ix[0].fields, QStringList({"IndData", "IndProdotto"}));
    EXPECT_FALSE(ix[0].unique);
    EXPECT_EQ(ix[1].name, QStringLiteral("primaria"));
    EXPECT_TRUE(ix[1].unique);

    EXPECT_EQ(ws.dati().tableNames(), QStringList({"Clienti", "TabCambi"}));
    EXPECT_TRUE(ws.dati().tableExists(QStringLiteral("TABCAMBI")));
    EXPECT_FALSE(ws.work().tableExists(QStringLiteral("TabCambi"))); // it lives in another file
    // Definitions are looked up in the database's own file, unlike statements, which reach tables
    // in the other files too.
    EXPECT_EQ(errorOf([&] { ws.work().fields(QStringLiteral("TabCambi")); }), dao::err::TableNotFound);
}

TEST_F(DaoFixture, TablesCreatedFromASchemaScriptAndDeleted)
{
    const QString schema = dir.write(QStringLiteral("schema.sql"), R"(
        -- code tables; a ';' inside a text or a comment does not end a statement
        CREATE TABLE TabProdExpo (Codice TEXT(4) COLLATE NOCASE, Riga TINYINT NOT NULL, Colonna TINYINT);
        CREATE UNIQUE INDEX TabProdExpo_primaria ON TabProdExpo (Riga);
        INSERT INTO TabProdExpo VALUES ('0084', 8, 26), ('0083', 9, 26);
        /* another table; not this one */
        CREATE TABLE Altra (Nota TEXT(10) DEFAULT 'a;b');
        INSERT INTO Altra VALUES ('x;y');
    )");
    // Picks from the script just the statements that concern the named table: its creation, its
    // index and its two rows. Altra is passed over.
    ws.dati().createTable(QStringLiteral("TabProdExpo"), schema);
    EXPECT_TRUE(ws.dati().tableExists(QStringLiteral("TabProdExpo")));
    EXPECT_FALSE(ws.dati().tableExists(QStringLiteral("Altra")));
    EXPECT_FALSE(ws.work().tableExists(QStringLiteral("TabProdExpo")));
    EXPECT_EQ(ws.dati().indexes(QStringLiteral("TabProdExpo")).front().name, QStringLiteral("primaria"));
    EXPECT_EQ(count(QStringLiteral("TabProdExpo")), 2);
    EXPECT_EQ(errorOf([&] { ws.dati().createTable(QStringLiteral("TabProdExpo"), schema); }),
              dao::err::TableExists);
    EXPECT_EQ(errorOf([&] { ws.dati().createTable(QStringLiteral("Manca"), schema); }),
              dao::err::TableNotFound);

    // Running the file instead executes all of it. The same table now exists in two files, and the
    // names come back in the order of creation, not of the alphabet.
    ws.visite().runScriptFile(schema);
    EXPECT_EQ(ws.visite().tableNames(), QStringList({"Appuntamenti", "TabProdExpo", "Altra"}));

    ws.dati().deleteTable(QStringLiteral("tabprodexpo"));
    EXPECT_FALSE(ws.dati().tableExists(QStringLiteral("TabProdExpo")));
    // Deleting a table that is not there raises ItemNotFound, while reading its fields raises
    // TableNotFound.
    EXPECT_EQ(errorOf([&] { ws.dati().deleteTable(QStringLiteral("TabProdExpo")); }), dao::err::ItemNotFound);
    EXPECT_EQ(errorOf([&] { ws.dati().runScriptFile(dir.file(QStringLiteral("manca.sql"))); }),
              dao::err::FileNotFound);
}

TEST_F(DaoFixture, AFailingScriptLeavesNothingBehind)
{
    EXPECT_EQ(errorOf([&] {
                  // The first two statements succeed and the third names a table that does not
                  // exist. The script counts as one unit, so even the new table disappears, not
                  // just its row.
                  ws.dati().runScript(QStringLiteral("CREATE TABLE Nuova (a); INSERT INTO Nuova VALUES (1); "
                                                     "INSERT INTO Inesistente VALUES (2);"));
              }),
              dao::err::TableNotFound);
    EXPECT_FALSE(ws.dati().tableExists(QStringLiteral("Nuova")));
}
