// The movement list of a mandate as its user drives it, offscreen: what it shows for a foreign,
// a euro and an empty mandate, the heading clicks, the holders and the entry screen it opens, the
// export, and what every way of leaving it hands back.
#include "movements/EleMovCl.h"
#include "movements/SchermiMovimenti.h"

#include "data/AmbienteDati.h"
#include "platform/forms/Twips.h"
#include "platform/grid/GridRoles.h"
#include "platform/grid/TextGrid.h"
#include "platform/report/PreviewWindow.h"
#include "reports/EsportaExcel.h"
#include "support/CartellaSorgenti.h"
#include "support/FakeLauncher.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"
#include "support/TempDir.h"
#include "ui/RegistroSchermi.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

using namespace nivaro;
using movimenti::ColonnaElenco;

namespace
{

// Every date in the tests is an offset from this day number. It is also the list's end date
// through gDataAl, so kOggi - 30 falls inside the list and kOggi + 5 falls outside it.
constexpr long kOggi = 46000;

// Each test gets a fresh fixture: SetUp fills a small set of customers, products and mandates, the
// test adds movements with movimento(), and apriSchermo() then opens the list on one mandate.
// Movements must be added before the screen is opened, or the screen opened again, as the list is
// checked as it was read on opening.
class EleMovClTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        gParametri = ParametriPredefiniti();
        // Settings and temporary files all point into this test's own directory, set before apri()
        // and before a screen exists.
        gPathIni = cartella.file(QStringLiteral("NivaroPP.ini"));
        gPathIniSvr = cartella.file(QStringLiteral("Server.ini"));
        gPathTemp = cartella.path() + QLatin1Char('/');
        // Has to come before the registro calls, which fetch gDbWork at the time they are used.
        apri();
        registro.cliente(1, QStringLiteral("ROSSI MARIO"));
        registro.cliente(2, QStringLiteral("BIANCHI ANNA"));
        registro.categoria(QStringLiteral("AZIONARI"));
        registro.prodotto(QStringLiteral("FONDO"));
        registro.prodotto(QStringLiteral("USAF"), QStringLiteral("USD"));
        // Current prices differ from the price of 10 at which the tests mostly buy, so value and
        // cost can be told apart: 100 units of FONDO bought at 10 cost 1.000,00 and are worth
        // 1.200,00 at 12.
        registro.indice(QStringLiteral("FONDO"), kOggi - 400, 12);
        registro.indice(QStringLiteral("USAF"), kOggi - 400, 25, QStringLiteral("USD"));
        registro.cambio(QStringLiteral("USD"), kOggi - 400, 1.25);
        // One mandate for each case: U1 on a dollar product, M1 with customer 2 as a second
        // holder, E1 on a euro product with a single holder.
        registro.mandato(QStringLiteral("U1"), QStringLiteral("USAF"), 1);
        registro.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"), 1);
        registro.cointestatario(QStringLiteral("M1"), 2);
        registro.mandato(QStringLiteral("E1"), QStringLiteral("FONDO"), 1);
        gTabMovTemp = QStringLiteral("MovCliente");
        gDataAl = std::int32_t(kOggi);
        gLordo = 0;
        gNettoLordo = QStringLiteral("N");
        gDatiModificati = 0;
        RegistraSchermiMovimenti();
    }
    void TearDown() override
    {
        // The screen is destroyed while the data environment still stands, and the default locale
        // is put back because it is global to the process and would otherwise carry over to later
        // tests.
        schermo.reset();
        QLocale::setDefault(QLocale::c());
        AmbienteDati::TearDown();
    }

    // Adds one movement to the work table. The amount is in euro and the index in the product's
    // currency, with cambio as currency units for one euro; the default of 1 suits euro products.
    void movimento(const QString &mandato, const char *causale, long data, double importo, double quote,
                   double indice, double cambio = 1)
    {
        testsupport::DettagliMovimento d;
        d.tabella = QStringLiteral("MovCliente");
        // The euro index is derived from the currency one: 12.5 dollars at 1.25 give 10 euro.
        d.indice = indice / cambio;
        registro.movimento(mandato, QString::fromLatin1(causale), double(data), importo, quote, d);
        // Completes the row just added with its currency figures, so 800 euro at 1.25 are stored
        // as 1,000 dollars. The row is found by the highest MovCodice, which holds only while new
        // movements take increasing codes and nothing is inserted between the two statements.
        esegui(QStringLiteral("UPDATE MovCliente SET MovIndiceMon = ?, MovIndiceCmb = ?, MovImportoMon = ? "
                              "WHERE MovCodice = (SELECT Max(MovCodice) FROM MovCliente)"),
               {indice, cambio, importo * cambio});
    }

    // The mandate and customer reach the screen through globals, so they are set before it is
    // created. A second call replaces the screen: the new one is built first, then reset()
    // destroys the old one, and pointers or references taken from the old one are no longer valid.
    void apriSchermo(const QString &mandato, std::int32_t cliente = 1)
    {
        gCodMandato = mandato;
        gCodCliente = cliente;
        schermo.reset(static_cast<EleMovCl *>(Schermi().crea(Schermo::EleMovCl)));
        schermo->show();
        QApplication::processEvents();
    }
    grid::TextGrid &g() const { return *schermo->Grid1; }
    // Trims the padding, so a cell holding a single blank reads as empty; a test that cares about
    // the blank itself has to use TextMatrix.
    QString cella(int riga, ColonnaElenco c) const { return g().TextMatrix(riga, int(c)).trimmed(); }
    // Starts at row 1 because row 0 holds the headings. The codes come in display order, so one
    // comparison checks both the sorting and the number of rows.
    std::vector<QString> codici() const
    {
        std::vector<QString> c;
        for (int r = 1; r < g().Rows(); ++r)
            c.push_back(cella(r, ColonnaElenco::Codice));
        return c;
    }
    // Sends the mouse events straight to the grid's viewport, where the handlers run before
    // sendEvent returns. Row 0 clicks a heading. A double click follows the full press and release
    // with a double-click event, the order in which Qt delivers them.
    void premi(int riga, int colonna, Qt::MouseButton bottone, bool doppio = false)
    {
        const QRect r = g().cellRect(riga, colonna);
        // A cell that is not shown has an empty rectangle and cannot be clicked. The assertion
        // leaves only this helper: the test is marked failed but carries on after the call.
        ASSERT_FALSE(r.isEmpty()) << "cell " << riga << "," << colonna;
        const QPointF p(r.center());
        const QPointF gl = g().viewport()->mapToGlobal(p);
        QMouseEvent giu(QEvent::MouseButtonPress, p, gl, bottone, bottone, Qt::NoModifier);
        QApplication::sendEvent(g().viewport(), &giu);
        QMouseEvent su(QEvent::MouseButtonRelease, p, gl, bottone, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(g().viewport(), &su);
        if (doppio) {
            QMouseEvent dc(QEvent::MouseButtonDblClick, p, gl, bottone, bottone, Qt::NoModifier);
            QApplication::sendEvent(g().viewport(), &dc);
        }
        QApplication::processEvents();
    }
    QString pannello(int i) const { return schermo->Pannelli[std::size_t(i)]->text(); }

    testsupport::TempDir cartella;
    // Takes a function rather than a handle because the fixture's members are built before SetUp()
    // opens the database.
    testsupport::Registro registro{[] { return gDbWork; }};
    testsupport::ScriptedDialogs box;
    // Declared last, so it is destroyed before the dialogs, the register and the directory if
    // TearDown() has not already released it.
    std::unique_ptr<EleMovCl> schermo;
};

