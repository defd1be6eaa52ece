/*
 * Drives the grid widget and its two models, one bound to a database table and one to an array in
 * memory, through edits, keys, mouse and drag events, and checks what ends up stored and shown.
 * The database tests share a fixture that builds a fresh table; a test fills it, opens a model on
 * it, usually puts a grid on the model, and reads the table back by a separate query so that the
 * model cannot vouch for itself. The array tests look at the matrix directly. Order matters in the
 * keyboard tests: the window must be active before keys are sent, and a closed editor must be
 * flushed before the next one is looked for.
 */
#include "platform/grid/DataGrid.h"
#include "platform/dao/Dao.h"
#include "platform/forms/Twips.h"
#include "platform/grid/ArrayGridModel.h"
#include "platform/grid/DataGridModel.h"
#include "platform/vb/Format.h"
#include "support/Eventi.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using grid::DataGrid;
using grid::DataGridModel;
using grid::GridColumn;

namespace
{

// The caption doubles as the field name, so a bound column reads the table field spelled like its
// heading. The width is in twips. Kind, choices, length limit and widest text keep their defaults,
// and a test that needs them sets them on the returned column.
GridColumn colonna(const QString &caption, int width, const QString &format = QString(),
                   bool editable = false)
{
    GridColumn c;
    c.caption = caption;
    c.field = caption;
    c.width = width;
    c.format = format;
    c.editable = editable;
    return c;
}

// A work file with one table of products, keyed on Codice.
class Archivio : public ::testing::Test
{
  protected:
    // The database file has to exist before the workspace opens it, and the table before its
    // index. The unique index is what makes a second row with the same Codice fail, which the
    // duplicate key test relies on.
    void SetUp() override
    {
        const QString path = dir.file(QStringLiteral("prova.mdb"));
        dao::Workspace::createDatabase(path);
        db = ws.openWork(path);
        db.execute(QStringLiteral(
            "CREATE TABLE Prodotti (Codice INTEGER NOT NULL, Descrizione TEXT(20) COLLATE NOCASE, "
            "Importo REAL, Data DATE, Tipo TEXT(1) COLLATE NOCASE)"));
        // The index name carries the table name in front; sorgente() refers to the same index by
        // the part after the underscore, so the two must be renamed together.
        db.execute(QStringLiteral("CREATE UNIQUE INDEX Prodotti_primaria ON Prodotti(Codice)"));
    }
    // Rows get predictable values that the tests state as literals: row i holds Codice i,
    // "Prodotto i", 1000.5 * i, the date serial 45000 + i and type "A". The third row therefore
    // has Importo 3001.5. Grid rows count from 0, so grid row r shows Codice r + 1 as long as
    // nothing was deleted or renumbered.
    void riempi(int n)
    {
        // One transaction around the loop makes the inserts a single commit instead of one commit
        // per row, which matters with the 250 rows some tests ask for.
        ws.beginTrans();
        for (int i = 1; i <= n; ++i)
            db.execute(QStringLiteral("INSERT INTO Prodotti VALUES (?, ?, ?, ?, ?)"),
                       {i, QStringLiteral("Prodotto %1").arg(i), 1000.5 * i, vb::Variant::date(45000 + i),
                        QStringLiteral("A")});
        ws.commitTrans();
    }
    // Reads one field through a new snapshot, past whatever a model has cached. A missing row
    // gives a default Variant, which tests check with isEmpty(), whereas a field left blank in an
    // existing row is checked with isNull().
    vb::Variant campo(int codice, const QString &nome)
    {
        dao::Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM Prodotti WHERE Codice = ?"),
                                             dao::RecordsetType::Snapshot, {codice});
        return rs.eof() ? vb::Variant() : rs.field(nome);
    }
    // Tests address these columns by number: 0 Codice, 1 Descrizione, 2 Importo, 3 Data, 4 Tipo.
    // Inserting or reordering a column here shifts the indexes used throughout the fixture's
    // tests. Codice is the one column that is not editable.
    static std::vector<GridColumn> colonne()
    {
        std::vector<GridColumn> c{colonna(QStringLiteral("Codice"), 800),
                                  colonna(QStringLiteral("Descrizione"), 2400, QString(), true),
                                  colonna(QStringLiteral("Importo"), 1400, QStringLiteral("Standard"), true),
                                  colonna(QStringLiteral("Data"), 1100, QString(), true),
                                  colonna(QStringLiteral("Tipo"), 600, QString(), true)};
        // A column with choices is edited with a combo box instead of a line edit.
        c[4].choices = {QStringLiteral("A"), QStringLiteral("B")};
        return c;
    }
    // The key field is what ties a grid row to its table row when an edit is written, so it must
    // identify a single row; the unique index on Codice guarantees that.
    grid::DataSource sorgente() const
    {
        grid::DataSource s;
        s.db = db;
        s.source = QStringLiteral("Prodotti");
        s.index = QStringLiteral("primaria");
        s.keyFields = {QStringLiteral("Codice")};
        return s;
    }

    // Members are destroyed in reverse order, so the database handle and the workspace go before
    // the directory that holds their file. Keep dir declared first.
    testsupport::TempDir dir;
    dao::Workspace ws;
    dao::Database db;
};

// Gives the text as the user sees it, after the column's format; the typed value is read
// separately through RawValueRole.
QString testo(const QAbstractItemModel &m, int r, int c)
{
    return m.data(m.index(r, c)).toString();
}

} // namespace

// With 250 rows and a batch of 100 the count goes 100, 200, 250, the last batch being a partial
// one.
TEST_F(Archivio, ModelReadsInBatchesAndStaysConsistent)
{
    riempi(250);
    DataGridModel m(colonne());
    // The tester listens to the model's signals from before it is opened, so an inconsistent reset
    // or row insertion aborts the test at the point where it happens.
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    m.setBatchSize(100);
    m.open(sorgente());
    EXPECT_EQ(m.rowCount(), 100) << "only the first batch is read";
    EXPECT_TRUE(m.canFetchMore({}));
    m.fetchMore({});
    EXPECT_EQ(m.rowCount(), 200);
    m.fetchAll();
    EXPECT_EQ(m.rowCount(), 250);
    EXPECT_FALSE(m.canFetchMore({}));
    db.execute(QStringLiteral("DELETE FROM Prodotti WHERE Codice > 10"));
    // The delete went straight to the database, so the model learns of it through refresh(): of
    // the 250 rows, codes 1 to 10 remain.
    m.refresh();
    EXPECT_EQ(m.rowCount(), 10);

    // The file closed under a grid that has more to read (the program ending): the view's next
    // question gets a plain no, and what was read stays.
    db.execute(QStringLiteral("INSERT INTO Prodotti (Codice) WITH RECURSIVE n(i) AS (SELECT 11 UNION ALL "
                              "SELECT i + 1 FROM n WHERE i < 250) SELECT i FROM n"));
    // After a refresh the model holds the first batch again, 100 of the 250 rows. The assertion
    // below makes sure there really is more to read, otherwise the "no" expected after the close
    // would prove nothing.
    m.refresh();
    ASSERT_TRUE(m.canFetchMore({}));
    ws.close();
    EXPECT_FALSE(m.canFetchMore({}));
    EXPECT_EQ(m.rowCount(), 100);
}

