// The program's end from any route while another screen holds typed work: the check's "&USCITA",
// the close of another start screen, the update. Every route asks that screen first; No keeps the
// program, the screen and the text; Yes ends it.
#include "app/Aggiorna.h"
#include "app/Servizi.h"
#include "app/Startup.h"
#include "app/TuttiGliSchermi.h"
#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/TabelleCondivise.h"
#include "personalisation/ColonnePersPort.h"
#include "personalisation/GesPerformance.h"
#include "personalisation/PersPort.h"
#include "platform/forms/Dialogs.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/DataGridModel.h"
#include "support/AreaMdi.h"
#include "support/Eventi.h"
#include "support/FakeLauncher.h"
#include "support/Installazione.h"
#include "support/Libro.h"
#include "support/LocalHttpServer.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "ui/ChiudiProgramma.h"
#include "ui/Schermata.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCryptographicHash>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

// The exact prompt that each test compares with, so a different question raised on the way out
// fails a test just as a missing one does.
const QString kDomandaFine = QStringLiteral("I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?");

// Each test runs its rounds inside one fixture and builds a new Startup for each round, while the
// installation, its list of exits, the launcher and the global mode are shared. Whatever one round
// leaves in them is there for the next, so rounds clear or set again what they depend on.
class FineConDatiDigitatiTest : public testapp::TuttiGliSchermi
{
  protected:
    void SetUp() override
    {
        inst.chiudi();
        // The databases as the program opens them; no report engine or update check.
        Servizi() = {};
        // The assignment above empties the whole set of hooks, and this is the only one filled in
        // again. It captures the fixture, so it must not stay installed after the test. The paths
        // are set in the same call, just before the databases are opened, and the label it is
        // handed is ignored.
        Servizi().apriDataBase = [this](QLabel *) {
            inst.impostaPercorsiGlobali();
            return ApriDataBase(nullptr);
        };
        testsupport::AreaMdiDiProva();
    }
    void TearDown() override
    {
        // The shared tables and the database are closed in this order before the globals are put
        // back. gPersonalizzazione is 1 after digitaNelleImpostazioni, and as a global it would
        // carry over into the next test.
        ChiudiTabelleCondivise();
        ChiudiDataBase();
        gDiagnostica = false;
        gPersonalizzazione = 0;
        // Replaces the hook that captured this fixture. Left in place it would point to an object
        // that is gone by the next test.
        Servizi() = ServiziProgramma::programma();
    }

    // The defaults editor (in mode 1, with its general deviations) open as a start screen, "9"
    // typed over its lower deviation.
    static QLineEdit *digitaNelleImpostazioni(Startup &s)
    {
        // The mode is set before the click because the screen opened by that click is the one that
        // has to be in mode 1. The value stays set when the method returns.
        gPersonalizzazione = 1;
        s.Mu_PersPort_Click(2);
        auto *g = qobject_cast<GesPerformance *>(s.schermoAperto(2));
        // The cast gives null both when screen 2 did not open and when it is another kind of
        // screen, so callers check the result before they use it.
        if (!g) return nullptr;
        QLineEdit *box = g->scostamento(1);
        // Focus taken for a mouse reason does not select the text of a line edit. The events run
        // first so that focus handling is over, then selectAll makes the typed "9" replace the old
        // content. Without the selection the digit would be added to that content and the later
        // comparison with "9" would fail.
        box->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("9"));
        QApplication::processEvents();
        // The box belongs to the editor's screen. The tests read it after the close only when the
        // answer was No, since Yes may take the screen away.
        return box;
    }

    // A lambda called on the spot, so that one option can be set inside a member initialiser. The
    // installation therefore exists before SetUp runs.
    testsupport::Installazione inst{[] {
        testsupport::OpzioniInstallazione o;
        o.database = true;
        return o;
    }()};
    // Lives for the whole test and not for one round, so the calls it records add up from round to
    // round.
    testsupport::FakeLauncher lanciatore;
};