TEST_F(EleMovClTest, AForeignMandateWithItsHeaderFiguresAndExport)
{
    // 1.25 dollars for one euro: 1,000 dollars of units at 10, then 20 units sold at 12.5.
    movimento(QStringLiteral("U1"), "001", kOggi - 60, 800, 100, 10, 1.25);
    // 200 euro at 1.25 are 250 dollars, which is 20 units at 12.5. That leaves 80 units, worth
    // 2,000 dollars at 25, or 1,600 euro.
    movimento(QStringLiteral("U1"), "005", kOggi - 30, 200, 20, 12.5, 1.25);
    apriSchermo(QStringLiteral("U1"));
    EXPECT_TRUE(box.boxes().empty());
    EXPECT_EQ(schermo->windowTitle(), "ELENCO MOVIMENTI PER MANDATO");
    EXPECT_EQ(schermo->LMandato->text(), "U1");
    EXPECT_EQ(schermo->LNome->text(), "ROSSI MARIO");
    EXPECT_EQ(schermo->lbMerce->text(), "USAF");
    EXPECT_EQ(schermo->LbNL->text(), "Netto");
    EXPECT_TRUE(schermo->pctCambio->isVisible());
    EXPECT_EQ(schermo->lbMon->text(), "USD");
    EXPECT_EQ(schermo->lbCmb->text(), "1,25");
    EXPECT_EQ(schermo->lbIndiceMon->text(), "25,00");
    // Shown at their designed widths at least, wider where their text needs it.
    EXPECT_GE(g().ColWidth(int(ColonnaElenco::Cambio)), 1000);
    EXPECT_GE(g().ColWidth(int(ColonnaElenco::ImportoMoneta)), 1400);
    EXPECT_EQ(g().TextMatrix(0, int(ColonnaElenco::ImportoMoneta)), "IMPORTO USD");
    ASSERT_EQ(g().Rows(), 3);
    // Codes, dates and amounts read whole in the grid's own font, headings included.
    const QFontMetrics metriche(g().font());
    using C = ColonnaElenco;
    // Column widths are in twips, so they are converted to pixels for this grid before being
    // compared with the text. The comparison is strict: a column exactly as wide as its text
    // fails.
    for (const C c : {C::Prg, C::Codice, C::Data, C::Importo, C::Quote, C::Cambio, C::ValoreAttuale,
                      C::PlusMinus, C::ImportoMoneta})
        for (int r = 0; r < g().Rows(); ++r)
            EXPECT_GT(forms::twipsToPixels(g().ColWidth(int(c)), &g()),
                      metriche.horizontalAdvance(cella(r, c)))
                << "column " << int(c) << " row " << r;
    EXPECT_EQ(codici(), (std::vector<QString>{"1", "2"}));
    // 100 units at 25 dollars are 2,000 euro: 1,200 above the 800 paid.
    EXPECT_EQ(cella(1, ColonnaElenco::ValoreAttuale), "2.000,00");
    EXPECT_EQ(cella(1, ColonnaElenco::PlusMinus), "1.200,00");
    EXPECT_EQ(cella(1, ColonnaElenco::Cambio), "1,250000");
    EXPECT_EQ(cella(2, ColonnaElenco::Segno), "-");
    EXPECT_EQ(pannello(0), "Mov. 2");
    // Not maximized here (no main window): a foreign product's panels are spaced narrowly.
    EXPECT_EQ(pannello(2), "Saldo 1.600,00 = USD 2.000,00");
    EXPECT_EQ(pannello(4), "Quote 80,000");

    // The tester runs its consistency checks on construction and again as the model signals
    // changes. In Warning mode it logs what it finds instead of failing the test. The cast is
    // needed because it takes a non-const model, while modello() gives a const one.
    QAbstractItemModelTester tester(const_cast<ModelloElencoMovimenti *>(&schermo->modello()),
                                    QAbstractItemModelTester::FailureReportingMode::Warning);
    // The model has no heading row, so its row 0 is row 1 of the grid and it counts one row less.
    EXPECT_EQ(schermo->modello().rowCount(), 2);
    EXPECT_EQ(schermo->modello().headerData(16, Qt::Horizontal).toString(), "IMPORTO USD");
    // The raw role gives the number behind the cell, 2000, where the grid shows the formatted text
    // "2.000,00".
    EXPECT_DOUBLE_EQ(schermo->modello()
                         .index(0, int(ColonnaElenco::ValoreAttuale))
                         .data(grid::RawValueRole)
                         .value<vb::Variant>()
                         .toDouble(),
                     2000);

    // Must exist before the click, so that the export's launch is recorded here; one call is
    // expected.
    testsupport::FakeLauncher launcher;
    schermo->cmd1->click();
    QFile uscita(FileEsportazione(QStringLiteral("EleMovCl")));
    ASSERT_TRUE(uscita.open(QIODevice::ReadOnly));
    QFile atteso(QStringLiteral(NIVARO_SOURCE_DIR "/tests/movements/golden/EleMovCl_USD.csv"));
    ASSERT_TRUE(atteso.open(QIODevice::ReadOnly));
    // Both files are opened without text conversion, so the comparison is byte for byte, with
    // separators, encoding and line endings included.
    EXPECT_EQ(uscita.readAll(), atteso.readAll());
    EXPECT_EQ(launcher.calls.size(), 1u);
}

