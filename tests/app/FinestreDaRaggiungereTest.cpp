// A window the user cannot reach never swallows what he asks of the program: the main window's
// close brings a minimised modal screen back before it asks about its work, and the forced end
// (Ctrl+Alt+F2) is offered from the main window whose only screen is minimised.
#include "app/SchermiSulLibro.h"
#include "app/Servizi.h"
#include "app/Startup.h"
#include "check/CkPersCl.h"
#include "common/Globali.h"
#include "common/Processo.h"
#include "personalisation/PersPort.h"
#include "platform/forms/Dialogs.h"
#include "platform/grid/DataGrid.h"
#include "support/AreaMdi.h"
#include "support/Eventi.h"
#include "ui/RegistroSchermi.h"
#include "ui/Schermata.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

using namespace nivaro;

namespace finestredaraggiungere
{

using testapp::kDomanda;
using testapp::Risposte;

const QString kFine = QStringLiteral("FINE DI NIVARO?");

class FinestreDaRaggiungereTest : public testapp::SchermiSulLibro
{
};

// The program's own boxes, shown over the window that asks and answered as the user keeping his
// work does (No, or their only button): what they take from the windows behind happens as it does
// for the user.
class BoxVeri : public forms::DialogService
{
  public:
    BoxVeri()
    {
        m_prima = forms::setDialogService(nullptr);
        m_veri = &forms::dialogs();
        forms::setDialogService(this);
    }
    ~BoxVeri() override { forms::setDialogService(m_prima); }

    QStringList messaggi;

    int messageBox(const forms::MessageBoxInfo &info) override
    {
        messaggi << info.prompt;
        QTimer::singleShot(0, [] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                box->done(box->button(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok);
        });
        return m_veri->messageBox(info);
    }
    std::optional<QString> inputBox(const forms::InputBoxInfo &) override { return std::nullopt; }
    int showModal(QDialog &) override { return QDialog::Rejected; }

