/*
 * Exercises the main window's start-up and its dispatch by screen code: which menus show, which
 * child screen opens, how large the window is, what is written to the INI file and when the
 * program ends. A test prepares globals, INI keys and the callbacks in Servizi(), builds a Startup
 * from a start code, a failure flag and a command line, then loads it with Carica or with
 * CaricaFinestra followed by CaricaDati. Menu clicks and activations come after the load, except
 * where a test fires them during the file opening on purpose. Exit codes collect in inst.uscite,
 * so a test goes on after the program has "ended" and can check that it ended once, with 0.
 * Globals and services are shared by the whole process, which is why the fixture resets some of
 * them around each test.
 */
#include "app/Startup.h"
#include "app/AvvioIniziale.h"
#include "app/Servizi.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"
#include "platform/ini/IniFile.h"
#include "support/AreaMdi.h"
#include "support/BoxVeri.h"
#include "support/FakeLauncher.h"
#include "support/ScriptedDialogs.h"
#include "ui/RegistroSchermi.h"
#include "ui/Schermata.h"

#include "support/Eventi.h"
#include "support/Installazione.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

// GoogleTest builds a new fixture object for each test, so inst starts afresh there. Within one
// test the loops share the same inst, and those that check exits over several windows have to
// clear inst.uscite themselves.
class StartupTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // No databases, report engine or update check: the tests that need one put it in.
        Servizi() = {};
        testsupport::AreaMdiDiProva();
        // The mode is a global that a load or a menu entry can change, so a test that switched it
        // to 1 would otherwise hand it on to the next.
        gPersonalizzazione = 0;
    }
    // Puts back the program's own services whatever a test replaced, so a callback that captured a
    // test's locals is not left behind after those locals are gone. The diagnostics flag goes off
    // because a negative start code turns it on.
    void TearDown() override
    {
        gDiagnostica = false;
        Servizi() = ServiziProgramma::programma();
    }

    // True only when the exit entry and both menus are visible together. An expectation of false
    // is therefore met as soon as one of the three is hidden; it does not prove that all of them
    // are.
    bool menuVisibili(const Startup &s) const
    {
        return s.Mu_end->isVisible() && s.Mu_Base->menuAction()->isVisible() &&
               s.Mu_tipo->menuAction()->isVisible();
    }

    // Declared as a member so that it exists before SetUp runs and outlives the Startup objects,
    // which are locals of the test bodies.
    testsupport::Installazione inst;
    testsupport::FakeLauncher lanciatore;
};

// Skips subwindows without an inner widget and takes the title from the widget, not from its
// frame. Comparing the result with a one-element list checks both the title and that no other
// screen is open.
QStringList titoliFigli(const Startup &s)
{
    QStringList t;
    for (QMdiSubWindow *w : s.area()->subWindowList())
        if (w->widget()) t << w->widget()->windowTitle();
    return t;
}

// Each code from 0 to 4 gets its own window, and the dispatch is called directly, without an
// activation. The menus are checked before the call, since loading with a start screen already
// hides them.
TEST_F(StartupTest, DispatchApreLoSchermoInizialeComeFiglioMdi)
{
    const struct {
        int codice;
        const char *nome;
        bool menuDopo;
    } casi[] = {
        {0, "CkPersCl", false}, {1, "PersCliente", false}, {2, "GesPerformance", false},
        {3, "PersClAu", false}, {4, "PersPort", false},
    };
    for (const auto &c : casi) {
        Startup s(static_cast<std::int16_t>(c.codice), false, QString());
        ASSERT_TRUE(s.Carica());
        EXPECT_FALSE(menuVisibili(s)) << c.nome << ": a start screen leaves only the help menu";
        EXPECT_TRUE(s.Mu_help->menuAction()->isVisible());
        // Any value other than zero would do: it makes the reset visible, because a dispatch that
        // left the client alone would still show 77.
        gCodCliente = 77;
        s.Mu_PersPort_Click(c.codice);
        EXPECT_EQ(gCodCliente, 0) << c.nome << ": the dispatch clears the current client";
        ASSERT_NE(s.schermoAperto(c.codice), nullptr) << c.nome;
        EXPECT_EQ(s.schermoAperto(c.codice)->objectName(), QString::fromLatin1(c.nome));
        EXPECT_EQ(titoliFigli(s), QStringList{TitoloSchermo(*SchermoIniziale(c.codice))}) << c.nome;
        // A second activation brings the same window forward instead of opening another.
        s.Mu_PersPort_Click(c.codice);
        EXPECT_EQ(s.area()->subWindowList().size(), 1) << c.nome;
        EXPECT_TRUE(inst.uscite.empty()) << c.nome;
    }
}

// Code 9 is the menu mode: the dispatch opens no child and does not end the program, it leaves the
// window waiting with its menus shown. Many tests below start from it for that reason.
TEST_F(StartupTest, Codice9AttendeConTuttiIMenu)
{
    Startup s(9, false, QString());
    ASSERT_TRUE(s.Carica());
    s.Mu_PersPort_Click(9);
    EXPECT_TRUE(menuVisibili(s));
    EXPECT_TRUE(s.area()->subWindowList().isEmpty());
    EXPECT_TRUE(inst.uscite.empty());
}

