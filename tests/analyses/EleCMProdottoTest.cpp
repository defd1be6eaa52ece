/*
 * Drives the average-cost screen of one product through key, focus and click events, on a few
 * mandates seeded before every test. The global codes set before the screen is built decide how it
 * opens; its boxes then feed a build that fills the grid, and the print copies the listed rows to
 * the Prt tables and on to a preview. Message boxes and modal screens are answered from a script,
 * so an answer has to be queued before the action that opens the box. The print tests reuse the
 * list tests' seeding and add an installed layout.
 */
#include "analyses/EleCMProdotto.h"
#include "AnteprimaAnalisi.h"
#include "situation/AmbienteSituazione.h"

#include "platform/grid/TextGrid.h"
#include "platform/report/PreviewWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace nivaro;
using testsupport::D;

namespace
{

// Product 0001 at 0,85: M1 of client 123 bought 100 units for 85, so its cost is the index; M2 of
// client 200 bought 10 for 10. Product 0002 has no mandate.
class EleCMProdottoTest : public testsituazione::AmbienteSituazione
{
  protected:
    void SetUp() override
    {
        AmbienteSituazione::SetUp();
        libro.prodotto(QStringLiteral("0001"));
        libro.prodotto(QStringLiteral("0002"));
        gDbDati.execute(QStringLiteral("UPDATE TabProdotti SET Descrizione = 'FONDO ' || Codice"));
        libro.indice(QStringLiteral("0001"), D, 0.85);
        libro.mandato(QStringLiteral("M1"), QStringLiteral("0001"), 123);
        libro.versamento(QStringLiteral("M1"), D, 85, 100);
        libro.mandato(QStringLiteral("M2"), QStringLiteral("0001"), 200);
        // Cost 10 / 10 = 1,00 against an index of 0,85: with a deviation of 0, M2 stays out of a
        // list asked at 0,85 and enters when the deviation is wide or the cost asked is 1.
        libro.versamento(QStringLiteral("M2"), D, 10, 10);
        gLordo = 0;
        // What a calling screen would leave behind: the product locks the new screen on it, while
        // the client and MX must be found again once it has closed.
        gCodProdotto = QStringLiteral("0001");
        gCodCliente = 123;
        gCodMandato = QStringLiteral("MX");
    }
    void TearDown() override
    {
        gCodProdotto.clear();
        gCodMandato.clear();
        AmbienteSituazione::TearDown();
    }
    static void tasto(QWidget *w, int k)
    {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    // hasFocus() holds only inside the active window, so the screen is activated and the pending
    // events handled before a test looks at the focus.
    static void mostra(EleCMProdotto &s)
    {
        s.show();
        QApplication::setActiveWindow(&s);
        QApplication::processEvents();
    }
    // One record for the whole test: it keeps growing over the screens opened in turn, so a test
    // with several cases compares it with the count before the case.
    testsupport::ScriptedDialogs box;
};

// The inner braces end the screen before the last two checks, which read the globals it has to
// give back. With box 1 locked, the keys move in a ring over boxes 2, 3 and 4.
TEST_F(EleCMProdottoTest, AHandedOverProductIsLockedAndItsIndexFillsTheBoxes)
{
    {
        EleCMProdotto s;
        mostra(s);
        EXPECT_EQ(s.windowTitle(), QStringLiteral("ELENCO COSTO MEDIO PER PRODOTTO"));
        EXPECT_FALSE(s.Txt[1]->isEnabled());
        EXPECT_EQ(s.primoCampo(), 2);
        EXPECT_EQ(s.DesMer->text(), QStringLiteral("FONDO 0001"));
        EXPECT_EQ(s.Txt[2]->text(), QStringLiteral("0,85"));
        EXPECT_EQ(s.Txt[3]->text(), QStringLiteral("0,85"));
        EXPECT_EQ(gCodCliente, 0);
        EXPECT_FALSE(s.CmdRp[1]->isVisibleTo(&s));
        EXPECT_EQ(s.Grid1->Rows(), 2) << "nothing built at opening";

        s.Txt[2]->setFocus();
        QApplication::processEvents();
        tasto(s.Txt[2], Qt::Key_Up);
        EXPECT_TRUE(s.Txt[4]->hasFocus()) << "Up from the index wraps to the deviation";
        EXPECT_EQ(s.Txt[4]->text(), QStringLiteral("0"));
        tasto(s.Txt[4], Qt::Key_Down);
        EXPECT_TRUE(s.Txt[2]->hasFocus());
        tasto(s.Txt[2], Qt::Key_Return);
        EXPECT_TRUE(s.Txt[3]->hasFocus());
        s.CmdRp[0]->click();
    }
    EXPECT_EQ(gCodCliente, 123) << "the caller's client comes back";
    EXPECT_EQ(gCodMandato, QStringLiteral("MX"));
}

TEST_F(EleCMProdottoTest, ACommaTypedIndexBuildsTheList)
{
    EleCMProdotto s;
    mostra(s);
    s.Txt[2]->setText(QStringLiteral("0,85"));
    // A point here and a comma in the box above: both must be read as 0,85, or M1, at 85 / 100,
    // would not match with a deviation of 0.
    s.Txt[3]->setText(QStringLiteral("0.85"));
    s.Txt[4]->setText(QStringLiteral("0"));
    s.cmdElabora->click();
    // A list of n mandates takes n + 2 rows: the heading, an empty row 1, then the mandates from
    // row 2.
    ASSERT_EQ(s.Grid1->Rows(), 3);
    EXPECT_EQ(s.Grid1->TextMatrix(1, 0), QString());
    EXPECT_EQ(s.Grid1->TextMatrix(2, 1), QStringLiteral("M1"));
    EXPECT_EQ(s.Grid1->TextMatrix(2, 3), QStringLiteral("         0,850"));
    EXPECT_TRUE(s.CmdRp[1]->isVisibleTo(&s));

    // A product without mandates: heading and the empty row only.
    s.Txt[3]->setText(QStringLiteral("0,5"));
    // The costs are 0,85 and 1,00 and the deviation is 0, so nothing matches 0,5: the grid falls
    // back to 2 rows and the print button hides again, without a message.
    s.cmdElabora->click();
    EXPECT_EQ(s.Grid1->Rows(), 2);
    EXPECT_FALSE(s.CmdRp[1]->isVisibleTo(&s));
    EXPECT_TRUE(box.boxes().empty());
}

// Leaving the product box runs its check, which pads the code to four digits (9 becomes 0009) and
// looks it up. A refused code gets the focus back; a known one gets its description.
TEST_F(EleCMProdottoTest, AnUnknownProductIsRefused)
{
    gCodProdotto.clear();
    EleCMProdotto s;
    mostra(s);
    EXPECT_TRUE(s.Txt[1]->isEnabled());
    s.Txt[1]->setFocus();
    QApplication::processEvents();
    s.Txt[1]->setText(QStringLiteral("9"));
    box.answer(forms::vbOK);
    s.Txt[2]->setFocus();
    // Two rounds of events, so that work queued during the first is also done before the focus is
    // checked.
    QApplication::processEvents();
    QApplication::processEvents();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, QStringLiteral("PRODOTTO NON CODIFICATO"));
    EXPECT_EQ(s.Txt[1]->text(), QStringLiteral("0009"));
    EXPECT_TRUE(s.Txt[1]->hasFocus());

