// The list of clients by last visit as its user drives it, offscreen: the headings and widths,
// the rebuilds, the sorts by heading, the clicks on a row, the period boxes, the layout panel,
// the print and the export.
#include "visits/EleVisit.h"
#include "support/CartellaSorgenti.h"
#include "visits/SchermiVisite.h"
#include "visits/engine/UltVisite.h"

#include "common/Impostazioni.h"
#include "data/AmbienteDati.h"
#include "platform/forms/Twips.h"
#include "platform/grid/TextGrid.h"
#include "platform/report/PreviewWindow.h"
#include "platform/vb/Date.h"
#include "platform/vb/Format.h"
#include "platform/vb/MsgBox.h"
#include "support/FakeLauncher.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"
#include "support/TempDir.h"
#include "ui/GlobaliSchermo.h"
#include "ui/LayoutColonne.h"
#include "ui/PannelloFlottante.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace nivaro;

namespace
{

// Drives the visit list screen through its own widgets and compares what the grid, the settings
// file, the printout and the exported file hold afterwards. A fixture builds a small set of
// clients and visits under a fixed clock, and two derived fixtures add the report folder and the
// typing of a period without leaving its last box. A test writes its settings first, opens the
// screen, extracts with Command1[1] and then reads the cells back as text. Dialogs are scripted,
// so an answer or a modal handler has to be queued before the action that raises the dialog.
constexpr std::int32_t k10Gen = 40188; // 10/01/2010
// The dates are day counts in the form vb::Date takes, so tests can do plain arithmetic on them:
// k10Gen - 30 is 11/12/2009, k10Gen + 21 is 31/01/2010 and k10Gen + 22 is 01/02/2010.
constexpr std::int32_t k20Feb = 40229; // 20/02/2010
constexpr std::int32_t kOggi = 40344;  // 15/06/2010

// Fixture shared by the tests below. The order of the rows, the number of columns and the texts
// they expect all follow from the clients and visits inserted in SetUp, so a visit added or
// changed there moves expectations in many of them.
class EleVisitTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        // Parameters and settings paths live in globals, so they are set again for each test. The
        // two INI files lie in the fixture's own temporary folder: a setting that a test does not
        // write reads back as an empty string.
        gParametri = ParametriPredefiniti();
        gPathIni = cartella.file(QStringLiteral("NivaroPP.ini"));
        gPathIniSvr = cartella.file(QStringLiteral("Server.ini"));
        apri();
        // Freezes today at 15/06/2010. The closing date proposed in the period boxes and the date
        // offered by the calendar button are both compared with this day.
        ImpostaOrologio([] { return vb::Date(static_cast<double>(kOggi)); });
        RegistraSchermiVisite();
        // Three visit groups: ROSSI three visits, BIANCHI one on ROSSI's last day with a higher
        // balance, VERDI two; NERI never visited.
        registro.cliente(1, QStringLiteral("ROSSI"));
        registro.cliente(2, QStringLiteral("BIANCHI"));
        registro.cliente(3, QStringLiteral("VERDI"));
        registro.cliente(4, QStringLiteral("NERI"));
        esegui(QStringLiteral(
            "UPDATE Clienti SET CliCap = '20100', CliIndirizzo = 'VIA ROMA' WHERE CliCodice = 1"));
        esegui(QStringLiteral("UPDATE Clienti SET CliCap = '10100' WHERE CliCodice = 2"));
        esegui(QStringLiteral("UPDATE Clienti SET CliCap = '20100' WHERE CliCodice = 3"));
        registro.visita(1, k10Gen - 30, 800);
        registro.visita(1, k10Gen, 900, 0, 0, 0, 1.5, 0.5);
        // The last two figures are the % ASS and the % TIR of the visit. This one is shown as
        // "1.000,25", "2,50" and "-1,75", and the negative value is there to prove that the sign
        // survives in the grid and in print.
        registro.visita(1, k20Feb, 1000.25, 0, 0, 0, 2.5, -1.75);
        registro.visita(2, k20Feb, 5000, 0, 0, 0, 0, 3);
        registro.visita(3, k10Gen - 10, 300);
        registro.visita(3, k10Gen, 400);
        // The screen and the dialogs it opens pass results through these globals; they start from
        // zero so that a value left by another test cannot cause a rebuild.
        gCodCliente = 0;
        gParametro = 0;
        gDatiModificati = 0;
    }
    void TearDown() override
    {
        // The screen goes first, before the base class takes the data environment down. The screen
        // registry, the clock and the default locale outlive the test, so they are put back here.
        schermo.reset();
        // Registering an empty factory drops the ones that
        // RowClicksOpenTheClientsScreensAndRebuildOnChange installs for these two screens.
        for (Schermo s : {Schermo::GesCliC, Schermo::SitCliente})
            Schermi().registra(s, {});
        ImpostaOrologio({});
        QLocale::setDefault(QLocale::c());
        AmbienteDati::TearDown();
    }
    // Writes one key of the screen's own section. Columns are chosen by COL0 for the address, COL1
    // for the CAP, COL3 for % ASS and COL4 for % TIR, with "1" meaning shown; SORT and SALDO hold
    // the number of the chosen option.
    void ini(const char *chiave, const char *valore)
    {
        ScriviIni(gPathIni, QStringLiteral("EleVisit"), QString::fromLatin1(chiave),
                  QString::fromLatin1(valore));
    }
    void apriSchermo()
    {
        // The registry returns the general screen type, and the cast is valid because
        // Schermo::EleVisit is registered as an EleVisit. When a test opens the screen twice, the
        // new one is built before reset() destroys the old one.
        schermo.reset(static_cast<EleVisit *>(Schermi().crea(Schermo::EleVisit)));
        schermo->show();
        schermo->activateWindow();
        // Focus rules are part of what is tested, and focus moves only in an active window. A
        // failed ASSERT here leaves this helper only: the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(schermo.get()));
        QApplication::processEvents();
    }
    grid::TextGrid &griglia() const { return *schermo->Grid1; }
    // Presses one of the main buttons: 1 extracts, 2 prints and 3 opens the layout panel. click()
    // does not move the focus, so a period box that has it is not left by this call.
    void premi(int i)
    {
        schermo->Command1[std::size_t(i)]->click();
        QApplication::processEvents();
    }
    // Returns the text of every column of a row, hidden ones included, so the indexes stay the
    // same whichever columns are ticked.
    QStringList riga(int r) const
    {
        QStringList c;
        for (int i = 0; i < griglia().Cols(); ++i)
            c << griglia().TextMatrix(r, i);
        return c;
    }
    // Reads the client codes in displayed order, skipping the heading in row 0. An empty list
    // still has one blank data row, so it yields one empty string and not an empty QStringList.
    QStringList codici() const
    {
        QStringList c;
        for (int r = 1; r < griglia().Rows(); ++r)
            c << griglia().TextMatrix(r, 0);
        return c;
    }
    // A press on the grid `dx` twips right of the column's left edge (negative: left of its right
    // edge), on the heading or on a data row.
    void premiGriglia(int riga, int colonna, int dx, Qt::MouseButton bottone = Qt::LeftButton)
    {
        // The heading is row 0, so for a heading press data row 1 is the one brought into view;
        // what matters then is the horizontal scroll to the column. Events are run before
        // cellRect() so that the rectangle is the one after scrolling.
        griglia().ensureVisible(std::max(riga, 1), colonna);
        QApplication::processEvents();
        const QRect cella = griglia().cellRect(riga, colonna);
        ASSERT_FALSE(cella.isEmpty()) << riga << ' ' << colonna;
        // With dx 30 the press falls 30 twips inside the left edge, with dx -45 it falls 45 twips
        // inside the right edge. Offsets are in twips because that is the unit of the grid's
        // widths.
        const int x = dx >= 0 ? cella.left() + forms::twipsToPixels(dx, &griglia())
                              : cella.left() + cella.width() - forms::twipsToPixels(-dx, &griglia());
        // Only the press is sent, to the viewport whose coordinates the cell rectangle uses. The
        // sorts and the row dialogs are expected to start on the press, with no release.
        QTest::mousePress(griglia().viewport(), bottone, {}, QPoint(x, cella.center().y()));
        QApplication::processEvents();
    }
    void esci(int i)
    {
        // Leaves a period box by the keyboard, as Tab does.
        schermo->Txt[std::size_t(i)]->setFocus();
        QApplication::processEvents();
    }
    void esegui(const QString &sql) { gDbDati.execute(sql); }

    testsupport::TempDir cartella;
    testsupport::Registro registro{[] { return gDbWork; }};
    testsupport::ScriptedDialogs box;
    std::unique_ptr<EleVisit> schermo;
};

