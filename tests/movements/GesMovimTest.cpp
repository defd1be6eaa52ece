// The movement maintenance screen as its user drives it, offscreen: opened on a movement or empty,
// the movement code, mandate and client boxes, the recomputation on leaving the day, the lookups,
// the buttons that skip a box's check, and what a save hands back to the screen that opened it.
#include "movements/GesMovim.h"
#include "movements/SchermiMovimenti.h"

#include "common/Date.h"
#include "common/Globali.h"
#include "data/AmbienteDati.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"
#include "support/TempDir.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"

#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <functional>

using namespace nivaro;

namespace
{

class GesMovimTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        gParametri = ParametriPredefiniti();
        gPathIni = cartella.file(QStringLiteral("NivaroPP.ini"));
        gPathIniSvr = cartella.file(QStringLiteral("Server.ini"));
        apri();
        oggi = Oggi().day();
        // The movement lies on the 20th two months back; its price is from the 15th.
        const QDate due = Oggi().toQDate().addMonths(-2);
        dataMovimento = testdati::giorno(20, due.month(), due.year());
        registro.categoria(QStringLiteral("AZIONARI"));
        registro.cliente(1, QStringLiteral("ROSSI MARIO"));
        registro.cliente(2, QStringLiteral("BIANCHI ANNA"));
        registro.cliente(3, QStringLiteral("VERDI LUCA"));
        registro.prodotto(QStringLiteral("FONDO"));
        registro.indice(QStringLiteral("FONDO"), oggi - 400, 10);
        registro.indice(QStringLiteral("FONDO"), dataMovimento - 5, 20);
        registro.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"), 2);
        esegui(QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato, CoChiuso) "
                              "VALUES ('M1', 1, 0, 'N')"));
        registro.mandato(QStringLiteral("M10"), QStringLiteral("FONDO"), 2);
        registro.versamento(QStringLiteral("M1"), dataMovimento, 1000, 50);
        esegui(QStringLiteral("UPDATE Movimenti SET MovImportoMon = 1000, MovMonetaImp = 'EUR', "
                              "MovMonetaInd = 'EUR', MovIndiceMon = 20, MovIndiceCmb = 1, MovTipo = 'I'"));
        gDatiModificati = 0;
        RegistraSchermiMovimenti();
    }
    void TearDown() override
    {
        schermo.reset();
        QLocale::setDefault(QLocale::c());
        AmbienteDati::TearDown();
    }

    void apriSchermo(std::int32_t movimento)
    {
        gNumMovimento = movimento;
        schermo.reset(static_cast<GesMovim *>(Schermi().crea(Schermo::GesMovim)));
        schermo->show();
        schermo->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(schermo.get()));
        QApplication::processEvents();
    }
    QLineEdit *txt(int i) const { return schermo->Txt[std::size_t(i)]; }
    void digita(int i, const QString &testo)
    {
        txt(i)->setFocus();
        QApplication::processEvents();
        txt(i)->selectAll();
        QTest::keyClicks(txt(i), testo);
        if (txt(i)->hasFocus()) QTest::keyClick(txt(i), Qt::Key_Tab);
        QApplication::processEvents();
    }

    testsupport::TempDir cartella;
    testsupport::Registro registro{[] { return gDbWork; }};
    testsupport::ScriptedDialogs nessunBox;
    std::unique_ptr<GesMovim> schermo;
    long oggi = 0;
    long dataMovimento = 0;
};

