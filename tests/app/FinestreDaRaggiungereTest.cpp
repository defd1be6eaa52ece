// A window the user cannot reach never swallows what he asks of the program: the main window's
// close brings a minimised modal screen back before it asks about its work, and the forced end
// (Ctrl+Alt+F2) is offered from the main window whose only screen is minimised.
#include "app/SchermiSulLibro.h"
#include "app/Servizi.h"
#include "app/Startup.h"
#include "common/Globali.h"
#include "common/Processo.h"
#include "support/AreaMdi.h"
#include "support/Eventi.h"
#include "ui/RegistroSchermi.h"
#include "ui/Schermata.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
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

} // namespace finestredaraggiungere
