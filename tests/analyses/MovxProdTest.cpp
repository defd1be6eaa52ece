/*
 * Drives the MovxProd screen from outside, through its boxes, buttons, grid and keys, against a
 * small book of mandates and a scripted set of dialogs. A test fills the databases, opens the
 * screen and extracts; the rows and their marks then sit in the work table WMovXprod, which
 * sorting, marking and printing use and which tests read or alter directly. Prints are staged in
 * PrtTesta, PrtCorpo and SWMovXprod before the preview. Caller values travel in process-wide
 * globals, so each test has to leave them reset. Answers must be queued before the action that
 * raises a dialog.
 */
#include "analyses/MovxProd.h"
#include "AnteprimaAnalisi.h"
#include "analyses/SchermiAnalisi.h"
#include "situation/AmbienteSituazione.h"

#include "common/Impostazioni.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/DataGridModel.h"
#include "platform/report/PreviewWindow.h"
#include "reports/EsportaExcel.h"
#include "ui/CampoData.h"
#include "ui/PassaggioMovxProd.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using namespace nivaro;
using testsupport::D;

namespace
{

// FONDO: index 10 before the period, 12 at its end. M1 is held by 123 and co-held by 124: 100 units
// before the period, then a partial withdrawal of 10 units (100 with fees 2 and commissions 1), a
// gain and a reinvestment in it; M2 is 200's, 50 units; M3 is 124's own, 5 units.
class MovxProdTest : public testsituazione::AmbienteSituazione
{
  protected:
    // Dates are plain day counts, so an offset places a movement: kDal - 10 falls before the
    // period, kDal + 5 inside it and kAl + 1 just after it.
    static constexpr std::int32_t kDal = D;
    static constexpr std::int32_t kAl = D + 100;

    void SetUp() override
    {
        AmbienteSituazione::SetUp();
        // A fixed clock ten days past the period keeps results independent of the day the tests
        // run.
        ImpostaOrologio([] { return vb::Date(double(kAl + 10)); });
        gPathIniSvr = cartella.file(QStringLiteral("Server.ini"));
        libro.prodotto(QStringLiteral("FONDO"));
        // Without a WHERE this names every product present, which is FONDO alone at this point; a
        // product a test adds later keeps its own description.
        gDbDati.execute(QStringLiteral("UPDATE TabProdotti SET Descrizione = 'FONDO AZIONARIO'"));
        // The two indexes make opening and closing values differ: 100 units × 10 = 1000 at the
        // start, and 90 units × 12 = 1080 at the end.
        libro.indice(QStringLiteral("FONDO"), kDal - 20, 10);
        libro.indice(QStringLiteral("FONDO"), kAl, 12);
        libro.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"), 123);
        libro.cointestatario(QStringLiteral("M1"), 124);
        libro.versamento(QStringLiteral("M1"), kDal - 10, 1000, 100);
        // Fees and commissions together make 3, so this withdrawal reads 97 net and 100 gross,
        // which is how the print test tells the two views apart.
        libro.prelievo(QStringLiteral("M1"), kDal + 5, 100, 10, {.spese = 2, .commissioni = 1});
        libro.plusvalenza(QStringLiteral("M1"), kDal + 6, 40, 0);
        libro.reinvestimento(QStringLiteral("M1"), kDal + 7, 20, 0);
        // One day past the end: the amount 99 must not turn up among the period's movements.
        libro.plusvalenza(QStringLiteral("M1"), kAl + 1, 99, 0);
        libro.mandato(QStringLiteral("M2"), QStringLiteral("FONDO"), 200);
        libro.versamento(QStringLiteral("M2"), kDal + 1, 500, 50);
        libro.mandato(QStringLiteral("M3"), QStringLiteral("FONDO"), 124);
        libro.versamento(QStringLiteral("M3"), kDal + 2, 50, 5);
        gLenMaxMandato = 10;
    }

    void TearDown() override
    {
        // The clock, the screen registry and the globals outlive the fixture. Each is emptied here
        // so that a stub screen or a leftover date cannot reach the next test; the base class
        // tears down last because its environment is still needed until then.
        ImpostaOrologio({});
        Schermi().registra(Schermo::SitCliente, {});
        Schermi().registra(Schermo::EleMovCl, {});
        gDatiModificati = 0;
        gParametro = 0;
        gDataDal = 0;
        gDataAl = 0;
        gLordo = 0;
        gCodMandato.clear();
        gPathIniSvr.clear();
        AmbienteSituazione::TearDown();
    }