TEST_F(GesMovimTest, OpenedOnAMovement)
{
    apriSchermo(1);
    EXPECT_EQ(schermo->windowTitle(), "GESTIONE MOVIMENTI");
    EXPECT_EQ(txt(1)->text(), "1");
    EXPECT_FALSE(txt(1)->isEnabled());
    EXPECT_FALSE(txt(2)->isEnabled());
    EXPECT_FALSE(txt(3)->isEnabled());
    EXPECT_EQ(txt(2)->text(), "M1");
    // Two holders: the first in the list's order.
    EXPECT_EQ(txt(3)->text(), "ROSSI MARIO");
    EXPECT_EQ(schermo->LbCcli->text(), "1");
    EXPECT_EQ(txt(4)->text(), "FONDO");
    EXPECT_EQ(txt(6)->text(), "00");
    EXPECT_EQ(schermo->ModDes->text(), "UNICA SOLUZIONE");
    EXPECT_EQ(txt(11)->text(), "1.000");
    EXPECT_EQ(schermo->NumQuote->text(), "50,000");
    EXPECT_TRUE(schermo->Check1->isChecked());
    EXPECT_FALSE(schermo->CmdI[2]->isVisible());
    EXPECT_TRUE(schermo->CmdI[3]->isVisible());

    // "&USCITA" closes without telling the caller anything changed.
    schermo->CmdI[1]->click();
    QApplication::processEvents();
    EXPECT_FALSE(schermo->isVisible());
    EXPECT_EQ(gDatiModificati, 0);

    // A save closes and tells.
    apriSchermo(1);
    digita(17, QStringLiteral("50"));
    schermo->CmdI[0]->click();
    QApplication::processEvents();
    EXPECT_FALSE(schermo->isVisible());
    EXPECT_EQ(gDatiModificati, 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT MovPerc2 FROM Movimenti WHERE MovCodice = 1")), 50);
}

TEST_F(GesMovimTest, AButtonThatLeavesTheScreenOpenFreesTheMovementCodeForTheSearch)
{
    apriSchermo(1);
    ASSERT_FALSE(txt(1)->isEnabled());
    // The product box was the last one entered.
    txt(4)->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbNo);
    QTest::mouseClick(schermo->CmdI[3], Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, "CONFERMI LA CANCELLAZIONE DEL MOVIMENTO");
    EXPECT_TRUE(schermo->isVisible());
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE MovCodice = 1")), 1);
    EXPECT_TRUE(txt(1)->isEnabled());

    box.onModal(QStringLiteral("ChkMov"), [](QDialog &) { return int(QDialog::Rejected); });
    // The keyboard comes back to the code box as the message box closes, not by entering it.
    txt(1)->setFocus(Qt::ActiveWindowFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), txt(1));
    QTest::keyClick(txt(1), Qt::Key_F4);
    QApplication::processEvents();
    ASSERT_EQ(box.modalsShown().size(), 1u) << "the movement search, never the product picker";
}

TEST_F(GesMovimTest, OpenedOnAMissingCode)
{
    apriSchermo(42);
    EXPECT_EQ(txt(1)->text(), "42");
    EXPECT_FALSE(txt(2)->isEnabled());
    EXPECT_FALSE(txt(3)->isEnabled());
    EXPECT_TRUE(schermo->CmdI[3]->isVisible());
    EXPECT_FALSE(schermo->CmdI[2]->isVisible());
    EXPECT_EQ(txt(2)->text().trimmed(), "");
}

TEST_F(GesMovimTest, MovementCodeMandateAndClientBoxes)
{
    apriSchermo(0);
    EXPECT_TRUE(schermo->CmdI[2]->isVisible());
    EXPECT_FALSE(schermo->CmdI[3]->isVisible());
    {
        testsupport::ScriptedDialogs box;
        box.answer(forms::vbOK);
        digita(1, QStringLiteral("99"));
        ASSERT_EQ(box.boxes().size(), 1u);
        EXPECT_EQ(box.lastBox().prompt, "MOVIMENTO INESISTENTE");
        EXPECT_TRUE(txt(1)->hasFocus());
    }
    digita(1, QStringLiteral("0"));
    EXPECT_TRUE(schermo->Check1->isChecked());
    EXPECT_TRUE(txt(1)->isEnabled());

    // A prefix of two mandates: the list, its rows read back whole.
    digita(2, QStringLiteral("M"));
    ASSERT_TRUE(schermo->Lista->isVisible());
    EXPECT_EQ(schermo->Lista->count(), 3);
    QTest::keyClick(schermo->Lista, Qt::Key_Down);
    QTest::keyClick(schermo->Lista, Qt::Key_Down);
    QTest::keyClick(schermo->Lista, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(schermo->Lista->isVisible());
    EXPECT_EQ(txt(2)->text(), "M10");
    EXPECT_EQ(txt(3)->text(), "BIANCHI ANNA");
    EXPECT_EQ(txt(4)->text(), "FONDO");
    EXPECT_FALSE(txt(4)->isEnabled());

    // A client name with a blank mandate takes the client's first mandate without the list; no match
    // empties the box.
    schermo->CmdI[2]->click();
    QApplication::processEvents();
    digita(3, QStringLiteral("BIAN"));
    EXPECT_FALSE(schermo->Lista->isVisible());
    EXPECT_EQ(txt(3)->text(), "BIANCHI ANNA");
    EXPECT_EQ(schermo->LbCcli->text(), "2");
    EXPECT_EQ(gCodMandato, "M1");
    schermo->CmdI[2]->click();
    QApplication::processEvents();
    digita(3, QStringLiteral("VERDI"));
    EXPECT_EQ(txt(3)->text(), "");
    EXPECT_EQ(schermo->LbCcli->text(), "0");
}

// The movement code only looks a movement up: a new one (0) or a stored one found, then "&USCITA"
// or F2, nothing is asked; a box of the movement typed after it is asked about.
TEST_F(GesMovimTest, TheMovementCodeIsALookUpNotWork)
{
    const struct {
        const char *nome;
        std::function<void()> fai;
        bool chiede;
    } casi[] = {
        {"a new movement", [this] { digita(1, QStringLiteral("0")); }, false},
        {"a stored movement", [this] { digita(1, QStringLiteral("1")); }, false},
        {"a stored movement, a share typed",
         [this] {
             digita(1, QStringLiteral("1"));
             digita(17, QStringLiteral("50"));
         },
         true},
    };
    const struct {
        const char *nome;
        std::function<void()> esci;
    } vie[] = {
        {"USCITA", [this] { QTest::mouseClick(schermo->CmdI[1], Qt::LeftButton); }},
        {"F2", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2); }},
    };
    for (const auto &c : casi)
        for (const auto &via : vie) {
            SCOPED_TRACE(std::string(c.nome) + ", " + via.nome);
            apriSchermo(0);
            testsupport::ScriptedDialogs box;
            c.fai();
            ASSERT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
            if (c.chiede) box.answer(forms::vbNo);
            via.esci();
            QApplication::processEvents();
            if (c.chiede) {
                ASSERT_EQ(box.boxes().size(), 1u);
                EXPECT_EQ(box.lastBox().prompt, "I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?");
                EXPECT_TRUE(schermo->isVisible());
            } else {
                EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
                EXPECT_FALSE(schermo->isVisible());
            }
            schermo.reset();
        }
}

