// The visit log as its user drives it, offscreen: the two views and the saved choice, the entry
// panel's checks and keys, a visit added, opened, moved, deleted or given back, what the visits
// file holds afterwards and what the screen hands back, the movements of an interval, the export.
#include "visits/GesVisit.h"
#include "support/CartellaSorgenti.h"
#include "visits/CampiVisita.h"
#include "visits/SchermiVisite.h"

#include "common/Impostazioni.h"
#include "data/AmbienteDati.h"
#include "data/TabelleCondivise.h"
#include "platform/forms/Twips.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/DataGridModel.h"
#include "platform/grid/TextGrid.h"
#include "platform/report/PreviewWindow.h"
#include "platform/vb/MsgBox.h"
#include "reports/EsportaExcel.h"
#include "support/Eventi.h"
#include "support/FakeLauncher.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"
#include "support/TempDir.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <functional>
#include <vector>

using namespace nivaro;

namespace
{

TEST(CampiVisita, ChecksOfEachBox)
{
    struct Caso {
        int indice;
        const char *giorno, *mese, *anno;
        int errore;
    };
    for (const Caso &c : {
             Caso{1, "31", "01", "2010", 0},
             Caso{1, "32", "01", "2010", 1},
             Caso{1, "", "01", "2010", 0},
             Caso{1, "-5", "01", "2010", 1}, // pasted
             Caso{1, "3x", "01", "2010", 0},
             Caso{1, "300", "01", "2010", 1},
             Caso{2, "01", "12", "2010", 0},
             Caso{2, "01", "13", "2010", 2},
             Caso{2, "01", "ab", "2010", 2},
             Caso{3, "31", "02", "2010", 3},
             Caso{3, "28", "02", "2010", 0},
             Caso{3, "30", "12", "1899", 0},
             Caso{3, "", "", "", 3},
             Caso{9, "32", "01", "2010", 9},
             Caso{10, "01", "13", "2010", 10},
             Caso{11, "31", "04", "2010", 11},
             Caso{4, "99", "99", "x", 0},
         }) {
        visite::TestiVisita t;
        const int primo = c.indice >= 9 ? 9 : c.indice >= 4 ? 4 : 1;
        t[std::size_t(primo)] = QString::fromLatin1(c.giorno);
        t[std::size_t(primo + 1)] = QString::fromLatin1(c.mese);
        t[std::size_t(primo + 2)] = QString::fromLatin1(c.anno);
        EXPECT_EQ(visite::ControllaCampoVisita(c.indice, t), c.errore)
            << c.indice << ' ' << c.giorno << '/' << c.mese << '/' << c.anno;
    }
    EXPECT_EQ(visite::CampoErroreVisita(3), 1);
    EXPECT_EQ(visite::CampoErroreVisita(11), 9);
    EXPECT_EQ(visite::CampoErroreVisita(10), 10);
    EXPECT_EQ(visite::MessaggioErroreVisita(11), "DATA SALDO ERRATA");
}

constexpr std::int32_t k10Gen = 40188; // 10/01/2010
constexpr std::int32_t k20Feb = 40229; // 20/02/2010
constexpr std::int32_t kOggi = 40344;  // 15/06/2010

class GesVisitTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        gParametri = ParametriPredefiniti();
        gPercAss = QStringLiteral("V");
        gPathIni = cartella.file(QStringLiteral("NivaroPP.ini"));
        gPathIniSvr = cartella.file(QStringLiteral("Server.ini"));
        apri();
        ImpostaOrologio([] { return vb::Date(static_cast<double>(kOggi)); });
        RegistraSchermiVisite();
        registro.cliente(1, QStringLiteral("ROSSI MARIO"));
        registro.cliente(2, QStringLiteral("BIANCHI ANNA"));
        // Client 1: visits of 10/01 and 20/02/2010; client 2 one of his own.
        registro.visita(1, k10Gen, 1000, k10Gen - 2, 1000);
        registro.visita(1, k20Feb, 700, 0, 1000, 400);
        registro.visita(2, k10Gen, 50);
        gCodCliente = 1;
        gParametro = 0;
        gTipoPeriodo = 3;
        gCliUltimaVisita = 0;
    }
    void TearDown() override
    {
        schermo.reset();
        ImpostaOrologio({});
        QLocale::setDefault(QLocale::c());
        AmbienteDati::TearDown();
    }

    void apriSchermo()
    {
        schermo.reset(static_cast<GesVisit *>(Schermi().crea(Schermo::GesVisit)));
        schermo->show();
        schermo->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(schermo.get()));
        QApplication::processEvents();
    }
    QLineEdit *txt(int i) const { return schermo->Txt[std::size_t(i)]; }
    QPushButton *bottone(int i) const { return schermo->cmdCli[std::size_t(i)]; }
    void premi(int i)
    {
        bottone(i)->click();
        QApplication::processEvents();
    }
    // `testo` typed over the whole of box `i`, clicked into first.
    void digitaSu(int i, const QString &testo)
    {
        txt(i)->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        txt(i)->selectAll();
        QTest::keyClicks(txt(i), testo);
    }
    void scrivi(std::initializer_list<std::pair<int, const char *>> caselle)
    {
        for (const auto &[i, testo] : caselle)
            txt(i)->setText(QString::fromLatin1(testo));
    }
    // The stored visits of a client: day, balance, balance day, paid in, withdrawn.
    QStringList visite(long cliente = 1) const
    {
        QStringList r;
        dao::Cursor c = gDbVisite.openCursor(
            QStringLiteral("SELECT VsData, VsSaldo, VsDataSaldo, VsVersato, VsPrelevato FROM VisiteN "
                           "WHERE VsCliente = ? ORDER BY VsData"),
            {dao::Value(static_cast<long long>(cliente))});
        for (; !c.eof(); c.moveNext()) {
            QStringList campi;
            for (int i = 0; i < 5; ++i)
                campi << QString::number(c.field(i).toDouble());
            r << campi.join(QLatin1Char('|'));
        }
        return r;
    }
    // The days the absolute view lists, top to bottom.
    QStringList giorniAssoluti() const
    {
        QStringList r;
        for (int i = 0; i < schermo->Data1()->rowCount(); ++i)
            r << schermo->Data1()->field(i, QStringLiteral("VsData")).toString();
        return r;
    }
    QStringList rigaRelativa(int riga) const
    {
        QStringList r;
        for (int c = 0; c < schermo->Grid1->Cols(); ++c)
            r << schermo->Grid1->TextMatrix(riga, c);
        return r;
    }
    bool sulFuoco(int i) const { return schermo->focusWidget() == txt(i); }

    testsupport::TempDir cartella;
    testsupport::Registro registro{[] { return gDbWork; }};
    testsupport::ScriptedDialogs box;
    std::unique_ptr<GesVisit> schermo;
};

