/*
 * Drives the client screen's risk split, its pies and their spreadsheet export through menu
 * actions, clicks and a key press, then reads the resulting widgets, files and recorded launches.
 * SetUp builds a fresh screen over the prepared database and fetches the risk panel from it, so
 * each test starts from the same client data. Dialogs are scripted and the external program is
 * replaced by a recorder, which lets a test check both what the user is told and what would be
 * started.
 */
#include "statements/AmbienteStampe.h"
#include "support/Eventi.h"
#include "support/FakeLauncher.h"
#include "support/QStringPrinter.h"

#include "common/Impostazioni.h"
#include "platform/forms/Twips.h"
#include "platform/grid/TextGrid.h"
#include "situation/SitCliente.h"
#include "situation/Spicchi.h"
#include "statements/PannelloStampe.h"
#include "statements/RipartizioneRischio.h"
#include "ui/PannelloFlottante.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

using namespace nivaro;

namespace
{

// Client 123 holding only equity (M1 in AZIONARI, 1.200,00 at the end date), with the print panel
// and the risk split panel on the screen.
class RipartizioneRischioTest : public testestratti::AmbienteStampe
{
  protected:
    void SetUp() override
    {
        AmbienteStampe::SetUp();
        RegistraStampeSituazione();
        RegistraRipartizioneRischio();
        // The trailing slash matters: file names are appended to this path directly, as in
        // gPathWork + "torta.csv".
        gPathWork = cartella.file(QStringLiteral("work")) + QLatin1Char('/');
        s = std::make_unique<SitCliente>();
        s->resize(1200, 900);
        s->show();
        QApplication::processEvents();
        // Showing the window may already have activated the screen, depending on the events
        // delivered so far. The flag keeps activation from running a second time.
        if (!s->stato().attivata) s->Attivazione();
        QApplication::processEvents();
        // A null panel is a fatal failure here, so the test body, which uses p unchecked, is not
        // run.
        p = PannelloRischio::di(*s);
        ASSERT_NE(p, nullptr);
    }
    void TearDown() override
    {
        // The screen goes first, while the work path and the base environment it was built on
        // still exist. p must not be used after this.
        s.reset();
        // Extensions are set on the class, not on the screen, so destroying s does not remove
        // them. Both are emptied to keep them from reaching later tests.
        SitCliente::ImpostaEstensione(QStringLiteral("RipartizioneRischio"), {});
        SitCliente::ImpostaEstensione(QStringLiteral("stampe"), {});
        gPathWork.clear();
        AmbienteStampe::TearDown();
    }
    // Converts with the risk panel as reference. At 96 dpi a pixel is 15 twips, so 1530 twips give
    // 102 pixels.
    int px(double twips) const { return forms::twipsToPixels(twips, s->pctRipRisc); }

    testsupport::ScriptedDialogs box;
    std::unique_ptr<SitCliente> s;
    PannelloRischio *p = nullptr;
};

TEST_F(RipartizioneRischioTest, TheRiskSplitAloneShowsTheGroupsCentredAndWaitsForItsExit)
{
    s->Mu_ripRischio->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
    ASSERT_TRUE(s->pctRipRisc->isVisible());
    EXPECT_FALSE(s->pctTorta->isVisible());
    EXPECT_EQ(p->lbRTit[2]->text(), QStringLiteral("Azionario"));
    EXPECT_EQ(p->lbRImp[2]->text(), QStringLiteral("1.200,00"));
    // The two groups without holdings keep their title and a "0" percentage, but have an empty
    // amount and no bar.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(p->lbRTit[std::size_t(i)]->text(),
                  i == 0 ? QStringLiteral("Previdenziale") : QStringLiteral("Obbligazionario"));
        EXPECT_TRUE(p->lbRImp[std::size_t(i)]->text().isEmpty());
        EXPECT_EQ(p->lbRperc[std::size_t(i)]->text(), QStringLiteral("0"));
        EXPECT_FALSE(p->pctPerc[std::size_t(i)]->isVisible());
    }
    EXPECT_EQ(p->lbRperc[2]->text(), QStringLiteral("100"));
    // Equity is the whole 1.200,00, hence 100 percent and the full 5000 twip bar. One pixel of
    // tolerance absorbs rounding: at 96 dpi 5000 twips are 333.3 pixels.
    EXPECT_NEAR(p->pctPerc[2]->x(), px(70), 1);
    EXPECT_NEAR(p->pctPerc[2]->y(), px(1530), 1);
    EXPECT_NEAR(p->pctPerc[2]->width(), px(5000), 1);
    EXPECT_EQ(p->lbRTit[2]->palette().color(QPalette::Window), QColor(192, 0, 0));
    EXPECT_FALSE(s->Grid1->isEnabled());
    EXPECT_FALSE(s->menu->isEnabled());
    // The print panel's group boxes were ticked by the computation.
    EXPECT_TRUE(PannelloStampe::di(*s)->chkPar[1]->isChecked());

    testapp::clicca(p->Command1);
    EXPECT_FALSE(s->pctRipRisc->isVisible());
    EXPECT_TRUE(s->Grid1->isEnabled());
    EXPECT_TRUE(s->menu->isEnabled());
}

