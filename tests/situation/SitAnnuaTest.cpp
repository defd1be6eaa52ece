/*
 * Drives the SitAnnua screen through its own widgets and checks the grid, the captions, the export
 * and the print. Most tests hand it tir(), a fake return calculation that records the parameters
 * of each call in viste: the size of viste tells how often the rows were built, its last element
 * with which choices. Client code, settings and the calculation are set before show(), because a
 * screen opened with a client code builds its rows while it is being shown. The last test sets no
 * fake and lets the screen calculate from movements written to the book.
 */
#include "AmbienteSituazione.h"

#include "common/Impostazioni.h"
#include "data/ClienteCorrente.h"
#include "platform/forms/Twips.h"
#include "platform/grid/TextGrid.h"
#include "platform/report/PreviewWindow.h"
#include "platform/vb/Format.h"
#include "reports/EsportaExcel.h"
#include "situation/SitAnnua.h"
#include "support/BoxModali.h"
#include "support/CartellaSorgenti.h"
#include "support/FakeLauncher.h"
#include "support/QStringPrinter.h"
#include "ui/RegistroSchermi.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

using namespace nivaro;
using namespace testsituazione;

namespace
{

// Wraps a rate and a set of totals as the result of a year in which movements were found. The fake
// calculations below return it, so a test states just the numbers it wants to see in the grid.
RisultatoTirCliente risultato(double tasso, TotaliTir t)
{
    RisultatoTirCliente r;
    r.tasso = tasso;
    r.totali = t;
    r.movimentiTrovati = true;
    return r;
}

class SitAnnuaTest : public AmbienteSituazione
{
  protected:
    // Shown and active, its rates from the fake.
    void mostra(SitAnnua &s)
    {
        // Has to come before show(): a client code already set makes showing the screen build the
        // rows at once, and without this call it would use its own calculation.
        s.impostaFunzioneTir(tir());
        s.show();
        // Qt gives a widget the keyboard focus only in an active window, and the tests that type a
        // code and leave the box depend on the focus really moving.
        QApplication::setActiveWindow(&s);
    }
    // This year only (the client has no movements in the database, so the first-movement date is
    // today); what the fake saw of the process-wide choices is kept.
    FunzioneTirCliente tir()
    {
        // The result depends on the net choice in two places, 2.5 against 3 for the rate and 1100
        // against 1300 for the last total, so the grid shows which choice a build used. The
        // function holds a pointer to the fixture and must not outlive the test.
        return [this](const ParametriTirCliente &p) {
            viste.push_back(p);
            return risultato(netto(p) ? 2.5 : 3,
                             {1000, 200, 0, 0, -50, 1150, 1200, p.netto ? 1100.0 : 1300.0});
        };
    }
    static bool netto(const ParametriTirCliente &p) { return p.netto; }

    // The texts come back untrimmed, with the blanks that align the amounts, so comparisons with
    // them check the padding too.
    std::vector<QString> riga(const SitAnnua &s, int r)
    {
        std::vector<QString> v;
        for (int c = 0; c < s.TDBGrid1->Cols(); ++c)
            v.push_back(s.TDBGrid1->TextMatrix(r, c));
        return v;
    }

    // Counts the rows staged for printing in the work database. They match the grid's rows without
    // its header.
    long long righePrtCorpo()
    {
        dao::Recordset rs = gDbWork.openRecordset(QStringLiteral("SELECT COUNT(*) FROM PrtCorpo"),
                                                  dao::RecordsetType::Snapshot);
        return rs.field(0).toLong();
    }