// What the boxes' checks fill by themselves (the euro in a currency box left blank, its rate, the
// zero of a costs box, the "Extra" of a new movement) is the new movement as loaded: leaving asks
// nothing. What the user typed is asked about, even where it is what the check would have filled.
TEST_F(GesMovimTest, WhatTheChecksFillIsNoWork)
{
    const auto invio = [this](int i) {
        QTest::mouseClick(txt(i), Qt::LeftButton);
        QApplication::processEvents();
        QTest::keyClick(txt(i), Qt::Key_Return);
        QApplication::processEvents();
    };
    const struct {
        const char *nome;
        std::function<void()> fai;
        bool chiede;
    } casi[] = {
        {"Enter in the currency box", [&] { invio(10); }, false},
        {"Enter in the currency box, then in the amount's",
         [&] {
             invio(10);
             invio(11);
             invio(12);
         },
         false},
        {"a zero typed in the costs box",
         [&] {
             QTest::mouseClick(txt(12), Qt::LeftButton);
             QTest::keyClicks(txt(12), QStringLiteral("0"));
             QTest::keyClick(txt(12), Qt::Key_Return);
             QApplication::processEvents();
         },
         true},
        {"an amount typed after the fill",
         [&] {
             invio(10);
             QTest::keyClicks(txt(11), QStringLiteral("100"));
             QTest::keyClick(txt(11), Qt::Key_Return);
             QApplication::processEvents();
         },
         true},
        {"the Extra tick taken off", [&] { QTest::mouseClick(schermo->Check1, Qt::LeftButton); }, true},
    };
    const struct {
        const char *nome;
        std::function<void()> esci;
    } vie[] = {
        {"F2", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2); }},
        {"USCITA", [this] { QTest::mouseClick(schermo->CmdI[1], Qt::LeftButton); }},
    };
    for (const auto &c : casi)
        for (const auto &via : vie) {
            SCOPED_TRACE(std::string(c.nome) + ", " + via.nome);
            apriSchermo(0);
            testsupport::ScriptedDialogs box;
            c.fai();
            ASSERT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
            if (c.nome == std::string("Enter in the currency box")) {
                EXPECT_EQ(txt(10)->text(), "EUR");
                EXPECT_TRUE(schermo->Check1->isChecked());
            }
            if (c.chiede) box.answer(forms::vbNo);
            via.esci();
            QApplication::processEvents();
            if (c.chiede) {
                ASSERT_EQ(box.boxes().size(), 1u);
                EXPECT_EQ(box.lastBox().prompt, "I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?");
                EXPECT_TRUE(schermo->isVisible());
            } else {
                EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
                EXPECT_FALSE(schermo->isVisible());
            }
            schermo.reset();
        }
}