TEST_F(GesVisitTest, OpensInBrowsingOnTheAbsoluteViewAndTheClient)
{
    gTipoEC[1] = QStringLiteral("STD");
    apriSchermo();
    EXPECT_EQ(schermo->windowTitle(), "GESTIONE DELLE VISITE AI CLIENTI   | Tipo: STD");
    EXPECT_EQ(schermo->LbCod->text(), "1 ");
    EXPECT_EQ(schermo->LbCliente->text().trimmed(), "ROSSI MARIO");
    EXPECT_EQ(giorniAssoluti(), (QStringList{"40229", "40188"}));
    EXPECT_TRUE(schermo->TDBGrid1->isVisible());
    EXPECT_FALSE(schermo->Grid1->isVisible());
    EXPECT_FALSE(schermo->pctModifica->isVisible());
    EXPECT_TRUE(schermo->Frame1->isVisible());
    for (int i : {0, 3, 4})
        EXPECT_TRUE(bottone(i)->isVisible()) << i;
    for (int i : {1, 2})
        EXPECT_FALSE(bottone(i)->isVisible()) << i;
    EXPECT_EQ(bottone(4)->text(), "&INSERISCI");
    EXPECT_TRUE(schermo->CmdExcel->isVisible());
    EXPECT_EQ(schermo->Panel2->text(), "15/06/2010");
    // The date buttons offer a plain date while the screen is open.
    EXPECT_EQ(gTipoPeriodo, -99);
    const auto *m = schermo->TDBGrid1->model();
    EXPECT_EQ(m->headerData(3, Qt::Horizontal).toString(), "TRASFER. +");
    EXPECT_EQ(m->index(0, 1).data().toString(), "20/02/2010");
    EXPECT_EQ(m->index(1, 6).data().toString(), "1.000,00");
    // The balance day reads as a date, as in the relative view; none stored shows blank.
    EXPECT_EQ(m->index(1, 7).data().toString(), "08/01/10");
    EXPECT_EQ(m->index(0, 7).data().toString(), "");
    premi(0);
    EXPECT_EQ(gTipoPeriodo, 3);
    EXPECT_EQ(gParametro, 0);
    EXPECT_TRUE(box.boxes().empty());
}

TEST_F(GesVisitTest, TheSavedViewIsReadAtLoadAndWrittenAtClose)
{
    struct Caso {
        const char *letto;
        bool relativa;
    };
    for (const Caso &c : {Caso{"1", true}, Caso{"0", false}, Caso{"", false}, Caso{"7", false}}) {
        ScriviIni(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("VISASSREL"),
                  QString::fromLatin1(c.letto));
        apriSchermo();
        EXPECT_EQ(schermo->Option1[1]->isChecked(), c.relativa) << c.letto;
        EXPECT_EQ(schermo->Grid1->isVisible(), c.relativa) << c.letto;
        EXPECT_EQ(schermo->TDBGrid1->isVisible(), !c.relativa) << c.letto;
        if (c.relativa) {
            EXPECT_EQ(schermo->Grid1->Rows(), 3);
            EXPECT_EQ(rigaRelativa(1)[0], "20/02/10");
            // Back to "Assoluti" before closing writes "0".
            schermo->Option1[0]->click();
            EXPECT_TRUE(schermo->TDBGrid1->isVisible());
        } else {
            schermo->Option1[1]->click();
        }
        premi(0);
        EXPECT_EQ(LeggiIni(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("VISASSREL")),
                  c.relativa ? "0" : "1")
            << c.letto;
    }
}

