// The mandate detail as its user drives it: what a mandate loads as, the layouts by type, the
// stepping between boxes, the checks run or skipped on the way to "&CONFERMA", the command buttons,
// the coupon panel over the screen, and the caller's current client given back.
#include "AmbienteSchermiMandati.h"

#include "clients/SchermiClienti.h"
#include "data/ClienteCorrente.h"
#include "mandates/GesMand1.h"
#include "mandates/GesTipiPac.h"
#include "mandates/PannelloCedole.h"
#include "mandates/SchermiMandati.h"
#include "movements/AggMovCl.h"
#include "movements/SchermiMovimenti.h"
#include "platform/forms/Twips.h"
#include "platform/grid/DataGridModel.h"
#include "platform/vb/Format.h"
#include "ui/PassaggioProdotti.h"
#include "ui/RegistroSchermi.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest/QTest>
#include <memory>

using namespace nivaro;
using namespace testmandati;

namespace
{

class GesMand1Test : public AmbienteSchermiMandati
{
  protected:
    void SetUp() override
    {
        AmbienteSchermiMandati::SetUp();
        RegistraSchermiMandati();
        registro.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"), 5);
    }
    void TearDown() override
    {
        schermo.reset();
        AmbienteSchermiMandati::TearDown();
    }

    // Opens the detail of the mandate for client 5, as the mandate list does.
    void apriSchermo(const QString &mandato = QStringLiteral("M1"), std::int32_t cliente = 5)
    {
        gCodMandato = mandato;
        LeggiTestataCliente(cliente);
        gDatiModificati = 0;
        schermo.reset(static_cast<GesMand1 *>(Schermi().crea(Schermo::GesMand1)));
        mostra(*schermo);
    }
    void aggiorna(const QString &set)
    {
        esegui(QStringLiteral("UPDATE Mandati SET %1 WHERE ManMandato = 'M1'").arg(set));
    }
    QString campo(const char *nome)
    {
        const auto r = gDbDati.firstRow(
            QStringLiteral("SELECT %1 FROM Mandati WHERE ManMandato = 'M1'").arg(QLatin1String(nome)));
        return r ? (*r)[0].toString() : QStringLiteral("<none>");
    }
    // A stored number as a number: its text is the program's own ("12,5"), which no C-locale parse
    // reads. A number stored as text reads as -1.
    double numeroCampo(const char *nome)
    {
        const auto r =
            gDbDati.firstRow(QStringLiteral("SELECT %1, typeof(%1) FROM Mandati WHERE ManMandato = 'M1'")
                                 .arg(QLatin1String(nome)));
        if (!r ||
            ((*r)[1].toString() != QLatin1String("real") && (*r)[1].toString() != QLatin1String("integer")))
            return -1;
        return (*r)[0].toDouble();
    }
    QLineEdit *box(int i) const { return schermo->casella(i); }
    void fuoco(int i)
    {
        schermo->Txt(i)->setFocus();
        eventi();
    }
    void tipo(const QString &codice)
    {
        schermo->cmdTipo->click();
        schermo->cmbTipoMand->setCurrentIndex(schermo->cmbTipoMand->findText(codice, Qt::MatchStartsWith));
        eventi();
    }

