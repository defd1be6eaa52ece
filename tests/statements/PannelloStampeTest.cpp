/*
 * Opens the print panel of a SitCliente screen through its menu actions and checks the layout, the
 * key handling, the INI settings and the values a confirm passes on. Most tests take the same
 * path: apri() shows and activates the screen and installs a recorder in place of the prints,
 * voce() triggers a menu item that lays the panel out, and PrtSI confirms or PrtNO leaves.
 * Confirmed prints end up in the fixture's chiamate, in call order, while message boxes are caught
 * by a ScriptedDialogs whose answers are queued before the action that raises them. The INI
 * settings and globals a panel reads must be set before voce() opens it.
 */
#include "statements/AmbienteStampe.h"
#include "support/Eventi.h"
#include "support/QStringPrinter.h"

#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "data/GlobaliDati.h"
#include "platform/forms/Twips.h"
#include "platform/grid/TextGrid.h"
#include "platform/vb/Error.h"
#include "situation/SitCliente.h"
#include "statements/PannelloStampe.h"
#include "ui/GlobaliSchermo.h"
#include "ui/PannelloFlottante.h"
#include "ui/Periodi.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace nivaro;

namespace
{

// What the confirm handed over, in order.
struct Chiamata {
    // Tells which of the four overrides was called: "estratto", "gruppo", "buonicattivi" or
    // "differenziale". The option structs the call did not carry stay at their defaults, so a test
    // must look at this name first.
    QString stampa;
    Chiamata(QString s, OpzioniEstratto e = {}, OpzioniBuoniCattivi r = {}, std::int32_t d = 0,
             std::int32_t a = 0)
        : stampa(std::move(s)), estratto(e), rischio(std::move(r)), dal(d), al(a)
    {
    }
    OpzioniEstratto estratto;
    OpzioniBuoniCattivi rischio;
    // Day numbers comparable with giorno(); they stay 0 for every print but the differential.
    std::int32_t dal = 0, al = 0;
};

// Records each print request instead of producing it. The panel owns this object through a
// unique_ptr, but the vector is only referenced, so it has to outlive the panel; here it is a
// fixture member while the screens are locals of the tests.
class StampeRegistrate : public StampeSituazione
{
  public:
    explicit StampeRegistrate(std::vector<Chiamata> &chiamate, bool fallisce = false)
        : m_chiamate(chiamate), m_fallisce(fallisce)
    {
    }
    void StampaEstrattoConto(const OpzioniEstratto &o) override { registra({QStringLiteral("estratto"), o}); }
    void StampaEstrattiGruppo(const OpzioniEstratto &o) override { registra({QStringLiteral("gruppo"), o}); }
    void StampaBuoniCattivi(const OpzioniBuoniCattivi &o) override
    {
        registra({QStringLiteral("buonicattivi"), {}, o});
    }
    void StampaDifferenziale(const OpzioniBuoniCattivi &o, std::int32_t dal, std::int32_t al) override
    {
        // The empty braces skip the statement options, so that the risk options and the two dates
        // land in their own constructor parameters.
        registra({QStringLiteral("differenziale"), {}, o, dal, al});
    }

  private:
    void registra(const Chiamata &c)
    {
        // Recorded before the throw, so a print that fails still leaves its trace in the list. The
        // failing-print test relies on this to see that the print was reached.
        m_chiamate.push_back(c);
        if (m_fallisce) throw vb::Error(3021, QStringLiteral("Nessun record corrente."));
    }
    std::vector<Chiamata> &m_chiamate;
    bool m_fallisce;
};

using testestratti::giorno;

class PannelloStampeTest : public testestratti::AmbienteStampe
{
  protected:
    void SetUp() override
    {
        AmbienteStampe::SetUp();
        // Written, like the registration below, before a test creates its screen, so both are in
        // place when the screen starts up.
        ScriviIni(gPathIniSvr, QStringLiteral("PARAMETRI"), QStringLiteral("BuoniCattivi"),
                  QStringLiteral("S"));
        RegistraStampeSituazione();
    }
    void TearDown() override
    {
        // This global outlives the fixture. Without the reset, the last visit set by one test
        // would fill the from-date in the next.
        gCliUltimaVisita = 0;
        AmbienteStampe::TearDown();
    }