// The check opened from "Funzioni" brings its own menus: the main window's go, so that their
// access keys do not take the check's.
TEST_F(StartupTest, ControlloDalMenuNascondeIMenuPrincipali)
{
    // Starting with 9 makes the menus visible first, so their absence after code 0 is the work of
    // the dispatch and not of the load.
    Startup s(9, false, QString());
    ASSERT_TRUE(s.Carica());
    s.Mu_PersPort_Click(9);
    ASSERT_TRUE(menuVisibili(s));
    s.Mu_PersPort_Click(0);
    ASSERT_NE(s.schermoAperto(0), nullptr);
    EXPECT_FALSE(menuVisibili(s));
    EXPECT_TRUE(s.Mu_help->menuAction()->isVisible());
    EXPECT_TRUE(inst.uscite.empty());
}

// 7 is neither a start screen (0 to 4) nor the menu mode (9). The load still succeeds and shows
// the menus; the end comes with the first activation, with exit code 0, and by then ExeVersion has
// been written.
TEST_F(StartupTest, AltroCodiceCaricaIMenuEChiudeIlProgrammaAllaPrimaAttivazione)
{
    Startup s(7, false, QString());
    ASSERT_TRUE(s.Carica());
    EXPECT_TRUE(menuVisibili(s));
    testapp::attivaSenzaMostrare(s);
    EXPECT_EQ(inst.uscite, std::vector<int>{0});
    EXPECT_FALSE(inst.impostazione(QStringLiteral("ExeVersion")).isEmpty());
}

// Two activations of the same window differ only in the current client. With client 5 no screen
// opens, yet gProvenienza becomes 70; with client 0 the activation goes on to open the start
// screen.
TEST_F(StartupTest, AttivazioneSenzaClienteRipeteIlDispatchConClienteNo)
{
    Startup s(0, false, QString());
    ASSERT_TRUE(s.Carica());
    gCodCliente = 5;
    testapp::attivaSenzaMostrare(s);
    EXPECT_EQ(s.schermoAperto(0), nullptr);
    EXPECT_EQ(gProvenienza, 70);
    gCodCliente = 0;
    testapp::attivaSenzaMostrare(s);
    EXPECT_NE(s.schermoAperto(0), nullptr);
}

// Coming back from another program is not an activation within the program: the window keeps
// the state and size the user gave it (the menu-mode window stays maximised).
TEST_F(StartupTest, RitornoDaUnAltroProgrammaNonRipeteIlDispatch)
{
    Startup s(9, false, QString());
    ASSERT_TRUE(s.Carica());
    // The first activation is spent here, because the rule about returning from another program
    // applies only to a window that has already been activated once.
    testapp::attivaSenzaMostrare(s);
    s.showMaximized();
    ASSERT_TRUE(s.isMaximized());

    // The signals are emitted by hand, so the test does not depend on a real change of focus
    // between programs. The pair stands for leaving the program and coming back to it.
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    // Serves as a marker: a dispatch run by an activation sets 70, so a 0 that survives shows that
    // none ran.
    gProvenienza = 0;
    testapp::attivaSenzaMostrare(s);
    EXPECT_TRUE(s.isMaximized()) << "back from another program";
    EXPECT_EQ(gProvenienza, 0) << "back from another program";

    // No further change of application state comes before this one. The return from outside
    // excuses a single activation, and the next is handled as usual.
    testapp::attivaSenzaMostrare(s);
    EXPECT_EQ(gProvenienza, 70) << "an activation within the program still runs the dispatch";
    EXPECT_TRUE(s.isMaximized()) << "the dispatch leaves a maximised window maximised";

    // A message box of the load that came and went before the first activation changes nothing.
    Startup iniziale(0, false, QString());
    ASSERT_TRUE(iniziale.Carica());
    // The window has not been activated yet, so going inactive must not use up its first
    // activation: without that, the start screen for code 0 would never open.
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    testapp::attivaSenzaMostrare(iniziale);
    EXPECT_NE(iniziale.schermoAperto(0), nullptr);
}

// A real message box over the maximised main window: the activation that hands the window back
// after it re-runs nothing (no dispatch, no restore of the start size); a later one still does.
TEST_F(StartupTest, LAttivazioneCheSegueUnBoxNonRipeteIlDispatch)
{
    testsupport::BoxVeri veri;
    Startup s(9, false, QString());
    ASSERT_TRUE(s.Carica());
    testapp::attiva(s);
    ASSERT_TRUE(s.isActiveWindow());
    s.showMaximized();
    QApplication::processEvents();
    ASSERT_TRUE(s.isMaximized());

    bool chiuso = false;
    // Queued before the box opens because MsgBox does not return until it is answered; the timer
    // fires inside the box's own event loop and presses OK there. The chiuso flag then proves that
    // a real QMessageBox was the active modal widget.
    QTimer::singleShot(0, [&chiuso] {
        if (auto *b = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            b->button(QMessageBox::Ok)->click();
            chiuso = true;
        }
    });
    // The activation above has already run the dispatch, so the marker is cleared again before the
    // box is shown.
    gProvenienza = 0;
    forms::MsgBox(QStringLiteral("PROVA"));
    ASSERT_TRUE(chiuso);
    QApplication::processEvents();
    // Where the window system has not activated the window again by now, it does it next.
    if (!s.isActiveWindow()) testapp::attivaSenzaMostrare(s);
    QApplication::processEvents();
    EXPECT_TRUE(s.isMaximized());
    EXPECT_EQ(gProvenienza, 0) << "the activation after the box re-runs nothing";
    EXPECT_TRUE(s.area()->subWindowList().isEmpty());

    testapp::attivaSenzaMostrare(s);
    EXPECT_EQ(gProvenienza, 70) << "an activation that follows no box still runs the dispatch";
}

