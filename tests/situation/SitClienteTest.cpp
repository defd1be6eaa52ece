/*
 * Drives the real SitCliente screen through its boxes, buttons and menus and checks what it
 * rebuilds, shows, stores and hands to other screens. Many tests swap the three rebuild steps for
 * recorders, so that a string such as "123" or "3" tells which steps ran and in what order; the
 * later ones let the real steps run on a small ledger and compare amounts. Screens and the
 * situation talk through globals such as gCodCliente, gProvenienza and gTabMovTemp, so a test sets
 * these before it builds the screen. Message boxes and modal screens are answered by
 * ScriptedDialogs, whose answers must be queued before the action that opens them.
 */
#include "AmbienteSituazione.h"

#include "common/Impostazioni.h"
#include "data/TimbriLavoro.h"
#include "platform/forms/Twips.h"
#include "platform/grid/TextGrid.h"
#include "platform/vb/Format.h"
#include "situation/CampiSituazione.h"
#include "situation/EspMarry.h"
#include "situation/PosizioniCliente.h"
#include "situation/SitAnnua.h"
#include "situation/SitCliente.h"
#include "support/Eventi.h"
#include "support/FakeLauncher.h"
#include "support/QStringPrinter.h"
#include "ui/CaselleCliente.h"
#include "ui/PassaggioSitCliente.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>
#include <tuple>

using namespace nivaro;
using namespace testsituazione;

namespace
{

// Fixture shared by these tests. SetUp gives the globals known values, registra() turns the
// rebuild steps into recorders, apri() and lascia() play the operator, and the remaining helpers
// fill the ledger or the opener's hand-over. Whatever global is not reset here carries over from
// one test to the next unless the test restores it.
class SitClienteTest : public AmbienteSituazione
{
  protected:
    void SetUp() override
    {
        // The base set-up goes first, so the values assigned below are the ones in force when the
        // test body starts.
        AmbienteSituazione::SetUp();
        gPathIniSvr = cartella.file(QStringLiteral("NivaroSvr.ini"));
        gOperatore = QStringLiteral("DEMO");
        gSuffissoSoc.clear();
        gTabMovimenti = QStringLiteral("Movimenti");
        gTabMovTemp = QStringLiteral("MovCliente");
        // A free range: the period boxes take typing.
        gTipoPeriodoUltimo = kRangeDate;
        gTipoPeriodo = kRangeDate;
        gSaldiIniOggi = 0;
        // 70 lies in the range from 50 up, where an opener's table may be valued as it stands.
        // Tests that need the path where the situation extracts by itself set 10 on their own.
        gProvenienza = 70;
        gDataDal = 0;
        gDataAl = 0;
        gDatiModificati = 0;
        gInRicerca = false;
        // "Today" is pinned to 14 June 2024. Expected values such as the appointments' start day
        // are computed from this same date, so the two must change together.
        ImpostaOrologio([] { return vb::DateSerial(2024, 6, 14); });
        RegistraSchermiSituazione();
    }
    void TearDown() override
    {
        // An empty function takes the place of the fixed date and the server INI path is emptied,
        // so neither setting outlives the test.
        ImpostaOrologio({});
        gPathIniSvr.clear();
        AmbienteSituazione::TearDown();
    }

    // The three rebuild steps record their numbers instead of working.
    void registra(SitCliente &s)
    {
        // Each recorder appends its own digit: a full rebuild reads "123", a valuation alone "3".
        // The lambdas hold the fixture's this pointer and do no other work, so a screen prepared
        // here has no valued rows and the tests on it must not expect figures.
        passi.clear();
        s.passi().primoMovimento = [this] { passi += QLatin1Char('1'); };
        s.passi().estrazione = [this] { passi += QLatin1Char('2'); };
        s.passi().valutazione = [this] { passi += QLatin1Char('3'); };
    }

    // Shows the screen and runs its first activation.
    static void apri(SitCliente &s)
    {
        s.show();
        QApplication::processEvents();
        // Showing the window may already have run the activation. It is called by hand just when
        // the screen is not marked as activated or has no base title yet, because a second
        // activation after a complete one would be a different situation to test.
        if (!s.stato().attivata || s.stato().titoloBase.isEmpty()) s.Attivazione();
        QApplication::processEvents();
    }

    // Types the text into a box and leaves it for the "chiusi" box.
    static void lascia(SitCliente &s, int box, const QString &testo)
    {
        // The box must really hold the focus before the text changes, hence the event pass in
        // between: the check under test starts when the focus leaves the box, not when its text is
        // set.
        s.Txt[std::size_t(box)]->setFocus();
        QApplication::processEvents();
        s.Txt[std::size_t(box)]->setText(testo);
        // Moving the focus to another widget is what triggers the check. The second event pass
        // lets work queued during the first one run before the caller looks at the result.
        s.chkVisita->setFocus();
        QApplication::processEvents();
        QApplication::processEvents();
    }

    // The fund every client's mandate is on.
    void fondoEuropa()
    {
        gDbDati.execute(QStringLiteral(
            "INSERT INTO TabCategorie (Codice, Totale, BuoniCattivi) VALUES ('AZIONARI', '1', '3')"));
        gDbDati.execute(
            QStringLiteral("INSERT INTO TabProdotti (Codice, Descrizione, Categoria, Gruppo, Moneta, "
                           "BuoniCattivi) VALUES ('0001', 'FONDO EUROPA', 'AZIONARI', 'A', 'EUR', '3')"));
    }

    // Client 123's mandate M1 on a fund: a payment of 100 units at 10 on 10/01/2024, priced 12 on
    // 01/06/2024. Returns the payment's day.
    double mandatoDelCliente123()
    {
        fondoEuropa();
        gDbDati.execute(
            QStringLiteral("INSERT INTO Mandati (ManMandato, ManProdotto) VALUES ('M1', '0001')"));
        gDbDati.execute(QStringLiteral(
            "INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('M1', 123, 0)"));
        const double inizio = vb::DateSerial(2024, 1, 10).serial();
        // 100 units at 10 are the 1000 paid in; at the later price of 12 they are worth 1200.
        libro.versamento(QStringLiteral("M1"), inizio, 1000, 100, {.indice = 10});
        // The price is dated 1 June, before the 14 June on which the hand-over's period ends, so 1
        // June is the valuation date the tests expect.
        libro.indice(QStringLiteral("0001"), vb::DateSerial(2024, 6, 1).serial(), 12);
        return inizio;
    }

    // What the opener hands the situation: client 123, to extract itself, in the first half of 2024.
    static void passaggioDelCliente123()
    {
        gCodCliente = 123;
        gProvenienza = 10;
        // The period globals are whole 32-bit day numbers, while the ledger helpers take the date
        // as a double from serial(); the two forms are not interchangeable in these calls.
        gDataDal = std::int32_t(vb::DateSerial(2024, 1, 1).day());
        gDataAl = std::int32_t(vb::DateSerial(2024, 6, 14).day());
    }