TEST_F(Archivio, CellsShowTheirFormatsAndKeepTheirTypedValues)
{
    riempi(1);
    db.execute(QStringLiteral("INSERT INTO Prodotti (Codice) VALUES (2)"));
    // A text that reads as a number stays the text stored.
    db.execute(QStringLiteral("INSERT INTO Prodotti (Codice, Descrizione) VALUES (3, '007')"));
    DataGridModel m(colonne());
    m.open(sorgente());
    struct Caso {
        int row, col;
        QString text;
    };
    // Row 0 is fully filled, row 1 has nothing but its key, row 2 has a key and a text. Null text,
    // number and date all show as an empty string, not as "0" or a date of serial zero.
    for (const Caso &k :
         {Caso{0, 0, QStringLiteral("1")}, Caso{0, 1, QStringLiteral("Prodotto 1")},
          Caso{0, 2, QStringLiteral("1.000,50")},
          Caso{0, 3, vb::Format(vb::Date(45001), QStringLiteral("dd/mm/yyyy"))}, Caso{1, 1, QString()},
          Caso{1, 2, QString()}, Caso{1, 3, QString()}, Caso{2, 1, QStringLiteral("007")}}) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(k.row).arg(k.col).toStdString());
        EXPECT_EQ(testo(m, k.row, k.col), k.text);
    }
    // The loop builds its expected date with the same Format function the grid may use, so this
    // literal pins the result independently: serial 45001 is 16 March 2023.
    EXPECT_EQ(testo(m, 0, 3), QStringLiteral("16/03/2023"));
    // The raw role hands back the typed value: the cell shows "1.000,50" while the number behind
    // it stays 1000.5, and a null stays null instead of becoming an empty text.
    const vb::Variant raw = m.data(m.index(0, 2), grid::RawValueRole).value<vb::Variant>();
    EXPECT_DOUBLE_EQ(raw.toDouble(), 1000.5);
    EXPECT_TRUE(m.data(m.index(1, 2), grid::RawValueRole).value<vb::Variant>().isNull());
    // The Data column is defined with neither a kind nor a format, so the kind reported here has
    // to be worked out by the model once it is bound.
    EXPECT_EQ(m.headerData(3, Qt::Horizontal, grid::ColumnKindRole).toInt(), int(grid::ColumnKind::Date));
    EXPECT_EQ(m.headerData(2, Qt::Horizontal, grid::ColumnKindRole).toInt(), int(grid::ColumnKind::Number));
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Descrizione"));
}

// Each case edits a different row, so no case can hide a write that landed on another's row. Typed
// text is converted to the field's type: "1234,5" is stored as 1234.5, "01/02/2024" is read day
// first as 1 February, and emptying a number stores null, not zero.
TEST_F(Archivio, EditsAreWrittenByKeyAndReadBackAsStored)
{
    riempi(5);
    DataGridModel m(colonne());
    m.open(sorgente());
    // Another reader moving around the same table has no say in which row is written.
    dao::Recordset altro = db.openRecordset(QStringLiteral("Prodotti"));
    altro.moveLast();
    struct Caso {
        int row, col;
        QString typed;
        QString field;
        vb::Variant stored;
    };
    for (const Caso &k : {Caso{.row = 2,
                         .col = 1,
                         .typed = QStringLiteral("Nuovo"),
                         .field = QStringLiteral("Descrizione"),
                         .stored = QStringLiteral("Nuovo")},
                          Caso{.row = 1,
                          .col = 2,
                          .typed = QStringLiteral("1234,5"),
                          .field = QStringLiteral("Importo"),
                          .stored = 1234.5},
                          Caso{.row = 3,
                          .col = 3,
                          .typed = QStringLiteral("01/02/2024"),
                          .field = QStringLiteral("Data"),
                          .stored = vb::Variant::date(vb::DateSerial(2024, 2, 1).serial())},
                          Caso{.row = 4,
                          .col = 2,
                          .typed = QString(),
                          .field = QStringLiteral("Importo"),
                          .stored = vb::Variant::null()}}) {
        SCOPED_TRACE(k.typed.toStdString());
        ASSERT_TRUE(m.setData(m.index(k.row, k.col), k.typed));
        // Grid row k.row holds Codice k.row + 1, so row 2 is looked up as key 3.
        const vb::Variant now = campo(k.row + 1, k.field);
        // Nullness is compared on its own because the text comparison alone could not tell a null
        // from an empty string.
        EXPECT_EQ(now.isNull(), k.stored.isNull());
        if (!k.stored.isNull()) {
            EXPECT_EQ(now.toString(), k.stored.toString());
        }
        // The model must agree with the table without a refresh, so the value is read back from
        // its own cell as well.
        EXPECT_EQ(m.data(m.index(k.row, k.col), grid::RawValueRole).value<vb::Variant>().toString(),
                  k.stored.toString());
    }
    // Row 4 had its Importo cleared; its other fields must come through that write unchanged.
    EXPECT_EQ(campo(5, QStringLiteral("Descrizione")).toString(), QStringLiteral("Prodotto 5"));
}

