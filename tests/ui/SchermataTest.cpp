/*
 * Drives real screens with simulated keys, moves and closings, and checks how they answer:
 * function keys and access letters, questions before leaving, position and size kept in the INI
 * file, and which window gets a key when several are open. Installazione supplies the INI file and
 * records requests to end the program, FakeLauncher records programs started, and ScriptedDialogs
 * answers the boxes. Placement is chosen before a screen is shown, applied on showing and saved on
 * closing. Many results pass through global variables shared by the whole process, so tests that
 * change them often put them back by hand.
 */
#include "ui/Schermata.h"
#include "common/Impostazioni.h"
#include "platform/forms/Hourglass.h"
#include "platform/ini/IniFile.h"
#include "platform/shell/System.h"
#include "support/FakeLauncher.h"
#include "support/ScriptedDialogs.h"
#include "ui/Clessidra.h"
#include "ui/EspMovDt.h"
#include "ui/GlobaliSchermo.h"
#include "ui/TastiForm.h"

#include "support/DiscoPieno.h"
#include "support/Eventi.h"
#include "support/Installazione.h"
#include "support/TastoTenuto.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <array>
#include <functional>
#include <gtest/gtest.h>

using namespace nivaro;
using testapp::premi;

namespace
{

// A small screen with one box and one exit button that counts instead of acting, so that a test
// can tell a key that pressed the button from one that reached the screen's own handler.
class Prova : public Schermata
{
  public:
    explicit Prova(const QString &nome = QStringLiteral("Prova")) : Schermata(nome)
    {
        setWindowTitle(QStringLiteral("ELENCO PROVE"));
        auto *l = new QVBoxLayout(this);
        box = new QLineEdit(this);
        l->addWidget(box);
        uscita = new QPushButton(QStringLiteral("&USCITA"), this);
        l->addWidget(uscita);
        connect(uscita, &QPushButton::clicked, this, [this] { ++uscite; });
    }
    QLineEdit *box = nullptr;
    QPushButton *uscita = nullptr;
    int uscite = 0;
    int tastiPropri = 0;

  protected:
    bool tastiSchermo(QKeyEvent *, int codice, int) override
    {
        if (codice == 115) ++tastiPropri; // F4
        // False says the key was not used up, so it goes on to the control with the focus.
        return false;
    }
};

// The screen shown and active, the focus in its box.
template <class S> class TastiDi : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Has to come before the screen is shown, because showing is what applies the placement.
        p.impostaPiazzamento(Schermata::Piazzamento::Libera);
        testapp::attiva(p);
        p.box->setFocus();
    }
    // Declared before the screen, so the installation and the launcher exist when it is built and
    // are still there when it is destroyed.
    testsupport::Installazione inst;
    testsupport::FakeLauncher lanciatore;
    S p;
};
// TEST_F takes a plain class name, so this instance of the template is given one.
class TastiTest : public TastiDi<Prova>
{
};

TEST_F(TastiTest, F2PremeUscitaConOgniModificatoreTranneCtrlAlt)
{
    const Qt::KeyboardModifiers mods[] = {Qt::NoModifier, Qt::ShiftModifier, Qt::AltModifier,
                                          Qt::ControlModifier};
    int attese = 0;
    for (auto m : mods) {
        premi(p.box, Qt::Key_F2, m);
        // The count must grow by exactly one per press: 1, 2, 3 and 4 over the four cases.
        EXPECT_EQ(p.uscite, ++attese) << int(m);
    }
    EXPECT_TRUE(inst.uscite.empty());
}

TEST_F(TastiTest, InvioNonPremeIlPrimoBottoneSoloQuelloColFuoco)
{
    // In a plain QDialog push buttons are auto-default, and Enter typed in a line edit would press
    // the first of them; a screen must not do that.
    premi(p.box, Qt::Key_Return);
    EXPECT_EQ(p.uscite, 0);
    p.uscita->setFocus();
    premi(p.uscita, Qt::Key_Return);
    EXPECT_EQ(p.uscite, 1);
}

TEST_F(TastiTest, F2NonPremeUnUscitaDisabilitato)
{
    p.uscita->setEnabled(false);
    premi(p.box, Qt::Key_F2);
    EXPECT_EQ(p.uscite, 0);
}

TEST_F(TastiTest, CtrlAltF2ChiedeConfermaConNoPredefinito)
{
    // Shift held as well makes no difference to the combination.
    for (auto mods :
         {Qt::ControlModifier | Qt::AltModifier, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier}) {
        testsupport::ScriptedDialogs d;
        d.answer(forms::vbNo);
        premi(p.box, Qt::Key_F2, mods);
        EXPECT_EQ(d.lastBox().prompt, QStringLiteral("FINE DI NIVARO?"));
        EXPECT_EQ(d.lastBox().title, QStringLiteral("USCITA FORZATA"));
        EXPECT_EQ(d.lastBox().buttons, forms::vbYesNo);
        EXPECT_EQ(d.lastBox().icon, forms::vbExclamation);
        // The second button is No, so an Enter given without reading keeps the program running.
        EXPECT_EQ(d.lastBox().defaultButton, 2);
        EXPECT_EQ(gRisposta, forms::vbNo);
        EXPECT_TRUE(inst.uscite.empty());
        EXPECT_EQ(p.uscite, 0) << "the exit button is not pressed";
    }
    testsupport::ScriptedDialogs d;
    d.answer(forms::vbYes);
    premi(p.box, Qt::Key_F2, Qt::ControlModifier | Qt::AltModifier);
    // Yes asks for the end of the program once, with exit code 0, and the program's folder is
    // found stored under ExePath afterwards.
    EXPECT_EQ(inst.uscite, std::vector<int>{0});
    EXPECT_EQ(inst.impostazione(QStringLiteral("ExePath")), shell::programFolder());
}