TEST_F(EleMovClTest, AnEmptyListAndAEuroProduct)
{
    apriSchermo(QStringLiteral("E1"));
    // An empty list still has a heading and one blank row, the same count as a list with one
    // movement. Only the "Mov. 0" panel tells the two apart.
    ASSERT_EQ(g().Rows(), 2);
    EXPECT_EQ(g().TextMatrix(1, 0), " ");
    EXPECT_EQ(pannello(0), "Mov. 0");
    EXPECT_FALSE(schermo->pctCambio->isVisible());
    // The currency columns stay in the grid for a euro product but are narrowed to one twip, so
    // column numbers are the same for every mandate.
    EXPECT_EQ(g().ColWidth(int(ColonnaElenco::Cambio)), 1);
    EXPECT_EQ(g().ColWidth(int(ColonnaElenco::ImportoMoneta)), 1);
    // A double click on the blank row opens nothing (no modal is scripted: one would fail).
    premi(1, int(ColonnaElenco::Causale), Qt::LeftButton, true);
    EXPECT_TRUE(box.modalsShown().empty());

    movimento(QStringLiteral("E1"), "001", kOggi - 10, 1000, 100, 10);
    apriSchermo(QStringLiteral("E1"));
    ASSERT_EQ(g().Rows(), 2);
    EXPECT_EQ(cella(1, ColonnaElenco::Codice), "1");
    EXPECT_FALSE(schermo->pctCambio->isVisible());
    EXPECT_EQ(g().ColWidth(int(ColonnaElenco::Cambio)), 1);
    EXPECT_EQ(pannello(1), "Inv.Eff.:  1.000,00");
    // 100 units at the current index of 12, against the 1.000,00 invested.
    EXPECT_EQ(pannello(2), "Saldo:  1.200,00");
}