    // The screen shown and valued, with the prints recorded.
    PannelloStampe &apri(SitCliente &s, bool fallisce = false)
    {
        testapp::attiva(s);
        // Runs the activation by hand only when showing the window has not already done so; the
        // flag keeps it from running twice.
        if (!s.stato().attivata) s.Attivazione();
        QApplication::processEvents();
        PannelloStampe *p = PannelloStampe::di(s);
        // A fatal ASSERT_ needs a function returning void, and this one returns a reference, hence
        // the EXPECT_.
        EXPECT_NE(p, nullptr);
        // The recorder is installed after activation and before any menu item, so every confirm of
        // a test is caught. All recorders of one test append to the same vector, even across
        // several screens.
        p->impostaStampe(std::make_unique<StampeRegistrate>(chiamate, fallisce));
        return *p;
    }
    static void voce(SitCliente &s, int n)
    {
        // Menu items are numbered from 1 and the array from 0: item 7 triggers Msc_Stampa[6].
        s.Msc_Stampa[std::size_t(n - 1)]->trigger();
        QApplication::processEvents();
    }
    static int pixel(double twips, const QWidget *w) { return forms::twipsToPixels(twips, w); }
    // Leaves the box with Tab and lets its check run.
    static void esci(QLineEdit *box)
    {
        // The box needs the focus first, otherwise Tab would not make it lose the focus and no
        // check would start.
        box->setFocus();
        QApplication::processEvents();
        QTest::keyClick(box, Qt::Key_Tab);
        QApplication::processEvents();
        // A second pass handles events posted while the first one was running, such as a focus
        // change that follows the check.
        QApplication::processEvents();
    }
    static QString ini(const char *chiave)
    {
        // A key that was never written compares equal to QString(), which is how the tests prove
        // that nothing was saved.
        return LeggiIni(gPathIni, QStringLiteral("BUONCATT"), QString::fromLatin1(chiave));
    }