    s.Txt[1]->setText(QStringLiteral("2"));
    s.Txt[2]->setFocus();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(s.DesMer->text(), QStringLiteral("FONDO 0002"));
}

// A product picked by F4, or typed and never checked before "&?": the screen takes it as its box's
// check takes it, with its own description, index and cost, and "&?" lists its mandates; a code
// the products table does not hold is refused by "&?" with the box's message, the list left as it was.
TEST_F(EleCMProdottoTest, APickAndTheListTakeTheProductAsItsBoxChecksIt)
{
    libro.indice(QStringLiteral("0002"), D, 2.5);
    libro.mandato(QStringLiteral("M3"), QStringLiteral("0002"), 200);
    libro.versamento(QStringLiteral("M3"), D, 25, 10);
    gCodProdotto.clear();
    EleCMProdotto s;
    mostra(s);
    s.Txt[1]->setFocus();
    QApplication::processEvents();
    s.Txt[1]->setText(QStringLiteral("1"));
    s.Txt[2]->setFocus();
    QApplication::processEvents();
    QApplication::processEvents();
    ASSERT_EQ(s.DesMer->text(), QStringLiteral("FONDO 0001"));
    ASSERT_EQ(s.Txt[2]->text(), QStringLiteral("0,85"));

    box.onModal(QStringLiteral("GesProd"), [](QDialog &) {
        gCodiceScelto = QStringLiteral("0002");
        return int(QDialog::Accepted);
    });
    s.Txt[1]->setFocus();
    QApplication::processEvents();
    QTest::keyClick(s.Txt[1], Qt::Key_F4);
    QApplication::processEvents();
    ASSERT_EQ(box.modalsShown().size(), 1u);
    EXPECT_EQ(s.Txt[1]->text(), QStringLiteral("0002"));
    EXPECT_EQ(s.DesMer->text(), QStringLiteral("FONDO 0002"));
    EXPECT_EQ(s.Txt[2]->text(), QStringLiteral("2,5"));
    EXPECT_EQ(s.Txt[3]->text(), QStringLiteral("2,5"));
    s.cmdElabora->click();
    ASSERT_EQ(s.Grid1->Rows(), 3);
    EXPECT_EQ(s.Grid1->TextMatrix(2, 1), QStringLiteral("M3"));

    // Typed and never checked, then "&?".
    s.Txt[1]->setText(QStringLiteral("1"));
    // setText() and click() move no focus, so the check made on leaving the box has not run. The
    // build has to look the product up itself and renew index and cost first: with the old 2,5
    // still in the boxes, M1 at 0,85 would not be found.
    s.cmdElabora->click();
    EXPECT_EQ(s.DesMer->text(), QStringLiteral("FONDO 0001"));
    EXPECT_EQ(s.Txt[2]->text(), QStringLiteral("0,85"));
    ASSERT_EQ(s.Grid1->Rows(), 3);
    EXPECT_EQ(s.Grid1->TextMatrix(2, 1), QStringLiteral("M1"));
    EXPECT_TRUE(box.boxes().empty());

    box.answer(forms::vbOK);
    s.Txt[1]->setText(QStringLiteral("9"));
    s.cmdElabora->click();
    QApplication::processEvents();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, QStringLiteral("PRODOTTO NON CODIFICATO"));
    EXPECT_TRUE(s.Txt[1]->hasFocus());
    ASSERT_EQ(s.Grid1->Rows(), 3);
    EXPECT_EQ(s.Grid1->TextMatrix(2, 1), QStringLiteral("M1"));
}

