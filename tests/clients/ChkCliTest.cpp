// The client search screen as the user drives it: pre-filled criteria, the search run by a box
// left changed, a check box, a month, the combo; heading sort by button; a pick hands the client
// back; browse mode hides and keeps everything; a failed search says why; prints and export.
#include "clients/ChkCli.h"
#include "Fotografia.h"
#include "clients/SchermiClienti.h"
#include "data/AmbienteDati.h"
#include "data/ClienteCorrente.h"
#include "platform/grid/TextGrid.h"
#include "platform/vb/Strings.h"
#include "support/QStringPrinter.h"
#include "ui/Avvisi.h"
#include "ui/RegistroSchermi.h"
#include "ui/TastiAccesso.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace nivaro;

namespace
{

class ChkCliTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        apri();
        gDaGesCliC = false;
        gClienteSalvato = false;
        cliente(1, "ROSSI MARIO", "RSSMRA80A01F205X", "MI", "  S          ", "A");
        cliente(2, "ROSSINI ANNA", "01234567890", "RM", "      S      ", "A");
        cliente(3, "BIANCHI LUCA", "BNCLCU", "MI", "  S          ", "A");
        cliente(4, "ROSSI CHIUSO", "", "TO", "", "ZZZZZ");
        esegui(
            QStringLiteral("INSERT INTO TabAzioni (TbaCodice, TbaDescrizione) VALUES ('TEL', 'TELEFONATA')"));
        esegui(QStringLiteral("INSERT INTO Azioni (AzCliente, AzCodice, AzDelete) VALUES (3, 'TEL', ' ')"));
        RegistraSchermiClienti();
    }
    void TearDown() override
    {
        schermo.reset();
        AmbienteDati::TearDown();
    }
    void cliente(int codice, const char *ragsoc, const char *cf, const char *pv, const char *visite,
                 const char *categoria)
    {
        esegui(QStringLiteral(
                   "INSERT INTO Clienti (CliCodice, CliRagsoc, CliCodiceFiscale, CliProvincia, CliVisite, "
                   "CliCategoria, CliIndirizzo, CliCap, CliLocalita) VALUES (?, ?, ?, ?, ?, ?, 'VIA "
                   "ROMA', '20100', 'MILANO')"),
               {codice, QString::fromUtf8(ragsoc), QString::fromUtf8(cf), QString::fromUtf8(pv),
                QString::fromUtf8(visite), QString::fromUtf8(categoria)});
    }
    void apriSchermo()
    {
        schermo.reset(static_cast<ChkCli *>(Schermi().crea(Schermo::ChkCli)));
        schermo->show();
        schermo->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(schermo.get()));
    }
    QStringList codici() const
    {
        QStringList l;
        for (int r = 1; r < schermo->GridRic->Rows(); ++r)
            l << vb::Trim(schermo->GridRic->TextMatrix(r, 0));
        return l;
    }
    void scrivi(int casella, const QString &testo)
    {
        QLineEdit *box = schermo->Btxt[std::size_t(casella)];
        box->setFocus();
        QApplication::processEvents();
        box->selectAll();
        QTest::keyClicks(box, testo);
        QTest::keyClick(box, Qt::Key_Tab);
        QApplication::processEvents();
        QApplication::processEvents();
    }
    std::unique_ptr<ChkCli> schermo;
};