    // The digits of the recorded steps, oldest first, since the last clear. Tests clear it after
    // opening the screen when they want to see the steps of a later action alone.
    QString passi;
};

// One row of the leave-check table. The boxes in prima are filled without being left, then testo
// goes into box and that box is left. When errore is 0 the test stops at "no message", so fuoco
// has no meaning there.
struct CasoErrore {
    const char *nome;
    std::map<int, QString> prima; // boxes filled before
    int box;
    QString testo;
    int errore; // 0: accepted
    int fuoco;  // the box that gets the focus back
};

// Checks the rule that a wrong part of a date sends the operator back to its first box, the day.
// Boxes 3 to 5 hold the start, 6 to 8 the end and 9 to 11 the visit, so a month of 13 in box 7 is
// error 7 with the focus on box 6, and a full date that does not exist is reported when the year
// is left.
TEST_F(SitClienteTest, LeaveCheckErrorsNameTheBoxAndSendTheFocusToItsDay)
{
    // The date rows need all three parts: 31/02/2024 fails as error 5 and 29/02/2023 as error 8,
    // since 2023 is no leap year. The last rows mark a difference to keep: an empty visit date is
    // refused with error 11, while an empty start date and the client code 0 pass without a
    // message.
    const std::vector<CasoErrore> casi{
        {"unknown code", {}, 1, QStringLiteral("999"), 1, 1},
        {"unknown name", {}, 2, QStringLiteral("VERDI"), 2, 2},
        {"start day", {}, 3, QStringLiteral("32"), 3, 3},
        {"start month", {}, 4, QStringLiteral("13"), 4, 3},
        {"start date",
         {{3, QStringLiteral("31")}, {4, QStringLiteral("02")}},
         5,
         QStringLiteral("2024"),
         5,
         3},
        {"end day", {}, 6, QStringLiteral("40"), 6, 6},
        {"end month", {}, 7, QStringLiteral("13"), 7, 6},
        {"end date", {{6, QStringLiteral("29")}, {7, QStringLiteral("02")}}, 8, QStringLiteral("2023"), 8, 6},
        {"visit day", {}, 9, QStringLiteral("32"), 9, 9},
        {"visit month", {}, 10, QStringLiteral("13"), 10, 9},
        {"visit date empty", {{9, QString()}, {10, QString()}}, 11, QString(), 11, 9},
        {"empty start date", {{3, QString()}, {4, QString()}}, 5, QString(), 0, 0},
        {"no client", {}, 1, QStringLiteral("0"), 0, 0},
    };
    // Each row gets a fresh screen and a fresh dialog script, so the count of one message box
    // belongs to that row alone.
    for (const CasoErrore &c : casi) {
        SCOPED_TRACE(c.nome);
        // With no client handed over the code and name boxes can be typed in; a screen opened on a
        // client has them disabled, and the first rows could not be played.
        gCodCliente = 0;
        gParametro = 0;
        testsupport::ScriptedDialogs box;
        SitCliente s;
        registra(s);
        apri(s);
        for (const auto &[b, t] : c.prima)
            s.Txt[std::size_t(b)]->setText(t);
        // The message box opens inside lascia(), so its answer has to be waiting by then. Accepted
        // rows queue none and expect no box.
        if (c.errore) box.answer(forms::vbOK);
        lascia(s, c.box, c.testo);
        if (c.errore == 0) {
            EXPECT_TRUE(box.boxes().empty());
            continue;
        }
        ASSERT_EQ(box.boxes().size(), 1u);
        EXPECT_EQ(box.lastBox().prompt, CampiSituazione::MessaggioErrore(c.errore));
        EXPECT_EQ(box.lastBox().title, s.titoloErrore(c.errore));
        EXPECT_EQ(box.lastBox().icon, forms::vbCritical);
        EXPECT_TRUE(s.Txt[std::size_t(c.fuoco)]->hasFocus());
        // The refused text is replaced by a single space, not by an empty string, so the
        // comparison is made without trimming.
        EXPECT_EQ(s.Txt[std::size_t(c.fuoco)]->text(), QStringLiteral(" "));
        EXPECT_EQ(s.stato().campoCorrente, c.fuoco);
        // A refused value must stop before any rebuild step; with no client at the opening the
        // string is still empty here.
        EXPECT_EQ(passi, QString());
    }
}

// The co-holders' button acts on no client typed in the box: over client 123, with nothing typed, a
// code that names no client or another client's code typed and not left, its click opens his
// co-holders without checking the box and the typed text waits for the box to be left.
TEST_F(SitClienteTest, CoHoldersOpenWhateverTheBoxHolds)
{
    // Mandate M1 gets a second holder, client 200, next to 123. That shared mandate is what makes
    // the co-holders' button appear for 123. The real steps run here, as registra() is not called.
    mandatoDelCliente123();
    gDbDati.execute(QStringLiteral(
        "INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('M1', 200, 0)"));
    // The empty string stands for "nothing typed": the box then keeps the 123 it was loaded with,
    // and that is the text expected at the end.
    for (const char *digitato : {"", "999", "200"}) {
        SCOPED_TRACE(std::string("dopo \"") + digitato + "\"");
        gCodCliente = 0;
        testsupport::ScriptedDialogs box;
        box.onModal(QStringLiteral("EspMarry"), [](QDialog &) { return int(QDialog::Accepted); });
        SitCliente s;
        apri(s);
        lascia(s, 1, QStringLiteral("123"));
        ASSERT_FALSE(s.cmdSquad->isHidden());
        ASSERT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
        // The focus is given with the mouse as its reason, the way an operator's click in the box
        // would do it.
        s.Txt[1]->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(s.Txt[1]->hasFocus());
        if (*digitato) {
            s.Txt[1]->selectAll();
            // With the old code selected, the typed digits replace it. They arrive as typing and
            // not through setText(), and the box is not left afterwards.
            testapp::digita(QString::fromLatin1(digitato));
        }
        testapp::clicca(s.cmdSquad);
        // The test expects that nothing happens, so a check that was merely queued must get the
        // chance to run before the message boxes are counted.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
        auto *pannello = s.findChild<QWidget *>(QStringLiteral("pctSquad"));
        ASSERT_TRUE(pannello && pannello->isVisible());
        EXPECT_EQ(s.Txt[1]->text().trimmed(), QString::fromLatin1(*digitato ? digitato : "123"));
        // The client the screen has loaded and the text in its code box are two separate things:
        // with 999 or 200 waiting in the box, the loaded client is still 123.
        EXPECT_EQ(s.clienteSchermo().codice, 123);
    }
}

// The co-holders' "&ANNULLA", by a click or by Alt+A, and a click on the line of the client shown,
// over client 123 with a code typed in the box and not left (one that names no client, another
// client's): the panel closes with no message and nobody loaded; the typed code waits in the box
// and is checked when the box is left.
TEST_F(SitClienteTest, CoHoldersCancelLeavesATypedCodeToItsBox)
{
    mandatoDelCliente123();
    gDbDati.execute(QStringLiteral(
        "INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('M1', 200, 0)"));
    // The typed code and what its later check must give: a message, or none when messaggio is
    // null, and the client on the screen after it.
    struct Caso {
        const char *digitato;
        const char *messaggio; // when the box is then left
        std::int32_t dopo;     // the client shown then
    };
    // Two codes by three ways of closing the panel make six runs. 999 names no client and is
    // refused, so 123 stays; 200 exists and is loaded once the box is left.
    const Caso casi[] = {{"999", "CODICE CLIENTE INESISTENTE", 123}, {"200", nullptr, 200}};
    for (const char *via : {"clic", "Alt+A", "riga di 123"})
        for (const Caso &c : casi) {
            SCOPED_TRACE(std::string(via) + " dopo \"" + c.digitato + "\"");
            // The previous run may have ended with client 200 loaded. Going back to none makes the
            // screen open with its code box free to type in.
            gCodCliente = 0;
            gParametro = 0;
            testsupport::ScriptedDialogs box;
            box.onModal(QStringLiteral("EspMarry"), [](QDialog &) { return int(QDialog::Accepted); });
            SitCliente s;
            apri(s);
            lascia(s, 1, QStringLiteral("123"));
            s.Txt[1]->setFocus(Qt::MouseFocusReason);
            QApplication::processEvents();
            s.Txt[1]->selectAll();
            testapp::digita(QString::fromLatin1(c.digitato));
            testapp::clicca(s.cmdSquad);
            QApplication::processEvents();
            ASSERT_TRUE(s.pctSquad->isVisible());
            auto *annulla = s.pctSquad->findChild<QPushButton *>(QStringLiteral("cmdSquadAnnulla"));
            ASSERT_TRUE(annulla);
            // The way is a plain character pointer, so it is compared through std::string;
            // comparing the pointers would compare addresses and not the words.
            if (via == std::string("Alt+A")) {
                // The key holds the button down a moment before it clicks.
                QTest::keyClick(s.window()->windowHandle(), Qt::Key_A, Qt::AltModifier);
                EXPECT_TRUE(QTest::qWaitFor([&] { return !annulla->isDown(); }));
            } else if (via == std::string("clic")) {
                testapp::clicca(annulla);
            } else {
                // The line of the client shown comes first in the list, with the code padded on
                // the left. The click is sent to the list's viewport, whose coordinates
                // visualItemRect() uses.
                ASSERT_TRUE(s.ListSquad->item(0)->text().startsWith(QStringLiteral("   123 ")));
                QTest::mouseClick(s.ListSquad->viewport(), Qt::LeftButton, {},
                                  s.ListSquad->visualItemRect(s.ListSquad->item(0)).center());
            }
            for (int i = 0; i < 3; ++i)
                QApplication::processEvents();
            EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
            EXPECT_FALSE(s.pctSquad->isVisible());
            EXPECT_EQ(s.clienteSchermo().codice, 123);
            // Both ways of cancelling leave 0 in gCodSquadra, while a click on the line leaves the
            // code 123. Since that is the client already shown, the choice must still load nobody.
            EXPECT_EQ(gCodSquadra, via == std::string("riga di 123") ? 123 : 0);
            EXPECT_EQ(s.Txt[1]->text().trimmed(), QString::fromLatin1(c.digitato));
            // The box left: its code is checked now.
            if (c.messaggio) box.answer(forms::vbOK);
            // The panel's closing does not count as leaving the box. The box takes the focus once
            // more and then loses it to box 3, and that loss starts the check that was put off.
            s.Txt[1]->setFocus(Qt::MouseFocusReason);
            QApplication::processEvents();
            s.Txt[3]->setFocus(Qt::MouseFocusReason);
            for (int i = 0; i < 3; ++i)
                QApplication::processEvents();
            if (c.messaggio) {
                ASSERT_EQ(box.boxes().size(), 1u);
                EXPECT_EQ(box.lastBox().prompt, QString::fromLatin1(c.messaggio));
            } else {
                EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
            }
            // After the refused 999 the screen still shows 123; after 200 it has moved on to 200.
            EXPECT_EQ(s.clienteSchermo().codice, c.dopo);
        }
}

// Follows the ways to name a client on a screen opened without one: by code, by a name with
// several matches, and by F4 through the client search. Each successful one fills the other box
// and ends in a full rebuild "123".
TEST_F(SitClienteTest, CodeAndNameFindTheClientAndRebuild)
{
    gCodCliente = 0;
    testsupport::ScriptedDialogs box;
    SitCliente s;
    registra(s);
    apri(s);
    // The title of a screen opened without a client begins with "SIT. MANDATI", twelve characters
    // with the blank. A screen opened on a client begins with "SIT.MANDATI" without it.
    EXPECT_EQ(s.windowTitle().left(12), QStringLiteral("SIT. MANDATI"));
    EXPECT_TRUE(s.Txt[1]->isEnabled());

    lascia(s, 1, QStringLiteral("200"));
    EXPECT_EQ(s.Txt[2]->text(), QStringLiteral("BIANCHI ANNA"));
    EXPECT_EQ(gCodCliente, 200);
    // Opening without a client ran no step, so the whole string comes from the rebuild for client
    // 200.
    EXPECT_EQ(passi, QStringLiteral("123"));
    EXPECT_TRUE(s.stato().clienteCambiato);

    // Several matches and no pick: the code box is emptied and nothing is rebuilt.
    passi.clear();
    // "ROSSI" fits both ROSSI MARIO (123) and ROSSI PAOLA (124), so the screen asks this hook to
    // choose. A return of 0 means that nothing was picked.
    ServiziCliente().scegliDaLista = [](const QString &nome, QWidget *) {
        EXPECT_EQ(nome, QStringLiteral("ROSSI"));
        return std::int32_t(0);
    };
    lascia(s, 2, QStringLiteral("ROSSI"));
    EXPECT_EQ(s.Txt[1]->text(), QString());
    EXPECT_TRUE(box.boxes().empty());

    // One picked.
    ServiziCliente().scegliDaLista = [](const QString &, QWidget *) { return std::int32_t(124); };
    lascia(s, 2, QStringLiteral("ROSSI "));
    // The hook sits in a shared service object and not in the screen, so it is emptied again to
    // keep the fake choice out of what follows.
    ServiziCliente().scegliDaLista = {};
    EXPECT_EQ(s.Txt[1]->text(), QStringLiteral("124"));
    EXPECT_EQ(s.Txt[2]->text(), QStringLiteral("ROSSI PAOLA"));
    EXPECT_EQ(passi.right(3), QStringLiteral("123"));

    // Up from the code box wraps to the last-visit year.
    s.Txt[1]->setFocus();
    QApplication::processEvents();
    // Up moves to the previous box, and from the first one, box 1, it goes round to the last, box
    // 11.
    testapp::premi(s.Txt[1], Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_TRUE(s.Txt[11]->hasFocus());

    // F4 on the code box: the client search; the code picked is checked and built on leaving.
    passi.clear();
    s.Txt[1]->setFocus();
    QApplication::processEvents();
    box.onModal(QStringLiteral("ChkCli"), [](QDialog &) {
        // The search receives the code that stood in the box, 124 from the step before. The
        // handler then sets the client globals itself, as a real pick would, and returns Accepted.
        EXPECT_EQ(gCodiceScelto, QStringLiteral("124"));
        // A pick makes the client current.
        gCodCliente = 123;
        gCliRagsoc = QStringLiteral("ROSSI MARIO");
        return int(QDialog::Accepted);
    });
    testapp::premi(s.Txt[1], Qt::Key_F4);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(s.Txt[1]->text(), QStringLiteral("123"));
    EXPECT_EQ(s.Txt[2]->text(), QStringLiteral("ROSSI MARIO"));
    EXPECT_EQ(passi, QStringLiteral("123"));
    EXPECT_TRUE(box.boxes().empty());
}

// One action on the open screen and the step digits it must produce for the given client; an empty
// attesi means that the action must rebuild nothing.
struct CasoPassi {
    const char *nome;
    std::int32_t cliente;
    std::function<void(SitCliente &)> azione;
    QString attesi;
};

// Fixes how much work each action costs. Step 1 finds the first movement, step 2 extracts and step
// 3 values, so closed positions and the switch to gross need "3" alone, a new start date needs
// "23", and a change of company or of the marriage view needs "123". Without a client the check
// boxes run nothing.
TEST_F(SitClienteTest, EachTriggerRunsItsSteps)
{
    const std::vector<CasoPassi> casi{
        {"marriage", 123, [](SitCliente &s) { s.chkMarry->click(); }, QStringLiteral("123")},
        {"marriage without client", 0, [](SitCliente &s) { s.chkMarry->click(); }, QString()},
        {"closed positions", 123, [](SitCliente &s) { s.CheckClose->click(); }, QStringLiteral("3")},
        {"closed positions without client", 0, [](SitCliente &s) { s.CheckClose->click(); }, QString()},
        {"gross", 123,
         [](SitCliente &s) {
             // In Qt setCurrentIndex() does not emit activated(), which is reserved for a choice
             // by the user, so the test emits the signal itself.
             s.Combo1->setCurrentIndex(1);
             emit s.Combo1->activated(1);
         },
         QStringLiteral("3")},
        {"net again", 123,
         [](SitCliente &s) {
             // The INI was set to "N" before the screen opened, and index 0 is the choice already
             // in force. Picking it again must not value a second time.
             s.Combo1->setCurrentIndex(0);
             emit s.Combo1->activated(0);
         },
         QString()},
        {"opening balances", 123, [](SitCliente &s) { s.cmdSaldiIniOggi->click(); }, QStringLiteral("23")},
        {"company", 123, [](SitCliente &s) { s.cmVovovu->click(); }, QStringLiteral("123")},
        {"start date typed", 123,
         [](SitCliente &s) {
             // Day and month are filled without being left. The new start date, 01/01/2020, is
             // taken when the year box is left, and that gives a single "23" rather than one
             // rebuild for each box.
             s.Txt[3]->setText(QStringLiteral("01"));
             s.Txt[4]->setText(QStringLiteral("01"));
             lascia(s, 5, QStringLiteral("2020"));
         },
         QStringLiteral("23")},
        {"same start date typed", 123, [](SitCliente &s) { lascia(s, 5, s.Txt[5]->text()); }, QString()},
        {"saved data reported", 123,
         [](SitCliente &s) {
             // Data reported as changed by another screen lead to "13": the first movement is
             // looked up again and the positions are valued, without the separate extraction step.
             gDatiModificati = 1;
             s.Attivazione();
         },
         QStringLiteral("13")},
    };
    for (const CasoPassi &c : casi) {
        SCOPED_TRACE(c.nome);
        // The actions toggle settings kept outside the screen, such as the company suffix, the
        // marriage flag and the net or gross choice in the INI. They are put back before each row,
        // otherwise the order of the rows would decide the results.
        gCodCliente = c.cliente;
        gMarriage = false;
        gMostraChiusi = 0;
        gSuffissoSoc.clear();
        ScriviIni(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("NettoLordo"), QStringLiteral("N"));
        testsupport::ScriptedDialogs box;
        SitCliente s;
        registra(s);
        apri(s);
        // Opening on a client has already run steps of its own; they are dropped so that the
        // string shows the action alone.
        passi.clear();
        c.azione(s);
        EXPECT_EQ(passi, c.attesi);
        EXPECT_TRUE(box.boxes().empty());
    }
}

// From 50 up the opener's table is valued as it stands, on the screen's own copy, while its stamp
// says it holds this client's extract; a table another client's extract filled is not: the screen
// extracts its own.
TEST_F(SitClienteTest, FirstActivationExtractsOnlyBelowOrigin50)
{
    // One opening: the origin code, the client in the stamp of the opener's table, the steps
    // expected and the table the screen must be working on afterwards.
    struct Caso {
        int provenienza;
        long timbro; // the client the opener's table was stamped for
        QString attesi;
        QString tabella;
    };
    for (const Caso &c : {Caso{10, 123, QStringLiteral("123"), QStringLiteral("MovCliente")},
                          Caso{70, 123, QStringLiteral("3"), QStringLiteral("MovCliente")},
                          Caso{70, 200, QStringLiteral("123"), QStringLiteral("MovCliente")}}) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.provenienza).arg(c.timbro).toStdString());
        gCodCliente = 123;
        gProvenienza = std::uint8_t(c.provenienza);
        // The opener's table has another name than the screen's own. In the three cases
        // gTabMovTemp must end as MovCliente, so the situation does not go on working in a table
        // that belongs to its opener.
        gTabMovTemp = QStringLiteral("MovPersCli");
        // The stamp records the client and the period of an extract. The period given here, 1 to
        // 2, is not the one in gDataDal and gDataAl, which are 0, and yet the case with origin 70
        // and client 123 is valued as it stands: here the client makes the difference.
        TimbraLavoro(gTabMovTemp, c.timbro, 1, 2, QStringLiteral("PersCliente"));
        testsupport::ScriptedDialogs box;
        SitCliente s;
        registra(s);
        apri(s);
        EXPECT_EQ(passi, c.attesi);
        EXPECT_EQ(gTabMovTemp, c.tabella);
        if (c.attesi == QLatin1String("3")) {
            // Copying the rows is not enough: the copy needs the client's stamp too, because the
            // stamp is how a screen recognises whose extract a table holds.
            EXPECT_EQ(TimbroLavoroDi(c.tabella).cliente, 123) << "the copy is the client's extract";
        }
        // A client handed over by another screen is fixed: neither the code nor the name can be
        // typed over.
        EXPECT_FALSE(s.Txt[1]->isEnabled());
        EXPECT_FALSE(s.Txt[2]->isEnabled());
        EXPECT_EQ(s.Txt[2]->text(), QStringLiteral("ROSSI MARIO"));
        EXPECT_TRUE(s.windowTitle().startsWith(QStringLiteral("SIT.MANDATI  (da altra funzione)")));
        EXPECT_TRUE(s.windowTitle().contains(QStringLiteral("| Tipo: TUTTI")));
    }
}

