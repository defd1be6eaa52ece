// A start screen left with F2 while its client box still holds a code of no client: the end of the
// program releases the databases, and the check of the box the close took the focus from must not
// run after it, on a screen that is gone and files that are closed.
#include "app/Servizi.h"
#include "app/Startup.h"
#include "app/TuttiGliSchermi.h"
#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/TabelleCondivise.h"
#include "platform/forms/Dialogs.h"
#include "support/AreaMdi.h"
#include "support/Eventi.h"
#include "support/FakeLauncher.h"
#include "support/Installazione.h"
#include "support/ScriptedDialogs.h"
#include "ui/CancelloCliente.h"
#include "ui/ChiudiProgramma.h"
#include "ui/Schermata.h"

#include <QApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

class UscitaConCodiceErratoTest : public testapp::TuttiGliSchermi
{
  protected:
    void SetUp() override
    {
        inst.esegui(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (1, 'ROSSI MARIO')"));
        inst.chiudi();
        Servizi() = {};
        Servizi().apriDataBase = [this](QLabel *) {
            inst.impostaPercorsiGlobali();
            return ApriDataBase(nullptr);
        };
        // The end releases the files as the program's own end does; the process stays.
        Chiusura().chiudiDataBase = [this] {
            inst.passi.push_back(QStringLiteral("database"));
            ChiudiTabelleCondivise();
            ChiudiDataBase();
        };
        testsupport::AreaMdiDiProva();
    }
    void TearDown() override
    {
        ChiudiTabelleCondivise();
        ChiudiDataBase();
        gDiagnostica = false;
        Servizi() = ServiziProgramma::programma();
    }

    testsupport::Installazione inst{[] {
        testsupport::OpzioniInstallazione o;
        o.database = true;
        return o;
    }()};
    testsupport::FakeLauncher lanciatore;
};

TEST_F(UscitaConCodiceErratoTest, F2DopoIlCodiceInesistenteFinisceSenzaAltriBox)
{
    // Every screen of the main window with a client box; the others' boxes read nothing on leaving.
    const struct {
        const char *nome;
        int schermo;
        const char *apertura; // what the screen says as it opens, if anything
    } casi[] = {
        {"Controllo", 0, nullptr},
        {"Situazione Cliente", 1, nullptr},
        {"Imposta Cliente", 4, "Nessun cliente con personalizzazione"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        inst.uscite.clear();
        inst.passi.clear();
        Startup s(9, false, QString());
        ASSERT_TRUE(s.Carica());
        testapp::attiva(s);
        {
            testsupport::ScriptedDialogs d;
            if (c.apertura) d.answer(forms::vbOK);
            s.Mu_PersPort_Click(c.schermo);
            QApplication::processEvents();
            ASSERT_EQ(d.boxes().size(), c.apertura ? 1u : 0u);
            if (c.apertura) {
                EXPECT_EQ(d.lastBox().prompt, QString::fromLatin1(c.apertura));
            }
        }
        Schermata *schermo = s.schermoAperto(c.schermo);
        ASSERT_NE(schermo, nullptr);
        QLineEdit *codice = CasellaCodiceCliente(*schermo);
        ASSERT_NE(codice, nullptr);
        codice->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();

        {
            testsupport::ScriptedDialogs d;
            d.answer(forms::vbOK);
            testapp::digita(QStringLiteral("9999"));
            testapp::premi(codice, Qt::Key_Tab);
            for (int i = 0; i < 3; ++i)
                QApplication::processEvents();
            ASSERT_EQ(d.boxes().size(), 1u);
            EXPECT_EQ(d.lastBox().prompt, QStringLiteral("CODICE CLIENTE INESISTENTE"));
        }
        ASSERT_TRUE(codice->hasFocus()) << "the focus goes back to the box at fault";

        testsupport::ScriptedDialogs d;
        testapp::premi(codice, Qt::Key_F2);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        QStringList visti;
        for (const forms::MessageBoxInfo &b : d.boxes())
            visti << b.prompt;
        EXPECT_TRUE(visti.isEmpty()) << visti.join(QStringLiteral(" | ")).toStdString();
        // The end is recorded, not made: the check ends the program again from its own close.
        ASSERT_FALSE(inst.uscite.empty()) << "the program goes on";
        EXPECT_EQ(inst.uscite.front(), 0);
        ASSERT_GE(inst.passi.size(), 2u);
        EXPECT_EQ(inst.passi[1], QStringLiteral("database"));
    }
}

} // namespace