TEST_F(EleVisitTest, OpensWithTheHeadingsOnlyAndListsOnExtract)
{
    // Address, % ASS and % TIR are ticked; CAP is left out on purpose, to compare a shown column
    // with a hidden one further down.
    ini("COL0", "1");
    ini("COL3", "1");
    ini("COL4", "1");
    apriSchermo();
    EXPECT_EQ(schermo->windowTitle(), " ELENCO DELLE VISITE AI CLIENTI ");
    EXPECT_EQ(schermo->gruppi(), 3);
    // Five client columns, two for each visit group (date and figures) and two closing ones: 5 + 2
    // * 3 + 2 = 13. The groups are three because ROSSI, the most visited client, has three visits.
    EXPECT_EQ(griglia().Cols(), 13);
    EXPECT_EQ(griglia().Rows(), 2);
    EXPECT_EQ(griglia().FixedCols(), 2);
    EXPECT_FALSE(schermo->Command1[2]->isVisible());
    EXPECT_FALSE(schermo->CmdExcel->isVisible());
    EXPECT_EQ(schermo->Txt[4]->text() + schermo->Txt[5]->text() + schermo->Txt[6]->text(), "15062010");
    // A start of 0 means no lower limit, so the first extraction takes visits of any age up to
    // today.
    EXPECT_EQ(schermo->periodo().dal, 0);
    EXPECT_EQ(schermo->periodo().al, kOggi);

    premi(1);
    EXPECT_EQ(codici(), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(riga(0), (QStringList{"CODICE", "  NOMINATIVO", "  INDIRIZZO", " CAP", "  LOCALITA'", " ULTIMA",
                                    "     SALDO        %ASS    %TIR", QStringLiteral("2°"),
                                    "     SALDO        %ASS    %TIR", QStringLiteral("3°"),
                                    "     SALDO        %ASS    %TIR", "N.VIS", "SALDO ULT.VIS."}));
    // Every piece of a figures cell keeps its place; a negative % TIR shows.
    EXPECT_EQ(riga(1),
              (QStringList{"1", "ROSSI", "VIA ROMA", "20100", "MILANO", "20/02/10",
                           "      1.000,25    2,50   -1,75", "10/01/10", "        900,00    1,50    0,50",
                           "11/12/09", "        800,00    0,00    0,00", "   3", "      1.000,25"}));
    EXPECT_EQ(riga(2)[6], "      5.000,00    0,00    3,00");
    // BIANCHI has a single visit, so the cells of his second and third groups stay blank while the
    // row keeps the full number of columns.
    EXPECT_EQ(riga(2)[7], "");
    EXPECT_EQ(griglia().ColWidth(2), 2860);
    // A hidden column is still in the grid with its text, as the CAP "20100" read above shows; it
    // is only narrowed to width 1.
    EXPECT_EQ(griglia().ColWidth(3), 1);
    EXPECT_EQ(griglia().ColWidth(6), 3320);
    EXPECT_TRUE(schermo->Command1[2]->isVisible());
    EXPECT_TRUE(schermo->CmdExcel->isVisible());
    EXPECT_TRUE(box.boxes().empty());
    // Setting NIVARO_SCHERMATA to a file path saves a picture of the filled screen there. Nothing
    // is checked on it.
    if (qEnvironmentVariableIsSet("NIVARO_SCHERMATA"))
        schermo->grab().save(qEnvironmentVariable("NIVARO_SCHERMATA"));
}

// A client with many visits shows every one of them; past what the table can hold the list says
// that it shows the most recent ones.
TEST_F(EleVisitTest, AClientWithManyVisitsShowsThemAll)
{
    // Gives client 4 one visit a day going backwards: the query counts i from 0 to quante - 1 and
    // stores the date ultima - i. With 150 and kOggi - 1 the dates run from kOggi - 1 down to
    // kOggi - 150.
    const auto aggiungi = [](int quante, std::int32_t ultima) {
        gDbWork.execute(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
                           "INSERT INTO VisiteN (VsCliente, VsData, VsSaldo) SELECT 4, ? - i, 10 FROM n"),
            {dao::Value(static_cast<long long>(quante)), dao::Value(static_cast<long long>(ultima))});
    };
    aggiungi(150, kOggi - 1);
    apriSchermo();
    EXPECT_EQ(schermo->gruppi(), 150);
    premi(1);
    const int r = int(codici().indexOf(QStringLiteral("4"))) + 1;
    ASSERT_GT(r, 0);
    const QStringList celle = riga(r);
    // The row has 5 + 2 * 150 + 2 = 307 cells. The newest visit stands in cell 5, the oldest in
    // cell 5 + 2 * 149 = 303 and the count of visits in cell 305.
    ASSERT_EQ(celle.size(), 5 + 2 * 150 + 2);
    EXPECT_EQ(celle[5], vb::Format(vb::Date(double(kOggi - 1)), QStringLiteral("dd/mm/yy")));
    EXPECT_EQ(celle[5 + 2 * 149], vb::Format(vb::Date(double(kOggi - 150)), QStringLiteral("dd/mm/yy")));
    EXPECT_EQ(celle[5 + 2 * 150].trimmed(), "150");
    EXPECT_TRUE(box.boxes().empty());

    // Starts at kOggi - 151, the day before the oldest visit already stored, so no date repeats
    // and the client ends up with 150 visits more than the limit.
    aggiungi(visite::kMaxGruppiVisite, kOggi - 151);
    // The notice is raised while the screen opens, before any extraction, so the answer must be
    // waiting by then.
    box.answer(vb::vbOK);
    apriSchermo();
    EXPECT_EQ(schermo->gruppi(), visite::kMaxGruppiVisite);
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(
        box.lastBox().prompt,
        QStringLiteral("ALCUNI CLIENTI HANNO PIU' DI %1 VISITE: L'ELENCO MOSTRA LE %1 PIU' RECENTI DI OGNUNO")
            .arg(visite::kMaxGruppiVisite));
}