// The keyboard starts on the list: its first row current and shown, Down and Enter open the
// movement of the row below, and Tab leaves the list for the buttons and comes back to it.
TEST_F(EleMovClTest, OpensWithTheKeysOnTheListsFirstRow)
{
    // Movements are added in date order, so code, date order and row number agree: the movement on
    // row 2 has code 2. Forty of them make the last row a test of scrolling.
    for (int i = 0; i < 40; ++i)
        movimento(QStringLiteral("M1"), "001", kOggi - 100 + i, 100, 10, 10);
    apriSchermo(QStringLiteral("M1"));
    schermo->activateWindow();
    // Qt reports no focus widget until the window is active, so the focus checks have to wait for
    // this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(schermo.get()));
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), &g());
    EXPECT_EQ(g().Row(), 1);
    EXPECT_FALSE(g().cellRect(g().Row(), int(ColonnaElenco::Codice)).isEmpty());

    // Starts at -1 because 0 is a real value here: it is what the entry screen sees when opened
    // for a new movement.
    std::int32_t movimentoVisto = -1;
    box.onModal(QStringLiteral("AggMovCl"), [&](QDialog &) {
        movimentoVisto = gNumMovimento;
        return 0;
    });
    // Keys go to whichever widget has the focus, not to the grid by name, so the test also proves
    // that the user need not click the list first.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(movimentoVisto, 2);
    EXPECT_EQ(box.modalsShown().size(), 1u);

    // From the last row the list scrolls to keep the current row shown.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(g().Row(), 40);
    EXPECT_FALSE(g().cellRect(40, int(ColonnaElenco::Codice)).isEmpty());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), schermo->CmdR[2]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), &g());
}