    // Grows for the whole test. A test that loops over cases must clear it between them.
    std::vector<Chiamata> chiamate;
};

TEST_F(PannelloStampeTest, MenuItemsOpenThePanelInTheirLayout)
{
    // The two percentages get opposite values, so a panel that mixed up the keys would fail:
    // chkPar[1] must come out ticked and chkPar[2] not.
    ScriviIni(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("PrintPercent"), QStringLiteral("1"));
    ScriviIni(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("PrintPercentX"), QStringLiteral("0"));
    ScriviIni(gPathIni, QStringLiteral("BUONCATT"), QStringLiteral("TITOLO1"), QStringLiteral("RISERVA"));
    // Cliente leaves the captions as the screen loaded them; Gruppo writes a team and a pairing
    // number into them; VistaGruppo does the same and also empties Txt[1]. The last distinction
    // matters for item 3, whose title and print type change with it.
    enum Vista { Cliente, Gruppo, VistaGruppo };
    struct Caso {
        int voce;
        Vista vista;
        const char *titolo;
        // As the table shows, 0 goes with the client layouts and with item 3 in VistaGruppo, 1
        // with the group, 2 with the paired clients and 3 with the risk-class print.
        int tipoStampa;
        bool combo;
        bool caselle; // chkPar(1)-(3) shown
        bool rischio; // the risk-class frames shown
        // In twips. It is converted at the panel's own resolution before the comparison, so the
        // test does not depend on the screen's DPI.
        double altezza;
        bool fuocoConferma; // else Btxt(2)
    };
    const std::vector<Caso> casi{
        {1, Cliente, "Estratto conto Cliente per mandato", 0, false, true, false, 1500, true},
        {2, Gruppo, "Estratto conto Clienti abbinati", 2, false, true, false, 1500, true},
        {3, Gruppo, "Estratto conto del Gruppo", 1, false, true, false, 1500, true},
        {3, VistaGruppo, "Estratto conto di Gruppo per mandato", 0, false, true, false, 1500, true},
        {4, Cliente, "Dettaglio dei movimenti", 0, true, false, false, 1500, true},
        {5, Gruppo, "Dettaglio movimenti Clienti abbinati", 2, true, false, false, 1500, true},
        {6, Gruppo, "Dettaglio movimenti del Gruppo", 1, true, false, false, 1500, true},
        {7, Cliente, "Stampa \"Buoni e Cattivi\"", 3, false, true, true, 5560, false},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(testing::Message() << "item " << c.voce << " view " << int(c.vista));
        // Declared before the screen, so it is destroyed after it and still catches a box raised
        // while the screen closes.
        testsupport::ScriptedDialogs box;
        SitCliente s;
        PannelloStampe &p = apri(s);
        ASSERT_TRUE(s.situazione().mValutato);
        if (c.vista != Cliente) {
            s.lbTeam->setText(QStringLiteral("5"));
            s.LbAbbin->setText(QStringLiteral("3"));
        }
        if (c.vista == VistaGruppo) s.Txt[1]->setText(QString());
        voce(s, c.voce);

        ASSERT_TRUE(s.pctStampe->isVisible());
        EXPECT_EQ(p.lbStampe->text(), QString::fromUtf8(c.titolo));
        EXPECT_EQ(p.form().mTipoStampa, c.tipoStampa);
        EXPECT_EQ(s.Combo2->isVisible(), c.combo);
        // Option1[1] marks the movement detail, so it must be ticked exactly in the layouts that
        // show Combo2.
        EXPECT_EQ(p.Option1[1]->isChecked(), c.combo);
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(p.chkPar[std::size_t(i)]->isVisible(), c.caselle) << "chkPar " << i;
        EXPECT_EQ(p.Frame2->isVisible(), c.rischio);
        EXPECT_EQ(p.Frame1->isVisible(), c.rischio);
        EXPECT_EQ(s.pctStampe->height(), pixel(c.altezza, s.pctStampe));
        EXPECT_FALSE(s.Grid1->isEnabled()) << "the main area waits for the panel";
        EXPECT_EQ(QApplication::focusWidget(), c.fuocoConferma ? static_cast<QWidget *>(p.PrtSI) : p.Btxt[2]);
        if (c.rischio) {
            EXPECT_EQ(p.chkPar[1]->text(), QStringLiteral("Peso % OBBLIGAZIONARIO"));
            for (int i = 1; i <= 3; ++i)
                EXPECT_TRUE(p.chkPar[std::size_t(i)]->isChecked());
            EXPECT_EQ(p.Btxt[0]->text(), QStringLiteral("RISERVA"));
            // Belongs to the second set of titles, which appears only once chk2Tot is ticked.
            EXPECT_FALSE(p.Btxt[9]->isVisible());
            EXPECT_EQ(p.Btxt[18]->text(), QStringLiteral("0"));
            // Day, month and year boxes joined: "14", "06" and "2024" make the end date 14/06/2024
            // that the panel proposes.
            EXPECT_EQ(p.Btxt[14]->text() + p.Btxt[15]->text() + p.Btxt[16]->text(),
                      QStringLiteral("14062024"));
        } else if (c.caselle) {
            // The same three check boxes serve both layouts with other captions and other
            // meanings, so the opening has to set text and ticks each time.
            EXPECT_EQ(p.chkPar[1]->text(), QStringLiteral("% Assoluta di scostamento"));
            EXPECT_TRUE(p.chkPar[1]->isChecked()) << "PrintPercent 1";
            EXPECT_FALSE(p.chkPar[2]->isChecked()) << "PrintPercentX 0";
            EXPECT_FALSE(p.chkPar[3]->isChecked());
        }
        EXPECT_TRUE(box.boxes().empty());
        p.PrtNO->click();
        EXPECT_FALSE(s.pctStampe->isVisible());
        EXPECT_TRUE(s.Grid1->isEnabled());
    }
    EXPECT_EQ(LeggiIni(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("PrintPercent")),
              QStringLiteral("1"))
        << "the statement settings are only read";
}

TEST_F(PannelloStampeTest, GroupAndPairingItemsWithoutANumberOpenNothing)
{
    // An empty caption, a zero and a lone blank all count as no number. Items 1, 4 and 7 are left
    // out because they work on the client alone.
    for (const QString &caption : {QString(), QStringLiteral("0"), QStringLiteral(" ")})
        for (int n : {2, 3, 5, 6}) {
            SCOPED_TRACE(testing::Message() << "item " << n << " caption '" << caption.toStdString() << "'");
            testsupport::ScriptedDialogs box;
            SitCliente s;
            PannelloStampe &p = apri(s);
            s.lbTeam->setText(caption);
            s.LbAbbin->setText(caption);
            voce(s, n);
            EXPECT_FALSE(s.pctStampe->isVisible());
            // Items 2 and 5 would set 2 here, and items 3 and 6 would set 1, so a 0 shows that the
            // item stopped before touching the panel's state.
            EXPECT_EQ(p.form().mTipoStampa, 0);
            EXPECT_TRUE(s.Grid1->isEnabled());
            EXPECT_TRUE(box.boxes().empty());
        }
}

TEST_F(PannelloStampeTest, DateBoxesAreCheckedWhenLeftButNotForTheExit)
{
    struct Caso {
        const char *nome;
        std::array<const char *, 3> data; // nullptr: as the panel filled it
        int lasciata;                     // the box left
        bool errore;
        int fuoco; // the box that has the focus afterwards; -1 the button after the year box
    };
    // Day 31 and month 04 are each acceptable alone, so 31/04 is refused only when the year box is
    // left, and the focus goes back to the day. Month 13 is wrong by itself and is refused in its
    // own box.
    const std::vector<Caso> casi{
        {"blank day, never visited", {nullptr, nullptr, nullptr}, 11, true, 11},
        {"31/04", {"31", "04", "2024"}, 13, true, 11},
        {"month 13", {"10", "13", "2024"}, 12, true, 12},
        {"a valid date", {"30", "04", "2024"}, 13, false, -1},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        testsupport::ScriptedDialogs box;
        SitCliente s;
        PannelloStampe &p = apri(s);
        // Has to be zero before item 7 runs, because the opening derives the from-date from it.
        gCliUltimaVisita = 0;
        voce(s, 7);
        EXPECT_EQ(p.Btxt[11]->text(), QStringLiteral(" ")) << "no last visit: blank from-date";
        for (int i = 0; i < 3; ++i)
            if (c.data[std::size_t(i)])
                p.Btxt[std::size_t(11 + i)]->setText(QString::fromLatin1(c.data[std::size_t(i)]));
        // Queued only for the cases that expect a box, before the Tab that raises it.
        if (c.errore) box.answer(forms::vbOK);
        esci(p.Btxt[std::size_t(c.lasciata)]);
        if (c.errore) {
            ASSERT_EQ(box.boxes().size(), 1u);
            EXPECT_EQ(box.lastBox().prompt, QStringLiteral("DATA ERRATA"));
        } else {
            EXPECT_TRUE(box.boxes().empty());
        }
        // After a good date the focus moves on to cmdUltVis[0], the stop that follows the year
        // box; after an error it is put back on the box to correct.
        EXPECT_EQ(QApplication::focusWidget(),
                  c.fuoco < 0 ? static_cast<QWidget *>(p.cmdUltVis[0]) : p.Btxt[std::size_t(c.fuoco)]);
    }

    // Towards the exit a wrong box is not checked.
    testsupport::ScriptedDialogs box;
    SitCliente s;
    PannelloStampe &p = apri(s);
    voce(s, 7);
    // Day 99 would be refused if the box were left with Tab. Here the focus leaves it for the exit
    // button, and the check must stand aside.
    p.Btxt[11]->setText(QStringLiteral("99"));
    p.Btxt[11]->setFocus();
    QApplication::processEvents();
    testapp::clicca(p.PrtNO);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(box.boxes().empty());
    EXPECT_FALSE(s.pctStampe->isVisible());
    // The flag suppresses the date check on the way out. If it stayed set after the panel closed,
    // later wrong entries on the screen would go unchecked.
    EXPECT_FALSE(s.stato().saltaControllo) << "the situation's own boxes check again";
}

// Every key to the exit from a wrong date box leaves as the mouse does: F2, Escape and the exit's
// letter close the panel with no "DATA ERRATA" and no question, and the situation's own boxes check
// again afterwards.
TEST_F(PannelloStampeTest, TheExitsKeysFromAWrongDateBoxAskNothing)
{
    const struct {
        const char *nome;
        Qt::Key tasto;
        Qt::KeyboardModifiers modificatori;
    } vie[] = {
        {"F2", Qt::Key_F2, Qt::NoModifier},
        {"Esc", Qt::Key_Escape, Qt::NoModifier},
        {"Alt+U", Qt::Key_U, Qt::AltModifier},
    };
    for (const auto &via : vie) {
        SCOPED_TRACE(via.nome);
        testsupport::ScriptedDialogs box;
        SitCliente s;
        PannelloStampe &p = apri(s);
        voce(s, 7);
        ASSERT_TRUE(s.pctStampe->isVisible());
        p.Btxt[11]->setFocus();
        QApplication::processEvents();
        p.Btxt[11]->setText(QStringLiteral("99"));
        QTest::keyClick(p.Btxt[11], via.tasto, via.modificatori);
        // A button pressed from the keyboard can stay down for a moment and fire only when it
        // comes up, so the test waits for the release before it looks at the panel.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !p.PrtNO->isDown(); }, 5000));
        QApplication::processEvents();
        QApplication::processEvents();
        // The streamed text is evaluated only when the expectation fails, so lastBox() is not
        // called on an empty list.
        EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
        EXPECT_FALSE(s.pctStampe->isVisible());
        EXPECT_FALSE(s.stato().saltaControllo) << "the situation's own boxes check again";
    }
}

// The panel keeps its amounts for the screen's life: an amount typed, then "&USCITA", loses nothing
// and asks nothing.
TEST_F(PannelloStampeTest, ATypedAmountIsNoWorkToConfirm)
{
    testsupport::ScriptedDialogs box;
    SitCliente s;
    PannelloStampe &p = apri(s);
    voce(s, 7);
    ASSERT_TRUE(s.pctStampe->isVisible());
    p.Btxt[2]->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    // With the old content selected, the typed digits replace it instead of being added to it.
    p.Btxt[2]->selectAll();
    QTest::keyClicks(p.Btxt[2], QStringLiteral("1500"));
    ASSERT_EQ(p.Btxt[2]->text().trimmed(), "1500");
    QTest::mouseClick(p.PrtNO, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
    EXPECT_FALSE(s.pctStampe->isVisible());
    // Shown again, the panel still holds the amount.
    voce(s, 7);
    // The exit hides the panel without destroying it, and reopening reloads the titles but not the
    // amounts, so the typed value is still there.
    EXPECT_EQ(p.Btxt[2]->text().trimmed(), "1500");
}

TEST_F(PannelloStampeTest, LastVisitAndFromDateFillTheDifferentialStart)
{
    testsupport::ScriptedDialogs box;
    SitCliente s;
    PannelloStampe &p = apri(s);
    // The from-date is the day after the last visit. 29/02/2024 makes that step cross a month end
    // in a leap year: the boxes must read 01/03/2024.
    gCliUltimaVisita = giorno(2024, 2, 29);
    voce(s, 7);
    EXPECT_EQ(p.Btxt[11]->text() + p.Btxt[12]->text() + p.Btxt[13]->text(), QStringLiteral("01032024"));
    // The second button ignores the last visit and puts 1 January 2024 in the same three boxes.
    p.cmdUltVis[1]->click();
    EXPECT_EQ(p.Btxt[11]->text() + p.Btxt[12]->text() + p.Btxt[13]->text(), QStringLiteral("01012024"));
    EXPECT_TRUE(box.boxes().empty());
}

TEST_F(PannelloStampeTest, ArrowsAndEnterFollowTheTabOrder)
{
    testsupport::ScriptedDialogs box;
    SitCliente s;
    PannelloStampe &p = apri(s);
    // Written before item 7, since the risk settings are read as the panel opens.
    ScriviIni(gPathIni, QStringLiteral("BUONCATT"), QStringLiteral("SITBCPIR"), QStringLiteral("1"));
    voce(s, 7);
    struct Caso {
        int da;
        Qt::Key tasto;
        QWidget *arrivo;
    };
    // The order followed is the tab order, not the index order: Up from Btxt[0] reaches chk2Tot,
    // Enter from Btxt[1] reaches chkSiTot, and Down from Btxt[16], the end year, reaches the
    // confirm button.
    const std::vector<Caso> casi{
        {0, Qt::Key_Down, p.Btxt[1]},    {1, Qt::Key_Up, p.Btxt[0]},     {0, Qt::Key_Up, p.chk2Tot},
        {1, Qt::Key_Return, p.chkSiTot}, {17, Qt::Key_Down, p.Btxt[18]}, {16, Qt::Key_Down, p.PrtSI},
    };
    for (const Caso &c : casi) {
        p.Btxt[std::size_t(c.da)]->setFocus();
        QApplication::processEvents();
        QTest::keyClick(QApplication::focusWidget(), c.tasto);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), c.arrivo)
            << c.da << " key " << c.tasto << ", focus on "
            << QApplication::focusWidget()->objectName().toStdString();
    }
    // Typing: digits only in the amounts, upper case in the titles, full boxes move on.
    p.Btxt[2]->setFocus();
    testapp::digita(QStringLiteral("1a2"));
    EXPECT_EQ(p.Btxt[2]->text(), QStringLiteral("12"));
    p.Btxt[0]->setFocus();
    testapp::digita(QStringLiteral("fondo"));
    EXPECT_EQ(p.Btxt[0]->text(), QStringLiteral("FONDO"));
    p.Btxt[11]->setFocus();
    // Two digits fill the day box, so the focus goes to the month without any Tab.
    testapp::digita(QStringLiteral("05"));
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), p.Btxt[12]);
}