// The typed work sits in screen 2 while the end starts from another screen. Three routes with two
// answers give six rounds, each with its own Startup.
TEST_F(FineConDatiDigitatiTest, OgniViaDiFineChiedePerLoSchermoConDatiDigitati)
{
    // The number in each row serves twice: to open the screen after the typing, and to find it
    // again when it is closed. The check goes out through a real click on its button, the other
    // two through reject().
    const struct {
        const char *nome;
        int schermo; // the start screen whose end ends the program
        std::function<void(Startup &)> chiudi;
    } vie[] = {
        {"USCITA del Controllo", 0,
         [](Startup &s) { QTest::mouseClick(s.schermoAperto(0)->bottoneUscita(), Qt::LeftButton); }},
        {"chiusura di Situazione Cliente", 1, [](Startup &s) { s.schermoAperto(1)->reject(); }},
        {"chiusura di Imposta Automaticamente", 3, [](Startup &s) { s.schermoAperto(3)->reject(); }},
    };
    for (const auto &via : vie)
        for (const bool abbandona : {false, true}) {
            SCOPED_TRACE(std::string(via.nome) + (abbandona ? " Si" : " No"));
            // The list belongs to the fixture. The exit recorded by one route's Yes would
            // otherwise make the next route's No look like an end of the program.
            inst.uscite.clear();
            Startup s(9, false, QString());
            ASSERT_TRUE(s.Carica());
            testapp::attiva(s);
            QLineEdit *box = digitaNelleImpostazioni(s);
            ASSERT_NE(box, nullptr);
            ASSERT_EQ(box->text(), "9");
            // Opened after the typing, so the screen being closed is not the one that holds the
            // text.
            s.Mu_PersPort_Click(via.schermo);
            ASSERT_NE(s.schermoAperto(via.schermo), nullptr);
            // Built only now, so that it counts the boxes raised by the close and none from the
            // opening of the screens. The answer must be queued before the close, because the
            // question is put while via.chiudi is still running.
            testsupport::ScriptedDialogs d;
            d.answer(abbandona ? forms::vbYes : forms::vbNo);
            via.chiudi(s);
            QApplication::processEvents();
            // Exactly one box: zero means the program ended unasked, two means the same end was
            // questioned twice. As an ASSERT it also stops the round before lastBox() is read with
            // no box there.
            ASSERT_EQ(d.boxes().size(), 1u) << "the program ended over typed work, unasked";
            EXPECT_EQ(d.lastBox().prompt, kDomandaFine);
            EXPECT_EQ(d.lastBox().defaultButton, 2);
            if (abbandona) {
                // Must hold before front() is read. The first exit recorded has to carry code 0.
                ASSERT_FALSE(inst.uscite.empty());
                EXPECT_EQ(inst.uscite.front(), 0);
            } else {
                EXPECT_TRUE(inst.uscite.empty());
                // Checked before the text is read, because box is only good while its screen is
                // open.
                ASSERT_NE(s.schermoAperto(2), nullptr);
                EXPECT_TRUE(s.schermoAperto(2)->isVisible());
                EXPECT_EQ(box->text(), "9");
            }
        }
}