    // The screen on FONDO for the period, extracted.
    void apri(MovxProd &s, bool estrai = true)
    {
        // Product and end date are handed over before show, the way a calling screen supplies
        // them; the start date is then typed in.
        s.plCodice = QStringLiteral("FONDO");
        s.plData2 = kAl;
        s.show();
        QApplication::setActiveWindow(&s);
        QApplication::processEvents();
        ScriviTripla(s.Txt[2], s.Txt[3], s.Txt[4], vb::Date(double(kDal)));
        // Focus walks through the start date and out to the to-year because the period is taken
        // over when the boxes are left, not when their text is set. Skipping the walk would leave
        // periodoDal unset.
        s.Txt[2]->setFocus();
        s.Txt[4]->setFocus();
        s.Txt[7]->setFocus();
        // Two passes, so that work queued by the focus changes, and whatever that queues in turn,
        // has run before the extraction is clicked.
        QApplication::processEvents();
        QApplication::processEvents();
        if (estrai) s.CmdRp[2]->click();
    }

    static std::vector<QString> colonna(const MovxProd &s, int c)
    {
        std::vector<QString> v;
        // The model loads rows in batches, so rowCount alone may count just those fetched so far.
        // Fetching all first makes the result the complete column, in the order the list shows.
        s.modello()->fetchAll();
        for (int r = 0; r < s.modello()->rowCount(); ++r)
            v.push_back(s.modello()->data(s.modello()->index(r, c)).toString());
        return v;
    }
    static QStringList segni()
    {
        QStringList v;
        // Marks are read from the table and not from the grid, in a fixed order whatever the
        // list's sort: 123/M1, 124/M1, 124/M3, 200/M2. "S" is a marked row and a blank an unmarked
        // one.
        dao::Recordset rs =
            gDbWork.openRecordset(QStringLiteral("SELECT QSel FROM WMovXprod ORDER BY CliCodice, MovMandato"),
                                  dao::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            v << rs.field(0).toString();
        return v;
    }
    static void tasto(QWidget *w, int k, const QString &testo = {}, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        // sendEvent delivers at once and does not take ownership, so the event can live on the
        // stack and its effects can be checked on return. It goes to the given widget even if
        // another one has the focus.
        QKeyEvent e(QEvent::KeyPress, k, m, testo);
        QApplication::sendEvent(w, &e);
    }
};

TEST_F(MovxProdTest, OpenedFromThePriceScreenLocksTheProductAndGivesTheCallerItsValuesBack)
{
    // Arbitrary values standing for the caller's own: they have to read 0 while the screen is open
    // and be back once it closes.
    gCodCliente = 555;
    gDataAl = 777;
    QWidget prezzi;
    testsupport::ScriptedDialogs box;
    bool visto = false;
    // The handler runs while the modal screen is open, the one moment at which its boxes can be
    // looked at. It must be in place before ApriMovxProd, which does not return until the screen
    // is closed.
    box.onModal(QStringLiteral("MovxProd"), [&](QDialog &d) {
        auto &s = static_cast<MovxProd &>(d);
        s.show();
        visto = true;
        EXPECT_FALSE(s.Txt[1]->isEnabled());
        EXPECT_EQ(s.Txt[1]->text(), QStringLiteral("FONDO"));
        EXPECT_EQ(s.DesMer->text(), QStringLiteral("FONDO AZIONARIO"));
        EXPECT_EQ((TriplaData{s.Txt[5]->text(), s.Txt[6]->text(), s.Txt[7]->text()}),
                  TriplaDi(vb::Date(double(kAl))));
        EXPECT_TRUE(s.Txt[2]->text().trimmed().isEmpty());
        EXPECT_EQ(s.periodoDal(), 0);
        EXPECT_EQ(s.periodoAl(), kAl);
        // The price at the end date, 12, and not the earlier 10.
        EXPECT_DOUBLE_EQ(s.indiceAttuale(), 12);
        EXPECT_EQ(gCodCliente, 0);
        EXPECT_EQ(gDataAl, 0);
        EXPECT_EQ(s.modello()->rowCount(), 0) << "nothing before ESTRAI";
        EXPECT_TRUE(s.Option1[1]->isChecked());
        s.CmdRp[0]->click();
        return d.result();
    });
    RegistraSchermiAnalisi();
    // The code is passed with blanks around it, yet the product box above expects it trimmed.
    ApriMovxProd({QStringLiteral(" FONDO "), kAl}, &prezzi);
    Schermi().registra(Schermo::MovxProd, {});
    // Guards the checks inside the handler: had the screen never opened, none of them would have
    // run and the test would pass on nothing.
    EXPECT_TRUE(visto);
    EXPECT_EQ(gCodCliente, 555);
    EXPECT_EQ(gDataAl, 777);
}

TEST_F(MovxProdTest, ExtractionListsEachHolderWithTheMandatesFigures)
{
    testsupport::ScriptedDialogs box;
    MovxProd s;
    // Watches the model for broken signals or indexes during the extraction. In Warning mode it
    // logs what it finds and does not fail the test by itself.
    QAbstractItemModelTester tester(s.modello(), QAbstractItemModelTester::FailureReportingMode::Warning);
    apri(s);
    EXPECT_EQ(s.periodoDal(), kDal);
    // M1 gives two rows, one for its holder 123 and one for its co-holder 124, who also has M3.
    // Rows come by client code, so 200's M2 is last although its number is lower than M3's.
    EXPECT_EQ(colonna(s, 1), (std::vector<QString>{"123", "124", "124", "200"}));
    EXPECT_EQ(colonna(s, 3), (std::vector<QString>{"M1", "M1", "M3", "M2"}));
    // M1: 100 units at 10 before; 90 at 12 at the end; fees 2 + 1.
    EXPECT_EQ(colonna(s, 5)[0], QStringLiteral("1.000,00"));
    EXPECT_EQ(colonna(s, 6)[0], QStringLiteral("1.080,00"));
    EXPECT_EQ(colonna(s, 7)[0], QStringLiteral("3,00"));
    // After an extraction the third option is on: the marks are neither "all" nor "none". Before
    // it the second one was, as the opening test checks.
    EXPECT_TRUE(s.Option1[2]->isChecked());
    EXPECT_TRUE(box.boxes().empty());
}

TEST_F(MovxProdTest, WrongDatesAreRefusedWithTheFocusOnTheirDay)
{
    testsupport::ScriptedDialogs box;
    MovxProd s;
    apri(s, false);
    s.Txt[2]->setFocus();
    QApplication::processEvents();
    s.Txt[2]->setText(QStringLiteral("01"));
    s.Txt[3]->setText(QStringLiteral("02"));
    // Day and month are filled but the year is blank, so the date is incomplete and not absent,
    // and that is what gets refused.
    s.Txt[4]->setText(QString());
    // Queued ahead because the message comes up during the focus changes below. Moving from day to
    // month to year raises nothing; leaving the three boxes for the next date does, so just one
    // message is expected.
    box.answer(forms::vbOK);
    s.Txt[3]->setFocus();
    s.Txt[4]->setFocus();
    s.Txt[5]->setFocus();
    QApplication::processEvents();
    QApplication::processEvents();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, QStringLiteral("DATA INIZIALE ERRATA"));
    EXPECT_TRUE(box.lastBox().title.endsWith(QStringLiteral("ERRORE N. 4")))
        << box.lastBox().title.toStdString();
    EXPECT_TRUE(s.Txt[2]->hasFocus());