// The day box recomputes on this screen: a new day finds another price.
TEST_F(GesMovimTest, ChangedDayRecomputesTheUnits)
{
    apriSchermo(1);
    EXPECT_EQ(schermo->ValQuote->text(), "20,00");
    digita(7, QStringLiteral("10"));
    EXPECT_EQ(schermo->ValQuote->text(), "10,00");
    EXPECT_EQ(schermo->NumQuote->text(), "100");
}

// A date the year check refuses ("DATA MOVIMENTO ERRATA", 01/01/1900 here) changes nothing behind its
// message: the price and the units stay those of the date before, however the date was typed (each
// key handled as it comes, or all of them sent before the screen runs the checks of the boxes left).
TEST_F(GesMovimTest, ARefusedDateChangesNeitherPriceNorUnits)
{
    const struct {
        const char *nome;
        int da;
        const char *tasti;
        bool traITasti;
    } casi[] = {
        {"the whole date, every key sent first", 7, "01011900", false},
        {"month and year, every key sent first", 8, "011900", false},
        {"the year, each key handled", 9, "1900", true},
        {"the date picker, then the year box left", 0, "", true},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        apriSchermo(1);
        ASSERT_EQ(schermo->ValQuote->text(), "20,00");
        ASSERT_EQ(schermo->NumQuote->text(), "50,000");
        testsupport::ScriptedDialogs box;
        box.answer(forms::vbOK);
        if (c.da == 0) {
            box.onModal(QStringLiteral("Datario"), [](QDialog &) {
                gDataScelta = vb::DateSerial(1900, 1, 1);
                return int(QDialog::Accepted);
            });
            QTest::mouseClick(schermo->cmdData, Qt::LeftButton);
            QApplication::processEvents();
            EXPECT_EQ(schermo->ValQuote->text(), "20,00") << "priced as it was picked";
            txt(9)->setFocus();
            QApplication::processEvents();
            QTest::keyClick(txt(9), Qt::Key_Tab);
        } else {
            txt(c.da)->setFocus();
            QApplication::processEvents();
            txt(c.da)->selectAll();
        }
        for (const char *t = c.tasti; *t; ++t) {
            QTest::keyClick(QApplication::focusWidget(), *t);
            if (c.traITasti) QApplication::processEvents();
        }
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        ASSERT_EQ(box.boxes().size(), 1u);
        EXPECT_EQ(box.lastBox().prompt, "DATA MOVIMENTO ERRATA");
        EXPECT_TRUE(txt(7)->hasFocus());
        EXPECT_EQ(txt(9)->text(), "1900") << "the boxes keep what was typed";
        EXPECT_EQ(schermo->ValQuote->text(), "20,00");
        EXPECT_EQ(schermo->NumQuote->text(), "50,000");
        schermo.reset();
    }
}

