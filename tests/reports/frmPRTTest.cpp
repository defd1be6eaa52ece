/*
 * Drives the printer settings dialog and the printer list it opens through their own widgets, then
 * checks what reaches the STAMPA section of the INI file and the globals gTipoStampa, gPreview and
 * gZoom. The fixture sets file and globals to matching values before each of its tests, so a
 * difference afterwards comes from the test's own steps. Modal dialogs are answered by callbacks,
 * which have to be registered before the key or click that opens them. The last two tests stand
 * outside the fixture: one creates the dialog through the screen registry, the other checks how a
 * typed number of copies is read.
 */
#include "reports/frmPRT.h"
#include "StampeProva.h"
#include "common/Impostazioni.h"
#include "reports/SchermiReports.h"
#include "reports/SelPrint.h"
#include "reports/StampaReport.h"
#include "support/QStringPrinter.h"
#include "ui/RegistroSchermi.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

// sendEvent delivers the key synchronously, so a modal dialog opened by the handler has already
// been answered when this returns. No key release is sent.
void premi(QWidget *w, int tasto)
{
    w->setFocus(Qt::OtherFocusReason);
    QKeyEvent giu(QEvent::KeyPress, tasto, Qt::NoModifier);
    QApplication::sendEvent(w, &giu);
}

void doppioClic(QWidget *w)
{
    QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

class frmPRTTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        a.ini("[STAMPA]\nTIPO=D\nPREVIEW=1\nZOOM=3\nSTAMPANTE=Laser\n");
        gTipoStampa = "D";
        gPreview = 1;
        gZoom = 3;
    }
    provastampe::Ambiente a;
};

TEST_F(frmPRTTest, OpensOnTheSettingsAndShowsThePreviewFrameOnlyForV)
{
    frmPRT f;
    f.show();
    EXPECT_EQ(f.windowTitle(), "GESTIONE DELLE STAMPANTI");
    EXPECT_EQ(f.Text1->text(), "Laser");
    EXPECT_EQ(f.Combo1->currentText(), "D (su stampante direttamente)");
    EXPECT_FALSE(f.Combo1->isEditable());
    EXPECT_FALSE(f.Frame1->isVisible());
    // The zoom is stored as the list index, so gZoom 3 selects the fourth entry; its leading
    // spaces are part of the text.
    EXPECT_EQ(f.cmbZoom->currentText(), "  50%");
    EXPECT_TRUE(f.Option1[1]->isChecked());
    f.Combo1->setCurrentIndex(2);
    EXPECT_TRUE(f.Frame1->isVisible());
    f.Combo1->setCurrentIndex(0);
    EXPECT_FALSE(f.Frame1->isVisible());
}

TEST_F(frmPRTTest, ConfermaWritesTheFourKeysUscitaNothing)
{
    {
        frmPRT f;
        f.Combo1->setCurrentIndex(2);
        f.Option1[5]->setChecked(true);
        f.cmbZoom->setCurrentIndex(2);
        f.cmds_SI->click();
        EXPECT_EQ(f.result(), QDialog::Accepted);
    }
    EXPECT_EQ(LeggiIni(gPathIni, "STAMPA", "TIPO"), "V");
    EXPECT_EQ(LeggiIni(gPathIni, "STAMPA", "PREVIEW"), "5");
    EXPECT_EQ(LeggiIni(gPathIni, "STAMPA", "ZOOM"), "2");
    EXPECT_EQ(LeggiIni(gPathIni, "STAMPA", "STAMPANTE"), "Laser");
    EXPECT_EQ(gTipoStampa, "V");
    EXPECT_EQ(gPreview, 5);
    EXPECT_EQ(gZoom, 2);

    // The whole file is kept, so the comparison after leaving catches a change to any key, not
    // just the four.
    const QString prima = a.leggiIni();
    a.stampante.sceltaDialogo = "Ufficio";
    frmPRT f;
    f.Combo1->setCurrentIndex(0);
    f.Option1[3]->setChecked(true);
    f.Command1->click(); // "&MODIFICA" changes the box only
    EXPECT_EQ(f.Text1->text(), "Ufficio");
    f.cmds_NO->click();
    EXPECT_EQ(a.leggiIni(), prima);
    EXPECT_EQ(gTipoStampa, "V");
    EXPECT_EQ(gPreview, 5);
}