    // All blank is no start at all.
    for (int i = 2; i <= 4; ++i)
        s.Txt[std::size_t(i)]->clear();
    s.Txt[3]->setFocus();
    s.Txt[4]->setFocus();
    s.Txt[5]->setFocus();
    QApplication::processEvents();
    QApplication::processEvents();
    // Still the one message from before: three empty boxes are accepted and give a start of 0,
    // meaning from the beginning.
    EXPECT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(s.periodoDal(), 0);
}

TEST_F(MovxProdTest, MarksReachEveryRowAndTheGridMarksWhateverBoxHadTheFocus)
{
    testsupport::ScriptedDialogs box;
    MovxProd s;
    apri(s);
    // With one row per batch most of the list is not loaded when the buttons are clicked. Marking
    // has to work on the table, since a loop over loaded rows would miss the rest.
    s.modello()->setBatchSize(1);
    s.modello()->refresh();

    s.Option1[0]->click();
    EXPECT_EQ(segni(), (QStringList{"S", "S", "S", "S"}));
    s.Option1[1]->click();
    EXPECT_EQ(segni(), (QStringList{" ", " ", " ", " "}));
    // Marks one row behind the screen's back so that the inversion has both kinds to flip: the
    // three blanks become S and the S becomes a blank.
    gDbWork.execute(QStringLiteral("UPDATE WMovXprod SET QSel = 'S' WHERE CliCodice = 200"));
    s.cmdInverti->click();
    EXPECT_EQ(segni(), (QStringList{"S", "S", "S", " "}));
    EXPECT_TRUE(s.Option1[2]->isChecked());
    s.Option1[1]->click();

    // A date box had the focus last: the mark keys still reach the grid.
    s.Txt[3]->setFocus();
    QApplication::processEvents();
    // Row 0, with focus then moved into the grid. The two passes of events around it let the
    // screen register the date box as the last one entered before the grid takes over.
    s.TDBGrid1->setCurrentCell(0, 2);
    s.TDBGrid1->splitView(0)->setFocus();
    QApplication::processEvents();
    // A lower-case s counts as well. The mark is stored as "S" and the current row moves down by
    // one, so the next key marks row 1 without another move.
    tasto(s.TDBGrid1->splitView(0), Qt::Key_S, QStringLiteral("s"));
    EXPECT_EQ(segni(), (QStringList{"S", " ", " ", " "}));
    EXPECT_EQ(s.TDBGrid1->row(), 1);
    tasto(s.TDBGrid1->splitView(0), Qt::Key_S, QStringLiteral("S"));
    EXPECT_EQ(segni(), (QStringList{"S", "S", " ", " "}));
    s.TDBGrid1->setCurrentCell(0, 0);
    // Ctrl+C takes the mark off the current row. The text is the control character a keyboard
    // sends with it, so the key is recognised as in real use.
    tasto(s.TDBGrid1->splitView(0), Qt::Key_C, QStringLiteral("\x03"), Qt::ControlModifier);
    EXPECT_EQ(segni(), (QStringList{" ", "S", " ", " "}));
    // Row 1 is still marked, and a marked row has this pale background.
    EXPECT_EQ(s.modello()->data(s.modello()->index(1, 2), Qt::BackgroundRole).value<QColor>(),
              QColor(0xE0, 0xFF, 0xE0));
}

TEST_F(MovxProdTest, HeaderClicksSortAndARepeatDoesNothing)
{
    testsupport::ScriptedDialogs box;
    MovxProd s;
    apri(s);
    // The right button sorts descending and the left one ascending; the clause is checked along
    // with the first row, so that both the stored order and the list follow the click.
    s.ClickIntestazione(2, Qt::RightButton);
    EXPECT_EQ(s.ordineElenco(), QStringLiteral(" ORDER BY CliRagsoc DESC"));
    EXPECT_EQ(colonna(s, 1).front(), QStringLiteral("124"));
    // By closing value M3 comes first: 5 units × 12 = 60, against 600 for M2 and 1080 for M1.
    s.ClickIntestazione(6, Qt::LeftButton);
    EXPECT_EQ(s.ordineElenco(), QStringLiteral(" ORDER BY QSaldo"));
    EXPECT_EQ(colonna(s, 3).front(), QStringLiteral("M3"));
}

TEST_F(MovxProdTest, DoubleClickOpensTheMandatesMovementsWhenSortedByMandateElseTheSituation)
{
    // What the opened screen would find: the globals are its parameters and MovCliente its rows.
    // They are copied while it is open, because the caller may restore or overwrite them
    // afterwards.
    struct Vista {
        QString schermo;
        std::int32_t cliente = 0, dal = 0, al = 0;
        QString mandato;
        long long movimenti = 0;
    };
    std::vector<Vista> viste;
    for (Schermo sc : {Schermo::SitCliente, Schermo::EleMovCl})
        Schermi().registra(sc, [sc](QWidget *g) { return new Schermata(NomeSchermo(sc), g); });
    testsupport::ScriptedDialogs box;
    const auto registra = [&](const QString &nome) {
        box.onModal(nome, [&viste, nome](QDialog &) {
            dao::Recordset rs = gDbWork.openRecordset(QStringLiteral("SELECT COUNT(*) FROM MovCliente"),
                                                      dao::RecordsetType::Snapshot);
            viste.push_back({nome, gCodCliente, gDataDal, gDataAl, gCodMandato, rs.field(0).toLong()});
            return int(QDialog::Accepted);
        });
    };
    MovxProd s;
    apri(s);
    registra(QStringLiteral("SitCliente"));
    // Row 3 in the extraction's order is 200 with M2. The signal is emitted directly in place of a
    // double click.
    emit s.TDBGrid1->activated(3, 2);
    // Column 3 is the mandate. Sorted by it, row 0 is M1 of 123 and the same gesture leads to the
    // movements.
    s.ClickIntestazione(3, Qt::LeftButton);
    registra(QStringLiteral("EleMovCl"));
    emit s.TDBGrid1->activated(0, 2);
    ASSERT_EQ(viste.size(), 2u);
    EXPECT_EQ(viste[0].schermo, QStringLiteral("SitCliente"));
    EXPECT_EQ(viste[0].cliente, 200);
    EXPECT_EQ(viste[0].dal, kDal);
    EXPECT_EQ(viste[0].al, kAl);
    EXPECT_EQ(viste[1].schermo, QStringLiteral("EleMovCl"));
    EXPECT_EQ(viste[1].cliente, 123);
    EXPECT_EQ(viste[1].mandato, QStringLiteral("M1"));
    // The period's movements of M1 and its opening position.
    EXPECT_GE(viste[1].movimenti, 4);
}

// While a box was entered last Enter is Tab from every control: from the to-year past its date
// button, off the grid without opening the row's situation. Once the net/gross list had the focus
// Enter moves nothing and the grid opens no row by it.
TEST_F(MovxProdTest, EnterIsTabWhileABoxWasEnteredLastAndNothingAfterTheNetGrossList)
{
    for (Schermo sc : {Schermo::SitCliente, Schermo::EleMovCl})
        Schermi().registra(sc, [sc](QWidget *g) { return new Schermata(NomeSchermo(sc), g); });
    testsupport::ScriptedDialogs box;
    int aperti = 0;
    box.onModal(QStringLiteral("SitCliente"), [&aperti](QDialog &) {
        ++aperti;
        return int(QDialog::Accepted);
    });
    MovxProd s;
    apri(s);
    QWidget *griglia = s.TDBGrid1->splitView(0);
    // For each case: the control entered last, the one that receives Enter, and where the focus
    // has to be afterwards. From the grid the next stop is the from-day, counted from the grid
    // itself and not from the from-month entered before.
    const struct {
        const char *nome;
        QWidget *entrato, *su, *fuoco;
    } casi[] = {
        {"the to-year, Enter on it", s.Txt[7], s.Txt[7], s.Option1[0]},
        {"the from-month, Enter on the grid", s.Txt[3], griglia, s.Txt[2]},
        {"the list, Enter on it", s.Combo1, s.Combo1, s.Combo1},
        {"the list, Enter on the grid", s.Combo1, griglia, griglia},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        // The net/gross list is on the print panel, which has to be open before the list can take
        // the focus.
        if (c.entrato == s.Combo1) s.CmdRp[1]->click();
        c.entrato->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        // Gives the grid a current row, so that an Enter reaching it would have something to open
        // and the count of openings means something.
        s.TDBGrid1->setCurrentCell(0, 2);
        c.su->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        QTest::keyClick(c.su, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), c.fuoco);
        // Closes the panel again so that the next case starts from the same screen.
        s.FramePrt->hide();
    }
    EXPECT_EQ(aperti, 0) << "Enter opened a row";
    EXPECT_TRUE(box.boxes().empty());
}