// A number column types the decimal key, on the keypad or as ".", as the comma: what is stored is
// the number typed, never ten or a hundred times over; a text column keeps its point. The text "1.5"
// reaching the column some other way is no number: refused, nothing stored.
TEST_F(Archivio, ANumberColumnTypesTheDecimalKeyAsTheComma)
{
    riempi(3);
    DataGridModel m(colonne());
    m.open(sorgente());
    DataGrid g;
    g.setModel(&m);
    g.resize(700, 200);
    g.show();
    g.activateWindow();
    // The editor is found below through the application's focus widget, which is reliable only
    // while this window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&g));
    QTableView *view = g.splitView(0);
    // Neighbouring cases store different numbers, and the first differs from the 2001 that
    // riempi() put there, so an edit that wrote nothing would be caught by the value left over
    // from the case before.
    const struct {
        const char *testo;
        bool tastierino;
        double atteso;
    } casi[] = {
        {"3.5", true, 3.5},    {"1.25", true, 1.25},  {"12.5", true, 12.5}, {"3.5", false, 3.5},
        {"1.25", false, 1.25}, {"12.5", false, 12.5}, {"3,5", false, 3.5},  {"-0.75", true, -0.75},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(std::string(c.testo) + (c.tastierino ? " on the keypad" : ""));
        // Focus and current cell are set again on each turn because the previous turn ended with
        // its editor closed by Return. The cell is row 1, which is Codice 2.
        view->setFocus();
        view->setCurrentIndex(m.index(1, 2));
        QApplication::processEvents();
        testapp::digitaNumero(QString::fromLatin1(c.testo), c.tastierino);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        // The point is already a comma in the editor, before anything is committed: "1.25" typed
        // shows as "1,25", from the keypad or the main keys.
        EXPECT_EQ(editor->text(), QString::fromLatin1(c.testo).replace(QLatin1Char('.'), QLatin1Char(',')));
        // Return is sent to the editor itself, so the commit takes the path a user's key takes and
        // not a call to commitEdit().
        testapp::premi(editor, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_FALSE(g.isEditing());
        EXPECT_DOUBLE_EQ(campo(2, QStringLiteral("Importo")).toDouble(), c.atteso);
        // A closed editor is deleted later, through a posted event. Delivering it now keeps an old
        // editor from being around when the next case opens its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The text column keeps the point, from either key.
    view->setFocus();
    view->setCurrentIndex(m.index(0, 1));
    QApplication::processEvents();
    // The "v" opens the editor and replaces the old text, which is why the stored result is
    // "v2.0." with no trace of "Prodotto 1".
    testapp::digita(QStringLiteral("v"));
    testapp::digitaNumero(QStringLiteral("2.0"), true);
    testapp::digita(QStringLiteral("."));
    ASSERT_TRUE(g.commitEdit());
    EXPECT_EQ(campo(1, QStringLiteral("Descrizione")).toString(), QStringLiteral("v2.0."));

    testsupport::ScriptedDialogs box;
    // The answer is queued before the write, since the refusal opens a message box inside
    // setData() and the call does not return until it has been answered.
    box.answer(forms::vbOK);
    EXPECT_FALSE(m.setData(m.index(2, 2), QStringLiteral("1.5")));
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, QStringLiteral("Valore non valido per la colonna \"Importo\"."));
    EXPECT_DOUBLE_EQ(campo(3, QStringLiteral("Importo")).toDouble(), 3001.5);
}

// Refusals come from three places: the screen's hook, the database layer and the conversion of the
// typed text. In each case setData() returns false, one message is shown and the stored value
// stays as riempi() left it.
TEST_F(Archivio, RefusedWritesLeaveTheTableAsItWas)
{
    riempi(3);
    DataGridModel m(colonne());
    m.open(sorgente());
    // The hook sees the row's values with the typed one already in place and may change them
    // before they are written. A blank description is refused; for an accepted one, Tipo is set to
    // "B" and goes out with the same write.
    m.setBeforeWrite([](int, int col, grid::RowValues &v) {
        if (col == 1 && v.value(QStringLiteral("Descrizione")).toString().isEmpty())
            return grid::WriteCheck::refuse(QStringLiteral("DESCRIZIONE OBBLIGATORIA"));
        if (col == 1) v.set(QStringLiteral("Tipo"), QStringLiteral("B")); // a default filled by the screen
        return grid::WriteCheck{};
    });
    testsupport::ScriptedDialogs script;
    script.answer(forms::vbOK);
    EXPECT_FALSE(m.setData(m.index(0, 1), QString()));
    EXPECT_EQ(script.lastBox().prompt, QStringLiteral("DESCRIZIONE OBBLIGATORIA"));
    EXPECT_EQ(campo(1, QStringLiteral("Descrizione")).toString(), QStringLiteral("Prodotto 1"));
    // The model must not keep the refused text on show either.
    EXPECT_EQ(testo(m, 0, 1), QStringLiteral("Prodotto 1"));

    // Text beyond the field's width: the database layer refuses, nothing is written.
    script.answer(forms::vbOK);
    // The text has 28 characters against the 20 the field takes. It is not empty, so the hook lets
    // it through and the refusal comes from the layer below.
    EXPECT_FALSE(m.setData(m.index(1, 1), QStringLiteral("una descrizione troppo lunga")));
    EXPECT_TRUE(script.lastBox().prompt.contains(QStringLiteral("troppo piccolo")));
    EXPECT_EQ(campo(2, QStringLiteral("Descrizione")).toString(), QStringLiteral("Prodotto 2"));
    // Not a number.
    script.answer(forms::vbOK);
    EXPECT_FALSE(m.setData(m.index(1, 2), QStringLiteral("abc")));
    EXPECT_DOUBLE_EQ(campo(2, QStringLiteral("Importo")).toDouble(), 2001);

    EXPECT_TRUE(m.setData(m.index(2, 1), QStringLiteral("Ok")));
    // riempi() stored "A", so a "B" here can only have come from the hook's own change to the row.
    EXPECT_EQ(campo(3, QStringLiteral("Tipo")).toString(), QStringLiteral("B"));
    // Three refusals gave three boxes; the accepted write in between showed none.
    EXPECT_EQ(script.boxes().size(), 3u);

    // A row deleted meanwhile by someone else is not written again.
    db.execute(QStringLiteral("DELETE FROM Prodotti WHERE Codice = 3"));
    script.answer(forms::vbOK);
    // The model still lists the row, because nothing refreshed it since the delete. The write
    // finds no row with key 3 and fails; the count of 2 below shows that it was not inserted anew.
    EXPECT_FALSE(m.setData(m.index(2, 1), QStringLiteral("Ancora")));
    EXPECT_EQ(db.openRecordset(QStringLiteral("SELECT COUNT(*) FROM Prodotti"), dao::RecordsetType::Snapshot)
                  .field(0)
                  .toLong(),
              2);
}

TEST_F(Archivio, RowsAreAddedOnTheBlankRowAndDeletedThroughTheHook)
{
    riempi(3);
    auto c = colonne();
    // The key has to be typed into the blank row, so Codice is made editable for this test.
    c[0].editable = true;
    DataGridModel m(c);
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    m.open(sorgente());
    m.setAllowAddNew(true);
    // Three stored rows plus the blank one, which sits last, at index 3.
    ASSERT_EQ(m.rowCount(), 4);
    EXPECT_TRUE(m.isNewRow(3));
    EXPECT_EQ(testo(m, 3, 0), QString());
    // Counts the stored rows in the table, while rowCount() also includes the blank row; the two
    // differ by one for as long as adding is allowed.
    const auto righe = [&] {
        return db.openRecordset(QStringLiteral("SELECT COUNT(*) FROM Prodotti"), dao::RecordsetType::Snapshot)
            .field(0)
            .toLong();
    };

    // A cell written on the blank row adds the row; the next cell of it edits that row by its key.
    ASSERT_TRUE(m.setData(m.index(3, 0), QStringLiteral("7")));
    // The blank row turned into a stored one and a new blank row appeared after it: four stored
    // and one blank. Row 3 is now an ordinary row.
    EXPECT_EQ(m.rowCount(), 5);
    EXPECT_FALSE(m.isNewRow(3));
    EXPECT_EQ(testo(m, 3, 0), QStringLiteral("7"));
    ASSERT_TRUE(m.setData(m.index(3, 1), QStringLiteral("Sette")));
    EXPECT_EQ(campo(7, QStringLiteral("Descrizione")).toString(), QStringLiteral("Sette"));
    // Still four: the second cell updated the row just added and did not insert another.
    EXPECT_EQ(righe(), 4);

    // A duplicate key is refused with the database's message and adds nothing.
    testsupport::ScriptedDialogs script;
    script.answer(forms::vbOK);
    // Row 4 is the new blank row, and Codice 1 is already taken.
    EXPECT_FALSE(m.setData(m.index(4, 0), QStringLiteral("1")));
    EXPECT_EQ(script.boxes().size(), 1u);
    EXPECT_EQ(m.rowCount(), 5);
    EXPECT_EQ(righe(), 4);

    // The hook decides: a row it keeps stays, a row it lets go is deleted from the table; the
    // blank row is never deleted and never reaches the hook.
    std::vector<int> visti;
    // The hook is asked before the delete, while the row is still in the model, so it can read the
    // row's values. It returns true to let the row go, and here it keeps Codice 1.
    m.setBeforeDelete([&](int r) {
        visti.push_back(r);
        return m.value(r, 0).toLong() != 1;
    });
    EXPECT_FALSE(m.deleteRow(0));
    EXPECT_TRUE(m.deleteRow(1));
    EXPECT_FALSE(m.deleteRow(m.rowCount() - 1));
    // Two questions for three calls: the attempt on the blank row was turned down before the hook.
    EXPECT_EQ(visti, std::vector<int>({0, 1}));
    EXPECT_TRUE(campo(2, QStringLiteral("Codice")).isEmpty());
    EXPECT_EQ(righe(), 3);
    EXPECT_EQ(m.rowCount(), 4);
    // With Codice 2 gone the rows below moved up, so row 1 now shows Codice 3.
    EXPECT_EQ(testo(m, 1, 0), QStringLiteral("3"));

    // Delete in the grid goes through the same hook, only where the grid allows it.
    DataGrid g;
    g.setModel(&m);
    g.resize(600, 300);
    g.show();
    QApplication::processEvents();
    g.setCurrentCell(1, 1);
    // Deleting is off until setAllowDelete(true), so this key press must do nothing.
    QTest::keyClick(g.splitView(0), Qt::Key_Delete);
    EXPECT_EQ(righe(), 3);
    g.setAllowDelete(true);
    g.setCurrentCell(1, 1);
    QTest::keyClick(g.splitView(0), Qt::Key_Delete);
    EXPECT_EQ(righe(), 2);
    EXPECT_TRUE(campo(3, QStringLiteral("Codice")).isEmpty());
    // Two questions from the direct calls and one from the key. The key pressed while deleting was
    // off did not reach the hook.
    EXPECT_EQ(visti.size(), 3u);
}

// commitEdit() is what a screen calls before saving, while a cell may still be open: it writes the
// cell, closes the editor and returns false when the write was refused.
TEST_F(Archivio, SaveCommitsTheCellBeingEdited)
{
    riempi(3);
    DataGridModel m(colonne());
    m.open(sorgente());
    DataGrid g;
    g.setModel(&m);
    g.resize(600, 300);
    g.show();
    QApplication::processEvents();
    QTableView *view = g.splitView(0);
    for (const bool accetta : {true, false}) {
        SCOPED_TRACE(accetta);
        // The hook is replaced on each pass, first one that accepts, then one that refuses without
        // giving a text.
        m.setBeforeWrite([accetta](int, int, grid::RowValues &) {
            return accetta ? grid::WriteCheck{} : grid::WriteCheck::refuse();
        });
        const QModelIndex cella = m.index(1, 1);
        view->setCurrentIndex(cella);
        view->edit(cella);
        auto *editor = view->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        editor->setText(QStringLiteral("Scritto"));
        EXPECT_TRUE(g.isEditing());
        // Accepted or refused, the editor closes; the return value is what tells a caller to stop
        // its save.
        EXPECT_EQ(g.commitEdit(), accetta);
        EXPECT_FALSE(g.isEditing());
        EXPECT_EQ(campo(2, QStringLiteral("Descrizione")).toString(),
                  accetta ? QStringLiteral("Scritto") : QStringLiteral("Prodotto 2"));
        // Puts the row back for the second pass, which expects "Prodotto 2" after the refusal. The
        // update goes round the model, hence the refresh after it.
        db.execute(QStringLiteral("UPDATE Prodotti SET Descrizione = 'Prodotto 2' WHERE Codice = 2"));
        m.refresh();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed editor
    }
    EXPECT_TRUE(g.commitEdit()) << "nothing being edited: nothing to refuse";
}

// The list offers the column's choices and starts on the stored value. Picking an entry stores
// nothing by itself; the test commits through the grid and then reads the table.
TEST_F(Archivio, ChoicesColumnEditsWithADropDownList)
{
    riempi(2);
    DataGridModel m(colonne());
    m.open(sorgente());
    DataGrid g;
    g.setModel(&m);
    g.show();
    QTableView *view = g.splitView(0);
    view->setCurrentIndex(m.index(0, 4));
    view->edit(m.index(0, 4));
    auto *combo = view->findChild<QComboBox *>();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentText(), QStringLiteral("A"));
    combo->setCurrentIndex(1);
    ASSERT_TRUE(g.commitEdit());
    EXPECT_EQ(campo(1, QStringLiteral("Tipo")).toString(), QStringLiteral("B"));
}

