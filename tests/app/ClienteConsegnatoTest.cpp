// A client handed over with a screen is the screen's own from its opening: the limits editor opened
// from the check's F12 opens the date picker at the first press of a date's ">", by the mouse or by
// Enter. A client typed in the boxes still passes the gate first: that press only takes him.
#include "app/SchermiSulLibro.h"
#include "common/Globali.h"
#include "personalisation/PersPort.h"
#include "support/Eventi.h"
#include "ui/RegistroSchermi.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace nivaro;

namespace clienteconsegnato
{

using testapp::Risposte;

// Both tests press a date button of PersPort, once by mouse and once by Enter, and read from
// risposte.scelte whether a picker was asked for. One reaches the editor with F12 from the check
// once client 200 is loaded there, the other opens it directly and types the code. Each pass opens
// its own screen and closes it at the end, so Enter is tried on a newly opened editor and not on
// one the mouse has already used.
class ClienteConsegnatoTest : public testapp::SchermiSulLibro
{
  protected:
    // The limits editor the check's F12 opened, on its own.
    static PersPort *EditoreAperto()
    {
        // F12 returns no handle to the editor, so it is looked up among the application's windows;
        // hidden ones are in that list too and are skipped. With none visible the result is null,
        // which the caller must check.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *p = qobject_cast<PersPort *>(w); p && p->isVisible()) return p;
        return nullptr;
    }
    static void Premi(QPushButton *b, bool conInvio)
    {
        if (conInvio) {
            // Return reaches the button as a key event, so it takes the focus first, and the
            // events run so that leaving the previous box is dealt with before the key.
            b->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            QTest::keyClick(b, Qt::Key_Return);
        } else {
            QTest::mouseClick(b, Qt::LeftButton);
        }
        QApplication::processEvents();
    }
};

TEST_F(ClienteConsegnatoTest, IlPrimoClicSulleDateApreIlDatario)
{
    const QList<QPointer<QWidget>> aperte = testapp::GiaAperte();
    for (const bool conInvio : {false, true}) {
        SCOPED_TRACE(conInvio ? "Enter" : "mouse");
        Risposte risposte;
        Record controllo = apriRecord(Schermo::CkPersCl, -1);
        ASSERT_TRUE(controllo.s);
        auto *imposta = controllo.s->findChild<QAction *>(QStringLiteral("Mcp_imposta"));
        ASSERT_TRUE(imposta);
        // Client 200 typed in the check and left: his analysis.
        auto *codice = controllo.s->findChild<QLineEdit *>(QStringLiteral("Txt1"));
        ASSERT_TRUE(codice);
        codice->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        QTest::keyClicks(codice, QStringLiteral("200"));
        QTest::keyClick(codice, Qt::Key_Tab);
        QApplication::processEvents();
        ASSERT_EQ(controllo.s->clienteSchermo().codice, 200);
        ASSERT_TRUE(imposta->isEnabled());
        // Tab has moved the focus off the code box, so F12 goes wherever it landed, or to the
        // screen itself when nothing has it.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : controllo.s.data(),
                        Qt::Key_F12);
        QApplication::processEvents();
        QPointer<PersPort> editore = EditoreAperto();
        ASSERT_TRUE(editore) << "F12 opened no limits editor";
        ASSERT_EQ(editore->Txt[1]->text().trimmed(), QStringLiteral("200"));
        // A disabled client box shows that the client was handed over; the other test needs it
        // enabled.
        ASSERT_FALSE(editore->Txt[1]->isEnabled());
        for (const int data : {0, 1}) {
            // Reset for each date: without it the second date's correct press would read 2, not 1.
            risposte.scelte = 0;
            Premi(editore->cmdData[std::size_t(data)], conInvio);
            EXPECT_EQ(risposte.scelte, 1) << "date " << data << ": the first press opened no date picker";
        }
        EXPECT_EQ(editore->clienteSchermo().codice, 200);
        if (editore) editore->close();
        QApplication::processEvents();
        chiudi(controllo, aperte);
    }
}

TEST_F(ClienteConsegnatoTest, IlClienteDigitatoPassaPrimaDalCancello)
{
    const QList<QPointer<QWidget>> aperte = testapp::GiaAperte();
    preparaApertura = [](Schermo) { gCodCliente = 0; };
    for (const bool conInvio : {false, true}) {
        SCOPED_TRACE(conInvio ? "Enter" : "mouse");
        Risposte risposte;
        Record r = apriRecord(Schermo::PersPort, -1);
        ASSERT_TRUE(r.s);
        auto *editore = qobject_cast<PersPort *>(r.s.data());
        ASSERT_TRUE(editore->Txt[1]->isEnabled());
        editore->Txt[1]->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        QTest::keyClicks(editore->Txt[1], QStringLiteral("200"));
        risposte.scelte = 0;
        // No Tab follows the typing, so this press is what makes the user leave the client box.
        Premi(editore->cmdData[0], conInvio);
        EXPECT_EQ(risposte.scelte, 0) << "the press that took the typed client also opened the picker";
        EXPECT_EQ(editore->clienteSchermo().codice, 200);
        // The count is still 0 here, so 1 comes from this second press alone.
        Premi(editore->cmdData[0], conInvio);
        EXPECT_EQ(risposte.scelte, 1) << "the next press opened no date picker";
        chiudi(r, aperte);
    }
}

} // namespace clienteconsegnato