// A screen opened from the situation may refill its movement work table or its valuation rows for
// another client or period; back in the situation, it rebuilds what was refilled, and only that.
TEST_F(SitClienteTest, ATableRefilledByAnotherScreenIsRebuiltOnReturn)
{
    // One return from another screen: which table it stamped anew, whether it also reported
    // changed data, and the steps that must follow.
    struct Caso {
        const char *nome;
        QString tabella; // the table the other screen refilled; none: it refilled nothing
        bool modificati; // the other screen also changed data (gDatiModificati)
        QString attesi;
    };
    const Caso casi[] = {
        {"movements refilled", QStringLiteral("MovCliente"), false, QStringLiteral("123")},
        {"valuation rows refilled", QStringLiteral("MovimentiFinti"), false, QStringLiteral("3")},
        {"another table refilled", QStringLiteral("MovPersCli"), false, QString()},
        {"nothing refilled", QString(), false, QString()},
        // The revaluation for the changed data must not pass for a rebuild of the refilled table.
        {"movements refilled and data changed", QStringLiteral("MovCliente"), true, QStringLiteral("13123")},
        {"data changed only", QString(), true, QStringLiteral("13")},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        gCodCliente = 123;
        gProvenienza = 10;
        testsupport::ScriptedDialogs box;
        SitCliente s;
        registra(s);
        apri(s);
        // The starting point must be a complete rebuild, as the steps after the return are judged
        // against tables that were this client's a moment ago.
        ASSERT_EQ(passi, QStringLiteral("123"));
        passi.clear();
        // A new stamp for client 200 is enough to play the refill; the rows themselves are left
        // alone. It follows that the screen must notice the change by the stamp and not by
        // comparing rows.
        if (!c.tabella.isEmpty()) TimbraLavoro(c.tabella, 200, 1, 2, QStringLiteral("MovxProd"));
        // When both things happened the digits read "13123": the revaluation for the changed data
        // comes first, then the full rebuild of the refilled table.
        gDatiModificati = c.modificati ? 1 : 0;
        s.Attivazione(); // back from the other screen
        EXPECT_EQ(passi, c.attesi);
        EXPECT_EQ(gTabMovTemp, QStringLiteral("MovCliente"));
        passi.clear();
        s.Attivazione(); // once rebuilt, nothing more
        EXPECT_EQ(passi, QString());
    }
}

// The company button switches between two sets of tables. The choice has to reach the INI, the
// name of the movements table and the button's caption together, and each click has to rebuild the
// client completely.
TEST_F(SitClienteTest, CompanySwitchWritesTheSuffixAndSetsTheButton)
{
    gCodCliente = 123;
    // The row is changed before the screen is built, because the button's visibility is decided
    // while the client is loaded.
    gDbDati.execute(QStringLiteral("UPDATE Clienti SET CliAgevolazione = 'A' WHERE CliCodice = 123"));
    testsupport::ScriptedDialogs box;
    SitCliente s;
    registra(s);
    apri(s);
    EXPECT_FALSE(s.cmVovovu->isHidden());
    EXPECT_EQ(s.cmVovovu->text(), QStringLiteral("VOVOVU"));
    // The first click turns the suffix from nothing to "_AZ": the movements table becomes
    // "Movimenti" plus "_AZ". The second click takes it off again, which leaves an empty INI value
    // and the plain table name.
    s.cmVovovu->click();
    EXPECT_EQ(LeggiIni(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("SOC_ACTIV")),
              QStringLiteral("_AZ"));
    EXPECT_EQ(gTabMovimenti, QStringLiteral("Movimenti_AZ"));
    EXPECT_EQ(s.cmVovovu->text(), QStringLiteral("DOVAVID"));
    s.cmVovovu->click();
    EXPECT_EQ(LeggiIni(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("SOC_ACTIV")), QString());
    EXPECT_EQ(gTabMovimenti, QStringLiteral("Movimenti"));
    // Two clicks give two full rebuilds, "123123". Looking at the last six digits leaves out
    // whatever the opening itself ran.
    EXPECT_EQ(passi.right(6), QStringLiteral("123123"));
}

} // namespace