// The main window closed with two start screens open, the defaults editor holding typed work,
// whichever opened first: one question for the program's end, No the default. No closes nothing
// (neither screen, nor the program) and keeps the text; Yes ends the program without asking again.
TEST_F(FineConDatiDigitatiTest, LaChiusuraDellaFinestraPrincipaleChiedeUnaVoltaSola)
{
    // Two opening orders with two answers make four rounds. The order matters because the screen
    // opened last is not the same, and the question must not depend on whether that one holds the
    // text.
    for (const bool impostazioniPrima : {true, false})
        for (const bool abbandona : {false, true}) {
            SCOPED_TRACE(std::string(impostazioniPrima ? "defaults editor first" : "situation first") +
                         (abbandona ? ", Si" : ", No"));
            inst.uscite.clear();
            Startup s(9, false, QString());
            ASSERT_TRUE(s.Carica());
            testapp::attiva(s);
            if (!impostazioniPrima) s.Mu_PersPort_Click(1);
            QLineEdit *box = digitaNelleImpostazioni(s);
            ASSERT_NE(box, nullptr);
            // In this order the second screen opens over an editor that already holds the "9"; in
            // the other order the editor is opened last.
            if (impostazioniPrima) s.Mu_PersPort_Click(1);
            ASSERT_NE(s.schermoAperto(1), nullptr);
            ASSERT_NE(s.schermoAperto(2), nullptr);
            testsupport::ScriptedDialogs d;
            d.answer(abbandona ? forms::vbYes : forms::vbNo);
            testapp::chiudiFinestra(s);
            QApplication::processEvents();
            ASSERT_EQ(d.boxes().size(), 1u) << "asked again: " << d.lastBox().prompt.toStdString();
            EXPECT_EQ(d.lastBox().prompt, kDomandaFine);
            EXPECT_EQ(d.lastBox().defaultButton, 2);
            if (abbandona) {
                EXPECT_FALSE(inst.uscite.empty()) << "the program did not end";
            } else {
                EXPECT_TRUE(inst.uscite.empty());
                // No has to stop the whole close, so the screen without typed work is checked too:
                // it must not have been closed before the question was put.
                for (const int schermo : {1, 2}) {
                    ASSERT_NE(s.schermoAperto(schermo), nullptr) << schermo << " closed after No";
                    EXPECT_TRUE(s.schermoAperto(schermo)->isVisible()) << schermo;
                }
                EXPECT_EQ(box->text(), "9");
            }
        }
}