TEST_F(PannelloStampeTest, RiskSettingsRoundTrip)
{
    // TITOLO1 fills Btxt[0] and TITOLOT1 fills Btxt[9]; different texts show that each key reaches
    // its own box.
    ScriviIni(gPathIni, QStringLiteral("BUONCATT"), QStringLiteral("TITOLO1"), QStringLiteral("SALVATO"));
    ScriviIni(gPathIni, QStringLiteral("BUONCATT"), QStringLiteral("TITOLOT1"), QStringLiteral("ATTUALE"));
    ScriviIni(gPathIni, QStringLiteral("BUONCATT"), QStringLiteral("MOVMOVBC"), QStringLiteral("1"));
    testsupport::ScriptedDialogs box;
    SitCliente s;
    PannelloStampe &p = apri(s);
    voce(s, 7);
    EXPECT_TRUE(p.chkMovBC->isChecked());
    EXPECT_FALSE(p.chkBCPir->isChecked());

    // An edit not confirmed is lost when the two totals are ticked.
    p.Btxt[0]->setText(QStringLiteral("MODIFICATO"));
    // Ticking this box reloads the titles from the INI file, overwriting what was typed, and then
    // shows the second set of titles.
    p.chk2Tot->click();
    EXPECT_EQ(p.Btxt[0]->text(), QStringLiteral("SALVATO"));
    EXPECT_TRUE(p.Btxt[9]->isVisible());
    EXPECT_EQ(p.Btxt[9]->text(), QStringLiteral("ATTUALE"));
    // The second set of titles takes 1210 twips more than the 5560 of the plain risk layout.
    EXPECT_EQ(s.pctStampe->height(), pixel(6770, s.pctStampe));

    // The exit writes nothing.
    p.Btxt[3]->setText(QStringLiteral("  USCITA  "));
    p.PrtNO->click();
    EXPECT_EQ(ini("TITOLO3"), QString());

    // A confirm with neither print ticked says what to tick and writes the titles and both ticks,
    // trimmed, printing nothing; with the risk-class print ticked it writes them and prints.
    voce(s, 7);
    // Clicked before the edits below, because the click reloads the titles and would discard them.
    p.chk2Tot->click();
    // With two totals and no first amount, the confirm would stop at the request for the amount
    // and never reach the saving this part checks.
    p.Btxt[2]->setText(QStringLiteral("100"));
    p.Btxt[0]->setText(QStringLiteral(" PRIMO "));
    p.Btxt[4]->setText(QStringLiteral("QUARTO   "));
    p.Btxt[10]->setText(QStringLiteral(" SCADENZA"));
    p.Btxt[17]->setText(QStringLiteral(" S04 "));
    p.chkMovBC->setChecked(false);
    box.answer(forms::vbOK);
    p.PrtSI->click();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, QStringLiteral("INDICARE LA STAMPA: Buoni/Cattivi O Differenziale"));
    EXPECT_TRUE(s.pctStampe->isVisible());
    EXPECT_TRUE(chiamate.empty());
    // The settings are saved before the confirm finds that no print is ticked. A missing amount or
    // a wrong date is caught earlier and saves nothing, so the order is: check the values, save,
    // check the ticks, print.
    EXPECT_EQ(ini("TITOLO1"), QStringLiteral("PRIMO"));
    EXPECT_EQ(ini("TITOLO4"), QStringLiteral("QUARTO"));
    EXPECT_EQ(ini("TITOLOT2"), QStringLiteral("SCADENZA"));
    EXPECT_EQ(ini("TITS04"), QStringLiteral("S04"));
    EXPECT_EQ(ini("SITBCPIR"), QStringLiteral("0"));
    EXPECT_EQ(ini("MOVMOVBC"), QStringLiteral("0"));
    p.chkBCPir->setChecked(true);
    p.PrtSI->click();
    // Still the single box of the first attempt: the second confirm raised none.
    EXPECT_EQ(box.boxes().size(), 1u) << box.lastBox().prompt.toStdString();
    EXPECT_EQ(chiamate.size(), 1u);
    EXPECT_FALSE(s.pctStampe->isVisible());
    EXPECT_EQ(ini("TITOLO1"), QStringLiteral("PRIMO"));
    EXPECT_EQ(ini("TITOLO4"), QStringLiteral("QUARTO"));
    // Not edited here, so the confirm writes back the text it had loaded.
    EXPECT_EQ(ini("TITOLOT1"), QStringLiteral("ATTUALE"));
    EXPECT_EQ(ini("TITOLOT2"), QStringLiteral("SCADENZA"));
    EXPECT_EQ(ini("TITS04"), QStringLiteral("S04"));
    EXPECT_EQ(ini("SITBCPIR"), QStringLiteral("1"));
    EXPECT_EQ(ini("MOVMOVBC"), QStringLiteral("0"));

    // The next opening reads them back; the amounts stay as typed.
    voce(s, 7);
    EXPECT_EQ(p.Btxt[0]->text(), QStringLiteral("PRIMO"));
    EXPECT_FALSE(p.chkMovBC->isChecked());
    EXPECT_EQ(p.Btxt[2]->text(), QStringLiteral("100"));
}