TEST_F(ChkCliTest, CriteriPrecompilatiERicercheDellUtente)
{
    LeggiCliente(1, MostraAvviso);
    gCodCliente = 1;
    apriSchermo();
    EXPECT_EQ(gCodCliente, 0);
    EXPECT_EQ(vb::Trim(schermo->Btxt[3]->text()), "ROSSI MARIO");
    EXPECT_EQ(schermo->Btxt[2]->text(), "RSSMRA80A01F205X");
    EXPECT_EQ(schermo->Btxt[1]->text(), " ");
    EXPECT_TRUE(schermo->windowTitle().contains("RICERCA ANAGRAFICHE"));
    EXPECT_EQ(codici(), (QStringList{""})); // header and one empty row until a search
    EXPECT_FALSE(schermo->CmdR[1]->isVisible());

    schermo->CmdR[2]->click(); // "&ESEGUI"
    EXPECT_EQ(codici(), (QStringList{"1"}));
    EXPECT_TRUE(schermo->CmdR[1]->isVisible());

    scrivi(2, QStringLiteral(" "));
    scrivi(3, QStringLiteral("ross")); // upper-cased as typed; leaving the box searches
    EXPECT_EQ(schermo->Btxt[3]->text(), "ROSS");
    EXPECT_EQ(codici(), (QStringList{"1", "2"}));

    // A button pressed with the mouse does not stop the next box left from searching.
    QTest::mouseClick(schermo->CmdR[1], Qt::LeftButton);
    scrivi(3, QStringLiteral("ROSSIN"));
    EXPECT_EQ(codici(), (QStringList{"2"}));
    scrivi(3, QStringLiteral("ROSS"));

    schermo->chkChiuso->click();
    EXPECT_EQ(codici(), (QStringList{"4"}));
    schermo->chkChiuso->click();

    scrivi(3, QStringLiteral(" "));
    QTest::mouseClick(schermo->Btxt[15], Qt::LeftButton); // "MAR"
    EXPECT_EQ(codici(), (QStringList{"1", "3"}));
    QTest::mouseClick(schermo->Btxt[19], Qt::LeftButton); // "LUG" instead
    EXPECT_EQ(codici(), (QStringList{"2"}));
    EXPECT_EQ(schermo->Btxt[15]->palette().color(QPalette::Base), QColor(192, 192, 192));
    EXPECT_EQ(schermo->Btxt[19]->palette().color(QPalette::Base), QColor(0, 255, 0));
    QTest::mouseClick(schermo->Btxt[19], Qt::LeftButton); // again: no month
    EXPECT_EQ(codici(), (QStringList{"1", "2", "3"}));

    schermo->cmbAzioni->setCurrentIndex(1);
    EXPECT_EQ(schermo->cmbAzioni->currentText(), "TEL   TELEFONATA");
    schermo->CmdR[2]->click();
    EXPECT_EQ(codici(), (QStringList{"3"}));
    schermo->cmbAzioni->setCurrentIndex(0);

    // A typed "%" is a character, and nothing found leaves one empty row and hides the select button.
    scrivi(3, QStringLiteral("R%"));
    EXPECT_EQ(codici(), (QStringList{""}));
    EXPECT_FALSE(schermo->CmdR[1]->isVisible());
    testclienti::fotografa(*schermo, QStringLiteral("ChkCli-vuoto"));
}

TEST_F(ChkCliTest, OrdinePerIntestazioneEPulsante)
{
    apriSchermo();
    schermo->Btxt[3]->setText(QStringLiteral(" "));
    schermo->Btxt[2]->setText(QStringLiteral(" "));
    schermo->CmdR[2]->click();
    EXPECT_EQ(codici(), (QStringList{"1", "2", "3"}));
    grid::TextGrid *g = schermo->GridRic;
    const int y = g->RowPos(0) + 30;
    const auto centro = [&](int c) { return (g->ColPos(c) + g->ColPos(c + 1)) / 2; };
    EXPECT_TRUE(schermo->ClickIntestazione(centro(3), y, Qt::LeftButton)); // name, ascending
    EXPECT_EQ(codici(), (QStringList{"3", "1", "2"}));
    EXPECT_TRUE(schermo->ClickIntestazione(centro(3), y, Qt::RightButton)); // descending
    EXPECT_EQ(codici(), (QStringList{"2", "1", "3"}));
    EXPECT_FALSE(schermo->ClickIntestazione(g->ColPos(4) + 20, y, Qt::LeftButton));         // on a border
    EXPECT_FALSE(schermo->ClickIntestazione(centro(0), y, Qt::LeftButton));                 // on the code
    EXPECT_FALSE(schermo->ClickIntestazione(centro(3), g->RowPos(1) + 30, Qt::LeftButton)); // a row
    EXPECT_EQ(codici(), (QStringList{"2", "1", "3"}));
    EXPECT_EQ(schermo->ordine().colonna, 3);
    EXPECT_TRUE(schermo->ordine().discendente);
    schermo->resize(1200, 600);
    testclienti::fotografa(*schermo, QStringLiteral("ChkCli"));
}

TEST_F(ChkCliTest, SceltaEModoSfoglia)
{
    apriSchermo();
    schermo->Btxt[3]->setText(QStringLiteral("ROSSI"));
    schermo->Btxt[2]->setText(QStringLiteral(" "));
    schermo->CmdR[2]->click();
    schermo->GridRic->setRow(2);
    schermo->ScegliCliente();
    EXPECT_EQ(gCodCliente, 2);
    EXPECT_EQ(vb::RTrim(gCliRagsoc.text()), "ROSSINI ANNA");
    EXPECT_EQ(schermo->result(), QDialog::Accepted);

    // Browse mode: hidden, not closed; shown again it keeps criteria and list, and searches again
    // when the client record saved meanwhile.
    gDaGesCliC = true;
    apriSchermo();
    schermo->Btxt[1]->setText(QStringLiteral(" "));
    schermo->Btxt[3]->setText(QStringLiteral("ROSSI"));
    schermo->CmdR[2]->click();
    ASSERT_EQ(codici(), (QStringList{"1", "2"}));
    schermo->GridRic->setFocus();
    QApplication::processEvents();
    schermo->GridRic->setRow(1);
    QTest::keyClick(schermo->GridRic, Qt::Key_Return);
    EXPECT_EQ(gCodCliente, 1);
    EXPECT_FALSE(schermo->isVisible());
    esegui(QStringLiteral("UPDATE Clienti SET CliRagsoc = 'ROSSI ZETA' WHERE CliCodice = 3"));
    gClienteSalvato = true;
    schermo->show();
    schermo->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(schermo.get()));
    EXPECT_EQ(schermo->Btxt[3]->text(), "ROSSI");
    EXPECT_EQ(codici(), (QStringList{"1", "2", "3"}));
    EXPECT_FALSE(gClienteSalvato);
}