  private:
    forms::DialogService *m_prima = nullptr;
    forms::DialogService *m_veri = nullptr;
};

// The client record, a modal screen over the check, minimised with work of his: the main
// window's close shows it again, where the user sees it, before it asks about his work; No keeps
// both, and the program.
TEST_F(FinestreDaRaggiungereTest, LaChiusuraRiportaLaSchermataModaleRidotta)
{
    Servizi() = {};
    testsupport::AreaMdiDiProva();
    int fini = 0;
    ImpostaFineProcesso([&fini](int) { ++fini; });
    {
        Risposte risposte;
        Startup principale(9, false, QString());
        ASSERT_TRUE(principale.Carica());
        testapp::attiva(principale);
        principale.Mu_PersPort_Click(0);
        QApplication::processEvents();
        QPointer<Schermata> controllo = principale.schermoAperto(0);
        ASSERT_TRUE(controllo);
        gCodCliente = 200;
        std::unique_ptr<Schermata> scheda(Schermi().crea(Schermo::GesCliC));
        ASSERT_TRUE(scheda);
        scheda->setWindowModality(Qt::ApplicationModal);
        scheda->resize(1000, 700);
        testapp::attiva(*scheda);
        QApplication::processEvents();
        // Work of his the record keeps (its boxes open to typing only once "modifica" is pressed).
        scheda->segnaDigitato();
        ASSERT_TRUE(scheda->digitato());

        scheda->showMinimized();
        QApplication::processEvents();
        ASSERT_TRUE(scheda->isMinimized());
        risposte.messaggi.clear();
        principale.close();
        QApplication::processEvents();
        EXPECT_EQ(risposte.messaggi, QStringList{kDomanda});
        EXPECT_FALSE(scheda->isMinimized()) << "asked about a screen the user does not see";
        EXPECT_TRUE(scheda->isVisible());
        EXPECT_TRUE(principale.isVisible()) << "the program went on closing";
        EXPECT_TRUE(scheda->digitato());
        EXPECT_EQ(fini, 0);
        scheda->hide();
        scheda.reset();
    }
    Servizi() = ServiziProgramma::programma();
}

// The main window whose only start screen is minimised: Ctrl+Alt+F2 asks "FINE DI NIVARO?" as on
// any screen; No keeps the program and the screen where they were.
TEST_F(FinestreDaRaggiungereTest, LaFineForzataDallaFinestraPrincipale)
{
    Servizi() = {};
    testsupport::AreaMdiDiProva();
    int fini = 0;
    ImpostaFineProcesso([&fini](int) { ++fini; });
    for (const int codice : {0, 4}) {
        SCOPED_TRACE("start screen " + std::to_string(codice));
        Risposte risposte;
        Startup principale(9, false, QString());
        ASSERT_TRUE(principale.Carica());
        testapp::attiva(principale);
        principale.Mu_PersPort_Click(codice);
        QApplication::processEvents();
        QPointer<Schermata> schermo = principale.schermoAperto(codice);
        ASSERT_TRUE(schermo);
        auto *cornice = qobject_cast<QMdiSubWindow *>(schermo->parentWidget());
        ASSERT_TRUE(cornice);
        cornice->showMinimized();
        QApplication::processEvents();
        ASSERT_TRUE(cornice->isMinimized());
        risposte.messaggi.clear();
        QWidget *fuoco = QApplication::focusWidget();
        QTest::keyClick(fuoco ? fuoco : static_cast<QWidget *>(&principale), Qt::Key_F2,
                        Qt::ControlModifier | Qt::AltModifier);
        QApplication::processEvents();
        EXPECT_EQ(risposte.messaggi, QStringList{kFine})
            << "the key went to " << (fuoco ? fuoco->metaObject()->className() : "no control");
        EXPECT_EQ(fini, 0);
        ASSERT_TRUE(schermo);
        EXPECT_TRUE(cornice->isMinimized());
        // Restored, the screen's own Ctrl+Alt+F2 asks once, not once more for the main window.
        cornice->showNormal();
        testapp::attiva(principale);
        QApplication::processEvents();
        risposte.messaggi.clear();
        fuoco = QApplication::focusWidget();
        QTest::keyClick(fuoco ? fuoco : static_cast<QWidget *>(schermo.data()), Qt::Key_F2,
                        Qt::ControlModifier | Qt::AltModifier);
        QApplication::processEvents();
        EXPECT_EQ(risposte.messaggi, QStringList{kFine});
    }
    Servizi() = ServiziProgramma::programma();
}

// The limits editor opened by the check's F12 beside it: a limit typed wrong ("-5a") and refused at
// F2 (its cell closed under the box), then a limit typed, F2 and No: each F2 reaches the editor's
// exit, and the editor stays in front with its keys, the check behind it.
TEST_F(FinestreDaRaggiungereTest, LEditoreRestaDavantiDopoIlNo)
{
    Servizi() = {};
    testsupport::AreaMdiDiProva();
    int fini = 0;
    ImpostaFineProcesso([&fini](int) { ++fini; });
    {
        BoxVeri risposte;
        Startup principale(9, false, QString());
        ASSERT_TRUE(principale.Carica());
        testapp::attiva(principale);
        principale.Mu_PersPort_Click(0);
        QApplication::processEvents();
        QPointer<CkPersCl> controllo = qobject_cast<CkPersCl *>(principale.schermoAperto(0));
        ASSERT_TRUE(controllo);
        controllo->Txt[1]->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        QTest::keyClicks(controllo->Txt[1], QStringLiteral("200"));
        QTest::keyClick(controllo->Txt[1], Qt::Key_Tab);
        QApplication::processEvents();
        ASSERT_EQ(controllo->clienteSchermo().codice, 200);
        QWidget *fuoco = QApplication::focusWidget();
        QTest::keyClick(fuoco ? fuoco : static_cast<QWidget *>(controllo.data()), Qt::Key_F12);
        QApplication::processEvents();
        QPointer<PersPort> editore = principale.findChild<PersPort *>();
        ASSERT_TRUE(editore) << "F12 opened no limits editor";
        QMdiArea *area = principale.findChild<QMdiArea *>();
        ASSERT_TRUE(area);
        auto *cornice = qobject_cast<QMdiSubWindow *>(editore->parentWidget());
        ASSERT_TRUE(cornice);
        ASSERT_EQ(area->activeSubWindow(), cornice);
        // His figures, by the marriage box.
        QTest::mouseClick(editore->chkMarry, Qt::LeftButton);
        QApplication::processEvents();
        QTableView *mandati = editore->TDBGrid1[0]->splitView(0);
        ASSERT_TRUE(mandati->isVisible()) << "not computed";
        ASSERT_GT(mandati->model()->rowCount(), 0);
        int colonna = -1;
        for (int c = 0; c < mandati->model()->columnCount() && colonna < 0; ++c)
            if (!mandati->isColumnHidden(c) && c >= 7 &&
                (mandati->model()->flags(mandati->model()->index(0, c)) & Qt::ItemIsEditable))
                colonna = c;
        ASSERT_GE(colonna, 0) << "no limit to type";
        // Types into the limit cell as the user does: the first character opens its editor.
        const auto digita = [&](const QString &testo) {
            mandati->setFocus(Qt::MouseFocusReason);
            mandati->setCurrentIndex(mandati->model()->index(0, colonna));
            QApplication::processEvents();
            QTest::keyClick(mandati, testo.at(0).toLatin1());
            QApplication::processEvents();
            QWidget *cella = QApplication::focusWidget();
            ASSERT_TRUE(cella && mandati->isAncestorOf(cella)) << "no cell editor";
            QTest::keyClicks(cella, testo.mid(1));
            QApplication::processEvents();
        };
        // F2 where the focus is: it reaches the editor's exit, and the editor stays in front with
        // the keys, whatever was answered.
        const auto f2 = [&](const QString &atteso) {
            QWidget *dove = QApplication::focusWidget();
            ASSERT_TRUE(dove && editore->isAncestorOf(dove))
                << "the keys are on " << (dove ? dove->metaObject()->className() : "nothing");
            QSignalSpy uscita(editore->Command1[0], &QAbstractButton::clicked);
            risposte.messaggi.clear();
            // Through the main window, as the window system delivers it to the control with the focus.
            QTest::keyClick(principale.windowHandle(), Qt::Key_F2);
            QApplication::processEvents();
            EXPECT_EQ(uscita.count(), 1) << "F2 did not reach the exit";
            EXPECT_EQ(risposte.messaggi, QStringList{atteso});
            ASSERT_TRUE(editore && editore->isVisible()) << "the editor closed";
            EXPECT_EQ(area->activeSubWindow(), cornice) << "the check came to the front";
            EXPECT_EQ(area->subWindowList(QMdiArea::StackingOrder).last(), cornice);
            dove = QApplication::focusWidget();
            EXPECT_TRUE(dove && editore->isAncestorOf(dove))
                << "the keys went to " << (dove ? dove->metaObject()->className() : "nothing");
        };
        const QString rifiuto = QStringLiteral("Valore non valido per la colonna \"%1\".")
                                    .arg(mandati->model()->headerData(colonna, Qt::Horizontal).toString());
        digita(QStringLiteral("-5a"));
        {
            SCOPED_TRACE("\"-5a\" refused");
            f2(rifiuto);
        }
        digita(QStringLiteral("7"));
        for (int volta = 1; volta <= 2; ++volta) {
            SCOPED_TRACE("a limit typed, F2 number " + std::to_string(volta) + " and No");
            f2(kDomanda);
        }
        EXPECT_EQ(fini, 0);
        if (editore) editore->setAttribute(Qt::WA_DeleteOnClose, false);
        if (controllo) controllo->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    Servizi() = ServiziProgramma::programma();
}

} // namespace finestredaraggiungere