TEST_F(MovxProdTest, F7SwitchesTheDisplayCurrencyExtractsAgainAndSaysSo)
{
    testsupport::ScriptedDialogs box;
    MovxProd s;
    apri(s);
    int avvisi = 0;
    // A handler for each of the two switches, since both announce the new currency.
    for (int i = 0; i < 2; ++i)
        box.onModal(QStringLiteral("EspMonB"), [&avvisi](QDialog &) {
            ++avvisi;
            return int(QDialog::Accepted);
        });
    s.TDBGrid1->splitView(0)->setFocus();
    tasto(s.TDBGrid1->splitView(0), Qt::Key_F7);
    EXPECT_EQ(gCodBase, QStringLiteral("LIT"));
    EXPECT_EQ(avvisi, 1);
    // The closing value 1080 at the fixed rate of 1936.27 lire to the euro: 1080 × 1936.27 =
    // 2,091,171.60.
    EXPECT_EQ(colonna(s, 6)[0], QStringLiteral("2.091.171,60"));
    // The second press returns to the euro and to exactly 1080, so the figure is worked out anew
    // and carries no rounding from the round trip.
    tasto(s.TDBGrid1->splitView(0), Qt::Key_F7);
    EXPECT_EQ(gCodBase, QStringLiteral("EUR"));
    EXPECT_EQ(avvisi, 2);
    EXPECT_EQ(colonna(s, 6)[0], QStringLiteral("1.080,00"));
}