TEST_F(ChkCliTest, RicercaFallitaStampeEdEsportazione)
{
    apriSchermo();
    schermo->Btxt[2]->setText(QStringLiteral(" "));
    schermo->Btxt[3]->setText(QStringLiteral(" "));
    {
        testsupport::ScriptedDialogs box;
        box.answer(forms::vbOK);
        schermo->CmdExcel->click(); // nothing searched yet
        ASSERT_EQ(box.boxes().size(), 1u);
        EXPECT_EQ(box.lastBox().prompt, "NESSUN DATO DA ESPORTARE");
        schermo->CmdR[3]->click(); // prints nothing, says nothing
        schermo->CmdR[4]->click();
        EXPECT_EQ(box.boxes().size(), 1u);
    }
    esegui(QStringLiteral("ALTER TABLE Azioni RENAME TO Azioni2"));
    schermo->cmbAzioni->setCurrentIndex(1);
    {
        testsupport::ScriptedDialogs box;
        box.answer(forms::vbOK);
        schermo->CmdR[2]->click();
        ASSERT_EQ(box.boxes().size(), 1u);
        EXPECT_TRUE(box.lastBox().prompt.startsWith("Ricerca dei clienti non riuscita"))
            << box.lastBox().prompt;
    }
    EXPECT_EQ(codici(), (QStringList{""}));
    esegui(QStringLiteral("ALTER TABLE Azioni2 RENAME TO Azioni"));
    schermo->CmdR[2]->click(); // usable again
    EXPECT_EQ(codici(), (QStringList{"3"}));
}