TEST_F(PannelloStampeTest, RiskConfirmChecksTheFirstAmountAndTheDates)
{
    // The two titles become part of the expected message: "INDICARE L'IMPORTO" followed by POLIZZA
    // and VITA.
    ScriviIni(gPathIni, QStringLiteral("BUONCATT"), QStringLiteral("TITOLO1"), QStringLiteral("POLIZZA"));
    ScriviIni(gPathIni, QStringLiteral("BUONCATT"), QStringLiteral("TITOLO2"), QStringLiteral("VITA"));
    struct Caso {
        const char *nome;
        const char *importo1;
        const char *importo2;
        bool siTot, dueTot;
        const char *fine; // the differential's end day, with chkMovBC
        const char *messaggio;
        int fuoco;
    };
    // Both "0" and an empty box count as a missing first amount. It is demanded only when a second
    // amount or one of the total ticks needs it, which is why the last two cases pass that check
    // with empty amounts.
    const std::vector<Caso> casi{
        {"second amount alone", "0", "5", false, false, nullptr, "INDICARE L'IMPORTO POLIZZA VITA", 2},
        {"totalled", "", "", true, false, nullptr, "INDICARE L'IMPORTO POLIZZA VITA", 2},
        {"two totals", "", "", false, true, nullptr, "INDICARE L'IMPORTO POLIZZA VITA", 2},
        {"wrong end date", "", "", false, false, "31", "Data finale ERRATA", 14},
        {"both dates good", "", "", false, false, "30", nullptr, 0},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // The list belongs to the fixture and would otherwise carry calls from one case to the
        // next.
        chiamate.clear();
        // Without a value the key reads as empty, so the check further down can tell whether this
        // very case wrote it.
        ScriviIni(gPathIni, QStringLiteral("BUONCATT"), QStringLiteral("SITBCPIR"), std::nullopt);
        testsupport::ScriptedDialogs box;
        SitCliente s;
        PannelloStampe &p = apri(s);
        voce(s, 7);
        if (c.dueTot) p.chk2Tot->click();
        p.Btxt[2]->setText(QString::fromLatin1(c.importo1));
        p.Btxt[5]->setText(QString::fromLatin1(c.importo2));
        p.chkSiTot->setChecked(c.siTot);
        p.chkMovBC->setChecked(c.fine != nullptr);
        if (c.fine) {
            // Gives the differential a good start date, so only the end date can be at fault. With
            // month 04 and the year left at 2024, day 31 does not exist and day 30 does.
            p.cmdUltVis[1]->click();
            p.Btxt[14]->setText(QString::fromLatin1(c.fine));
            p.Btxt[15]->setText(QStringLiteral("04"));
        }
        if (c.messaggio) box.answer(forms::vbOK);
        p.PrtSI->click();
        QApplication::processEvents();
        if (c.messaggio) {
            ASSERT_EQ(box.boxes().size(), 1u);
            EXPECT_EQ(box.lastBox().prompt, QString::fromLatin1(c.messaggio));
            EXPECT_TRUE(s.pctStampe->isVisible());
            EXPECT_EQ(QApplication::focusWidget(), p.Btxt[std::size_t(c.fuoco)]);
            EXPECT_TRUE(chiamate.empty());
            EXPECT_EQ(ini("SITBCPIR"), QString()) << "nothing written";
            // A refused confirm leaves the print type as the opening set it, so the user can
            // correct the value and confirm again.
            EXPECT_EQ(p.form().mTipoStampa, 3);
        } else {
            EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
            EXPECT_FALSE(s.pctStampe->isVisible());
            // The one call is the differential's, asked for by chkMovBC; chkBCPir stays unticked,
            // hence the "0" saved for it.
            EXPECT_EQ(chiamate.size(), c.fine ? 1u : 0u);
            EXPECT_EQ(ini("SITBCPIR"), QStringLiteral("0"));
        }
    }
}