    // Oldest call first. It is not emptied between builds or screens of one test, so a test that
    // wants to judge a later step alone clears it or notes its size before.
    std::vector<ParametriTirCliente> viste;
};

TEST_F(SitAnnuaTest, OpenedForAClientBuildsAtOnce)
{
    // Both settings are written before the screen is made: N has to come back as Netto in the
    // list, 1 as a checked totals box.
    ScriviIni(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("NettoLordo"), QStringLiteral("N"));
    ScriviIni(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("SitAnnuaTotali"), QStringLiteral("1"));
    gCodCliente = 123;
    gCliRagsoc = QStringLiteral("ROSSI MARIO");
    testsupport::ScriptedDialogs box;
    SitAnnua s;
    // The number is an index into gTipoEC, as the list type test shows by filling entry 0 with
    // AZIONARI. Here the caption and the parameters give TUTTI.
    s.setPlLtipoElenco(0);
    s.impostaFunzioneTir(tir());
    s.show();

    EXPECT_EQ(s.windowTitle(), QStringLiteral("SITUAZIONE PER ANNO DEL CLIENTE   | Tipo: TUTTI"));
    EXPECT_FALSE(s.Txt[1]->isEnabled());
    EXPECT_EQ(s.Txt[1]->text(), QStringLiteral("123"));
    EXPECT_EQ(s.Combo1->currentText(), QStringLiteral("Netto"));
    EXPECT_TRUE(s.chkTotali->isChecked());
    EXPECT_TRUE(s.CheckClose->isChecked());
    EXPECT_FALSE(s.CheckClose->isEnabled());
    // Opening the screen writes this shared value, to agree with the box that is checked and
    // cannot be changed. Closing has to put the earlier value back, which a later test checks.
    EXPECT_EQ(gMostraChiusi, 1);
    EXPECT_TRUE(s.CmdRp[1]->isVisible());
    EXPECT_TRUE(s.cmdExcel->isVisible());
    EXPECT_TRUE(s.TDBGrid1->isVisible());
    EXPECT_FALSE(s.MsgAspetta->isVisible());
    const QString oggi = vb::Format(vb::Today(), QStringLiteral("dd.mm.yyyy"));
    EXPECT_EQ(s.lbInizio->text(), oggi);
    EXPECT_EQ(s.lbUltimo->text(), oggi);

    // One call stands for one year built once. A second build during opening would show here as
    // size 2.
    ASSERT_EQ(viste.size(), 1u);
    EXPECT_TRUE(viste[0].netto);
    EXPECT_TRUE(viste[0].mostraChiusi);
    EXPECT_EQ(viste[0].tipoElenco, QStringLiteral("TUTTI"));

    // Year row, separator, totals.
    ASSERT_EQ(s.TDBGrid1->Rows(), 4);
    EXPECT_EQ(s.TDBGrid1->TextMatrix(0, 3), QStringLiteral("TRASFER. +"));
    const std::vector<QString> anno = riga(s, 1);
    EXPECT_EQ(anno[0], QString::number(vb::Year(vb::Today())));
    // Amounts are padded on the left to twelve characters: four blanks before the eight of
    // 1.200,00, six before the six of -50,00. Column 8 holds its -50,00 without padding.
    EXPECT_EQ(anno[2], QStringLiteral("    1.200,00"));
    EXPECT_EQ(anno[4], QStringLiteral("      -50,00"));
    EXPECT_EQ(anno[8], QStringLiteral("-50,00"));
    // The fake's net rate of 2.5 fills both rate columns with two decimals, as there is a single
    // year to count.
    EXPECT_EQ(anno[11], QStringLiteral("2,50"));
    EXPECT_EQ(anno[12], QStringLiteral("2,50"));
    EXPECT_EQ(riga(s, 3)[1], QStringLiteral("Totali: "));
    // Below zero in red from the seventh column on.
    EXPECT_EQ(s.TDBGrid1->cellFormat(1, 8).fore, QColor(255, 0, 0));
    // Column 4 holds -50,00 as well and keeps its colour, so the red depends on the column and not
    // on the sign alone.
    EXPECT_NE(s.TDBGrid1->cellFormat(1, 4).fore, QColor(255, 0, 0));
    // Four grid rows less the header: the year, the separator and the totals are staged.
    EXPECT_EQ(righePrtCorpo(), 3);
    EXPECT_TRUE(box.boxes().empty());
}

// Another screen read client 200 into the record last and the opener set only the code of client
// 123: the screen, and so its print, names client 123.
TEST_F(SitAnnuaTest, NamesTheClientOfItsCodeNotTheOneLeftInTheRecord)
{
    // The order matters. The record is read for client 200 first and the code is changed
    // afterwards, so the two disagree when the screen opens.
    LeggiTestataCliente(200);
    gCodCliente = 123;
    testsupport::ScriptedDialogs box;
    SitAnnua s;
    s.setPlLtipoElenco(0);
    s.impostaFunzioneTir(tir());
    s.show();
    EXPECT_EQ(s.Txt[1]->text(), QStringLiteral("123"));
    EXPECT_EQ(s.Txt[2]->text(), QStringLiteral("ROSSI MARIO"));
    EXPECT_EQ(gCodCliente, 123);
    s.CmdRp[0]->click();
}

TEST_F(SitAnnuaTest, ChoicesRebuildAndClosingPutsTheSharedValuesBack)
{
    gCodCliente = 123;
    gCliRagsoc = QStringLiteral("ROSSI MARIO");
    // Known starting values for the three shared choices the screen changes while it is open. The
    // checks after the inner block expect exactly these back.
    gMarriage = false;
    gMostraChiusi = 0;
    gNettoLordo = QStringLiteral("L");
    testsupport::ScriptedDialogs box;
    {
        // The screen lives in an inner block so that it is closed and destroyed before the shared
        // values are checked.
        SitAnnua s;
        s.impostaFunzioneTir(tir());
        s.show();
        ASSERT_EQ(viste.size(), 1u);
        // gNettoLordo holds L here and the build is net all the same: the opening choice follows
        // the PARAMETRI setting, which this test leaves blank.
        EXPECT_TRUE(viste.back().netto) << "blank NettoLordo reads as net";
        // Header and year row. Checking the totals box adds the separator and the totals, which
        // makes four.
        EXPECT_EQ(s.TDBGrid1->Rows(), 2);

        s.chkTotali->click();
        EXPECT_EQ(viste.size(), 2u);
        EXPECT_EQ(s.TDBGrid1->Rows(), 4);

        s.Check1->click();
        EXPECT_TRUE(gMarriage);
        EXPECT_TRUE(viste.back().marriage);

        // QComboBox emits activated for a choice made by the user but not for setCurrentIndex, so
        // the test emits it itself.
        s.Combo1->setCurrentIndex(1);
        emit s.Combo1->activated(1);
        EXPECT_FALSE(viste.back().netto);
        EXPECT_EQ(s.TDBGrid1->TextMatrix(1, 7), QStringLiteral("    1.300,00"));
        const std::size_t prima = viste.size();
        emit s.Combo1->activated(1);
        EXPECT_EQ(viste.size(), prima) << "the same choice rebuilds nothing";
        s.CmdRp[0]->click();
    }
    EXPECT_FALSE(gMarriage);
    EXPECT_EQ(gMostraChiusi, 0);
    EXPECT_EQ(gNettoLordo.text(), QStringLiteral("L"));
    // Unlike the three shared values, the totals choice is meant to last: it stays in the settings
    // after the screen has closed.
    EXPECT_EQ(LeggiIni(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("SitAnnuaTotali")),
              QStringLiteral("1"));
}

TEST_F(SitAnnuaTest, WithoutAClientNothingShowsUntilOneIsTyped)
{
    testsupport::ScriptedDialogs box;
    SitAnnua s;
    mostra(s);
    EXPECT_TRUE(s.Txt[1]->isEnabled());
    EXPECT_FALSE(s.TDBGrid1->isVisible());
    EXPECT_FALSE(s.CmdRp[1]->isVisible());
    EXPECT_FALSE(s.cmdExcel->isVisible());
    EXPECT_FALSE(s.pctDate->isVisible());
    EXPECT_TRUE(viste.empty());

    // A code that matches no client.
    box.answer(forms::vbOK);
    // Setting the text looks nothing up. The code is checked when the focus leaves the box, which
    // is why the test moves the focus on and then runs the event loop twice, to deliver what the
    // first round leaves queued.
    s.Txt[1]->setFocus();
    QApplication::processEvents();
    s.Txt[1]->setText(QStringLiteral("999"));
    s.Txt[2]->setFocus();
    QApplication::processEvents();
    QApplication::processEvents();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, QStringLiteral("CODICE CLIENTE INESISTENTE"));
    EXPECT_TRUE(viste.empty());