TEST_F(GesVisitTest, TheRelativeViewShowsTheStoredChanges)
{
    apriSchermo();
    schermo->Option1[1]->click();
    ASSERT_EQ(schermo->Grid1->Rows(), 3);
    EXPECT_EQ(schermo->Grid1->TextMatrix(0, 7), " DIFF. %");
    // Nothing paid in since: an empty cell; 400 withdrawn from 1,000 leaving 700 is 10%.
    EXPECT_EQ(rigaRelativa(1), (QStringList{"20/02/10", "", "", "", "400,00", "700,00", " ", "   10,00"}));
    EXPECT_EQ(rigaRelativa(2), (QStringList{"10/01/10", "1.000,00", "", "", "", "1.000,00", "08/01/10", ""}));
    // A visit confirmed meanwhile shows once the view is chosen again.
    schermo->Option1[0]->click();
    premi(4);
    scrivi({{1, "01"}, {2, "03"}, {3, "2010"}, {8, "800"}});
    premi(2);
    EXPECT_EQ(schermo->Grid1->Rows(), 3);
    schermo->Option1[1]->click();
    EXPECT_EQ(schermo->Grid1->Rows(), 4);
    EXPECT_EQ(rigaRelativa(1)[0], "01/03/10");

    // A client without visits: one blank row.
    premi(0);
    gCodCliente = 3;
    registro.cliente(3, QStringLiteral("VERDI"));
    apriSchermo();
    schermo->Option1[1]->click();
    ASSERT_EQ(schermo->Grid1->Rows(), 2);
    EXPECT_EQ(schermo->Grid1->TextMatrix(1, 0), " ");
    EXPECT_EQ(schermo->Data1()->rowCount(), 0);
    // A double click there opens nothing (no modal is scripted: one would fail).
    schermo->apriMovimenti(1);
    schermo->apriVisita(0);
    EXPECT_TRUE(box.modalsShown().empty());
    EXPECT_FALSE(schermo->pctModifica->isVisible());
}

TEST_F(GesVisitTest, ANewVisitIsCheckedAndCommitted)
{
    apriSchermo();
    premi(4);
    EXPECT_TRUE(schermo->pctModifica->isVisible());
    EXPECT_FALSE(schermo->Frame1->isVisible());
    EXPECT_FALSE(bottone(4)->isVisible());
    EXPECT_FALSE(bottone(3)->isVisible());
    EXPECT_TRUE(bottone(2)->isVisible());
    EXPECT_FALSE(schermo->CmdExcel->isVisible());
    QStringList testi;
    for (int i = 1; i <= 13; ++i)
        testi << txt(i)->text();
    EXPECT_EQ(testi,
              (QStringList{"15", "06", "2010", " ", " ", " ", " ", " ", "15", "06", "2010", " ", " "}));
    EXPECT_TRUE(sulFuoco(1));

    // 31/02/2010: one message, the focus on the day, the panel open, nothing written.
    for (int i = 0; i < 3; ++i)
        box.answer(vb::vbOK);
    scrivi({{1, "31"}, {2, "02"}});
    premi(2);
    ASSERT_EQ(box.boxes().size(), 1U);
    EXPECT_EQ(box.lastBox().prompt, "DATA VISITA ERRATA");
    EXPECT_TRUE(box.lastBox().title.endsWith(" -ERRORE N. 3")) << box.lastBox().title;
    EXPECT_TRUE(sulFuoco(1));
    EXPECT_TRUE(schermo->pctModifica->isVisible());
    EXPECT_TRUE(bottone(2)->isVisible());
    // A wrong balance date with a right visit date: error 11, the focus on its day.
    scrivi({{1, "01"}, {2, "03"}, {10, "13"}, {11, "2010"}});
    premi(2);
    ASSERT_EQ(box.boxes().size(), 2U);
    EXPECT_EQ(box.lastBox().prompt, "MESE SALDO ERRATO");
    EXPECT_TRUE(sulFuoco(10));
    scrivi({{9, "31"}, {10, "04"}});
    premi(2);
    ASSERT_EQ(box.boxes().size(), 3U);
    EXPECT_EQ(box.lastBox().prompt, "DATA SALDO ERRATA");
    EXPECT_TRUE(box.lastBox().title.endsWith(" -ERRORE N. 11")) << box.lastBox().title;
    EXPECT_TRUE(sulFuoco(9));
    EXPECT_EQ(visite().size(), 2);

    scrivi({{9, "28"}, {4, "1.500,50"}, {7, "400"}, {8, "1.234,56"}, {12, "3,5"}});
    premi(2);
    EXPECT_EQ(box.boxes().size(), 3U);
    EXPECT_FALSE(schermo->pctModifica->isVisible());
    EXPECT_EQ(bottone(4)->text(), "&INSERISCI");
    EXPECT_EQ(visite(), (QStringList{"40188|1000|40186|1000|0", "40229|700|0|1000|400",
                                     "40238|1234.56|40296|1500.5|400"}));
    EXPECT_EQ(giorniAssoluti(), (QStringList{"40238", "40229", "40188"}));
    EXPECT_EQ(gCliUltimaVisita, 40238);
    EXPECT_EQ(visite(2), QStringList{"40188|50|0|0|0"});
    premi(0);
    EXPECT_EQ(gParametro, 1);
}