TEST_F(PannelloStampeTest, ConfirmHandsEachPrintItsValues)
{
    testsupport::ScriptedDialogs box;
    SitCliente s;
    PannelloStampe &p = apri(s);
    // Items 5 and 3 open only with these numbers present.
    s.lbTeam->setText(QStringLiteral("5"));
    s.LbAbbin->setText(QStringLiteral("3"));

    // Statement with the ticks changed on the panel.
    voce(s, 1);
    p.chkPar[2]->setChecked(true);
    p.chkPar[3]->setChecked(true);
    p.PrtSI->click();
    // Movement detail of the paired clients, withdrawals only; the ticks of the last statement stay.
    voce(s, 5);
    s.Combo2->setFocus();
    // The index chosen here is what the print receives as tipoMovStampa.
    s.Combo2->setCurrentIndex(2);
    testapp::clicca(p.PrtSI);
    // The group's statements.
    voce(s, 3);
    p.PrtSI->click();
    // Both risk-class prints.
    voce(s, 7);
    p.Btxt[2]->setText(QStringLiteral("400"));
    // Typed with a decimal comma and a sign; it must reach the print as -12.5.
    p.Btxt[8]->setText(QStringLiteral("-12,5"));
    p.chkBCPir->setChecked(true);
    p.chkPar[3]->setChecked(false);
    p.chkMovBC->setChecked(true);
    p.cmdUltVis[1]->click();
    p.PrtSI->click();
    EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();

    // Four confirms give five calls, because the last one has both risk-class prints ticked:
    // "buonicattivi" comes first, then "differenziale".
    ASSERT_EQ(chiamate.size(), 5u);
    EXPECT_EQ(chiamate[0].stampa, QStringLiteral("estratto"));
    EXPECT_EQ(chiamate[0].estratto.tipoStampa, 0);
    // In the statement layout chkPar[1], [2] and [3] become percAssoluta, rendComposto and
    // stampaNote. Only the last two were ticked on the panel.
    EXPECT_FALSE(chiamate[0].estratto.percAssoluta);
    EXPECT_TRUE(chiamate[0].estratto.rendComposto);
    EXPECT_TRUE(chiamate[0].estratto.stampaNote);
    EXPECT_FALSE(chiamate[0].estratto.dettaglioMovimenti);

    EXPECT_EQ(chiamate[1].stampa, QStringLiteral("gruppo"));
    EXPECT_EQ(chiamate[1].estratto.tipoStampa, 2);
    EXPECT_TRUE(chiamate[1].estratto.dettaglioMovimenti);
    EXPECT_EQ(chiamate[1].estratto.tipoMovStampa, 2);
    EXPECT_TRUE(chiamate[1].estratto.stampaNote) << "the hidden ticks still reach the print";
    // The choice is kept in the screen's state rather than in the panel's layout, which is why the
    // group statement that follows still carries 2.
    EXPECT_EQ(s.stato().tipoMovimentoStampa, 2);

    EXPECT_EQ(chiamate[2].stampa, QStringLiteral("gruppo"));
    EXPECT_EQ(chiamate[2].estratto.tipoStampa, 1);
    EXPECT_FALSE(chiamate[2].estratto.dettaglioMovimenti);
    EXPECT_EQ(chiamate[2].estratto.tipoMovStampa, 2) << "the movement type lives as long as the screen";

    EXPECT_EQ(chiamate[3].stampa, QStringLiteral("buonicattivi"));
    EXPECT_DOUBLE_EQ(chiamate[3].rischio.importo1, 400);
    EXPECT_DOUBLE_EQ(chiamate[3].rischio.importoTotali, -12.5);
    // In the risk layout the same boxes select the classes: chkPar[1] kept its opening tick, while
    // chkPar[3] was cleared before the confirm.
    EXPECT_TRUE(chiamate[3].rischio.obbligazionario);
    EXPECT_FALSE(chiamate[3].rischio.previdenziale);
    EXPECT_EQ(chiamate[4].stampa, QStringLiteral("differenziale"));
    EXPECT_EQ(chiamate[4].dal, giorno(2024, 1, 1));
    // The end date was not touched, so this is the 14/06/2024 proposed at the opening.
    EXPECT_EQ(chiamate[4].al, giorno(2024, 6, 14));
    // Confirming the risk layout leaves 9 here, where its opening had set 3.
    EXPECT_EQ(p.form().mTipoStampa, 9);
    EXPECT_TRUE(s.Grid1->isEnabled());
}