// The command line carries the operator and a start code separated by a bar. With "OP|-1" the
// negative code turns gDiagnostica on and the start code becomes 9, so the load ends in the menu
// mode with the menus visible.
TEST_F(StartupTest, CodiceNegativoAccendeLaDiagnosticaECarica9)
{
    testsupport::ScriptedDialogs d;
    for (int i = 0; i < 3; ++i)
        d.answer(forms::vbOK);
    const EsitoAvvio esito = InizializzaAvvio(QStringLiteral("OP|-1"), 12000, 9000);
    EXPECT_TRUE(gDiagnostica);
    EXPECT_EQ(esito.schermoIniziale, 9);
    // The three fields of the result are the constructor's arguments in the same order, so this
    // test joins the command line stage to the window stage.
    Startup s(esito.schermoIniziale, esito.avvioFallito, esito.rigaComando);
    ASSERT_TRUE(s.Carica());
    EXPECT_EQ(d.lastBox().prompt, QStringLiteral("non OK>False< "));
    EXPECT_TRUE(menuVisibili(s));
}

// The second constructor argument says that the start-up has failed. Carica then shows the product
// dialog, ends with code 0 and returns false before ExeVersion is written.
TEST_F(StartupTest, SenzaFileIniMostraIlProduttoreEFinisce)
{
    testsupport::ScriptedDialogs d;
    // The handler is registered under the bare class name, while modalsShown reports the name with
    // its namespace. Accepting at once keeps the modal dialog from waiting for a user.
    d.onModal(QStringLiteral("InfVelta"), [](QDialog &) { return QDialog::Accepted; });
    Startup s(9, true, QString());
    EXPECT_FALSE(s.Carica());
    EXPECT_EQ(d.modalsShown(), std::vector<QString>{QStringLiteral("nivaro::InfVelta")});
    EXPECT_EQ(inst.uscite, std::vector<int>{0});
    EXPECT_TRUE(inst.impostazione(QStringLiteral("ExeVersion")).isEmpty()) << "nothing is written";
}

TEST_F(StartupTest, DatabaseOperativoNonApertoFinisceSubito)
{
    // The opening itself reports failure and shows nothing, so no scripted dialogs are needed:
    // Carica must return false and record one exit with 0.
    Servizi().apriDataBase = [](QLabel *) { return false; };
    Startup s(9, false, QString());
    EXPECT_FALSE(s.Carica());
    EXPECT_EQ(inst.uscite, std::vector<int>{0});
}

// A start the files refuse takes back the folders it made in the shared base folder, and only
// those: a folder that was there before stays, and so does one that holds a file.
TEST_F(StartupTest, AvvioRifiutatoToglieLeCartelleVuoteCheHaCreato)
{
    const QString base = inst.cartella() + QStringLiteral("base/");
    // The paths are relative to the base folder. In the second row save was there and only OP1
    // inside it is new, so save stays and save/OP1 goes. In the fourth row a file lands in
    // save/OP1, so that folder stays although the start made it, while the empty temp is removed.
    const struct {
        const char *nome;
        QStringList primaDellAvvio; // folders there before the start
        QString fileDurante;        // written while the files are being opened
        QStringList restano, vanno;
    } casi[] = {
        {"nessuna prima", {}, {}, {}, {"save", "temp"}},
        {"save c'era", {"save"}, {}, {"save"}, {"save/OP1", "temp"}},
        {"temp c'era con un file", {"temp"}, "temp/lavoro.txt", {"temp"}, {"save"}},
        {"un file nella cartella creata", {}, "save/OP1/copia.txt", {"save/OP1"}, {"temp"}},
    };
    // The program's own opening is kept here because the callback below wraps it: it first drops
    // the file of the row, then lets the real opening refuse.
    const auto apriVero = ServiziProgramma::programma().apriDataBase;
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        // The previous row may have left folders on purpose; without this cleaning they would
        // count as already there before the next start.
        QDir(base + "save").removeRecursively();
        QDir(base + "temp").removeRecursively();
        for (const QString &cartella : c.primaDellAvvio)
            ASSERT_TRUE(QDir().mkpath(base + cartella));
        // The book is not there: the opening refuses, and the user gives up.
        Servizi().apriDataBase = [&](QLabel *etichetta) {
            if (!c.fileDurante.isEmpty()) inst.scrivi(QStringLiteral("base/") + c.fileDurante, "x");
            return apriVero(etichetta);
        };
        testsupport::ScriptedDialogs d;
        // The refused opening offers Retry and Cancel. Cancel gives up at once, so exactly one box
        // is expected.
        d.answer(forms::vbCancel);
        inst.uscite.clear();
        Startup s(9, false, QString());
        // The load is split to look at the folders between its halves. The first half makes
        // save/OP1 and temp, and the two assertions after it make sure that a folder missing later
        // was removed and not simply never made.
        ASSERT_TRUE(s.CaricaFinestra());
        ASSERT_TRUE(QFileInfo(base + "save/OP1").isDir());
        ASSERT_TRUE(QFileInfo(base + "temp").isDir());
        EXPECT_FALSE(s.CaricaDati());
        EXPECT_EQ(inst.uscite, std::vector<int>{0});
        ASSERT_EQ(d.boxes().size(), 1u);
        EXPECT_EQ(d.lastBox().buttons, forms::vbRetryCancel);
        for (const QString &cartella : c.restano)
            EXPECT_TRUE(QFileInfo(base + cartella).isDir()) << cartella.toStdString();
        for (const QString &cartella : c.vanno)
            EXPECT_FALSE(QFileInfo(base + cartella).exists()) << cartella.toStdString();
        if (!c.fileDurante.isEmpty()) {
            EXPECT_TRUE(QFileInfo(base + c.fileDurante).isFile());
        }
        EXPECT_TRUE(QFileInfo(base).isDir());
    }
}

