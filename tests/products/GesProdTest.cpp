// The product catalogue as its callers and its user drive it: the direct openings, the pick
// hand-back of each way out, the company boxes, sorting by a header press and its reset at the
// next opening, the rows' look, a refused list query, F9, the detail's date buttons and the web
// sheet.
#include "AmbienteProdotti.h"
#include "support/FakeLauncher.h"
#include "support/QStringPrinter.h"

#include "common/Impostazioni.h"
#include "common/IndirizziWeb.h"
#include "platform/grid/DataGrid.h"
#include "platform/vb/Format.h"
#include "products/GesProd.h"
#include "products/ModelloProdotti.h"
#include "products/SchermiProdotti.h"
#include "reports/EsportaExcel.h"
#include "ui/Datario.h"
#include "ui/GlobaliSchermo.h"
#include "ui/PassaggioProdotti.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>

using namespace nivaro;

namespace
{

// Drives the product catalogue through real key and mouse events and checks what the user sees and
// what the caller gets back. A test fills a PassaggioProdotti, passes it to apriCatalogo with a
// lambda that works on the open screen, and compares the hand-over that comes back once the screen
// has closed. Each lambda therefore has to end by leaving the screen, through esci, a button or a
// pick. An ASSERT that fails inside a lambda ends only that lambda, so the checks after
// apriCatalogo still run. Dialogs are answered from dialoghi, whose replies are queued before the
// step that raises them.
class GesProdTest : public AmbienteProdotti
{
};

// Walks one hand-over through four openings, changing only the code and the "Chiusi" choice. What
// decides between list, insertion and detail is how many products the code brings up: two, none,
// then one.
TEST_F(GesProdTest, DirectOpenings)
{
    // Two products begin with ABC: both listed, nothing opens by itself.
    PassaggioProdotti p;
    // The value stays 3 for all four openings because p is reused; ancheClose likewise keeps its
    // last setting until a later case changes it.
    p.azione = 3;
    p.codProd = QStringLiteral("ABC");
    apriCatalogo(p, [&](GesProd &g) {
        // The code is matched as a prefix, so ABC brings ABCD along although it is itself a
        // complete code. Two rows are enough to keep the detail shut.
        EXPECT_EQ(codici(g), (QStringList{"ABC", "ABCD"}));
        EXPECT_FALSE(g.inDettaglio());
        EXPECT_FALSE(g.diretto());
        EXPECT_EQ(g.modo(), 1);
        EXPECT_EQ(pulsanti(g), "&X SELEZIONA &USCITA");
        esci(g);
    });

    // A closed product with "Chiusi" clear: nothing listed, its code offered for insertion.
    p.codProd = QStringLiteral("CHIUSO1");
    // Set explicitly because the outcome hangs on it: the same CHIUSO1 is found and opened further
    // down, where the value is 1.
    p.ancheClose = 0;
    apriCatalogo(p, [&](GesProd &g) {
        EXPECT_TRUE(codici(g).isEmpty());
        EXPECT_EQ(pulsanti(g), "&INSERISCI &USCITA");
        EXPECT_TRUE(g.nuovoProdotto());
        EXPECT_FALSE(g.inDettaglio());
        esci(g);
    });

    // Exactly one product: its detail opens at once and leaving it closes the screen.
    p.codProd = QStringLiteral("ZED");
    // A single press of CmdT[1] ends the whole visit here, since there was no list to go back to.
    // In managing mode the same button returns to the list instead, as a later test checks.
    const PassaggioProdotti fuori = apriCatalogo(p, [&](GesProd &g) {
        EXPECT_TRUE(g.inDettaglio());
        EXPECT_EQ(g.Cod2->text(), "ZED");
        EXPECT_EQ(g.Des2->text(), "ZETA ORO");
        EXPECT_EQ(g.Txt[1]->text(), "EUR");
        EXPECT_EQ(g.lbFee[0]->text(), "0,750");
        premi(g.CmdT[1]);
    });
    EXPECT_FALSE(fuori.cambiato); // left through the detail's "&USCITA"

    // With "Chiusi" ticked by the caller, the closed product is found and opened.
    p.codProd = QStringLiteral("CHIUSO1");
    p.ancheClose = 1;
    apriCatalogo(p, [&](GesProd &g) {
        EXPECT_TRUE(g.chkClose->isChecked());
        EXPECT_TRUE(g.inDettaglio());
        EXPECT_EQ(g.Cod2->text(), "CHIUSO1");
        esci(g);
    });
}

// Runs each way out of picking mode through the same steps: open on the right search box, type,
// press one of the cmdRt buttons, then compare the code and description handed back.
TEST_F(GesProdTest, PickHandBack)
{
    // One row of the table: testo goes into the search box, bottone 0 confirms and 2 exits, and
    // the last two fields are what the caller must receive.
    struct Caso {
        const char *nome;
        bool descrizione; // search by description
        QString testo;
        int bottone; // cmdRt index
        QString codice, descr;
    };
    // Confirming returns the product's own code and description, so "ZE" comes back as ZED.
    // Leaving returns a typed code as it stands, even XYZ, which matches no product, with an empty
    // description; text typed in the description search is not returned at all.
    const Caso casi[] = {
        {"AB typed, one row ABC, confirmed", false, "ABC", 0, "ABC", "FONDO ALFA"},
        {"a prefix listing one product, confirmed", false, "ZE", 0, "ZED", "ZETA ORO"},
        {"exit with a code typed", false, "XYZ", 2, "XYZ", ""},
        {"exit from the description search", true, "ORO", 2, "", ""},
        {"description search, one row, confirmed", true, "ALFA", 0, "ABC", "FONDO ALFA"},
    };
    for (const Caso &c : casi) {
        PassaggioProdotti p;
        p.azione = 0;
        p.codProd = QString();
        // A description in the hand-over makes the screen open on the description search, and an
        // empty one on the code search. The visibility check below confirms which box is in use
        // before anything is typed.
        p.desProd = c.descrizione ? QStringLiteral("X") : QString();
        // A leftover code is planted before each opening. The case that expects an empty code
        // would fail if the old value came through.
        gCodiceScelto = QStringLiteral("VECCHIO");
        const PassaggioProdotti fuori = apriCatalogo(p, [&](GesProd &g) {
            QLineEdit *box = c.descrizione ? g.DescTab : g.CodTab;
            EXPECT_TRUE(box->isVisible()) << c.nome;
            scrivi(box, c.testo);
            premi(g.cmdRt[std::size_t(c.bottone)]);
        });
        EXPECT_EQ(fuori.codiceScelto, c.codice) << c.nome;
        EXPECT_EQ(fuori.descrizioneScelta, c.descr) << c.nome;
        // In picking mode even the exits count as a change for the caller, unlike the exits
        // checked with azione 1 and 3, which expect false.
        EXPECT_TRUE(fuori.cambiato) << c.nome;
    }
}

// Tab out of an empty code box must swap it for the description box and move the focus there. The
// filtered list is then used for a pick by double click.
TEST_F(GesProdTest, AnEmptySearchBoxLeftSwitchesTheSearchAndRowPickInPickingMode)
{
    PassaggioProdotti p;
    const PassaggioProdotti fuori = apriCatalogo(p, [&](GesProd &g) {
        EXPECT_EQ(codici(g), (QStringList{"ABC", "ABCD", "ZED"}));
        EXPECT_EQ(pulsanti(g), "&X SELEZIONA &USCITA");
        QTest::keyClick(g.CodTab, Qt::Key_Tab);
        // Events are run twice so that work queued while the key is handled also gets its turn
        // before the boxes are checked.
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_TRUE(g.DescTab->isVisible());
        EXPECT_FALSE(g.CodTab->isVisible());
        EXPECT_TRUE(g.DescTab->hasFocus());
        // Typed in lower case on purpose: the box must show it in capitals, and FONDO then keeps
        // FONDO ALFA and FONDO BETA while ZETA ORO drops out.
        scrivi(g.DescTab, QStringLiteral("fondo"));
        EXPECT_EQ(g.DescTab->text(), "FONDO");
        EXPECT_EQ(codici(g), (QStringList{"ABC", "ABCD"}));
        // A double click on the second row picks it.
        QTableView *vista = g.TDBGrid2->splitView(0);
        // visualRect gives viewport coordinates, so the double click has to go to the viewport and
        // not to the view. Row 1 of the filtered list is ABCD.
        const QRect r = vista->visualRect(g.dataProd->index(1, 1));
        QTest::mouseDClick(vista->viewport(), Qt::LeftButton, {}, r.center());
        QApplication::processEvents();
    });
    EXPECT_EQ(fuori.codiceScelto, "ABCD");
    EXPECT_EQ(fuori.descrizioneScelta, "FONDO BETA");
}

// Picking with the keys and the list's own button, as a user does from F4: Enter on the empty code
// box brings the description search without widening the window; Down goes on into the list, whose
// rows the arrows walk; "&X SELEZIONA" pressed from the list (with the mouse or with Alt+X) chooses
// the row and closes, where it used to open the product's record.
TEST_F(GesProdTest, TheArrowsReachTheListAndXSelezionaChoosesItsRow)
{
    // Both ways of pressing the button get a fresh opening, so the second starts again from the
    // empty code box.
    for (const bool conAlt : {false, true}) {
        SCOPED_TRACE(conAlt ? "Alt+X" : "mouse");
        PassaggioProdotti p;
        const PassaggioProdotti fuori = apriCatalogo(p, [&](GesProd &g) {
            // Taken before the search is switched, as the reference for the width check below,
            // which accepts growth only up to the width available on the screen.
            const int largo = g.frameGeometry().width();
            ASSERT_TRUE(g.CodTab->hasFocus());
            QTest::keyClick(g.CodTab, Qt::Key_Return);
            QApplication::processEvents();
            QApplication::processEvents();
            EXPECT_TRUE(g.DescTab->hasFocus());
            EXPECT_FALSE(g.CodTab->isVisible());
            EXPECT_LE(g.frameGeometry().width(), std::max(largo, g.screen()->availableGeometry().width()));

            QTest::keyClick(g.DescTab, Qt::Key_Down);
            QApplication::processEvents();
            QTableView *vista = g.TDBGrid2->splitView(0);
            ASSERT_TRUE(vista->hasFocus());
            // The first Down only moved the focus into the list; this one moves the current row
            // from 0 to 1, which is why ABCD is expected and not ABC.
            QTest::keyClick(vista, Qt::Key_Down);
            QApplication::processEvents();
            EXPECT_EQ(g.TDBGrid2->row(), 1);
            EXPECT_EQ(g.cmdRt[1]->text(), "&X SELEZIONA");
            if (conAlt)
                QTest::keyClick(vista, Qt::Key_X, Qt::AltModifier);
            else
                premi(g.cmdRt[1]);
            QTest::qWait(200); // a key's click comes after its press is drawn
            EXPECT_FALSE(g.inDettaglio());
        });
        EXPECT_EQ(fuori.codiceScelto, "ABCD");
        EXPECT_EQ(fuori.descrizioneScelta, "FONDO BETA");
    }
    // From the search box the same button still goes into the list first.
    PassaggioProdotti p;
    // Same button, but pressed with the focus still in the search box: it must move into the list
    // and pick nothing, so the screen is still open and has to be left explicitly.
    apriCatalogo(p, [&](GesProd &g) {
        premi(g.cmdRt[1]);
        EXPECT_TRUE(g.TDBGrid2->splitView(0)->hasFocus());
        EXPECT_TRUE(g.isVisible());
        esci(g);
    });
}

// Enter on "&X SELEZIONA" reached from the list goes on as Tab: the button then no longer comes
// from the list, and a later press of it goes into the list as from anywhere else.
TEST_F(GesProdTest, XSelezionaLeftByEnterNoLongerChoosesTheRow)
{
    PassaggioProdotti p;
    const PassaggioProdotti fuori = apriCatalogo(p, [&](GesProd &g) {
        ASSERT_TRUE(g.CodTab->hasFocus());
        QTest::keyClick(g.CodTab, Qt::Key_Down);
        QApplication::processEvents();
        QTableView *vista = g.TDBGrid2->splitView(0);
        ASSERT_TRUE(vista->hasFocus());
        ASSERT_GE(g.dataProd->rowCount(), 2);
        // Puts the focus on the button straight from the list, with the reason a Tab press would
        // give, so the button counts as reached from the list.
        g.cmdRt[1]->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QTest::keyClick(g.cmdRt[1], Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_TRUE(g.isVisible());
        ASSERT_FALSE(g.cmdRt[1]->hasFocus()) << "Enter stayed on the button";
        // Noted before the next press moves the focus, so that a failure can say which widget
        // Enter had gone to.
        const QString dove =
            QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        premi(g.cmdRt[1]);
        EXPECT_TRUE(g.isVisible()) << "the press chose a row, the focus having been on "
                                   << dove.toStdString();
        EXPECT_TRUE(vista->hasFocus());
        esci(g);
    });
    // An empty code shows that neither press picked a row and that leaving handed nothing back.
    EXPECT_TRUE(fuori.codiceScelto.isEmpty()) << fuori.codiceScelto.toStdString();
}

TEST_F(GesProdTest, CompanyBoxes)
{
    // With this value the company boxes are shown; the second opening sets VOZ and expects them
    // hidden and the list unfiltered.
    gFinanziaria = QStringLiteral("RUD");
    PassaggioProdotti p;
    p.azione = 1;
    apriCatalogo(p, [&](GesProd &g) {
        EXPECT_TRUE(g.frmDitta->isVisible());
        EXPECT_TRUE(g.chkDitta[0]->isChecked());
        EXPECT_TRUE(g.chkDitta[1]->isChecked());
        EXPECT_FALSE(g.cmdDitta->isVisible());
        EXPECT_EQ(codici(g), (QStringList{"ABC", "ABCD", "ZED"}));
        // Unticks box 0. The three lists trace the filter: both boxes give ABC, ABCD and ZED, box
        // 1 alone gives ABC, box 0 alone gives ABCD. ZED appears only while both are ticked.
        premi(g.chkDitta[0]); // Vovovu alone
        EXPECT_TRUE(g.cmdDitta->isVisible());
        EXPECT_EQ(codici(g), (QStringList{"ABC"}));
        premi(g.chkDitta[1]); // the last ticked box stays ticked
        EXPECT_TRUE(g.chkDitta[1]->isChecked());
        EXPECT_EQ(codici(g), (QStringList{"ABC"}));
        // Swaps the two ticks in one press, which the boxes themselves cannot do because the last
        // ticked one refuses to be cleared.
        premi(g.cmdDitta); // Alliianz alone: Null is neither company's
        EXPECT_TRUE(g.chkDitta[0]->isChecked());
        EXPECT_FALSE(g.chkDitta[1]->isChecked());
        EXPECT_EQ(codici(g), (QStringList{"ABCD"}));
        esci(g);
    });
    gFinanziaria = QStringLiteral("VOZ");
    apriCatalogo(p, [&](GesProd &g) {
        EXPECT_FALSE(g.frmDitta->isVisible());
        // isVisibleTo asks whether the box would show within this screen, so the answer does not
        // depend on the screen itself being visible.
        EXPECT_FALSE(g.chkVovovu->isVisibleTo(&g));
        EXPECT_EQ(codici(g), (QStringList{"ABC", "ABCD", "ZED"}));
        esci(g);
    });
}

TEST_F(GesProdTest, HeaderPressSortsAndTheNextOpeningSortsByCode)
{
    PassaggioProdotti p;
    p.azione = 1;
    apriCatalogo(p, [&](GesProd &g) {
        auto *testata = g.TDBGrid2->splitView(0)->horizontalHeader();
        const auto premiTestata = [&](int col, Qt::MouseButton b) {
            // Aims at the middle of the section, clear of the edges where a press would start a
            // resize. A section at 100 that is 80 wide is pressed at 140; sectionViewportPosition
            // already allows for scrolling.
            const int x = testata->sectionViewportPosition(col) + testata->sectionSize(col) / 2;
            QTest::mouseClick(testata->viewport(), b, {}, QPoint(x, testata->height() / 2));
            QApplication::processEvents();
        };
        // The right button sorts descending, so ZETA ORO, FONDO BETA and FONDO ALFA give ZED,
        // ABCD, ABC. That is the reverse of the code order, so a press that did nothing would be
        // noticed.
        premiTestata(ColDescrizione, Qt::RightButton);
        EXPECT_EQ(g.ordine().colonna, ColDescrizione);
        EXPECT_FALSE(g.ordine().ascendente);
        EXPECT_EQ(codici(g), (QStringList{"ZED", "ABCD", "ABC"}));
        premiTestata(ColTotale12, Qt::LeftButton); // no sort key: nothing changes
        EXPECT_EQ(g.ordine().colonna, ColDescrizione);
        EXPECT_EQ(codici(g), (QStringList{"ZED", "ABCD", "ABC"}));
        esci(g);
    });
    // Opened with the same hand-over: the sort chosen before must not survive into this visit.
    apriCatalogo(p, [&](GesProd &g) {
        EXPECT_EQ(g.ordine().colonna, ColCodice);
        EXPECT_TRUE(g.ordine().ascendente);
        EXPECT_EQ(codici(g), (QStringList{"ABC", "ABCD", "ZED"}));
        esci(g);
    });
}

TEST_F(GesProdTest, RowsShowTheirCategoryColourAndClosedOnesStandOut)
{
    PassaggioProdotti p;
    p.ancheClose = 1;
    apriCatalogo(p, [&](GesProd &g) {
        // An ASSERT, because the checks below address products by row number and mean nothing in
        // another order: 0 is ABC, 1 ABCD, 2 CHIUSO1, 3 ZED.
        ASSERT_EQ(codici(g), (QStringList{"ABC", "ABCD", "CHIUSO1", "ZED"}));
        const auto dato = [&](int r, int c, int ruolo) { return g.dataProd->index(r, c).data(ruolo); };
        EXPECT_EQ(dato(0, ColCodice, Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
        EXPECT_EQ(dato(1, ColCodice, Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 0));
        EXPECT_EQ(dato(2, ColIp, Qt::DisplayRole).toString(), "C");
        EXPECT_TRUE(dato(2, ColCodice, Qt::FontRole).value<QFont>().underline());
        EXPECT_EQ(dato(2, ColCodice, Qt::BackgroundRole).value<QColor>(), QColor(255, 233, 233));
        // An open product gives no background at all, not white, so the view paints its usual one.
        EXPECT_FALSE(dato(0, ColCodice, Qt::BackgroundRole).isValid());
        // Value items and the computed totals.
        EXPECT_EQ(dato(0, ColIp, Qt::DisplayRole).toString(), "S");
        EXPECT_EQ(dato(3, ColIp, Qt::DisplayRole).toString(), "N");
        EXPECT_EQ(dato(0, ColIc, Qt::DisplayRole).toString(), "S");
        EXPECT_EQ(dato(1, ColIc, Qt::DisplayRole).toString(), "N");
        EXPECT_EQ(dato(0, ColTotale12, Qt::DisplayRole).toString(), "0,750");
        // The second total is expected blank here, not as a zero with decimals.
        EXPECT_EQ(dato(0, ColTotale34, Qt::DisplayRole).toString(), "");
        esci(g);
    });
}

TEST_F(GesProdTest, ARefusedListQueryIsReportedAndEmptiesTheList)
{
    PassaggioProdotti p;
    apriCatalogo(p, [&](GesProd &g) {
        ASSERT_EQ(codici(g).size(), 3);
        // Renaming a table that the list query reads makes the database itself refuse the query,
        // so the real error path runs. The rename comes after the first list has loaded, which
        // proves the list was full before.
        esegui(QStringLiteral("ALTER TABLE TabCategorie RENAME TO TabCategorieVia"));
        // The reply must be waiting before the key is typed, because the error box opens during
        // the typing.
        dialoghi.answer(vb::vbOK);
        scrivi(g.CodTab, QStringLiteral("A"));
        EXPECT_EQ(dialoghi.boxes().size(), 1u);
        EXPECT_TRUE(dialoghi.lastBox().prompt.startsWith("ERRORE NELLA RICERCA DEI PRODOTTI"));
        EXPECT_TRUE(codici(g).isEmpty());
        // The name is restored before leaving, so any query made on the way out finds the table
        // again.
        esegui(QStringLiteral("ALTER TABLE TabCategorieVia RENAME TO TabCategorie"));
        esci(g);
    });
}

TEST_F(GesProdTest, F9MarksEveryProductThatIsNotA)
{
    PassaggioProdotti p;
    apriCatalogo(p, [&](GesProd &g) {
        QTest::keyClick(g.CodTab, Qt::Key_F9);
        QApplication::processEvents();
        esci(g);
    });
    // The catalogue with closed products included has four rows, so 3 and 1 account for them all.
    // CHIUSO1, which this opening does not list, and ZED, which has no company, are both marked.
    EXPECT_EQ(conta(QStringLiteral("SELECT Count(*) FROM TabProdotti WHERE Finanziaria = 'R'")), 3);
    EXPECT_EQ(conta(QStringLiteral("SELECT Count(*) FROM TabProdotti WHERE Finanziaria = 'A'")), 1);
    EXPECT_TRUE(dialoghi.boxes().empty());
}

TEST_F(GesProdTest, DateButtonsOfTheDetail)
{
    PassaggioProdotti p;
    p.azione = 3;
    p.codProd = QStringLiteral("ZED");
    int mostrato = 0;
    // Receives gDataScelta as it stands when the picker opens, which is the date the picker would
    // start on.
    vb::Date visto;
    // First closed without a pick, then a pick.
    dialoghi.onModal(QStringLiteral("Datario"), [&](QDialog &) {
        ++mostrato;
        visto = gDataScelta;
        // A date of -1 with a rejected dialog stands for closing the picker without choosing.
        gDataScelta = vb::Date(-1);
        return int(QDialog::Rejected);
    });
    dialoghi.onModal(QStringLiteral("Datario"), [&](QDialog &) {
        ++mostrato;
        visto = gDataScelta;
        gDataScelta = vb::DateSerial(2024, 3, 7);
        return int(QDialog::Accepted);
    });
    apriCatalogo(p, [&](GesProd &g) {
        ASSERT_TRUE(g.inDettaglio());
        premi(g.cmdData[0]);
        EXPECT_EQ(visto.serial(), Oggi().serial());
        // Button 0 fills boxes 3 to 5 with day, month and year. Closing the picker without a
        // choice still leaves today's date in them.
        EXPECT_EQ(g.Txt[3]->text() + "/" + g.Txt[4]->text() + "/" + g.Txt[5]->text(),
                  vb::Format(Oggi(), QStringLiteral("dd/mm/yyyy")));
        // 31 February exists in no year, so the three boxes cannot form a date. The pick of 7
        // March then replaces them as 07, 03 and 2024, with leading zeros.
        g.Txt[11]->setText(QStringLiteral("31"));
        g.Txt[12]->setText(QStringLiteral("02"));
        g.Txt[13]->setText(QStringLiteral("2024"));
        premi(g.cmdData[2]); // not a date: the picker starts on today
        EXPECT_EQ(visto.serial(), Oggi().serial());
        EXPECT_EQ(g.Txt[11]->text() + "/" + g.Txt[12]->text() + "/" + g.Txt[13]->text(), "07/03/2024");
        // The picked dates are work of the detail: leaving asks, and Yes lets them go.
        dialoghi.answer(vb::vbYes);
        esci(g);
        EXPECT_EQ(dialoghi.lastBox().prompt, "I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?");
    });
    EXPECT_EQ(mostrato, 2);
    EXPECT_EQ(dialoghi.lastBox().prompt, "I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?");
}

// Opens ZED's detail once per case with a different ISIN and configured base, and checks both the
// address launched and whether a message was shown. Nothing may be launched in the cases that show
// a message.
TEST_F(GesProdTest, WebSheet)
{
    const QString svr = fx->cartella() + QStringLiteral("svr.ini");
    gPathIniSvr = svr;
    struct Caso {
        const char *nome;
        QString isin, base;
        QString aperto; // empty: nothing opened
        bool messaggio;
    };
    // The base and the ISIN are simply joined. Only the built-in page gets .html added; a
    // configured base is used exactly as written.
    const Caso casi[] = {
        {"blank ISIN: nothing", "", "", "", false},
        {"no base: the built-in page with .html", "IT0001234567", "",
         kSchedaProdottoPredefinita + "IT0001234567.html", false},
        {"a base: no .html", "IT0001234567",
         "https://fondi.example/?i=", "https://fondi.example/?i=IT0001234567", false},
        {"an ISIN that is not one", "IT00&1234567", "", "", true},
        {"a base that is no web address", "IT0001234567", "/usr/bin/xcalc ", "", true},
    };
    for (const Caso &c : casi) {
        // Written for every case, blank ones included, so a base from one case cannot carry over
        // into the next.
        ScriviIni(svr, QStringLiteral("PARAMETRI"), QStringLiteral("LinkSkdProd"), c.base);
        testsupport::FakeLauncher shell;
        // Boxes pile up over the loop, so each case compares with the count before it. The last
        // case starts at 1 and ends at 2, which is still one message.
        const size_t prima = dialoghi.boxes().size();
        if (c.messaggio) dialoghi.answer(vb::vbOK);
        PassaggioProdotti p;
        p.azione = 3;
        p.codProd = QStringLiteral("ZED");
        apriCatalogo(p, [&](GesProd &g) {
            ASSERT_TRUE(g.inDettaglio());
            g.Txt[2]->setText(c.isin);
            premi(g.Command1);
            esci(g);
        });
        const auto aperti = shell.callsOf(QStringLiteral("url"));
        if (c.aperto.isEmpty()) {
            EXPECT_TRUE(aperti.empty()) << c.nome;
        } else {
            ASSERT_EQ(aperti.size(), 1u) << c.nome;
            EXPECT_EQ(aperti[0].program, c.aperto) << c.nome;
        }
        EXPECT_EQ(dialoghi.boxes().size() - prima, c.messaggio ? 1u : 0u) << c.nome;
    }
}

// In managing mode the detail is a step inside the list: leaving it must clear the search and give
// the focus back to the code box, ready for the next product.
TEST_F(GesProdTest, LeavingTheDetailInManagingModeListsTheWholeCatalogueAgain)
{
    PassaggioProdotti p;
    p.azione = 1;
    const PassaggioProdotti fuori = apriCatalogo(p, [&](GesProd &g) {
        // Narrows the list to ZED, so the button opens that record and the later return to three
        // rows shows that the filter was dropped.
        scrivi(g.CodTab, QStringLiteral("ZE"));
        EXPECT_EQ(pulsanti(g), "&GESTISCI &USCITA");
        EXPECT_TRUE(g.Check1->isVisible());
        premi(g.cmdRt[1]);
        ASSERT_TRUE(g.inDettaglio());
        EXPECT_EQ(g.Cod2->text(), "ZED");
        EXPECT_TRUE(g.Des2->hasFocus());
        premi(g.CmdT[1]);
        EXPECT_FALSE(g.inDettaglio());
        EXPECT_TRUE(g.CodTab->text().isEmpty());
        EXPECT_EQ(codici(g), (QStringList{"ABC", "ABCD", "ZED"}));
        EXPECT_TRUE(g.CodTab->hasFocus());
        premi(g.cmdRt[2]);
    });
    // Unlike an exit from picking mode, leaving here reports no change and no code.
    EXPECT_FALSE(fuori.cambiato);
    EXPECT_EQ(fuori.codiceScelto, "");
}

TEST_F(GesProdTest, ExportWritesTheListAsShown)
{
    // Has to exist before the export button is pressed, so that anything the export launches goes
    // to the fake.
    testsupport::FakeLauncher shell;
    PassaggioProdotti p;
    // CH matches only CHIUSO1, which is closed, so without this the export would have no row to
    // write.
    p.ancheClose = 1;
    apriCatalogo(p, [&](GesProd &g) {
        scrivi(g.CodTab, QStringLiteral("CH"));
        premi(g.cmdExcel);
        esci(g);
    });
    QFile file(FileEsportazione(QStringLiteral("Prodotti")));
    EXPECT_TRUE(nellaProva(file));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Empty parts are skipped so that the line end after the last row does not count as a line.
    // The two left are the header and the one row listed, not the whole catalogue.
    const QStringList righe =
        QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(righe.size(), 2);
    EXPECT_TRUE(righe[0].startsWith("CODICE;DESCRIZIONE;CATEGORIA;Ip;Ic;G;MON;BC;Gest. %"))
        << righe[0].toStdString();
    EXPECT_TRUE(righe[1].startsWith("CHIUSO1;FONDO CHIUSO;AZIONARI;C;S;")) << righe[1].toStdString();
}

TEST_F(GesProdTest, UpDownAndEnterRingOverTheDetailBoxes)
{
    PassaggioProdotti p;
    p.azione = 3;
    p.codProd = QStringLiteral("ZED");
    apriCatalogo(p, [&](GesProd &g) {
        ASSERT_TRUE(g.inDettaglio());
        // Sends the key to whichever widget has the focus at that moment, so each press goes on
        // from where the previous one landed.
        const auto tasto = [&](Qt::Key k) {
            QTest::keyClick(QApplication::focusWidget(), k);
            QApplication::processEvents();
        };
        // Starts at the end of the ring: Down from box 22 wraps round to box 1, and Up goes back
        // the same way.
        g.Txt[22]->setFocus();
        QApplication::processEvents();
        tasto(Qt::Key_Down);
        EXPECT_TRUE(g.Txt[1]->hasFocus());
        tasto(Qt::Key_Up);
        EXPECT_TRUE(g.Txt[22]->hasFocus());
        // With box 16 disabled, Enter in box 15 must land on 17; stopping at 16 would leave the
        // focus where no key can be typed.
        g.Txt[16]->setEnabled(false);
        g.Txt[15]->setFocus();
        QApplication::processEvents();
        tasto(Qt::Key_Return);
        EXPECT_TRUE(g.Txt[17]->hasFocus()) << "a disabled box is skipped";
        esci(g);
    });
}

TEST_F(GesProdTest, ACallerMaySetAzioneOnTheScreen)
{
    // Set to a different value first, so that finding 0 afterwards can only come from the property
    // set on the screen.
    StatoGesProd().azione = 1;
    // Not a mode used in these tests: if the dialog handler never runs, the check for 0 fails
    // instead of passing by chance.
    int modo = -1;
    dialoghi.onModal(QStringLiteral("nivaro::GesProd"), [&](QDialog &d) {
        modo = static_cast<GesProd &>(d).modo();
        return int(QDialog::Rejected);
    });
    // The callback sets the property before the modal handler reads the mode, so the new value
    // must already be in force when the screen is shown, and in the shared state as well.
    MostraModale(Schermo::GesProd, nullptr, [](Schermata &s) { s.setProperty("Azione", 0); });
    EXPECT_EQ(modo, 0);
    EXPECT_EQ(StatoGesProd().azione, 0);
}

} // namespace