class EleCMProdottoStampa : public EleCMProdottoTest
{
  protected:
    // If a layout cannot be copied, the ASSERT leaves only InstallaReport; GoogleTest then skips
    // the test body because SetUp recorded a fatal failure.
    void SetUp() override
    {
        EleCMProdottoTest::SetUp();
        testanalisi::InstallaReport(cartella, {QStringLiteral("CmxProd")});
    }
    // The collector is set first, because the click itself opens the preview, and again for every
    // print, because it answers the next preview.
    void stampa(EleCMProdotto &s)
    {
        testanalisi::RaccogliAnteprima(box, testi);
        s.CmdRp[1]->click();
    }
    // Reads the print rows back in rowid order, one string per row. arg() writes numbers with a
    // point and no padding, so 85.0 becomes 85, whatever format the screen uses.
    QStringList corpo() const
    {
        QStringList v;
        dao::Recordset rs = gDbWork.openRecordset(
            QStringLiteral("SELECT CCampo2, CNumero1, CNumero2, CNumero3 FROM PrtCorpo ORDER BY rowid"),
            dao::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            v << QStringLiteral("%1 %2 %3 %4")
                     .arg(rs.field(0).toString())
                     .arg(rs.field(1).toDouble())
                     .arg(rs.field(2).toDouble())
                     .arg(rs.field(3).toDouble());
        return v;
    }
    QStringList testi;
};

TEST_F(EleCMProdottoStampa, ThePrintCopiesTheHeaderAndTheListedRows)
{
    EleCMProdotto s;
    mostra(s);
    s.Txt[4]->setText(QStringLiteral("200"));
    s.Combo1->setCurrentIndex(1);
    s.cmdElabora->click();
    ASSERT_EQ(s.Grid1->Rows(), 4);
    stampa(s);
    EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
    // M1's difference is 0: its cell is empty, its number 0.
    EXPECT_EQ(corpo(), (QStringList{"M2 -1.5 10 10", "M1 0 85 85"}));
    dao::Recordset t = gDbWork.openRecordset(
        QStringLiteral("SELECT TCampo1, TCampo3, TCampo5, TCampo6, TCampo7 FROM PrtTesta"),
        dao::RecordsetType::Snapshot);
    EXPECT_EQ(t.field(0).toString(), QStringLiteral("0001"));
    EXPECT_EQ(t.field(1).toString(), QStringLiteral("0,85"));
    EXPECT_EQ(t.field(2).toString(), QStringLiteral(" "));
    EXPECT_EQ(t.field(3).toString(), QStringLiteral("200"));
    EXPECT_EQ(t.field(4).toString(), QStringLiteral("1"));
    EXPECT_EQ(testi.front(), QStringLiteral("ELENCO COSTO MEDIO PER PRODOTTO"));
    EXPECT_TRUE(testi.contains(QStringLiteral("(valore percento)")));
    // The cells of a printed row follow one another in the texts, so client, cost and difference
    // are read at fixed distances from the mandate's code.
    const qsizetype m2 = testi.indexOf(QStringLiteral("M2"));
    ASSERT_GE(m2, 0);
    EXPECT_EQ(testi.at(m2 + 1).trimmed(), QStringLiteral("200-BIANCHI ANNA"));
    EXPECT_EQ(testi.at(m2 + 2).trimmed(), QStringLiteral("1,000"));
    EXPECT_EQ(testi.at(m2 + 3), QStringLiteral("-1,50"));

    // Printing again keeps only the new print's rows.
    s.Txt[3]->setText(QStringLiteral("1"));
    s.Txt[4]->setText(QStringLiteral("0"));
    s.cmdElabora->click();
    stampa(s);
    EXPECT_EQ(corpo(), (QStringList{"M2 -1.5 10 10"}));
}

TEST_F(EleCMProdottoStampa, AFailedEmptyingShowsTheStepMessage)
{
    EleCMProdotto s;
    mostra(s);
    s.cmdElabora->click();
    ASSERT_EQ(s.Grid1->Rows(), 3);
    gDbWork.execute(QStringLiteral("DROP TABLE PrtPiede"));
    // Removes a table of the same name that the first DROP may have uncovered; IF EXISTS lets the
    // line pass when there is none.
    gDbWork.execute(QStringLiteral("DROP TABLE IF EXISTS PrtPiede"));
    box.answer(forms::vbOK);
    s.CmdRp[1]->click();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, QStringLiteral("ERRORE 1: PULIZIA TEMPORANEI DI STAMPA"));
    EXPECT_EQ(s.Grid1->Rows(), 3) << "the list stays";
}

} // namespace