// Splits are side by side views of one model, each with its own set of columns. Column 1 is in
// both, which lets the test tell what is kept per split, the widths, from what is shared, the
// scroll position and the current row.
TEST_F(Archivio, SplitsShowTheirColumnsAndScrollTogether)
{
    riempi(200);
    DataGridModel m(colonne());
    m.open(sorgente());
    DataGrid g;
    g.setModel(&m);
    g.setSplits({{0, 1}, {1, 2, 3, 4}});
    g.resize(700, 200);
    g.show();
    QApplication::processEvents();
    ASSERT_EQ(g.splitCount(), 2);
    QTableView *sx = g.splitView(0), *dx = g.splitView(1);
    EXPECT_FALSE(sx->isColumnHidden(0));
    EXPECT_TRUE(sx->isColumnHidden(2));
    EXPECT_TRUE(dx->isColumnHidden(0));
    EXPECT_FALSE(dx->isColumnHidden(4));
    // The last argument is the split: column 1 becomes 3000 twips on the right and keeps 2400 on
    // the left.
    g.setColumnWidth(1, 3000, 1);
    EXPECT_EQ(g.columnWidth(1, 1), 3000);
    EXPECT_EQ(g.columnWidth(1, 0), 2400) << "each split keeps its own widths";
    dx->verticalScrollBar()->setValue(40);
    EXPECT_EQ(sx->verticalScrollBar()->value(), 40);
    // Column 3 is shown in the right split alone, yet the left split must follow to row 50.
    g.setCurrentCell(50, 3);
    EXPECT_EQ(sx->currentIndex().row(), 50) << "the current row is shared";
    // Called without a split, this hides the column on the left too. Its width must still be known
    // while it is hidden, so that it is not reported as zero.
    g.setColumnVisible(1, false);
    EXPECT_TRUE(sx->isColumnHidden(1));
    EXPECT_EQ(g.columnWidth(1, 0), 2400);
}