// A limit typed in the defaults editor (a start screen) and stored as its row is left: every way
// the screen or the program ends, with the screen shown or minimised in the main window's area,
// asks once, No the default. No keeps the program, the screen and the limit; Yes puts the table
// back as the editor's "&USCITA" does, and the program ends.
TEST_F(FineConDatiDigitatiTest, OgniViaDiFineRimetteILimitiScrittiEAbbandonati)
{
    // The files stay open after the end, to read what it left in them.
    struct RimettiChiusura {
        // Copies the closing steps when built and puts them back when destroyed. A failing ASSERT
        // returns from the test early, and the destructor still runs then.
        PassiChiusura passi = Chiusura();
        ~RimettiChiusura() { Chiusura() = passi; }
    } rimetti;
    // Both steps become empty, so the end of the program leaves the database open and limite() can
    // query it afterwards. It must come after the copy above, or the empty steps would be what is
    // restored.
    Chiusura() = {[] {}, [] {}};
    // Queries the database at each call, so it shows what is stored and not what the grid
    // displays. A missing row gives a text that cannot be taken for a limit.
    const auto limite = [] {
        const auto r =
            gDbDati.firstRow(QStringLiteral("SELECT PfPrfMin FROM Performance WHERE PfCodice = 'P1'"));
        return r ? r->front().toString() : QStringLiteral("<nessuna>");
    };
    const struct {
        const char *nome;
        std::function<void(Startup &, GesPerformance &)> chiudi;
    } vie[] = {
        {"chiusura della finestra",
         [](Startup &, GesPerformance &g) {
             // The editor's parent is its window in the main window's area. The close is sent to
             // that frame, as from its own close box, and not to the editor.
             testapp::chiudiFinestra(*qobject_cast<QMdiSubWindow *>(g.parentWidget()));
         }},
        {"chiusura della finestra principale",
         [](Startup &s, GesPerformance &) { testapp::chiudiFinestra(s); }},
        {"fine dal menu", [](Startup &s, GesPerformance &) { s.Mu_end_Click(); }},
        {"USCITA del Controllo",
         [](Startup &s, GesPerformance &) {
             // The check is opened here, after the limit was stored, so the question has to come
             // from a screen other than the one being left.
             s.Mu_PersPort_Click(0);
             QTest::mouseClick(s.schermoAperto(0)->bottoneUscita(), Qt::LeftButton);
         }},
    };
    // Four routes, two window states and two answers: sixteen rounds over the same database.
    for (const auto &via : vie)
        for (const bool ridotta : {false, true})
            for (const bool abbandona : {false, true}) {
                SCOPED_TRACE(std::string(via.nome) + (ridotta ? ", ridotta a icona" : "") +
                             (abbandona ? ", Si" : ", No"));
                inst.uscite.clear();
                Startup s(9, false, QString());
                ASSERT_TRUE(s.Carica());
                testapp::attiva(s);
                // The products stay in the database from round to round, so they are entered only
                // when P1 is missing. P2 gives the Down key a second row to move to, and it is by
                // leaving the first row that the limit gets stored.
                if (!gDbDati.firstRow(QStringLiteral("SELECT Codice FROM TabProdotti WHERE Codice = 'P1'"))) {
                    testsupport::Registro libro([] { return gDbDati; });
                    libro.categoria(QStringLiteral("AZIONARI"));
                    libro.prodotto(QStringLiteral("P1"));
                    libro.prodotto(QStringLiteral("P2"));
                }
                // A round answered No leaves -7 stored. Going back to 0 before the editor opens
                // gives each round the same start, and 0 is the value that Yes has to bring back.
                gDbDati.execute(QStringLiteral("UPDATE Performance SET PfPrfMin = 0"));
                gPersonalizzazione = 0;
                s.Mu_PersPort_Click(2);
                auto *g = qobject_cast<GesPerformance *>(s.schermoAperto(2));
                ASSERT_NE(g, nullptr);
                // limite() reads P1, so the row typed in below must be P1's.
                ASSERT_EQ(g->modello()->field(0, QStringLiteral("PfCodice")).toString(), "P1");
                QTableView *vista = g->griglia()->splitView(0);
                vista->setFocus(Qt::MouseFocusReason);
                vista->setCurrentIndex(g->modello()->index(0, 4));
                // The minus sign opens the cell's editor and is its first character. The focus
                // then moves to that editor, which is why the next keys go to the focused widget:
                // '7' makes the text -7, and Down leaves the row.
                QTest::keyClick(vista, '-');
                QWidget *editor = QApplication::focusWidget();
                ASSERT_TRUE(editor && vista->isAncestorOf(editor));
                QTest::keyClick(editor, '7');
                QTest::keyClick(editor, Qt::Key_Down);
                QApplication::processEvents();
                // Proves the starting point of the round: the stored value has gone from 0 to -7,
                // so a later 0 can only mean that it was put back.
                ASSERT_EQ(limite(), "-7") << "leaving the row stores the limit";
                if (ridotta) {
                    qobject_cast<QMdiSubWindow *>(g->parentWidget())->showMinimized();
                    QApplication::processEvents();
                }
                testsupport::ScriptedDialogs d;
                d.answer(abbandona ? forms::vbYes : forms::vbNo);
                via.chiudi(s, *g);
                QApplication::processEvents();
                ASSERT_EQ(d.boxes().size(), 1u) << "left with the limit stored, unasked";
                EXPECT_EQ(d.lastBox().prompt, kDomandaFine);
                EXPECT_EQ(d.lastBox().defaultButton, 2);
                if (abbandona) {
                    EXPECT_FALSE(inst.uscite.empty()) << "the program did not end";
                    // The full path of the value is 0, then -7 when the row was left, then 0 again
                    // once the limit is abandoned.
                    EXPECT_EQ(limite(), "0") << "the limit let go stayed in the book";
                } else {
                    EXPECT_TRUE(inst.uscite.empty());
                    // Compares the pointer, so an editor closed and opened again would not pass
                    // for one that was kept.
                    EXPECT_EQ(s.schermoAperto(2), g);
                    EXPECT_EQ(limite(), "-7");
                }
            }
}