namespace
{

// A product typed over a listed one and not left, then "&STAMPA" pressed at once (quick, held, or
// by its letter): the print is of the product the heading names, listed again; an unknown product
// prints nothing.
TEST_F(EleCMProdottoStampa, ThePrintListsTheProductItsHeadingNames)
{
    libro.indice(QStringLiteral("0002"), D, 2.5);
    libro.mandato(QStringLiteral("M3"), QStringLiteral("0002"), 200);
    libro.versamento(QStringLiteral("M3"), D, 25, 10);
    // The ways differ in what runs before the print. A mouse press can take the focus from the
    // product box and so set off its check; held down, the button also lets three rounds of events
    // run before the release. The letter is played by click(), which moves no focus, so the print
    // has to check the product itself.
    enum class Via { Clic, Tenuto, Lettera };
    const struct {
        const char *nome;
        Via via;
        const char *prodotto;
        const char *errore;
    } casi[] = {
        {"click", Via::Clic, "2", nullptr},
        {"held", Via::Tenuto, "2", nullptr},
        {"letter", Via::Lettera, "2", nullptr},
        {"unknown, click", Via::Clic, "9", "PRODOTTO NON CODIFICATO"},
        {"unknown, letter", Via::Lettera, "9", "PRODOTTO NON CODIFICATO"},
    };
    gCodProdotto.clear();
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        EleCMProdotto s;
        mostra(s);
        s.Txt[1]->setFocus();
        QApplication::processEvents();
        s.Txt[1]->setText(QStringLiteral("1"));
        s.Txt[4]->setText(QStringLiteral("200"));
        s.cmdElabora->click();
        ASSERT_EQ(s.Grid1->Rows(), 4);
        // Emptied so that whatever is found later was written by this case's print, and an empty
        // table proves that an unknown product printed nothing.
        gDbWork.execute(QStringLiteral("DELETE FROM PrtTesta"));
        gDbWork.execute(QStringLiteral("DELETE FROM PrtCorpo"));
        testi.clear();

        s.Txt[1]->setFocus();
        QApplication::processEvents();
        s.Txt[1]->selectAll();
        QTest::keyClicks(s.Txt[1], QString::fromLatin1(c.prodotto));
        const auto prima = box.boxes().size();
        if (c.errore) box.answer(forms::vbOK);
        testanalisi::RaccogliAnteprima(box, testi);
        switch (c.via) {
        case Via::Clic:
            QTest::mouseClick(s.CmdRp[1], Qt::LeftButton);
            break;
        case Via::Tenuto:
            QTest::mousePress(s.CmdRp[1], Qt::LeftButton);
            for (int i = 0; i < 3; ++i)
                QApplication::processEvents();
            QTest::mouseRelease(s.CmdRp[1], Qt::LeftButton);
            break;
        case Via::Lettera:
            s.CmdRp[1]->click();
            break;
        }
        QApplication::processEvents();
        QApplication::processEvents();
        if (c.errore) {
            ASSERT_EQ(box.boxes().size(), prima + 1);
            EXPECT_EQ(box.lastBox().prompt, QString::fromLatin1(c.errore));
            EXPECT_TRUE(testi.isEmpty());
            EXPECT_TRUE(corpo().isEmpty());
            continue;
        }
        EXPECT_EQ(box.boxes().size(), prima) << box.lastBox().prompt.toStdString();
        // The grid held M1 and M2 of product 0001. M3 alone, with 10 × 2,5 − 25 = 0, shows that
        // the list was built again before printing.
        EXPECT_EQ(corpo(), (QStringList{"M3 0 25 25"}));
        dao::Recordset t = gDbWork.openRecordset(QStringLiteral("SELECT TCampo1, TCampo2 FROM PrtTesta"),
                                                 dao::RecordsetType::Snapshot);
        ASSERT_FALSE(t.eof());
        EXPECT_EQ(t.field(0).toString(), QStringLiteral("0002"));
        EXPECT_EQ(t.field(1).toString(), QStringLiteral("FONDO 0002"));
        EXPECT_TRUE(testi.contains(QStringLiteral("M3")));
    }
}

} // namespace