// The list opens maximised; where the window manager does not maximise, its own size is already
// the whole free area, so it shows as many rows as the display allows.
TEST_F(EleMovClTest, OpensAsLargeAsTheFreeAreaEvenUnmaximised)
{
    // With a parent window the screen opens maximised, unlike in the tests that go through
    // apriSchermo().
    QWidget chiamante;
    chiamante.show();
    gCodMandato = QStringLiteral("M1");
    gCodCliente = 1;
    schermo.reset(static_cast<EleMovCl *>(Schermi().crea(Schermo::EleMovCl, &chiamante)));
    schermo->show();
    QApplication::processEvents();
    EXPECT_TRUE(schermo->isMaximized());
    const QSize cornice = schermo->frameGeometry().size() - schermo->geometry().size();
    // normalGeometry() leaves out the window frame, so the frame's size is added before comparing
    // with the free area of the display.
    EXPECT_EQ(schermo->normalGeometry().size() + cornice, schermo->screen()->availableGeometry().size());
    // A parent widget deletes its children, so leaving this to TearDown() would have the
    // unique_ptr delete the screen a second time.
    schermo.reset(); // before its parent goes
}

TEST_F(EleMovClTest, HeadingClicksSortByAmountAndDate)
{
    // Amounts are deliberately out of step with the dates, so sorting by either gives a different
    // order: 2, 3, 1 by rising amount and 1, 2, 3 by date.
    movimento(QStringLiteral("M1"), "001", kOggi - 30, 3000, 300, 10);
    movimento(QStringLiteral("M1"), "001", kOggi - 20, 1000, 100, 10);
    movimento(QStringLiteral("M1"), "001", kOggi - 10, 2000, 200, 10);
    apriSchermo(QStringLiteral("M1"));
    EXPECT_EQ(codici(), (std::vector<QString>{"1", "2", "3"}));
    // What a button does depends on the column: the middle one sorts amounts from the largest
    // down, but dates from the oldest up.
    premi(0, int(ColonnaElenco::Importo), Qt::MiddleButton);
    EXPECT_EQ(codici(), (std::vector<QString>{"1", "3", "2"}));
    EXPECT_EQ(cella(1, ColonnaElenco::Prg), "1");
    premi(0, int(ColonnaElenco::Importo), Qt::LeftButton);
    EXPECT_EQ(codici(), (std::vector<QString>{"2", "3", "1"}));
    // The running cost follows the list's order.
    EXPECT_EQ(cella(1, ColonnaElenco::CostoMedio), "10,00");
    // The list is in amount order 2, 3, 1 at this point, so the newest-first result can only come
    // from this click.
    premi(0, int(ColonnaElenco::Data), Qt::RightButton);
    EXPECT_EQ(codici(), (std::vector<QString>{"3", "2", "1"}));
    premi(0, int(ColonnaElenco::Data), Qt::MiddleButton);
    EXPECT_EQ(codici(), (std::vector<QString>{"1", "2", "3"}));
    // The cause sorts nothing: rows, column and button stay.
    premi(0, int(ColonnaElenco::Causale), Qt::RightButton);
    EXPECT_EQ(codici(), (std::vector<QString>{"1", "2", "3"}));
    // The ignored click used the right button and the last sort the middle one, so recording the
    // ignored click would show in either of these values.
    EXPECT_EQ(schermo->colonnaOrdine(), int(ColonnaElenco::Data));
    EXPECT_EQ(schermo->bottoneOrdine(), movimenti::kBottoneCentrale);
}