// An operator code that cannot name a folder of its own ends the start-up with a box that names the
// setting: no file is opened, neither a folder of his nor the base folder's own, and no folder made.
TEST_F(StartupTest, CodiceOperatoreNonValidoFinisceSenzaAprireFile)
{
    // One code with a dot, one with a space and one that would climb out of the base folder. None
    // consists of just letters, digits and underscores, which is the rule the box states.
    for (const char *codice : {"J.DOE", "JO AN", "../X"}) {
        SCOPED_TRACE(codice);
        ini::writeString(inst.ini, QStringLiteral("BASE"), QStringLiteral("OPERATORE"),
                         QString::fromLatin1(codice));
        // Set by the opening callback, so a false at the end shows that the load stopped before it
        // reached the files.
        bool aperto = false;
        Servizi().apriDataBase = [&](QLabel *) {
            aperto = true;
            return true;
        };
        testsupport::ScriptedDialogs d;
        d.answer(forms::vbOK);
        inst.uscite.clear();
        // Lists the folders at every depth below the installation. The iterator promises no order,
        // so the list is sorted before the two snapshots are compared.
        const auto cartelle = [&] {
            QStringList c;
            for (QDirIterator it(inst.cartella(), QDir::Dirs | QDir::NoDotAndDotDot,
                                 QDirIterator::Subdirectories);
                 it.hasNext();)
                c << it.next();
            c.sort();
            return c;
        };
        // Taken before the window is built, so a folder made by the constructor would be noticed
        // as well as one made by the load.
        const QStringList prima = cartelle();
        Startup s(9, false, QString());
        EXPECT_FALSE(s.Carica());
        EXPECT_FALSE(aperto);
        EXPECT_EQ(inst.uscite, std::vector<int>{0});
        ASSERT_EQ(d.boxes().size(), 1u);
        EXPECT_EQ(d.lastBox().prompt,
                  QStringLiteral("CODICE OPERATORE NON VALIDO: ") + QString::fromLatin1(codice) +
                      QStringLiteral("\nIl codice operatore può contenere solo lettere, cifre "
                                     "e \"_\"\nIndicarlo nella voce OPERATORE della sezione "
                                     "[BASE] di ") +
                      QDir::toNativeSeparators(inst.ini) + QStringLiteral("\nIl programma termina."));
        EXPECT_EQ(d.lastBox().icon, forms::vbCritical);
        // The load must stop before these paths are worked out: a path left set could lead later
        // code to a folder that belongs to no valid operator.
        for (const QString &p : {gPathDbDati, gPathDbVisite, gPathDbWork, gPathWorkOper})
            EXPECT_EQ(p, QString());
        EXPECT_EQ(cartelle(), prima) << "no folder made";
    }
}

TEST_F(StartupTest, MotoreStampeNonDisponibileAvvisaEProsegue)
{
    // The return type is written out because a body that only throws would be deduced as void. The
    // exception has to be caught inside the load, which warns with a box and still succeeds:
    // printing is optional, unlike the database.
    Servizi().apriMotoreStampa = []() -> std::int16_t { throw std::runtime_error("assente"); };
    testsupport::ScriptedDialogs d;
    d.answer(forms::vbOK);
    Startup s(9, false, QString());
    EXPECT_TRUE(s.Carica());
    EXPECT_EQ(d.lastBox().prompt, QStringLiteral("ERRORE NELLA GESTIONE STAMPE"));
}