// The product typed over the one extracted, and a period typed, are checked as "&ESTRAI" takes the
// mouse: the list is the new product's for the period shown, and a value a box refuses extracts
// nothing. The print sends nothing of a list extracted for another product.
TEST_F(MovxProdTest, EstraiStampaEdEsportaVannoDalleCaselleControllate)
{
    testsupport::ScriptedDialogs box;
    libro.prodotto(QStringLiteral("ALTRO"));
    // Shown without a product passed in, which leaves the product box open for typing.
    MovxProd s;
    s.show();
    QApplication::setActiveWindow(&s);
    QApplication::processEvents();
    // Sets the text and leaves the focus in the box, so the value is still unchecked when the
    // button is clicked.
    const auto digita = [](QLineEdit *casella, const QString &testo) {
        casella->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        casella->setText(testo);
    };
    // A real press and release through the application, so focus and checks behave as for a user's
    // mouse; click() would go straight to the button's action.
    const auto clic = [](QAbstractButton *b) {
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    };
    ScriviTripla(s.Txt[5], s.Txt[6], s.Txt[7], vb::Date(double(kAl)));
    digita(s.Txt[1], QStringLiteral("FONDO"));
    const TriplaData dal = TriplaDi(vb::Date(double(kDal)));
    s.Txt[2]->setText(dal.giorno);
    s.Txt[3]->setText(dal.mese);
    digita(s.Txt[4], dal.anno);
    clic(s.CmdRp[2]);
    EXPECT_EQ(s.codiceProdotto(), QStringLiteral("FONDO"));
    EXPECT_EQ(s.periodoDal(), kDal);
    EXPECT_EQ(colonna(s, 1), (std::vector<QString>{"123", "124", "124", "200"}));

    // A day the box refuses: its message, and the list stays as it was.
    digita(s.Txt[2], QStringLiteral("99"));
    box.answer(forms::vbOK);
    clic(s.CmdRp[2]);
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(s.Txt[2], QApplication::focusWidget());
    // The four rows of FONDO are still there: a refused value stops the extraction before the old
    // list is emptied.
    EXPECT_EQ(colonna(s, 1).size(), 4u);
    // The day is put right so that later focus changes raise no further message.
    s.Txt[2]->setText(dal.giorno);

    // Nobody holds ALTRO.
    digita(s.Txt[1], QStringLiteral("ALTRO"));
    clic(s.CmdRp[2]);
    EXPECT_EQ(s.codiceProdotto(), QStringLiteral("ALTRO"));
    EXPECT_NE(s.DesMer->text(), QStringLiteral("FONDO AZIONARIO"));
    EXPECT_TRUE(colonna(s, 1).empty());

    // FONDO listed and marked, then ALTRO typed: the print finds no holder of ALTRO marked.
    digita(s.Txt[1], QStringLiteral("FONDO"));
    clic(s.CmdRp[2]);
    ASSERT_EQ(colonna(s, 1).size(), 4u);
    // Marks all four rows of FONDO; they must not count once another product is typed.
    s.Option1[0]->click();
    digita(s.Txt[1], QStringLiteral("ALTRO"));
    clic(s.CmdRp[1]);
    ASSERT_TRUE(s.FramePrt->isVisible());
    box.answer(forms::vbOK);
    s.cmdPRT[0]->click();
    EXPECT_EQ(box.lastBox().prompt, QStringLiteral("Nessun Cliente è stato selezionato"));
    // The list now belongs to ALTRO and is empty, so the marks went away with the rows that
    // carried them.
    EXPECT_TRUE(colonna(s, 1).empty());
}