TEST_F(GesMovimTest, LookupsAndTheButtonsThatSkipTheCheck)
{
    apriSchermo(0);
    testsupport::ScriptedDialogs box;
    // F4 in a white box: nothing opens.
    txt(11)->setText(QStringLiteral("5"));
    txt(11)->setFocus();
    QApplication::processEvents();
    QTest::keyClick(txt(11), Qt::Key_F4);
    EXPECT_TRUE(box.modalsShown().empty());

    // A movement picked in the search loads at once.
    box.onModal(QStringLiteral("ChkMov"), [](QDialog &) {
        gNumMovimento = 1;
        return int(QDialog::Accepted);
    });
    txt(1)->setFocus();
    QApplication::processEvents();
    QTest::keyClick(txt(1), Qt::Key_F4);
    QApplication::processEvents();
    ASSERT_EQ(box.modalsShown().size(), 1u);
    EXPECT_EQ(txt(2)->text(), "M1");
    EXPECT_FALSE(txt(1)->isEnabled());
    EXPECT_TRUE(schermo->CmdI[3]->isVisible());

    // An unknown causal left for "&ANNULLA": no check; for "&CONFERMA": its error, nothing saved.
    txt(5)->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(txt(5), QStringLiteral("ZZ"));
    QTest::mouseClick(schermo->CmdI[2], Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(box.boxes().empty());
    EXPECT_EQ(txt(1)->text().trimmed(), "");

    txt(1)->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(txt(1), QStringLiteral("1"));
    QTest::keyClick(txt(1), Qt::Key_Tab);
    QApplication::processEvents();
    // Leaving the mandate box, found again, sends the focus to the client box first.
    for (int volta = 0; volta < 2; ++volta) {
        txt(5)->setFocus();
        QApplication::processEvents();
    }
    ASSERT_TRUE(txt(5)->hasFocus());
    txt(5)->selectAll();
    QTest::keyClicks(txt(5), QStringLiteral("ZZ"));
    box.answer(forms::vbOK);
    QTest::mouseClick(schermo->CmdI[0], Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, "CAUSALE NON CODIFICATA");
    EXPECT_TRUE(schermo->isVisible());
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE MovCausale = 'ZZ'")), 0);
}

// Opened empty, a new movement is saved under the next code and the screen clears.
// What another program or an older version stored, which the boxes would refuse, never refuses
// the user's other change: the second percentage changed, CONFERMA saves it and keeps the rest.
TEST_F(GesMovimTest, StoredValuesTheBoxesRefuseStayAndTheChangeIsSaved)
{
    const struct {
        const char *nome;
        const char *colonna;
        const char *valore;
    } casi[] = {
        {"amount currency not in the table", "MovMonetaImp", "'DEM'"},
        {"index currency not in the table", "MovMonetaInd", "'99'"},
        {"first percentage over 100", "MovPerc1", "150"},
        {"index rate over its range", "MovIndiceCmb", "5000000"},
    };
    const QString base = QStringLiteral(
        "UPDATE Movimenti SET MovMonetaImp = 'EUR', MovMonetaInd = 'EUR', MovSpese = 0, MovPerc1 = 0, "
        "MovPerc2 = 0, MovIndiceCmb = 1 WHERE MovCodice = 1");
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        esegui(base);
        esegui(QStringLiteral("UPDATE Movimenti SET %1 = %2 WHERE MovCodice = 1")
                   .arg(QLatin1String(c.colonna), QLatin1String(c.valore)));
        const auto stored = gDbDati.firstRow(
            QStringLiteral("SELECT %1 FROM Movimenti WHERE MovCodice = 1").arg(QLatin1String(c.colonna)));
        ASSERT_TRUE(stored);
        const std::size_t boxes = nessunBox.boxes().size();
        apriSchermo(1);
        digita(17, QStringLiteral("50"));
        schermo->CmdI[0]->click();
        QApplication::processEvents();
        EXPECT_EQ(nessunBox.boxes().size(), boxes) << nessunBox.lastBox().prompt;
        EXPECT_FALSE(schermo->isVisible());
        EXPECT_EQ(conta(QStringLiteral("SELECT MovPerc2 FROM Movimenti WHERE MovCodice = 1")), 50);
        const auto dopo = gDbDati.firstRow(
            QStringLiteral("SELECT %1 FROM Movimenti WHERE MovCodice = 1").arg(QLatin1String(c.colonna)));
        ASSERT_TRUE(dopo);
        EXPECT_EQ((*dopo)[0].toString(), (*stored)[0].toString());
        schermo.reset();
    }
}

TEST_F(GesMovimTest, NewMovementSavedAndCleared)
{
    apriSchermo(0);
    testsupport::ScriptedDialogs box;
    digita(1, QStringLiteral("0"));
    digita(2, QStringLiteral("M10"));
    digita(5, QStringLiteral("1"));
    txt(7)->setText(TestoGiorno(vb::Date(static_cast<double>(oggi - 5))));
    txt(8)->setText(TestoMese(vb::Date(static_cast<double>(oggi - 5))));
    txt(9)->setText(TestoAnno(vb::Date(static_cast<double>(oggi - 5))));
    txt(11)->setText(QStringLiteral("400"));
    box.answer(forms::vbOK);
    schermo->CmdI[0]->click();
    QApplication::processEvents();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, "MOVIMENTO INSERITO COL CODICE 2");
    EXPECT_TRUE(schermo->isVisible());
    EXPECT_EQ(txt(2)->text().trimmed(), "");
    EXPECT_EQ(conta(QStringLiteral("SELECT MovImportoMon FROM Movimenti WHERE MovCodice = 2")), 400);
}