TEST_F(StartupTest, CaptionOperatoreEDatiDelCaricamento)
{
    Startup s(9, false, QString());
    ASSERT_TRUE(s.Carica());
    // The caption is the operator code in parentheses, the same OP1 that names the operator's
    // folder under save.
    EXPECT_EQ(s.windowTitle(), QStringLiteral("(OP1)"));
    EXPECT_EQ(gUtenteWindows, QStringLiteral("rossi"));
}

TEST_F(StartupTest, EsponiMancanteScriveNOENascondeSituazioneCliente)
{
    // A null valore means that the key is missing: the load then writes NO and hides the entry.
    // The comparison is case sensitive, so "si" hides the entry too, but a value that is present
    // is left as it was written.
    const struct {
        const char *valore;
        bool visibile;
        const char *scritto;
    } casi[] = {{nullptr, false, "NO"}, {"si", false, "si"}, {"SI", true, "SI"}};
    for (const auto &c : casi) {
        if (c.valore)
            ini::writeString(inst.ini, QStringLiteral("SituazioneCliente"), QStringLiteral("ESPONI"),
                             QString::fromLatin1(c.valore));
        else
            ini::removeKey(inst.ini, QStringLiteral("SituazioneCliente"), QStringLiteral("ESPONI"));
        Startup s(9, false, QString());
        ASSERT_TRUE(s.Carica());
        EXPECT_EQ(s.Mu_PersPort[1]->isVisible(), c.visibile) << (c.valore ? c.valore : "missing");
        EXPECT_EQ(ini::readString(inst.ini, QStringLiteral("SituazioneCliente"), QStringLiteral("ESPONI")),
                  QString::fromLatin1(c.scritto));
    }
}

TEST_F(StartupTest, ModoPersonalizzazioneDaIniEDalMenu)
{
    // SetUp has put the global to 0, so the 1 found after the load can only come from this key.
    ini::writeString(inst.ini, QStringLiteral("PARAMETRI"), QStringLiteral("personalizzazione"),
                     QStringLiteral("1"));
    Startup s(9, false, QString());
    ASSERT_TRUE(s.Carica());
    EXPECT_EQ(gPersonalizzazione, 1);
    EXPECT_EQ(s.Mu_PersPort[2]->text(), QStringLiteral("Imposta &Rendimenti"));
    EXPECT_TRUE(s.Mu_Rend->isChecked());
    EXPECT_FALSE(s.Mu_Perf->isChecked());

    // One choice has to move four things together: the global, the text of the third entry, the
    // two check marks and the INI key. If one lagged behind, the menu and the next start would
    // disagree about the mode.
    s.Mu_Perf->trigger();
    EXPECT_EQ(gPersonalizzazione, 0);
    EXPECT_EQ(s.Mu_PersPort[2]->text(), QStringLiteral("Imposta &Performance"));
    EXPECT_TRUE(s.Mu_Perf->isChecked());
    EXPECT_FALSE(s.Mu_Rend->isChecked());
    EXPECT_EQ(ini::readString(inst.ini, QStringLiteral("PARAMETRI"), QStringLiteral("personalizzazione")),
              QStringLiteral("0"));
    s.Mu_Rend->trigger();
    EXPECT_EQ(ini::readString(inst.ini, QStringLiteral("PARAMETRI"), QStringLiteral("personalizzazione")),
              QStringLiteral("1"));
}

TEST_F(StartupTest, UscitaDalMenuChiudeIlProgramma)
{
    Startup s(9, false, QString());
    ASSERT_TRUE(s.Carica());
    s.Mu_end->trigger();
    EXPECT_EQ(inst.uscite, std::vector<int>{0});
    EXPECT_EQ(inst.passi.size(), 2u);
}

// Rejecting the screen opened from the menu ends the program with 0 for each of the five codes.
// The menus are expected to be visible afterwards for codes 1 to 4 and not for 0, the check.
TEST_F(StartupTest, ChiusuraDelloSchermoInizialeChiudeIlProgramma)
{
    const struct {
        int codice;
        bool menuRiappaiono;
    } casi[] = {{0, false}, {1, true}, {2, true}, {3, true}, {4, false}};
    for (const auto &c : casi) {
        // Without this, the exit recorded for the previous code would make the one-element
        // comparison fail.
        inst.uscite.clear();
        Startup s(9, false, QString());
        ASSERT_TRUE(s.Carica());
        s.Mu_PersPort_Click(c.codice);
        ASSERT_NE(s.schermoAperto(c.codice), nullptr);
        s.schermoAperto(c.codice)->reject();
        EXPECT_EQ(inst.uscite, std::vector<int>{0}) << c.codice;
        // The check hides the main window's menus while it is open (it brings its own).
        EXPECT_EQ(menuVisibili(s), c.menuRiappaiono || c.codice == 4) << c.codice;
    }
}