// A screen holding changes not confirmed: the program's end asks about them after "FINE DI
// NIVARO?", No the default, and No keeps the program; so does the screen's own close. A screen that
// holds none lets both go at once.
TEST(ModificheNonConfermate, LaFineEUnaChiusuraChiedonoPrima)
{
    class ConModifiche : public Prova
    {
      public:
        bool modifiche = true;

      protected:
        // The hook by which a screen says it holds unconfirmed data. It is asked again at every
        // attempt to leave, so the test can change the answer by changing the field.
        bool modificheNonConfermate() override { return modifiche; }
    };
    testsupport::Installazione inst;
    testsupport::FakeLauncher lanciatore;
    ConModifiche p;
    p.impostaPiazzamento(Schermata::Piazzamento::Libera);
    testapp::attiva(p);
    p.box->setFocus();
    const QString domanda = QStringLiteral("I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?");
    {
        testsupport::ScriptedDialogs d;
        // Answers are used in the order given: Yes to ending the program, then No to abandoning
        // the data, which stops the exit.
        d.answer(forms::vbYes);
        d.answer(forms::vbNo);
        premi(p.box, Qt::Key_F2, Qt::ControlModifier | Qt::AltModifier);
        ASSERT_EQ(d.boxes().size(), 2u);
        EXPECT_EQ(d.lastBox().prompt, domanda);
        EXPECT_EQ(d.lastBox().title, shell::programName().toUpper() + QStringLiteral(" -USCITA"));
        EXPECT_EQ(d.lastBox().icon, forms::vbQuestion);
        EXPECT_EQ(d.lastBox().defaultButton, 2);
        EXPECT_TRUE(inst.uscite.empty());

        // The same script is still in force, so the question asked by close() is its third box.
        d.answer(forms::vbNo);
        p.close();
        EXPECT_EQ(d.boxes().size(), 3u);
        EXPECT_TRUE(p.isVisible());
    }
    {
        testsupport::ScriptedDialogs d;
        p.modifiche = false;
        p.close();
        EXPECT_TRUE(d.boxes().empty());
        EXPECT_FALSE(p.isVisible());
        testapp::attiva(p);
        // Set again only after the screen has been closed without questions and reopened; this
        // time the single question is answered Yes and the screen goes.
        p.modifiche = true;
        d.answer(forms::vbYes);
        p.close();
        EXPECT_EQ(d.boxes().size(), 1u);
        EXPECT_FALSE(p.isVisible());
    }
    // The last close left the screen hidden, so it must be shown and focused again before it can
    // receive the keys.
    testapp::attiva(p);
    p.box->setFocus();
    testsupport::ScriptedDialogs d;
    d.answer(forms::vbYes);
    d.answer(forms::vbYes);
    premi(p.box, Qt::Key_F2, Qt::ControlModifier | Qt::AltModifier);
    // One box for the program's end and one for the data; only both answered Yes let the exit
    // through.
    EXPECT_EQ(d.boxes().size(), 2u);
    EXPECT_EQ(inst.uscite, std::vector<int>{0});
}

// A message box or input box opened over a screen is its child window: the keys typed there are
// that window's, not the screen's (F2 must not press the exit button behind a message).
TEST_F(TastiTest, ITastiDiUnaFinestraFigliaNonArrivanoAlloSchermo)
{
    QMessageBox messaggio(QMessageBox::Critical, QStringLiteral("ERRORE"), QStringLiteral("DATA ERRATA"),
                          QMessageBox::Ok, &p);
    // Shown without running a loop of its own, so the test keeps control and can send keys to its
    // button.
    testapp::attiva(messaggio);
    QWidget *bottone = messaggio.button(QMessageBox::Ok);
    bottone->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), bottone);
    const QString titolo = p.windowTitle();
    // Each of these keys would have a visible effect on the screen: F2 presses the exit, F4 raises
    // the counter, Ctrl+F8 changes the caption.
    premi(bottone, Qt::Key_F2);
    premi(bottone, Qt::Key_F4);
    premi(bottone, Qt::Key_F8, Qt::ControlModifier);
    EXPECT_EQ(p.uscite, 0);
    EXPECT_EQ(p.tastiPropri, 0);
    EXPECT_EQ(p.windowTitle(), titolo);
    messaggio.close();
}