// A withdrawal beyond the mandate's units asks first, with the units held, No the default: No
// stores nothing and keeps the screen; Yes stores it.
TEST_F(GesMovimTest, AWithdrawalBeyondTheHoldingAsksFirst)
{
    apriSchermo(0);
    testsupport::ScriptedDialogs box;
    digita(1, QStringLiteral("0"));
    digita(2, QStringLiteral("M10"));
    digita(5, QStringLiteral("5"));
    txt(7)->setText(TestoGiorno(vb::Date(static_cast<double>(oggi - 5))));
    txt(8)->setText(TestoMese(vb::Date(static_cast<double>(oggi - 5))));
    txt(9)->setText(TestoAnno(vb::Date(static_cast<double>(oggi - 5))));
    digita(11, QStringLiteral("2000"));
    ASSERT_EQ(schermo->NumQuote->text(), "100");
    box.answer(forms::vbNo);
    schermo->CmdI[0]->click();
    QApplication::processEvents();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, "IL MANDATO M10 HA 0,000 QUOTE\nCON QUESTO MOVIMENTO SCENDEREBBE A "
                                    "-100,000 QUOTE\nCONFERMI IL MOVIMENTO?");
    EXPECT_EQ(box.lastBox().defaultButton, 2);
    EXPECT_TRUE(schermo->isVisible());
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti")), 1);

    box.answer(forms::vbYes);
    box.answer(forms::vbOK);
    schermo->CmdI[0]->click();
    QApplication::processEvents();
    ASSERT_EQ(box.boxes().size(), 3u);
    EXPECT_EQ(box.lastBox().prompt, "MOVIMENTO INSERITO COL CODICE 2");
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE MovCausale = '005'")), 1);
}

// A movement loaded through its code moved onto a mandate that exists: another of its client's,
// typed in lower case and left for "&CONFERMA" by the mouse, or another client's, put in the box
// past its check. Nothing is refused or asked, the movement is stored on it and no mandate is made.
TEST_F(GesMovimTest, AMovementMovesOntoAMandateThatExists)
{
    registro.mandato(QStringLiteral("M2"), QStringLiteral("FONDO"), 1);
    const struct {
        const char *mandato;
        bool digitato; // typed; otherwise put in the box past its check
    } casi[] = {{"m2", true}, {"M10", false}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.mandato);
        esegui(QStringLiteral("UPDATE Movimenti SET MovMandato = 'M1' WHERE MovCodice = 1"));
        apriSchermo(0);
        testsupport::ScriptedDialogs box;
        digita(1, QStringLiteral("1"));
        ASSERT_EQ(txt(2)->text().trimmed(), "M1");
        digita(11, QStringLiteral("400"));
        const QString mandato = QString::fromLatin1(c.mandato).toUpper();
        if (c.digitato) {
            txt(2)->setFocus();
            QApplication::processEvents();
            txt(2)->selectAll();
            QTest::keyClicks(txt(2), QString::fromLatin1(c.mandato));
            ASSERT_EQ(txt(2)->text(), mandato);
        } else {
            txt(2)->setText(mandato);
        }
        QTest::mouseClick(schermo->CmdI[0], Qt::LeftButton);
        QApplication::processEvents();
        QStringList detti;
        for (const auto &b : box.boxes())
            detti << b.prompt;
        EXPECT_TRUE(detti.isEmpty()) << detti.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(
            conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE MovCodice = 1 AND MovMandato = ? "
                                 "AND MovImportoMon = 400"),
                  {mandato}),
            1);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Mandati")), 3);
        schermo.reset();
    }
}