TEST_F(StartupTest, DimensioniPerSchermoIniziale)
{
    // Screen 4 in performance mode on a display wider than 13000 twips opens 13620 wide; in yield
    // mode at the default width.
    for (std::uint8_t modo : {0, 1}) {
        // Set once before the window is built and again after Carica, because the load takes the
        // mode from the INI file and can overwrite it. The dispatch below reads the second value.
        gPersonalizzazione = modo;
        Startup s(9, false, QString());
        ASSERT_TRUE(s.Carica());
        gPersonalizzazione = modo;
        s.Mu_PersPort_Click(4);
        // For example, on a display 19200 twips wide mode 0 expects 13620; on one 12000 wide, or
        // in mode 1 on either, it expects gLarghezzaMdi.
        const long atteso = modo == 0 && DisplayTwips(&s).width() > 13000 ? 13620 : gLarghezzaMdi;
        // The window is placed in whole pixels, and one pixel is 15 twips at 96 dots per inch
        // (1440 / 96), hence the tolerance. The mode is printed as int because a std::uint8_t
        // would come out as a character.
        EXPECT_NEAR(GeometriaTwips(s).width, atteso, 15) << int(modo);
    }
    // Screen 2 has two widths: the load with it as start screen gives 9660, and the dispatch then
    // widens the window to 10460.
    Startup s(2, false, QString());
    ASSERT_TRUE(s.Carica());
    EXPECT_NEAR(GeometriaTwips(s).width, 9660, 15);
    s.Mu_PersPort_Click(2);
    EXPECT_NEAR(GeometriaTwips(s).width, 10460, 15);
}

// The check and the client personalisation open in the main window as large as the user left it:
// a larger window is not shrunk to the default size, a smaller one grows to it.
TEST_F(StartupTest, IlControlloNonRimpicciolisceLaFinestra)
{
    // Above the main window's own minimum of 9000 by 5000.
    gLarghezzaMdi = 9500;
    gAltezzaMdi = 6000;
    for (int codice : {0, 1}) {
        Startup s(9, false, QString());
        ASSERT_TRUE(s.Carica());
        s.show();
        // 11000 by 8000 exceeds the default of 9500 by 6000 in both directions, so neither side
        // may change when the screen opens.
        s.resize(forms::twipsToPixels(11000, &s), forms::twipsToPixels(8000, &s));
        s.Mu_PersPort_Click(codice);
        EXPECT_NEAR(GeometriaTwips(s).width, 11000, 15) << codice;
        EXPECT_NEAR(GeometriaTwips(s).height, 8000, 15) << codice;
    }
    Startup s(9, false, QString());
    ASSERT_TRUE(s.Carica());
    s.show();
    // 9200 by 5500 lies between the minimum of 9000 by 5000 and the default, so the window can
    // really take this size and then has room to grow to 9500 by 6000.
    s.resize(forms::twipsToPixels(9200, &s), forms::twipsToPixels(5500, &s));
    s.Mu_PersPort_Click(0);
    EXPECT_NEAR(GeometriaTwips(s).width, 9500, 15);
    EXPECT_NEAR(GeometriaTwips(s).height, 6000, 15);
}

// Every entry of "Funzioni" leaves the main window as the user made it: maximised it stays
// maximised at its size, and a normal window larger than the entry's size is not shrunk to it.
TEST_F(StartupTest, LeVociDiFunzioniNonRimpicciolisconoLaFinestra)
{
    gLarghezzaMdi = 9500;
    gAltezzaMdi = 6000;
    for (int codice : {0, 1, 2, 3, 4}) {
        {
            Startup s(9, false, QString());
            ASSERT_TRUE(s.Carica());
            s.showMaximized();
            QApplication::processEvents();
            ASSERT_TRUE(s.isMaximized());
            // Measured after the events are processed, when the maximised size has settled, and
            // compared in pixels without a tolerance.
            const QSize prima = s.size();
            s.Mu_PersPort_Click(codice);
            QApplication::processEvents();
            EXPECT_TRUE(s.isMaximized()) << codice;
            EXPECT_EQ(s.size(), prima) << codice;
            ASSERT_NE(s.schermoAperto(codice), nullptr) << codice;
        }
        {
            Startup s(9, false, QString());
            ASSERT_TRUE(s.Carica());
            s.show();
            s.resize(forms::twipsToPixels(11000, &s), forms::twipsToPixels(7000, &s));
            QApplication::processEvents();
            const QSize prima = s.size();
            s.Mu_PersPort_Click(codice);
            QApplication::processEvents();
            // Growth is allowed here, since an entry may ask for more than 11000 twips: screen 4
            // can want 13620. Only shrinking counts as an error.
            EXPECT_GE(s.width(), prima.width()) << codice;
            EXPECT_GE(s.height(), prima.height()) << codice;
        }
    }
}