TEST_F(PannelloStampeTest, AStaleValuationIsRedoneFirstAndAFailingPrintIsShown)
{
    testsupport::ScriptedDialogs box;
    SitCliente s;
    PannelloStampe &p = apri(s, true);
    std::vector<QString> ordine;
    // Replaced after apri(), so a valuation made while the screen opens is not counted. The step
    // clears the flag itself, as nothing else does it in its place.
    s.passi().valutazione = [&] {
        ordine.push_back(QStringLiteral("valutazione"));
        s.stato().valutazioneDaRifare = false;
    };
    s.stato().valutazioneDaRifare = true;
    voce(s, 1);
    box.answer(forms::vbOK);
    p.PrtSI->click();
    // Adds the last recorded print, or an empty string if none was reached, so the comparison also
    // fails when the print is missing or the valuation runs twice.
    ordine.push_back(chiamate.empty() ? QString() : chiamate.back().stampa);
    EXPECT_EQ(ordine, (std::vector<QString>{QStringLiteral("valutazione"), QStringLiteral("estratto")}));
    ASSERT_EQ(box.boxes().size(), 1u);
    // The text thrown by the recorder must reach the user unchanged, and the panel must be closed
    // and the grid enabled in spite of the error.
    EXPECT_EQ(box.lastBox().prompt, QStringLiteral("Nessun record corrente."));
    EXPECT_FALSE(s.pctStampe->isVisible());
    EXPECT_TRUE(s.Grid1->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the hourglass goes off";
    // The screen stays usable: the panel opens again.
    voce(s, 4);
    EXPECT_TRUE(s.pctStampe->isVisible());
}

TEST_F(PannelloStampeTest, RiskItemShowsTheGroupsSaldo04)
{
    // Sign '+' makes the amounts under this code add to the balance.
    gDbDati.execute(QStringLiteral("INSERT INTO DistCausali (Codice, Segno) VALUES ('V', '+')"));
    gDbDati.execute(QStringLiteral("INSERT INTO Squadre (Squadra, Cliente) VALUES (5, 123)"));
    gDbDati.execute(QStringLiteral("INSERT INTO Squadre (Squadra, Cliente) VALUES (5, 124)"));
    // One movement for each of the two clients of team 5, dated before the proposed end date.
    for (const auto &[cliente, importo] : {std::pair{123, 100.40}, std::pair{124, 200.30}})
        gDbDati.execute(QStringLiteral("INSERT INTO Distinte04 (dstCliente, dstData, dstCausale, dstImporto, "
                                       "dstMoneta) VALUES (?, ?, 'V', ?, 'EUR')"),
                        {dao::Value(static_cast<long long>(cliente)),
                         dao::Value(static_cast<long long>(giorno(2024, 3, 1))), dao::Value(importo)});
    testsupport::ScriptedDialogs box;
    SitCliente s;
    PannelloStampe &p = apri(s);
    voce(s, 7);
    // Without a team number only client 123 counts: 100.40 is shown as 100.
    EXPECT_EQ(p.Btxt[18]->text(), QStringLiteral("100"));
    p.PrtNO->click();
    s.lbTeam->setText(QStringLiteral("5"));
    voce(s, 7);
    // With team 5 both clients count: 100.40 + 200.30 = 300.70, shown as 301. Rounding each amount
    // first would give 100 + 200 = 300, so the sum has to be made before the rounding.
    EXPECT_EQ(p.Btxt[18]->text(), QStringLiteral("301"));
    EXPECT_DOUBLE_EQ(p.form().mSaldo04, 301);
    EXPECT_TRUE(box.boxes().empty());
}

} // namespace

