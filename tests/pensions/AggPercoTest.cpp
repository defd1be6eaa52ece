// The investment paths editor driven as its user does: a typed beginning finds the first path it
// begins, a new code is added after the question, browsing in code order, the count in the status
// bar, deleting (with the second question for a path that mandates use) and a table that will not
// open.
#include "../data/AmbienteDati.h"
#include "support/QStringPrinter.h"

#include "pensions/AggPerco.h"
#include "platform/shell/System.h"
#include "platform/vb/MsgBox.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace nivaro;

namespace
{

// Runs the screen on a table holding two paths, AZIONARIO and BILANCIATO, which SetUp inserts once
// the data files are open. A test works the screen through codice and premi, which send key and
// mouse events, then compares what it shows with percorsi, which reads the table itself. Replies
// to message boxes must be queued in dialoghi before the action that raises them, because they are
// taken while that action is still running. The same object keeps the boxes shown, so a test can
// also check that nothing was asked.
class AggPercoTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        apri();
        esegui(QStringLiteral("INSERT INTO Percorsi (Codice) VALUES ('AZIONARIO'), ('BILANCIATO')"));
    }

    std::unique_ptr<AggPerco> apriSchermo()
    {
        auto a = std::make_unique<AggPerco>();
        a->show();
        a->activateWindow();
        // Focus checks need an active window, since Qt gives no widget the focus in an inactive
        // one. EXPECT is used because ASSERT returns without a value and cannot stand in a
        // function that returns the screen.
        EXPECT_TRUE(QTest::qWaitForWindowActive(a.get()));
        QApplication::processEvents();
        return a;
    }
    QStringList percorsi()
    {
        QStringList c;
        dao::Recordset rs = gDbWork.openRecordset(
            QStringLiteral("SELECT Codice FROM Percorsi ORDER BY Codice"), dao::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            c << rs.field(0).toString();
        return c;
    }
    // Types the code and leaves the box with Tab.
    static void codice(AggPerco &a, const QString &testo)
    {
        a.Cod1->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        // Emptied first because a reset box holds one blank, which would otherwise become part of
        // the code. With an empty testo the box is then left truly empty.
        a.Cod1->selectAll();
        QTest::keyClick(a.Cod1, Qt::Key_Backspace);
        QTest::keyClicks(a.Cod1, testo);
        QTest::keyClick(a.Cod1, Qt::Key_Tab);
        QApplication::processEvents();
    }
    static void premi(QAbstractButton *b)
    {
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    static QString totale(const AggPerco &a) { return a.pannelli[2]->text(); }

    testsupport::ScriptedDialogs dialoghi;
};

TEST_F(AggPercoTest, ABeginningShowsTheFirstPathItBegins)
{
    auto a = apriSchermo();
    EXPECT_EQ(a->windowTitle(), "GESTIONE PERCORSI DEI FONDI PENSIONE");
    EXPECT_EQ(totale(*a), " Record totali=2");
    EXPECT_TRUE(a->Muoviti[0]->isVisible());
    EXPECT_FALSE(a->Cmdv[1]->isVisible());

    codice(*a, QStringLiteral("az"));
    EXPECT_EQ(a->Cod1->text(), "AZIONARIO");
    // While a path is shown its code is locked; the reset below unlocks the box and leaves a
    // single blank in it, not an empty text.
    EXPECT_FALSE(a->Cod1->isEnabled());
    EXPECT_TRUE(a->Cmdv[2]->isVisible());
    EXPECT_TRUE(dialoghi.boxes().empty()) << "a beginning asks nothing";

    // CONFERMA on a shown path only resets.
    premi(a->Cmdv[1]);
    EXPECT_EQ(percorsi(), (QStringList{"AZIONARIO", "BILANCIATO"}));
    EXPECT_EQ(a->Cod1->text(), " ");
    EXPECT_TRUE(a->Cod1->isEnabled());
    EXPECT_TRUE(a->Cod1->hasFocus());
}

TEST_F(AggPercoTest, ANewCodeIsAddedTrimmedAfterTheQuestion)
{
    auto a = apriSchermo();
    dialoghi.answer(vb::vbNo);
    codice(*a, QStringLiteral("OBB"));
    ASSERT_EQ(dialoghi.boxes().size(), 1u);
    EXPECT_EQ(dialoghi.lastBox().prompt, "PERCORSO INESISTENTE: INSERISCI");
    EXPECT_EQ(dialoghi.lastBox().defaultButton, 2);
    EXPECT_EQ(dialoghi.lastBox().title, shell::programName().toUpper() + QStringLiteral(" -INSERIMENTO"));
    EXPECT_EQ(percorsi().size(), 2) << "No adds nothing";
    EXPECT_TRUE(a->Cod1->hasFocus());

    dialoghi.answer(vb::vbYes);
    // Two blanks before and one after. Stored as typed, the code would sort ahead of AZIONARIO, so
    // its place at the end of the ordered list shows that the leading blanks are gone; the
    // comparison also catches a trailing one.
    codice(*a, QStringLiteral("  OBB "));
    EXPECT_EQ(percorsi(), (QStringList{"AZIONARIO", "BILANCIATO", "OBB"}));
    EXPECT_EQ(totale(*a), " Record totali=3") << "counted again when the box takes the focus";

    // The stored code is found again without its blanks.
    codice(*a, QStringLiteral("OBB"));
    EXPECT_EQ(a->Cod1->text(), "OBB");
    EXPECT_EQ(dialoghi.boxes().size(), 2u);

    premi(a->Cmdv[3]);
    dialoghi.answer(vb::vbOK);
    codice(*a, QString());
    EXPECT_EQ(dialoghi.lastBox().prompt, "INDICARE UN PERCORSO");
    EXPECT_EQ(dialoghi.lastBox().title, shell::programName().toUpper() + QStringLiteral(" -CODICE"));
    EXPECT_TRUE(a->Cod1->hasFocus());
}

TEST_F(AggPercoTest, BrowsingInCodeOrder)
{
    auto a = apriSchermo();
    premi(a->Muoviti[0]);
    EXPECT_EQ(a->Cod1->text(), "AZIONARIO") << "from a blank box: the first path";
    premi(a->Cmdv[3]);
    // Set directly, with no Tab, so the code is a starting point for browsing and not one looked
    // up. Going back from AZIONARIO finds nothing lower and leaves the box editable; going on
    // finds BILANCIATO.
    a->Cod1->setText(QStringLiteral("AZIONARIO"));
    premi(a->Muoviti[1]);
    EXPECT_EQ(a->Cod1->text(), "AZIONARIO") << "nothing before the first";
    EXPECT_TRUE(a->Cod1->isEnabled());
    premi(a->Muoviti[0]);
    EXPECT_EQ(a->Cod1->text(), "BILANCIATO");
    EXPECT_TRUE(dialoghi.boxes().empty()) << "browsing does not check the code box";
}

TEST_F(AggPercoTest, DeletingAskedOnceOrTwiceForAPathInUse)
{
    // These two rows give the 2 in the second question. BILANCIATO has none, so its deletion stops
    // at the first question.
    esegui(QStringLiteral("INSERT INTO Mandati (ManMandato, ManPercorso) VALUES ('M1', 'AZIONARIO'), "
                          "('M2', 'AZIONARIO')"));
    const struct {
        const char *nome;
        const char *percorso;
        std::vector<int> risposte;
        QStringList domande;
        QStringList restano;
    } casi[] = {
        {"No keeps it",
         "BILANCIATO",
         {vb::vbNo},
         {"CONFERMI LA CANCELLAZIONE DEL PERCORSO"},
         {"AZIONARIO", "BILANCIATO"}},
        {"unused: one question",
         "BILANCIATO",
         {vb::vbYes},
         {"CONFERMI LA CANCELLAZIONE DEL PERCORSO"},
         {"AZIONARIO"}},
        {"in use: No to the second keeps it",
         "AZIONARIO",
         {vb::vbYes, vb::vbNo},
         {"CONFERMI LA CANCELLAZIONE DEL PERCORSO", "IL PERCORSO È USATO DA 2 MANDATI: CANCELLO COMUNQUE?"},
         {"AZIONARIO", "BILANCIATO"}},
        {"in use: Yes to both deletes it",
         "AZIONARIO",
         {vb::vbYes, vb::vbYes},
         {"CONFERMI LA CANCELLAZIONE DEL PERCORSO", "IL PERCORSO È USATO DA 2 MANDATI: CANCELLO COMUNQUE?"},
         {"BILANCIATO"}},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        // A case may have deleted a path, so each starts again from the same two.
        esegui(QStringLiteral("DELETE FROM Percorsi"));
        esegui(QStringLiteral("INSERT INTO Percorsi (Codice) VALUES ('AZIONARIO'), ('BILANCIATO')"));
        // A fresh record for the case: comparing domande with the whole expected list then proves
        // both how many questions came and in which order.
        testsupport::ScriptedDialogs d;
        auto a = apriSchermo();
        codice(*a, QString::fromLatin1(c.percorso));
        for (int r : c.risposte)
            d.answer(r);
        premi(a->Cmdv[2]);
        QStringList domande;
        for (const auto &b : d.boxes()) {
            domande << b.prompt;
            EXPECT_EQ(b.defaultButton, 2);
        }
        EXPECT_EQ(domande, c.domande);
        EXPECT_EQ(percorsi(), c.restano);
        EXPECT_EQ(totale(*a), QStringLiteral(" Record totali=%1").arg(c.restano.size()));
    }
    // The last case deleted AZIONARIO, yet both mandates still name it: the deletion neither
    // removes them nor blanks their ManPercorso.
    dao::Recordset rs =
        gDbWork.openRecordset(QStringLiteral("SELECT COUNT(*) FROM Mandati WHERE ManPercorso = 'AZIONARIO'"),
                              dao::RecordsetType::Snapshot);
    EXPECT_EQ(rs.field(0).toLong(), 2) << "the mandates keep their text";
}

TEST_F(AggPercoTest, ATableThatWillNotOpenClosesTheScreenOnCancel)
{
    esegui(QStringLiteral("DROP TABLE Percorsi"));
    // The table is still missing at the retry, so the same error comes again and Cancel answers
    // the second box. Both come up inside the constructor, which is why they are counted before
    // show.
    dialoghi.answer(vb::vbRetry);
    dialoghi.answer(vb::vbCancel);
    // Built directly and not by apriSchermo, which expects the window to become active.
    auto a = std::make_unique<AggPerco>();
    ASSERT_EQ(dialoghi.boxes().size(), 2u);
    EXPECT_TRUE(dialoghi.lastBox().prompt.startsWith("ERRORE IN APERTURA TABELLA 'PERCORSI'\n"));
    EXPECT_EQ(dialoghi.lastBox().title, "ERRORE IN APERTURA TABELLA");
    a->show();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_FALSE(a->isVisible());
    EXPECT_EQ(a->result(), QDialog::Rejected);
}

} // namespace