TEST_F(EleVisitTest, NotVisitedAndClosedRebuildWithTheirOwnColumns)
{
    apriSchermo();
    // The tick rebuilds the list by itself; the extract button is not pressed. NERI is the one
    // client without visits.
    schermo->chkNonVisitati->click();
    QApplication::processEvents();
    EXPECT_FALSE(schermo->Frame1->isVisible());
    EXPECT_EQ(codici(), QStringList{"4"});
    EXPECT_EQ(riga(0),
              (QStringList{"CODICE", "  NOMINATIVO", "  INDIRIZZO", " CAP", "  LOCALITA'", "SALDO ATTUALE"}));
    // No COL setting is written in this test, yet address, CAP and town are shown: the list of
    // clients never visited does not follow the ticks of the visit list.
    for (int c = 2; c <= 4; ++c)
        EXPECT_GT(griglia().ColWidth(c), 1) << c;
    EXPECT_EQ(schermo->windowTitle(), " ELENCO DELLE VISITE AI CLIENTI   NON VISITATI");
    // No closed client was never visited: one blank row, nothing to print or export.
    schermo->chkChiusi->click();
    QApplication::processEvents();
    EXPECT_EQ(schermo->windowTitle(), " ELENCO DELLE VISITE AI CLIENTI   NON VISITATI  CHIUSI");
    EXPECT_EQ(codici(), QStringList{""});
    EXPECT_FALSE(schermo->Command1[2]->isVisible());
    EXPECT_FALSE(schermo->CmdExcel->isVisible());
}

TEST_F(EleVisitTest, AnUntickedColumnStaysHiddenUnderASavedWidth)
{
    {
        // Builds saved widths of 1000 to 1004, one value for each column, so the checks can tell
        // which saved width reached which column. The grid is gone before the screen opens and
        // only what was stored remains.
        grid::TextGrid salvata;
        salvata.setCols(5);
        for (int c = 0; c < 5; ++c)
            salvata.setColWidth(c, 1000 + c);
        SalvaLayoutFlex(salvata, QStringLiteral("EleVisit"), 0);
    }
    ini("COL1", "1");
    apriSchermo();
    EXPECT_EQ(griglia().ColWidth(0), 1000);
    // Address and town are not ticked, so their saved widths of 1002 and 1004 must not bring them
    // back. CAP is ticked by COL1 and takes its 1003.
    EXPECT_EQ(griglia().ColWidth(2), 1);
    EXPECT_EQ(griglia().ColWidth(3), 1003);
    EXPECT_EQ(griglia().ColWidth(4), 1);
    // Only the first five columns take saved widths.
    EXPECT_EQ(griglia().ColWidth(5), 950);
}