TEST_F(TastiTest, ModificatoriRegistratiETastiDelloSchermoDopo)
{
    premi(p.box, Qt::Key_F4, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_TRUE(gShift);
    EXPECT_TRUE(gCtrl);
    EXPECT_FALSE(gAlt);
    EXPECT_EQ(p.tastiPropri, 1);
    // The globals describe the last key only, so a key without modifiers clears what the previous
    // one had set.
    premi(p.box, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    EXPECT_FALSE(gShift);
    EXPECT_FALSE(gCtrl);
    EXPECT_EQ(p.box->text(), QStringLiteral("a")) << "the key still reaches the control";
}

TEST_F(TastiTest, CtrlF8MostraIlNomeERipristinaLaCaption)
{
    premi(p.box, Qt::Key_F8, Qt::ControlModifier);
    EXPECT_EQ(p.windowTitle(), QStringLiteral("Prova !"));
    // The same key works as a switch: the first press shows the object name followed by an
    // exclamation mark, the second brings the caption back.
    premi(p.box, Qt::Key_F8, Qt::ControlModifier);
    EXPECT_EQ(p.windowTitle(), QStringLiteral("ELENCO PROVE"));

    // Without a border there is no title bar to show the name in, so the key must leave the
    // caption alone. The screen is activated and focused again because a change of window style
    // can hide it.
    p.impostaBordoSchermata(Bordo::Nessuno);
    testapp::attiva(p);
    p.box->setFocus();
    premi(p.box, Qt::Key_F8, Qt::ControlModifier);
    EXPECT_EQ(p.windowTitle(), QStringLiteral("ELENCO PROVE"));
}

TEST_F(TastiTest, ModuliOpzionaliECercaFile)
{
    premi(p.box, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(lanciatore.calls.empty()) << "Ctrl+C alone starts nothing";
    premi(p.box, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    premi(p.box, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    // The launcher keeps the calls in order, so the first entry belongs to Ctrl+Shift+C and the
    // second to Ctrl+Shift+S.
    const auto avvii = lanciatore.callsOf(QStringLiteral("start"));
    ASSERT_EQ(avvii.size(), 2u);
    EXPECT_TRUE(avvii[0].program.contains(QStringLiteral("Calcolat")));
    EXPECT_TRUE(avvii[1].program.contains(QStringLiteral("Sveglia")));
    // The search goes out as the opening of a document, not as a program start, so it is counted
    // under another kind of call.
    premi(p.box, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(lanciatore.callsOf(QStringLiteral("document")).size(), 1u);
}

TEST_F(TastiTest, F1MostraLaDittaAttivaSoloNelProfiloRUD)
{
    // Any other profile must leave F1 without a dialog; here RAS stands for them.
    gFinanziaria = QStringLiteral("RAS");
    {
        testsupport::ScriptedDialogs d;
        premi(p.box, Qt::Key_F1);
        EXPECT_TRUE(d.modalsShown().empty());
    }
    gFinanziaria = QStringLiteral("RUD");
    gSuffissoSoc = QStringLiteral("_AZ");
    ImpostaGeometriaTwips(p, {3000, 1500, 6000, 4000});
    testsupport::ScriptedDialogs d;
    double x = 0, y = 0;
    QString ditta;
    d.onModal(QStringLiteral("EspMovDt"), [&](QDialog &dlg) {
        auto &n = static_cast<EspMovDt &>(dlg);
        // Copied out while the dialog is up, because the checks on position come after F1 has been
        // handled and the dialog may no longer exist.
        x = n.plPosX;
        y = n.plPosY;
        ditta = n.LbDitBase[0]->text();
        EXPECT_EQ(n.windowTitle(), QStringLiteral("            DITTA ATTIVA"));
        EXPECT_FALSE(n.plModif);
        return QDialog::Accepted;
    });
    premi(p.box, Qt::Key_F1);
    const Geometria g = GeometriaTwips(p);
    // With the screen at 3000, 1500 and 6000 wide, the dialog is expected at 3000 + (6000 - 2565)
    // / 2 = 4717.5 across and 1500 + 500 = 2000 down.
    EXPECT_DOUBLE_EQ(x, g.left + (g.width - 2565) / 2.0);
    EXPECT_DOUBLE_EQ(y, g.top + 500);
    EXPECT_EQ(ditta, QStringLiteral(" VOVOVU"));
    // Cleared so that F1 in later tests does not find this profile still set.
    gFinanziaria.clear();
    gSuffissoSoc.clear();
}

TEST(EspMovDt, NomeDellaDittaPerSuffisso)
{
    EXPECT_EQ(EspMovDt::NomeDitta(QString()), QStringLiteral(" DOVAVID BANK"));
    EXPECT_EQ(EspMovDt::NomeDitta(QStringLiteral("_AZ")), QStringLiteral(" VOVOVU"));
    // An unknown suffix gives an empty name, not the one used when there is no suffix.
    EXPECT_EQ(EspMovDt::NomeDitta(QStringLiteral("_XX")), QString());
}

TEST(EspMovDt, F2PremeUscitaEChiude)
{
    EspMovDt n;
    testapp::attiva(n);
    n.Command1[0]->setFocus();
    premi(n.Command1[0], Qt::Key_F2);
    EXPECT_FALSE(n.isVisible());
    // Leaving by the exit button counts as accepting, so a caller cannot read it as a cancel.
    EXPECT_EQ(n.result(), QDialog::Accepted);
}

TEST(TastiSenzaFuoco, F2ArrivaAncheAUnoSchermoSenzaControlliAttivi)
{
    Prova p;
    p.impostaPiazzamento(Schermata::Piazzamento::Libera);
    // With the box disabled and the button refusing the focus, no control can hold it, so the key
    // is sent to the screen itself.
    p.box->setEnabled(false);
    p.uscita->setFocusPolicy(Qt::NoFocus);
    testapp::attiva(p);
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    premi(&p, Qt::Key_F2);
    EXPECT_EQ(p.uscite, 1);
}

// A screen destroyed shown, its box focused: the box's focus leaving, its editing finished and the
// window's hiding come after the screen's own part is gone. Neither a slot of the screen nor a
// helper's filter on its controls may hear them (each would read a freed screen).
TEST(SchermataDistrutta, IControlliCheVannoNonRaggiungonoLoSchermo)
{
    // Kept outside the screen, since it is read after the screen has been deleted.
    struct Stato {
        bool distrutta = false;
        int slot = 0;   // slots of the screen run after its own part went
        int eventi = 0; // events a helper's filter heard then
    };
    // Stands for a helper object that watches a screen's controls. It counts only the loss of
    // focus and the hiding that arrive once the screen's own part is gone.
    struct Ascolta : QObject {
        Stato *stato;
        explicit Ascolta(Stato *s) : stato(s) {}
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (stato->distrutta && (e->type() == QEvent::FocusOut || e->type() == QEvent::Hide))
                ++stato->eventi;
            return false;
        }
    };
    struct Distrutta : Prova {
        Stato *stato;
        explicit Distrutta(Stato *s) : stato(s)
        {
            connect(box, &QLineEdit::editingFinished, this, [this] {
                if (stato->distrutta) ++stato->slot;
            });
            auto *ascolta = new Ascolta(s);
            // As a child of the screen the helper is deleted along with the controls, after the
            // derived destructor, so it is still alive when the first of those events could
            // arrive.
            ascolta->setParent(this);
            box->installEventFilter(ascolta);
            installEventFilter(ascolta);
        }
        // The most derived destructor runs first, so the flag is up before the base class and the
        // child controls are taken down.
        ~Distrutta() override { stato->distrutta = true; }
    };
    Stato stato;
    auto *p = new Distrutta(&stato);
    p->impostaPiazzamento(Schermata::Piazzamento::Libera);
    testapp::attiva(*p);
    p->box->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), p->box);
    // Leaves an edit in progress, so that losing the focus has something to finish and could emit
    // editingFinished.
    p->box->insert(QStringLiteral("TESTO"));
    // Deleted while still shown and focused, without closing it first; closing would let the
    // events pass before the destructor.
    delete p;
    EXPECT_TRUE(stato.distrutta);
    EXPECT_EQ(stato.slot, 0) << "a slot of the screen ran after its own part was destroyed";
    EXPECT_EQ(stato.eventi, 0) << "a helper's filter heard its controls go";
}

TEST(CambiaValutaVideo, F7AlternaLireEdEuro)
{
    gCodLire = QStringLiteral("ITL");
    gCodEuro = QStringLiteral("EUR");
    gCodBase = QStringLiteral("EUR");
    // 118 is the code of F7. The result says whether the key was used, as 119 shows by returning
    // false and leaving the currency unchanged.
    EXPECT_TRUE(CambiaValutaVideo(118));
    EXPECT_EQ(gCodBase, QStringLiteral("ITL"));
    EXPECT_TRUE(CambiaValutaVideo(118));
    EXPECT_EQ(gCodBase, QStringLiteral("EUR"));
    // From a currency that is neither of the two, the switch goes to lire first.
    gCodBase = QStringLiteral("USD");
    EXPECT_TRUE(CambiaValutaVideo(118));
    EXPECT_EQ(gCodBase, QStringLiteral("ITL"));
    EXPECT_FALSE(CambiaValutaVideo(119));
    EXPECT_EQ(gCodBase, QStringLiteral("ITL"));
}

// Placement round trips through the main INI file.
class PiazzamentoTest : public ::testing::Test
{
  protected:
    // Reads the file directly, so a check sees what was really written and not what a screen
    // remembers.
    QString chiave(const QString &sezione, const QString &k) const
    {
        return ini::readString(inst.ini, sezione, k);
    }
    testsupport::Installazione inst;
};

TEST_F(PiazzamentoTest, PosizioneEDimensioneTornanoComeLasciate)
{
    const QRect display = DisplayTwips();
    {
        // The first screen is destroyed at the end of this block, so the second can know the
        // geometry only from the file.
        Prova p;
        p.impostaPiazzamento(Schermata::Piazzamento::Memorizzata);
        p.show();
        ImpostaGeometriaTwips(p, {1500, 1200, 6000, 4500});
        p.reject();
    }
    EXPECT_EQ(chiave(QStringLiteral("Prova"), QStringLiteral("WSTATE")), QStringLiteral("0"));
    EXPECT_EQ(chiave(QStringLiteral("Prova"), QStringLiteral("POSX")), QStringLiteral("1500"));
    EXPECT_EQ(chiave(QStringLiteral("Prova"), QStringLiteral("DIMX")), QStringLiteral("6000"));
    Prova p;
    p.impostaPiazzamento(Schermata::Piazzamento::Memorizzata);
    p.show();
    const Geometria g = GeometriaTwips(p);
    EXPECT_EQ(g.left, 1500);
    // The stored top is kept only if the whole height fits. On a display 5400 twips high, 5400 -
    // 4500 = 900 would replace 1200; on a taller one 1200 stands.
    EXPECT_EQ(g.top, std::min(1200L, static_cast<long>(display.height()) - 4500));
    EXPECT_EQ(g.width, 6000);
    EXPECT_EQ(g.height, 4500);
}

TEST_F(PiazzamentoTest, MassimizzataRiapreMassimizzataETieneLeMisureNormali)
{
    {
        Prova p;
        p.impostaPiazzamento(Schermata::Piazzamento::Memorizzata);
        p.show();
        ImpostaGeometriaTwips(p, {1500, 1200, 6000, 4500});
        p.reject();
    }
    // The first pass closes maximised and stores state 2. The second reopens that way, is
    // minimised and closed, and must still leave 2: a screen never comes back minimised here. Both
    // keep the normal measures, 6000 wide at 1500, not those of the enlarged window.
    for (auto stato : {Qt::WindowMaximized, Qt::WindowMinimized}) {
        Prova p;
        p.impostaPiazzamento(Schermata::Piazzamento::Memorizzata);
        p.show();
        p.setWindowState(stato);
        p.reject();
        EXPECT_EQ(chiave(QStringLiteral("Prova"), QStringLiteral("WSTATE")), QStringLiteral("2"));
        EXPECT_EQ(chiave(QStringLiteral("Prova"), QStringLiteral("DIMX")), QStringLiteral("6000"));
        EXPECT_EQ(chiave(QStringLiteral("Prova"), QStringLiteral("POSX")), QStringLiteral("1500"));
    }
    Prova p;
    p.impostaPiazzamento(Schermata::Piazzamento::Memorizzata);
    // Set to the screen itself just to have a value to look for: a normal placement under the
    // opener would clear it on showing.
    gFormChiamante = &p;
    p.show();
    EXPECT_TRUE(p.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(gFormChiamante.data(), &p) << "a maximised restore leaves the opener reference set";
    gFormChiamante = nullptr;
}

TEST_F(PiazzamentoTest, BordoFissoNonSalvaNeRipristinaLaDimensione)
{
    // Written beforehand so that the two halves can be told apart: the position is to be used, the
    // width ignored.
    ini::writeString(inst.ini, QStringLiteral("Fissa"), QStringLiteral("DIMX"), QStringLiteral("7000"));
    ini::writeString(inst.ini, QStringLiteral("Fissa"), QStringLiteral("POSX"), QStringLiteral("300"));
    ini::writeString(inst.ini, QStringLiteral("Fissa"), QStringLiteral("POSY"), QStringLiteral("300"));
    Prova p(QStringLiteral("Fissa"));
    p.impostaBordoSchermata(Bordo::Dialogo);
    p.impostaPiazzamento(Schermata::Piazzamento::Memorizzata);
    ImpostaGeometriaTwips(p, {0, 0, 3000, 2000});
    p.show();
    // The width stays at the 3000 set in code while the left edge moves from 0 to the stored 300.
    EXPECT_EQ(GeometriaTwips(p).width, 3000);
    EXPECT_EQ(GeometriaTwips(p).left, 300);
    p.reject();
    // Had the closing saved the size, 3000 would have replaced 7000.
    EXPECT_EQ(chiave(QStringLiteral("Fissa"), QStringLiteral("DIMX")), QStringLiteral("7000"));
}

TEST_F(PiazzamentoTest, UnaChiusuraRiscriveIlFileUnaVoltaESoloSeQualcosaCambia)
{
    // A full disk makes every rewrite tried a message: one per closing that moved the screen,
    // none for a closing that left everything as stored.
    std::vector<Avviso> detti;
    // This global hook is called when a write fails. It refers to a local vector, so it must be
    // cleared before the test returns.
    gChiediScrittura = [&](const Avviso &a) {
        detti.push_back(a);
        return vb::vbOK;
    };
    // Runs a first closing while the disk still accepts writes and keeps the resulting bytes as
    // the reference for both cases.
    const QByteArray prima = [&] {
        Prova p;
        p.impostaPiazzamento(Schermata::Piazzamento::Memorizzata);
        p.show();
        ImpostaGeometriaTwips(p, {1500, 1200, 6000, 4500});
        p.reject();
        QFile f(inst.ini);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    struct Caso {
        const char *nome;
        Geometria geometria;
        std::size_t messaggi;
    };
    const Caso casi[] = {
        {"spostata e ridimensionata", {900, 600, 7000, 5000}, 1},
        {"lasciata com'era", {1500, 1200, 6000, 4500}, 0},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        detti.clear();
        {
            // The disk is full only inside this block, and the screen, declared later, is
            // destroyed before the space comes back.
            testsupport::DiscoPieno pieno(QFileInfo(inst.ini).path());
            Prova p;
            p.impostaPiazzamento(Schermata::Piazzamento::Memorizzata);
            p.show();
            ImpostaGeometriaTwips(p, c.geometria);
            p.reject();
        }
        EXPECT_EQ(detti.size(), c.messaggi);
        QFile f(inst.ini);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Holds in both cases: a rewrite that failed must leave the old file whole, byte for byte.
        EXPECT_EQ(f.readAll(), prima);
    }
    gChiediScrittura = nullptr;
}

TEST_F(PiazzamentoTest, LarghezzaOltreIlDisplayTagliataEPosizioneNegativaCentra)
{
    const QRect display = DisplayTwips();
    ini::writeString(inst.ini, QStringLiteral("Prova"), QStringLiteral("DIMX"),
                     QString::number(display.width() + 5000));
    ini::writeString(inst.ini, QStringLiteral("Prova"), QStringLiteral("DIMY"), QStringLiteral("3000"));
    ini::writeString(inst.ini, QStringLiteral("Prova"), QStringLiteral("POSX"), QStringLiteral("-1"));
    ini::writeString(inst.ini, QStringLiteral("Prova"), QStringLiteral("POSY"), QStringLiteral("-1"));
    Prova p;
    p.impostaPiazzamento(Schermata::Piazzamento::Memorizzata);
    p.show();
    const Geometria g = GeometriaTwips(p);
    // The tolerance of 15 twips is one pixel, the rounding that a conversion to pixels and back
    // can introduce.
    EXPECT_NEAR(g.width, display.width(), 15);
    EXPECT_NEAR(g.left, 0, 15);
    // A stored -1 stands for no position and centres the screen: on a display 11520 twips high the
    // top is (11520 - 3000) / 2 = 4260.
    EXPECT_NEAR(g.top, (display.height() - 3000) / 2, 15);
}

TEST_F(PiazzamentoTest, UnaFinestraCentrataLargaQuantoLAreaViEntraTutta)
{
    // Centring counts the display a little wider than it is: a window as wide as the area would
    // start a few pixels in and end past the right edge.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    Prova p;
    p.impostaPiazzamento(Schermata::Piazzamento::Centrata);
    // Half the height keeps the vertical side clear of any limit, so a failure can only come from
    // the width.
    p.resize(area.width(), area.height() / 2);
    p.show();
    EXPECT_TRUE(area.contains(p.frameGeometry()))
        << p.frameGeometry().x() << "+" << p.frameGeometry().width();
}

TEST_F(PiazzamentoTest, SenzaPosizioneMemorizzataApreSottoIlChiamante)
{
    Prova apritore(QStringLiteral("Apritore"));
    apritore.impostaPiazzamento(Schermata::Piazzamento::Libera);
    apritore.show();
    ImpostaGeometriaTwips(apritore, {1500, 1500, 7000, 5000});
    // Memorizzata with nothing stored for this screen must behave exactly as SottoChiamante does.
    for (auto piazzamento : {Schermata::Piazzamento::SottoChiamante, Schermata::Piazzamento::Memorizzata}) {
        // Set at each pass because showing the new screen uses up the reference, as the last check
        // of the loop confirms.
        gFormChiamante = &apritore;
        Prova p(QStringLiteral("Nuova"));
        p.impostaPiazzamento(piazzamento);
        p.show();
        const int cornice = apritore.frameGeometry().height() - apritore.height();
        // The new screen starts just below the opener's title bar: with 30 pixels of frame, 1500 +
        // 30 * 15 - 90 = 1860. Across, it is shifted by half the side borders: with 8 pixels, 1500
        // + 8 * 15 / 2 = 1560.
        EXPECT_NEAR(GeometriaTwips(p).top, 1500 + cornice * 15 - 90, 15);
        const int bordi = apritore.frameGeometry().width() - apritore.width();
        EXPECT_NEAR(GeometriaTwips(p).left, 1500 + bordi * 15 / 2, 15);
        EXPECT_TRUE(gFormChiamante.isNull());
    }
}

TEST_F(PiazzamentoTest, DimensioneMinimaUnaCorrezionePerVolta)
{
    Prova p;
    p.impostaPiazzamento(Schermata::Piazzamento::Libera);
    p.show();
    ImpostaGeometriaTwips(p, {0, 0, 3000, 2000});
    long minL = 6000, minA = 4000;
    // One call corrects one dimension, the width first: 3000 x 2000 becomes 6000 x 2000, and only
    // the second call brings the height to 4000.
    DimensioneMinima(p, minL, minA);
    EXPECT_NEAR(GeometriaTwips(p).width, 6000, 15);
    EXPECT_NEAR(GeometriaTwips(p).height, 2000, 15);
    DimensioneMinima(p, minL, minA);
    EXPECT_NEAR(GeometriaTwips(p).height, 4000, 15);

    const QRect display = DisplayTwips(&p);
    // The limits are passed as variables because the function can lower them: a minimum wider than
    // the display comes back as the display's width.
    long troppo = display.width() + 1000;
    DimensioneMinima(p, troppo, minA);
    EXPECT_EQ(troppo, display.width());
}

TEST_F(PiazzamentoTest, MisureMemorizzateSottoIlMinimoCorretteInEntrambeLeDimensioni)
{
    // The pairs cover both sides too small, only the height, and only the width. One correction at
    // a time would leave the first pair half done.
    for (const auto &[dimx, dimy] :
         {std::pair{"2000", "1500"}, std::pair{"8000", "1500"}, std::pair{"2000", "6000"}}) {
        ini::writeString(inst.ini, QStringLiteral("Prova"), QStringLiteral("DIMX"),
                         QString::fromLatin1(dimx));
        ini::writeString(inst.ini, QStringLiteral("Prova"), QStringLiteral("DIMY"),
                         QString::fromLatin1(dimy));
        ini::writeString(inst.ini, QStringLiteral("Prova"), QStringLiteral("POSX"), QStringLiteral("300"));
        ini::writeString(inst.ini, QStringLiteral("Prova"), QStringLiteral("POSY"), QStringLiteral("300"));
        Prova p;
        p.impostaPiazzamento(Schermata::Piazzamento::Memorizzata);
        p.impostaDimensioneMinima(6000, 4000);
        p.show();
        // Lets any resizing still waiting in the event queue take place before measuring.
        QApplication::processEvents();
        const Geometria g = GeometriaTwips(p);
        EXPECT_GE(g.width, 6000 - 15) << dimx << "x" << dimy;
        EXPECT_GE(g.height, 4000 - 15) << dimx << "x" << dimy;
        p.reject();
        // The corrected height must also be what the closing saves, or the next opening would
        // start from the small one again.
        EXPECT_GE(chiave(QStringLiteral("Prova"), QStringLiteral("DIMY")).toLong(), 4000 - 15)
            << dimx << "x" << dimy;
    }
}

// The screen values are held at 32767 twips on displays wider or taller than that (about 2200
// pixels): centring then goes by the display itself, not by the ceiling.
TEST_F(PiazzamentoTest, CentraSulloSchermoAncheOltreIlLimiteDeiValoriSchermo)
{
    const QRect display = DisplayTwips();
    const struct {
        std::int16_t larghezza, altezza;
        long left, top;
    } casi[] = {
        {static_cast<std::int16_t>(display.width() + 120), static_cast<std::int16_t>(display.height() + 120),
         (display.width() + 120 - 3000) / 2, (display.height() + 120 - 2000) / 2},
        {32767, 32767, (display.width() + 120 - 3000) / 2, (display.height() + 120 - 2000) / 2},
    };
    // These globals serve every screen, so the values found here are put back at the end.
    const std::int16_t primaL = gLarghezzaSchermo, primaA = gAltezzaSchermo;
    for (const auto &c : casi) {
        gLarghezzaSchermo = c.larghezza;
        gAltezzaSchermo = c.altezza;
        Prova p;
        p.impostaPiazzamento(Schermata::Piazzamento::Libera);
        p.show();
        ImpostaGeometriaTwips(p, {0, 0, 3000, 2000});
        CentraForm(p);
        EXPECT_NEAR(GeometriaTwips(p).left, c.left, 15) << c.larghezza;
        EXPECT_NEAR(GeometriaTwips(p).top, c.top, 15) << c.altezza;
    }
    gLarghezzaSchermo = primaL;
    gAltezzaSchermo = primaA;
}

TEST(IntestazioniGriglia, ClickSullIntestazioneLontanoDaiBordi)
{
    // Each column is a left edge and a width, so the second runs from 1000 to 2500, and the header
    // is 300 twips high. A click 30 twips past the left edge or 40 before the right one is left to
    // column resizing, while 40 past the left edge counts.
    const std::vector<ColonnaFlex> colonne = {{0, 1000}, {1000, 1500}};
    const struct {
        const char *nome;
        double x, y;
        bool atteso;
    } casi[] = {
        {"centro colonna", 1700, 100, true},     {"30 twips dal bordo sinistro", 1030, 100, false},
        {"40 twips dal bordo", 1040, 100, true}, {"vicino al bordo destro", 2460, 100, false},
        {"nelle righe", 1700, 400, false},       {"oltre l'ultima colonna", 3000, 100, true},
    };
    for (const auto &c : casi)
        EXPECT_EQ(ClickIntestazioneFlex(300, colonne, c.x, c.y), c.atteso) << c.nome;

    // The third value says whether the column can be resized. Only then is the strip near its edge
    // excluded: 950 is refused in a column ending at 1000, while 1010, just inside the fixed one,
    // is accepted.
    const std::vector<ColonnaTdb> tdb = {{0, 1000, true}, {1000, 1000, false}};
    EXPECT_TRUE(ClickIntestazioneTdb(-1, tdb, 0, 500));
    EXPECT_FALSE(ClickIntestazioneTdb(-1, tdb, 0, 950));
    EXPECT_TRUE(ClickIntestazioneTdb(-1, tdb, 1, 1010)) << "a column that cannot be resized";
    EXPECT_FALSE(ClickIntestazioneTdb(2, tdb, 0, 500)) << "a data row";
    EXPECT_TRUE(ClickIntestazioneTdb(-1, tdb, -3, 500)) << "a negative column counts as the first";
}

TEST(Clessidra, AccesaEPoiSpentaPerTutti)
{
    ClessidraOn();
    ClessidraOn();
    EXPECT_TRUE(forms::hourglassShown());
    // Turning it on is not counted: a single Off ends any number of Ons.
    ClessidraOff();
    EXPECT_FALSE(forms::hourglassShown());
}

// Two screens side by side in the main window's area, each with its own "&USCITA": a letter is
// the active screen's, as the desktop gives it (another screen's controls do not take it), so the
// one "&USCITA" of the screen acts at once, and the other screen's stays as it was.
TEST(LettereNellArea, UnaLetteraEDelloSchermoAttivoNonDellAltroNellArea)
{
    testsupport::Installazione inst;
    QMainWindow finestra;
    auto *area = new QMdiArea(&finestra);
    finestra.setCentralWidget(area);
    // Plain pointers are enough, since each screen passes to its subwindow and everything ends
    // with the main window.
    std::array<Prova *, 2> schermi{new Prova(QStringLiteral("Primo")), new Prova(QStringLiteral("Secondo"))};
    std::array<QMdiSubWindow *, 2> sotto{};
    for (std::size_t i = 0; i < schermi.size(); ++i) {
        schermi[i]->impostaPiazzamento(Schermata::Piazzamento::Libera);
        sotto[i] = area->addSubWindow(schermi[i]);
    }
    testapp::attiva(finestra);
    for (std::size_t i = 0; i < schermi.size(); ++i) {
        sotto[i]->show();
        schermi[i]->show();
    }
    for (std::size_t attivo = 0; attivo < schermi.size(); ++attivo) {
        SCOPED_TRACE(attivo);
        area->setActiveSubWindow(sotto[attivo]);
        schermi[attivo]->box->setFocus();
        QApplication::processEvents();
        // Taken before the key because it differs by pass: 0 in the first, 1 in the second, when
        // the other screen has already had its own press.
        const int prima = schermi[1 - attivo]->uscite;
        // Sent to the top window, not to a control, so that the choice between the two buttons
        // sharing the letter is really made.
        QTest::keyClick(finestra.windowHandle(), Qt::Key_U, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return schermi[attivo]->uscite == 1; }, 5000));
        EXPECT_EQ(schermi[1 - attivo]->uscite, prima);
        // Moving the focus to the other button would be wrong too, even without pressing it.
        EXPECT_NE(QApplication::focusWidget(), schermi[1 - attivo]->uscita);
    }
}

// A menu bar item selected by a letter it shares ("&Fine" beside "&Foglio"), then another control
// acted on by its own letter ("&Nota"): the selection went with that press, and the Enter that
// follows is the focused control's, not the item's.
TEST(LettereCondivise, UnaSceltaLasciataPerUnAltroControlloNonAgisceAllInvio)
{
    testsupport::Installazione inst;
    Prova p;
    auto *barra = new QMenuBar(&p);
    p.layout()->setMenuBar(barra);
    // Shares F with the button added below, so the letter can only select the item and not run it.
    QAction *fine = barra->addAction(QStringLiteral("&Fine"));
    auto *foglio = new QPushButton(QStringLiteral("&Foglio"), &p);
    auto *nota = new QPushButton(QStringLiteral("&Nota"), &p);
    p.layout()->addWidget(foglio);
    p.layout()->addWidget(nota);
    int fini = 0, note = 0;
    QObject::connect(fine, &QAction::triggered, [&] { ++fini; });
    QObject::connect(nota, &QPushButton::clicked, [&] { ++note; });
    p.impostaPiazzamento(Schermata::Piazzamento::Libera);
    testapp::attiva(p);
    p.box->setFocus();
    QApplication::processEvents();
    QTest::keyClick(p.windowHandle(), Qt::Key_F, Qt::AltModifier);
    QApplication::processEvents();
    // Makes sure the item really is selected, otherwise the rest of the test would prove nothing.
    ASSERT_EQ(barra->activeAction(), fine);
    QTest::keyClick(p.windowHandle(), Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return note == 1; }, 5000));
    QWidget *fuoco = QApplication::focusWidget();
    // Goes to whatever holds the focus after the press, or to the screen if nothing does, as an
    // Enter from the keyboard would.
    QTest::keyClick(fuoco ? fuoco : static_cast<QWidget *>(&p), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(fini, 0);
    EXPECT_EQ(barra->activeAction(), nullptr);
}

} // namespace

// Enter held on a button that opened a menu (or a box, or another screen): its repeats reach the
// new window and act on nothing there; held in the window it was pressed in, it goes on as before.
TEST_F(TastiTest, LeRipetizioniDiUnInvioTenutoNonAgisconoNellaFinestraCheHaAperto)
{
    auto *barra = new QMenuBar(&p);
    QMenu *menu = barra->addMenu(QStringLiteral("&Stampe"));
    QAction *prima = menu->addAction(QStringLiteral("&Situazione"));
    QSignalSpy eseguita(prima, &QAction::triggered);
    // Opens the menu from inside the click, so the Enter that pressed the button is still held
    // when the popup appears.
    QObject::connect(p.uscita, &QPushButton::clicked, barra,
                     [barra, menu] { barra->setActiveAction(menu->menuAction()); });
    p.uscita->setFocus();
    const auto invio = [](QWidget *dove, bool ripetuto) {
        // Built by hand because the repeat flag has to be chosen; the first press carries false
        // and those of a held key carry true.
        QKeyEvent giu(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), ripetuto);
        QApplication::sendEvent(dove, &giu);
        QApplication::processEvents();
    };
    invio(p.uscita, false);
    ASSERT_EQ(p.uscite, 1);
    QWidget *tendina = QApplication::activePopupWidget();
    ASSERT_EQ(tendina, menu);
    // The repeats go to the popup, which now receives the keyboard, and none may run its item or
    // press the button again.
    for (int i = 0; i < 3; ++i)
        invio(tendina, true);
    EXPECT_EQ(eseguita.count(), 0) << "the held Enter ran the menu's item";
    EXPECT_EQ(p.uscite, 1);
    menu->close();
    // Held in a box of the screen itself, the repeats reach the box.
    int visti = 0;
    QObject::connect(p.box, &QLineEdit::returnPressed, &p, [&visti] { ++visti; });
    p.box->setFocus();
    invio(p.box, false);
    invio(p.box, true);
    // One press and one repeat, both heard, because the window has not changed since the key went
    // down.
    EXPECT_EQ(visti, 2);
}