TEST_F(RipartizioneRischioTest, ThePiesComeWithTheRiskPanelUnderThemAndEitherExitClosesBoth)
{
    // The three exits run on the same screen, so a later pass also proves that the previous exit
    // left it able to open again.
    for (const char *uscita : {"cmdNtorta", "Command1", "F2"}) {
        SCOPED_TRACE(uscita);
        s->Mu_torta->trigger();
        QApplication::processEvents();
        PannelloTorte *t = s->pctTorta;
        ASSERT_TRUE(t->isVisible());
        ASSERT_TRUE(s->pctRipRisc->isVisible());
        EXPECT_GE(t->x(), 0);
        EXPECT_GE(t->y(), 0);
        EXPECT_LE(s->pctRipRisc->geometry().bottom(), s->pctBase->height());
        // The panel starts below the pies, or is pushed up just enough to fit. With a base 800
        // high, a panel 300 high and the pies' bottom at 600, the limit is min(599, 500) = 500.
        EXPECT_GE(s->pctRipRisc->y(),
                  std::min(t->geometry().bottom() - 1, s->pctBase->height() - s->pctRipRisc->height()));
        EXPECT_EQ(p->cmdNtorta->width(), t->width());
        EXPECT_TRUE(p->cmdNtorta->isEnabled() && p->Command1->isEnabled());
        EXPECT_FALSE(s->Grid1->isEnabled());
        EXPECT_EQ(p->lbRTit[2]->text(), QStringLiteral("Azionario"));

        if (QByteArray(uscita) == "F2") {
            // Sent straight to the panel, so the result does not depend on keyboard focus.
            // sendEvent returns after delivery, so the checks can follow at once.
            QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
            QApplication::sendEvent(s->pctRipRisc, &f2);
        } else {
            testapp::clicca(QByteArray(uscita) == "cmdNtorta" ? p->cmdNtorta : p->Command1);
        }
        EXPECT_FALSE(t->isVisible());
        EXPECT_FALSE(s->pctRipRisc->isVisible());
        EXPECT_TRUE(s->Grid1->isEnabled());
        EXPECT_TRUE(s->menu->isEnabled());
    }
}

TEST_F(RipartizioneRischioTest, ThePiesGoToTheSpreadsheetThroughTortaCsv)
{
    const QString excel = cartella.write(QStringLiteral("excel"), "#!/bin/sh\n");
    ScriviIni(gPathIni, QStringLiteral("APPLICATIVI"), QStringLiteral("Excel"), excel);
    testsupport::FakeLauncher lanciatore;
    s->Mu_tortaXls->trigger();
    EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
    const QString csv = gPathWork + QStringLiteral("torta.csv");
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file is opened without text mode and split on the line feed alone, so each carriage
    // return stays at the end of its line and the CRLF endings are checked too.
    const QList<QByteArray> linee = f.readAll().split('\n');
    f.close();
    EXPECT_EQ(linee[0], QByteArray("  Cliente    ;  123   ;ROSSI MARIO\r"));
    EXPECT_EQ(linee[7], QByteArray("           dal ;01/01/2024;   al ;14/06/2024\r"));
    // The expected share is read from the pie's own label, tying the file to what the screen
    // shows.
    EXPECT_EQ(linee[9], QByteArray("AZIONARI;;") + s->pctTorta->etichettaQuota(0)->text().toLatin1() + "\r");
    EXPECT_EQ(linee[10], QByteArray(" \r"));
    EXPECT_TRUE(linee[30].contains("1.200,00")) << linee[30].toStdString();
    ASSERT_EQ(lanciatore.calls.size(), 1u);
    EXPECT_EQ(lanciatore.calls[0].program, excel);
    EXPECT_EQ(lanciatore.calls[0].arguments, (QStringList{csv, gPathWork + QStringLiteral("torta.xls")}));

    // A work folder that cannot take the file: told with the file, nothing started.
    gPathWork = cartella.file(QStringLiteral("manca/"));
    // The reply is queued before the action that raises the message.
    box.answer(forms::vbOK);
    s->Mu_tortaXls->trigger();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_TRUE(box.lastBox().prompt.startsWith(QStringLiteral("Impossibile scrivere il file ") + gPathWork +
                                                QStringLiteral("torta.csv\n")))
        << box.lastBox().prompt.toStdString();
    // Still the single launch of the first export.
    EXPECT_EQ(lanciatore.calls.size(), 1u);
}

} // namespace