TEST_F(EleVisitTest, SortsByTheHeadings)
{
    // This order separates BIANCHI from ROSSI by balance, 5000 against 1000.25, as both were last
    // visited on 20/02/2010; VERDI follows with 10/01/2010.
    ini("SORT", "2");
    apriSchermo();
    premi(1);
    // Newest first; on the same day the higher balance first.
    EXPECT_EQ(codici(), (QStringList{"2", "1", "3"}));
    // A right press on CAP: CAP descending, then name.
    ini("COL1", "1");
    // The CAP column must be visible before its heading can be pressed, so it is ticked in the
    // panel and confirmed with CmdLayOut[0].
    schermo->chkCol[1]->setChecked(true);
    schermo->Command1[3]->click();
    schermo->CmdLayOut[0]->click();
    QApplication::processEvents();
    premiGriglia(0, 3, 200, Qt::RightButton);
    // ROSSI and VERDI share CAP 20100 and come before BIANCHI with 10100; between the two the name
    // decides, giving 1, 3, 2.
    EXPECT_EQ(codici(), (QStringList{"1", "3", "2"}));
    premiGriglia(0, 1, 200);
    EXPECT_EQ(codici(), (QStringList{"2", "1", "3"}));
    // Near the edges the press resizes instead.
    premiGriglia(0, 0, 30, Qt::RightButton);
    // A sort by code descending would give 3, 2, 1, so an unchanged 2, 1, 3 proves that neither
    // press near an edge sorted. The same button at 100 twips does sort.
    premiGriglia(0, 0, -45, Qt::RightButton);
    EXPECT_EQ(codici(), (QStringList{"2", "1", "3"}));
    premiGriglia(0, 0, 100, Qt::RightButton);
    EXPECT_EQ(codici(), (QStringList{"3", "2", "1"}));
    // The count column: the table's own order (by code).
    premiGriglia(0, 11, 100);
    EXPECT_EQ(codici(), (QStringList{"1", "2", "3"}));
    // A figures column does not sort.
    premiGriglia(0, 0, 100, Qt::RightButton);
    // The list is first put in descending code order, which differs from the table's own order, so
    // that a reset to the default order would show up as well as a sort.
    premiGriglia(0, 8, 200);
    EXPECT_EQ(codici(), (QStringList{"3", "2", "1"}));
}