TEST_F(StartupTest, PosizioneDallaRigaDiComandoTenutaNelloSchermo)
{
    // A start screen keeps its right edge within the screen width the start-up computed.
    gLeftMdi = 5000;
    gLarghezzaMdi = 6000;
    gAltezzaMdi = 4000;
    gLarghezzaSchermo = 10120;
    Startup conSchermo(0, false, QString());
    ASSERT_TRUE(conSchermo.Carica());
    EXPECT_NEAR(GeometriaTwips(conSchermo).left, 4120, 15);

    const QRect area = AreaDisponibileTwips(&conSchermo);
    // The largest left position at which a window 6000 wide still fits in the available area;
    // basso is the same for the top with a height of 4000.
    const long destra = area.left() + area.width() - 6000;
    const long basso = area.top() + area.height() - 4000;
    // The first row lies inside the area and stays as given. The next two push one coordinate far
    // past each edge and expect it at the nearest limit, with left and top held independently of
    // each other. The last lies just beyond both limits.
    const struct {
        long left, top;
        long attesoLeft, attesoTop;
    } casi[] = {{300, 200, 300, 200},
                {-30000, 32767, area.left(), basso},
                {32767, -30000, destra, area.top()},
                {destra + 1, basso + 1, destra, basso}};
    for (const auto &c : casi) {
        SCOPED_TRACE(::testing::Message() << c.left << ", " << c.top);
        // The globals are 16 bits wide, so 32767 in the table is the largest position they can
        // hold.
        gLeftMdi = static_cast<std::int16_t>(c.left);
        gTopMdi = static_cast<std::int16_t>(c.top);
        Startup s(9, false, QString());
        ASSERT_TRUE(s.Carica());
        EXPECT_NEAR(GeometriaTwips(s).left, c.attesoLeft, 15);
        EXPECT_NEAR(GeometriaTwips(s).top, c.attesoTop, 15);
    }
}

TEST_F(StartupTest, DimensioneMinimaDellaFinestraPrincipale)
{
    Startup s(9, false, QString());
    ASSERT_TRUE(s.Carica());
    s.show();
    // Asks for less than the minimum in both directions; the window has to stop at 9000 by 5000,
    // give or take one pixel of rounding.
    ImpostaGeometriaTwips(s, {0, 0, 6000, 3000});
    QApplication::processEvents();
    EXPECT_GE(GeometriaTwips(s).height, 5000 - 15);
    EXPECT_GE(GeometriaTwips(s).width, 9000 - 15);
}

TEST_F(StartupTest, ColoreDiSfondoEImmagineNonCaricabile)
{
    // The file exists but holds plain text, so reading the image fails. This is a different case
    // from a missing file, which the next test covers.
    const QString immagine = inst.dir.write(QStringLiteral("sfondo.png"), "non un'immagine");
    // The number keeps red in its lowest byte, so 255 means red 255, green 0 and blue 0. The
    // colour is applied even though the image is refused.
    ini::writeString(inst.ini, QStringLiteral("SFONDO"), QStringLiteral("colore"), QStringLiteral("255"));
    ini::writeString(inst.ini, QStringLiteral("SFONDO"), QStringLiteral("image"), immagine);
    testsupport::ScriptedDialogs d;
    d.answer(forms::vbOK);
    Startup s(9, false, QString());
    ASSERT_TRUE(s.Carica());
    EXPECT_EQ(d.lastBox().title, QStringLiteral("IMMAGINE DI SFONDO NON APPLICABILE"));
    EXPECT_EQ(d.lastBox().prompt, immagine);
    // The refused image is also removed from the settings and from the global, so nothing later
    // tries to draw it.
    EXPECT_EQ(ini::readString(inst.ini, QStringLiteral("SFONDO"), QStringLiteral("image")), QString());
    EXPECT_TRUE(gImmagineSfondo.isEmpty());
    EXPECT_EQ(s.area()->background().color(), QColor(255, 0, 0));
}

TEST_F(StartupTest, ImmagineMancanteNessunMessaggioChiaveInvariata)
{
    // Only the path is built and nothing is written there. A missing image is passed over without
    // a box and the key is kept, unlike an unreadable one, whose key is emptied.
    const QString assente = inst.dir.file(QStringLiteral("manca.png"));
    ini::writeString(inst.ini, QStringLiteral("SFONDO"), QStringLiteral("image"), assente);
    Startup s(9, false, QString());
    ASSERT_TRUE(s.Carica());
    EXPECT_EQ(ini::readString(inst.ini, QStringLiteral("SFONDO"), QStringLiteral("image")), assente);
}

// The program shows its window before the files open: until they are open and checked, an
// activation, the menus and the window's close do nothing; the activation that came meanwhile
// opens the start screen once they are.
TEST_F(StartupTest, FinestraMostrataAttendeIFilePrimaDiAgire)
{
    testsupport::ScriptedDialogs d;
    // With a current client set, the activation would not open the start screen, and the last part
    // of the test relies on it doing so.
    gCodCliente = 0;
    Startup s(0, false, QString());
    // The starting values are the opposite of what is expected, or out of reach, so the checks
    // fail if the callback never runs.
    struct {
        bool chiusuraAccettata = true;
        qsizetype figli = -1;
        std::size_t uscite = 99, finestre = 99;
    } durante;
    // Runs inside CaricaDati, with the window already shown and the files not yet open. It tries
    // an activation, three menu entries and a close, and records what they caused before letting
    // the opening succeed.
    Servizi().apriDataBase = [&](QLabel *) {
        testapp::attivaSenzaMostrare(s);
        s.Mu_PersPort[0]->trigger();
        s.Mu_end->trigger();
        s.Mu_hlpexe->trigger();
        // A close event starts out accepted, so a false afterwards means that the window refused
        // it explicitly.
        QCloseEvent chiudi;
        QCoreApplication::sendEvent(&s, &chiudi);
        durante.chiusuraAccettata = chiudi.isAccepted();
        durante.figli = s.area()->subWindowList().size();
        durante.uscite = inst.uscite.size();
        durante.finestre = d.modalsShown().size();
        return true;
    };
    ASSERT_TRUE(s.CaricaFinestra());
    s.show();
    ASSERT_TRUE(s.CaricaDati());
    EXPECT_FALSE(durante.chiusuraAccettata);
    EXPECT_EQ(durante.figli, 0);
    EXPECT_EQ(durante.uscite, 0u);
    EXPECT_EQ(durante.finestre, 0u);
    EXPECT_EQ(s.schermoAperto(0), nullptr) << "the start screen opens from the event loop";
    // The postponed activation is delivered here. One child is expected although both an
    // activation and a menu entry asked for screen 0 during the opening.
    QCoreApplication::processEvents();
    ASSERT_NE(s.schermoAperto(0), nullptr);
    EXPECT_EQ(s.area()->subWindowList().size(), 1);
    EXPECT_TRUE(inst.uscite.empty());
}