// Row and cell styles are combined attribute by attribute. Cell (1, 2) takes its yellow background
// from the row hook and its red, bold text from the cell hook, and neither cancels the other.
TEST_F(Archivio, RowAndCellStylesComeFromTheScreen)
{
    riempi(3);
    DataGridModel m(colonne());
    m.open(sorgente());
    m.setRowStyle([&m](int row) {
        grid::CellStyle s;
        if (m.field(row, QStringLiteral("Codice")).toLong() == 2) s.back = Qt::yellow;
        return s;
    });
    m.setCellStyle([](int row, int col) {
        grid::CellStyle s;
        if (row == 1 && col == 2) {
            s.fore = Qt::red;
            s.bold = true;
        }
        if (row == 2) s.underline = true;
        return s;
    });
    EXPECT_EQ(m.data(m.index(1, 0), Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    EXPECT_EQ(m.data(m.index(1, 2), Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    EXPECT_EQ(m.data(m.index(1, 2), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_TRUE(m.data(m.index(1, 2), Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(m.data(m.index(1, 2), Qt::FontRole).value<QFont>().underline());
    EXPECT_TRUE(m.data(m.index(2, 0), Qt::FontRole).value<QFont>().underline());
    // An unstyled cell answers with an invalid variant, which leaves the view to use its own
    // background; the same goes for the tip when the hook returns an empty string.
    EXPECT_FALSE(m.data(m.index(0, 0), Qt::BackgroundRole).isValid());
    m.setCellTip([](int row, int col) { return row == 2 && col == 1 ? QStringLiteral("Nota") : QString(); });
    EXPECT_EQ(m.data(m.index(2, 1), Qt::ToolTipRole).toString(), QStringLiteral("Nota"));
    EXPECT_FALSE(m.data(m.index(1, 1), Qt::ToolTipRole).isValid());
}

TEST_F(Archivio, HeaderPressesReportTheButtonAndReadOnlyCellsAreActivated)
{
    riempi(3);
    DataGridModel m(colonne());
    m.open(sorgente());
    DataGrid g;
    g.setModel(&m);
    g.resize(600, 300);
    g.show();
    QApplication::processEvents();
    QTableView *view = g.splitView(0);
    QSignalSpy header(&g, &DataGrid::headerClicked);
    QSignalSpy activated(&g, &DataGrid::activated);
    QHeaderView *h = view->horizontalHeader();
    // The middle of section 1 in the header viewport's coordinates, well away from the section
    // edges where a press would start a resize.
    const QPoint inHeader(h->sectionViewportPosition(1) + h->sectionSize(1) / 2, h->height() / 2);
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton}) {
        // The events are built by hand so that both buttons take the same path. The press lists
        // its button as held, while the release lists none, as it does when the button has just
        // gone up.
        QMouseEvent press(QEvent::MouseButtonPress, inHeader, h->viewport()->mapToGlobal(inHeader), b, b,
                          Qt::NoModifier);
        QApplication::sendEvent(h->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, inHeader, h->viewport()->mapToGlobal(inHeader), b,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(h->viewport(), &release);
    }
    ASSERT_EQ(header.count(), 2);
    EXPECT_EQ(header[0][0].toInt(), 1);
    EXPECT_EQ(header[0][1].value<Qt::MouseButton>(), Qt::LeftButton);
    EXPECT_EQ(header[1][1].value<Qt::MouseButton>(), Qt::RightButton);

    // Codice is read-only: a double click activates instead of editing.
    const QPoint cella = view->visualRect(m.index(1, 0)).center();
    QMouseEvent dbl(QEvent::MouseButtonDblClick, cella, view->viewport()->mapToGlobal(cella), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &dbl);
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated[0], (QList<QVariant>{1, 0}));
    EXPECT_FALSE(g.isEditing());
}

// Grid a is the source and is never shown; grid b is the target and needs real geometry, because
// the row and column of a drop are worked out from the mouse position.
TEST_F(Archivio, DropHookDecidesRefuseCopyOrMove)
{
    riempi(4);
    DataGridModel ma(colonne()), mb(colonne());
    ma.open(sorgente());
    mb.open(sorgente());
    DataGrid a, b;
    a.setModel(&ma);
    b.setModel(&mb);
    b.resize(500, 300);
    b.show();
    QApplication::processEvents();
    struct Caso {
        DataGrid::DropAction decision;
        bool accepted;
        Qt::DropAction action;
    };
    for (const Caso &k : {Caso{DataGrid::DropAction::Refuse, false, Qt::IgnoreAction},
                          Caso{DataGrid::DropAction::Copy, true, Qt::CopyAction},
                          Caso{DataGrid::DropAction::Move, true, Qt::MoveAction}}) {
        SCOPED_TRACE(int(k.decision));
        std::vector<DataGrid::DropInfo> seen;
        // The hook is asked on entering and again on dropping, told apart by the dropping flag. It
        // refers to this pass's list, so it is set anew on every pass.
        b.setDropHook([&](const DataGrid::DropInfo &info) {
            seen.push_back(info);
            return k.decision;
        });
        // The caller owns the data returned. It carries rows 1 and 3 of grid a, with -1 in place
        // of a column since whole rows are dragged.
        std::unique_ptr<QMimeData> mime(a.dragData(DataGrid::DragKind::Rows, {1, 3}, -1));
        QWidget *vp = b.splitView(0)->viewport();
        // The centre of cell (2, 1) in grid b, which is the target row and column expected further
        // down.
        const QPoint at = b.splitView(0)->visualRect(mb.index(2, 1)).center();
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(vp, &enter);
        EXPECT_EQ(enter.isAccepted(), k.accepted);
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        // The event starts out not accepted, so an acceptance seen afterwards must come from a
        // handler.
        drop.setAccepted(false);
        QApplication::sendEvent(vp, &drop);
        EXPECT_EQ(drop.isAccepted(), k.accepted);
        if (k.accepted) {
            EXPECT_EQ(drop.dropAction(), k.action);
        }
        // A refused drag never gets to drop.
        ASSERT_EQ(seen.size(), k.accepted ? 2u : 1u);
        const DataGrid::DropInfo &last = seen.back();
        EXPECT_FALSE(seen[0].dropping);
        // For the refused case the last call is the one made on entering, so the flag is false
        // there and true for copy and move.
        EXPECT_EQ(last.dropping, k.accepted);
        EXPECT_EQ(last.source, &a);
        EXPECT_EQ(last.target, &b);
        EXPECT_EQ(last.rows, (std::vector<int>{1, 3}));
        EXPECT_EQ(last.targetRow, 2);
        EXPECT_EQ(last.targetColumn, 1);
    }
    // A drag that does not come from a live grid is refused without asking.
    int asked = 0;
    b.setDropHook([&](const DataGrid::DropInfo &) {
        ++asked;
        return DataGrid::DropAction::Copy;
    });
    // Plain text without the grid's own data: there is no source grid to report, so the hook must
    // not be called even though it would answer Copy.
    QMimeData foreign;
    foreign.setText(QStringLiteral("1"));
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &foreign, Qt::LeftButton, Qt::NoModifier);
    drop.setAccepted(false);
    QApplication::sendEvent(b.splitView(0)->viewport(), &drop);
    EXPECT_FALSE(drop.isAccepted());
    EXPECT_EQ(asked, 0);

    // Over the headings a drag is over no row, under the heading's column.
    std::vector<DataGrid::DropInfo> intestazione;
    b.setDropHook([&](const DataGrid::DropInfo &info) {
        intestazione.push_back(info);
        return DataGrid::DropAction::Move;
    });
    QHeaderView *h = b.splitView(0)->horizontalHeader();
    // The header has its own viewport, separate from the cells' one, and must take drops itself
    // for a drag over the headings to be noticed.
    ASSERT_TRUE(h->viewport()->acceptDrops());
    std::unique_ptr<QMimeData> riga(a.dragData(DataGrid::DragKind::Rows, {2}, -1));
    const QPoint sopra(h->sectionViewportPosition(1) + h->sectionSize(1) / 2, h->height() / 2);
    QDragEnterEvent entraTitoli(sopra, Qt::MoveAction, riga.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(h->viewport(), &entraTitoli);
    EXPECT_TRUE(entraTitoli.isAccepted());
    QDropEvent suTitoli(QPointF(sopra), Qt::MoveAction, riga.get(), Qt::LeftButton, Qt::NoModifier);
    suTitoli.setAccepted(false);
    QApplication::sendEvent(h->viewport(), &suTitoli);
    EXPECT_TRUE(suTitoli.isAccepted());
    ASSERT_EQ(intestazione.size(), 2u);
    // Row -1 stands for the headings. A hook that uses the target row as an index has to check for
    // it first.
    EXPECT_EQ(intestazione[1].targetRow, -1);
    EXPECT_EQ(intestazione[1].targetColumn, 1);
    EXPECT_TRUE(intestazione[1].dropping);
}

// The matrix carries its own bounds, here rows 1 to 3 and columns 0 to 1, while the model counts
// from 0: grid row r is matrix row r + 1. The model works on the matrix through a pointer, so the
// matrix is declared first and outlives it.
TEST(ArrayGrid, ShowsTheArrayByItsBoundsAndWritesBack)
{
    grid::VariantMatrix matrix(1, 3, 0, 1);
    for (int r = 1; r <= 3; ++r) {
        matrix.at(r, 0) = QStringLiteral("Riga %1").arg(r);
        matrix.at(r, 1) = r * 1.5;
    }
    std::vector<GridColumn> cols{colonna(QStringLiteral("Nome"), 1200, QString(), true),
                                 colonna(QStringLiteral("Valore"), 1200, QStringLiteral("#,##0.00"), true)};
    cols[1].kind = grid::ColumnKind::Number;
    grid::ArrayGridModel m(cols, &matrix);
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(m.rowCount(), 3);
    EXPECT_EQ(testo(m, 0, 0), QStringLiteral("Riga 1"));
    EXPECT_EQ(testo(m, 2, 1), QStringLiteral("4,50"));
    // In a number column the point is accepted as a thousands separator when it groups three
    // digits: "1.234,5" becomes 1234.5. Grid row 1 is matrix row 2.
    ASSERT_TRUE(m.setData(m.index(1, 1), QStringLiteral("1.234,5")));
    EXPECT_DOUBLE_EQ(matrix.at(2, 1).toDouble(), 1234.5);
    // The bounds 0 to 0 leave a single row. The model is not told of the change, so its count is
    // right again after refresh().
    matrix.redim(0, 0, 0, 1);
    m.refresh();
    EXPECT_EQ(m.rowCount(), 1);
}

TEST(ArrayGrid, KeyFilterAndLengthShapeWhatIsTypedInACell)
{
    grid::VariantMatrix matrix(1, 2, 0, 1);
    for (int r = 1; r <= 2; ++r) {
        matrix.at(r, 0) = QStringLiteral("Riga %1").arg(r);
        matrix.at(r, 1) = QStringLiteral("0");
    }
    std::vector<GridColumn> cols{colonna(QStringLiteral("Nome"), 1200, QString(), true),
                                 colonna(QStringLiteral("Valore"), 1200, QString(), true)};
    // The limit counts the characters in the editor: of "12345678" the first five stay.
    cols[1].maxLength = 5;
    grid::ArrayGridModel m(cols, &matrix);
    DataGrid g;
    g.setModel(&m);
    std::vector<int> visti;
    // Digits pass, "." becomes ",", anything else is swallowed; only the second column is filtered.
    g.setKeyFilter([&visti](int col, QChar c) {
        visti.push_back(col);
        if (col != 1 || c.isDigit() || c == QLatin1Char(',')) return c;
        return c == QLatin1Char('.') ? QChar(QLatin1Char(',')) : QChar();
    });
    g.resize(500, 200);
    g.show();
    g.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&g));
    QTableView *view = g.splitView(0);

    struct Caso {
        int col;
        const char *tasti;
        const char *atteso;
    };
    const Caso casi[] = {
        {1, "1.5x2", "1,52"},      // the key that opens the editor is filtered too
        {1, "a12345678", "12345"}, // a swallowed first key, then the column's length
        {0, "ab.c", "ab.c"},       // the unfiltered column takes everything
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.tasti);
        view->setFocus();
        view->setCurrentIndex(m.index(0, c.col));
        QApplication::processEvents();
        const QString tasti = QString::fromLatin1(c.tasti);
        // The first key goes to the view, which opens the editor, and the rest go to the editor.
        // For "1.5x2" that gives 1, the point turned into a comma, 5, nothing for the x, then 2.
        QTest::keyClick(view, tasti[0].toLatin1());
        QLineEdit *editor = nullptr;
        // Looks for the visible line edit, since the view may have others among its children.
        for (QLineEdit *e : view->findChildren<QLineEdit *>())
            if (e->isVisible()) editor = e;
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, tasti.mid(1));
        QApplication::processEvents();
        // A swallowed opening key leaves the old text selected: the next key replaces it.
        EXPECT_EQ(editor->text(), QString::fromLatin1(c.atteso));
        ASSERT_TRUE(g.commitEdit());
        EXPECT_EQ(matrix.at(1, c.col).toString(), QString::fromLatin1(c.atteso));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_NE(std::find(visti.begin(), visti.end(), 0), visti.end());
}

// Two editors are opened in a row. The first is opened by typing, so "x" replaces the "a"; the
// second is opened by Tab alone, with no key of its own to start the text.
TEST(ArrayGrid, TabFromACellEditsTheNextCellWithTheKeys)
{
    grid::VariantMatrix matrix(1, 1, 0, 1);
    matrix.at(1, 0) = QStringLiteral("a");
    matrix.at(1, 1) = QStringLiteral("b");
    std::vector<GridColumn> cols{colonna(QStringLiteral("Primo"), 1200, QString(), true),
                                 colonna(QStringLiteral("Secondo"), 1200, QString(), true)};
    grid::ArrayGridModel m(cols, &matrix);
    DataGrid g;
    g.setModel(&m);
    g.resize(500, 200);
    g.show();
    g.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&g));
    QTableView *view = g.splitView(0);
    view->setFocus();
    view->setCurrentIndex(m.index(0, 0));
    QTest::keyClick(view, 'x');
    auto *primo = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(primo, nullptr);
    // Tab writes the cell and opens the next one's editor, which keeps the keys: what is typed
    // next goes into it, not to the grid behind it.
    QTest::keyClick(primo, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(matrix.at(1, 0).toString(), QStringLiteral("x"));
    // The new editor must hold the focus by now, and the check below that it lies inside the view
    // shows that it is a cell editor and not some other line edit.
    auto *secondo = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(secondo, nullptr);
    EXPECT_TRUE(view->isAncestorOf(secondo));
    QTest::keyClicks(secondo, QStringLiteral("yz"));
    ASSERT_TRUE(g.commitEdit());
    // Only the ending is checked, so the test holds whether the new editor opens with its old text
    // selected, giving "yz", or with the cursor after it, giving "byz".
    EXPECT_TRUE(matrix.at(1, 1).toString().endsWith(QStringLiteral("yz")))
        << matrix.at(1, 1).toString().toStdString();
}

// The row moves to its new position and the rows between close the gap. Moving 5 to 2 takes E out
// and pushes B, C and D down one, giving AEBCD; moving 2 to 5 pulls C, D and E up, giving ACDEB.
// Moving a row onto itself changes nothing.
TEST(ArrayGrid, MovingARowShiftsTheRowsBetweenAndKeepsItsCells)
{
    struct Caso {
        int da, a;
        const char *ordine;
    };
    const Caso casi[] = {{5, 2, "AEBCD"}, {2, 5, "ACDEB"}, {3, 3, "ABCDE"}, {5, 1, "EABCD"}, {1, 5, "BCDEA"}};
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.ordine);
        grid::VariantMatrix m(1, 5, 1, 2);
        for (int r = 1; r <= 5; ++r) {
            // Each row starts as a letter with its own figure, A with 10 up to E with 50, so the
            // pair shows later whether a row travelled whole.
            m.at(r, 1) = QString(QChar(QLatin1Char('A' + r - 1)));
            m.at(r, 2) = r * 10;
        }
        m.moveRow(c.da, c.a);
        QString ordine;
        for (int r = 1; r <= 5; ++r) {
            ordine += m.at(r, 1).toString();
            // The figure is worked out again from the letter found here: E must still have 50
            // beside it wherever it ended up. A move that shifted one column alone would fail.
            EXPECT_EQ(m.at(r, 2).toLong(), (m.at(r, 1).toString()[0].unicode() - 'A' + 1) * 10);
        }
        EXPECT_EQ(ordine, QString::fromLatin1(c.ordine));
    }
}