namespace
{

// One kind of client with the menus it must show. The defaults describe "no client, everything
// hidden", so a row names just what differs, and a field added here needs a default of the same
// kind.
struct CasoMenu {
    const char *nome;
    std::int32_t cliente = 0;
    QString ragsocEstesa = {};
    int abbinamento = 0;
    bool cointestato = false;
    QString buoniCattivi = {}; // secondary INI
    QString espSaldi = {};     // main INI
    // Expected visibility.
    bool varie = false, gruppo = false, abbinati = false, squadra = false, buoniCattiviVoce = false,
         esporta = false;
    QString team = {}, abbin = {};
};

// Separates what depends on having a client from what depends on the client's data. A numeric
// extended name such as "12" makes a group and fills the team label, while "STUDIO" does not. The
// INI switches are accepted as " s " and as "si", so neither surrounding blanks nor the longer
// word may turn them off.
TEST_F(SitClienteTest, MenusFollowTheKindOfClient)
{
    const std::vector<CasoMenu> casi{
        {.nome = "none"},
        {.nome = "plain", .cliente = 123, .varie = true},
        {.nome = "group",
         .cliente = 123,
         .ragsocEstesa = QStringLiteral("12"),
         .varie = true,
         .gruppo = true,
         .team = QStringLiteral("12")},
        {.nome = "named, no group", .cliente = 123, .ragsocEstesa = QStringLiteral("STUDIO"), .varie = true},
        {.nome = "paired",
         .cliente = 123,
         .abbinamento = 3,
         .varie = true,
         .abbinati = true,
         .abbin = QStringLiteral("3")},
        {.nome = "co-holders", .cliente = 123, .cointestato = true, .varie = true, .squadra = true},
        {.nome = "risk classes",
         .cliente = 123,
         .buoniCattivi = QStringLiteral(" s "),
         .varie = true,
         .buoniCattiviVoce = true},
        {.nome = "balance export",
         .cliente = 123,
         .espSaldi = QStringLiteral("si"),
         .varie = true,
         .esporta = true},
    };
    for (const CasoMenu &c : casi) {
        SCOPED_TRACE(c.nome);
        // The same database serves the eight rows, so both columns are written each time, also
        // with their empty values; otherwise the group of one row would show up in the next.
        gDbDati.execute(
            QStringLiteral(
                "UPDATE Clienti SET CliRagsocEstesa = ?, CliAbbinamento = ? WHERE CliCodice = 123"),
            {dao::Value(c.ragsocEstesa), dao::Value(c.abbinamento)});
        gDbDati.execute(QStringLiteral("DELETE FROM Cointestatari"));
        // Three rows but two people: 123 holds M1 together with 200 and holds M2 alone. The list
        // must name each person once, which is why two lines are expected below.
        if (c.cointestato)
            gDbDati.execute(
                QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES "
                               "('M1', 123, 0), ('M1', 200, 0), ('M2', 123, 0)"));
        ScriviIni(gPathIniSvr, QStringLiteral("PARAMETRI"), QStringLiteral("BuoniCattivi"), c.buoniCattivi);
        ScriviIni(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("EspSaldi"), c.espSaldi);
        gCodCliente = c.cliente;
        testsupport::ScriptedDialogs box;
        SitCliente s;
        registra(s);
        apri(s);
        EXPECT_EQ(s.Msc_utility->menuAction()->isVisible(), c.varie);
        EXPECT_EQ(s.Msc_chkPort->isVisible(), c.varie);
        EXPECT_EQ(s.Msc_scheda->isVisible(), c.varie);
        EXPECT_EQ(s.Msc_TipoEC->isVisible(), c.varie);
        EXPECT_EQ(s.Msc_Stampa[7]->isVisible(), c.varie);
        EXPECT_EQ(s.Msc_team->isVisible(), c.gruppo);
        EXPECT_EQ(s.Msc_Stampa[2]->isVisible(), c.gruppo);
        EXPECT_EQ(s.Msc_Stampa[5]->isVisible(), c.gruppo);
        EXPECT_EQ(s.lbTeam->text(), c.team);
        EXPECT_EQ(s.Msc_abbin->isVisible(), c.abbinati);
        EXPECT_EQ(s.Msc_Stampa[1]->isVisible(), c.abbinati);
        EXPECT_EQ(s.LbAbbin->text(), c.abbin);
        // isHidden() looks at the widget's own state. isVisible() would also depend on the widgets
        // around it being shown.
        EXPECT_EQ(!s.cmdSquad->isHidden(), c.squadra);
        EXPECT_EQ(s.Msc_Stampa[6]->isVisible(), c.buoniCattiviVoce);
        EXPECT_EQ(s.MuEspSaldi->isVisible(), c.esporta);
        EXPECT_EQ(s.MuSchXls->isVisible(), c.esporta);
        EXPECT_EQ(!s.cmdEspSaldi->isHidden(), c.esporta);
        // Shown only once a valuation has rebuilt the rows; the fakes build nothing.
        EXPECT_FALSE(s.Msc_SitAnnua->isVisible());
        EXPECT_FALSE(s.Msc_Stampa[0]->isVisible());
        if (c.squadra) {
            // The count is asserted before the lines are read, since item() gives a null pointer
            // for a line that does not exist.
            ASSERT_EQ(s.ListSquad->count(), 2);
            EXPECT_EQ(s.ListSquad->item(0)->text(), QStringLiteral("   123 - ROSSI MARIO"));
            EXPECT_EQ(s.ListSquad->item(1)->text(), QStringLiteral("   200 - BIANCHI ANNA"));
        }
        EXPECT_TRUE(box.boxes().empty());
    }
}

// While a panel lies open over the screen, its menus must not start anything. Closing the panel
// has to bring them back.
TEST_F(SitClienteTest, AnOpenPanelKeepsTheMenusWaiting)
{
    gCodCliente = 123;
    testsupport::ScriptedDialogs box;
    SitCliente s;
    registra(s);
    apri(s);
    s.pctNoteMand->show();
    QApplication::processEvents();
    EXPECT_FALSE(s.menu->isEnabled());
    // The action is triggered directly and not through the disabled menu bar, so a greyed menu is
    // not enough to pass: the action itself must open no screen.
    s.Msc_gesCli->trigger();
    EXPECT_TRUE(box.modalsShown().empty());
    s.pctNoteMand->hide();
    QApplication::processEvents();
    EXPECT_TRUE(s.menu->isEnabled());
    // The handler is queued after the panel has closed. The single modal counted below is
    // therefore the one opened by the second trigger.
    box.onModal(QStringLiteral("GesCliC"), [](QDialog &) { return int(QDialog::Rejected); });
    s.Msc_gesCli->trigger();
    EXPECT_EQ(box.modalsShown().size(), 1u);
}

// One call to another screen, in the order it is played: azione opens schermo, chiamato runs in
// its place while it is open, and dopo looks at the situation after it has closed.
struct CasoPassaggio {
    const char *nome;
    std::function<void(SitCliente &)> azione;
    const char *schermo;
    // Checks what the called screen finds and sets what it hands back.
    std::function<void()> chiamato;
    // Checks what the situation made of it.
    std::function<void(SitCliente &)> dopo;
    QString passi;
};

// Pins the protocol of globals between the situation and the screens it opens: what is set before
// the call, what is read after it and what must be put back. The recorded steps show which answers
// cause a rebuild; most calls cause none.
TEST_F(SitClienteTest, HandOversSetAndReadBack)
{
    const std::int32_t oggi = std::int32_t(vb::DateSerial(2024, 6, 14).day());
    const std::vector<CasoPassaggio> casi{
        {"client record", [](SitCliente &s) { s.Msc_gesCli->trigger(); }, "GesCliC",
         [] {
             // The record finds the client in gCodCliente and answers through gDatiModificati. The
             // situation must take the flag over for its own opener and set the global back to 0,
             // so that the same change is not handled twice.
             EXPECT_EQ(gCodCliente, 123);
             gDatiModificati = 1;
         },
         [](SitCliente &s) {
             // The activation is run by hand after the scripted screen has closed. A single "13"
             // is expected for the whole exchange, so the change must not be valued once at the
             // return and again here.
             s.Attivazione();
             EXPECT_EQ(s.stato().datiModificatiRitorno, 1);
             EXPECT_EQ(gDatiModificati, 0);
         },
         QStringLiteral("13")},
        {"mandates by balance",
         [](SitCliente &s) { s.Msc_CopiaMand->trigger(); },
         "CopiaMan",
         [] {
             // Both menu entries open the same screen and gParametro tells them apart: 0 for the
             // list by balance, 1 for the list by invested amount.
             EXPECT_EQ(gParametro, 0);
             // The called screen leaves its own work table in the global. The situation must name
             // MovCliente again, or its next step would work on another screen's rows.
             gTabMovTemp = QStringLiteral("MovCopia");
         },
         [](SitCliente &) { EXPECT_EQ(gTabMovTemp, QStringLiteral("MovCliente")); },
         {}},
        {"mandates by invested",
         [](SitCliente &s) { s.Msc_CopiaMandInv->trigger(); },
         "CopiaMan",
         [] { EXPECT_EQ(gParametro, 1); },
         [](SitCliente &) {},
         {}},
        {"fees",
         [](SitCliente &s) { s.Mu_Mfee->trigger(); },
         "EleMFee",
         [] { EXPECT_EQ(gTipoEC[12], QStringLiteral("TUTTI")); },
         [](SitCliente &) { EXPECT_EQ(gTipoEC[12], QStringLiteral("FEE")); },
         {}},
        {"index variations",
         [](SitCliente &s) { s.Mu_VarInd->trigger(); },
         "VarIndici",
         [] { EXPECT_EQ(gTipoEC[10], QStringLiteral("TUTTI")); },
         [](SitCliente &) { EXPECT_EQ(gTipoEC[10], QStringLiteral("VAR")); },
         {}},
        {"list type chosen", [](SitCliente &s) { s.Msc_TipoEC->trigger(); }, "GesTipEC",
         [] {
             // gParametro goes out as 0 and comes back as 1 when a type was chosen. The situation
             // then rebuilds fully and clears it; in the next row it stays 0 and nothing is
             // rebuilt.
             EXPECT_EQ(gParametro, 0);
             gParametro = 1;
         },
         [](SitCliente &) { EXPECT_EQ(gParametro, 0); }, QStringLiteral("123")},
        {"list type left",
         [](SitCliente &s) { s.Msc_TipoEC->trigger(); },
         "GesTipEC",
         [] {},
         [](SitCliente &) {},
         {}},
        {"securities' indices",
         [](SitCliente &s) { s.Msc_indTt->trigger(); },
         "GesIndici",
         [] { EXPECT_EQ(gProvenienza, 11); },
         [](SitCliente &) {},
         {}},
        {"appointments",
         [](SitCliente &s) { s.Msc_Appuntamento->trigger(); },
         "EleAppun",
         [oggi] {
             // The start is the pinned today, 14 June 2024, and the end is 0, whatever period the
             // situation itself shows.
             EXPECT_EQ(gDataDal, oggi);
             EXPECT_EQ(gDataAl, 0);
         },
         [](SitCliente &) {},
         {}},
        {"visit log",
         [](SitCliente &s) { s.cmdVisite->click(); },
         "GesVisit",
         [] {
             EXPECT_EQ(gCodCliente, 123);
             gParametro = 1;
         },
         [](SitCliente &) { EXPECT_EQ(gParametro, 0); },
         {}},
        {"interventions",
         [](SitCliente &s) { s.Msc_Azione->trigger(); },
         "InsAzion",
         [] { EXPECT_EQ(gCodCliente, 123); },
         [](SitCliente &) {},
         {}},
        {"pensions",
         [](SitCliente &s) { s.Msc_Pensione->trigger(); },
         "Pensioni",
         [] { EXPECT_EQ(gCodCliente, 123); },
         [](SitCliente &) {},
         {}},
        {"yearly returns",
         [](SitCliente &s) { s.Msc_SitAnnua->trigger(); },
         "SitAnnua",
         [] {},
         [](SitCliente &) {},
         {}},
        {"saved situations",
         [](SitCliente &s) { s.Msc_Call->trigger(); },
         "SitCliSt",
         [] { EXPECT_EQ(gCodCliente, 123); },
         [](SitCliente &) {},
         {}},
    };
    for (const CasoPassaggio &c : casi) {
        SCOPED_TRACE(c.nome);
        gCodCliente = 123;
        // These two entries are filled so that a loss would show: the fees and the index
        // variations receive "TUTTI" in their place, and the original "FEE" and "VAR" must be back
        // after the call.
        gTipoEC[12] = QStringLiteral("FEE");
        gTipoEC[10] = QStringLiteral("VAR");
        testsupport::ScriptedDialogs box;
        SitCliente s;
        registra(s);
        apri(s);
        passi.clear();
        // The checks on the hand-over live inside the handler. If the screen did not open they
        // would be skipped without a word, and this flag turns that into a failure.
        bool visto = false;
        box.onModal(QString::fromLatin1(c.schermo), [&](QDialog &d) {
            visto = true;
            EXPECT_EQ(qobject_cast<Schermata *>(&d) != nullptr, true);
            c.chiamato();
            return int(QDialog::Accepted);
        });
        c.azione(s);
        EXPECT_TRUE(visto);
        c.dopo(s);
        EXPECT_EQ(passi, c.passi);
        EXPECT_TRUE(box.boxes().empty());
    }
}