// A limit still being typed in the defaults editor's grid (a start screen), its editor open: the
// main window's close, the window's own close and the menu's end ask, whether the screen is shown,
// minimised or hidden behind the area; No keeps the program, the screen and the digit in its
// editor, nothing stored; Yes ends the program with nothing stored.
TEST_F(FineConDatiDigitatiTest, UnaCellaInDigitazioneChiedeDaOgniViaDiFine)
{
    struct RimettiChiusura {
        PassiChiusura passi = Chiusura();
        ~RimettiChiusura() { Chiusura() = passi; }
    } rimetti;
    Chiusura() = {[] {}, [] {}};
    const auto limite = [] {
        const auto r =
            gDbDati.firstRow(QStringLiteral("SELECT PfPrfMin FROM Performance WHERE PfCodice = 'P1'"));
        return r ? r->front().toString() : QStringLiteral("<nessuna>");
    };
    enum class Stato { Mostrata, Ridotta, Nascosta };
    const struct {
        const char *nome;
        std::function<void(Startup &, GesPerformance &)> chiudi;
    } vie[] = {
        {"chiusura della finestra principale",
         [](Startup &s, GesPerformance &) { testapp::chiudiFinestra(s); }},
        {"chiusura della finestra",
         [](Startup &, GesPerformance &g) {
             testapp::chiudiFinestra(*qobject_cast<QMdiSubWindow *>(g.parentWidget()));
         }},
        {"fine dal menu", [](Startup &s, GesPerformance &) { s.Mu_end_Click(); }},
    };
    // Three routes, three states and two answers make eighteen rounds, less the two skipped below:
    // sixteen.
    for (const auto &via : vie)
        for (const Stato stato : {Stato::Mostrata, Stato::Ridotta, Stato::Nascosta})
            for (const bool abbandona : {false, true}) {
                // A window hidden shows no close box of its own.
                if (stato == Stato::Nascosta && std::string(via.nome) == "chiusura della finestra") continue;
                SCOPED_TRACE(std::string(via.nome) +
                             (stato == Stato::Ridotta    ? ", ridotta a icona"
                              : stato == Stato::Nascosta ? ", nascosta"
                                                         : "") +
                             (abbandona ? ", Si" : ", No"));
                inst.uscite.clear();
                Startup s(9, false, QString());
                ASSERT_TRUE(s.Carica());
                testapp::attiva(s);
                if (!gDbDati.firstRow(QStringLiteral("SELECT Codice FROM TabProdotti WHERE Codice = 'P1'"))) {
                    testsupport::Registro libro([] { return gDbDati; });
                    libro.categoria(QStringLiteral("AZIONARI"));
                    libro.prodotto(QStringLiteral("P1"));
                }
                // One round answered No can end with -7 stored, so the start is brought back to 0
                // each time.
                gDbDati.execute(QStringLiteral("UPDATE Performance SET PfPrfMin = 0"));
                gPersonalizzazione = 0;
                s.Mu_PersPort_Click(2);
                auto *g = qobject_cast<GesPerformance *>(s.schermoAperto(2));
                ASSERT_NE(g, nullptr);
                QTableView *vista = g->griglia()->splitView(0);
                vista->setFocus(Qt::MouseFocusReason);
                vista->setCurrentIndex(g->modello()->index(0, 4));
                QTest::keyClick(vista, '-');
                QWidget *editor = QApplication::focusWidget();
                ASSERT_TRUE(editor && vista->isAncestorOf(editor));
                // No Down key follows here, unlike in the test above. The -7 exists only in the
                // cell's editor and the stored limit is still 0.
                QTest::keyClick(editor, '7');
                QApplication::processEvents();
                // The grid may destroy the cell's editor when the window is minimised or closed. A
                // QPointer turns null in that case, so it can be tested before the text is read.
                QPointer<QLineEdit> box = qobject_cast<QLineEdit *>(editor);
                ASSERT_TRUE(box);
                auto *sub = qobject_cast<QMdiSubWindow *>(g->parentWidget());
                if (stato == Stato::Ridotta) sub->showMinimized();
                if (stato == Stato::Nascosta) sub->hide();
                QApplication::processEvents();
                testsupport::ScriptedDialogs d;
                d.answer(abbandona ? forms::vbYes : forms::vbNo);
                via.chiudi(s, *g);
                QApplication::processEvents();
                ASSERT_EQ(d.boxes().size(), 1u) << "left with a limit being typed, unasked";
                EXPECT_EQ(d.lastBox().prompt, kDomandaFine);
                if (abbandona) {
                    EXPECT_FALSE(inst.uscite.empty()) << "the program did not end";
                    // Holds on both paths: either the digit never left its editor, or minimising
                    // stored it and the end put the old value back.
                    EXPECT_EQ(limite(), "0") << "the limit let go stayed in the book";
                } else {
                    EXPECT_TRUE(inst.uscite.empty());
                    EXPECT_EQ(s.schermoAperto(2), g);
                    // Kept in its editor, or taken into the row as the window went to an icon.
                    if (box && g->griglia()->isEditing()) {
                        EXPECT_EQ(box->text(), "-7");
                        EXPECT_EQ(limite(), "0");
                        // Drops the cell still open before the Startup of this round is destroyed.
                        g->griglia()->cancelEdit();
                    } else {
                        EXPECT_EQ(limite(), "-7");
                    }
                }
            }
}