// A figure pasted into a box is the number it reads as ("1.000" as a spreadsheet and the program
// write one thousand), stored as such; a text that reads as no number is refused and the box keeps
// what it held.
TEST_F(GesVisitTest, AFigurePastedIsTheNumberItReadsAs)
{
    apriSchermo();
    premi(4);
    const struct {
        int casella;
        const char *incollato;
        const char *mostrato; // nullptr: refused
    } incollati[] = {
        {4, "1.000", "1000"}, {7, "2.500", "2500"}, {5, "1.234,5", "1234,5"}, {6, "0,125", "0,125"},
        {8, "12.5", nullptr}, {8, "12,5", "12,5"},  {12, "abc", nullptr},     {13, "1.2.3", nullptr},
    };
    for (const auto &c : incollati) {
        SCOPED_TRACE(c.incollato);
        txt(c.casella)->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        txt(c.casella)->selectAll();
        QApplication::clipboard()->setText(QString::fromLatin1(c.incollato));
        const std::size_t prima = box.boxes().size();
        if (!c.mostrato) box.answer(vb::vbOK);
        QTest::keyClick(txt(c.casella), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(txt(c.casella)->text(), c.mostrato ? QString::fromLatin1(c.mostrato) : QStringLiteral(" "));
        EXPECT_EQ(box.boxes().size(), prima + (c.mostrato ? 0 : 1));
        if (!c.mostrato) {
            EXPECT_EQ(box.lastBox().prompt,
                      std::string(c.incollato) == "abc"
                          ? "IL TESTO INCOLLATO CONTIENE CARATTERI NON AMMESSI IN QUESTA CASELLA"
                          : "IL TESTO INCOLLATO NON E' UN NUMERO");
        }
    }
    premi(2);
    EXPECT_FALSE(schermo->pctModifica->isVisible());
    // Day, balance, balance day, paid in, withdrawn: the new visit of 15/06/2010 last.
    EXPECT_EQ(visite().value(2), QStringLiteral("40344|12.5|40344|1000|2500"));
    dao::Cursor c = gDbVisite.openCursor(QStringLiteral(
        "SELECT VsTrasferitoP, VsTrasferitoN FROM VisiteN WHERE VsCliente = 1 AND VsData = 40344"));
    ASSERT_FALSE(c.eof());
    EXPECT_DOUBLE_EQ(c.field(0).toDouble(), 1234.5);
    EXPECT_DOUBLE_EQ(c.field(1).toDouble(), 0.13);
}

TEST_F(GesVisitTest, InsertThenExitWritesNothingButReportsAChange)
{
    apriSchermo();
    premi(4);
    premi(0);
    EXPECT_EQ(gParametro, 1);
    EXPECT_EQ(visite().size(), 2);
    EXPECT_TRUE(box.boxes().empty());
}

TEST_F(GesVisitTest, AVisitOpenedFromTheGrid)
{
    apriSchermo();
    schermo->apriVisita(1); // 10/01/2010
    ASSERT_TRUE(schermo->pctModifica->isVisible());
    QStringList testi;
    for (int i = 1; i <= 13; ++i)
        testi << txt(i)->text();
    EXPECT_EQ(testi, (QStringList{"10", "01", "2010", "1.000,00", "0,00", "0,00", "0,00", "1.000,00", "08",
                                  "01", "2010", "0,00", "0,00"}));
    EXPECT_EQ(bottone(4)->text(), "&ELIMINA");
    EXPECT_TRUE(bottone(4)->isVisible());
    EXPECT_FALSE(bottone(3)->isVisible());
    // Out of the work copy only.
    EXPECT_EQ(giorniAssoluti(), QStringList{"40229"});
    EXPECT_EQ(visite().size(), 2);
    // A second double click while the panel holds one is refused.
    schermo->apriVisita(0);
    EXPECT_EQ(txt(1)->text(), "10");
    EXPECT_EQ(giorniAssoluti(), QStringList{"40229"});

    // "&ESCI" gives it back unchanged.
    schermo->Command1->click();
    EXPECT_FALSE(schermo->pctModifica->isVisible());
    EXPECT_EQ(giorniAssoluti(), (QStringList{"40229", "40188"}));
    EXPECT_TRUE(txt(1)->text().isEmpty());

    // Moved to another day and confirmed: stored under the new day only.
    schermo->apriVisita(1);
    scrivi({{1, "12"}});
    premi(2);
    EXPECT_EQ(visite(), (QStringList{"40190|1000|40186|1000|0", "40229|700|0|1000|400"}));
    EXPECT_EQ(gCliUltimaVisita, k20Feb);

    // "&ELIMINA": gone from the visits file too.
    schermo->apriVisita(0);
    premi(4);
    EXPECT_FALSE(schermo->pctModifica->isVisible());
    EXPECT_EQ(visite(), QStringList{"40190|1000|40186|1000|0"});
    EXPECT_EQ(gCliUltimaVisita, 40190);

    // Opened and the screen left: the visits file still holds it.
    schermo->apriVisita(0);
    premi(0);
    EXPECT_EQ(gParametro, 1);
    EXPECT_EQ(visite(), QStringList{"40190|1000|40186|1000|0"});
    EXPECT_TRUE(box.boxes().empty());
}

TEST_F(GesVisitTest, AFailedOpeningLeavesTheCopyAsItWas)
{
    apriSchermo();
    // The row's visit has left the work copy behind the grid's back.
    gDbVisite.execute(QStringLiteral("DELETE FROM VisiteNBk WHERE VsData = ?"),
                      {dao::Value(static_cast<long long>(k20Feb))});
    box.answer(vb::vbOK);
    schermo->apriVisita(0);
    ASSERT_EQ(box.boxes().size(), 1U);
    EXPECT_EQ(box.lastBox().prompt, "VISITA NON TROVATA");
    EXPECT_FALSE(schermo->pctModifica->isVisible());
    EXPECT_EQ(bottone(4)->text(), "&INSERISCI");
    // The screen goes on browsing: a new visit commits the copy as it stands.
    premi(4);
    scrivi({{8, "5"}});
    premi(2);
    EXPECT_EQ(visite(), (QStringList{"40188|1000|40186|1000|0", "40344|5|40344|0|0"}));
}

TEST_F(GesVisitTest, LeavingABoxChecksItAndTheKeysRing)
{
    apriSchermo();
    premi(4);
    ASSERT_TRUE(sulFuoco(1));
    // Typing the second digit moves on by itself.
    box.answer(vb::vbOK);
    txt(1)->selectAll();
    QTest::keyClicks(txt(1), QStringLiteral("32"));
    QApplication::processEvents();
    ASSERT_EQ(box.boxes().size(), 1U);
    EXPECT_EQ(box.lastBox().prompt, "GIORNO VISITA ERRATO");
    EXPECT_TRUE(sulFuoco(1));
    EXPECT_EQ(txt(1)->text(), "32");
    txt(1)->setText(QStringLiteral("05"));
    // Down and Enter move on, Up from the first box goes to the last, Home back to the first.
    QTest::keyClick(txt(1), Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_TRUE(sulFuoco(2));
    QTest::keyClick(txt(2), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(sulFuoco(3));
    QTest::keyClick(txt(3), Qt::Key_Home);
    QApplication::processEvents();
    EXPECT_TRUE(sulFuoco(1));
    QTest::keyClick(txt(1), Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_TRUE(sulFuoco(13));
    // Only digits in a date box, a comma in a figure.
    QTest::keyClicks(txt(13), QStringLiteral("2a,5"));
    EXPECT_EQ(txt(13)->text(), "2,5");
    // Leaving a wrong box for "&USCITA" runs no check.
    txt(13)->setFocus();
    QApplication::processEvents();
    txt(2)->setFocus();
    txt(2)->setText(QStringLiteral("13"));
    QApplication::processEvents();
    // What was typed is let go when asked; no box's check runs.
    box.answer(vb::vbYes);
    QTest::mouseClick(bottone(0), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(box.boxes().size(), 2U);
    EXPECT_EQ(box.lastBox().prompt, "I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?");
    EXPECT_FALSE(schermo->isVisible());
}

TEST_F(GesVisitTest, TheMovementsOfAnInterval)
{
    registro.visita(1, k20Feb + 30, 800);
    apriSchermo();
    schermo->Option1[1]->click();
    struct Aperto {
        std::int32_t dal, al, cliente;
    };
    std::vector<Aperto> aperti;
    for (int i = 0; i < 3; ++i)
        box.onModal(QStringLiteral("NewMovim"), [&](QDialog &) {
            aperti.push_back({gDataDal, gDataAl, gCodCliente});
            return int(QDialog::Accepted);
        });
    gCodCliente = 0;
    schermo->apriMovimenti(1); // the newest: to today
    schermo->apriMovimenti(2); // the next later visit
    schermo->apriMovimenti(3);
    ASSERT_EQ(aperti.size(), 3U);
    EXPECT_EQ(aperti[0].dal, k20Feb + 30);
    EXPECT_EQ(aperti[0].al, kOggi);
    EXPECT_EQ(aperti[0].cliente, 1);
    EXPECT_EQ(aperti[1].dal, k20Feb);
    EXPECT_EQ(aperti[1].al, k20Feb + 30);
    EXPECT_EQ(aperti[2].dal, k10Gen);
    EXPECT_EQ(aperti[2].al, k20Feb);
}

TEST_F(GesVisitTest, ExcelExportsTheAbsoluteViewAlsoFromTheRelativeOne)
{
    apriSchermo();
    schermo->Option1[1]->click();
    testsupport::FakeLauncher launcher;
    schermo->CmdExcel->click();
    QFile uscita(FileEsportazione(QStringLiteral("Visite")));
    ASSERT_TRUE(uscita.open(QIODevice::ReadOnly));
    const QStringList righe =
        QString::fromLatin1(uscita.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(righe.size(), 3);
    EXPECT_TRUE(righe[0].startsWith(QStringLiteral("CLIENTE;DATA;VERSATO"))) << righe[0];
    // No balance day: blank, as on screen.
    EXPECT_EQ(righe[1], "1;40229;1000;0;0;400;700;;0;0;;");
    EXPECT_EQ(launcher.calls.size(), 1U);
}

TEST_F(GesVisitTest, TheDatePickerLeftWithoutAChoiceKeepsTheBoxes)
{
    apriSchermo();
    premi(4);
    scrivi({{9, "01"}, {10, "02"}, {11, "2010"}});
    box.onModal(QStringLiteral("Datario"), [](QDialog &) {
        gDataScelta = vb::Date(-1.0);
        return int(QDialog::Rejected);
    });
    schermo->cmdDataSld->click();
    QApplication::processEvents();
    EXPECT_EQ(txt(9)->text() + txt(10)->text() + txt(11)->text(), "01022010");
    box.onModal(QStringLiteral("Datario"), [](QDialog &) {
        EXPECT_EQ(gDataScelta.day(), kOggi); // the boxes held no date: today
        gDataScelta = vb::Date(static_cast<double>(k10Gen));
        return int(QDialog::Accepted);
    });
    scrivi({{1, "31"}, {2, "02"}});
    schermo->cmdData->click();
    QApplication::processEvents();
    EXPECT_EQ(txt(1)->text() + txt(2)->text() + txt(3)->text(), "10012010");
    EXPECT_TRUE(box.boxes().empty());
}

TEST_F(GesVisitTest, ThePrintFollowsTheViewAndLeavesTheSharedClientTableOpen)
{
    gPathReport = cartella.file(QStringLiteral("report")) + QLatin1Char('/');
    gPathReportOper = gPathReport + QStringLiteral("PROVA/");
    QDir().mkpath(gPathReportOper);
    for (const char *nome : {"Visite", "VisiteR"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(NIVARO_SOURCE_DIR "/layouts/") + nome + ".json",
                                gPathReport + nome + ".rpt"));
    gTipoStampa = QStringLiteral("V");
    // The client record keeps the shared client table open under the log.
    ApriClienti();
    ASSERT_TRUE(gRsClienti.isOpen());
    std::vector<QStringList> stampe;
    for (int i = 0; i < 2; ++i)
        box.onModal(QStringLiteral("PreviewWindow"), [&](QDialog &d) {
            QStringList testi;
            for (const auto &t : static_cast<report::PreviewWindow &>(d).model().pages.at(0).texts)
                testi << t.text;
            stampe.push_back(testi);
            return int(QDialog::Accepted);
        });
    apriSchermo();
    premi(3);
    schermo->Option1[1]->click();
    premi(3);
    ASSERT_EQ(stampe.size(), 2U);
    EXPECT_TRUE(stampe[0].contains(QStringLiteral("% TIR"))) << stampe[0].join(u'|').toStdString();
    EXPECT_TRUE(stampe[0].contains(QStringLiteral("ROSSI MARIO")));
    EXPECT_TRUE(stampe[1].contains(QStringLiteral("DIFF. %"))) << stampe[1].join(u'|').toStdString();
    EXPECT_TRUE(stampe[1].contains(QStringLiteral("10,00")));
    EXPECT_TRUE(gRsClienti.isOpen());
    EXPECT_TRUE(box.boxes().empty());
    EXPECT_TRUE(schermo->isVisible());
}

TEST_F(GesVisitTest, TheHintsAndTheSizes)
{
    apriSchermo();
    const auto sopra = [&](QWidget *w) {
        QEvent entrata(QEvent::Enter);
        QApplication::sendEvent(w, &entrata);
        return schermo->Panel1->text();
    };
    EXPECT_EQ(sopra(bottone(0)), "Clik sul bottone per abbandonare le eventuali modifiche ed uscire");
    EXPECT_EQ(sopra(bottone(4)), "Clik sul bottone per inserire una nuova visita");
    EXPECT_EQ(sopra(schermo->CmdExcel), "Clik sul bottone per esportare su EXCEl i dati delle visite");
    EXPECT_EQ(sopra(schermo->TDBGrid1->splitView(0)->viewport()),
              "Doppio Clik sulla riga per modificare/cancellare data e importi");
    EXPECT_EQ(sopra(schermo->LbCliente), "");
    premi(4);
    EXPECT_EQ(sopra(bottone(4)), "Clik sul bottone per inserire una nuova visita");
    EXPECT_EQ(sopra(txt(4)), "");

    // Shrunk below its resizing minimum it comes back to it; activated, it grows to the larger one.
    const auto twips = [&](long t) { return forms::twipsToPixels(t, schermo.get()); };
    schermo->resize(twips(5000), twips(3000));
    QApplication::processEvents();
    EXPECT_GE(schermo->width(), twips(9640));
    EXPECT_GE(schermo->height(), twips(5200));
    EXPECT_LT(schermo->width(), twips(10960));
    QEvent attivata(QEvent::WindowActivate);
    QApplication::sendEvent(schermo.get(), &attivata);
    QApplication::processEvents();
    EXPECT_GE(schermo->width(), twips(10960));
    EXPECT_GE(schermo->height(), twips(6480));
    // The panel and the buttons follow the bottom.
    EXPECT_EQ(bottone(0)->y(), schermo->height() - twips(680));
}

} // namespace

namespace
{

// A way off the entry panel.
struct ViaDiUscita {
    const char *nome;
    std::function<void(GesVisit &)> fai;
    bool chiude; // the screen closes, not only the panel
};

// The panel's "&ESCI", the screen's "&USCITA", F2 pressed on what `doveF2` gives, the window's close.
std::vector<ViaDiUscita> VieDiUscita(const std::function<QWidget *(GesVisit &)> &doveF2)
{
    return {
        {"ESCI del pannello", [](GesVisit &s) { QTest::mouseClick(s.Command1, Qt::LeftButton); }, false},
        {"USCITA", [](GesVisit &s) { QTest::mouseClick(s.cmdCli[0], Qt::LeftButton); }, true},
        {"F2", [doveF2](GesVisit &s) { QTest::keyClick(doveF2(s), Qt::Key_F2); }, true},
        {"chiusura della finestra", [](GesVisit &s) { testapp::chiudiFinestra(s); }, true},
    };
}

// A figure typed on the entry panel goes by no way out (the panel's "&ESCI", the screen's
// "&USCITA", F2, the window's close) without the question, No the default: No keeps the screen,
// the panel and the figure; Yes lets them go and writes nothing.
TEST_F(GesVisitTest, TypedFiguresAreAskedAboutBeforeLeaving)
{
    const std::vector<ViaDiUscita> vie = VieDiUscita([](GesVisit &s) { return s.Txt[4]; });
    for (const auto &via : vie) {
        SCOPED_TRACE(via.nome);
        apriSchermo();
        premi(4); // "&INSERISCI"
        ASSERT_TRUE(schermo->pctModifica->isVisible());
        digitaSu(4, QStringLiteral("1500"));
        ASSERT_EQ(txt(4)->text(), "1500");
        const std::size_t prima = box.boxes().size();
        box.answer(vb::vbNo);
        via.fai(*schermo);
        QApplication::processEvents();
        ASSERT_EQ(box.boxes().size(), prima + 1);
        EXPECT_EQ(box.lastBox().prompt, "I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?");
        EXPECT_EQ(box.lastBox().defaultButton, 2);
        EXPECT_TRUE(schermo->isVisible());
        EXPECT_TRUE(schermo->pctModifica->isVisible());
        EXPECT_EQ(txt(4)->text(), "1500");
        box.answer(vb::vbYes);
        via.fai(*schermo);
        QApplication::processEvents();
        EXPECT_EQ(box.boxes().size(), prima + 2);
        EXPECT_FALSE(schermo->pctModifica->isVisible());
        EXPECT_EQ(schermo->isVisible(), !via.chiude);
        EXPECT_EQ(visite().size(), 2);
        schermo.reset();
    }
}

// The date picked with ">" after "&INSERISCI" is the user's work as much as a typed one:
// "&USCITA" asks; No keeps the panel and the date.
TEST_F(GesVisitTest, APickedDateIsAskedAboutBeforeLeaving)
{
    apriSchermo();
    premi(4); // "&INSERISCI"
    ASSERT_TRUE(schermo->pctModifica->isVisible());
    box.onModal(QStringLiteral("Datario"), [](QDialog &) {
        gDataScelta = vb::Date(static_cast<double>(k10Gen));
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(schermo->cmdData, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(txt(1)->text() + txt(2)->text() + txt(3)->text(), "10012010");
    const std::size_t prima = box.boxes().size();
    box.answer(vb::vbNo);
    QTest::mouseClick(schermo->cmdCli[0], Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(box.boxes().size(), prima + 1) << "the picked date left without a question";
    EXPECT_EQ(box.lastBox().prompt, "I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?");
    EXPECT_TRUE(schermo->isVisible());
    EXPECT_TRUE(schermo->pctModifica->isVisible());
    EXPECT_EQ(txt(1)->text() + txt(2)->text() + txt(3)->text(), "10012010");
    box.answer(vb::vbYes);
    QTest::mouseClick(schermo->cmdCli[0], Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(schermo->isVisible());
}

// A visit opened from the list by a double click, or by Enter on its row, and a new one
// "&INSERISCI" fills with its defaults, are the record as loaded: leaving it by any way asks
// nothing; a figure typed over it then asks.
TEST_F(GesVisitTest, AVisitOpenedOrInsertedIsNoWorkToConfirm)
{
    const std::vector<ViaDiUscita> vie = VieDiUscita([](GesVisit &) { return QApplication::focusWidget(); });
    const auto apriDallaLista = [this](bool doppioClic) {
        QTableView *v = schermo->TDBGrid1->splitView(0);
        const QModelIndex riga = v->model()->index(1, 0); // 10/01/2010
        v->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        if (doppioClic) {
            QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(riga).center());
        } else {
            QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(riga).center());
            QTest::keyClick(v, Qt::Key_Return);
        }
        QApplication::processEvents();
    };
    const struct {
        const char *nome;
        std::function<void()> apri;
        const char *data; // the day the panel then shows
    } aperture[] = {
        {"double click", [&] { apriDallaLista(true); }, "10012010"},
        {"Enter", [&] { apriDallaLista(false); }, "10012010"},
        {"INSERISCI",
         [this] {
             QTest::mouseClick(bottone(4), Qt::LeftButton);
             QApplication::processEvents();
         },
         "15062010"},
    };
    for (const auto &apertura : aperture)
        for (const auto &via : vie) {
            SCOPED_TRACE(std::string(via.nome) + ", " + apertura.nome);
            apriSchermo();
            apertura.apri();
            ASSERT_TRUE(schermo->pctModifica->isVisible());
            ASSERT_EQ(txt(1)->text() + txt(2)->text() + txt(3)->text(), apertura.data);
            const std::size_t prima = box.boxes().size();
            via.fai(*schermo);
            QApplication::processEvents();
            EXPECT_EQ(box.boxes().size(), prima) << "asked about a visit only opened";
            EXPECT_FALSE(schermo->pctModifica->isVisible());
            EXPECT_EQ(schermo->isVisible(), !via.chiude);
            schermo.reset();
        }

    // Typed over after the opening, it asks.
    apriSchermo();
    apriDallaLista(true);
    digitaSu(4, QStringLiteral("1500"));
    const std::size_t prima = box.boxes().size();
    box.answer(vb::vbNo);
    QTest::mouseClick(schermo->Command1, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(box.boxes().size(), prima + 1);
    EXPECT_EQ(box.lastBox().prompt, "I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?");
    EXPECT_TRUE(schermo->pctModifica->isVisible());
    EXPECT_EQ(txt(4)->text(), "1500");
}

} // namespace

// The last box left by a key for the visit date's ">" was checked then: Enter there moves on from
// the button as Tab, and does not bring the focus back to it.
TEST_F(GesVisitTest, EnterAfterTheLastBoxWasLeftByAKeyMovesOnFromTheButton)
{
    for (const bool tab : {false, true}) {
        SCOPED_TRACE(tab ? "Tab" : "full box");
        apriSchermo();
        premi(4);
        digitaSu(13, tab ? QStringLiteral("5") : QStringLiteral("12345678"));
        if (tab) QTest::keyClick(txt(13), Qt::Key_Tab);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), schermo->cmdData);
        QTest::keyClick(schermo->cmdData, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), schermo->cmdDataSld);
        EXPECT_TRUE(schermo->pctModifica->isVisible());
        EXPECT_TRUE(box.boxes().empty());
        schermo.reset();
    }
}

// The last box left by a press on "&USCITA" (let go off it): Enter moves on as Tab from the button,
// not from the box, which has no check to run.
TEST_F(GesVisitTest, EnterAfterTheLastBoxMovesOnFromTheButtonThePressLeftItFor)
{
    apriSchermo();
    premi(4);
    txt(13)->setFocus();
    QApplication::processEvents();
    QTest::mousePress(bottone(0), Qt::LeftButton);
    QApplication::processEvents();
    QTest::mouseRelease(bottone(0), Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), bottone(0));
    QTest::keyClick(bottone(0), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), bottone(1));
    EXPECT_TRUE(schermo->isVisible());
    EXPECT_TRUE(schermo->pctModifica->isVisible());
    EXPECT_TRUE(box.boxes().empty());
}