    s.Txt[1]->setText(QStringLiteral("200"));
    s.Combo1->setFocus();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(s.Txt[2]->text(), QStringLiteral("BIANCHI ANNA"));
    // The unknown code built nothing, so this single call belongs to client 200.
    ASSERT_EQ(viste.size(), 1u);
    EXPECT_EQ(viste[0].codCliente, 200);
    EXPECT_TRUE(s.TDBGrid1->isVisible());
    EXPECT_TRUE(s.cmdExcel->isVisible());

    // Up from the name box goes to the code box.
    s.Txt[2]->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(s.Txt[2]->hasFocus());
    // A line edit has no use of its own for the Up key, so a move of the focus shows that the
    // screen handled it.
    QKeyEvent su(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(s.Txt[2], &su);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(s.Txt[1]->hasFocus());

    // A name with one match.
    s.Txt[2]->setFocus();
    QApplication::processEvents();
    // The start of a name is enough if it fits one client. ROSSI alone would fit ROSSI PAOLA,
    // client 124, too.
    s.Txt[2]->setText(QStringLiteral("ROSSI M"));
    s.Combo1->setFocus();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(s.Txt[1]->text(), QStringLiteral("123"));
    EXPECT_EQ(viste.back().codCliente, 123);

    // No match.
    box.answer(forms::vbOK);
    s.Txt[2]->setFocus();
    QApplication::processEvents();
    s.Txt[2]->setText(QStringLiteral("VERDI"));
    s.Combo1->setFocus();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(box.lastBox().prompt, QStringLiteral("CLIENTE NON CODIFICATO"));
}

// Enter goes by the box entered last: from the code box to the name box, on as Tab from the name
// box and from the net/gross choice.
TEST_F(SitAnnuaTest, EnterGoesOnByTheBoxEnteredLast)
{
    testsupport::ScriptedDialogs box;
    SitAnnua s;
    mostra(s);
    // Pairs of the box entered and the one Enter must lead to. No client is set or typed, so
    // passing through the empty boxes must raise no message either.
    const struct {
        QWidget *entrato;
        QWidget *dopo;
    } casi[] = {{s.Txt[1], s.Txt[2]}, {s.Txt[2], s.Combo1}, {s.Combo1, s.chkTotali}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.entrato->objectName().toStdString());
        c.entrato->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(c.entrato->hasFocus());
        QTest::keyClick(c.entrato, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_TRUE(c.dopo->hasFocus());
    }
    EXPECT_TRUE(box.boxes().empty());
}

TEST_F(SitAnnuaTest, AClientTypedAndNotLeftIsLookedUpBeforeAChoiceRebuilds)
{
    testsupport::ScriptedDialogs box;
    SitAnnua s;
    mostra(s);
    const auto digita = [&](const QString &codice) {
        s.Txt[1]->setFocus();
        QApplication::processEvents();
        s.Txt[1]->setText(codice);
    };
    // Sends one wheel notch straight to the list without setting the focus on it first, so the
    // choice arrives while the typed code is still waiting to be looked up. A notch of -120 goes
    // to the next entry, 120 to the one before.
    const auto rotella = [&](int verso) {
        const QPointF punto = QRectF(s.Combo1->rect()).center();
        QWheelEvent e(punto, s.Combo1->mapToGlobal(punto), QPoint(), QPoint(0, verso), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(s.Combo1, &e);
        QApplication::processEvents();
    };
    digita(QStringLiteral("200"));
    s.Combo1->setFocus();
    QApplication::processEvents();
    QApplication::processEvents();
    ASSERT_EQ(viste.size(), 1u);
    // The list has to stand on its first entry, or the notch down to entry 1 would change nothing.
    ASSERT_EQ(s.Combo1->currentIndex(), 0);

    // 123 typed over him and not left, then the wheel over Netto/Lordo: every build is 123's, under
    // his own name.
    digita(QStringLiteral("123"));
    // Drops the build made for client 200, so the loop below judges just the builds after 123 was
    // typed.
    viste.clear();
    rotella(-120);
    EXPECT_EQ(s.Combo1->currentIndex(), 1);
    EXPECT_EQ(s.Txt[2]->text(), QStringLiteral("ROSSI MARIO"));
    // Checked before the loop, which would pass without a single comparison on an empty vector.
    ASSERT_FALSE(viste.empty());
    for (const ParametriTirCliente &p : viste)
        EXPECT_EQ(p.codCliente, 123);
    EXPECT_FALSE(viste.back().netto);

    // The code box emptied: a choice shows no one's figures.
    digita(QString());
    viste.clear();
    // This notch goes back from entry 1 to entry 0, a real change of the choice, and still must
    // not build anything because no client is typed.
    rotella(120);
    EXPECT_TRUE(viste.empty());
    EXPECT_FALSE(s.TDBGrid1->isVisible());
    EXPECT_FALSE(s.CmdRp[1]->isVisible());
    EXPECT_FALSE(s.cmdExcel->isVisible());
    EXPECT_TRUE(box.boxes().empty());
}

TEST_F(SitAnnuaTest, AWrongCodeHeldUpByTheListSaysSoOnce)
{
    testsupport::BoxModali box;
    SitAnnua s;
    mostra(s);
    s.Txt[1]->setFocus();
    QApplication::processEvents();
    s.Txt[1]->setText(QStringLiteral("999"));
    // The click on the list: the box is left towards it and the gate holds the list up.
    s.Combo1->setFocus(Qt::MouseFocusReason);
    // The focus change and the mouse press can both lead to the lookup of 999. The events are sent
    // in the order a real click gives them.
    QMouseEvent giu(QEvent::MouseButtonPress, QPointF(5, 5), s.Combo1->mapToGlobal(QPointF(5, 5)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(s.Combo1, &giu);
    QApplication::processEvents();
    QApplication::processEvents();
    // Comparing the whole list checks the number of messages as well as the text: a repeated
    // message would make it longer.
    EXPECT_EQ(box.messaggi, QStringList{QStringLiteral("CODICE CLIENTE INESISTENTE")});
    EXPECT_FALSE(s.Combo1->view()->isVisible());
    EXPECT_TRUE(viste.empty());
}

TEST_F(SitAnnuaTest, ExportWritesTheGridAndOpensIt)
{
    gCodCliente = 123;
    gCliRagsoc = QStringLiteral("ROSSI MARIO");
    testsupport::ScriptedDialogs box;
    // Catches the start of the program that would open the exported file, so the test counts
    // starts without launching anything.
    testsupport::FakeLauncher launcher;
    SitAnnua s;
    s.impostaFunzioneTir(tir());
    s.show();
    s.cmdExcel->click();
    QFile f(FileEsportazione(QStringLiteral("SitAnnua")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> righe = f.readAll().split('\n');
    ASSERT_GE(righe.size(), 2);
    EXPECT_TRUE(righe[0].startsWith("ANNO;SALDO INIZ.;VERSAM.;TRASFER. +;TRASFER. -;PRELIEVI;"))
        << righe[0].constData();
    // In the file the amounts stand without the padding they have in the grid: 1.200,00 follows
    // its separator directly.
    EXPECT_TRUE(righe[1].startsWith(QByteArray::number(vb::Year(vb::Today())) + ";1.000,00;1.200,00;"))
        << righe[1].constData();
    EXPECT_EQ(launcher.calls.size(), 1u);
}

TEST_F(SitAnnuaTest, PrintShowsTheStagedRowsInTheirOrder)
{
    // The report folders end with a slash because file names are appended to them as they are.
    gPathReport = cartella.file(QStringLiteral("report")) + QLatin1Char('/');
    gPathReportOper = gPathReport + QStringLiteral("PROVA/");
    QDir().mkpath(gPathReportOper);
    // The layout of the source tree is copied into the test's folder under the .rpt name of the
    // report.
    ASSERT_TRUE(QFile::copy(QStringLiteral(NIVARO_SOURCE_DIR "/layouts/SitAnnua.json"),
                            gPathReport + QStringLiteral("SitAnnua.rpt")));
    gTipoStampa = QStringLiteral("V");
    gCodCliente = 123;
    gCliRagsoc = QStringLiteral("ROSSI MARIO");
    ScriviIni(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("SitAnnuaTotali"), QStringLiteral("1"));
    testsupport::ScriptedDialogs box;
    QStringList testi;
    // Runs when the preview opens, gathers the texts of its first page and closes it. If no
    // preview opens, testi stays empty and the check after the click says so.
    box.onModal(QStringLiteral("PreviewWindow"), [&](QDialog &d) {
        for (const auto &t : static_cast<report::PreviewWindow &>(d).model().pages.at(0).texts)
            testi << t.text;
        return int(QDialog::Accepted);
    });
    SitAnnua s;
    s.impostaFunzioneTir(tir());
    s.show();
    s.CmdRp[1]->click();

    ASSERT_FALSE(testi.isEmpty()) << "no preview";
    EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
    EXPECT_EQ(testi.front(), QStringLiteral("SITUAZIONE PER ANNO DEL CLIENTE"));
    const qsizetype anno = testi.indexOf(QString::number(vb::Year(vb::Today())));
    const qsizetype totali = testi.indexOf(QStringLiteral("Totali:"));
    // indexOf gives -1 for a missing text, which has to be ruled out before anno is used as a
    // position.
    ASSERT_GE(anno, 0);
    EXPECT_GT(totali, anno) << "the totals print after the year rows";
    // Two texts after the year, past the opening balance, comes the VERSAM. amount, as in the
    // grid's columns.
    EXPECT_EQ(testi.at(anno + 2), QStringLiteral("1.200,00"));
    EXPECT_EQ(gParametro, 0);
}

// "&TIPO ELENCO" edits the yearly situation's own list; a type chosen there rebuilds the rows,
// whose figures and caption keep the opener's list.
TEST_F(SitAnnuaTest, ListTypeEditsTheYearlyListAndRebuildsWhenOneIsChosen)
{
    gCodCliente = 123;
    gCliRagsoc = QStringLiteral("ROSSI MARIO");
    gTipoEC[0] = QStringLiteral("AZIONARI");
    gTipoEC[3] = QStringLiteral("TUTTO");
    // A value that no list index has, so the later comparison with 3 also proves that the list
    // screen was opened.
    int listaAperta = -1;
    Schermi().registra(Schermo::GesTipEC, [&](QWidget *genitore) {
        // gParametro carries the index of the list into the screen and the outcome back out. It is
        // read and then set to 0, so a 1 found afterwards was put there by the choice made in the
        // dialog.
        listaAperta = gParametro;
        gParametro = 0;
        return new Schermata(QStringLiteral("GesTipEC"), genitore);
    });
    testsupport::ScriptedDialogs box;
    SitAnnua s;
    s.setPlLtipoElenco(0);
    s.impostaFunzioneTir(tir());
    s.show();
    ASSERT_EQ(viste.size(), 1u);
    EXPECT_EQ(viste.back().tipoElenco, QStringLiteral("AZIONARI"));

    // Nothing chosen: no rebuild.
    box.onModal(QStringLiteral("GesTipEC"), [](QDialog &) { return int(QDialog::Rejected); });
    s.CmdRp[2]->click();
    EXPECT_EQ(listaAperta, 3);
    EXPECT_EQ(viste.size(), 1u);

    // Acts as an operator who picks a type: the yearly list in entry 3 changes, gParametro reports
    // the choice and the dialog is accepted.
    box.onModal(QStringLiteral("GesTipEC"), [](QDialog &) {
        gTipoEC[3] = QStringLiteral("OBBLIGAZ");
        gParametro = 1;
        return int(QDialog::Accepted);
    });
    s.CmdRp[2]->click();
    EXPECT_EQ(listaAperta, 3);
    ASSERT_EQ(viste.size(), 2u);
    EXPECT_EQ(viste.back().tipoElenco, QStringLiteral("AZIONARI"));
    EXPECT_EQ(gTipoEC[0], QStringLiteral("AZIONARI")) << "the client situation's own list is left alone";
    EXPECT_EQ(s.windowTitle(), QStringLiteral("SITUAZIONE PER ANNO DEL CLIENTE   | Tipo: AZIONARI"));
    EXPECT_EQ(gParametro, 0);
    // The registration and gTipoEC outlive this test, so both are put back for the tests that
    // follow.
    Schermi().registra(Schermo::GesTipEC, {});
    gTipoEC[3].clear();
}

} // namespace

TEST_F(SitAnnuaTest, CaptionsAndLargeFiguresFitTheirColumnsWithRoomToSpare)
{
    ScriviIni(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("SitAnnuaTotali"), QStringLiteral("1"));
    gCodCliente = 123;
    gCliRagsoc = QStringLiteral("ROSSI MARIO");
    testsupport::ScriptedDialogs box;
    SitAnnua s;
    s.setPlLtipoElenco(0);
    // Seven-digit amounts and a negative rate with three digits before the comma make the texts
    // about as wide as the columns have to bear.
    s.impostaFunzioneTir([](const ParametriTirCliente &) {
        return risultato(-123.45, {1234567.89, 2345678.9, 3456789.01, 4567890.12, -5678901.23, 6789012.34,
                                   7890123.45, 8901234.56});
    });
    s.show();
    ASSERT_EQ(s.TDBGrid1->Rows(), 4);
    const QFontMetrics m(s.TDBGrid1->font());
    // The room asked for is the text's width plus 5 pixels plus the width of one digit in the
    // grid's font.
    const int aria = m.horizontalAdvance(QLatin1Char('0'));
    for (int c = 0; c < s.TDBGrid1->Cols(); ++c) {
        const int larghezza = forms::twipsToPixels(s.TDBGrid1->ColWidth(c), s.TDBGrid1);
        // The separator row is a rule: cut at the column's edge.
        for (int r : {0, 1, 3}) {
            // The padding blanks are left out of the measure, which concerns the figure itself.
            const QString testo = s.TDBGrid1->TextMatrix(r, c).trimmed();
            EXPECT_GE(larghezza, m.horizontalAdvance(testo) + 5 + aria)
                << "row " << r << " column " << c << " '" << testo.toStdString() << "'";
        }
    }
}

// Without a stored size the screen opens as large as its columns and fifteen years need, within
// the available area; a size stored by an earlier closing wins.
TEST_F(SitAnnuaTest, OpensAtTheSizeItsGridNeedsUnlessASizeWasStored)
{
    gCodCliente = 123;
    gCliRagsoc = QStringLiteral("ROSSI MARIO");
    testsupport::ScriptedDialogs box;
    const auto apri = [this](SitAnnua &s) {
        s.setPlLtipoElenco(0);
        s.impostaFunzioneTir(tir());
        s.show();
        QApplication::processEvents();
    };
    {
        SitAnnua s;
        apri(s);
        const QRect area = s.screen()->availableGeometry();
        EXPECT_LE(s.frameGeometry().width(), area.width());
        EXPECT_LE(s.frameGeometry().height(), area.height());
        int colonne = 0;
        for (int c = 0; c < s.TDBGrid1->Cols(); ++c)
            colonne += forms::twipsToPixels(s.TDBGrid1->ColWidth(c), s.TDBGrid1);
        const int riga = forms::twipsToPixels(s.TDBGrid1->RowHeight(0), s.TDBGrid1);
        // The second value in each minimum is for a small screen: there the grid cannot have all
        // it needs, and some of the area goes to what surrounds it.
        EXPECT_GE(s.TDBGrid1->viewport()->width(), std::min(colonne, area.width() - 80));
        // Sixteen rows are the header and fifteen years.
        EXPECT_GE(s.TDBGrid1->viewport()->height(), std::min(16 * riga, area.height() - 200));
        EXPECT_GE(s.width(), forms::twipsToPixels(11000, &s)) << "the minimum still holds";
        s.CmdRp[0]->click();
    }
    // Written after the first screen has closed, so these values replace any size that closing
    // stored.
    ScriviIni(gPathIni, QStringLiteral("SitAnnua"), QStringLiteral("DIMX"), QStringLiteral("11500"));
    ScriviIni(gPathIni, QStringLiteral("SitAnnua"), QStringLiteral("DIMY"), QStringLiteral("4500"));
    SitAnnua s;
    apri(s);
    // 11500 twips lie above the minimum of 11000, so the stored width itself must show. Two pixels
    // are allowed for the conversion from twips.
    EXPECT_NEAR(s.width(), forms::twipsToPixels(11500, &s), 2);
    EXPECT_NEAR(s.height(), forms::twipsToPixels(4500, &s), 2);
}

// "Inizio" is the client's first movement, a transfer into a product with no risk class too; the
// rows start with the first year the return, which leaves that product out, finds movements in,
// and earlier once co-held mandates count.
TEST_F(SitAnnuaTest, TheFirstYearIsTheFirstTheReturnFindsMovementsIn)
{
    libro.prodotto(QStringLiteral("0000"), QStringLiteral("EUR"), QStringLiteral("AZIONARI"),
                   QStringLiteral("0"));
    libro.prodotto(QStringLiteral("0001"));
    libro.mandato(QStringLiteral("MZ"), QStringLiteral("0000"), 123);
    libro.mandato(QStringLiteral("M1"), QStringLiteral("0001"), 123);
    libro.mandato(QStringLiteral("MC"), QStringLiteral("0001"), 123, 124); // counts only with Marriage
    // The three movements fall in different years on purpose: 2022 in the product without a risk
    // class, 2023 in the ordinary one, 2021 in the mandate held together with client 124.
    libro.trasferimentoEntrata(QStringLiteral("MZ"), vb::DateSerial(2022, 3, 1).serial(), 500, 50);
    libro.versamento(QStringLiteral("M1"), vb::DateSerial(2023, 2, 1).serial(), 1000, 100, {.indice = 10});
    libro.versamento(QStringLiteral("MC"), vb::DateSerial(2021, 5, 1).serial(), 2000, 200, {.indice = 10});
    libro.indice(QStringLiteral("0001"), vb::DateSerial(2024, 6, 1).serial(), 12);
    gCodCliente = 123;
    gCliRagsoc = QStringLiteral("ROSSI MARIO");
    testsupport::ScriptedDialogs box;
    SitAnnua s;
    s.setPlLtipoElenco(0);
    s.show();
    QApplication::processEvents();

    const int ultimoAnno = vb::Year(vb::Today());
    // Collects the years shown. The separator and the totals have no number in the first column
    // and drop out.
    const auto anni = [&] {
        std::vector<int> v;
        for (int r = 1; r < s.TDBGrid1->Rows(); ++r) {
            bool numero = false;
            const int anno = s.TDBGrid1->TextMatrix(r, 0).trimmed().toInt(&numero);
            if (numero) v.push_back(anno);
        }
        return v;
    };
    // The expected years run up to the current one, so the test does not depend on the year it is
    // run in.
    const auto daA = [&](int primo) {
        std::vector<int> v;
        for (int a = primo; a <= ultimoAnno; ++a)
            v.push_back(a);
        return v;
    };
    // The caption takes the transfer of March 2022, but the rows start in 2023: the only movement
    // of 2022 is in the product the return leaves out.
    EXPECT_EQ(s.lbInizio->text(), QStringLiteral("01.03.2022"));
    EXPECT_EQ(s.lbUltimo->text(), QStringLiteral("01.02.2023"));
    EXPECT_EQ(anni(), daA(2023));

    s.Check1->click();
    EXPECT_TRUE(gMarriage);
    EXPECT_EQ(s.lbInizio->text(), QStringLiteral("01.05.2021"));
    // With the co-held mandate the rows start in 2021 and run on without a gap, 2022 included.
    EXPECT_EQ(anni(), daA(2021));

    s.Check1->click();
    EXPECT_EQ(s.lbInizio->text(), QStringLiteral("01.03.2022"));
    EXPECT_EQ(anni(), daA(2023));
    EXPECT_TRUE(box.boxes().empty());
    s.CmdRp[0]->click();
}
