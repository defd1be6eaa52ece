// The client record as the user drives it: a new code from an empty or zero code box, a typed
// code that does not exist, no code left for a new client, a client shown for its caller, the
// fixed pick lists, the locality search taken or left, the code-table and client lookups, Ctrl+R,
// the arrows round the ring of boxes, the retirement age, the settings that show boxes, Annulla.
#include "clients/GesCliC.h"
#include "AmbienteScheda.h"
#include "Fotografia.h"
#include "clients/ChkCli.h"
#include "clients/SchermiClienti.h"
#include "data/AmbienteDati.h"
#include "data/ClienteCorrente.h"
#include "data/GlobaliDati.h"
#include "platform/grid/TextGrid.h"
#include "platform/vb/Strings.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"
#include "ui/GlobaliSchermo.h"
#include "ui/RegistroSchermi.h"
#include "ui/TastiAccesso.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace nivaro;

namespace
{

class GesCliCTest : public testclienti::AmbienteScheda
{
  protected:
    void SetUp() override
    {
        AmbienteScheda::SetUp();
        apriPerLaScheda();
        gOperatore = QStringLiteral("OP1");
        gPathIniSvr = fx->scrivi(QStringLiteral("svr/Nivaro.ini"),
                                 "[PARAMETRI]\r\nBuoniCattivi=s\r\nOperatoriVovovu=AB, op1\r\n");
        esegui(
            QStringLiteral(
                "INSERT INTO Clienti (CliCodice, CliRagsoc, CliIndirizzo, CliCap, CliLocalita, CliProvincia, "
                "CliNazione, CliSesso, CliNatoIl, CliEta, CliCategoria, CliRelazione, CliAbbinamento, "
                "CliNote, "
                "CliVisite) VALUES (42, 'ROSSI MARIO', 'VIA ROMA 1', '20100', 'MILANO', 'MI', 'IT', 'X', ?, "
                "49, "
                "'ZZZZZ', 'AMI', 7, 'BUONO', ' ')"),
            {testdati::giorno(31, 12, 1970)});
        esegui(
            QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc, CliEta) VALUES (5, 'VERDI ANNA', 0)"));
        esegui(
            QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc, CliEta) VALUES (41, 'BIANCHI', 63)"));
        esegui(QStringLiteral("INSERT INTO TabCliRelazioni (Codice, Descrizione) VALUES ('AMI', 'AMICO')"));
        esegui(QStringLiteral("INSERT INTO TabCliRelazioni (Codice, Descrizione) VALUES ('PAR', 'PARENTE')"));
        esegui(QStringLiteral(
            "INSERT INTO TabCliAttivita (Codice, Descrizione) VALUES ('DIP', 'LAVORATORE DIPENDENTE')"));
        esegui(QStringLiteral("UPDATE Clienti SET CliAttivita = 'DIP' WHERE CliCodice = 42"));
    }
    void TearDown() override
    {
        schermo.reset();
        Schermi().registra(Schermo::GesLocalita, {});
        AmbienteScheda::TearDown();
    }
    void entra(int casella)
    {
        txt(casella)->setFocus();
        QApplication::processEvents();
    }
};

TEST_F(GesCliCTest, NuovoClienteDalCodiceVuotoOZero)
{
    for (const char *digitato : {"", "0"}) {
        apriSchermo();
        EXPECT_EQ(txt(0)->text(), "0");
        EXPECT_TRUE(txt(0)->hasFocus());
        EXPECT_EQ(schermo->windowTitle(), "GESTIONE ANAGRAFICHE");
        EXPECT_EQ(schermo->stato(), clienti::StatoCliente::Vuoto);
        EXPECT_FALSE(schermo->frmVisite->isEnabled());

        testsupport::ScriptedDialogs box;
        scriviELascia(0, QString::fromLatin1(digitato));
        EXPECT_TRUE(box.boxes().empty()) << digitato;
        EXPECT_EQ(txt(0)->text(), "43") << digitato; // the highest is 42
        EXPECT_EQ(gCodCliente, 43);
        EXPECT_EQ(schermo->stato(), clienti::StatoCliente::Nuovo);
        EXPECT_FALSE(txt(0)->isEnabled());
        EXPECT_TRUE(txt(1)->hasFocus());
        EXPECT_EQ(schermo->windowTitle(), "INSERIMENTO ANAGRAFICHE");
        EXPECT_TRUE(schermo->CmdI[0]->isVisible());
        EXPECT_EQ(schermo->CmdI[0]->text(), "&INSERISCI");
        EXPECT_TRUE(schermo->CmdI[3]->isVisible());
        EXPECT_FALSE(schermo->CmdI[2]->isVisible());
        EXPECT_FALSE(schermo->CmdI[4]->isVisible());
        EXPECT_EQ(txt(3)->text(), QString());
        EXPECT_TRUE(schermo->frmVisite->isEnabled());
    }
}

TEST_F(GesCliCTest, CodiceDigitatoCheNonEsiste)
{
    apriSchermo();
    {
        testsupport::ScriptedDialogs box;
        box.answer(forms::vbNo);
        scriviELascia(0, QStringLiteral("77"));
        ASSERT_EQ(box.boxes().size(), 1u);
        EXPECT_EQ(box.lastBox().prompt, "CODICE  77  INESISTENTE: LO VUOI INSERIRE");
        EXPECT_TRUE(box.lastBox().title.endsWith(" -ERRORE")) << box.lastBox().title;
        EXPECT_EQ(box.lastBox().icon, forms::vbQuestion);
        EXPECT_TRUE(txt(0)->isEnabled());
        EXPECT_TRUE(txt(0)->hasFocus());
        EXPECT_FALSE(schermo->CmdI[0]->isVisible() && schermo->CmdI[0]->text() == "&INSERISCI");
    }
    {
        testsupport::ScriptedDialogs box;
        box.answer(forms::vbYes);
        scriviELascia(0, QStringLiteral("78"));
        ASSERT_EQ(box.boxes().size(), 1u);
        EXPECT_EQ(txt(0)->text(), "78");
        EXPECT_EQ(gCodCliente, 78);
        EXPECT_EQ(schermo->stato(), clienti::StatoCliente::Esistente);
        EXPECT_EQ(schermo->CmdI[0]->text(), "&INSERISCI");
        EXPECT_TRUE(schermo->CmdI[0]->isVisible());
        EXPECT_FALSE(txt(0)->isEnabled());
        EXPECT_EQ(schermo->windowTitle(), "VARIAZIONE ANAGRAFICHE");
    }
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Clienti WHERE CliCodice IN (77, 78)")), 0);

    // A code that exists shows its client.
    schermo->CmdI[3]->click(); // "&ANNULLA"
    QApplication::processEvents();
    EXPECT_EQ(txt(0)->text(), "0");
    EXPECT_TRUE(txt(0)->isEnabled());
    EXPECT_EQ(schermo->stato(), clienti::StatoCliente::Vuoto);
    scriviELascia(0, QStringLiteral("5"));
    EXPECT_EQ(txt(3)->text(), "VERDI ANNA");
    EXPECT_EQ(schermo->CmdI[0]->text(), "&CONFERMA");
}

TEST_F(GesCliCTest, NessunCodiceLiberoPerUnNuovoCliente)
{
    esegui(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (999999997, 'ULTIMO')"));
    esegui(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (999999998, 'RISERVATO')"));
    apriSchermo();
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbOK);
    scriviELascia(0, QString());
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, "NON CI SONO PIU' CODICI LIBERI PER UN NUOVO CLIENTE");
    EXPECT_EQ(gCodCliente, 0);
    EXPECT_EQ(schermo->stato(), clienti::StatoCliente::Vuoto);
    EXPECT_TRUE(txt(0)->isEnabled());
    EXPECT_FALSE(schermo->CmdI[0]->isVisible() && schermo->CmdI[0]->text() == "&INSERISCI");
    EXPECT_EQ(txt(3)->text(), QString());
}

TEST_F(GesCliCTest, ApertoPerUnCliente)
{
    apriSchermo(42);
    EXPECT_EQ(txt(0)->text(), "42");
    EXPECT_FALSE(txt(0)->isEnabled());
    EXPECT_TRUE(txt(1)->hasFocus());
    EXPECT_EQ(schermo->windowTitle(), "VARIAZIONE ANAGRAFICHE");
    EXPECT_FALSE(schermo->CmdI[0]->isVisible());
    EXPECT_FALSE(schermo->CmdI[3]->isVisible());
    EXPECT_TRUE(schermo->CmdI[2]->isVisible());
    EXPECT_TRUE(schermo->CmdI[4]->isVisible());
    EXPECT_TRUE(schermo->CmdI[1]->isVisible());
    EXPECT_EQ(txt(3)->text(), "ROSSI MARIO");
    EXPECT_EQ(txt(8)->text(), "MILANO");
    EXPECT_EQ(txt(14)->text() + "/" + txt(15)->text() + "/" + txt(16)->text(), "31/12/1970");
    EXPECT_EQ(txt(29)->text(), "AMI");
    EXPECT_EQ(schermo->lbCliTab[0]->text(), "AMICO");
    EXPECT_EQ(schermo->lbCliTab[1]->text(), QString());
    // A long description beside the buttons shows whole, in a smaller type, without running under them.
    QLabel *attivita = schermo->lbCliTab[3];
    EXPECT_EQ(attivita->text(), "LAVORATORE DIPENDENTE");
    EXPECT_LE(QFontMetrics(attivita->font()).horizontalAdvance(attivita->text()), attivita->width());
    EXPECT_LT(attivita->geometry().right(), schermo->cmdAbbin->x());
    EXPECT_EQ(schermo->LabAbb->text(), "7");
    EXPECT_TRUE(schermo->chkFinto->isChecked());
    EXPECT_EQ(txt(6)->text(), "X");
    EXPECT_TRUE(schermo->chkChiuso->isChecked());
    EXPECT_EQ(schermo->cmbEta->currentIndex(), 0); // 49: the blank entry
    EXPECT_EQ(schermo->cmbEta->currentText(), QString());
    EXPECT_TRUE(txt(37)->isVisible()); // BuoniCattivi = s
    EXPECT_EQ(txt(37)->text(), "BUONO");
    EXPECT_TRUE(schermo->chkVovovu->isVisible()); // operator listed, case apart
    EXPECT_FALSE(txt(11)->isVisible());
    EXPECT_EQ(gDatiModificati, 0);
    testclienti::fotografa(*schermo, QStringLiteral("GesCliC"));

    // Unticking "Finto" blanks the sex box, ticking it puts the "X" back (where the record saves).
    apriSchermo();
    scriviELascia(0, QStringLiteral("42"));
    ASSERT_EQ(txt(6)->text(), "X");
    schermo->chkFinto->click();
    EXPECT_EQ(txt(6)->text(), " ");
    schermo->chkFinto->click();
    EXPECT_EQ(txt(6)->text(), "X");

    // Ages 0 and 63 of rows written elsewhere.
    for (const auto &[codice, posizione] : {std::pair{5, 0}, std::pair{41, 14}}) {
        apriSchermo(codice);
        EXPECT_EQ(schermo->cmbEta->currentIndex(), posizione) << codice;
        EXPECT_FALSE(schermo->chkChiuso->isChecked());
    }
}

TEST_F(GesCliCTest, ImpostazioniCheNascondonoCaselle)
{
    gPathIniSvr = fx->scrivi(QStringLiteral("svr/Altro.ini"), "[PARAMETRI]\r\nBuoniCattivi=N\r\n");
    apriSchermo(42);
    EXPECT_FALSE(txt(37)->isVisible());
    EXPECT_FALSE(schermo->LbNote->isVisible());
    EXPECT_FALSE(schermo->chkVovovu->isVisible());
}

TEST_F(GesCliCTest, ListeFisse)
{
    testsupport::ScriptedDialogs box;
    apriPerModificare(42);
    struct Caso {
        int casella;
        const char *testo;
        int lista;
        const char *selezionata; // nullptr: none
    } casi[] = {
        {10, "I", 1, "IT =Italia"}, {10, "CH", 1, "CH =Svizzera"}, {10, "", 1, nullptr},
        {6, "M", 2, "M=Maschio"},   {18, "P", 0, "P =Patente"},    {10, "ZZ", 1, nullptr},
    };
    for (const Caso &c : casi) {
        entra(c.casella);
        txt(c.casella)->setText(QString::fromLatin1(c.testo));
        QTest::keyClick(txt(c.casella), Qt::Key_F4);
        QListWidget *lista = schermo->Lista[std::size_t(c.lista)];
        ASSERT_TRUE(lista->isVisible()) << c.testo;
        ASSERT_TRUE(lista->hasFocus());
        const QListWidgetItem *voce = lista->currentItem();
        if (c.selezionata) {
            ASSERT_NE(voce, nullptr) << c.testo;
            EXPECT_EQ(voce->text(), QString::fromUtf8(c.selezionata));
            EXPECT_TRUE(voce->isSelected());
        } else {
            EXPECT_TRUE(voce == nullptr || !voce->isSelected()) << c.testo;
        }
        QTest::keyClick(lista, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_FALSE(lista->isVisible());
        EXPECT_TRUE(txt(c.casella)->hasFocus());
        // An entry taken gives its code; none leaves the text as typed.
        const QString atteso =
            c.selezionata ? QString::fromUtf8(c.selezionata).section(QLatin1Char('='), 0, 0).trimmed()
                          : QString::fromLatin1(c.testo);
        EXPECT_EQ(txt(c.casella)->text(), atteso) << c.testo;
    }
    // Another entry chosen with the arrows.
    entra(10);
    txt(10)->setText(QStringLiteral("IT"));
    QTest::keyClick(txt(10), Qt::Key_F4);
    QTest::keyClick(schermo->Lista[1], Qt::Key_Down);
    QTest::keyClick(schermo->Lista[1], Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(txt(10)->text(), "AT");
}

TEST_F(GesCliCTest, RicercaLocalita)
{
    struct Inviato {
        QString codice, cap;
    };
    std::vector<Inviato> inviati;
    bool scegli = false;
    Schermi().registra(Schermo::GesLocalita, [&](QWidget *genitore) {
        inviati.push_back({gCodLocalita, gCapLocalita});
        if (scegli) {
            gCodLocalita = QStringLiteral("PAVIA");
            gCapLocalita = QStringLiteral("27100");
            gProvLocalita = QStringLiteral("PV");
        }
        return new SchermoSegnaposto(Schermo::GesLocalita, genitore);
    });
    testsupport::ScriptedDialogs box;
    box.onModal(QStringLiteral("GesLocalita"), [](QDialog &) { return int(QDialog::Rejected); });
    box.onModal(QStringLiteral("GesLocalita"), [](QDialog &) { return int(QDialog::Rejected); });
    box.onModal(QStringLiteral("GesLocalita"), [](QDialog &) { return int(QDialog::Accepted); });
    box.onModal(QStringLiteral("GesLocalita"), [](QDialog &) { return int(QDialog::Accepted); });

    apriPerModificare(42);
    // From an empty postal code, nothing taken: postal code and province stay, whatever an earlier
    // search left behind.
    gProvLocalita = QStringLiteral("RM");
    entra(7);
    txt(7)->clear();
    QTest::keyClick(txt(7), Qt::Key_F4);
    EXPECT_EQ(txt(7)->text(), QString());
    EXPECT_EQ(txt(9)->text(), "MI");
    EXPECT_EQ(txt(8)->text(), "MILANO");
    // From the locality box, nothing taken.
    entra(8);
    QTest::keyClick(txt(8), Qt::Key_F4);
    EXPECT_EQ(txt(8)->text(), "MILANO");
    EXPECT_EQ(txt(7)->text(), QString());

    scegli = true;
    entra(8);
    QTest::keyClick(txt(8), Qt::Key_F4);
    EXPECT_EQ(txt(8)->text(), "PAVIA");
    EXPECT_EQ(txt(7)->text(), "27100");
    EXPECT_EQ(txt(9)->text(), "PV");
    // The place of birth takes the name only.
    txt(7)->setText(QStringLiteral("20100"));
    txt(9)->setText(QStringLiteral("MI"));
    entra(13);
    QTest::keyClick(txt(13), Qt::Key_F4);
    EXPECT_EQ(txt(13)->text(), "PAVIA");
    EXPECT_EQ(txt(7)->text(), "20100");
    EXPECT_EQ(txt(9)->text(), "MI");

    ASSERT_EQ(inviati.size(), 4u);
    EXPECT_EQ(inviati[0].cap, ".");
    EXPECT_EQ(inviati[0].codice, QString());
    EXPECT_EQ(inviati[1].cap, QString());
    EXPECT_EQ(inviati[1].codice, "MILANO");
    EXPECT_EQ(inviati[3].cap, ".");
    EXPECT_EQ(inviati[3].codice, QString());
}

TEST_F(GesCliCTest, RicercheInTabellaENeiClienti)
{
    testsupport::ScriptedDialogs box;
    box.onModal(QStringLiteral("GesTabel"), [](QDialog &) {
        EXPECT_EQ(gNomeTabella, "TabCliRelazioni");
        gCodiceScelto = QStringLiteral("PAR");
        gDescrizioneScelta = QStringLiteral("PARENTE");
        return int(QDialog::Accepted);
    });
    box.onModal(QStringLiteral("ChkCli"), [](QDialog &d) {
        EXPECT_TRUE(gDaGesCliC);
        gCodCliente = 42;
        LeggiCliente(42, MostraAvviso);
        d.hide();
        return int(QDialog::Accepted);
    });
    apriSchermo();
    entra(0);
    QTest::keyClick(txt(0), Qt::Key_F4);
    QApplication::processEvents();
    EXPECT_EQ(txt(0)->text(), "42");
    EXPECT_FALSE(txt(0)->isEnabled());
    EXPECT_EQ(txt(3)->text(), "ROSSI MARIO");
    EXPECT_EQ(schermo->stato(), clienti::StatoCliente::Esistente);
    EXPECT_EQ(schermo->CmdI[0]->text(), "&CONFERMA");
    EXPECT_TRUE(schermo->CmdI[0]->isVisible());
    EXPECT_TRUE(schermo->CmdI[2]->isVisible());
    EXPECT_TRUE(txt(1)->hasFocus());

    entra(29);
    QTest::keyClick(txt(29), Qt::Key_F4);
    EXPECT_EQ(txt(29)->text(), "PAR");
    EXPECT_EQ(schermo->lbCliTab[0]->text(), "PARENTE");
    EXPECT_EQ(box.modalsShown(), (std::vector<QString>{"nivaro::ChkCli", "nivaro::GesTabel"}));

    // Annulla lets the search go with the screen's browsing.
    schermo->CmdI[3]->click();
    EXPECT_FALSE(gDaGesCliC);
    EXPECT_EQ(txt(3)->text(), QString());
    EXPECT_EQ(txt(0)->text(), "0");
}

TEST_F(GesCliCTest, CtrlRERingDelleCaselle)
{
    apriPerModificare(42);
    // Enter on a month box plans the month and opens its periodic appointments.
    nessunBox->onModal(QStringLiteral("InsAssis"), [](QDialog &) {
        EXPECT_EQ(gParametro, 11);
        return int(QDialog::Rejected);
    });
    entra(5);
    txt(5)->setText(QStringLiteral("VIA NUOVA"));
    QTest::keyClick(txt(5), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(txt(5)->text(), "VIA ROMA 1");
    EXPECT_EQ(txt(5)->selectedText(), "VIA ROMA 1");

    struct Caso {
        int da;
        Qt::Key tasto;
        int arrivo;
    } casi[] = {{1, Qt::Key_Up, 49},    {49, Qt::Key_Down, 1},    {10, Qt::Key_Down, 12},
                {12, Qt::Key_Up, 10},   {21, Qt::Key_Down, 25},   {25, Qt::Key_Up, 21},
                {3, Qt::Key_Return, 4}, {48, Qt::Key_Return, 49}, {33, Qt::Key_Home, 1}};
    for (const Caso &c : casi) {
        entra(c.da);
        QTest::keyClick(QApplication::focusWidget(), c.tasto);
        QApplication::processEvents();
        EXPECT_TRUE(txt(c.arrivo)->hasFocus()) << c.da << " -> " << c.arrivo << ", focus on "
                                               << QApplication::focusWidget()->objectName().toStdString();
        EXPECT_EQ(schermo->campoCorrente(), c.arrivo);
    }
    EXPECT_TRUE(schermo->mesePianificato(11));
    EXPECT_EQ(nessunBox->modalsShown().size(), 1u);
    // Enter on the last box goes on as Tab, out of the ring.
    entra(49);
    QTest::keyClick(txt(49), Qt::Key_Return);
    EXPECT_FALSE(txt(1)->hasFocus());
    EXPECT_FALSE(txt(49)->hasFocus());
}

// Escape closes a pick list without a choice: the box keeps its text.
TEST_F(GesCliCTest, EscChiudeLaListaSenzaScegliere)
{
    apriSchermo();
    scriviELascia(0, QString());
    entra(10);
    txt(10)->setText(QStringLiteral("IT"));
    QTest::keyClick(txt(10), Qt::Key_F4);
    QApplication::processEvents();
    ASSERT_TRUE(schermo->Lista[1]->isVisible());
    QTest::keyClick(schermo->Lista[1], Qt::Key_Down);
    QTest::keyClick(schermo->Lista[1], Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(schermo->Lista[1]->isVisible());
    EXPECT_EQ(txt(10)->text(), "IT");
    EXPECT_TRUE(txt(10)->hasFocus());
}

// Opened for a given client the record refuses typing from the moment it shows, before its first
// events have run: the code box keeps the client's code, the address box takes nothing, and the
// record then shows the client with nothing to ask about on leaving.
TEST_F(GesCliCTest, ApertoPerUnClienteRifiutaLaDigitazioneDaQuandoSiMostra)
{
    gCodCliente = 42;
    schermo.reset(static_cast<GesCliC *>(Schermi().crea(Schermo::GesCliC)));
    schermo->show();
    for (int i : {0, 5}) {
        SCOPED_TRACE(i);
        const QString prima = txt(i)->text();
        txt(i)->end(false);
        QTest::keyClicks(txt(i), QStringLiteral("7A"));
        EXPECT_EQ(txt(i)->text(), prima) << "the box took typing";
    }
    schermo->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(schermo.get()));
    QApplication::processEvents();
    EXPECT_TRUE(schermo->lbSolaLettura->isVisible());
    EXPECT_EQ(txt(0)->text(), "42");
    EXPECT_EQ(txt(3)->text(), "ROSSI MARIO");
    EXPECT_EQ(txt(5)->text(), "VIA ROMA 1");
    QTest::mouseClick(schermo->CmdI[1], Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(nessunBox->boxes().empty());
    EXPECT_FALSE(schermo->isVisible());
}

// Opened for a given client the record saves nothing: no box, tick or list takes a change that
// leaving would then drop, and the access key of the hidden "&CONFERMA" types no "C".
TEST_F(GesCliCTest, ApertoPerUnClienteNonPrendeModifiche)
{
    apriSchermo(42);
    for (int i : {1, 3, 5, 6, 8, 10, 29, 37}) {
        SCOPED_TRACE(i);
        entra(i);
        const QString prima = txt(i)->text();
        QTest::keyClicks(txt(i), QStringLiteral("zz"));
        QTest::keyClick(txt(i), Qt::Key_Backspace);
        QTest::keyClick(txt(i), Qt::Key_R, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(txt(i)->text(), prima);
    }
    entra(6);
    QTest::keyClick(txt(6), Qt::Key_C, Qt::AltModifier);
    QTest::keyClick(txt(6), Qt::Key_F4);
    QApplication::processEvents();
    EXPECT_EQ(txt(6)->text(), "X");
    EXPECT_FALSE(schermo->Lista[2]->isVisible());
    for (QWidget *w :
         std::initializer_list<QWidget *>{schermo->chkChiuso, schermo->chkFinto, schermo->cmbEta})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(nessunBox->boxes().empty());
    // The record says so beside its buttons.
    EXPECT_TRUE(schermo->lbSolaLettura->isVisible());
    EXPECT_EQ(schermo->lbSolaLettura->text(), "SOLA CONSULTAZIONE: LE MODIFICHE NON SI SALVANO DA QUI");
    // All of it in view: its wrapped lines fit its height, inside the window.
    EXPECT_GE(schermo->lbSolaLettura->height(),
              schermo->lbSolaLettura->heightForWidth(schermo->lbSolaLettura->width()));
    EXPECT_LE(schermo->lbSolaLettura->geometry().bottom(), schermo->height());

    // Where the record saves, a letter with Alt that no button takes types nothing either; nothing
    // says the record takes no change.
    apriSchermo();
    EXPECT_FALSE(schermo->lbSolaLettura->isVisible());
    scriviELascia(0, QString());
    entra(3);
    QTest::keyClicks(txt(3), QStringLiteral("neri"));
    QTest::keyClick(txt(3), Qt::Key_C, Qt::AltModifier);
    QTest::keyClick(txt(3), Qt::Key_Z, Qt::AltModifier);
    EXPECT_EQ(txt(3)->text(), "NERI");
}

// The month's periodic appointments are written by their own screen, not by the record's save:
// on the record opened for a given client a click on a month that is not planned plans it and
// opens its appointments, as where the record saves.
TEST_F(GesCliCTest, ApertoPerUnClienteIlMeseApreLeSueVisite)
{
    apriSchermo(42);
    int mese = 0;
    for (int m = 1; m <= 12 && mese == 0; ++m)
        if (!schermo->mesePianificato(m)) mese = m;
    ASSERT_GT(mese, 0);
    int aperture = 0;
    nessunBox->onModal(QStringLiteral("InsAssis"), [&](QDialog &) {
        EXPECT_EQ(gParametro, mese);
        EXPECT_EQ(gCodCliente, 42);
        ++aperture;
        return int(QDialog::Rejected);
    });
    QTest::mouseClick(txt(clienti::kPrimoMese + mese - 1), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(aperture, 1);
    EXPECT_TRUE(schermo->mesePianificato(mese));
    EXPECT_TRUE(nessunBox->boxes().empty());
}

// Opened for a given client the record saves nothing, yet a month clicked writes or deletes its
// visits at once: the month's letter of the plan goes with them in the same write, the other
// letters stay as stored, and leaving asks nothing, for nothing is left unsaved.
TEST_F(GesCliCTest, ApertoPerUnClienteIlMeseScriveIlPianoConLeVisite)
{
    // March planned with a periodic visit, May planned without, December stored by someone else.
    esegui(QStringLiteral("UPDATE Clienti SET CliVisite = '  S S      S ' WHERE CliCodice = 42"));
    esegui(QStringLiteral("INSERT INTO Appuntamenti (ApCliente, ApData, ApAzione, ApDelete) VALUES (42, ?, "
                          "'TEL', ' ')"),
           {testdati::giorno(1, 3, 1900)});
    const auto piano = [this] {
        const auto r = gDbDati.firstRow(QStringLiteral("SELECT CliVisite FROM Clienti WHERE CliCodice = 42"));
        return r ? (*r)[0].toString() : QStringLiteral("<none>");
    };
    const auto visita = [this] {
        const auto r =
            gDbDati.firstRow(QStringLiteral("SELECT ApDelete FROM Appuntamenti WHERE ApCliente = 42"));
        return r ? (*r)[0].toString() : QStringLiteral("<none>");
    };
    apriSchermo(42);
    // Another operator plans February meanwhile.
    esegui(QStringLiteral("UPDATE Clienti SET CliVisite = ' SS S      S ' WHERE CliCodice = 42"));
    const auto clicca = [this](int mese) {
        QTest::mouseClick(txt(clienti::kPrimoMese + mese - 1), Qt::LeftButton);
        QApplication::processEvents();
    };
    nessunBox->onModal(QStringLiteral("InsAssis"), [](QDialog &) { return int(QDialog::Rejected); });
    clicca(1);
    EXPECT_TRUE(schermo->mesePianificato(1));
    EXPECT_EQ(piano(), "SSS S      S ");
    nessunBox->answer(vb::vbYes);
    clicca(3);
    ASSERT_EQ(nessunBox->boxes().size(), 1u);
    EXPECT_EQ(nessunBox->lastBox().title, "CANCELLAZIONE VISITE MENSILI");
    EXPECT_FALSE(schermo->mesePianificato(3));
    EXPECT_EQ(visita(), "S");
    EXPECT_EQ(piano(), "SS  S      S ");
    for (int mese : {5, 12, 1})
        clicca(mese);
    EXPECT_EQ(nessunBox->boxes().size(), 1u);
    EXPECT_EQ(piano(), " S           ");
    QTest::mouseClick(schermo->CmdI[1], Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(nessunBox->boxes().size(), 1u) << nessunBox->lastBox().prompt.toStdString();
    EXPECT_FALSE(schermo->isVisible());
}

// A click from the code box into the name, and typing at once: the code box's leave check, which
// fills the record, runs after the first keys have reached the name; they stay, and so does the
// focus, and the client is stored with the whole name.
TEST_F(GesCliCTest, IlNomeDigitatoDopoIlCodiceRestaIntero)
{
    apriSchermo();
    entra(0);
    txt(0)->clear();
    txt(3)->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(txt(3), QStringLiteral("neri luca"));
    QApplication::processEvents();
    QApplication::processEvents();
    ASSERT_EQ(schermo->stato(), clienti::StatoCliente::Nuovo);
    EXPECT_EQ(txt(3)->text(), "NERI LUCA");
    EXPECT_TRUE(txt(3)->hasFocus());
    QTest::keyClicks(txt(3), QStringLiteral(" X"));
    EXPECT_EQ(txt(3)->text(), "NERI LUCA X");
    QTest::mouseClick(schermo->CmdI[0], Qt::LeftButton); // "&INSERISCI"
    QApplication::processEvents();
    EXPECT_EQ(conta(QStringLiteral(
                  "SELECT COUNT(*) FROM Clienti WHERE CliCodice = 43 AND CliRagsoc = 'NERI LUCA X'")),
              1);
}

// A new client, under the next free code or under a typed one, starts with a blank visit time and
// is stored with it, as the record keeps it: not the "0" of a cleared record.
TEST_F(GesCliCTest, UnNuovoClienteHaLOraDiVisitaVuota)
{
    const struct {
        const char *codice;
        int risposta; // to "CODICE ... INESISTENTE: LO VUOI INSERIRE"; 0: no question
        int nuovo;
        const char *nome;
    } casi[] = {{"", 0, 43, "NERI LUCA"}, {"78", forms::vbYes, 78, "GIALLI PIERO"}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nuovo);
        apriSchermo();
        testsupport::ScriptedDialogs box;
        if (c.risposta) box.answer(c.risposta);
        scriviELascia(0, QString::fromLatin1(c.codice));
        ASSERT_EQ(schermo->CmdI[0]->text(), "&INSERISCI");
        EXPECT_EQ(txt(25)->text(), QString());
        scriviELascia(3, QString::fromLatin1(c.nome));
        QTest::mouseClick(schermo->CmdI[0], Qt::LeftButton); // "&INSERISCI"
        QApplication::processEvents();
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Clienti WHERE CliCodice = ? AND "
                                       "Coalesce(Trim(CliOraVisita), '') = ''"),
                        {dao::Value(c.nuovo)}),
                  1);
        schermo.reset();
    }
}

// Alt+I is in "&INSERISCI" and in "&INTERVENTI": each press only takes the focus to the next of
// them, saving nothing; Space on "&INSERISCI" then saves (here the save stops at the missing name).
// Enter is the record's own key, which moves on to the next box whatever has the focus.
TEST_F(GesCliCTest, AltISceglieESpazioInserisce)
{
    apriSchermo();
    scriviELascia(0, QString());
    ASSERT_EQ(schermo->CmdI[0]->text(), "&INSERISCI");
    ASSERT_TRUE(schermo->cmdAzione->isVisible() && schermo->cmdAzione->isEnabled());
    const QList<QObject *> giro = ControlliConLettera(schermo.get(), QKeySequence(Qt::ALT | Qt::Key_I));
    ASSERT_EQ(giro.size(), 2);
    ASSERT_TRUE(giro.contains(schermo->CmdI[0]) && giro.contains(schermo->cmdAzione));
    testsupport::ScriptedDialogs box;
    for (QObject *atteso : giro) {
        QTest::keyClick(schermo->windowHandle(), Qt::Key_I, Qt::AltModifier);
        QTest::qWait(50);
        EXPECT_EQ(QApplication::focusWidget(), atteso);
        EXPECT_TRUE(box.boxes().empty());
        if (atteso == schermo->CmdI[0]) break;
    }
    ASSERT_EQ(QApplication::focusWidget(), schermo->CmdI[0]);
    box.answer(forms::vbOK);
    QTest::keyClick(schermo->CmdI[0], Qt::Key_Space);
    QTest::qWait(250);
    QApplication::processEvents();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, "INDICARE LA RAGIONE SOCIALE");
}

// A loaded client, the caret in the name: Alt+A empties the form as a click on "&ANNULLA" does,
// without the check of the name it leaves (which would refuse the emptied name and hold the user
// there), and the record waits for the next code.
TEST_F(GesCliCTest, AltAAnnullaSenzaControllareLaCasellaLasciata)
{
    for (bool conTasto : {true, false}) {
        apriPerModificare(42);
        ASSERT_EQ(txt(3)->text().trimmed(), "ROSSI MARIO");
        entra(3);
        ASSERT_TRUE(txt(3)->hasFocus());
        if (conTasto)
            QTest::keyClick(schermo->windowHandle(), Qt::Key_A, Qt::AltModifier);
        else
            QTest::mouseClick(schermo->CmdI[3], Qt::LeftButton);
        QTest::qWait(250);
        QApplication::processEvents();
        EXPECT_EQ(schermo->stato(), clienti::StatoCliente::Vuoto) << conTasto;
        EXPECT_EQ(txt(0)->text(), "0") << conTasto;
        EXPECT_TRUE(txt(0)->isEnabled()) << conTasto;
        EXPECT_TRUE(txt(0)->hasFocus()) << conTasto;
        EXPECT_EQ(txt(3)->text().trimmed(), QString()) << conTasto;
        schermo.reset();
    }
}

// However small the user drags it, the record keeps its buttons inside the window.
TEST_F(GesCliCTest, LaDimensioneMinimaMostraIBottoni)
{
    apriSchermo();
    schermo->resize(200, 150);
    QApplication::processEvents();
    for (QPushButton *b : schermo->CmdI)
        EXPECT_TRUE(schermo->rect().contains(b->geometry())) << b->text().toStdString();
    for (QPushButton *b : {schermo->cmdAbbin, schermo->cmdTeam, schermo->cmdAzione, schermo->cmdAppuntamenti})
        EXPECT_TRUE(schermo->rect().contains(b->geometry())) << b->text().toStdString();
}

// The record's own lookup of the client: the search it opens searches as its criteria are left,
// "B" typed in Nome and Tab listing him at once.
TEST_F(GesCliCTest, LaRicercaDellaSchedaCercaLasciandoUnCriterio)
{
    QStringList trovati;
    bool inRicerca = false;
    testsupport::ScriptedDialogs box;
    box.onModal(QStringLiteral("ChkCli"), [&](QDialog &d) {
        auto &s = static_cast<ChkCli &>(d);
        inRicerca = gInRicerca;
        s.show();
        s.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&s));
        s.Btxt[3]->setFocus();
        QApplication::processEvents();
        s.Btxt[3]->selectAll();
        QTest::keyClicks(s.Btxt[3], QStringLiteral("B"));
        QTest::keyClick(s.Btxt[3], Qt::Key_Tab);
        QApplication::processEvents();
        QApplication::processEvents();
        for (int r = 1; r < s.GridRic->Rows(); ++r)
            trovati << vb::Trim(s.GridRic->TextMatrix(r, 0));
        d.hide();
        return int(QDialog::Rejected);
    });
    apriSchermo();
    entra(0);
    QTest::keyClick(txt(0), Qt::Key_F4);
    QApplication::processEvents();
    EXPECT_TRUE(inRicerca) << "opened as a lookup";
    EXPECT_EQ(trovati, (QStringList{"41"}));
    schermo->CmdI[1]->click();
    EXPECT_TRUE(schermo->findChildren<QDialog *>(QStringLiteral("ChkCli")).isEmpty());
}

TEST_F(GesCliCTest, UscitaChiudeLaRicercaDeiClienti)
{
    testsupport::ScriptedDialogs box;
    box.onModal(QStringLiteral("ChkCli"), [](QDialog &d) {
        d.hide();
        return int(QDialog::Rejected);
    });
    apriSchermo();
    entra(0);
    QTest::keyClick(txt(0), Qt::Key_F4);
    EXPECT_TRUE(gDaGesCliC);
    EXPECT_TRUE(txt(0)->isEnabled()); // nothing picked
    EXPECT_EQ(schermo->findChildren<QDialog *>(QStringLiteral("ChkCli")).size(), 1);
    schermo->CmdI[1]->click();
    EXPECT_FALSE(gDaGesCliC);
    EXPECT_TRUE(schermo->findChildren<QDialog *>(QStringLiteral("ChkCli")).isEmpty());
    EXPECT_FALSE(gApertoClienti);
}

} // namespace