// The widths were designed for a narrower font: a column shown is never narrower than its
// caption nor than the text it must always show whole; its width in twips stays as set, and a
// column kept a pixel wide to hide it stays so.
TEST(ArrayGrid, AColumnShowsItsCaptionAndItsWidestTextWhole)
{
    grid::VariantMatrix matrix(1, 1, 0, 2);
    // 300 twips are 20 pixels at 96 dots per inch, far too few for either the caption or the date
    // and time, and 15 twips are a single pixel.
    std::vector<GridColumn> cols{colonna(QStringLiteral("DATA APPUNTAMENTO"), 300),
                                 colonna(QStringLiteral("ORA"), 300),
                                 colonna(QStringLiteral("NASCOSTA"), 15)};
    cols[1].widest = QStringLiteral("14/12/2026 09:30");
    grid::ArrayGridModel m(cols, &matrix);
    DataGrid g;
    g.setModel(&m);
    g.resize(900, 200);
    g.show();
    QApplication::processEvents();
    QTableView *v = g.splitView(0);
    // Slack in pixels for the upper bound: the column must be wide enough for its text but not
    // wider by a dozen pixels or more.
    const int margine = 12;
    // Captions are measured in the header's font and cell texts in the view's, as the two may
    // differ.
    EXPECT_GE(v->columnWidth(0),
              v->horizontalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("DATA APPUNTAMENTO")) +
                  4);
    EXPECT_GE(v->columnWidth(1), v->fontMetrics().horizontalAdvance(QStringLiteral("14/12/2026 09:30")) + 6);
    EXPECT_LT(v->columnWidth(1),
              v->fontMetrics().horizontalAdvance(QStringLiteral("14/12/2026 09:30")) + 6 + margine);
    EXPECT_LT(v->columnWidth(2),
              v->horizontalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("NASCOSTA")));
    // The extra pixels are a matter of display and must not leak into the width the grid reports,
    // or a saved layout would grow.
    EXPECT_EQ(g.columnWidth(0), 300);
    EXPECT_EQ(g.columnWidth(1), 300);
}