// The exit pressed and let go off it closes nothing and leaves no skip behind: the wrong day left
// afterwards is still refused.
TEST_F(PannelloStampeTest, TheExitLetGoOffItLeavesTheNextBoxChecked)
{
    testsupport::ScriptedDialogs box;
    SitCliente s;
    PannelloStampe &p = apri(s);
    voce(s, 7);
    ASSERT_TRUE(s.pctStampe->isVisible());
    p.Btxt[11]->setFocus();
    QApplication::processEvents();
    p.Btxt[11]->setText(QStringLiteral("99"));
    box.answer(forms::vbOK); // the box may be checked as the press ends off the exit
    QTest::mousePress(p.PrtNO, Qt::LeftButton);
    QApplication::processEvents();
    // The point lies outside the button, and a Qt button released there emits no click, so the
    // exit is never carried out.
    QTest::mouseRelease(p.PrtNO, Qt::LeftButton, {}, QPoint(-20, -20));
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(s.pctStampe->isVisible());
    EXPECT_FALSE(s.stato().saltaControllo);

    // If the press already raised a box, it used up the first answer and the Tab below needs
    // another. If not, the first one is still waiting.
    if (!box.boxes().empty()) box.answer(forms::vbOK);
    p.Btxt[11]->setText(QStringLiteral("99"));
    esci(p.Btxt[11]);
    ASSERT_FALSE(box.boxes().empty());
    // One or two boxes may have appeared, depending on whether the press already triggered the
    // check, so the prompts are compared and not counted.
    for (const auto &b : box.boxes())
        EXPECT_EQ(b.prompt, QStringLiteral("DATA ERRATA"));
    EXPECT_EQ(QApplication::focusWidget(), p.Btxt[11]);
}