// The visit button chooses its screen by the client: EleVisit with none, GesVisit with one. The
// client record is the same screen in both cases and receives 0 or the client's code.
TEST_F(SitClienteTest, WithoutAClientTheRecordAndTheVisitListOpenWithNone)
{
    gCodCliente = 0;
    testsupport::ScriptedDialogs box;
    SitCliente s;
    registra(s);
    apri(s);
    // Each opening is noted with the client the opened screen would find at that moment, so order
    // and hand-over are checked in one comparison.
    std::vector<std::pair<QString, std::int32_t>> aperti;
    // Each handler answers one opening.
    for (const char *nome : {"EleVisit", "GesCliC", "GesVisit", "GesCliC"})
        box.onModal(QString::fromLatin1(nome), [&aperti, nome](QDialog &) {
            aperti.emplace_back(QString::fromLatin1(nome), gCodCliente);
            return int(QDialog::Rejected);
        });
    s.cmdVisite->click();
    s.Msc_gesCli->trigger();
    // A client typed in: the same two reach it.
    lascia(s, 1, QStringLiteral("200"));
    s.cmdVisite->click();
    s.Msc_gesCli->trigger();
    const std::vector<std::pair<QString, std::int32_t>> attesi{{QStringLiteral("EleVisit"), 0},
                                                               {QStringLiteral("GesCliC"), 0},
                                                               {QStringLiteral("GesVisit"), 200},
                                                               {QStringLiteral("GesCliC"), 200}};
    EXPECT_EQ(aperti, attesi);
    EXPECT_TRUE(s.isVisible());
    EXPECT_TRUE(box.boxes().empty());
}

// Opened without a client on the "year" period option, the period is the default year, not
// today's partly future one.
TEST_F(SitClienteTest, WithoutAClientTheYearOptionShowsTheDefaultYear)
{
    gCodCliente = 0;
    gTipoPeriodoUltimo = kAnno;
    // SetUp does not touch this global, so the test keeps the old value and restores it at the
    // end. The checks in between are EXPECTs, which do not leave the function when they fail, so
    // the restoring line is reached.
    const std::int16_t prima = gAnnoRendimento;
    gAnnoRendimento = 2022;
    testsupport::ScriptedDialogs box;
    SitCliente s;
    registra(s);
    apri(s);
    QString periodo;
    // Boxes 3 to 8 are joined with a dash after box 5, the end of the first date, and a slash
    // after the others. That is why the expected text ends in a slash.
    for (int i = 3; i <= 8; ++i)
        periodo += s.Txt[std::size_t(i)]->text() + QLatin1Char(i == 5 ? '-' : '/');
    EXPECT_EQ(periodo, QStringLiteral("01/01/2022-31/12/2022/"));
    EXPECT_EQ(gAnnoPeriodo, 2022);
    EXPECT_TRUE(box.boxes().empty());
    gAnnoRendimento = prima;
}