namespace
{

// Whether the cell shows its text whole: the text in the cell's font, the delegate's margins on
// either side and the grid line fit the column.
bool CellaIntera(const QTableView *v, int r, int c)
{
    const QModelIndex i = v->model()->index(r, c);
    const QString t = i.data().toString();
    // A cell's own font may set no more than bold; resolving it against the view's font fills in
    // the family and size. Measuring in the view's font alone would make bold figures look
    // narrower than they are drawn.
    const QVariant proprio = i.data(Qt::FontRole);
    const QFont f = proprio.isValid() ? proprio.value<QFont>().resolve(v->font()) : v->font();
    // The same margin Qt's item delegate puts on either side of the text. With a metric of 2
    // pixels the margin is 3, so a text 60 pixels wide needs 60 + 6 + 1 = 67.
    const int margine = v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1;
    return QFontMetrics(f).horizontalAdvance(t) + 2 * margine + 1 <= v->columnWidth(c);
}

} // namespace

// A bound column of figures narrower than they are: every figure read shows whole at load, as
// more rows are read, after an edit and after the table is read again; the width stored in twips
// stays as set, a width set wider stays wider, and a drag cannot make the column cut them.
TEST_F(Archivio, AColumnOfFiguresWidensToItsWidestFigure)
{
    riempi(3);
    db.execute(QStringLiteral("UPDATE Prodotti SET Importo = 9999999.99 WHERE Codice = 1"));
    std::vector<GridColumn> cols = colonne();
    cols[2].width = 400;
    cols[0].width = 200;
    DataGridModel m(cols);
    // With three rows and a batch of two, opening the model does not read them all, so widening
    // has to work again as later rows arrive.
    m.setBatchSize(2);
    m.open(sorgente());
    DataGrid g;
    g.setModel(&m);
    g.resize(900, 300);
    g.show();
    QApplication::processEvents();
    QTableView *v = g.splitView(0);
    // Returns the first text that does not fit, or an empty string when all do, so that a failed
    // comparison prints the offending figure.
    const auto tutteIntere = [&](int colonna) {
        for (int r = 0; r < m.rowCount(); ++r)
            if (!CellaIntera(v, r, colonna)) return testo(m, r, colonna).toStdString();
        return std::string();
    };
    ASSERT_EQ(testo(m, 0, 2), QStringLiteral("9.999.999,99"));
    EXPECT_EQ(tutteIntere(2), "") << "at load";
    const int aperta = v->columnWidth(2);

    db.execute(QStringLiteral("UPDATE Prodotti SET Importo = -19360000000 WHERE Codice = 3"));
    db.execute(QStringLiteral("UPDATE Prodotti SET Codice = 123456789 WHERE Codice = 2"));
    m.refresh();
    // Reads the remaining batches one at a time, as a view does while scrolling, so the width has
    // to keep up with each.
    while (m.canFetchMore({}))
        m.fetchMore({});
    QApplication::processEvents();
    ASSERT_EQ(m.rowCount(), 3);
    EXPECT_EQ(tutteIntere(2), "") << "read again";
    EXPECT_EQ(tutteIntere(0), "") << "a whole number";
    EXPECT_GT(v->columnWidth(2), aperta);

    ASSERT_TRUE(m.setData(m.index(0, 2), QStringLiteral("-1234567890123,45")));
    QApplication::processEvents();
    EXPECT_EQ(tutteIntere(2), "") << "after an edit";
    EXPECT_EQ(g.columnWidth(2), 400) << "the stored width is the one set";

    // Dragged narrower, it stops at the widest figure; its stored width is what the drag left.
    const int piena = v->columnWidth(2);
    // Resizes the section directly, which reaches the grid the way a drag of the header edge does.
    v->horizontalHeader()->resizeSection(2, 20);
    QApplication::processEvents();
    EXPECT_EQ(v->columnWidth(2), piena);
    // The two widths part here: the column on screen springs back to fit its figures, while the
    // stored one records the narrower size the drag asked for.
    EXPECT_LT(g.columnWidth(2), 400);

    // A width set wider than the figures stays as set.
    g.setColumnWidth(2, 6000);
    QApplication::processEvents();
    // 6000 twips exceed what the widest figure needs, so the plain conversion to pixels is
    // expected with nothing added.
    EXPECT_EQ(v->columnWidth(2), forms::twipsToPixels(6000, &g));
    // A description cut short keeps its ellipsis: the column keeps its width.
    g.setColumnWidth(1, 300);
    const int descrizione = v->columnWidth(1);
    ASSERT_TRUE(m.setData(m.index(1, 1), QStringLiteral("Prodotto lunghissimo")));
    QApplication::processEvents();
    // Descrizione holds words, and widening applies to figures; the longer text is simply cut.
    EXPECT_EQ(v->columnWidth(1), descrizione);
    EXPECT_FALSE(CellaIntera(v, 1, 1));
}