TEST_F(EleMovClTest, ACoHeldMandateOpensTheEntryScreenForTheOtherHolder)
{
    movimento(QStringLiteral("M1"), "001", kOggi - 30, 1000, 100, 10);
    apriSchermo(QStringLiteral("M1"));
    EXPECT_EQ(schermo->LbCoin->text(), "Cointest.");
    EXPECT_TRUE(schermo->CmbCoin->isVisible());
    EXPECT_EQ(schermo->CmbCoin->currentText().trimmed(), "BIANCHI ANNA");
    // Customer 2 is the holder shown in the combo box, not customer 1 for whom the list was
    // opened.
    EXPECT_EQ(schermo->clienteIngresso(), 2);

    // The entry screen saves a real movement dated after the caller's end date: the list is
    // filled again, but the movement is not in its work table.
    std::int32_t clienteVisto = 0, movimentoVisto = -1;
    QString tabellaVista;
    // The handler stands in for the entry screen and runs while it would be open, so it sees the
    // globals as the list set them for it. Raising gDatiModificati is how it reports a save.
    box.onModal(QStringLiteral("AggMovCl"), [&](QDialog &) {
        clienteVisto = gCodCliente;
        movimentoVisto = gNumMovimento;
        tabellaVista = gTabMovTemp;
        registro.versamento(QStringLiteral("M1"), double(kOggi + 5), 500, 50);
        gDatiModificati = 1;
        return 0;
    });
    premi(1, int(ColonnaElenco::Causale), Qt::LeftButton, true);
    ASSERT_EQ(box.modalsShown().size(), 1u);
    EXPECT_EQ(clienteVisto, 2);
    EXPECT_EQ(movimentoVisto, 1);
    EXPECT_EQ(tabellaVista, "MovCliente");
    // The other holder's code is in place only while the entry screen is open; the caller's
    // customer is back afterwards.
    EXPECT_EQ(gCodCliente, 1);
    EXPECT_EQ(codici(), (std::vector<QString>{"1"}));
    EXPECT_EQ(conta(QStringLiteral("SELECT Count(*) FROM Movimenti WHERE MovMandato = 'M1'")), 1);

    // "&NUOVO" opens it on no movement; Enter on the grid on the current row.
    box.onModal(QStringLiteral("AggMovCl"), [&](QDialog &) {
        movimentoVisto = gNumMovimento;
        return 0;
    });
    schermo->CmdR[2]->click();
    // The variable still held 1 from the double click, so 0 shows that the handler ran and saw no
    // movement.
    EXPECT_EQ(movimentoVisto, 0);
    box.onModal(QStringLiteral("AggMovCl"), [&](QDialog &) {
        movimentoVisto = gNumMovimento;
        return 0;
    });
    g().setFocus();
    g().setRow(1);
    QTest::keyClick(&g(), Qt::Key_Return);
    EXPECT_EQ(movimentoVisto, 1);
    EXPECT_EQ(gCodCliente, 1);

    // Closed by its close box all the same: the save is handed back and the widths are kept.
    g().setColWidth(int(ColonnaElenco::Causale), 2500);
    // Clears the flag the entry screen raised. Finding it at 1 again after closing shows that the
    // list remembers the save itself and does not rely on the global staying set.
    gDatiModificati = 0;
    schermo->close();
    QApplication::processEvents();
    EXPECT_EQ(gDatiModificati, 1);
    EXPECT_EQ(gCodCliente, 1);
    EXPECT_EQ(gCodMandato, "M1");
    EXPECT_EQ(gCodProdotto, "FONDO");
    EXPECT_EQ(conta(QStringLiteral("SELECT Col4 FROM LayOutCol WHERE LcChiave = 'EleMovCl'")), 2500);
}