class MovxProdStampa : public MovxProdTest
{
  protected:
    void SetUp() override
    {
        MovxProdTest::SetUp();
        testanalisi::InstallaReport(cartella, {QStringLiteral("MovxProd"), QStringLiteral("MovxProdT")});
    }
    // The panel's print, the preview's texts kept.
    void stampa(MovxProd &s)
    {
        // Set up before the print button is clicked, because the preview opens within that click
        // and its texts have to be gathered then. It is done anew for each print.
        testanalisi::RaccogliAnteprima(box, testi);
        s.CmdRp[1]->click();
        s.cmdPRT[0]->click();
    }
    QStringList corpo() const
    {
        // One string per staged line: number within the holder, client, type code, sign and
        // amount. Sorting by rowid gives the order of insertion, which is the order the report
        // prints.
        QStringList v;
        dao::Recordset rs = gDbWork.openRecordset(
            QStringLiteral(
                "SELECT CNumero1, CNumero2, CCampo2, CCampo3, CNumero3 FROM PrtCorpo ORDER BY rowid"),
            dao::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            v << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(rs.field(0).toLong())
                     .arg(rs.field(1).toLong())
                     .arg(rs.field(2).toString(), rs.field(3).toString())
                     .arg(rs.field(4).toDouble());
        return v;
    }
    testsupport::ScriptedDialogs box;
    QStringList testi;
};

TEST_F(MovxProdStampa, WithoutMarksNothingIsStaged)
{
    MovxProd s;
    apri(s);
    // An old heading that has to survive: the missing marks are noticed before the staging tables
    // are cleared.
    gDbWork.execute(QStringLiteral("INSERT INTO PrtTesta (TCampo1) VALUES ('PRIMA')"));
    box.answer(forms::vbOK);
    s.CmdRp[1]->click();
    s.cmdPRT[0]->click();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, QStringLiteral("Nessun Cliente è stato selezionato"));
    dao::Recordset rs =
        gDbWork.openRecordset(QStringLiteral("SELECT TCampo1 FROM PrtTesta"), dao::RecordsetType::Snapshot);
    EXPECT_EQ(rs.field(0).toString(), QStringLiteral("PRIMA"));
    EXPECT_FALSE(s.FramePrt->isVisible());
}