TEST_F(EleVisitTest, RowClicksOpenTheClientsScreensAndRebuildOnChange)
{
    int salvati = 0;
    ini("COL0", "1");
    // Bare screens carrying only the class name are enough, since box.onModal() finds a dialog by
    // that name and its handler plays the user's part.
    Schermi().registra(Schermo::GesCliC,
                       [](QWidget *g) -> Schermata * { return new Schermata(QStringLiteral("GesCliC"), g); });
    Schermi().registra(Schermo::SitCliente, [](QWidget *g) -> Schermata * {
        return new Schermata(QStringLiteral("SitCliente"), g);
    });
    apriSchermo();
    premi(1);
    ASSERT_EQ(codici(), (QStringList{"1", "2", "3"}));
    // The record closed without saving: no rebuild, so a client added meanwhile stays out.
    box.onModal(QStringLiteral("GesCliC"), [&](QDialog &) {
        EXPECT_EQ(gCodCliente, 2);
        // NERI gets his first visit while the dialog is open, so whether code 4 appears in the
        // list tells if it was rebuilt after the dialog closed.
        registro.visita(4, k20Feb, 10);
        return int(QDialog::Rejected);
    });
    premiGriglia(2, 2, 200);
    EXPECT_EQ(codici(), (QStringList{"1", "2", "3"}));
    box.onModal(QStringLiteral("GesCliC"), [&](QDialog &) {
        gDatiModificati = 1;
        ++salvati;
        return int(QDialog::Accepted);
    });
    premiGriglia(2, 2, 200);
    EXPECT_EQ(salvati, 1);
    EXPECT_EQ(codici(), (QStringList{"1", "2", "3", "4"}));
    // The screen takes the change flag back to 0 once it has rebuilt; left at 1, it would still
    // say "changed" to whatever reads it next. The visit log's gParametro is checked in the same
    // way below.
    EXPECT_EQ(gDatiModificati, 0);
    // The name: the situation of that client from no date.
    box.onModal(QStringLiteral("SitCliente"), [&](QDialog &) {
        EXPECT_EQ(gCodCliente, 3);
        EXPECT_EQ(gDataDal, 0);
        // The list lends no extract of his: the situation extracts him itself.
        EXPECT_LT(gProvenienza, 50);
        EXPECT_EQ(gFormChiamante.data(), schermo.get());
        return int(QDialog::Accepted);
    });
    premiGriglia(3, 1, 200);
    // A visit: the visit log; changed visits rebuild.
    box.onModal(QStringLiteral("GesVisit"), [&](QDialog &) {
        EXPECT_EQ(gCodCliente, 1);
        // Deleted as the client record deletes a client: his visits with him.
        esegui(QStringLiteral("DELETE FROM VisiteN WHERE VsCliente = 4"));
        esegui(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = 4"));
        gParametro = 1;
        return int(QDialog::Accepted);
    });
    // Column 7 is the date of the second visit group: a press on a visit opens the visit log,
    // where the address column opened the client record and the name column his situation.
    premiGriglia(1, 7, 200);
    EXPECT_EQ(codici(), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(gParametro, 0);
    EXPECT_EQ(box.modalsShown().size(), 4u);
}

TEST_F(EleVisitTest, PeriodBoxesAreCheckedWhenLeft)
{
    apriSchermo();
    // One wrong entry: the box typed in, its text, the box the user moves to, the message expected
    // and the box that must get the focus back.
    struct Caso {
        int casella;
        const char *testo;
        int poi;
        const char *messaggio;
        int fuoco;
    };
    const Caso casi[] = {
        {1, "32", 2, "GIORNO INIZIALE ERRATO", 1},
        {5, "13", 6, "MESE FINALE ERRATO", 5},
    };
    for (const Caso &c : casi) {
        schermo->Txt[std::size_t(c.casella)]->setFocus();
        QApplication::processEvents();
        schermo->Txt[std::size_t(c.casella)]->setText(QString::fromLatin1(c.testo));
        // The message comes up while the box is being left, inside esci(), so the answer is queued
        // first.
        box.answer(vb::vbOK);
        esci(c.poi);
        ASSERT_FALSE(box.boxes().empty()) << c.messaggio;
        EXPECT_EQ(box.lastBox().prompt, c.messaggio);
        EXPECT_TRUE(box.lastBox().title.contains(QStringLiteral("-ERRORE N. ")));
        EXPECT_EQ(schermo->focusWidget(), schermo->Txt[std::size_t(c.fuoco)]);
        // The wrong text is removed so that the next case does not meet the same error again.
        schermo->Txt[std::size_t(c.casella)]->clear();
    }
    // A wrong date is found when its year is left, and the focus goes back to its day.
    schermo->Txt[1]->setText(QStringLiteral("31"));
    // 31 and 04 are each acceptable alone; only the whole date 31/04/2010 is wrong, which is why
    // the check has to wait until the year box is left.
    schermo->Txt[2]->setText(QStringLiteral("04"));
    schermo->Txt[3]->setFocus();
    QApplication::processEvents();
    schermo->Txt[3]->setText(QStringLiteral("2010"));
    box.answer(vb::vbOK);
    esci(4);
    EXPECT_EQ(box.lastBox().prompt, "DATA INIZIALE ERRATA");
    EXPECT_EQ(schermo->focusWidget(), schermo->Txt[1]);
    EXPECT_EQ(schermo->periodo().dal, 0);
    // A good date becomes the period; Up on the first box goes to the last one.
    const auto scatole = box.boxes().size();
    // Day 31 and year 2010 are still in their boxes, so changing the month alone gives 31/01/2010,
    // the k10Gen + 21 expected below.
    schermo->Txt[2]->setText(QStringLiteral("01"));
    schermo->Txt[3]->setFocus();
    QApplication::processEvents();
    esci(4);
    EXPECT_EQ(box.boxes().size(), scatole);
    EXPECT_EQ(schermo->periodo().dal, k10Gen + 21);
    schermo->Txt[1]->setFocus();
    QApplication::processEvents();
    QTest::keyClick(schermo->Txt[1], Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_EQ(schermo->focusWidget(), schermo->Txt[6]);
    // A letter does not go in.
    QTest::keyClick(schermo->Txt[6], Qt::Key_End);
    QTest::keyClick(schermo->Txt[6], Qt::Key_A);
    EXPECT_EQ(schermo->Txt[6]->text(), "2010");
}

TEST_F(EleVisitTest, ADateButtonProposesTodayUnderBlankBoxes)
{
    apriSchermo();
    box.onModal(QStringLiteral("Datario"), [](QDialog &) {
        EXPECT_EQ(gTipoPeriodo, -99);
        // The calendar receives its starting date in gDataScelta and returns the choice in the
        // same global, so the handler checks the proposal before overwriting it.
        EXPECT_EQ(gDataScelta.day(), kOggi);
        gDataScelta = vb::Date(static_cast<double>(k20Feb));
        return int(QDialog::Accepted);
    });
    schermo->cmdData[0]->click();
    QApplication::processEvents();
    EXPECT_EQ(schermo->Txt[1]->text() + schermo->Txt[2]->text() + schermo->Txt[3]->text(), "20022010");
    EXPECT_EQ(schermo->periodo().dal, k20Feb);
    // The period applies from the next extraction.
    premi(1);
    // From 20/02/2010 on, ROSSI and BIANCHI have a visit on that very day, which shows that the
    // first day is included; VERDI's last one is in January.
    EXPECT_EQ(codici(), (QStringList{"1", "2"}));
}

TEST_F(EleVisitTest, TheLayoutPanelStoresAndRebuildsOnANewBalance)
{
    apriSchermo();
    premi(1);
    premi(3);
    EXPECT_TRUE(schermo->pctLayOut->isVisible());
    schermo->optSaldo[1]->setChecked(true);
    // CmdLayOut[1] closes the panel without writing the settings, but the balance chosen stays
    // selected on the screen: the heading is unchanged now and turns to "SALDO ATTUALE" at the
    // next extraction.
    schermo->CmdLayOut[1]->click();
    EXPECT_FALSE(schermo->pctLayOut->isVisible());
    EXPECT_EQ(LeggiIni(gPathIni, QStringLiteral("EleVisit"), QStringLiteral("SALDO")), "");
    EXPECT_EQ(griglia().TextMatrix(0, 12), "SALDO ULT.VIS.");
    premi(1);
    EXPECT_EQ(griglia().TextMatrix(0, 12), "SALDO ATTUALE");
    // Confirmed with the balance last stored: the headings only are redrawn.
    premi(3);
    schermo->optSaldo[0]->setChecked(true);
    schermo->chkCol[4]->setChecked(true);
    schermo->optSort[1]->setChecked(true);
    schermo->CmdLayOut[0]->click();
    QApplication::processEvents();
    EXPECT_EQ(LeggiIni(gPathIni, QStringLiteral("EleVisit"), QStringLiteral("SALDO")), "0");
    EXPECT_EQ(LeggiIni(gPathIni, QStringLiteral("EleVisit"), QStringLiteral("SORT")), "1");
    EXPECT_EQ(LeggiIni(gPathIni, QStringLiteral("EleVisit"), QStringLiteral("COL4")), "1");
    EXPECT_EQ(griglia().TextMatrix(0, 12), "SALDO ULT.VIS.");
    EXPECT_EQ(griglia().TextMatrix(0, 6), "     SALDO        %TIR");
    EXPECT_EQ(griglia().ColWidth(6), 2450);
    // The heading already says last visit's balance, but the cell still holds the current balance
    // from the previous extraction: 0,00 where ROSSI's last visit would give 1.000,25. This is the
    // proof that no rebuild took place.
    EXPECT_EQ(griglia().TextMatrix(1, 12).trimmed(), "0,00");
    // Confirmed with another balance: stored and rebuilt at once. % TIR alone shows the % TIR
    // under its heading; the stored order waits for the next opening.
    premi(3);
    schermo->optSaldo[1]->setChecked(true);
    schermo->CmdLayOut[0]->click();
    QApplication::processEvents();
    EXPECT_EQ(LeggiIni(gPathIni, QStringLiteral("EleVisit"), QStringLiteral("SALDO")), "1");
    EXPECT_EQ(griglia().TextMatrix(0, 12), "SALDO ATTUALE");
    EXPECT_EQ(riga(1)[6], "      1.000,25   -1,75");
    EXPECT_EQ(codici(), (QStringList{"1", "2", "3"}));
    // F2 with the panel shown hides it and leaves the screen open.
    premi(3);
    QTest::keyClick(schermo.get(), Qt::Key_F2);
    QApplication::processEvents();
    EXPECT_FALSE(schermo->pctLayOut->isVisible());
    EXPECT_TRUE(schermo->isVisible());
}

// Under the layout panel Enter goes by the date box entered last. The next date box lies under the
// panel, which keeps the screen's controls while it shows: nothing moves, nothing is confirmed, and
// the panel's choices and the date typed stay for the panel's own buttons.
TEST_F(EleVisitTest, EnterUnderTheLayoutPanelKeepsItsChoicesAndTheDates)
{
    apriSchermo();
    schermo->Txt[2]->setFocus();
    QApplication::processEvents();
    schermo->Txt[2]->setText(QStringLiteral("03"));
    // The panel is opened by click(), with the date still incomplete: a month and neither day nor
    // year.
    premi(3);
    schermo->chkCol[4]->setChecked(true);
    schermo->optSaldo[1]->setChecked(true);
    schermo->CmdLayOut[0]->setFocus();
    QApplication::processEvents();
    QTest::keyClick(schermo->CmdLayOut[0], Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(schermo->pctLayOut->isVisible()) << "Enter confirmed the panel";
    EXPECT_EQ(QApplication::focusWidget(), schermo->CmdLayOut[0]);
    EXPECT_EQ(LeggiIni(gPathIni, QStringLiteral("EleVisit"), QStringLiteral("COL4")), "");
    EXPECT_TRUE(schermo->chkCol[4]->isChecked());
    EXPECT_TRUE(schermo->optSaldo[1]->isChecked());
    EXPECT_EQ(schermo->Txt[2]->text(), "03");
    EXPECT_TRUE(box.boxes().empty());
    // The panel's own button: the new balance builds the list again, which a date half typed
    // refuses, storing nothing; the date put right, it confirms what was chosen, and the boxes take
    // the focus again.
    box.answer(vb::vbOK);
    // Confirming a different balance needs a new extraction, and this one is refused because of
    // the incomplete date. COL4 must still be unset afterwards: the date is checked before the
    // first setting is written.
    QTest::mouseClick(schermo->CmdLayOut[0], Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, "DATA INIZIALE ERRATA");
    EXPECT_EQ(LeggiIni(gPathIni, QStringLiteral("EleVisit"), QStringLiteral("COL4")), "");
    EXPECT_EQ(schermo->Txt[2]->text(), "03");
    // Completes the date to 01/03/2010 around the month typed earlier. The same click on the
    // panel's button then goes through with the choices that were never lost.
    schermo->Txt[1]->setText(QStringLiteral("01"));
    schermo->Txt[3]->setText(QStringLiteral("2010"));
    QTest::mouseClick(schermo->CmdLayOut[0], Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(schermo->pctLayOut->isVisible());
    EXPECT_EQ(LeggiIni(gPathIni, QStringLiteral("EleVisit"), QStringLiteral("COL4")), "1");
    schermo->Txt[2]->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), schermo->Txt[2]);
    EXPECT_EQ(schermo->Txt[2]->text(), "03");
}

// Adds what printing needs to the base fixture: the report layouts, the operator's folder and a
// way to read the printed texts back.
class StampaSchermo : public EleVisitTest
{
  protected:
    void SetUp() override
    {
        EleVisitTest::SetUp();
        gPathReport = cartella.file(QStringLiteral("report")) + QLatin1Char('/');
        gPathReportOper = gPathReport + QStringLiteral("PROVA/");
        // The operator's folder lies inside the report folder, so one mkpath() creates both. It
        // has to come before the copies, as QFile::copy() does not create folders.
        QDir().mkpath(gPathReportOper);
        for (const char *nome : {"UltVisit", "UltVisiN"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(NIVARO_SOURCE_DIR "/layouts/") + nome + ".json",
                                    gPathReport + nome + ".rpt"));
        gTipoStampa = QStringLiteral("V");
    }
    // Presses print and returns the texts of the first page only. They are collected inside the
    // handler, while the preview is still alive; if no preview opens the list stays empty, and the
    // callers' contains() checks then fail.
    QStringList stampa()
    {
        QStringList testi;
        box.onModal(QStringLiteral("PreviewWindow"), [&](QDialog &d) {
            for (const auto &t : static_cast<report::PreviewWindow &>(d).model().pages.at(0).texts)
                testi << t.text;
            return int(QDialog::Accepted);
        });
        premi(2);
        return testi;
    }
};

TEST_F(StampaSchermo, OneClientPrintsAndTheNotVisitedListHasItsOwnReport)
{
    apriSchermo();
    schermo->Txt[1]->setText(QStringLiteral("01"));
    schermo->Txt[2]->setText(QStringLiteral("02"));
    schermo->Txt[3]->setFocus();
    QApplication::processEvents();
    schermo->Txt[3]->setText(QStringLiteral("2010"));
    // Moving to the first box of the closing date leaves the year box, and with that 01/02/2010
    // becomes the start of the period before the extraction.
    esci(4);
    premi(1);
    ASSERT_EQ(codici(), (QStringList{"1", "2"}));
    QStringList testi = stampa();
    EXPECT_TRUE(testi.contains(QStringLiteral("-1,75"))) << testi.join(u'|').toStdString();
    EXPECT_TRUE(testi.contains(QStringLiteral("01/02/2010")));
    EXPECT_LT(testi.indexOf(QStringLiteral("ROSSI")), testi.indexOf(QStringLiteral("BIANCHI")));
    // One client alone.
    esegui(QStringLiteral("UPDATE Clienti SET CliCategoria = 'ZZZZZ' WHERE CliCodice = 2"));
    premi(1);
    ASSERT_EQ(codici(), QStringList{"1"});
    testi = stampa();
    EXPECT_TRUE(testi.contains(QStringLiteral("ROSSI"))) << testi.join(u'|').toStdString();
    schermo->chkNonVisitati->click();
    QApplication::processEvents();
    testi = stampa();
    EXPECT_TRUE(testi.contains(QStringLiteral("CLIENTI NON VISITATI"))) << testi.join(u'|').toStdString();
    EXPECT_TRUE(testi.contains(QStringLiteral("NERI")));
    EXPECT_EQ(gDbWork.firstRow(QStringLiteral("SELECT TCampo3 FROM PrtTesta"))->at(0).toString(), "1");
    EXPECT_TRUE(box.boxes().empty());
}

TEST_F(EleVisitTest, TheExportLeavesTheHiddenColumnsOut)
{
    testsupport::FakeLauncher launcher;
    gPathTemp = cartella.file(QStringLiteral("tmp")) + QLatin1Char('/');
    QDir().mkpath(gPathTemp);
    apriSchermo();
    premi(1);
    schermo->CmdExcel->click();
    QFile f(gPathTemp + QStringLiteral("EXPEleVisit.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList righe = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One heading line and three clients. Address, CAP and town are not ticked, so "ULTIMA"
    // follows "NOMINATIVO" directly; the leading blanks of the grid headings are not exported.
    ASSERT_EQ(righe.size(), 4);
    EXPECT_TRUE(righe[0].startsWith(QStringLiteral("CODICE;NOMINATIVO;ULTIMA;"))) << righe[0].toStdString();
    EXPECT_TRUE(righe[1].startsWith(QStringLiteral("1;ROSSI;20/02/10;"))) << righe[1].toStdString();
}

} // namespace

namespace
{

// A "Dal" date typed and not left, then the act pressed at once with the mouse (quick or held) or
// by its letter: the act works on the period the boxes show, or refuses with the box's message.
class PeriodoDelleCaselle : public EleVisitTest
{
  protected:
    // Types an opening date and stays in the year box. The date is then on the screen but not yet
    // in periodo(), and the button pressed next has to pick it up. selectAll() makes the typed
    // year replace what the box held.
    void digita(const char *giorno, const char *mese, const char *anno)
    {
        schermo->Txt[1]->setText(QString::fromLatin1(giorno));
        schermo->Txt[2]->setText(QString::fromLatin1(mese));
        schermo->Txt[3]->setFocus();
        QApplication::processEvents();
        schermo->Txt[3]->selectAll();
        QTest::keyClicks(schermo->Txt[3], QString::fromLatin1(anno));
    }
    // The three ways differ in when the focus moves. A mouse press takes it from the year box
    // before the click completes; Tenuto also runs events between press and release, so work
    // queued by the focus change happens with the button down; Programma calls click(), which
    // moves no focus at all.
    enum class Via { Clic, Tenuto, Programma };
    void premiCome(QPushButton *b, Via via)
    {
        switch (via) {
        case Via::Clic:
            QTest::mouseClick(b, Qt::LeftButton);
            break;
        case Via::Tenuto:
            QTest::mousePress(b, Qt::LeftButton);
            for (int i = 0; i < 3; ++i)
                QApplication::processEvents();
            QTest::mouseRelease(b, Qt::LeftButton);
            break;
        case Via::Programma:
            b->click();
            break;
        }
        // Two rounds of events, so that work posted while the first one is handled is also done
        // before the test looks at the result.
        QApplication::processEvents();
        QApplication::processEvents();
    }
    // Returns the first field of each exported line after the heading, that is the client codes. A
    // missing file gives an empty list, which does not match the codes expected.
    QStringList esportato()
    {
        QFile f(gPathTemp + QStringLiteral("EXPEleVisit.csv"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringList codici;
        const QStringList righe = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (int r = 1; r < righe.size(); ++r)
            codici << righe[r].section(QLatin1Char(';'), 0, 0);
        return codici;
    }
};

TEST_F(PeriodoDelleCaselle, ExtractAndExportTakeThePeriodTyped)
{
    testsupport::FakeLauncher launcher;
    gPathTemp = cartella.file(QStringLiteral("tmp")) + QLatin1Char('/');
    QDir().mkpath(gPathTemp);
    const struct {
        const char *nome;
        int bottone; // -1 the export
        Via via;
    } casi[] = {
        {"extract, click", 1, Via::Clic},
        {"extract, held", 1, Via::Tenuto},
        {"extract, by its letter", 1, Via::Programma},
        {"export, click", -1, Via::Clic},
        {"export, held", -1, Via::Tenuto},
        {"export, by its letter", -1, Via::Programma},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        // All the cases export to the same path, so the file of the previous case is removed;
        // otherwise an export that wrote nothing could pass on old content.
        QFile::remove(gPathTemp + QStringLiteral("EXPEleVisit.csv"));
        apriSchermo();
        // The full list is extracted first, so the act under test starts from a list that no
        // longer matches the dates about to be typed.
        premi(1);
        ASSERT_EQ(codici(), (QStringList{"1", "2", "3"}));
        digita("01", "02", "2010");
        premiCome(c.bottone < 0 ? schermo->CmdExcel : schermo->Command1[std::size_t(c.bottone)], c.via);
        // k10Gen + 22 is 01/02/2010. VERDI's last visit is of 10/01/2010, so he must drop out both
        // from the grid and from the exported file.
        EXPECT_EQ(schermo->periodo().dal, k10Gen + 22);
        EXPECT_EQ(codici(), (QStringList{"1", "2"}));
        if (c.bottone < 0) {
            EXPECT_EQ(esportato(), (QStringList{"1", "2"}));
        }
        EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
        schermo.reset();
    }
}

TEST_F(PeriodoDelleCaselle, ARefusedDayStopsEveryAct)
{
    testsupport::FakeLauncher launcher;
    gPathTemp = cartella.file(QStringLiteral("tmp")) + QLatin1Char('/');
    QDir().mkpath(gPathTemp);
    const struct {
        const char *nome;
        int bottone; // -1 the export, 9 "Chiusi"
    } casi[] = {{"extract", 1}, {"print", 2}, {"export", -1}, {"closed", 9}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        QFile::remove(gPathTemp + QStringLiteral("EXPEleVisit.csv"));
        apriSchermo();
        premi(1);
        ASSERT_EQ(codici(), (QStringList{"1", "2", "3"}));
        // 31/02/2010 passes the single checks of day and month and fails only as a whole date.
        digita("31", "02", "2010");
        // The box history grows over the loop, so each case counts from its own starting point and
        // expects exactly one message.
        const auto prima = box.boxes().size();
        box.answer(vb::vbOK);
        // The export button and the check box have different types; the casts give the conditional
        // expression the common base it needs.
        QAbstractButton *b = c.bottone < 0    ? static_cast<QAbstractButton *>(schermo->CmdExcel)
                             : c.bottone == 9 ? static_cast<QAbstractButton *>(schermo->chkChiusi)
                                              : schermo->Command1[std::size_t(c.bottone)];
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
        QApplication::processEvents();
        ASSERT_EQ(box.boxes().size(), prima + 1);
        EXPECT_EQ(box.lastBox().prompt, "DATA INIZIALE ERRATA");
        EXPECT_EQ(schermo->focusWidget(), schermo->Txt[1]);
        // A refusal leaves everything as it was: the old rows, a period with no start, "Chiusi"
        // unticked although it was clicked, and no exported file.
        EXPECT_EQ(codici(), (QStringList{"1", "2", "3"}));
        EXPECT_EQ(schermo->periodo().dal, 0);
        EXPECT_FALSE(schermo->chkChiusi->isChecked());
        EXPECT_FALSE(QFile::exists(gPathTemp + QStringLiteral("EXPEleVisit.csv")));
        schermo.reset();
    }
}

} // namespace

// The print of a list extracted for another period is the list of the period typed.
TEST_F(StampaSchermo, APrintAfterANewPeriodPrintsThatPeriodsList)
{
    apriSchermo();
    premi(1);
    ASSERT_EQ(codici(), (QStringList{"1", "2", "3"}));
    schermo->Txt[1]->setText(QStringLiteral("01"));
    schermo->Txt[2]->setText(QStringLiteral("02"));
    schermo->Txt[3]->setFocus();
    QApplication::processEvents();
    schermo->Txt[3]->selectAll();
    QTest::keyClicks(schermo->Txt[3], QStringLiteral("2010"));
    // There is no extraction between the typing and the print. The print itself has to take the
    // new period and rebuild the list, and the grid checked below must agree with the paper.
    const QStringList testi = stampa();
    EXPECT_TRUE(testi.contains(QStringLiteral("01/02/2010"))) << testi.join(u'|').toStdString();
    EXPECT_TRUE(testi.contains(QStringLiteral("ROSSI")));
    EXPECT_FALSE(testi.contains(QStringLiteral("VERDI"))) << testi.join(u'|').toStdString();
    EXPECT_EQ(codici(), (QStringList{"1", "2"}));
    EXPECT_TRUE(box.boxes().empty());
}