// A key held down as the keyboard repeats it: a key that acts (an access letter, Enter on a button,
// a function key of the screen) acts once; a key that moves or types goes on with its repeats; Enter
// on a check box ticks nothing, held or not.
TEST_F(TastiTest, UnTastoTenutoAgisceUnaVoltaSolaEMuoveConLeRipetizioni)
{
    auto *spunta = new QCheckBox(QStringLiteral("Chiuso"), &p);
    p.layout()->addWidget(spunta);
    spunta->show();
    const struct {
        const char *nome;
        QWidget *fuoco;
        Qt::Key tasto;
        Qt::KeyboardModifiers mod;
        // Reads the effect of the key as a number, so that clicks, typed characters and cursor
        // steps can be compared in the same way.
        std::function<int()> conta;
        int attese;
    } casi[] = {
        {"Alt+U from the box", p.box, Qt::Key_U, Qt::AltModifier, [this] { return p.uscite; }, 1},
        {"Enter on the exit", p.uscita, Qt::Key_Return, Qt::NoModifier, [this] { return p.uscite; }, 1},
        {"F4 in the box", p.box, Qt::Key_F4, Qt::NoModifier, [this] { return p.tastiPropri; }, 1},
        {"Enter on the check box", spunta, Qt::Key_Return, Qt::NoModifier,
         [spunta] { return int(spunta->isChecked()); }, 0},
        {"a letter typed in the box", p.box, Qt::Key_A, Qt::NoModifier,
         [this] { return int(p.box->text().size()); }, 5},
        {"the left arrow in the box", p.box, Qt::Key_Left, Qt::NoModifier,
         [this] { return 10 - p.box->cursorPosition(); }, 5},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        // All cases share one screen, so the counters, the tick, the text and the cursor start
        // afresh each time.
        p.uscite = 0;
        p.tastiPropri = 0;
        spunta->setChecked(false);
        p.box->setText(QStringLiteral("XXXXXXXXXX"));
        p.box->setCursorPosition(10);
        // Emptied for the typed letter only, so that the length counts nothing but what the held
        // key wrote.
        if (c.tasto == Qt::Key_A) p.box->clear();
        c.fuoco->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), c.fuoco);
        testapp::TieniTasto(p.windowHandle(), c.tasto, c.mod, 4,
                            [this] { (void)QTest::qWaitFor([this] { return !p.uscita->isDown(); }); });
        EXPECT_EQ(c.conta(), c.attese);
    }
}