TEST_F(EleMovClTest, TheMandateScreenAndAListThatCannotBeRead)
{
    movimento(QStringLiteral("M1"), "001", kOggi - 30, 1000, 100, 10);
    apriSchermo(QStringLiteral("M1"));
    QString mandatoVisto;
    box.onModal(QStringLiteral("GesMand"), [&](QDialog &) {
        mandatoVisto = gCodMandato;
        // Leaves other codes behind on purpose: the list must put back its own customer and
        // mandate when the mandate screen returns.
        gCodCliente = 99;
        gCodMandato = QStringLiteral("ALTRO");
        return 0;
    });
    QMouseEvent dc(QEvent::MouseButtonDblClick, QPointF(2, 2), schermo->LMandato->mapToGlobal(QPointF(2, 2)),
                   Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(schermo->LMandato, &dc);
    EXPECT_EQ(mandatoVisto, "M1");
    EXPECT_EQ(gCodMandato, "M1");
    EXPECT_EQ(gCodCliente, 1);
    schermo->CmdR[0]->click();
    // Nothing was saved in this session, so leaving by the button hands back 0.
    EXPECT_EQ(gDatiModificati, 0);

    // The work table is gone: the list says why and stays usable.
    esegui(QStringLiteral("DROP TABLE MovCkPersCli"));
    // The operator's shared work file still carries one behind the copy's own.
    esegui(QStringLiteral("DROP TABLE IF EXISTS MovCkPersCli"));
    // Each DROP removes only the table that the bare name finds first, hence the two of them; from
    // here the name leads to no table and the read fails. The answer has to be queued before
    // opening, because the message appears during it.
    gTabMovTemp = QStringLiteral("MovCkPersCli");
    box.answer(vb::vbOK);
    apriSchermo(QStringLiteral("M1"));
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(g().Rows(), 2);
    EXPECT_EQ(pannello(0), "Mov. 0");
    // The header is still filled in when the movements cannot be read.
    EXPECT_EQ(schermo->lbMerce->text(), "FONDO");
    schermo->CmdR[0]->click();
    EXPECT_FALSE(schermo->isVisible());
}

TEST_F(EleMovClTest, TheThousandRowQuestionKeepsTheRowsRead)
{
    // Generates 1,200 movements in one statement, enough to pass the thousand-row question. They
    // run one a day from kOggi - 1999 to kOggi - 800, all before the end date.
    esegui(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1200) "
                          "INSERT INTO MovCliente (MovCodice, MovMandato, MovCausale, MovData, MovQuote, "
                          "MovImporto, MovIndiceMon, MovIndice) SELECT i, 'M1', '001', ? + i, 1, 10, 10, 10 "
                          "FROM n"),
           {double(kOggi - 2000)});
    box.answer(vb::vbNo);
    apriSchermo(QStringLiteral("M1"));
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.boxes()[0].prompt, "ESTRATTI 1000 MovCliente: CONTINUO");
    // The thousand rows include the heading, so 999 movements were read when the question came.
    // Answering No stops the reading and keeps them.
    EXPECT_EQ(g().Rows(), 1000);
    EXPECT_EQ(pannello(0), "Mov. 999");
}

TEST_F(EleMovClTest, PrintPreviewsTheListAndAnEmptyListPrintsNothing)
{
    gPathReport = cartella.file(QStringLiteral("report")) + QLatin1Char('/');
    gPathReportOper = gPathReport + QStringLiteral("PROVA/");
    // Creates the report directory along with the operator's one inside it. It must precede the
    // copy, since QFile::copy does not create directories.
    QDir().mkpath(gPathReportOper);
    ASSERT_TRUE(QFile::copy(QStringLiteral(NIVARO_SOURCE_DIR "/layouts/Elemov.json"),
                            gPathReport + QStringLiteral("Elemov.rpt")));
    gTipoStampa = QStringLiteral("V");
    QStringList testi;
    // The texts are gathered while the preview is open, from its first page only. The cast relies
    // on the handler being registered under the name of that window.
    box.onModal(QStringLiteral("PreviewWindow"), [&](QDialog &d) {
        for (const auto &t : static_cast<report::PreviewWindow &>(d).model().pages.at(0).texts)
            testi << t.text;
        return int(QDialog::Accepted);
    });
    apriSchermo(QStringLiteral("E1"));
    schermo->CmdR[1]->click();
    // The preview handler is already registered, so an empty record means that no preview was
    // opened for the empty list, not that a script was lacking.
    EXPECT_TRUE(box.modalsShown().empty());
    EXPECT_TRUE(box.boxes().empty());

    // 100 units at 25 dollars and 1.25 dollars per euro give the 2.000,00 looked for in the
    // printed text.
    movimento(QStringLiteral("U1"), "001", kOggi - 60, 800, 100, 10, 1.25);
    apriSchermo(QStringLiteral("U1"));
    schermo->CmdR[1]->click();
    ASSERT_FALSE(testi.isEmpty()) << "no preview";
    EXPECT_TRUE(box.boxes().empty());
    EXPECT_TRUE(testi.contains(QStringLiteral("ELENCO MOVIMENTI PER MANDATO")));
    EXPECT_TRUE(testi.contains(QStringLiteral("ROSSI MARIO")));
    EXPECT_TRUE(testi.contains(QStringLiteral("2.000,00"))) << testi.join(u'|').toStdString();
    EXPECT_TRUE(schermo->isVisible());
}

} // namespace