// The maintenance writes the modality back to the mandate: one its box refuses, put there past its
// check, is refused by the save with the box's message on its box, before anything is asked, and the
// mandate keeps its own.
TEST_F(GesMovimTest, AModalityTheBoxRefusesNeverReachesTheMandate)
{
    apriSchermo(0);
    testsupport::ScriptedDialogs box;
    digita(1, QStringLiteral("1"));
    ASSERT_EQ(txt(6)->text().trimmed(), "00");
    digita(11, QStringLiteral("400"));
    txt(6)->setText(QStringLiteral("99"));
    box.answer(forms::vbOK);
    QTest::mouseClick(schermo->CmdI[0], Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, "MODALITA' NON CODIFICATA");
    EXPECT_TRUE(schermo->isVisible());
    EXPECT_TRUE(txt(6)->hasFocus());
    EXPECT_EQ(
        conta(QStringLiteral("SELECT COUNT(*) FROM Mandati WHERE ManMandato = 'M1' AND ManPiano = '00'")), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE MovImportoMon = 400")), 0);
}

// A modality box left blank gives the mandate the single payment "00", the program's own: deleted
// from its table in the code-table editor, it refuses no movement.
TEST_F(GesMovimTest, ABlankModalityIsWrittenAsTheSinglePaymentEvenWhenItsCodeIsGone)
{
    esegui(QStringLiteral("INSERT INTO TabModalita (Codice, Descrizione) VALUES ('05', 'RATE')"));
    esegui(QStringLiteral("UPDATE Mandati SET ManPiano = '05' WHERE ManMandato = 'M1'"));
    esegui(QStringLiteral("DELETE FROM TabModalita WHERE Codice = '00'"));
    apriSchermo(0);
    testsupport::ScriptedDialogs box;
    digita(1, QStringLiteral("1"));
    digita(11, QStringLiteral("400"));
    txt(6)->setText(QString());
    QTest::mouseClick(schermo->CmdI[0], Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(box.boxes().empty()) << (box.boxes().empty() ? QString() : box.lastBox().prompt);
    EXPECT_EQ(
        conta(QStringLiteral("SELECT COUNT(*) FROM Mandati WHERE ManMandato = 'M1' AND ManPiano = '00'")), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE MovImportoMon = 400")), 1);
}

// "&ELIMINA" deletes the movement as it was loaded: a mandate nobody made, put in its box past the
// check, is neither looked up nor made; the movement loaded goes, its own mandate is offered.
TEST_F(GesMovimTest, TheDeletionTakesTheMovementAsLoadedWhateverTheMandateBoxHolds)
{
    apriSchermo(0);
    testsupport::ScriptedDialogs box;
    digita(1, QStringLiteral("1"));
    ASSERT_EQ(txt(2)->text().trimmed(), "M1");
    txt(2)->setText(QStringLiteral("MNEW"));
    box.answer(forms::vbYes);
    box.answer(forms::vbNo);
    QTest::mouseClick(schermo->CmdI[3], Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(box.boxes().size(), 2u);
    EXPECT_EQ(box.boxes()[0].prompt, "CONFERMI LA CANCELLAZIONE DEL MOVIMENTO");
    EXPECT_EQ(box.boxes()[1].prompt,
              "NON CI SONO PIU' MOVIMENTI PER IL MANDATO\nCANCELLO ANCHE IL MANDATO  M1");
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Mandati WHERE ManMandato IN ('M1', 'MNEW')")), 1);
}

// One user alone types a mandate and leaves its holders' list without a pick: the product shown is
// still the one of the mandate read before, which the typed one does not have. The save asks, No the
// default, naming the product: nobody else changed anything. No stores nothing; Yes stores the
// movement and gives the mandate the product shown.
TEST_F(GesMovimTest, AMandateTypedWithoutTheProductShownAsksWithoutBlamingAnotherUser)
{
    registro.prodotto(QStringLiteral("FONDO2"));
    registro.mandato(QStringLiteral("M2"), QStringLiteral("FONDO2"), 2);
    registro.mandato(QStringLiteral("M20"), QStringLiteral("FONDO2"), 2);
    const auto prodottoM2 = [] {
        const auto r =
            gDbDati.firstRow(QStringLiteral("SELECT ManProdotto FROM Mandati WHERE ManMandato = 'M2'"));
        return r ? (*r)[0].toString().trimmed() : QStringLiteral("<nessuna riga>");
    };
    apriSchermo(0);
    testsupport::ScriptedDialogs box;
    digita(1, QStringLiteral("0"));
    digita(2, QStringLiteral("M10"));
    ASSERT_EQ(txt(4)->text().trimmed(), "FONDO");
    digita(2, QStringLiteral("M2"));
    auto *lista = schermo->findChild<QListWidget *>(QStringLiteral("Lista"));
    ASSERT_NE(lista, nullptr);
    ASSERT_TRUE(lista->isVisible());
    QTest::mouseClick(txt(5), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_FALSE(lista->isVisible());
    digita(5, QStringLiteral("1"));
    ASSERT_EQ(txt(2)->text().trimmed(), "M2");
    ASSERT_EQ(txt(4)->text().trimmed(), "FONDO");
    const vb::Date d(static_cast<double>(oggi - 3));
    digita(7, TestoGiorno(d));
    digita(8, TestoMese(d));
    digita(9, TestoAnno(d));
    digita(11, QStringLiteral("400"));

    box.answer(forms::vbNo);
    schermo->CmdI[0]->click();
    QApplication::processEvents();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, "IL MANDATO M2 NON E' DEL PRODOTTO FONDO\n"
                                    "SALVO COMUNQUE I DATI DI QUESTA SCHEDA?");
    EXPECT_EQ(box.lastBox().buttons, forms::vbYesNo);
    EXPECT_EQ(box.lastBox().defaultButton, 2);
    EXPECT_TRUE(box.lastBox().title.endsWith(QStringLiteral(" -ATTENZIONE")));
    EXPECT_TRUE(schermo->isVisible());
    EXPECT_EQ(prodottoM2(), "FONDO2");
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE MovMandato = 'M2'")), 0);

    box.answer(forms::vbYes);
    box.answer(forms::vbOK);
    schermo->CmdI[0]->click();
    QApplication::processEvents();
    ASSERT_EQ(box.boxes().size(), 3u);
    EXPECT_EQ(box.boxes()[1].prompt, box.boxes()[0].prompt);
    EXPECT_EQ(box.lastBox().prompt, "MOVIMENTO INSERITO COL CODICE 2");
    EXPECT_EQ(prodottoM2(), "FONDO");
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE MovMandato = 'M2'")), 1);
}

// A code dragged from its box and dropped on a box that refuses it (a mandate on the movement code's
// digits, or on the modality box, too short for it) stays where it was typed: the drop takes
// nothing, so the drag does not move the text away, and the exit still asks about it. A drop the box
// takes moves the text as before. Either way the focus stays where the user was.
TEST_F(GesMovimTest, ADropTheBoxRefusesLeavesTheDraggedTextInItsBox)
{
    const struct {
        const char *nome;
        int da, a;
        QString testo;
        const char *rifiuto; // nullptr: the drop is taken
    } casi[] = {
        {"mandate on the movement code", 2, 1, QStringLiteral("M10"),
         "IL TESTO INCOLLATO CONTIENE CARATTERI NON AMMESSI IN QUESTA CASELLA"},
        {"mandate longer than the modality box", 2, 6, QStringLiteral("M10"),
         "IL TESTO INCOLLATO E' PIU' LUNGO DI QUANTO LA CASELLA PUO' CONTENERE"},
        {"mandate on the causal", 2, 5, QStringLiteral("M10"), nullptr},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        apriSchermo(0);
        testsupport::ScriptedDialogs box;
        digita(1, QStringLiteral("0"));
        // Typed, not yet left: no check has run on it.
        txt(c.da)->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(txt(c.da), c.testo);
        ASSERT_EQ(txt(c.da)->text(), c.testo);
        const QString prima = txt(c.a)->text();

        QMimeData dati;
        dati.setText(c.testo);
        // A drag out of a box proposes a move (Shift asks for one here): the box the text came from
        // loses it when the drop is taken.
        const QPoint punto = txt(c.a)->rect().center();
        const Qt::DropActions azioni = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent entra(punto, azioni, &dati, Qt::LeftButton, Qt::ShiftModifier);
        QApplication::sendEvent(txt(c.a), &entra);
        ASSERT_TRUE(entra.isAccepted());
        QDropEvent rilascio(QPointF(punto), azioni, &dati, Qt::LeftButton, Qt::ShiftModifier);
        if (c.rifiuto) box.answer(forms::vbOK);
        QApplication::sendEvent(txt(c.a), &rilascio);
        QApplication::processEvents();
        const Qt::DropAction fatto = rilascio.isAccepted() ? rilascio.dropAction() : Qt::IgnoreAction;
        // Taken (the causal's box filled to its length) or refused, the focus stays on the box the
        // user was in.
        EXPECT_TRUE(txt(c.da)->hasFocus());
        if (!c.rifiuto) {
            EXPECT_TRUE(box.boxes().empty());
            EXPECT_EQ(fatto, Qt::MoveAction);
            EXPECT_TRUE(txt(c.a)->text().contains(c.testo));
            schermo.reset();
            continue;
        }
        ASSERT_EQ(box.boxes().size(), 1u);
        EXPECT_EQ(box.lastBox().prompt, c.rifiuto);
        EXPECT_EQ(fatto, Qt::IgnoreAction);
        EXPECT_EQ(txt(c.a)->text(), prima);
        EXPECT_EQ(txt(c.da)->text(), c.testo);

        box.answer(forms::vbNo);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        QApplication::processEvents();
        ASSERT_GE(box.boxes().size(), 2u);
        EXPECT_EQ(box.lastBox().prompt, "I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?");
        EXPECT_TRUE(schermo->isVisible());
        schermo.reset();
    }
}

} // namespace

namespace
{

// A date picked on the empty screen, no product yet: there is no price to miss, and nothing is said.
TEST_F(GesMovimTest, ADatePickedBeforeAnyProductSaysNothing)
{
    apriSchermo(0);
    ASSERT_TRUE(txt(4)->text().trimmed().isEmpty());
    testsupport::ScriptedDialogs box;
    const vb::Date scelta(static_cast<double>(oggi - 10));
    box.onModal(QStringLiteral("Datario"), [scelta](QDialog &) {
        gDataScelta = scelta;
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(schermo->cmdData, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(txt(9)->text(), TestoAnno(scelta));
    EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
}

} // namespace