// A screen whose own keys take Enter whatever has the focus, with a menu bar.
class ProvaConMenu : public Prova
{
  public:
    ProvaConMenu()
    {
        barra = new QMenuBar(this);
        voce = barra->addAction(QStringLiteral("&Elenco"));
        layout()->setMenuBar(barra);
    }
    QMenuBar *barra = nullptr;
    QAction *voce = nullptr;
    int inviiPropri = 0;

  protected:
    // Declares that Enter belongs to the screen wherever the focus is, which puts it in
    // competition with the menu bar.
    bool invioDelloSchermo() const override { return true; }
    bool tastiSchermo(QKeyEvent *, int codice, int) override
    {
        // 13 is the code of Enter. Returning true uses the key up, so any Enter that gets here
        // would not reach the control.
        if (codice != 13) return false;
        ++inviiPropri;
        return true;
    }
};

// The menu bar reached by the keyboard (Alt, then the arrows) keeps its keys: Enter runs the
// item it shows selected, not the screen's own use of Enter.
class BarraDaTastiera : public TastiDi<ProvaConMenu>
{
};

TEST_F(BarraDaTastiera, InvioEsegueLaVoceEvidenziata)
{
    QSignalSpy eseguita(p.voce, &QAction::triggered);
    QTest::keyClick(p.box, Qt::Key_Alt);
    QApplication::processEvents();
    // Whether Alt alone moves the focus to the menu bar depends on the widget style, so where it
    // does not there is nothing to test.
    if (QApplication::focusWidget() != p.barra) GTEST_SKIP() << "this style does not reach the bar by Alt";
    ASSERT_EQ(p.barra->activeAction(), p.voce);
    QTest::keyClick(p.barra, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(eseguita.count(), 1) << "Enter on the bar's item did not run it";
    EXPECT_EQ(p.inviiPropri, 0) << "the screen took the bar's Enter";
}