// Files that do not open end the program with its window shown: no start screen opens, and the
// INI file keeps what a start that ran its course would have written.
TEST_F(StartupTest, FileNonApertiDopoLaFinestraFinisconoSenzaScrivere)
{
    // An unreadable image and a missing ESPONI are two cases in which a completed start writes to
    // the INI file: it empties the first key and writes NO in the second. Both must be found
    // untouched after the failure.
    const QString immagine = inst.dir.write(QStringLiteral("sfondo.png"), "non un'immagine");
    ini::writeString(inst.ini, QStringLiteral("SFONDO"), QStringLiteral("image"), immagine);
    ini::removeKey(inst.ini, QStringLiteral("SituazioneCliente"), QStringLiteral("ESPONI"));
    testsupport::ScriptedDialogs d;
    Startup s(0, false, QString());
    Servizi().apriDataBase = [&](QLabel *) {
        // This activation would be postponed until the files are open. As the opening fails, it
        // has to be dropped, not carried out when the events are processed below.
        testapp::attivaSenzaMostrare(s);
        return false;
    };
    ASSERT_TRUE(s.CaricaFinestra());
    s.show();
    EXPECT_FALSE(s.CaricaDati());
    QCoreApplication::processEvents();
    EXPECT_EQ(inst.uscite, std::vector<int>{0});
    EXPECT_EQ(s.schermoAperto(0), nullptr);
    EXPECT_TRUE(d.boxes().empty());
    EXPECT_EQ(ini::readString(inst.ini, QStringLiteral("SFONDO"), QStringLiteral("image")), immagine);
    EXPECT_TRUE(
        ini::readString(inst.ini, QStringLiteral("SituazioneCliente"), QStringLiteral("ESPONI")).isEmpty());
}

} // namespace

// The start screen holds changes not confirmed: the window's close and the menu's "&Uscita" ask
// first, and No keeps the program and the screen; Yes ends it.
TEST_F(StartupTest, LaFineConModificheNonConfermateChiedePrima)
{
    // A screen that reports unconfirmed changes each time it is asked, so the question appears
    // without having to type into a real one.
    class ConModifiche : public Schermata
    {
      public:
        explicit ConModifiche(QWidget *genitore) : Schermata(QStringLiteral("PersPort"), genitore) {}

      protected:
        bool modificheNonConfermate() override { return true; }
    };
    // The registry is shared by the process, so from here on the dispatch of code 4 builds this
    // class instead of the usual screen.
    Schermi().registra(Schermo::PersPort, [](QWidget *genitore) { return new ConModifiche(genitore); });
    {
        Startup s(9, false, QString());
        ASSERT_TRUE(s.Carica());
        testapp::attiva(s);
        s.Mu_PersPort_Click(4);
        ASSERT_NE(s.schermoAperto(4), nullptr);
        testsupport::ScriptedDialogs d;
        const QString domanda = QStringLiteral("I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?");
        // The answer has to be queued before the close, because the question is asked while close
        // is still running.
        d.answer(forms::vbNo);
        s.close();
        ASSERT_EQ(d.boxes().size(), 1u);
        EXPECT_EQ(d.lastBox().prompt, domanda);
        EXPECT_TRUE(s.isVisible());
        EXPECT_NE(s.schermoAperto(4), nullptr);
        EXPECT_TRUE(inst.uscite.empty());

        d.answer(forms::vbNo);
        s.Mu_end->trigger();
        EXPECT_EQ(d.boxes().size(), 2u);
        EXPECT_TRUE(inst.uscite.empty());

        // Yes brings the total to three boxes, one for each attempt: once the user has agreed, the
        // question is not repeated while the program ends.
        d.answer(forms::vbYes);
        s.Mu_end->trigger();
        EXPECT_EQ(d.boxes().size(), 3u);
        EXPECT_EQ(inst.uscite, std::vector<int>{0});
    }
    // Takes the local class out of the registry once the window of the inner block is destroyed,
    // so later tests that open screen 4 do not get it.
    Schermi().registra(Schermo::PersPort, {});
}