TEST_F(frmPRTTest, TheListsPickBecomesTheProgramsPrinter)
{
    frmPRT f;
    f.show();
    f.activateWindow();
    // The key is meant for a focused Text1, and a widget gets keyboard focus only in the active
    // window; processEvents lets the activation take effect.
    QApplication::setActiveWindow(&f);
    QApplication::processEvents();
    QStringList opzioni;
    a.dialoghi.onModal("SelPrint", [&](QDialog &d) {
        auto &s = static_cast<SelPrint &>(d);
        s.show();
        // The star marks the checked entry: with STAMPANTE=Laser the list reads "Ufficio",
        // "Laser*".
        for (auto *o : s.Option1)
            opzioni << o->text() + (o->isChecked() ? "*" : "");
        EXPECT_EQ(s.windowTitle(), "STAMPANTE PREDEFINITA");
        s.Option1[0]->click(); // picking closes the list
        EXPECT_FALSE(s.isVisible());
        return s.result();
    });
    premi(f.Text1, Qt::Key_F4);
    EXPECT_EQ(opzioni, (QStringList{"Ufficio", "Laser*"}));
    EXPECT_EQ(f.Text1->text(), "Ufficio");
    // Cancelled: the printer shown stays.
    a.dialoghi.onModal("SelPrint", [&](QDialog &d) {
        auto &s = static_cast<SelPrint &>(d);
        s.show();
        s.Command1[1]->click();
        EXPECT_TRUE(s.pgPrinter.isEmpty());
        return s.result();
    });
    doppioClic(f.Text1);
    EXPECT_EQ(f.Text1->text(), "Ufficio");
    EXPECT_EQ(a.dialoghi.modalsShown().size(), 2u);
    f.cmds_SI->click();
    EXPECT_EQ(LeggiIni(gPathIni, "STAMPA", "STAMPANTE"), "Ufficio");
    EXPECT_EQ(LeggiIni(gPathIni, "STAMPA", "TIPO"), "D");
}

TEST_F(frmPRTTest, SettingsOutOfRangeOpenAndStayOnConferma)
{
    // Set after SetUp, so the INI file still holds 1 and 3; finding 9 and 7 there later proves
    // that confirming wrote these values, not the empty selection's -1.
    gPreview = 9;
    gZoom = 7;
    frmPRT f;
    for (auto *o : f.Option1)
        EXPECT_FALSE(o->isChecked());
    EXPECT_EQ(f.cmbZoom->currentIndex(), -1);
    f.cmds_SI->click();
    EXPECT_EQ(LeggiIni(gPathIni, "STAMPA", "PREVIEW"), "9");
    EXPECT_EQ(LeggiIni(gPathIni, "STAMPA", "ZOOM"), "7");
}

TEST_F(frmPRTTest, SelPrintWithOnePrinterShowsItSelected)
{
    a.stampante.elenco = {"Sola"};
    a.stampante.predefinita = "Sola";
    a.ini("");
    SelPrint s;
    s.show();
    // Stops the test here on a different count, since the next line indexes the first element.
    ASSERT_EQ(s.Option1.size(), 1u);
    EXPECT_TRUE(s.Option1[0]->isChecked());
    s.Command1[0]->click();
    EXPECT_EQ(s.pgPrinter, "Sola");
}

} // namespace

namespace
{

TEST(SchermiReports, frmPRTOpensThroughTheRegistry)
{
    // The registry can create the screen only once its factory is registered.
    RegistraSchermiReports();
    provastampe::Ambiente a;
    std::unique_ptr<Schermata> s(Schermi().crea(Schermo::frmPRT));
    ASSERT_NE(dynamic_cast<frmPRT *>(s.get()), nullptr);
    EXPECT_EQ(s->objectName(), "frmPRT");
    EXPECT_EQ(TitoloSchermo(Schermo::frmPRT), s->windowTitle());
}

TEST(StampaReport, CopiesFromOneTo255ElseOne)
{
    // "2,6" has a decimal comma and rounds to 3. Out-of-range values are not clamped to the
    // nearest limit: 256 gives 1, while 255 is still accepted.
    const std::pair<QString, int> casi[] = {{"3", 3},   {"2,6", 3},   {"0", 1}, {"abc", 1},
                                            {"256", 1}, {"255", 255}, {"", 1}};
    for (const auto &[testo, copie] : casi) {
        // A new report for each case keeps an earlier count from passing as the result of a
        // rejected text.
        StampaReport s;
        s.stCopie(testo);
        EXPECT_EQ(s.copie(), copie) << testo.toStdString();
    }
}

} // namespace