// The update runs against a local server. Its end of program only adds to a counter, so the test
// can tell a refused update from one that went through.
TEST_F(FineConDatiDigitatiTest, LAggiornamentoChiedePrimaDiFinireIlProgramma)
{
    testsupport::TempDir cartella;
    testsupport::LocalHttpServer server;
    // The same bytes are served as the download and hashed for the expected digest below, so the
    // two agree whatever the content is.
    const QByteArray aggiornatore = "#!/bin/sh\nexit 0\n";
    server.serve(QStringLiteral("/Aggiornamenti/Versione_NivaroPP.htm"),
                 "<P>NIVAROPP=3.0.0#n.htm</P><P>NIVAROPP:01/02/2024#a#b#c</P>");
    server.serve(QStringLiteral("/Programmi/VeltaSWAgg.exe"), aggiornatore);
    for (const bool abbandona : {false, true}) {
        SCOPED_TRACE(abbandona ? "Si" : "No");
        Startup s(9, false, QString());
        ASSERT_TRUE(s.Carica());
        testapp::attiva(s);
        QLineEdit *box = digitaNelleImpostazioni(s);
        ASSERT_NE(box, nullptr);
        int finito = 0;
        Aggiorna::Opzioni o;
        o.dati.nomeFile = QStringLiteral("NivaroPP");
        o.dati.versione = 20503;
        o.dati.server = server.address();
        o.leggi = [](const QUrl &url) { return LeggiPaginaWeb(url, 5000); };
        o.cartellaProgramma = cartella.path() + QLatin1Char('/');
        o.attesaMs = 5000;
        // The local server speaks plain http, so both the scheme and the https-only rule have to
        // be changed for the download to be allowed.
        o.schemaScaricamento = QStringLiteral("http");
        o.soloHttps = false;
        o.impronta =
            QString::fromLatin1(QCryptographicHash::hash(aggiornatore, QCryptographicHash::Sha256).toHex());
        // Counts the ends instead of ending the test process. The counter is captured by
        // reference, so it is declared before the updater and outlives it.
        o.fineProgramma = [&finito] { ++finito; };
        Aggiorna w(o);
        w.carica();
        testsupport::ScriptedDialogs d;
        d.answer(abbandona ? forms::vbYes : forms::vbNo);
        // The launcher keeps its calls over both rounds, so the check below is made on the
        // difference: no new start after No, one more after Yes.
        const std::size_t avviati = lanciatore.callsOf(QStringLiteral("start")).size();
        w.aggiorna();
        ASSERT_EQ(d.boxes().size(), 1u) << "the update ended the program over typed work, unasked";
        EXPECT_EQ(d.lastBox().prompt, kDomandaFine);
        // After No the end must not be called and the downloaded program must not be started, so
        // the question has to come before both.
        EXPECT_EQ(finito, abbandona ? 1 : 0);
        EXPECT_EQ(lanciatore.callsOf(QStringLiteral("start")).size(), avviati + (abbandona ? 1 : 0));
        if (!abbandona) {
            EXPECT_EQ(box->text(), "9");
        }
    }
}