// What happens after a deletion depends on how the client got on the screen: one typed in leaves
// an empty screen that stays open, one handed over closes the screen and reports the change to the
// opener. A mere change does neither.
TEST_F(SitClienteTest, AClientDeletedInItsRecordLeavesTheScreen)
{
    // The record deletes the client it was opened for and reports it, as it does on screen.
    auto elimina = [](QDialog &) {
        EXPECT_EQ(gCodCliente, 200);
        gDbDati.execute(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = 200"), {}, true);
        gDatiModificati = 1;
        return int(QDialog::Accepted);
    };

    // Opened without a client, one typed in: back to no client, nothing of it left.
    {
        // The real steps run in this part, so the client is truly loaded before it is deleted and
        // there is something on the screen to clear away.
        gCodCliente = 0;
        testsupport::ScriptedDialogs box;
        SitCliente s;
        apri(s);
        lascia(s, 1, QStringLiteral("200"));
        ASSERT_EQ(s.Txt[2]->text(), QStringLiteral("BIANCHI ANNA"));
        ASSERT_TRUE(s.Msc_utility->menuAction()->isVisible());
        box.onModal(QStringLiteral("GesCliC"), elimina);
        s.Msc_gesCli->trigger();
        EXPECT_TRUE(s.isVisible());
        EXPECT_EQ(s.Txt[1]->text().trimmed(), QString());
        EXPECT_EQ(s.Txt[2]->text().trimmed(), QString());
        EXPECT_EQ(gCodCliente, 0);
        EXPECT_TRUE(s.Grid1->isHidden());
        EXPECT_FALSE(s.Msc_utility->menuAction()->isVisible()) << "the menus that need a client go";
        EXPECT_TRUE(box.boxes().empty());
    }

    // Opened for the client: it closes and tells its opener.
    gDbDati.execute(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (200, 'BIANCHI ANNA')"),
                    {}, true);
    testsupport::ScriptedDialogs box;
    // The handler gets the real SitCliente that ApriSitCliente() built. It plays the whole session
    // on it and returns the dialog's own result, so the opener goes on as after a true modal run.
    box.onModal(QStringLiteral("SitCliente"), [&](QDialog &d) {
        auto &s = static_cast<SitCliente &>(d);
        registra(s);
        apri(s);
        // Queued from inside the outer handler: the record opens while the situation is itself
        // still being answered.
        box.onModal(QStringLiteral("GesCliC"), elimina);
        s.Msc_gesCli->trigger();
        EXPECT_FALSE(s.isVisible());
        return s.result();
    });
    // The passage structure works both ways: the client goes in before the call, and
    // datiModificati is read from it once the screen has closed.
    PassaggioSitCliente p;
    p.cliente = 200;
    ApriSitCliente(p, nullptr);
    EXPECT_EQ(p.datiModificati, 1);

    // A change that keeps the client keeps the screen.
    gDbDati.execute(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (200, 'BIANCHI ANNA')"),
                    {}, true);
    // The deleted client has just been inserted again, and this screen is built directly on him.
    // The record reports a change while the row still exists, so the screen must stay open and
    // keep the code.
    gCodCliente = 200;
    SitCliente s;
    registra(s);
    apri(s);
    box.onModal(QStringLiteral("GesCliC"), [](QDialog &) {
        gDatiModificati = 1;
        return int(QDialog::Accepted);
    });
    s.Msc_gesCli->trigger();
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(s.Txt[1]->text(), QStringLiteral("200"));
    EXPECT_TRUE(box.boxes().empty());
}

TEST_F(SitClienteTest, YearlyReturnsGetTheSituationsListType)
{
    gCodCliente = 123;
    testsupport::ScriptedDialogs box;
    SitCliente s;
    registra(s);
    apri(s);
    // -1 is no value the test accepts, so a handler that did not run, or did not set it, fails the
    // check. The 0 expected is the list type of a situation on which nothing else was chosen.
    int tipo = -1;
    box.onModal(QStringLiteral("SitAnnua"), [&](QDialog &d) {
        tipo = qobject_cast<SitAnnua *>(&d)->tipoElenco();
        return int(QDialog::Rejected);
    });
    s.Msc_SitAnnua->trigger();
    EXPECT_EQ(tipo, 0);
}

// Plays ApriSitCliente() from both ends: the handler finds the structure's fields in the globals
// the screen reads, and the opener finds in the structure what the screen reported.
TEST_F(SitClienteTest, TheOpenerHandsOverAndReadsTheRefreshFlag)
{
    testsupport::ScriptedDialogs box;
    PassaggioSitCliente p;
    p.cliente = 200;
    // Plain day numbers: 45100 is 23 June 2023, so the three end boxes must read 23, 06 and 2023.
    p.dataDal = 45000;
    p.dataAl = 45100;
    p.provenienza = 60;
    p.tabMovTemp = QStringLiteral("MovCkPersCli");
    // The serial number of the stamp travels with the table's name. It lets the opener's claim
    // that the table is client 200's extract be checked when the screen is opened.
    p.timbro = TimbraLavoro(p.tabMovTemp, 200, 45000, 45100, QStringLiteral("CkPersCl")).seriale;
    box.onModal(QStringLiteral("SitCliente"), [](QDialog &d) {
        EXPECT_EQ(gCodCliente, 200);
        EXPECT_EQ(gDataDal, 45000);
        EXPECT_EQ(gDataAl, 45100);
        EXPECT_EQ(gProvenienza, 60);
        EXPECT_EQ(gTabMovTemp, QStringLiteral("MovCkPersCli"));
        auto &s = static_cast<SitCliente &>(d);
        // The real screen hands back what a called screen saved.
        s.passi().primoMovimento = [] {};
        s.passi().estrazione = [] {};
        s.passi().valutazione = [] {};
        s.show();
        QApplication::processEvents();
        EXPECT_EQ(s.Txt[6]->text() + s.Txt[7]->text() + s.Txt[8]->text(),
                  vb::Format(vb::Date(45100), QStringLiteral("ddmmyyyy")));
        // 2 instead of the usual 1 shows that the value itself is passed back and not a mere yes
        // or no.
        gDatiModificati = 2;
        s.Attivazione();
        // The screen is closed before the handler returns, as after a real session; the flag is
        // read by the opener after that.
        s.close();
        return int(QDialog::Accepted);
    });
    ApriSitCliente(p, nullptr);
    EXPECT_EQ(p.datiModificati, 2);
}

// The portfolio check runs in a second process of the same program, started with one argument of
// fields joined by bars: operator, a number for the screen, left, top and client, as in
// "DEMO|4|left|top|123". The number is 0 when the client has rows in PersPortafoglio and 4 when he
// has none.
TEST_F(SitClienteTest, F3StartsASecondCopyOnTheClient)
{
    struct Caso {
        const char *nome;
        bool personalizzato;
        bool fallisce;
        QString schermo;
    };
    for (const Caso &c : {Caso{"limits editor", false, false, QStringLiteral("|4|")},
                          Caso{"check", true, false, QStringLiteral("|0|")},
                          Caso{"no program", false, true, QStringLiteral("|4|")}}) {
        SCOPED_TRACE(c.nome);
        gDbDati.execute(QStringLiteral("DELETE FROM PersPortafoglio"));
        if (c.personalizzato)
            gDbDati.execute(
                QStringLiteral("INSERT INTO PersPortafoglio (PpCliente, PpMandato) VALUES (123, 'M1')"));
        gCodCliente = 123;
        testsupport::ScriptedDialogs box;
        testsupport::FakeLauncher lanciatore;
        // The fake launcher notes the call and starts no process. It can also report a failed
        // start, which must end in a message to the operator.
        lanciatore.startFails = c.fallisce;
        SitCliente s;
        registra(s);
        apri(s);
        if (c.fallisce) box.answer(forms::vbOK);
        s.Msc_chkPort->trigger();
        // One call is expected in the failing case too: the start is tried once, and its failure
        // leads to the message and not to another try.
        ASSERT_EQ(lanciatore.calls.size(), 1u);
        EXPECT_EQ(lanciatore.calls[0].program, QCoreApplication::applicationFilePath());
        // The position in the argument is that of this window in twips, read after the trigger;
        // the window does not move in between.
        const Geometria g = GeometriaTwips(s);
        EXPECT_EQ(lanciatore.calls[0].arguments,
                  QStringList{QStringLiteral("DEMO") + c.schermo + QString::number(g.left) +
                              QLatin1Char('|') + QString::number(g.top) + QStringLiteral("|123")});
        if (c.fallisce) {
            ASSERT_EQ(box.boxes().size(), 1u);
            EXPECT_EQ(box.lastBox().prompt,
                      QStringLiteral("Il programma delle PERSONALIZZAZIONI non esiste"));
        } else {
            EXPECT_TRUE(box.boxes().empty());
        }
    }
}

// The first half tests the notice by itself, the second half how often the situation shows it. The
// two are apart because the first needs the real timer and the second a scripted answer.
TEST_F(SitClienteTest, MarriageNoticeOncePerFillAndClosedAfterASecond)
{
    EspMarry avviso;
    EXPECT_EQ(avviso.Timer1->interval(), 1000);
    EXPECT_TRUE(avviso.Timer1->isSingleShot());
    EXPECT_TRUE(avviso.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(avviso.Label1->text(), QStringLiteral("MARRIAGE"));
    // Shown for real with a shorter clock, it closes by itself.
    avviso.Timer1->setInterval(20);
    // Nobody clicks here: exec() returns because the timer fires, and the result must be Accepted.
    // Were the timer not started on showing, the call would not come back.
    EXPECT_EQ(avviso.exec(), int(QDialog::Accepted));

    gCodCliente = 123;
    testsupport::ScriptedDialogs box;
    SitCliente s;
    registra(s);
    apri(s);
    int mostrati = 0;
    auto mostra = [&](QDialog &d) {
        ++mostrati;
        EXPECT_EQ(static_cast<EspMarry &>(d).Timer1->interval(), 1000);
        return int(QDialog::Accepted);
    };
    // Two handlers are queued though one showing is expected. A wrong second showing would then be
    // answered and counted, and the failure would read 2 instead of 1.
    box.onModal(QStringLiteral("EspMarry"), mostra);
    box.onModal(QStringLiteral("EspMarry"), mostra);
    s.MostraMarriage();
    s.MostraMarriage();
    EXPECT_EQ(mostrati, 1);
    EXPECT_TRUE(s.Txt[2]->font().bold());
}

// Opening the screen without a client is enough to create and fill the two export tables. The test
// removes one table, empties the other and looks both at what the screen keeps in memory and at
// what it wrote.
TEST_F(SitClienteTest, ExportTablesAreSeededOnFirstUse)
{
    gDbDati.execute(QStringLiteral("DROP TABLE TabProdExpo"));
    gDbDati.execute(QStringLiteral("DELETE FROM TabCategExpo"));
    gDbDati.execute(QStringLiteral("DELETE FROM TabCategorie"));
    gDbDati.execute(QStringLiteral("INSERT INTO TabCategorie (Codice, BuoniCattivi) VALUES ('AZIONI', '3'), "
                                   "('LIQUIDITA', '0'), ('OBBLIGAZ', '2')"));
    gCodCliente = 0;
    testsupport::ScriptedDialogs box;
    {
        // The screen lives in a block of its own and is gone before the tables are read. The
        // second half can then show what a screen reads from tables that already exist.
        SitCliente s;
        registra(s);
        apri(s);
        EXPECT_EQ(s.situazione().mProdottiRiga.size(), 56);
        EXPECT_EQ(s.situazione().mProdottiRiga[8], QStringLiteral("0084"));
        EXPECT_EQ(s.situazione().mRigaCategorie, 400);
        // Three categories go in and two come out, and the table read below gives them rows 401
        // and 402, just after the 400 that the screen keeps as the categories' row.
        EXPECT_EQ(s.situazione().mCategorieExpo.size(), 2);
    }
    dao::Recordset rs =
        gDbDati.openRecordset(QStringLiteral("SELECT COUNT(*), MIN(Colonna), MAX(Colonna) FROM TabProdExpo"),
                              dao::RecordsetType::Snapshot);
    // The table was dropped, so these 35 rows were written by the screen. Smallest and largest
    // column are both 26, hence the rows share one column.
    EXPECT_EQ(rs.field(0).toLong(), 35);
    EXPECT_EQ(rs.field(1).toLong(), 26);
    EXPECT_EQ(rs.field(2).toLong(), 26);
    rs.close();
    dao::Recordset cat = gDbDati.openRecordset(QStringLiteral("SELECT Riga FROM TabCategExpo ORDER BY Riga"),
                                               dao::RecordsetType::Snapshot);
    std::vector<long long> righe;
    for (; !cat.eof(); cat.moveNext())
        righe.push_back(cat.field(0).toLong());
    cat.close();
    EXPECT_EQ(righe, (std::vector<long long>{401, 402}));

    // An empty table gives no product rows at all; the categories now come from their table.
    gDbDati.execute(QStringLiteral("DELETE FROM TabProdExpo"));
    SitCliente s;
    registra(s);
    apri(s);
    // Not an empty list but a list with one empty entry. An existing table without rows is
    // respected and not filled again, unlike the missing table of the first half.
    EXPECT_EQ(s.situazione().mProdottiRiga, QStringList{QString()});
    EXPECT_EQ(s.situazione().mRigaCategorie, 401);
    EXPECT_TRUE(box.boxes().empty());
}

} // namespace

namespace
{

// The complete path with the real steps: the ledger and the hand-over are ready before the
// constructor, the activation extracts and values, and the result is looked for in the state, the
// grid, the menus and the work table.
TEST_F(SitClienteTest, OpenedOnAClientValuesItsMandates)
{
    mandatoDelCliente123();
    passaggioDelCliente123();
    testsupport::ScriptedDialogs box;
    SitCliente s;
    apri(s);
    EXPECT_TRUE(box.boxes().empty())
        << (box.boxes().empty() ? QString() : box.lastBox().prompt).toStdString();
    EXPECT_TRUE(s.situazione().mValutato);
    // The valuation date is the latest price index on or before the end.
    EXPECT_EQ(s.situazione().mDataRiferimento, std::int32_t(vb::DateSerial(2024, 6, 1).day()));
    EXPECT_EQ(gTabMovTemp, QStringLiteral("MovCliente"));
    EXPECT_FALSE(s.Grid1->isHidden());
    EXPECT_TRUE(s.MsgAspetta->isHidden());
    EXPECT_TRUE(s.Msc_SitAnnua->isVisible());
    // The mandate is searched in every cell below the fixed rows, so the test does not depend on
    // the column or on the category lines placed around it.
    bool trovato = false;
    for (int r = s.Grid1->FixedRows(); r < s.Grid1->Rows(); ++r)
        for (int c = 0; c < s.Grid1->Cols(); ++c)
            if (s.Grid1->TextMatrix(r, c).trimmed().startsWith(QStringLiteral("M1"))) trovato = true;
    EXPECT_TRUE(trovato);
    dao::Recordset rs = gDbWork.openRecordset(QStringLiteral("SELECT COUNT(*) FROM MovimentiFinti"),
                                              dao::RecordsetType::Snapshot);
    // One mandate gives one valuation row.
    EXPECT_EQ(rs.field(0).toLong(), 1);
    rs.close();
}

// The work table is written once the figures show. A movement saved meanwhile (by another
// operator, or another window) makes the screen value again: the figures and the table it hands on
// to the prints and the other screens say the same.
TEST_F(SitClienteTest, TheExtractWrittenAfterTheFiguresAgreesWithThem)
{
    const double inizio = mandatoDelCliente123();
    // nuovoMovimento adds a payment during the opening; the rest is what must be found at the end:
    // the number of valuations, the rows in the extract and the units in the valuation. The case
    // with the payment comes second because its payment stays in the ledger.
    struct Caso {
        const char *nome;
        bool nuovoMovimento;
        int valutazioni;
        long righe;
        double quote;
    };
    for (const Caso &c :
         {Caso{"nothing meanwhile", false, 1, 1, 100}, Caso{"a payment meanwhile", true, 2, 2, 150}}) {
        SCOPED_TRACE(c.nome);
        passaggioDelCliente123();
        testsupport::ScriptedDialogs box;
        SitCliente s;
        int valutazioni = 0;
        // The signal tells that the figures are on show, the moment between valuing and writing
        // the table. The counter goes up first, so the payment is added after the first valuation
        // alone; adding one at each signal would keep the figures out of date again and again.
        QObject::connect(&s, &SitCliente::mandatiValutati, [&] {
            if (++valutazioni == 1 && c.nuovoMovimento)
                libro.versamento(QStringLiteral("M1"), inizio + 30, 500, 50, {.indice = 10});
        });
        apri(s);
        QApplication::processEvents();
        EXPECT_TRUE(box.boxes().empty())
            << (box.boxes().empty() ? QString() : box.lastBox().prompt).toStdString();
        EXPECT_EQ(valutazioni, c.valutazioni);
        // Both tables are read in one query to compare them at the same moment: 2 movements must
        // go with 100 + 50 = 150 units. The inner query on FinQuote counts on there being a single
        // valuation row.
        dao::Recordset rs = gDbWork.openRecordset(
            QStringLiteral("SELECT (SELECT COUNT(*) FROM MovCliente), (SELECT FinQuote FROM MovimentiFinti)"),
            dao::RecordsetType::Snapshot);
        EXPECT_EQ(rs.field(0).toLong(), c.righe);
        EXPECT_EQ(rs.field(1).toDouble(), c.quote);
        rs.close();
        s.close();
    }
}

} // namespace

namespace
{

// A client with two classes, a foreign product and a gain: the value the screen keeps says what the
// grid shows.
TEST_F(SitClienteTest, TheSituationValueMatchesTheGridsTotalRowAndTables)
{
    // The last argument puts each category in a class, "1" for the shares and "2" for the bonds;
    // these are the class names expected further down.
    libro.categoria(QStringLiteral("AZIONARI"), QStringLiteral("N"), QStringLiteral("5"),
                    QStringLiteral("1"));
    libro.categoria(QStringLiteral("OBBLIGAZ"), QStringLiteral("N"), QStringLiteral("2"),
                    QStringLiteral("2"));
    libro.prodotto(QStringLiteral("0001"), QStringLiteral("EUR"), QStringLiteral("AZIONARI"));
    libro.prodotto(QStringLiteral("0002"), QStringLiteral("USD"), QStringLiteral("OBBLIGAZ"),
                   QStringLiteral("2"));
    libro.mandato(QStringLiteral("M1"), QStringLiteral("0001"), 123);
    libro.mandato(QStringLiteral("M2"), QStringLiteral("0002"), 123);
    const double inizio = vb::DateSerial(2024, 1, 10).serial();
    // M1 is worth 100 × 12 = 1200 euro. M2 is worth 200 × 11 = 2200 dollars, which at 1.1 are 2000
    // euro, so the total is 3200 against 1000 + 2000 paid in.
    libro.versamento(QStringLiteral("M1"), inizio, 1000, 100, {.indice = 10});
    libro.versamento(QStringLiteral("M2"), inizio, 2000, 200, {.indice = 10});
    libro.indice(QStringLiteral("0001"), vb::DateSerial(2024, 6, 1).serial(), 12);
    libro.indice(QStringLiteral("0002"), vb::DateSerial(2024, 6, 1).serial(), 11, QStringLiteral("USD"));
    // The rate is dated 31 May, one day before the prices. The state must report this day as the
    // date of the rates used, and not the valuation date.
    libro.cambio(QStringLiteral("USD"), vb::DateSerial(2024, 5, 31).serial(), 1.1);
    gCodCliente = 123;
    gProvenienza = 10;
    gDataDal = std::int32_t(vb::DateSerial(2024, 1, 1).day());
    gDataAl = std::int32_t(vb::DateSerial(2024, 6, 14).day());
    testsupport::ScriptedDialogs box;
    SitCliente s;
    apri(s);
    ASSERT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
    const StatoSituazione &v = s.situazione();
    const RisultatoGriglia &r = s.posizioni().risultato();
    ASSERT_TRUE(v.mValutato);

    EXPECT_EQ(v.mDataDal, gDataDal);
    EXPECT_EQ(v.mDataAl, gDataAl);
    EXPECT_EQ(v.mDataSaldi, std::int32_t(vb::DateSerial(2024, 6, 1).day()));
    EXPECT_EQ(v.codiceCliente.trimmed(), QStringLiteral("123"));
    EXPECT_EQ(v.nomeCliente.trimmed(), QStringLiteral("ROSSI MARIO"));
    EXPECT_EQ(v.cliente, 123);
    EXPECT_FALSE(v.vistaGruppo);

    // The tables: one entry per category, the classes with their closing blank, groups from 1.
    ASSERT_EQ(v.mCategorieSituazione.size(), 2u);
    EXPECT_EQ(v.mCategorieSituazione[0].categoria, r.subtotali[0].categoria);
    EXPECT_DOUBLE_EQ(v.mCategorieSituazione[1].saldo, r.subtotali[1].saldo);
    // Three entries for two classes: the blank one closes the list, and code that walks the list
    // must not take it for a class.
    ASSERT_EQ(v.mClassiSituazione.size(), 3u);
    EXPECT_EQ(v.mClassiSituazione[0].classe, QStringLiteral("1"));
    EXPECT_EQ(v.mClassiSituazione[1].classe, QStringLiteral("2"));
    EXPECT_TRUE(v.mClassiSituazione[2].classe.trimmed().isEmpty());
    // The group in entry 1 is the first real one, so an index into this list is a group number.
    // Both products are in group A, whose balance is therefore the whole total.
    ASSERT_EQ(v.mGruppiSituazione.size(), 2u);
    EXPECT_EQ(v.mGruppiSituazione[1].gruppo, QStringLiteral("A"));
    EXPECT_DOUBLE_EQ(v.mGruppiSituazione[1].saldo, v.mSaldoTotale);

    // The total row of the grid, cell by cell: balance, invested, percentage and rate.
    EXPECT_DOUBLE_EQ(v.mSaldoTotale, 1200 + 2200 / 1.1);
    const auto totale = std::find_if(r.righe.begin(), r.righe.end(), [](const RigaGriglia &g) {
        return g.tipo == TipoRigaGriglia::TotaleGenerale;
    });
    // The iterator is read from here on, so a missing total row has to end the test at once.
    ASSERT_NE(totale, r.righe.end());
    // The result holds no heading, while the grid has one row for it: result row 0 is grid row 1.
    const int rigaTotale = 1 + int(totale - r.righe.begin());
    EXPECT_TRUE(
        v.griglia.testo(rigaTotale, s.posizioni().CercaColonna(2)).contains(QStringLiteral("T O T A L I")));
    // Columns are found by their code and not by their place. In this test code 2 is the one with
    // the description, 8 the invested amount and 10 the balance.
    const auto valore = [&](int codice) {
        return totale->celle[std::size_t(s.posizioni().CercaColonna(codice))].valore;
    };
    ASSERT_TRUE(valore(10));
    // Half a cent of tolerance, as the cell and the kept total may differ in the decimals beyond
    // the cent.
    EXPECT_NEAR(*valore(10), v.mSaldoTotale, 0.005);
    ASSERT_TRUE(valore(8));
    EXPECT_DOUBLE_EQ(*valore(8), v.mClassiSituazione[0].investito + v.mClassiSituazione[1].investito);
    EXPECT_DOUBLE_EQ(v.mPercAssTotale, v.totali.percAssoluta);
    EXPECT_DOUBLE_EQ(v.mTirTotale, v.totali.percTir);
    EXPECT_NE(v.mPercAssTotale, 0);
    EXPECT_NE(v.mTirTotale, 0);
    EXPECT_DOUBLE_EQ(v.totali.versatoLordo, 3000);

    // The grid as cells: what the screen shows, with its layout.
    ASSERT_EQ(v.griglia.righe, s.Grid1->Rows());
    // Both sizes are asserted first because the loop below reads both grids with the same indices.
    ASSERT_EQ(v.griglia.colonne, s.Grid1->Cols());
    EXPECT_EQ(v.griglia.righeFisse, s.Grid1->FixedRows());
    for (int riga = 0; riga < v.griglia.righe; ++riga)
        for (int c = 0; c < v.griglia.colonne; ++c)
            ASSERT_EQ(v.griglia.testo(riga, c), s.Grid1->TextMatrix(riga, c)) << riga << "," << c;
    EXPECT_EQ(v.griglia.larghezze[2], s.Grid1->ColWidth(2));
    // Two codes are kept for each column, so the list is twice as long as the grid is wide.
    EXPECT_EQ(v.griglia.codiciColonne.size(), 2 * v.griglia.colonne);

    // The foreign currency met by the rates, with the date of its rate.
    ASSERT_EQ(v.cambiUsati.size(), 1u);
    EXPECT_EQ(v.cambiUsati[0].moneta, QStringLiteral("USD"));
    EXPECT_DOUBLE_EQ(v.cambiUsati[0].cambio, 1.1);
    EXPECT_EQ(v.mDataCambiUsati, std::int32_t(vb::DateSerial(2024, 5, 31).day()));
    // One pie per class, each label with its category and share.
    ASSERT_EQ(v.torte.size(), 2u);
    // Each class holds one category here, so a category is 100 % of its own pie, whatever its part
    // of the whole portfolio.
    EXPECT_EQ(v.torte[0].categoria, QStringLiteral("AZIONARI"));
    EXPECT_EQ(v.torte[0].percentuale, QStringLiteral("100"));
}

// Seven years of heavy losses with a large payment in the middle (1000 in on day 1, 5000 on day
// 1921, worth 522 on day 2571): the sum first grows on the way down from the starting rate, yet the
// mandate, its category and the portfolio show the rate that zeroes it, -71.89 %, and nothing is
// announced as not computable.
TEST_F(SitClienteTest, AHeavyLossWithALargePaymentInTheMiddleShowsItsRate)
{
    fondoEuropa();
    gDbDati.execute(QStringLiteral("INSERT INTO Mandati (ManMandato, ManProdotto) VALUES ('M1', '0001')"));
    gDbDati.execute(QStringLiteral(
        "INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('M1', 123, 0)"));
    // 100 units and then 500 more, both bought at 10, make 600 units for 6000 paid. At 0.87 they
    // are worth 522.
    libro.versamento(QStringLiteral("M1"), vb::DateSerial(2017, 6, 1).serial(), 1000, 100, {.indice = 10});
    libro.versamentoSuccessivo(QStringLiteral("M1"), vb::DateSerial(2022, 9, 3).serial(), 5000, 500,
                               {.indice = 10});
    libro.indice(QStringLiteral("0001"), vb::DateSerial(2024, 6, 1).serial(), 0.87);
    passaggioDelCliente123();
    // The hand-over starts in 2024. The start is moved back to 2017 so that both payments fall
    // inside the period and enter the rate as movements.
    gDataDal = std::int32_t(vb::DateSerial(2017, 1, 1).day());
    testsupport::ScriptedDialogs box;
    SitCliente s;
    apri(s);
    EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
    const StatoSituazione &v = s.situazione();
    ASSERT_TRUE(v.mValutato);
    EXPECT_DOUBLE_EQ(v.mSaldoTotale, 522);
    EXPECT_DOUBLE_EQ(v.mTirTotale, -71.89);
    const int colonna = s.posizioni().CercaColonna(15);
    ASSERT_GE(colonna, 0);
    QStringList tassi;
    // Cells without a decimal comma, such as blank ones, are passed over, so the list holds the
    // rates in the order of the rows.
    for (int riga = 1; riga < s.Grid1->Rows(); ++riga)
        if (s.Grid1->TextMatrix(riga, colonna).contains(QLatin1Char(',')))
            tassi << s.Grid1->TextMatrix(riga, colonna).trimmed();
    // The mandate, its category, its class and the whole portfolio.
    EXPECT_EQ(tassi, QStringList(4, QStringLiteral("-71,89")));
}

// Without a stored size the situation opens as wide as its grid's columns and tall enough for
// about fifteen mandates, within the available area and never below its minimum; a size stored
// by an earlier closing wins.
TEST_F(SitClienteTest, OpensAtTheSizeItsGridNeedsUnlessASizeWasStored)
{
    gCodCliente = 0;
    testsupport::ScriptedDialogs box;
    {
        SitCliente s;
        registra(s);
        apri(s);
        const QRect area = s.screen()->availableGeometry();
        EXPECT_LE(s.frameGeometry().width(), area.width());
        EXPECT_LE(s.frameGeometry().height(), area.height());
        // The widths are stored in twips and the window is measured in pixels, so each column is
        // converted by itself before it is added up.
        int colonne = 0;
        for (int c = 0; c < s.Grid1->Cols(); ++c)
            colonne += forms::twipsToPixels(s.Grid1->ColWidth(c), s.Grid1);
        const int riga = forms::twipsToPixels(s.Grid1->RowHeight(0), s.Grid1);
        // The grid is hidden until a client is valued: its place is what it gets.
        EXPECT_GE(s.Grid1->width(), std::min(colonne, area.width() - 80));
        // 30 rows are what the fifteen or so mandates need. On a small display the available
        // height less a margin takes their place, so the test also holds where the ideal size does
        // not fit.
        EXPECT_GE(s.Grid1->height(), std::min(30 * riga, area.height() - 200));
        EXPECT_GE(s.width(), forms::twipsToPixels(9630, &s)) << "the minimum still holds";
        EXPECT_GE(s.height(), forms::twipsToPixels(4700, &s)) << "the minimum still holds";
        s.close();
    }
    // The size is written after the first screen has closed, so whatever its closing stored cannot
    // replace it. 10500 by 5000 twips lies above the minimum of 9630 by 4700, and the minimum
    // therefore does not hide the stored size.
    ScriviIni(gPathIni, QStringLiteral("SitCliente"), QStringLiteral("DIMX"), QStringLiteral("10500"));
    ScriviIni(gPathIni, QStringLiteral("SitCliente"), QStringLiteral("DIMY"), QStringLiteral("5000"));
    SitCliente s;
    registra(s);
    apri(s);
    // Two pixels of play for the rounding between twips and pixels.
    EXPECT_NEAR(s.width(), forms::twipsToPixels(10500, &s), 2);
    EXPECT_NEAR(s.height(), forms::twipsToPixels(5000, &s), 2);
}

} // namespace

namespace
{

// Every way the situation takes a client gives the identity of the row it showed: the visit is
// stored for him, never refused as of a client that does not exist.
TEST_F(SitClienteTest, AVisitIsStoredForTheClientHoweverTheScreenTookHim)
{
    fondoEuropa();
    const double inizio = vb::DateSerial(2024, 1, 10).serial();
    for (const auto &[mandato, cliente] :
         {std::pair{"M1", 123}, std::pair{"M2", 124}, std::pair{"M3", 200}}) {
        // Each of the three clients gets a mandate with a payment, so whichever the screen takes
        // has something to value before the visit is stored.
        libro.mandato(QString::fromLatin1(mandato), QStringLiteral("0001"), cliente);
        libro.versamento(QString::fromLatin1(mandato), inizio, 1000, 100, {.indice = 10});
    }
    libro.indice(QStringLiteral("0001"), vb::DateSerial(2024, 6, 1).serial(), 12);
    // Client 200's row made again before the screen opens: his identity is not the first one.
    gDbDati.execute(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = 200"));
    gDbDati.execute(
        QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (200, 'BIANCHI ANNA')"));

    // One way of taking a client: aperto is set before the screen is built, prendi acts on the
    // open screen, and cliente is who must be on it afterwards.
    struct Caso {
        const char *nome;
        std::int32_t aperto; // the client another screen hands over; 0: none
        std::function<void(SitCliente &, testsupport::ScriptedDialogs &)> prendi;
        std::int32_t cliente;
    };
    const Caso casi[] = {
        {"code typed", 0, [](SitCliente &s, auto &) { lascia(s, 1, QStringLiteral("200")); }, 200},
        {"name typed, one match", 0, [](SitCliente &s, auto &) { lascia(s, 2, QStringLiteral("BIANCHI")); },
         200},
        {"name typed, picked from the list", 0,
         [](SitCliente &s, auto &) {
             ServiziCliente().scegliDaLista = [](const QString &, QWidget *) { return std::int32_t(124); };
             lascia(s, 2, QStringLiteral("ROSSI"));
             ServiziCliente().scegliDaLista = {};
         },
         124},
        {"picked in the client search", 0,
         [](SitCliente &s, testsupport::ScriptedDialogs &box) {
             // The search hands back just the code. The screen has to find the row, and with it
             // the identity, by itself.
             box.onModal(QStringLiteral("ChkCli"), [](QDialog &) {
                 gCodCliente = 200;
                 return int(QDialog::Accepted);
             });
             s.Txt[1]->setFocus();
             QApplication::processEvents();
             testapp::premi(s.Txt[1], Qt::Key_F4);
             QApplication::processEvents();
             QApplication::processEvents();
         },
         200},
        {"handed over by another screen", 200, [](SitCliente &, auto &) {}, 200},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // The visits are emptied for each way, so the one row counted at the end was stored by
        // this case.
        gDbVisite.execute(QStringLiteral("DELETE FROM VisiteN"));
        if (c.aperto > 0)
            passaggioDelCliente123();
        else
            gProvenienza = 70;
        // This must come after the hand-over helper, which sets gCodCliente to 123. Turned round,
        // the last case would open on the wrong client.
        gCodCliente = c.aperto;
        testsupport::ScriptedDialogs box;
        SitCliente s;
        apri(s);
        c.prendi(s, box);
        ASSERT_EQ(s.Txt[1]->text(), QString::number(c.cliente));
        // The menu asks whether to store the visit; the Yes has to be queued before the trigger.
        box.answer(forms::vbYes);
        s.Msc_Visita->trigger();
        QApplication::processEvents();
        ASSERT_EQ(box.boxes().size(), 1u) << box.lastBox().prompt;
        EXPECT_EQ(box.lastBox().prompt, QStringLiteral("Imposto la data come ultima visita"));
        // The count is taken for the expected client, so a visit stored under another code would
        // read 0 here.
        const auto visite = gDbVisite.firstRow(
            QStringLiteral("SELECT Count(*) FROM VisiteN WHERE VsCliente = ?"), {dao::Value(c.cliente)});
        EXPECT_EQ(visite ? (*visite)[0].toLong() : 0, 1);
    }
}

// Opened without a client, 123 typed and analysed, then 200 typed over him and not yet checked:
// "Imposta Visita" stores the visit of the client the box shows, with his own figures.
TEST_F(SitClienteTest, AVisitIsStoredForTheClientTheBoxShowsWithHisFigures)
{
    fondoEuropa();
    const double inizio = vb::DateSerial(2024, 1, 10).serial();
    // 123 holds 100 units, 200 holds 150: worth 1.200 and 1.800 at 12.
    for (const auto &[mandato, cliente, quote] :
         {std::tuple{"M1", 123, 100.0}, std::tuple{"M2", 200, 150.0}}) {
        libro.mandato(QString::fromLatin1(mandato), QStringLiteral("0001"), cliente);
        // The amount paid follows from the units at 10: 1000 for 123 and 1500 for 200. Balances
        // that differ show whose figures ended up in the visit.
        libro.versamento(QString::fromLatin1(mandato), inizio, quote * 10, quote, {.indice = 10});
    }
    libro.indice(QStringLiteral("0001"), vb::DateSerial(2024, 6, 1).serial(), 12);
    gCodCliente = 0;
    testsupport::ScriptedDialogs box;
    SitCliente s;
    apri(s);
    lascia(s, 1, QStringLiteral("123"));
    ASSERT_EQ(s.clienteSchermo().codice, 123);
    // Reads the whole table without a filter, so a visit stored for 123 by mistake would appear as
    // an extra or a wrong row.
    const auto saldo = [] {
        dao::Recordset rs = gDbVisite.openRecordset(QStringLiteral("SELECT VsCliente, VsSaldo FROM VisiteN"),
                                                    dao::RecordsetType::Snapshot);
        std::vector<std::pair<long, double>> righe;
        for (; !rs.eof(); rs.moveNext())
            righe.emplace_back(rs.field(0).toLong(), rs.field(1).toDouble());
        return righe;
    };
    s.Txt[1]->setFocus();
    QApplication::processEvents();
    // The text is changed and the box not left, so client 200 is still unchecked when the menu is
    // used. The command itself has to check the code and value that client first.
    s.Txt[1]->setText(QStringLiteral("200"));
    box.answer(forms::vbYes);
    s.Msc_Visita->trigger();
    QApplication::processEvents();
    EXPECT_EQ(s.clienteSchermo().codice, 200);
    EXPECT_EQ(s.Txt[2]->text().trimmed(), QStringLiteral("BIANCHI ANNA"));
    // One row, with 150 × 12 = 1800 for client 200. A balance of 1200 would be that of 123, who
    // was analysed before.
    const std::vector<std::pair<long, double>> attese{{200, 1800.0}};
    EXPECT_EQ(saldo(), attese);
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, QStringLiteral("Imposto la data come ultima visita"));

    // A code of no client: the box's error, and no visit.
    s.Txt[1]->setFocus();
    QApplication::processEvents();
    s.Txt[1]->setText(QStringLiteral("999"));
    box.answer(forms::vbOK);
    s.Msc_Visita->trigger();
    QApplication::processEvents();
    // The table still holds the row of before: a refused code must end the command before it
    // stores anything.
    EXPECT_EQ(saldo(), attese);
    EXPECT_EQ(box.lastBox().prompt, QStringLiteral("CODICE CLIENTE INESISTENTE"));
}

// A screen that lends no extract of the client hands him over with nothing to value: whatever
// table another screen filled, the situation extracts the client it opens.
TEST_F(SitClienteTest, AHandOverWithoutTheClientsExtractLetsTheSituationExtract)
{
    TimbraLavoro(QStringLiteral("MovCkPersCli"), 200, 1, 2, QStringLiteral("CkPersCl"));
    gTabMovTemp = QStringLiteral("MovCkPersCli");
    // What the opener puts into the passage, and the origin code the situation must find in the
    // end. A timbro of 0 stands for no stamp.
    struct Caso {
        const char *nome;
        QString tabella;
        std::uint64_t timbro;
        int provenienza; // as the situation gets it
    };
    // The serial number of a stamp made for client 123. It is the proof that goes with the table
    // in the third case, and the second case has none.
    const std::uint64_t suo = TimbraLavoro(QStringLiteral("MovPersPort"), 123, 1, 2).seriale;
    const Caso casi[] = {
        {"nothing lent", QString(), 0, 0},
        {"another client's table", QStringLiteral("MovCkPersCli"), 0, 0},
        {"his own extract", QStringLiteral("MovPersPort"), suo, 70},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        testsupport::ScriptedDialogs box;
        PassaggioSitCliente p;
        p.cliente = 123;
        // Without a table the passage keeps its defaults. In the other two cases the opener claims
        // 70, and the stamp decides whether that claim stands.
        if (!c.tabella.isEmpty()) {
            p.provenienza = 70;
            p.tabMovTemp = c.tabella;
            p.timbro = c.timbro;
        }
        int vista = -1;
        // Reads the global at the moment the screen would start, and returns without showing it.
        box.onModal(QStringLiteral("SitCliente"), [&](QDialog &) {
            vista = gProvenienza;
            return 0;
        });
        ApriSitCliente(p, nullptr);
        // Where the table is not shown to be the client's, the origin falls from 70 to 0. Being
        // below 50, it makes the situation extract by itself; with the right stamp the 70 is kept
        // and the table can be valued as it stands.
        EXPECT_EQ(vista, c.provenienza);
    }
}

} // namespace