// Grids fed from memory: a column of numbers by its kind, a text column declared numeric, a text
// column holding amounts and rates already formatted, in bold or not, each at the extremes a book
// reaches and after the array changes; a text column of words keeps its width.
TEST(ArrayGrid, FiguresOfEveryKindOfColumnShowWhole)
{
    // One line of the table below: the kind and format of the column, whether a text column is
    // declared numeric, the values to show and whether they are drawn bold.
    struct Caso {
        const char *nome;
        grid::ColumnKind kind;
        bool numericText;
        const char *formato;
        std::vector<vb::Variant> valori;
        bool grassetto;
    };
    // The last case is a plain text column not declared numeric, so its figures must be recognised
    // from the texts themselves, including a sign, grouping points and a trailing percent sign.
    const std::vector<Caso> casi = {
        {"importo", grid::ColumnKind::Number, false, "#,##0.00", {9999999.99, -9999999.99, 0.0}, false},
        {"lire", grid::ColumnKind::Number, false, "#,###,###,##0", {19360000000.0, -19360000000.0}, false},
        {"percentuale", grid::ColumnKind::Number, false, "#,##0.00", {-100.0, 9999.99, 131.71}, true},
        {"quote", grid::ColumnKind::Number, false, "#,##0.000", {9999999.999}, false},
        {"generale", grid::ColumnKind::Number, false, "General Number", {-1234567.891234}, false},
        {"digitato", grid::ColumnKind::Text, true, "", {QStringLiteral("-9999999,99")}, false},
        {"testo cifre",
         grid::ColumnKind::Text,
         false,
         "",
         {QStringLiteral("19.360.000.000"), QStringLiteral("-100,00 %"), QStringLiteral("9.999,99")},
         true},
    };
    for (const Caso &caso : casi) {
        SCOPED_TRACE(caso.nome);
        const int righe = static_cast<int>(caso.valori.size());
        grid::VariantMatrix matrix(1, righe, 0, 1);
        // The caption is a single character, so it cannot be what widens the column; any gain in
        // width is due to the figures.
        GridColumn cifre = colonna(QStringLiteral("%"), 300, QString::fromLatin1(caso.formato));
        cifre.kind = caso.kind;
        cifre.numericText = caso.numericText;
        std::vector<GridColumn> cols{cifre, colonna(QStringLiteral("NOME"), 600)};
        grid::ArrayGridModel m(cols, &matrix);
        m.setCellStyle([&caso](int, int) {
            grid::CellStyle s;
            if (caso.grassetto) s.bold = true;
            return s;
        });
        DataGrid g;
        g.setModel(&m);
        g.resize(900, 200);
        g.show();
        QApplication::processEvents();
        QTableView *v = g.splitView(0);
        // The width while the matrix is still empty, against which the widening is measured.
        const int vuota = v->columnWidth(0);
        // Filled after the grid was shown, then widened once more by a change of one cell.
        for (int r = 0; r < righe; ++r) {
            matrix.at(r + 1, 0) = caso.valori[static_cast<size_t>(r)];
            matrix.at(r + 1, 1) = QStringLiteral("Una descrizione lunga");
        }
        // Writing into the matrix sends no signal, so the model and the grid notice the new values
        // through this call.
        m.refresh();
        QApplication::processEvents();
        for (int r = 0; r < righe; ++r)
            EXPECT_TRUE(CellaIntera(v, r, 0)) << testo(m, r, 0).toStdString();
        EXPECT_GT(v->columnWidth(0), vuota);
        EXPECT_FALSE(CellaIntera(v, 0, 1)) << "words keep their ellipsis";
        EXPECT_EQ(g.columnWidth(0), 300);
    }
}

// A screen may give the grid its model before it opens the source, with the blank new row on:
// the grid reads that row of a model bound to nothing yet, then the rows once it opens.
TEST_F(Archivio, AGridGivenItsModelBeforeTheSourceOpensShowsItsRowsOnceOpen)
{
    riempi(2);
    DataGridModel m(colonne());
    // Set before the model has a source, so the grid meets a model whose one row is the blank one
    // and whose columns have no fields behind them yet.
    m.setAllowAddNew(true);
    DataGrid g;
    g.setModel(&m);
    ASSERT_EQ(m.rowCount(), 1);
    EXPECT_EQ(testo(m, 0, 2), QString());
    m.open(sorgente());
    QApplication::processEvents();
    // Two stored rows and the blank one. The text below is 1000.5 * 2 in the column's format.
    ASSERT_EQ(m.rowCount(), 3);
    EXPECT_EQ(testo(m, 1, 2), QStringLiteral("2.001,00"));
}

// A figure written in another row widens the column while a cell of it is being typed: the editor
// moves with its cell and keeps what was typed.
TEST(ArrayGrid, AnEditorKeepsItsTextAsItsColumnWidens)
{
    grid::VariantMatrix matrix(1, 2, 0, 1);
    std::vector<GridColumn> cols{colonna(QStringLiteral("IMPORTO"), 300, QStringLiteral("#,##0.00"), true),
                                 colonna(QStringLiteral("NOME"), 600, QString(), true)};
    cols[0].kind = grid::ColumnKind::Number;
    grid::ArrayGridModel m(cols, &matrix);
    DataGrid g;
    g.setModel(&m);
    g.resize(500, 200);
    g.show();
    g.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&g));
    QTableView *view = g.splitView(0);
    view->setFocus();
    view->setCurrentIndex(m.index(0, 0));
    QTest::keyClick(view, '1');
    // The typed "1" went to the view and opened the editor; the rest is sent to the editor, which
    // then holds "123" without having been committed.
    QLineEdit *editor = nullptr;
    for (QLineEdit *e : view->findChildren<QLineEdit *>())
        if (e->isVisible()) editor = e;
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("23"));
    const int prima = view->columnWidth(0);
    // Writes row 1 through the model while row 0 is still being edited. The column widens at once,
    // and the change must neither close the open editor nor reload its text from the model.
    ASSERT_TRUE(m.setData(m.index(1, 0), QStringLiteral("9999999,99")));
    QApplication::processEvents();
    EXPECT_GT(view->columnWidth(0), prima);
    EXPECT_EQ(editor->text(), QStringLiteral("123"));
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->hasFocus(), true);
    // The editor must have been laid out again with its cell; keeping its old width would leave
    // part of the wider cell uncovered.
    EXPECT_EQ(editor->geometry().width(), view->visualRect(m.index(0, 0)).width());
    ASSERT_TRUE(g.commitEdit());
    // What is committed is the text typed before the column changed, stored as a number in matrix
    // row 1.
    EXPECT_EQ(matrix.at(1, 0).toDouble(), 123.0);
    // Lets the closed editor be deleted while the grid still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