// The limits editor (a start screen, maximised in the main window's area) holding a typed limit,
// minimised, and the main window closed: the editor comes back for the question as it was before
// it went to an icon, in its place and whole; No keeps it so.
TEST_F(FineConDatiDigitatiTest, ILimitiRidottiAIconaTornanoComeEranoPerLaDomanda)
{
    inst.uscite.clear();
    Startup s(9, false, QString());
    ASSERT_TRUE(s.Carica());
    testapp::attiva(s);
    // The client, the mandate and its figures are entered before the screen is opened and the
    // client chosen, so that the grid has a row to type in.
    testsupport::Registro libro([] { return gDbDati; });
    libro.categoria(QStringLiteral("AZIONARI"));
    libro.prodotto(QStringLiteral("P1"));
    libro.cliente(7, QStringLiteral("ROSSI MARIO"));
    libro.mandato(QStringLiteral("M1"), QStringLiteral("P1"), 7);
    libro.versamento(QStringLiteral("M1"), 45000, 1000, 100);
    libro.indice(QStringLiteral("P1"), 44900, 12);
    gDbDati.execute(QStringLiteral("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, "
                                   "PpPercPrfMax) VALUES (7, '   z', -2, 5)"),
                    {}, true);
    gPersonalizzazione = 0;
    s.Mu_PersPort_Click(4);
    auto *p = qobject_cast<PersPort *>(s.schermoAperto(4));
    ASSERT_NE(p, nullptr);
    auto *sub = qobject_cast<QMdiSubWindow *>(p->parentWidget());
    ASSERT_NE(sub, nullptr);
    QApplication::processEvents();
    // Built before the client is loaded, unlike in the other tests. The count of one further down
    // therefore also shows that loading and typing raised no box.
    testsupport::ScriptedDialogs d;
    p->Txt[1]->setFocus();
    QApplication::processEvents();
    // setText does not send keys, so it is moving the focus to the next box that makes the editor
    // take client 7. The event loop runs three times to let work queued by one pass be done in the
    // next.
    p->Txt[1]->setText(QStringLiteral("7"));
    p->Txt[2]->setFocus();
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    grid::DataGridModel *m = p->DataDB[GrigliaMandati];
    // A row in the grid shows that the client was loaded; without it there would be no cell to
    // set.
    ASSERT_GT(m->rowCount(), 0);
    // The limit is written through the model, with its column found by name, so the step does not
    // depend on the order of the columns.
    ASSERT_TRUE(m->setData(m->index(0, m->columnOf(QStringLiteral("WkPercPrfMin"))), QStringLiteral("-4")));
    QApplication::processEvents();
    // State, frame and inner width are taken before the window goes to an icon, as they are what
    // it must come back to.
    const bool massimizzata = sub->isMaximized();
    const QRect prima = sub->geometry();
    const int larga = p->width();
    sub->showMinimized();
    QApplication::processEvents();
    // Without this check the test could pass with a window that was never minimised and so never
    // had to come back.
    ASSERT_TRUE(sub->isMinimized());
    d.answer(forms::vbNo);
    testapp::chiudiFinestra(s);
    QApplication::processEvents();
    ASSERT_EQ(d.boxes().size(), 1u) << d.lastBox().prompt.toStdString();
    EXPECT_EQ(d.lastBox().prompt, kDomandaFine);
    EXPECT_TRUE(inst.uscite.empty());
    ASSERT_EQ(s.schermoAperto(4), p);
    EXPECT_FALSE(sub->isMinimized());
    EXPECT_EQ(sub->isMaximized(), massimizzata);
    EXPECT_EQ(sub->geometry(), prima);
    // Measured apart from the frame, because the window can regain its geometry while the editor
    // inside keeps a narrower size.
    EXPECT_EQ(p->width(), larga) << "its last columns cut off";
    // The limit is still there after No, so a second close needs an answer of its own. Yes lets
    // the program end before the Startup is destroyed.
    d.answer(forms::vbYes);
    testapp::chiudiFinestra(s);
    QApplication::processEvents();
}

} // namespace
