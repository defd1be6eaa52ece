// The check started for a client named on the command line, driven by the main window's own first
// activation as the program starts it: a listed client is analysed at once, and the first client
// picked in the search after him holds; one not in the list is said at once, and its box's OK ends
// the program.
#include "app/AvvioIniziale.h"
#include "app/Servizi.h"
#include "app/Startup.h"
#include "app/TuttiGliSchermi.h"
#include "check/CkPersCl.h"
#include "clients/ChkCli.h"
#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/TabelleCondivise.h"
#include "platform/forms/Dialogs.h"
#include "platform/grid/TextGrid.h"
#include "support/AreaMdi.h"
#include "support/Eventi.h"
#include "support/FakeLauncher.h"
#include "support/Installazione.h"
#include "support/Libro.h"
#include "support/ScriptedDialogs.h"
#include "ui/ChiudiProgramma.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

class ClienteDaRigaDiComandoTest : public testapp::TuttiGliSchermi
{
  protected:
    void SetUp() override
    {
        inst.esegui(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (1, 'ROSSI MARIO')"));
        inst.esegui(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (99, 'BIANCHI ANNA')"));
        inst.esegui(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (2, 'BIANCO LUCA')"));
        // Clients 1 and 2 are personalised, so only they are in the check's list.
        for (int codice : {1, 2})
            inst.esegui(QStringLiteral("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, "
                                       "PpPercPrfMax) VALUES (%1, '   z', -2, 5)")
                            .arg(codice));
        // Each holds a mandate worth 1.200 on 1.000 paid in, within his limits.
        inst.esegui(
            QStringLiteral("INSERT INTO TabGruppi (GrpCodice, GrpDescrizione) VALUES ('A', 'AZIONARIO')"));
        inst.esegui(QStringLiteral("INSERT INTO TabProdotti (Codice, Descrizione, Categoria, Gruppo, Moneta, "
                                   "BuoniCattivi) VALUES ('P1', 'FONDO P1', 'AZIONARI', 'A', 'EUR', '5')"));
        libro.indice(QStringLiteral("P1"), 45000, 12);
        for (int codice : {1, 2}) {
            const QString mandato = QStringLiteral("M%1").arg(codice);
            libro.mandato(mandato, QStringLiteral("P1"), codice);
            libro.versamento(mandato, 44900, 1000, 100);
        }
        inst.chiudi();
        Servizi() = {};
        Servizi().apriDataBase = [this](QLabel *) {
            inst.impostaPercorsiGlobali();
            return ApriDataBase(nullptr);
        };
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
        gCodClienteCmd = 0;
        gCodCliente = 0;
        gDatiModificati = 0;
        Servizi() = ServiziProgramma::programma();
    }

    testsupport::Installazione inst{[] {
        testsupport::OpzioniInstallazione o;
        o.database = true;
        return o;
    }()};
    testsupport::FakeLauncher lanciatore;
    testsupport::Registro libro{[this] { return inst.work(); }};
};

TEST_F(ClienteDaRigaDiComandoTest, IlControlloAllaPrimaAttivazioneDellaFinestra)
{
    const struct {
        const char *riga;
        bool elencato;
    } casi[] = {
        {"OP|0|0|0|1", true},
        {"OP|0|0|0|99", false},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.riga);
        inst.uscite.clear();
        inst.passi.clear();
        // As a program starting: no client current yet.
        gCodCliente = 0;
        gDatiModificati = 0;
        const std::int16_t schermo = LeggiRigaComando(QString::fromLatin1(c.riga));
        ASSERT_EQ(schermo, 0);
        testsupport::ScriptedDialogs d;
        if (!c.elencato) d.answer(forms::vbOK);
        Startup s(schermo, false, QString::fromLatin1(c.riga));
        ASSERT_TRUE(s.Carica());
        // The main window's first activation opens the check; nothing else activates anything.
        testapp::attiva(s);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        QPointer<Schermata> aperto = s.schermoAperto(0);
        if (c.elencato) {
            ASSERT_FALSE(aperto.isNull());
            auto *controllo = qobject_cast<CkPersCl *>(aperto.data());
            ASSERT_NE(controllo, nullptr);
            EXPECT_TRUE(d.boxes().empty()) << d.lastBox().prompt.toStdString();
            EXPECT_EQ(controllo->Txt[1]->text(), QStringLiteral("1"));
            EXPECT_EQ(controllo->Txt[2]->text().trimmed(), QStringLiteral("ROSSI MARIO"));
            EXPECT_EQ(controllo->clienteAnalizzato(), 1) << "analysed as the check first shows";
            EXPECT_TRUE(inst.uscite.empty());
            // The first client picked in the search holds: F4 on the code box, "B" in Nome, the
            // search run, the pick by Enter; the window system gives the main window back its
            // activation as the search closes, before the pick is read.
            d.onModal(QStringLiteral("ChkCli"), [&s](QDialog &dialogo) {
                auto &ricerca = static_cast<ChkCli &>(dialogo);
                testapp::attiva(ricerca);
                ricerca.Btxt[3]->setFocus(Qt::MouseFocusReason);
                ricerca.Btxt[3]->setText(QStringLiteral("B"));
                ricerca.CmdR[2]->click(); // "&ESEGUI"
                QApplication::processEvents();
                EXPECT_EQ(ricerca.GridRic->TextMatrix(1, 0).trimmed(), QStringLiteral("2"));
                ricerca.GridRic->setFocus(Qt::MouseFocusReason);
                ricerca.GridRic->setRow(1);
                QApplication::processEvents();
                testapp::premi(ricerca.GridRic, Qt::Key_Return);
                EXPECT_FALSE(ricerca.isVisible()) << "Enter on the row picks the client";
                testapp::attiva(s);
                return int(QDialog::Accepted);
            });
            controllo->Txt[1]->setFocus(Qt::MouseFocusReason);
            QApplication::processEvents();
            testapp::premi(controllo->Txt[1], Qt::Key_F4);
            for (int i = 0; i < 5; ++i)
                QApplication::processEvents();
            EXPECT_TRUE(d.boxes().empty()) << d.lastBox().prompt.toStdString();
            EXPECT_EQ(controllo->Txt[1]->text().trimmed(), QStringLiteral("2"));
            EXPECT_EQ(controllo->Txt[2]->text().trimmed(), QStringLiteral("BIANCO LUCA"));
            EXPECT_EQ(controllo->clienteAnalizzato(), 2) << "the pick is analysed, not the command line's";
            // Leaving ends the program as the check's close always does.
            controllo->Txt[1]->setFocus(Qt::MouseFocusReason);
            QApplication::processEvents();
            testapp::premi(controllo->Txt[1], Qt::Key_F2);
            for (int i = 0; i < 3; ++i)
                QApplication::processEvents();
        } else {
            ASSERT_EQ(d.boxes().size(), 1u) << "the box comes as the check first shows, once";
            EXPECT_EQ(d.lastBox().prompt,
                      QStringLiteral("IL CLIENTE 99 NON E' NELL'ELENCO DEI CLIENTI PERSONALIZZATI"));
            EXPECT_TRUE(aperto.isNull() || !aperto->isVisible()) << "its OK closes the check";
        }
        ASSERT_FALSE(inst.uscite.empty()) << "the check's close ends the program";
        EXPECT_EQ(inst.uscite.front(), 0);
        ASSERT_GE(inst.passi.size(), 2u);
        EXPECT_EQ(inst.passi[1], QStringLiteral("database"));
        ChiudiTabelleCondivise();
        ChiudiDataBase();
    }
}

// The check started for a listed client on the command line analyses him once as it first shows:
// what his analysis has to say (here a group coded as the total row) is said once.
TEST_F(ClienteDaRigaDiComandoTest, IlClienteDellaRigaDiComandoAnalizzatoUnaVolta)
{
    gCodCliente = 0;
    gDatiModificati = 0;
    const QString riga = QStringLiteral("OP|0|0|0|1");
    ASSERT_EQ(LeggiRigaComando(riga), 0);
    testsupport::ScriptedDialogs d;
    d.answer(forms::vbOK);
    Startup s(0, false, riga);
    ASSERT_TRUE(s.Carica());
    gDbDati.execute(QStringLiteral("UPDATE TabProdotti SET Gruppo = 'z' WHERE Codice = 'P1'"), {}, true);
    testapp::attiva(s);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    auto *controllo = qobject_cast<CkPersCl *>(s.schermoAperto(0));
    ASSERT_NE(controllo, nullptr);
    EXPECT_EQ(controllo->clienteAnalizzato(), 1);
    int detti = 0;
    for (const auto &b : d.boxes())
        if (b.prompt.startsWith(QStringLiteral("GRUPPO z:"))) ++detti;
    EXPECT_EQ(detti, 1);
    EXPECT_EQ(d.boxes().size(), 1u) << d.lastBox().prompt.toStdString();
    EXPECT_TRUE(inst.uscite.empty());
}

} // namespace