TEST_F(MovxProdStampa, TheDetailNumbersEachMarkedHolderFromOneNetOrGross)
{
    MovxProd s;
    apri(s);
    // Marks M1 alone, which has two rows in the list, so its movements are expected once for 123
    // and once for 124.
    gDbWork.execute(QStringLiteral("UPDATE WMovXprod SET QSel = 'S' WHERE MovMandato = 'M1'"));
    s.optPrtMov[1]->click();
    stampa(s);
    EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
    // The reinvestment is listed; the gain after the end is not.
    const QStringList netto = {"1 123 005 - -97", "2 123 012 P 40", "3 123 011 + 20",
                               "1 124 005 - -97", "2 124 012 P 40", "3 124 011 + 20"};
    // Numbering starts again at 1 for the second holder. The deposit made before the period is
    // absent, and the withdrawal shows as -(100 - 2 - 1) = -97.
    EXPECT_EQ(corpo(), netto);
    EXPECT_TRUE(testi.contains(QStringLiteral("MOVIMENTI PER PRODOTTO")));
    // The name appears once for a holder with three movements, so it belongs to the group and not
    // to the line.
    EXPECT_EQ(testi.count(QStringLiteral("ROSSI MARIO")), 1);
    EXPECT_EQ(testi.count(QStringLiteral("ROSSI PAOLA")), 1);
    EXPECT_TRUE(testi.contains(QStringLiteral("-97,00")));

    s.Combo1->setCurrentIndex(1);
    // Changing the index by code does not emit activated, which Qt keeps for the user's choice, so
    // the signal is sent by hand.
    emit s.Combo1->activated(1);
    EXPECT_EQ(gLordo, 1);
    stampa(s);
    // The first staged line is already the gross one: the net lines of the previous print were
    // cleared and not added to.
    EXPECT_EQ(corpo().front(), QStringLiteral("1 123 005 - -100"));

    dao::Recordset rs = gDbWork.openRecordset(
        QStringLiteral("SELECT TCampo1, TCampo3, TCampo4 FROM PrtTesta"), dao::RecordsetType::Snapshot);
    EXPECT_EQ(rs.field(0).toString(), QStringLiteral("FONDO"));
    EXPECT_EQ(rs.field(1).toString(), TestoTripla(TriplaDi(vb::Date(double(kDal)))));
    EXPECT_EQ(rs.field(2).toString(), TestoTripla(TriplaDi(vb::Date(double(kAl)))));
}

TEST_F(MovxProdStampa, TheTotalsCopyTheMarkedRowsInTheListsOrder)
{
    MovxProd s;
    apri(s);
    for (int i = 2; i <= 4; ++i)
        s.Txt[std::size_t(i)]->clear();
    s.Txt[3]->setFocus();
    s.Txt[4]->setFocus();
    s.Txt[7]->setFocus();
    QApplication::processEvents();
    QApplication::processEvents();
    ASSERT_EQ(s.periodoDal(), 0);
    // By closing value, highest first: M2 with 600, then M3 with 60. The extraction had M3 before
    // M2, so the order expected below can only come from the sort.
    s.ClickIntestazione(6, Qt::RightButton);
    gDbWork.execute(QStringLiteral("UPDATE WMovXprod SET QSel = 'S' WHERE MovMandato <> 'M1'"));
    // A leftover detail line. The totals stage no detail, and this line has to be gone as well.
    gDbWork.execute(QStringLiteral("INSERT INTO PrtCorpo (CCampo1) VALUES ('VECCHIO')"));
    stampa(s);
    EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
    EXPECT_TRUE(corpo().isEmpty());
    dao::Recordset rs = gDbWork.openRecordset(
        QStringLiteral("SELECT MovMandato FROM SWMovXprod ORDER BY rowid"), dao::RecordsetType::Snapshot);
    QStringList mandati;
    for (; !rs.eof(); rs.moveNext())
        mandati << rs.field(0).toString();
    EXPECT_EQ(mandati, (QStringList{"M2", "M3"}));
    dao::Recordset testa =
        gDbWork.openRecordset(QStringLiteral("SELECT TCampo3 FROM PrtTesta"), dao::RecordsetType::Snapshot);
    // With no start date the heading gets a single blank in place of a date.
    EXPECT_EQ(testa.field(0).toString(), QStringLiteral(" "));
    EXPECT_TRUE(testi.contains(QStringLiteral("CLIENTI E SALDI PER PRODOTTO")));
    EXPECT_LT(testi.indexOf(QStringLiteral("M2")), testi.indexOf(QStringLiteral("M3")));
}