    std::unique_ptr<GesMand1> schermo;
};

TEST_F(GesMand1Test, LoadingShowsTheStoredMandate)
{
    // Without an issue date the product's data fill the boxes the mandate left empty: here its rate;
    // the tax rate the mandate stored stays its own.
    esegui(QStringLiteral("UPDATE TabProdotti SET Tasso = 2.5, Tassazione = 26 WHERE Codice = 'FONDO'"));
    aggiorna(QStringLiteral("ManAcquistoImp = 10000, ManCedola = 0, ManTassazione = 12.5, ManChiuso = 'N', "
                            "ManDAS = 's', ManMappa = 'F', ManISIN = NULL, ManSito = 'www.x.it'"));
    apriSchermo();
    EXPECT_EQ(schermo->windowTitle(), "GESTIONE CARATTERISTICHE DEI MANDATI");
    EXPECT_EQ(schermo->lbMandato->text(), " M1 ");
    EXPECT_EQ(schermo->TxtCodCli->text(), "5");
    EXPECT_EQ(schermo->TxtNomeCli->text(), "ROSSI MARIO");
    EXPECT_EQ(box(1)->text(), "FONDO");
    EXPECT_FALSE(box(1)->isEnabled());
    EXPECT_EQ(schermo->TxtDescrProd->text(), "FONDO");
    EXPECT_EQ(schermo->prodotto().rischio, "3");
    for (int i : {5, 6, 7, 10, 11, 12, 16, 17, 18, 21, 22, 23})
        EXPECT_EQ(box(i)->text(), " ") << i;
    EXPECT_EQ(box(4)->text(), " ");
    EXPECT_EQ(box(14)->text(), "2,5");
    EXPECT_EQ(box(15)->text(), "12,5");
    EXPECT_EQ(box(19)->text(), "250,00");
    EXPECT_EQ(box(29)->text(), "www.x.it");
    EXPECT_TRUE(schermo->chkClose->isChecked());
    EXPECT_FALSE(schermo->chkDAS->isChecked());
    EXPECT_TRUE(schermo->cmbTipoMand->currentText().startsWith(QLatin1Char('F')));
    EXPECT_FALSE(schermo->cmbTipoMand->isEnabled());
    EXPECT_TRUE(schermo->cmdTipo->isVisible());
    EXPECT_EQ(schermo->CmdI[2]->text(), "&ELIMINA IL MANDATO");
    EXPECT_FALSE(schermo->CmdI[3]->isVisible());
    EXPECT_FALSE(schermo->cmdCreaCedole->isVisible());
    EXPECT_EQ(box(31)->echoMode(), QLineEdit::Password);
    schermo->cmdPassword->setDown(true);
    emit schermo->cmdPassword->pressed();
    EXPECT_EQ(box(31)->echoMode(), QLineEdit::Normal);
    emit schermo->cmdPassword->released();
    EXPECT_EQ(box(31)->echoMode(), QLineEdit::Password);
    fotografa(*schermo, QStringLiteral("gesmand1_generale"));

    // A type letter the table lacks: the blank type and the general layout; the rate 0 leaves box 19 empty.
    esegui(QStringLiteral("DELETE FROM TabTipiMand WHERE Codice = 'F'"));
    esegui(QStringLiteral("UPDATE TabProdotti SET Tasso = 0"));
    registro.mandato(QStringLiteral("M1B"), QStringLiteral("FONDO"), 12);
    esegui(
        QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('M1', 12, 0)"));
    apriSchermo();
    EXPECT_EQ(schermo->cmbTipoMand->currentIndex(), 0);
    EXPECT_TRUE(schermo->Picture1->isVisible());
    EXPECT_EQ(box(19)->text(), "");
    EXPECT_EQ(schermo->CmdI[2]->text(), "&DISABBINA  IL COINTESTATARIO");
    // The caption shows whole, and the button beside it is not covered.
    EXPECT_GE(schermo->CmdI[2]->width(), schermo->CmdI[2]->sizeHint().width());
    EXPECT_LT(schermo->CmdI[2]->geometry().right(), schermo->CmdI[3]->x());
    EXPECT_LE(schermo->CmdI[3]->geometry().right(), schermo->width());
}

// A mandate with no issue date (a fund's) keeps what it stored through open and "&CONFERMA", whatever
// its product holds; the product fills only the boxes the mandate left empty.
TEST_F(GesMand1Test, AStoredMandateKeepsItsOwnDataThroughOpenAndConfirm)
{
    struct Caso {
        const char *traccia;
        const char *prodotto; // the product's data
        const char *box8;     // issue price: the mandate has none
        const char *scadenza; // expiry date: the mandate has none
    };
    const Caso casi[] = {
        {"product without data",
         "ISIN = NULL, Periodo = 0, TipoPeriodo = 0, EmissioneImp = 0, Tasso = 0, Tassazione = 0, "
         "ScadenzaDat = 0, ScadenzaImp = 0",
         "0", " "},
        {"product with data of its own",
         "ISIN = 'IT0009999999', Periodo = 12, TipoPeriodo = 1, EmissioneImp = 99, Tasso = 5, "
         "Tassazione = 26, ScadenzaDat = 47000, ScadenzaImp = 100",
         "99", "04"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.traccia);
        esegui(QStringLiteral("UPDATE TabProdotti SET %1 WHERE Codice = 'FONDO'")
                   .arg(QLatin1String(c.prodotto)));
        aggiorna(
            QStringLiteral("ManISIN = 'IT0000000001', ManCedola = 3, ManTassazione = 12.5, ManPeriodo = 6, "
                           "ManTipoPeriodo = 2, ManScadenzaImp = 105, ManEmissioneDat = 0, "
                           "ManEmissioneImp = 0, ManScadenza = 0, ManMappa = 'F'"));
        apriSchermo();
        EXPECT_EQ(box(4)->text(), "IT0000000001");
        EXPECT_EQ(box(14)->text(), "3");
        EXPECT_EQ(box(15)->text(), "12,5");
        EXPECT_EQ(box(9)->text(), "6");
        EXPECT_EQ(schermo->cmbPeriodo->currentText(), "mesi");
        EXPECT_EQ(box(24)->text(), "105");
        EXPECT_EQ(box(8)->text(), QLatin1String(c.box8));
        EXPECT_EQ(box(21)->text(), QLatin1String(c.scadenza));

        testsupport::ScriptedDialogs dlg;
        schermo->CmdI[0]->click();
        eventi();
        EXPECT_TRUE(dlg.boxes().empty());
        EXPECT_FALSE(schermo->isVisible());
        EXPECT_EQ(campo("ManISIN"), "IT0000000001");
        EXPECT_EQ(numeroCampo("ManCedola"), 3);
        EXPECT_EQ(numeroCampo("ManTassazione"), 12.5);
        EXPECT_EQ(campo("ManPeriodo").toInt(), 6);
        EXPECT_EQ(campo("ManTipoPeriodo").toInt(), 2);
        EXPECT_EQ(numeroCampo("ManScadenzaImp"), 105);
        EXPECT_EQ(numeroCampo("ManEmissioneImp"), QString::fromLatin1(c.box8).toDouble());
    }
}

// What another program or an older version stored, which the boxes would refuse, never refuses
// the user's other change: the ISIN changed, CONFERMA saves it and keeps the rest as stored.
TEST_F(GesMand1Test, StoredValuesTheBoxesRefuseStayAndTheChangeIsSaved)
{
    const struct {
        const char *nome;
        const char *colonna;
        const char *valore;
        double atteso;
    } casi[] = {
        {"interest rate over 100", "ManCedola", "150", 150},
        {"tax rate below 0", "ManTassazione", "-5", -5},
        {"coupon period past four digits", "ManPeriodo", "12345", 12345},
        {"expiry price below 0", "ManScadenzaImp", "-1", -1},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        aggiorna(
            QStringLiteral("ManISIN = 'IT0000000001', ManCedola = 3, ManTassazione = 12.5, ManPeriodo = 6, "
                           "ManTipoPeriodo = 2, ManScadenzaImp = 105, ManMappa = 'F'"));
        aggiorna(QStringLiteral("%1 = %2").arg(QLatin1String(c.colonna), QLatin1String(c.valore)));
        apriSchermo();
        testsupport::ScriptedDialogs dlg;
        fuoco(4);
        box(4)->setText(QStringLiteral("IT0000000002"));
        schermo->CmdI[0]->click();
        eventi();
        EXPECT_TRUE(dlg.boxes().empty()) << (dlg.boxes().empty() ? QString() : dlg.lastBox().prompt);
        EXPECT_FALSE(schermo->isVisible());
        EXPECT_EQ(campo("ManISIN"), "IT0000000002");
        EXPECT_EQ(campo(c.colonna).toDouble(), c.atteso);
        schermo.reset();
    }
}

// The plan modality the detail writes is its own "00", never a box the user typed: deleted from its
// table in the code-table editor, or the mandate holding another the movements gave it, it refuses
// no change of the user's.
TEST_F(GesMand1Test, TheDetailsOwnPlanModalityNeverRefusesTheSave)
{
    const struct {
        const char *nome;
        const char *piano; // what the mandate holds when read
    } casi[] = {
        {"mandate holding the detail's own modality", "00"},
        {"mandate holding the modality of its movements", "05"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        esegui(QStringLiteral("DELETE FROM TabModalita WHERE Codice IN ('00', '05')"));
        esegui(QStringLiteral("INSERT INTO TabModalita (Codice, Descrizione) VALUES ('05', 'RATE')"));
        aggiorna(QStringLiteral("ManISIN = 'IT0000000001', ManMappa = 'F', ManPiano = '%1'")
                     .arg(QLatin1String(c.piano)));
        apriSchermo();
        testsupport::ScriptedDialogs dlg;
        fuoco(4);
        box(4)->setText(QStringLiteral("IT0000000002"));
        schermo->CmdI[0]->click();
        eventi();
        EXPECT_TRUE(dlg.boxes().empty()) << (dlg.boxes().empty() ? QString() : dlg.lastBox().prompt);
        EXPECT_EQ(campo("ManISIN"), "IT0000000002");
        schermo.reset();
    }
}

TEST_F(GesMand1Test, LinkedHolderAndTheCallersClient)
{
    struct Caso {
        long legato;
        const char *nome;
    };
    for (const Caso &c : {Caso{40, "VERDI LUCA"}, Caso{77, "???"}}) {
        SCOPED_TRACE(c.legato);
        esegui(QStringLiteral("UPDATE Cointestatari SET CoIntestato = ?"),
               {dao::Value(static_cast<long long>(c.legato))});
        apriSchermo();
        EXPECT_EQ(box(2)->text(), QString::number(c.legato));
        EXPECT_EQ(box(3)->text(), QLatin1String(c.nome));
        EXPECT_TRUE(schermo->CmdI[3]->isVisible());
        schermo->CmdI[1]->click();
        eventi();
        EXPECT_EQ(gCodCliente, 5);
        EXPECT_EQ(gCliRagsoc.text().trimmed(), "ROSSI MARIO");
        EXPECT_EQ(gDatiModificati, 0);
    }
}

TEST_F(GesMand1Test, LayoutsFollowTheType)
{
    aggiorna(QStringLiteral("ManMappa = 'C', ManPeriodo = 123456, ManEmissioneDat = 45000, "
                            "ManContraente = 'IT60X0542811101000000123456'"));
    apriSchermo();
    EXPECT_TRUE(schermo->pctContoCorr->isVisible());
    EXPECT_FALSE(schermo->Picture1->isVisible());
    EXPECT_EQ(box(9)->parentWidget(), schermo->pctContoCorr);
    // Read-only, so that a double click can open the balance movement.
    EXPECT_TRUE(box(9)->isReadOnly());
    EXPECT_EQ(box(9)->text(), "123456");
    EXPECT_EQ(box(9)->maxLength(), 9);
    EXPECT_EQ(box(25)->maxLength(), 27);
    EXPECT_EQ(box(25)->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(schermo->Txt(32)->parentWidget(), schermo->pctContoCorr);
    EXPECT_FALSE(schermo->chkDAS->isVisible());
    EXPECT_FALSE(schermo->cmbPeriodo->isVisible());
    EXPECT_FALSE(box(4)->isVisible());
    EXPECT_EQ(box(9)->x(), forms::twipsToPixels(1845, box(9)));
    fotografa(*schermo, QStringLiteral("gesmand1_conto_corrente"));

    tipo(QStringLiteral("F"));
    EXPECT_TRUE(schermo->Picture1->isVisible());
    EXPECT_EQ(box(9)->parentWidget(), schermo->Picture1);
    EXPECT_TRUE(box(9)->isEnabled());
    EXPECT_FALSE(box(9)->isReadOnly());
    // The shorter box keeps the longer number it holds; typing is held to 4 digits.
    EXPECT_EQ(box(9)->text(), "123456");
    EXPECT_EQ(box(25)->maxLength(), 35);
    EXPECT_EQ(box(25)->palette().color(QPalette::Base), QColor(255, 255, 192));
    EXPECT_TRUE(schermo->chkDAS->isVisible());

    tipo(QStringLiteral("P"));
    EXPECT_TRUE(schermo->cmbPercor->isVisible());
    EXPECT_TRUE(schermo->cmdPercorso->isVisible());
    fotografa(*schermo, QStringLiteral("gesmand1_pensione"));
    // After the route editor no route is selected.
    esegui(QStringLiteral("INSERT INTO Percorsi (Codice) VALUES ('PRUDENTE')"));
    schermo->cmbPercor->setCurrentIndex(0);
    testsupport::ScriptedDialogs box;
    box.onModal(QStringLiteral("AggPerco"), [](QDialog &) { return int(QDialog::Accepted); });
    schermo->cmdPercorso->click();
    EXPECT_EQ(schermo->cmbPercor->currentIndex(), -1);
    EXPECT_EQ(schermo->cmbPercor->count(), 2);

    tipo(QStringLiteral("R"));
    EXPECT_TRUE(schermo->pctPAC->isVisible());
    EXPECT_FALSE(schermo->Picture1->isVisible());
    EXPECT_FALSE(schermo->cmbPercor->isVisible());
    fotografa(*schermo, QStringLiteral("gesmand1_piano"));
}

TEST_F(GesMand1Test, KindsAddedInTheirEditorAreListedInThePlanRows)
{
    apriSchermo();
    tipo(QStringLiteral("R"));
    testsupport::ScriptedDialogs box;
    long sinistra = -1;
    box.onModal(QStringLiteral("GesTipiPac"), [&](QDialog &d) {
        auto &tipi = static_cast<GesTipiPac &>(d);
        sinistra = tipi.PlLeft();
        grid::DataGridModel *m = tipi.DataTpPac;
        m->setData(m->index(m->rowCount() - 1, 0), QStringLiteral("7"));
        m->setData(m->index(m->rowCount() - 2, 1), QStringLiteral("SEMESTRALE"));
        return int(QDialog::Accepted);
    });
    schermo->cmdTipiPrel->click();
    eventi();
    EXPECT_EQ(box.modalsShown().size(), 1u);
    EXPECT_EQ(sinistra, forms::pixelsToTwips(schermo->x(), schermo.get()) + 60);
    EXPECT_GE(schermo->cmbTipo[0]->findText(QStringLiteral("SEMESTRALE"), Qt::MatchContains), 0);
}

TEST_F(GesMand1Test, ArrowsSkipWhatCannotTakeTheFocus)
{
    apriSchermo();
    fuoco(32);
    QTest::keyClick(schermo->Txt(32), Qt::Key_Down);
    EXPECT_TRUE(box(2)->hasFocus());
    QTest::keyClick(box(2), Qt::Key_Up);
    EXPECT_TRUE(schermo->Txt(32)->hasFocus());
    QTest::keyClick(schermo->Txt(32), Qt::Key_Return);
    EXPECT_TRUE(box(2)->hasFocus());
    QTest::keyClick(box(2), Qt::Key_Return);
    EXPECT_TRUE(box(3)->hasFocus());

    // In the plan layout the last box wraps round to the first that can take the focus.
    tipo(QStringLiteral("R"));
    fuoco(84);
    QTest::keyClick(schermo->Txt(84), Qt::Key_Return);
    EXPECT_TRUE(static_cast<QPlainTextEdit *>(schermo->Txt(84))->toPlainText().contains(QLatin1Char('\n')));
    QTest::keyClick(schermo->Txt(84), Qt::Key_Down);
    EXPECT_TRUE(box(2)->hasFocus());
    QTest::keyClick(box(4), Qt::Key_Up);
    QTest::keyClick(box(2), Qt::Key_Up);
    EXPECT_TRUE(schermo->Txt(84)->hasFocus());
}

TEST_F(GesMand1Test, LeavingABoxChecksItAndDerivesTheRest)
{
    apriSchermo();
    testsupport::ScriptedDialogs box;
    box.answer(vb::vbOK);
    fuoco(5);
    QTest::keyClicks(this->box(5), QStringLiteral("32"));
    eventi();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, "GIORNO EMISSIONE ERRATO");
    EXPECT_TRUE(box.lastBox().title.endsWith(QStringLiteral(" -ERRORE N. 5")));
    EXPECT_TRUE(this->box(5)->hasFocus());
    EXPECT_EQ(schermo->erroreInSospeso(), 5);

    QTest::keyClicks(this->box(5), QStringLiteral("01"));
    fuoco(13);
    this->box(13)->setText(QStringLiteral("10.000"));
    fuoco(14);
    this->box(14)->setText(QStringLiteral("2,5"));
    fuoco(15);
    EXPECT_EQ(this->box(19)->text(), "250,00");
    EXPECT_EQ(box.boxes().size(), 1u);

    // Purchase date and a period give the first coupon; with the maturity "Crea Cedole" shows.
    this->box(9)->setText(QStringLiteral("6"));
    schermo->cmbPeriodo->setCurrentIndex(2);
    fuoco(10);
    QTest::keyClicks(this->box(10), QStringLiteral("31"));
    QTest::keyClicks(this->box(11), QStringLiteral("01"));
    QTest::keyClicks(this->box(12), QStringLiteral("2024"));
    fuoco(21);
    EXPECT_EQ(this->box(16)->text() + this->box(17)->text() + this->box(18)->text(), "31072024");
    EXPECT_FALSE(schermo->cmdCreaCedole->isVisible());
    QTest::keyClicks(this->box(21), QStringLiteral("31"));
    QTest::keyClicks(this->box(22), QStringLiteral("12"));
    QTest::keyClicks(this->box(23), QStringLiteral("2025"));
    fuoco(24);
    EXPECT_TRUE(schermo->cmdCreaCedole->isVisible());
    EXPECT_EQ(box.boxes().size(), 1u);

    // The coupon panel over the screen; F2 closes it, not the screen.
    schermo->cmdCreaCedole->click();
    EXPECT_TRUE(schermo->PctCedole->isVisible());
    EXPECT_EQ(schermo->PctCedole->lbCedole->text(), "CREAZIONE DELLE CEDOLE");
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Cedole WHERE CeMandato = 'M1'")), 3);
    fotografa(*schermo, QStringLiteral("gesmand1_cedole"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    eventi();
    EXPECT_FALSE(schermo->PctCedole->isVisible());
    EXPECT_TRUE(schermo->isVisible());
}

TEST_F(GesMand1Test, MouseAndAcceleratorBothRunThePendingCheck)
{
    // Alt+C: the box is checked on the way, the error stops the confirmation.
    apriSchermo();
    {
        testsupport::ScriptedDialogs box;
        box.answer(vb::vbOK);
        fuoco(4);
        this->box(4)->setText(QStringLiteral("ISIN1"));
        fuoco(5);
        this->box(5)->setText(QStringLiteral("32"));
        // Through the window, as the keyboard does, so that the accelerator is looked up.
        QTest::keyClick(schermo->windowHandle(), Qt::Key_C, Qt::AltModifier);
        QTest::qWait(250);
        eventi();
        ASSERT_EQ(box.boxes().size(), 1u);
        EXPECT_EQ(box.lastBox().prompt, "GIORNO EMISSIONE ERRATO");
        EXPECT_TRUE(schermo->isVisible());
        EXPECT_EQ(campo("ManISIN"), "");
    }
    // The mouse the same: the box is checked before the click, and nothing is stored.
    this->box(5)->clear();
    fuoco(4);
    testsupport::ScriptedDialogs box;
    box.answer(vb::vbOK);
    fuoco(5);
    this->box(5)->setText(QStringLiteral("32"));
    QTest::mouseClick(schermo->CmdI[0], Qt::LeftButton);
    eventi();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, "GIORNO EMISSIONE ERRATO");
    EXPECT_TRUE(schermo->isVisible());
    EXPECT_EQ(gDatiModificati, 0);
    EXPECT_EQ(campo("ManISIN"), "");
}

// A stored purchase date, 31 and 02 typed over its day and month (the focus moving on to the year)
// then "&CONFERMA" by the mouse, or 31 and 2 then Alt+C from the month box: the date is refused with its
// message on its day box and the stored one stays. Emptied, the triple saves as no date.
TEST_F(GesMand1Test, ADateTypedThatIsNoneIsRefusedAtTheSave)
{
    const long acquisto = vb::DateSerial(2025, 3, 15).day();
    for (const bool mouse : {true, false}) {
        SCOPED_TRACE(mouse ? "mouse" : "Alt+C");
        aggiorna(QStringLiteral("ManAcquistoDat = %1").arg(acquisto));
        apriSchermo();
        ASSERT_EQ(box(10)->text() + box(11)->text() + box(12)->text(), "15032025");
        fuoco(10);
        QTest::keyClicks(box(10), QStringLiteral("31"));
        eventi();
        ASSERT_TRUE(box(11)->hasFocus());
        // "02" moves on to the year; "2" stays in the month box.
        QTest::keyClicks(box(11), mouse ? QStringLiteral("02") : QStringLiteral("2"));
        eventi();
        ASSERT_EQ(box(mouse ? 12 : 11)->hasFocus(), true);
        testsupport::ScriptedDialogs messaggi;
        messaggi.answer(vb::vbOK);
        if (mouse) {
            QTest::mouseClick(schermo->CmdI[0], Qt::LeftButton);
        } else {
            QTest::keyClick(schermo->windowHandle(), Qt::Key_C, Qt::AltModifier);
            QTest::qWait(250);
        }
        eventi();
        ASSERT_EQ(messaggi.boxes().size(), 1u);
        EXPECT_EQ(messaggi.lastBox().prompt, "DATA ACQUISTO ERRATA");
        EXPECT_TRUE(schermo->isVisible());
        EXPECT_TRUE(box(10)->hasFocus());
        EXPECT_EQ(gDatiModificati, 0);
        EXPECT_EQ(numeroCampo("ManAcquistoDat"), acquisto);
        schermo.reset();
    }

    apriSchermo();
    for (int i : {10, 11, 12})
        box(i)->clear();
    testsupport::ScriptedDialogs nessuno;
    QTest::mouseClick(schermo->CmdI[0], Qt::LeftButton);
    eventi();
    EXPECT_TRUE(nessuno.boxes().empty());
    EXPECT_FALSE(schermo->isVisible());
    EXPECT_EQ(numeroCampo("ManAcquistoDat"), 0);
}

// Text dropped with the mouse into a box the focus is not in is taken as if typed there and left:
// a marriage name is looked up (his code follows), a year completes the purchase date (the first
// instalment follows) or, not making a date, is said. The focus stays where the user was, but on a
// refusal, which goes back to the box at fault.
TEST_F(GesMand1Test, ADroppedNameOrYearIsCheckedWhereItLands)
{
    const auto rilascia = [](QLineEdit *box, const QString &testo) {
        QMimeData dati;
        dati.setText(testo);
        const QPoint punto = box->rect().center();
        QDragEnterEvent entra(punto, Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &entra);
        QDropEvent rilascio(QPointF(punto), Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &rilascio);
        eventi();
    };
    apriSchermo();
    testsupport::ScriptedDialogs messaggi;
    fuoco(4);
    rilascia(box(3), QStringLiteral("VERDI"));
    EXPECT_TRUE(messaggi.boxes().empty());
    EXPECT_EQ(box(2)->text().trimmed(), "40");
    EXPECT_TRUE(box(3)->text().startsWith(QStringLiteral("VERDI LUCA")));
    EXPECT_TRUE(box(4)->hasFocus());

    box(9)->setText(QStringLiteral("6"));
    schermo->cmbPeriodo->setCurrentIndex(2);
    box(10)->setText(QStringLiteral("31"));
    box(11)->setText(QStringLiteral("01"));
    box(12)->clear();
    fuoco(4);
    rilascia(box(12), QStringLiteral("2024"));
    EXPECT_TRUE(messaggi.boxes().empty());
    EXPECT_EQ(box(12)->text(), "2024");
    EXPECT_EQ(box(16)->text() + box(17)->text() + box(18)->text(), "31072024");
    EXPECT_TRUE(box(4)->hasFocus());

    box(11)->setText(QStringLiteral("02"));
    box(12)->clear();
    fuoco(4);
    messaggi.answer(vb::vbOK);
    rilascia(box(12), QStringLiteral("2024"));
    ASSERT_EQ(messaggi.boxes().size(), 1u);
    EXPECT_EQ(messaggi.lastBox().prompt, "DATA ACQUISTO ERRATA");
    EXPECT_TRUE(box(10)->hasFocus());
}

TEST_F(GesMand1Test, CommandButtons)
{
    // No to the deletion closes and reloads; the pension type is refused for a product without "8".
    apriSchermo();
    {
        testsupport::ScriptedDialogs box;
        box.answer(vb::vbNo);
        schermo->CmdI[2]->click();
        ASSERT_EQ(box.boxes().size(), 1u);
        EXPECT_EQ(box.lastBox().prompt, "CONFERMI LA CANCELLAZIONE DEL MANDATO  M1");
        EXPECT_EQ(box.lastBox().defaultButton, 2);
        EXPECT_FALSE(schermo->isVisible());
        EXPECT_EQ(gDatiModificati, 1);
    }
    apriSchermo();
    {
        tipo(QStringLiteral("P"));
        testsupport::ScriptedDialogs box;
        box.answer(vb::vbOK);
        schermo->CmdI[0]->click();
        ASSERT_EQ(box.boxes().size(), 1u);
        EXPECT_EQ(box.lastBox().prompt, "PENSIONE, MA IL PRODOTTO NON HA '8' COME BUONICATTIVI");
        EXPECT_TRUE(schermo->isVisible());
        EXPECT_EQ(gDatiModificati, 0);
    }
    // Dropping the marriage link confirms without it.
    esegui(QStringLiteral("UPDATE Cointestatari SET CoIntestato = 40"));
    apriSchermo();
    schermo->CmdI[3]->click();
    EXPECT_FALSE(schermo->isVisible());
    EXPECT_EQ(conta(QStringLiteral("SELECT CoIntestato FROM Cointestatari WHERE CoMandato = 'M1'")), 0);
    EXPECT_EQ(gCodCliente, 5);

    // The same on a pension mandate whose product lacks "8": the message, nothing written, and the
    // screen closes all the same, telling the caller to reload.
    esegui(QStringLiteral("UPDATE Cointestatari SET CoIntestato = 40"));
    apriSchermo();
    {
        tipo(QStringLiteral("P"));
        testsupport::ScriptedDialogs box;
        box.answer(vb::vbOK);
        schermo->CmdI[3]->click();
        eventi();
        ASSERT_EQ(box.boxes().size(), 1u);
        EXPECT_EQ(box.lastBox().prompt, "PENSIONE, MA IL PRODOTTO NON HA '8' COME BUONICATTIVI");
        EXPECT_FALSE(schermo->isVisible());
        EXPECT_EQ(gDatiModificati, 1);
        EXPECT_EQ(conta(QStringLiteral("SELECT CoIntestato FROM Cointestatari WHERE CoMandato = 'M1'")), 40);
        EXPECT_NE(campo("ManMappa"), "P") << "the type typed is not stored";
    }
}

// "&TIPI" opens the types editor, which as it opens gives the type "F" to the mandates without one,
// this one too: the book is written, yet the mandate is not saved. With nothing typed leaving asks
// nothing; typed boxes keep what was typed, leaving asks about it (No keeps it), and "&CONFERMA"
// stores it once the user lets it go over the type the editor gave, a change of his own.
TEST_F(GesMand1Test, TheTypesEditorLeavesTheTypedWorkToConfirm)
{
    RegistraSchermiClienti();
    testsupport::ScriptedDialogs dialoghi;
    int tipi = 0;
    for (const bool digita : {false, true}) {
        dialoghi.onModal(QStringLiteral("AggTpMan"), [&](QDialog &) {
            ++tipi;
            return int(QDialog::Rejected);
        });
        SCOPED_TRACE(digita ? "typed" : "nothing typed");
        aggiorna(QStringLiteral("ManMappa = NULL, ManSito = NULL"));
        apriSchermo();
        if (digita) {
            fuoco(29);
            QTest::keyClicks(box(29), QStringLiteral("www.y.it"));
        }
        const QString digitato = box(29)->text();
        const std::size_t prima = dialoghi.boxes().size();
        QTest::mouseClick(schermo->Command1, Qt::LeftButton);
        eventi();
        EXPECT_EQ(tipi, digita ? 2 : 1);
        EXPECT_EQ(campo("ManMappa"), "F") << "the editor gave the mandate its type";
        EXPECT_EQ(box(29)->text(), digitato);
        EXPECT_EQ(dialoghi.boxes().size(), prima) << dialoghi.lastBox().prompt.toStdString();

        if (digita) dialoghi.answer(vb::vbNo);
        QTest::mouseClick(schermo->CmdI[1], Qt::LeftButton);
        eventi();
        if (!digita) {
            EXPECT_EQ(dialoghi.boxes().size(), prima) << dialoghi.lastBox().prompt.toStdString();
            EXPECT_FALSE(schermo->isVisible());
            continue;
        }
        ASSERT_EQ(dialoghi.boxes().size(), prima + 1);
        EXPECT_EQ(dialoghi.lastBox().prompt, "I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?");
        ASSERT_TRUE(schermo->isVisible());
        EXPECT_EQ(box(29)->text(), digitato);

        dialoghi.answer(vb::vbYes);
        QTest::mouseClick(schermo->CmdI[0], Qt::LeftButton);
        eventi();
        ASSERT_EQ(dialoghi.boxes().size(), prima + 2);
        EXPECT_TRUE(dialoghi.lastBox().prompt.startsWith("IL MANDATO M1 E' STATO MODIFICATO DOPO LA LETTURA"))
            << dialoghi.lastBox().prompt.toStdString();
        EXPECT_FALSE(dialoghi.lastBox().prompt.contains("UTENTE"))
            << "his own change names no other operator";
        EXPECT_FALSE(schermo->isVisible());
        EXPECT_EQ(campo("ManSito"), "www.y.it");
    }
}

// A box typed, then "&ELIMINA IL MANDATO" answered No: the close that follows is the user's way
// out like any other, so the typed work is asked about first. No keeps the screen and the text,
// Yes lets both go; nothing is stored either way.
TEST_F(GesMand1Test, TheCloseAfterNoToTheDeletionAsksAboutTheTypedWork)
{
    for (const bool abbandona : {false, true}) {
        SCOPED_TRACE(abbandona ? "Si" : "No");
        apriSchermo();
        fuoco(29);
        box(29)->selectAll();
        QTest::keyClicks(box(29), QStringLiteral("WWW.Y.IT"));
        const QString digitato = box(29)->text();
        testsupport::ScriptedDialogs d;
        d.answer(vb::vbNo);
        d.answer(abbandona ? vb::vbYes : vb::vbNo);
        QTest::mouseClick(schermo->CmdI[2], Qt::LeftButton);
        eventi();
        ASSERT_EQ(d.boxes().size(), 2u);
        EXPECT_EQ(d.boxes()[0].prompt, "CONFERMI LA CANCELLAZIONE DEL MANDATO  M1");
        EXPECT_EQ(d.boxes()[1].prompt, "I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?");
        EXPECT_EQ(d.boxes()[1].defaultButton, 2);
        EXPECT_EQ(schermo->isVisible(), !abbandona);
        EXPECT_EQ(box(29)->text(), digitato);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Mandati WHERE ManMandato = 'M1'")), 1);
        EXPECT_NE(campo("ManSito"), digitato);
    }
}

// A product deleted with its last mandate goes as the catalogue deletes it, with the mandate: its
// split and order rows too, so that a new product under its code inherits nothing.
TEST_F(GesMand1Test, AProductDeletedWithItsLastMandateLeavesNoRowOfIt)
{
    registro.prodotto(QStringLiteral("SOLO"), QStringLiteral("EUR"), QStringLiteral("AZIONARI"),
                      QStringLiteral("3"));
    registro.mandato(QStringLiteral("M9"), QStringLiteral("SOLO"), 5);
    esegui(QStringLiteral("UPDATE TabProdotti SET NoIndici = 0 WHERE Codice = 'SOLO'"));
    esegui(QStringLiteral("INSERT INTO TabMultiPartner (MpProdotto, MpCategoria, MpPercentuale) "
                          "VALUES ('SOLO', 'AZIONARI', 100)"));
    esegui(QStringLiteral("INSERT INTO Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon) "
                          "VALUES ('SOLO', 2, 9999, 'EUR', 0)"));
    apriSchermo(QStringLiteral("M9"));
    testsupport::ScriptedDialogs box;
    box.answer(vb::vbYes);
    box.answer(vb::vbYes);
    schermo->CmdI[2]->click();
    ASSERT_EQ(box.boxes().size(), 2u);
    EXPECT_EQ(box.lastBox().prompt, "CONFERMI ANCHE LA CANCELLAZIONE DEL PRODOTTO  SOLO");
    EXPECT_FALSE(schermo->isVisible());
    for (const char *sql : {"SELECT COUNT(*) FROM Mandati WHERE ManMandato = 'M9'",
                            "SELECT COUNT(*) FROM Cointestatari WHERE CoMandato = 'M9'",
                            "SELECT COUNT(*) FROM TabProdotti WHERE Codice = 'SOLO'",
                            "SELECT COUNT(*) FROM TabMultiPartner WHERE MpProdotto = 'SOLO'",
                            "SELECT COUNT(*) FROM Indici WHERE IndProdotto = 'SOLO' AND IndData = 2"})
        EXPECT_EQ(conta(QString::fromLatin1(sql)), 0) << sql;
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM TabProdotti WHERE Codice = 'FONDO'")), 1);
}

// A current account whose product has a period of its own, with no issue date (so the product's
// data fill the screen) and an IBAN box holding a text longer than the 27 characters it takes.
TEST_F(GesMand1Test, CurrentAccountKeepsItsBalanceMovementAndLongTexts)
{
    const QString lungo = QStringLiteral("IT60X0542811101000000123456 VARIE 1");
    ASSERT_EQ(lungo.size(), 35);
    esegui(QStringLiteral("UPDATE TabProdotti SET Periodo = 6, TipoPeriodo = 2 WHERE Codice = 'FONDO'"));
    aggiorna(QStringLiteral("ManMappa = 'C', ManPeriodo = 123456, ManEmissioneDat = 0, ManContraente = '%1'")
                 .arg(lungo));
    for (int giro = 0; giro < 2; ++giro) {
        SCOPED_TRACE(giro == 0 ? "opened" : "reopened after a save");
        apriSchermo();
        EXPECT_EQ(box(9)->text(), "123456");
        EXPECT_EQ(box(25)->text(), lungo);
        testsupport::ScriptedDialogs dlg;
        schermo->CmdI[0]->click();
        eventi();
        EXPECT_TRUE(dlg.boxes().empty());
        EXPECT_FALSE(schermo->isVisible());
        EXPECT_EQ(conta(QStringLiteral("SELECT ManPeriodo FROM Mandati WHERE ManMandato = 'M1'")), 123456);
        EXPECT_EQ(campo("ManContraente"), lungo);
    }

    // Through the general layout and back: both texts whole, and saved so.
    apriSchermo();
    tipo(QStringLiteral("F"));
    EXPECT_EQ(box(9)->text(), "123456");
    EXPECT_EQ(box(25)->text(), lungo);
    tipo(QStringLiteral("C"));
    EXPECT_EQ(box(9)->text(), "123456");
    EXPECT_EQ(box(25)->text(), lungo);
    {
        testsupport::ScriptedDialogs dlg;
        schermo->CmdI[0]->click();
        eventi();
        EXPECT_TRUE(dlg.boxes().empty());
    }
    EXPECT_EQ(conta(QStringLiteral("SELECT ManPeriodo FROM Mandati WHERE ManMandato = 'M1'")), 123456);
    EXPECT_EQ(campo("ManContraente"), lungo);
    EXPECT_EQ(campo("ManMappa"), "C");

    // What is typed is held to the box's length: 27 characters of IBAN.
    apriSchermo();
    digitaIn(box(25), QStringLiteral("IT60X0542811101000000123456789"));
    EXPECT_EQ(box(25)->text(), QStringLiteral("IT60X0542811101000000123456"));
}

// An IBAN refused as it is left stays refused: each later confirmation, by the mouse or by its
// access key, says why again and stores nothing, however often it is pressed.
TEST_F(GesMand1Test, ARefusedIbanIsNeverStored)
{
    const QString buono = QStringLiteral("IT60X0542811101000000123456");
    aggiorna(QStringLiteral("ManMappa = 'C', ManContraente = '%1'").arg(buono));
    apriSchermo();
    testsupport::ScriptedDialogs dlg;
    for (int i = 0; i < 5; ++i)
        dlg.answer(vb::vbOK);
    fuoco(25);
    ASSERT_EQ(QApplication::focusWidget(), box(25));
    box(25)->setText(QStringLiteral("IT60X05"));
    QTest::keyClick(box(25), Qt::Key_Tab);
    eventi();
    ASSERT_EQ(dlg.boxes().size(), 1u);
    const QString motivo = dlg.lastBox().prompt;
    ASSERT_EQ(QApplication::focusWidget(), box(25));
    for (int volta = 1; volta <= 3; ++volta) {
        SCOPED_TRACE(volta);
        if (volta < 3) {
            QTest::mouseClick(schermo->CmdI[0], Qt::LeftButton);
        } else {
            QTest::keyClick(schermo->windowHandle(), Qt::Key_C, Qt::AltModifier);
            QTest::qWait(250);
        }
        eventi();
        ASSERT_EQ(dlg.boxes().size(), std::size_t(1 + volta));
        EXPECT_EQ(dlg.lastBox().prompt, motivo);
        EXPECT_TRUE(schermo->isVisible());
        EXPECT_EQ(campo("ManContraente"), buono);
        EXPECT_EQ(gDatiModificati, 0);
    }
    // Put back as it was loaded, or typed right: one click confirms, with nothing said.
    const QString altro = QStringLiteral("IT60X0542811101000000654321");
    for (const QString &giusto : {buono, altro}) {
        SCOPED_TRACE(giusto.toStdString());
        if (giusto == altro) {
            apriSchermo();
            fuoco(25);
            box(25)->setText(QStringLiteral("IT60X05"));
            QTest::keyClick(box(25), Qt::Key_Tab);
            eventi();
            ASSERT_EQ(dlg.boxes().size(), 5u);
        }
        ASSERT_EQ(QApplication::focusWidget(), box(25));
        if (giusto == buono)
            QTest::keyClick(box(25), Qt::Key_R, Qt::ControlModifier);
        else
            box(25)->setText(giusto);
        ASSERT_EQ(box(25)->text(), giusto);
        const std::size_t detti = dlg.boxes().size();
        QTest::mouseClick(schermo->CmdI[0], Qt::LeftButton);
        eventi();
        EXPECT_EQ(dlg.boxes().size(), detti);
        EXPECT_FALSE(schermo->isVisible());
        EXPECT_EQ(campo("ManContraente"), giusto);
    }
}

// Shortening a stored text longer than its box, character by character, keeps the focus in the box;
// typing up to the box's length moves it on as in any box.
TEST_F(GesMand1Test, BackspaceInALongStoredTextKeepsTheFocus)
{
    const QString lungo = QStringLiteral("IT60X0542811101000000123456 VARIE 1");
    aggiorna(QStringLiteral("ManMappa = 'C', ManContraente = '%1'").arg(lungo));
    apriSchermo();
    QLineEdit *iban = box(25);
    ASSERT_EQ(iban->text(), lungo);
    fuoco(25);
    ASSERT_EQ(QApplication::focusWidget(), iban);
    QTest::keyClick(iban, Qt::Key_End);
    for (int n = int(lungo.size()) - 1; n >= 26; --n) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        eventi();
        ASSERT_EQ(QApplication::focusWidget(), iban) << "at " << n << " characters";
        EXPECT_EQ(iban->text(), lungo.left(n));
    }
    QTest::keyClick(iban, Qt::Key_7);
    eventi();
    EXPECT_EQ(iban->text().size(), 27);
    EXPECT_NE(QApplication::focusWidget(), iban);
}

// The catalogue keeps the mode and product its last opener left (it reads them when it opens): the
// mandate's product box opens it to pick, whatever opened it before.
TEST_F(GesMand1Test, ProductPickerOpensToPickAfterEveryOtherOpener)
{
    struct Caso {
        const char *nome;
        int azione;
        const char *prodotto;
    } const casi[] = {
        {"the price screen's catalogue, managing", 1, ""},
        {"a double click on the price grid, a product's detail", 3, "PENS"},
        {"a product opened straight to pick", 2, "PENS"},
        {"a movement screen's pick", 0, ""},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        {
            testsupport::ScriptedDialogs dlg;
            dlg.onModal(QStringLiteral("GesProd"), [](QDialog &) { return int(QDialog::Rejected); });
            PassaggioProdotti p;
            p.azione = c.azione;
            p.codProd = QString::fromLatin1(c.prodotto);
            ApriProdotti(p, nullptr);
            ASSERT_EQ(StatoGesProd().azione, c.azione);
        }
        apriSchermo();
        schermo->cmdProdotto->click();
        eventi();
        testsupport::ScriptedDialogs dlg;
        bool visto = false;
        dlg.onModal(QStringLiteral("GesProd"), [&](QDialog &) {
            visto = true;
            // What the catalogue opens with: to pick, on the mandate's own product.
            EXPECT_EQ(StatoGesProd().azione, 0);
            EXPECT_EQ(StatoGesProd().codProd, "FONDO");
            EXPECT_TRUE(StatoGesProd().desProd.isEmpty());
            gCodiceScelto = QStringLiteral("PENS");
            return int(QDialog::Accepted);
        });
        box(1)->setFocus();
        eventi();
        QTest::keyClick(box(1), Qt::Key_F4);
        eventi();
        EXPECT_TRUE(visto);
        EXPECT_EQ(box(1)->text(), "PENS");
    }
}

// The current account's "Movimento di Saldo" opens in the movement entry screen, real movements only.
TEST_F(GesMand1Test, BalanceMovementOpensInTheEntryScreen)
{
    RegistraSchermiMovimenti();
    registro.versamento(QStringLiteral("M1"), giorno(3, 6, 2024), 500, 50);
    aggiorna(QStringLiteral("ManMappa = 'C', ManPeriodo = 1, ManEmissioneDat = 45000"));
    gTabMovTemp.clear();
    apriSchermo();
    ASSERT_EQ(box(9)->text(), "1");
    for (bool doppioClic : {true, false}) {
        SCOPED_TRACE(doppioClic ? "double click" : "F4");
        testsupport::ScriptedDialogs dlg;
        int aperture = 0;
        dlg.onModal(QStringLiteral("AggMovCl"), [&](QDialog &d) {
            ++aperture;
            auto &movimento = static_cast<AggMovCl &>(d);
            EXPECT_EQ(d.windowTitle(), "MOVIMENTI REALI - VARIAZIONE");
            EXPECT_FALSE(movimento.fraSimulati->isVisibleTo(&d));
            EXPECT_EQ(movimento.Txt[1]->text(), "1");
            EXPECT_EQ(movimento.Txt[2]->text(), "M1");
            EXPECT_EQ(movimento.Txt[3]->text(), "ROSSI MARIO");
            EXPECT_EQ(movimento.NumQuote->text(), "50,000");
            EXPECT_TRUE(gDaMandato);
            EXPECT_EQ(gNumMovimento, 1);
            EXPECT_EQ(gCodCliente, 5);
            return int(QDialog::Rejected);
        });
        if (doppioClic) {
            QTest::mouseDClick(box(9), Qt::LeftButton);
        } else {
            box(9)->setFocus();
            eventi();
            QTest::keyClick(box(9), Qt::Key_F4);
        }
        eventi();
        EXPECT_EQ(aperture, 1);
        EXPECT_FALSE(gDaMandato);
        EXPECT_EQ(gCodMandato, "M1");
        EXPECT_TRUE(gTabMovTemp.isEmpty());
    }

    // A number no movement has: said so, nothing opens.
    aggiorna(QStringLiteral("ManPeriodo = 99"));
    apriSchermo();
    testsupport::ScriptedDialogs dlg;
    dlg.answer(vb::vbOK);
    QTest::mouseDClick(box(9), Qt::LeftButton);
    eventi();
    ASSERT_EQ(dlg.boxes().size(), 1u);
    EXPECT_EQ(dlg.lastBox().prompt, "MOVIMENTO INESISTENTE");
    EXPECT_TRUE(dlg.modalsShown().empty());
}

// A client picked in the search screen, or among several clients of one name, shows as the
// search shows it: the name, " >" and the extended name.
TEST_F(GesMand1Test, PickedMarriageHolderShowsTheDisplayName)
{
    esegui(QStringLiteral("UPDATE Clienti SET CliRagsocEstesa = 'SRL' WHERE CliCodice = 40"));
    apriSchermo();
    testsupport::ScriptedDialogs dlg;
    dlg.onModal(QStringLiteral("ChkCli"), [](QDialog &) {
        gCodCliente = 40;
        return int(QDialog::Accepted);
    });
    box(2)->setFocus();
    eventi();
    QTest::keyClick(box(2), Qt::Key_F4);
    eventi();
    EXPECT_EQ(box(2)->text(), "40");
    EXPECT_EQ(box(3)->text(), "VERDI LUCA >SRL");
}

// Each number box with a value no mandate can have: typed and left, it is the box's field error;
// pasted and left with the mouse for "&CONFERMA" (which skips the box's check), the confirmation
// refuses it. Nothing is saved either way.
TEST_F(GesMand1Test, NumberBoxesRefuseWhatNoMandateHas)
{
    aggiorna(QStringLiteral(
        "ManCedola = 2.5, ManTassazione = 12.5, ManAcquistoImp = 10000, ManEmissioneDat = 45000"));
    struct Caso {
        const char *nome;
        int casella;
        const char *testo;
        const char *messaggio;
        const char *tipo; // the layout to switch to first; nullptr: as loaded
    } const casi[] = {
        {"a negative issue price", 8, "-5", "PREZZO EMISSIONE ERRATO", nullptr},
        {"a negative purchase price", 13, "-1", "PREZZO ACQUISTO ERRATO", nullptr},
        {"interest over 100 per cent", 14, "150", "TASSO DI INTERESSE ERRATO", nullptr},
        {"a negative tax rate", 15, "-1", "TASSAZIONE ERRATA", nullptr},
        {"a negative instalment", 19, "-100", "PREZZO RATA ERRATO", nullptr},
        {"negative commissions", 20, "-1", "COMMISSIONI ERRATE", nullptr},
        {"an expiry price that is no number", 24, "1,,5", "PREZZO SCADENZA ERRATO", nullptr},
        // The box takes a point as the decimal comma: still no number.
        {"an expiry price of doubled points", 24, "1..5", "PREZZO SCADENZA ERRATO", nullptr},
        {"a negative plan amount", 38, "-50", "IMPORTO PRELIEVO ERRATO", "R"},
    };
    const auto mandati = [this] {
        return gDbDati
            .firstRow(QStringLiteral(
                "SELECT group_concat(printf('%s|%.17g|%.17g|%.17g|%.17g|%.17g|%.17g|%.17g', ManMandato, "
                "ManEmissioneImp, ManAcquistoImp, ManCedola, ManTassazione, ManRataImp, ManCommissioni, "
                "ManScadenzaImp), ';') || '/' || (SELECT COUNT(*) FROM MandatiPac) FROM Mandati"))
            ->at(0)
            .toString();
    };
    const QString prima = mandati();
    for (bool incollato : {false, true}) {
        for (const Caso &c : casi) {
            SCOPED_TRACE(std::string(incollato ? "pasted: " : "typed: ") + c.nome);
            apriSchermo();
            if (c.tipo) tipo(QString::fromLatin1(c.tipo));
            QLineEdit *b = box(c.casella);
            testsupport::ScriptedDialogs dlg;
            dlg.answer(vb::vbOK);
            // A pasted text that reads as no number is refused as it is pasted: the box keeps what
            // it held.
            double numero = 0;
            const QString comeDigitato =
                QString::fromLatin1(c.testo).replace(QLatin1Char('.'), QLatin1Char(','));
            const bool nessunNumero = incollato && !vb::TryCDbl(comeDigitato, numero);
            if (!incollato) {
                digitaIn(b, QString::fromLatin1(c.testo));
            } else {
                b->setFocus();
                eventi();
                b->selectAll();
                const QString aveva = b->text();
                QApplication::clipboard()->setText(QString::fromLatin1(c.testo));
                QTest::keyClick(b, Qt::Key_V, Qt::ControlModifier);
                eventi();
                ASSERT_EQ(b->text(), nessunNumero ? aveva : comeDigitato);
                if (!nessunNumero) QTest::mouseClick(schermo->CmdI[0], Qt::LeftButton);
                eventi();
            }
            ASSERT_EQ(dlg.boxes().size(), 1u);
            EXPECT_EQ(dlg.lastBox().prompt, nessunNumero
                                                ? QStringLiteral("IL TESTO INCOLLATO NON E' UN NUMERO")
                                                : QString::fromLatin1(c.messaggio));
            if (!nessunNumero) {
                EXPECT_EQ(dlg.lastBox().title, schermo->titoloErrore(c.casella));
            }
            EXPECT_TRUE(schermo->isVisible());
            EXPECT_TRUE(b->hasFocus());
            EXPECT_EQ(mandati(), prima);
        }
    }
}

// The notes take pasted lines as the user sees them: NUL, escape, bell and direction overrides never
// reach the stored mandate; the line breaks do.
TEST_F(GesMand1Test, PastedNotesKeepOnlyWhatCanBeSeen)
{
    apriSchermo();
    auto *note = static_cast<QPlainTextEdit *>(schermo->Txt(32));
    note->clear();
    note->setFocus();
    eventi();
    QApplication::clipboard()->setText(QStringLiteral("RATA\x1b[2J") + QChar(0) +
                                       QStringLiteral("\a MENSILE\r\n") +
                                       QStringLiteral("\u202EATSOP\u200B\u00A0VIA\tX"));
    QTest::keyClick(note, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(note->toPlainText(), QStringLiteral("RATA[2J MENSILE\nATSOP VIAX"));
    testsupport::ScriptedDialogs nessuno;
    QTest::mouseClick(schermo->CmdI[0], Qt::LeftButton);
    eventi();
    EXPECT_TRUE(nessuno.boxes().empty()) << nessuno.lastBox().prompt.toStdString();
    EXPECT_FALSE(schermo->isVisible());
    const QString salvato = campo("ManNote");
    EXPECT_FALSE(salvato.contains(QChar(0)));
    EXPECT_FALSE(salvato.contains(QChar(0x1b)));
    EXPECT_FALSE(salvato.contains(QChar(0x202E)));
    EXPECT_TRUE(salvato.startsWith(QStringLiteral("RATA[2J MENSILE"))) << salvato.toStdString();
    EXPECT_TRUE(salvato.endsWith(QStringLiteral("ATSOP VIAX"))) << salvato.toStdString();
}

} // namespace