TEST_F(ChkCliTest, ListeFisseETastiDelGiro)
{
    apriSchermo();
    schermo->Btxt[6]->setFocus();
    QApplication::processEvents();
    schermo->Btxt[6]->setText(QStringLiteral("I"));
    QTest::keyClick(schermo->Btxt[6], Qt::Key_F4);
    QListWidget *nazioni = schermo->Lista[1];
    ASSERT_TRUE(nazioni->isVisible());
    ASSERT_NE(nazioni->currentItem(), nullptr);
    EXPECT_TRUE(nazioni->currentItem()->text().startsWith("I")) << nazioni->currentItem()->text();
    const QString codice = vb::Trim(nazioni->currentItem()->text().left(3));
    QTest::keyClick(nazioni, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(nazioni->isVisible());
    EXPECT_EQ(schermo->Btxt[6]->text(), codice);

    schermo->Btxt[1]->setFocus();
    QTest::keyClick(schermo->Btxt[1], Qt::Key_Up);
    EXPECT_TRUE(schermo->Btxt[24]->hasFocus());
    QTest::keyClick(schermo->Btxt[24], Qt::Key_Down);
    EXPECT_TRUE(schermo->Btxt[1]->hasFocus());
    // Enter on "DIC" goes on without toggling it.
    schermo->Btxt[24]->setFocus();
    QTest::keyClick(schermo->Btxt[24], Qt::Key_Return);
    EXPECT_EQ(schermo->Btxt[24]->palette().color(QPalette::Base), QColor(192, 192, 192));
    EXPECT_EQ(schermo->criteri().mese, 0);
}

// "&RICERCA" pressed with the mouse from the grid sends the focus to "P.I.": the grid is left
// behind, and Enter there goes on to the next box instead of picking the grid's row.
TEST_F(ChkCliTest, RicercaDallaGrigliaEInvioNelleCaselle)
{
    apriSchermo();
    schermo->Btxt[2]->setText(QStringLiteral(" "));
    schermo->Btxt[3]->setText(QStringLiteral("ROSSI"));
    schermo->CmdR[2]->click();
    ASSERT_EQ(codici(), (QStringList{"1", "2"}));
    schermo->GridRic->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(schermo->CmdR[1]->text(), "&RICERCA");
    QTest::mouseClick(schermo->CmdR[1], Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(schermo->Btxt[1]->hasFocus());
    EXPECT_EQ(schermo->CmdR[1]->text(), "&SELEZIONA");
    QTest::keyClick(schermo->Btxt[1], Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(schermo->isVisible()) << "a client was picked";
    EXPECT_EQ(gCodCliente, 0);
    EXPECT_TRUE(schermo->Btxt[2]->hasFocus());
}

} // namespace

// "&ESEGUI" and "&ETICHETTE" share Alt+E, "&SELEZIONA" and "&STAMPA" Alt+S: each press only takes
// the focus to the next of them; Enter on "&ESEGUI" searches, on "&SELEZIONA" takes the focus to the
// list to pick from; nothing is printed.
TEST_F(ChkCliTest, TastiCondivisiSceglionoEInvioAgisce)
{
    apriSchermo();
    schermo->Btxt[2]->setText(QStringLiteral(" "));
    schermo->Btxt[3]->setText(QStringLiteral("ROSSI"));
    int stampe = 0;
    for (int i : {3, 4})
        QObject::connect(schermo->CmdR[std::size_t(i)], &QPushButton::clicked, [&stampe] { ++stampe; });
    testsupport::ScriptedDialogs box;
    const auto fino = [&](Qt::Key lettera, QPushButton *bottone) {
        const QList<QObject *> giro = ControlliConLettera(schermo.get(), QKeySequence(Qt::ALT | lettera));
        ASSERT_EQ(giro.size(), 2);
        ASSERT_TRUE(giro.contains(bottone));
        for (QObject *atteso : giro) {
            QTest::keyClick(schermo->windowHandle(), lettera, Qt::AltModifier);
            QTest::qWait(50);
            EXPECT_EQ(QApplication::focusWidget(), atteso);
            if (atteso == bottone) break;
        }
        ASSERT_EQ(QApplication::focusWidget(), bottone);
        QTest::keyClick(bottone, Qt::Key_Return);
        QTest::qWait(250);
    };

    fino(Qt::Key_E, schermo->CmdR[2]);
    EXPECT_EQ(codici(), (QStringList{"1", "2"}));
    ASSERT_EQ(schermo->CmdR[1]->text(), "&SELEZIONA");
    ASSERT_TRUE(schermo->CmdR[1]->isVisible());

    fino(Qt::Key_S, schermo->CmdR[1]);
    EXPECT_EQ(schermo->CmdR[1]->text(), "&RICERCA");
    EXPECT_TRUE(schermo->GridRic->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == schermo->GridRic);
    EXPECT_EQ(stampe, 0);
    EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
}

// A print prints the clients the boxes find: a criterion typed after the last search and not left
// (the mouse taken straight to the print, quick or held) is searched before the print, so the
// heading and the rows agree, for the list and for the labels alike.
TEST_F(ChkCliTest, LaStampaEsceConIRigheDeiCriteriMostrati)
{
    struct Caso {
        const char *nome;
        int bottone; // 3 "&STAMPA", 4 "&ETICHETTE"
        bool tenuto; // the press held while the program runs
    };
    const Caso casi[] = {
        {"elenco, clic", 3, false},
        {"elenco, tenuto", 3, true},
        {"etichette, clic", 4, false},
        {"etichette, tenuto", 4, true},
    };
    for (const Caso &caso : casi) {
        SCOPED_TRACE(caso.nome);
        apriSchermo();
        schermo->Btxt[2]->setText(QStringLiteral(" "));
        scrivi(3, QStringLiteral("ROSS"));
        ASSERT_EQ(codici(), (QStringList{"1", "2"}));
        esegui(QStringLiteral("DELETE FROM PrtClienti"));
        esegui(QStringLiteral("DELETE FROM PrtTesta"));

        QLineEdit *nome = schermo->Btxt[3];
        nome->setFocus();
        QApplication::processEvents();
        nome->selectAll();
        QTest::keyClicks(nome, QStringLiteral("BIANCHI"));
        testsupport::ScriptedDialogs box;
        box.answer(forms::vbOK); // the report file this installation may lack
        QPushButton *stampa = schermo->CmdR[std::size_t(caso.bottone)];
        if (caso.tenuto) {
            QTest::mousePress(stampa, Qt::LeftButton);
            for (int i = 0; i < 3; ++i)
                QApplication::processEvents();
            QTest::mouseRelease(stampa, Qt::LeftButton);
        } else {
            QTest::mouseClick(stampa, Qt::LeftButton);
        }
        QApplication::processEvents();

        EXPECT_EQ(codici(), (QStringList{"3"}));
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM PrtClienti")), 1);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM PrtClienti WHERE CliCodice = 3")), 1);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM PrtTesta WHERE TCampo3 LIKE 'BIANCHI%'")), 1);
        schermo.reset();
    }
}