TEST_F(MovxProdStampa, EachFailingStepShowsItsMessageAndRollsBack)
{
    MovxProd s;
    apri(s);
    gDbWork.execute(QStringLiteral("UPDATE WMovXprod SET QSel = 'S'"));
    // An old totals row, to show whether a failed print leaves the earlier staging as it was.
    gDbWork.execute(QStringLiteral("INSERT INTO SWMovXprod (MovMandato) VALUES ('VECCHIO')"));
    gDbWork.execute(QStringLiteral("DROP TABLE PrtCorpo"));
    // The first drop may leave another table of the same name reachable; this one takes it too, so
    // that the clearing step really fails.
    gDbWork.execute(QStringLiteral("DROP TABLE IF EXISTS PrtCorpo"));
    box.answer(forms::vbOK);
    s.CmdRp[1]->click();
    s.cmdPRT[0]->click();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, QStringLiteral("ERRORE 1: PULIZIA TEMPORANEI DI STAMPA"));
    dao::Recordset rs = gDbWork.openRecordset(QStringLiteral("SELECT COUNT(*) FROM SWMovXprod"),
                                              dao::RecordsetType::Snapshot);
    // The one row is the old one. Had its deletion stood the count would be 0, and had the four
    // marked rows been copied it would be at least 4.
    EXPECT_EQ(rs.field(0).toLong(), 1) << "nothing of the totals was written";
    EXPECT_TRUE(testi.isEmpty());
}

} // namespace

namespace
{

// F7 with a box that refuses its value switches nothing: the currency, and the list under it, stay.
TEST_F(MovxProdTest, F7WithARefusedBoxSwitchesNothing)
{
    testsupport::ScriptedDialogs box;
    MovxProd s;
    apri(s);
    ASSERT_EQ(colonna(s, 6)[0], QStringLiteral("1.080,00"));
    int avvisi = 0;
    box.onModal(QStringLiteral("EspMonB"), [&avvisi](QDialog &) {
        ++avvisi;
        return int(QDialog::Accepted);
    });
    s.Txt[2]->setFocus();
    QApplication::processEvents();
    s.Txt[2]->setText(QStringLiteral("99"));
    box.answer(forms::vbOK);
    // Day 99 is refused on leaving the day box itself, without waiting for the whole date, and the
    // focus goes back there.
    s.Txt[3]->setFocus();
    QApplication::processEvents();
    QApplication::processEvents();
    ASSERT_EQ(box.boxes().size(), 1u);
    ASSERT_EQ(QApplication::focusWidget(), s.Txt[2]);
    box.answer(forms::vbOK);
    // F7 checks the box again before doing anything, hence a second message and its own queued
    // answer.
    tasto(s.Txt[2], Qt::Key_F7);
    QApplication::processEvents();
    EXPECT_EQ(box.boxes().size(), 2u);
    EXPECT_EQ(gCodBase, QStringLiteral("EUR"));
    EXPECT_EQ(avvisi, 0);
    EXPECT_EQ(colonna(s, 6)[0], QStringLiteral("1.080,00"));

    const TriplaData dal = TriplaDi(vb::Date(double(kDal)));
    // A valid day again, so that closing meets no refused box.
    s.Txt[2]->setText(dal.giorno);
    s.close();
}

TEST_F(MovxProdTest, AProductPickedIsCheckedAsATypedOne)
{
    testsupport::ScriptedDialogs box;
    MovxProd s;
    s.show();
    QApplication::setActiveWindow(&s);
    QApplication::processEvents();
    // Added after the screen is up, so the product has to be looked up at the moment it is picked.
    libro.prodotto(QStringLiteral("ALTRO"));
    gDbDati.execute(
        QStringLiteral("UPDATE TabProdotti SET Descrizione = 'ALTRO FONDO' WHERE Codice = 'ALTRO'"));
    // Acts as the product list: it leaves the chosen code in the global and accepts.
    box.onModal(QStringLiteral("GesProd"), [](QDialog &) {
        gCodiceScelto = QStringLiteral("ALTRO");
        return int(QDialog::Accepted);
    });
    s.Txt[1]->setFocus();
    QApplication::processEvents();
    QApplication::processEvents();
    tasto(s.Txt[1], Qt::Key_F4);
    QApplication::processEvents();
    EXPECT_EQ(s.Txt[1]->text(), QStringLiteral("ALTRO"));
    // The code being in the box is not enough: the screen must also have taken it over and read
    // its description, as it does for typed text.
    EXPECT_EQ(s.codiceProdotto(), QStringLiteral("ALTRO"));
    EXPECT_EQ(s.DesMer->text(), QStringLiteral("ALTRO FONDO"));
    EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
}

} // namespace
