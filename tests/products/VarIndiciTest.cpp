// The index variation screen as its user drives it: how it opens on the period setting, the date
// boxes' checks and keys, when a dialog's return rebuilds the list, the heading sort, the clicks
// and double clicks on the list, the product's history, and the colours the user sees.
#include "AmbienteProdotti.h"
#include "support/FakeLauncher.h"
#include "support/QStringPrinter.h"

#include "common/Formati.h"
#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "platform/forms/Twips.h"
#include "platform/grid/DataGrid.h"
#include "platform/shell/System.h"
#include "platform/vb/Date.h"
#include "products/VarIndici.h"
#include "products/engine/Statistiche.h"
#include "reports/EsportaExcel.h"
#include "ui/Datario.h"
#include "ui/GlobaliSchermo.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace nivaro;
using testdati::giorno;

namespace
{

// Day numbers, so fixtures and expectations can do plain arithmetic on dates: kUltima - kInizio is
// 60, the 19 days left of January, the 29 of February 2024 and 12 of March.
constexpr long kOggi = 45366;   // 15/03/2024
constexpr long kUltima = 45363; // 12/03/2024, the latest day with prices
constexpr long kInizio = 45303; // 12/01/2024, two calendar months before it

// Each test gets the same small price list and a set of gestures that act through real widgets and
// events. The gestures process pending events before returning, so a test can check the screen's
// reaction on the next line.
class VarIndiciTest : public AmbienteProdotti
{
  protected:
    void SetUp() override
    {
        AmbienteProdotti::SetUp();
        // Today is set three days after the latest prices, so a test can tell an end date taken
        // from the prices (12/03) from one taken from the clock (15/03).
        ImpostaOrologio([] { return vb::Date(double(kOggi)); });
        gFormatoImporto = kFormatoImportoEuro;
        gCodEuro = QStringLiteral("EUR");
        // The settings file lives in this test's own temporary folder. Closing the screen writes
        // PeriodoVI, and with a shared file that value would decide how the next test's screen
        // opens.
        gPathIniSvr = cartella.filePath(QStringLiteral("svr.ini"));
        gTipoEC[10] = QString();
        gOperatore = QStringLiteral("OPER1");
        prodotto("ABX", "FONDO GAMMA", "AZIONARI", 0, "R");
        prodotto("DOLL", "FONDO DOLLARO", "AZIONARI", 0, "R");
        // The product's own currency makes DOLL the foreign one: prezzo() stores 'EUR' on the
        // price rows of every product, DOLL's included.
        esegui(QStringLiteral("UPDATE TabProdotti SET Moneta = 'USD' WHERE Codice = 'DOLL'"));
        // ABC has prices on both days, ABX's start price is three days older than the start,
        // DOLL is not in euro, CHIUSO1 is closed.
        prezzo("ABC", kInizio, 10);
        prezzo("ABC", kUltima, 12);
        prezzo("ABX", kInizio - 3, 20);
        prezzo("ABX", kUltima, 15);
        prezzo("DOLL", kInizio, 50);
        prezzo("DOLL", kUltima, 55);
        prezzo("CHIUSO1", kInizio, 8);
        prezzo("CHIUSO1", kUltima, 8);
        gParametro = 0;
        // The picker is a single shared instance, so a mode left by an earlier test would still be
        // set here.
        Datario::istanza().setModo(0);
    }

    // The clock, the list type and the parameter are global to the process. They are put back
    // before the base fixture's own teardown, the reverse of SetUp(), where the base goes first.
    void TearDown() override
    {
        ImpostaOrologio({});
        gTipoEC[10] = QString();
        gParametro = 0;
        AmbienteProdotti::TearDown();
    }

    // Writes one price row with the same figure as value and as currency value, which is why the
    // history test expects the number twice, as in "12,00 EUR 12,00".
    void prezzo(const char *prodotto, long giorno, double valore)
    {
        esegui(QStringLiteral("INSERT INTO Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon) "
                              "VALUES (?, ?, ?, 'EUR', ?)"),
               {QString::fromLatin1(prodotto), static_cast<long long>(giorno), valore, valore});
    }

    // Shows a new screen and waits until it is the active window. The opening raises a flag that
    // the first activation lowers, so a test that went on earlier could count rebuilds or read
    // salto() in the middle of that exchange. The caller owns the screen.
    std::unique_ptr<VarIndici> apri()
    {
        auto v = std::make_unique<VarIndici>();
        v->show();
        v->activateWindow();
        // An EXPECT, because gtest's ASSERT macros return without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(QTest::qWaitForWindowActive(v.get()));
        QApplication::processEvents();
        return v;
    }

    // Reads the model rather than the painted grid, so the result follows the current sort order
    // and includes rows scrolled out of sight. fetchAll() comes first so that rowCount() covers
    // the whole list.
    static QStringList colonna(const VarIndici &v, int c)
    {
        QStringList l;
        v.modello()->fetchAll();
        for (int r = 0; r < v.modello()->rowCount(); ++r)
            l << v.modello()->data(v.modello()->index(r, c)).toString();
        return l;
    }
    // Finds the row by product code, or gives -1 when the code is not listed. A sort or a rebuild
    // can move rows, so the number has to be asked for again after either.
    static int riga(const VarIndici &v, const char *codice)
    {
        return int(colonna(v, 0).indexOf(QString::fromLatin1(codice)));
    }
    // Joins three boxes from `primo` on as day, month and year: 1 gives the start date, 4 the end
    // date.
    static QString data(const VarIndici &v, int primo)
    {
        return v.Txt[std::size_t(primo)]->text() + QLatin1Char('/') + v.Txt[std::size_t(primo + 1)]->text() +
               QLatin1Char('/') + v.Txt[std::size_t(primo + 2)]->text();
    }
    // Moving the focus also makes the previously focused box lose it, and that is when the date
    // boxes run their checks.
    static void fuoco(QWidget *w)
    {
        w->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
    }
    // The key goes to whatever has the focus, as from a real keyboard, so a test must place the
    // focus first and can then follow it from key to key.
    static void tasto(Qt::Key k)
    {
        QTest::keyClick(QApplication::focusWidget(), k);
        QApplication::processEvents();
    }
    // Selecting the old text first makes the typed characters replace it. The text goes in as
    // single key presses, so the box reacts to filling up as it does for a user.
    static void scriviBox(QLineEdit *box, const QString &testo)
    {
        fuoco(box);
        box->selectAll();
        QTest::keyClicks(box, testo);
        QApplication::processEvents();
    }
    static void premi(QAbstractButton *b)
    {
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    // The rectangle is in the viewport's coordinates, which is why the click helpers send their
    // events to the viewport and not to the view itself.
    static QRect cella(const VarIndici &v, int r, int c)
    {
        QTableView *vista = v.tdbgVarInd->splitView(0);
        return vista->visualRect(vista->model()->index(r, c));
    }
    static void clic(VarIndici &v, int r, int c, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mouseClick(v.tdbgVarInd->splitView(0)->viewport(), b, Qt::NoModifier, cella(v, r, c).center());
        QApplication::processEvents();
    }
    // A real double click delivers a single click first. Sending both lets the list make the row
    // current before the double click is handled. The point is worked out once, before either
    // event can change the list.
    static void doppioClic(VarIndici &v, int r, int c)
    {
        QWidget *vp = v.tdbgVarInd->splitView(0)->viewport();
        const QPoint p = cella(v, r, c).center();
        QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, p);
        QTest::mouseDClick(vp, Qt::LeftButton, Qt::NoModifier, p);
        QApplication::processEvents();
    }
    // A heading press `dx` pixels from the left edge of the column (its middle when negative).
    static void intestazione(VarIndici &v, int c, Qt::MouseButton b, int dx = -1)
    {
        QHeaderView *h = v.tdbgVarInd->splitView(0)->horizontalHeader();
        const int x = h->sectionViewportPosition(c) + (dx < 0 ? h->sectionSize(c) / 2 : dx);
        QTest::mouseClick(h->viewport(), b, Qt::NoModifier, QPoint(x, h->height() / 2));
        QApplication::processEvents();
    }
    // The colours the list's model gives the grid for a cell; invalid when it leaves the default.
    static QColor testo(const VarIndici &v, int r, int c)
    {
        return v.modello()->index(r, c).data(Qt::ForegroundRole).value<QColor>();
    }
    static QColor fondo(const VarIndici &v, int r, int c)
    {
        return v.modello()->index(r, c).data(Qt::BackgroundRole).value<QColor>();
    }
    // Hidden text: drawn in the colour of the cell's own background.
    static bool nascosto(const VarIndici &v, int r, int c)
    {
        // The validity check matters: a cell left at the defaults has two invalid colours, which
        // compare equal and would otherwise count as hidden.
        return testo(v, r, c).isValid() && testo(v, r, c) == fondo(v, r, c);
    }
    // The catalogue answers as the user's work in it would.
    void catalogo(bool cambiato, QString *codice = nullptr, int *azione = nullptr)
    {
        // Records what the screen asked of the catalogue before answering. The pointers are copied
        // into the handler, which runs only when the dialog opens, so the variables behind them
        // must still exist then.
        dialoghi.onModal(QStringLiteral("nivaro::GesProd"), [=](QDialog &) {
            if (codice) *codice = StatoGesProd().codProd;
            if (azione) *azione = StatoGesProd().azione;
            // This flag is what separates a changed catalogue from an untouched one: the dialog's
            // result is Rejected in both cases.
            StatoGesProd().cambiato = cambiato;
            return int(QDialog::Rejected);
        });
    }
    // The picker answers with a date, or is cancelled.
    void calendario(std::optional<QDate> scelta, int opzione = -1)
    {
        // The arguments are captured by copy because the handler runs after this function has
        // returned. An `opzione` of 0 or more clicks that period kind first; -1 leaves the kind as
        // it is.
        dialoghi.onModal(QStringLiteral("Datario"), [=](QDialog &d) {
            if (opzione >= 0)
                d.findChild<QAbstractButton *>(QStringLiteral("Option1_%1").arg(opzione))->click();
            if (!scelta) {
                d.reject();
                return d.result();
            }
            d.findChild<QCalendarWidget *>(QStringLiteral("Calendar1"))->setSelectedDate(*scelta);
            // Leaves through the dialog's own button, so the date passes through the same steps as
            // a user's choice.
            d.findChild<QPushButton *>(QStringLiteral("Cmd_esci"))->click();
            return d.result();
        });
    }

    QTemporaryDir cartella;
};

// No PeriodoVI has been written yet, so this is the opening without a setting. It behaves as kind
// 4, a free range with all six boxes enabled, and closing stores that kind.
TEST_F(VarIndiciTest, OpensOnTheLatestPricesAndTwoMonthsBeforeLargestChangeFirst)
{
    auto v = apri();
    EXPECT_EQ(data(*v, 1), "12/01/2024");
    EXPECT_EQ(data(*v, 4), "12/03/2024");
    for (int i = 1; i <= 6; ++i)
        EXPECT_TRUE(v->Txt[std::size_t(i)]->isEnabled()) << i;
    EXPECT_EQ(v->windowTitle(), "(OPER1) VARIAZIONE DEGLI INDICI   -  ");
    EXPECT_TRUE(v->tdbgVarInd->isVisible());
    EXPECT_EQ(colonna(*v, 0), (QStringList{"ABC", "DOLL", "ABX"}));
    // The changes follow from the fixture's prices: ABC (12 - 10) / 10 = 20%, DOLL (55 - 50) / 50
    // = 10%, ABX (15 - 20) / 20 = -25%. The order is by signed value, so the largest fall comes
    // last.
    EXPECT_EQ(colonna(*v, 4), (QStringList{"20,00", "10,00", "-25,00"}));
    EXPECT_EQ(v->esito().dal, kInizio);
    EXPECT_EQ(v->esito().al, kUltima);
    EXPECT_GE(v->width(), forms::twipsToPixels(9220, v.get()));
    // The first activation only lowers the flag the opening raised.
    EXPECT_EQ(v->ricostruzioni(), 1);
    EXPECT_FALSE(v->salto());
    v->reject();
    EXPECT_EQ(LeggiIni(gPathIniSvr, QStringLiteral("PARAMETRI"), QStringLiteral("PeriodoVI")), "4");
}

// The grid keeps a text in every cell and hides the ones that say nothing by painting them in the
// background colour. The checks therefore compare colours instead of looking for empty cells.
TEST_F(VarIndiciTest, TheListShowsCurrencyChangeAndCarriedDatesOnlyWhereTheyTell)
{
    auto v = apri();
    const int abc = riga(*v, "ABC"), abx = riga(*v, "ABX"), doll = riga(*v, "DOLL");
    ASSERT_GE(abc, 0);
    ASSERT_GE(abx, 0);
    ASSERT_GE(doll, 0);
    EXPECT_TRUE(nascosto(*v, abc, 3)) << "euro";
    EXPECT_FALSE(nascosto(*v, doll, 3)) << "dollars";
    EXPECT_EQ(testo(*v, abc, 4), ColoreVb(kColoreAumento));
    EXPECT_EQ(testo(*v, abx, 4), ColoreVb(kColoreCalo));
    EXPECT_EQ(testo(*v, abx, 5), ColoreVb(kColoreAltraData)) << "the start price comes from another day";
    EXPECT_NE(testo(*v, abc, 5), ColoreVb(kColoreAltraData));
    EXPECT_FALSE(nascosto(*v, abx, 7));
    // ABX has no price on 12/01, so the one from kInizio - 3 is used and column 7 tells its day.
    EXPECT_EQ(v->modello()->data(v->modello()->index(abx, 7)).toString(), "09/01/2024");
    // ABC is priced on both the start and the end day, so neither carried date, column 7 for the
    // start or column 8 for the end, is shown.
    EXPECT_TRUE(nascosto(*v, abc, 7));
    EXPECT_TRUE(nascosto(*v, abc, 8));
    EXPECT_EQ(fondo(*v, abc, 0), ColoreVb(kColoreColonneFisse));

    // "Chiusi" lists the closed product in purple.
    premi(v->optClose);
    EXPECT_EQ(colonna(*v, 0), (QStringList{"CHIUSO1"}));
    EXPECT_EQ(testo(*v, 0, 1), ColoreVb(kColoreChiuso));
    // "Valuta" with "Attivi": only the dollar fund.
    premi(v->optAttivi);
    premi(v->chkValuta);
    EXPECT_EQ(colonna(*v, 0), (QStringList{"DOLL"}));
    v->reject();
}

TEST_F(VarIndiciTest, ThePeriodSettingChoosesTheKindAndAKindPickedIsKeptOnClosing)
{
    // Written before the screen is created, because the setting is read as it opens.
    ScriviIni(gPathIniSvr, QStringLiteral("PARAMETRI"), QStringLiteral("PeriodoVI"), QStringLiteral("1"));
    {
        auto v = apri();
        // Kind 1 spans one year ending on the latest price day, both ends included: 12/03/2024
        // gives a start of 13/03/2023. The start follows from the end, so its boxes are disabled.
        EXPECT_EQ(data(*v, 1), "13/03/2023");
        EXPECT_EQ(data(*v, 4), "12/03/2024");
        EXPECT_FALSE(v->Txt[1]->isEnabled());
        // The picker: another kind, a range, and a date picked for the end.
        calendario(QDate(2024, 3, 1), 4);
        premi(v->cmdData[1]);
        EXPECT_EQ(data(*v, 4), "01/03/2024");
        EXPECT_TRUE(v->Txt[1]->isEnabled());
        EXPECT_EQ(v->esito().al, giorno(1, 3, 2024)) << "rebuilt for the new end";
        v->reject();
    }
    // The kind picked in the dialog has replaced the "1" written at the start of the test.
    EXPECT_EQ(LeggiIni(gPathIniSvr, QStringLiteral("PARAMETRI"), QStringLiteral("PeriodoVI")), "4");
}

TEST_F(VarIndiciTest, ADateButtonRebuildsOnlyWhenThePeriodChanged)
{
    auto v = apri();
    const int prima = v->ricostruzioni();
    // Picks the date already in the end boxes, so the dialog is confirmed but the period stays the
    // same.
    calendario(QDate(2024, 3, 12));
    premi(v->cmdData[1]);
    EXPECT_EQ(v->ricostruzioni(), prima) << "the same end date";
    EXPECT_FALSE(v->salto()) << "the flag raised after the picker is lowered by the activation";

    // A cancelled picker gives today.
    calendario(std::nullopt);
    premi(v->cmdData[1]);
    // The fixed clock's day differs from the 12/03 shown before, so even a cancelled picker
    // changes the period and causes one rebuild.
    EXPECT_EQ(data(*v, 4), "15/03/2024");
    EXPECT_EQ(v->ricostruzioni(), prima + 1);
    EXPECT_EQ(v->esito().al, kOggi);
    v->reject();
}

TEST_F(VarIndiciTest, DateBoxesAreCheckedAsTheyAreLeft)
{
    auto v = apri();
    // One wrong entry per row: the box typed into, the text, then the expected message, error
    // number and box that gets the focus. A bad day or month keeps the focus in its own box; a
    // date wrong as a whole, found on the year (boxes 3 and 6), sends it back to the day. With
    // "2025" in box 3 the start becomes 12/01/2025, a real date but later than both the end and
    // today.
    struct Caso {
        int box;
        const char *testo;
        const char *messaggio;
        int errore;
        int fuoco;
    } casi[] = {
        {1, "32", "GIORNO DATA INDICE ERRATO", 1, 1}, {2, "13", "MESE DATA INDICE ERRATO", 2, 2},
        {3, "2025", "DATA INDICE ERRATA", 3, 1},      {4, "32", "GIORNO FINALE ERRATO", 4, 4},
        {6, "2024", "DATA FINALE ERRATA", 6, 4}, // after 31 and 02 in the boxes before it
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.box);
        // Queued before the typing, because the message appears while the keys are still being
        // sent.
        dialoghi.answer(vb::vbOK);
        const std::size_t mostrati = dialoghi.boxes().size();
        const QString prima = v->Txt[std::size_t(c.box)]->text();
        if (c.box == 6) {
            // The focus is still in box 4 from the case before. 31 is a possible day and 02 a
            // possible month, so leaving box 4 raises nothing, and only the year box can find that
            // 31/02/2024 does not exist.
            v->Txt[4]->setText(QStringLiteral("31"));
            v->Txt[5]->setText(QStringLiteral("02"));
        }
        // Full, the box hands the focus on by itself and is checked.
        scriviBox(v->Txt[std::size_t(c.box)], QString::fromLatin1(c.testo));
        ASSERT_EQ(dialoghi.boxes().size(), mostrati + 1);
        EXPECT_EQ(dialoghi.lastBox().prompt, QString::fromLatin1(c.messaggio));
        EXPECT_TRUE(
            dialoghi.lastBox().title.endsWith(QStringLiteral(" -ERRORE N. ") + QString::number(c.errore)))
            << dialoghi.lastBox().title.toStdString();
        EXPECT_EQ(QApplication::focusWidget(), v->Txt[std::size_t(c.fuoco)]);
        // Puts the valid text back so the next case has a single error. The day and month changed
        // for the last case are restored after the loop.
        v->Txt[std::size_t(c.box)]->setText(prima);
    }
    v->Txt[4]->setText(QStringLiteral("12"));
    v->Txt[5]->setText(QStringLiteral("03"));
    const std::size_t mostrati = dialoghi.boxes().size();

    // An empty end date is accepted; the rebuild hides the list.
    for (int i = 4; i <= 6; ++i)
        v->Txt[std::size_t(i)]->clear();
    // Puts the focus in an empty box, so that pressing the button leaves it and its check has to
    // accept the empty date.
    fuoco(v->Txt[6]);
    premi(v->cmdVariaz);
    EXPECT_EQ(dialoghi.boxes().size(), mostrati);
    EXPECT_FALSE(v->tdbgVarInd->isVisible());
    v->reject();
}

TEST_F(VarIndiciTest, KeysMoveAmongTheDateBoxesAndF2ClosesTheSearchFirst)
{
    auto v = apri();
    fuoco(v->Txt[1]);
    tasto(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), v->Txt[2]) << "Enter";
    fuoco(v->Txt[1]);
    tasto(Qt::Key_Up);
    // The date boxes form a ring for Up: from the first it goes to the last.
    EXPECT_EQ(QApplication::focusWidget(), v->Txt[6]) << "Up from the start day";
    tasto(Qt::Key_Down);
    EXPECT_NE(QApplication::focusWidget(), v->Txt[6]) << "Down from the end year acts as Tab";

    fuoco(v->tdbgVarInd->splitView(0));
    tasto(Qt::Key_F4);
    ASSERT_TRUE(v->pctRicerca->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), v->Txt[7]);
    QTest::keyClicks(v->Txt[7], QStringLiteral("ab"));
    EXPECT_EQ(v->Txt[7]->text(), "AB");
    // Both ABC and ABX begin with "AB"; the search stops on ABC, which comes first in the list's
    // present order.
    EXPECT_EQ(v->tdbgVarInd->row(), riga(*v, "ABC"));
    // The same key has two effects in turn: with the search panel open it closes only the panel,
    // and the next press closes the screen. That is why this test ends without reject().
    tasto(Qt::Key_F2);
    EXPECT_FALSE(v->pctRicerca->isVisible());
    EXPECT_TRUE(v->isVisible());
    tasto(Qt::Key_F2);
    EXPECT_FALSE(v->isVisible());
}

// "Valuta" and "Attivi"/"Chiusi" only choose what the list shows: changed, then "&USCITA", nothing
// is asked.
TEST_F(VarIndiciTest, TheListChoicesAreNoWorkToConfirm)
{
    // Every case opens a new screen with its own controls, so the table holds functions that fetch
    // the control from a given screen, not pointers to controls.
    const struct {
        const char *nome;
        QAbstractButton *(*scelta)(VarIndici &);
    } casi[] = {{"Valuta", [](VarIndici &v) -> QAbstractButton * { return v.chkValuta; }},
                {"Chiusi", [](VarIndici &v) -> QAbstractButton * { return v.optClose; }}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        auto v = apri();
        QAbstractButton *scelta = c.scelta(*v);
        QTest::mouseClick(scelta, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_TRUE(scelta->isChecked());
        QTest::mouseClick(v->Cmdc, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_FALSE(v->isVisible());
    }
    // No answer was queued for either case, and the count covers both exits together.
    EXPECT_TRUE(dialoghi.boxes().empty());
}

TEST_F(VarIndiciTest, DialogsRebuildTheListOnlyWhenTheyMayHaveChangedIt)
{
    // Registers a plain screen under this name, so the button opens a dialog that the handler
    // below can answer.
    Schermi().registra(Schermo::GesTipEC,
                       [](QWidget *genitore) { return new Schermata(QStringLiteral("GesTipEC"), genitore); });
    esegui(QStringLiteral("INSERT INTO TabTipoEC (Codice, Categoria) VALUES ('LIQ', 'LIQUIDITA')"));
    auto v = apri();
    const int prima = v->ricostruzioni();

    // "&CATEGORIE": the list type chosen applies from the next "&ESEGUI".
    int slot = 0;
    dialoghi.onModal(QStringLiteral("GesTipEC"), [&](QDialog &) {
        // The screen tells the dialog which slot of gTipoEC to fill through gParametro. It must be
        // back at 0 afterwards, or the next dialog to read it would find a stale slot number.
        slot = gParametro;
        gTipoEC[10] = QStringLiteral("LIQ");
        return int(QDialog::Accepted);
    });
    premi(v->cmdCateg);
    EXPECT_EQ(slot, 10);
    EXPECT_EQ(gParametro, 0);
    EXPECT_EQ(v->ricostruzioni(), prima);
    EXPECT_EQ(colonna(*v, 0), (QStringList{"ABC", "DOLL", "ABX"}));
    EXPECT_TRUE(v->windowTitle().endsWith(QStringLiteral("-  "))) << "the caption keeps the opening's type";

    dialoghi.onModal(QStringLiteral("nivaro::GesCambi"), [](QDialog &) {
        EXPECT_EQ(gModoCambi, 2);
        return int(QDialog::Rejected);
    });
    v->Mu_Appl[1]->trigger();
    EXPECT_EQ(v->ricostruzioni(), prima) << "&Valute";

    int azione = -1;
    catalogo(false, nullptr, &azione);
    v->Mu_Appl[0]->trigger();
    EXPECT_EQ(azione, 1);
    EXPECT_EQ(v->ricostruzioni(), prima) << "&Prodotti left from the product card";
    catalogo(true);
    v->Mu_Appl[0]->trigger();
    EXPECT_EQ(v->ricostruzioni(), prima + 1) << "&Prodotti, the catalogue changed";
    // This rebuild is the first since LIQ was chosen, so it is also the first to apply it.
    EXPECT_TRUE(colonna(*v, 0).isEmpty()) << "the new list type's categories hold no priced product";

    // Clears the list type and rebuilds, since the double clicks below need ABX back in the list.
    // That rebuild is counted too, so a new starting count is taken.
    gTipoEC[10] = QString();
    premi(v->cmdVariaz);
    const int dopo = v->ricostruzioni();
    QString codice;
    catalogo(false, &codice, &azione);
    doppioClic(*v, riga(*v, "ABX"), 1);
    // The action tells the catalogue how it is being opened: 3 with a product code from a row,
    // against 1 from the menu.
    EXPECT_EQ(azione, 3);
    EXPECT_EQ(codice, "ABX");
    EXPECT_EQ(v->ricostruzioni(), dopo);
    catalogo(true);
    doppioClic(*v, riga(*v, "ABX"), 0);
    EXPECT_EQ(v->ricostruzioni(), dopo + 1);
    v->reject();
    // The registry outlives the test, so the entry made above is taken out again.
    Schermi().registra(Schermo::GesTipEC, {});
}

// The button alone sets the direction, left ascending and right descending. A second left press on
// the same heading keeps the order and does not reverse it.
TEST_F(VarIndiciTest, HeadingsSortOnceByButtonAwayFromTheEdges)
{
    auto v = apri();
    intestazione(*v, 0, Qt::LeftButton);
    EXPECT_EQ(colonna(*v, 0), (QStringList{"ABC", "ABX", "DOLL"}));
    const int prima = v->ricostruzioni();
    intestazione(*v, 0, Qt::LeftButton);
    EXPECT_EQ(colonna(*v, 0), (QStringList{"ABC", "ABX", "DOLL"}));
    intestazione(*v, 0, Qt::RightButton);
    EXPECT_EQ(colonna(*v, 0), (QStringList{"DOLL", "ABX", "ABC"}));
    EXPECT_EQ(v->ricostruzioni(), prima) << "sorting reads the list, it does not rebuild it";
    // Within 100 twips of an edge: no sort.
    intestazione(*v, 4, Qt::LeftButton, forms::twipsToPixels(50, v.get()));
    EXPECT_EQ(colonna(*v, 0), (QStringList{"DOLL", "ABX", "ABC"}));
    // The same heading pressed in its middle does sort, ascending by change: -25, 10, 20. This
    // shows that the press above was ignored for its position and not for its column.
    intestazione(*v, 4, Qt::LeftButton);
    EXPECT_EQ(colonna(*v, 0), (QStringList{"ABX", "DOLL", "ABC"}));
    v->reject();
}

TEST_F(VarIndiciTest, ClicksOnRowsSelectOrOfferThePopUp)
{
    auto v = apri();
    const int abx = riga(*v, "ABX");
    clic(*v, abx, 2);
    EXPECT_EQ(v->tdbgVarInd->row(), abx);
    EXPECT_EQ(v->codiceCorrente(), "ABX");
    EXPECT_FALSE(v->Mp_popup->isVisible());
    // The right click moves the current row as well, from ABX to DOLL, and the menu texts are
    // filled in from the new row.
    clic(*v, riga(*v, "DOLL"), 3, Qt::RightButton);
    EXPECT_TRUE(v->Mp_popup->isVisible());
    EXPECT_EQ(v->Mu_PerProd->text(), "&Indici del prodotto  'DOLL'");
    EXPECT_EQ(v->Mu_StatProd->text(), "&Statistiche del prodotto  'DOLL'");
    v->Mp_popup->hide();

    // "&Statistiche" starts the statistics program for the row's product.
    QTemporaryDir programma;
    const QString primaCartella = shell::programFolder();
    shell::setProgramFolder(programma.path());
    QFile eseguibile(QDir(programma.path()).filePath(kProgrammaStatistiche));
    ASSERT_TRUE(eseguibile.open(QIODevice::WriteOnly));
    eseguibile.close();
    // An empty file with the owner's execute permission serves as the program. The launcher object
    // records the call, which is what the checks below read.
    eseguibile.setPermissions(eseguibile.permissions() | QFileDevice::ExeOwner);
    testsupport::FakeLauncher avvio;
    v->Mu_StatProd->trigger();
    // Put back before the assertions that follow: a failed ASSERT returns from the test at once
    // and would leave the changed folder to later tests.
    shell::setProgramFolder(primaCartella);
    ASSERT_EQ(avvio.calls.size(), 1u);
    EXPECT_EQ(avvio.calls[0].program, eseguibile.fileName());
    ASSERT_EQ(avvio.calls[0].arguments.size(), 1);
    EXPECT_TRUE(avvio.calls[0].arguments[0].endsWith("|DOLL|")) << avvio.calls[0].arguments[0];
    v->reject();
}

TEST_F(VarIndiciTest, PerProdottoShowsTheRowsProductHistoryUntilTheNextClickOnTheList)
{
    auto v = apri();
    v->Mu_PerProd->trigger();
    EXPECT_FALSE(v->Picture2->isVisible()) << "no current product";

    // ABC's order row and manual price are never listed.
    prezzo("ABC", vb::kFirstDay, 1);
    prezzo("ABC", vb::kLastDay, 13);
    // The right click makes ABC the current product; the menu action then works on that row.
    clic(*v, riga(*v, "ABC"), 3, Qt::RightButton);
    ASSERT_TRUE(v->Mp_popup->isVisible());
    v->Mp_popup->hide();
    v->Mu_PerProd->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(v->Picture2->isVisible());
    EXPECT_TRUE(v->Picture2->geometry().intersects(v->tdbgVarInd->geometry())) << "over the list";
    EXPECT_EQ(v->Picture2->lbProdDes->text(), " ABC - FONDO ALFA");
    const QStringList recenti{"12/03/2024 12,00 EUR 12,00", "12/01/2024 10,00 EUR 10,00"};
    EXPECT_EQ(righeStoria(*v->Picture2), recenti);

    // The same pairing as the list: left ascending, right descending.
    intestazioneStoria(*v->Picture2, 2, Qt::LeftButton);
    EXPECT_EQ(righeStoria(*v->Picture2), (QStringList{recenti[1], recenti[0]}));
    intestazioneStoria(*v->Picture2, 2, Qt::RightButton);
    EXPECT_EQ(righeStoria(*v->Picture2), recenti);

    testsupport::FakeLauncher avvio;
    premi(v->Picture2->cmdExcel);
    QFile f(FileEsportazione(QStringLiteral("IndXProd")));
    EXPECT_TRUE(nellaProva(f));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file carries plain numbers, 12 where the screen shows 12,00. Each line ends with a
    // semicolon and CRLF, and the rows keep the order last sorted on screen.
    EXPECT_EQ(QString::fromLatin1(f.readAll()),
              "DATA;INDICE;MON;INDICE MON;\r\n12/03/2024;12;EUR;12;\r\n12/01/2024;10;EUR;10;\r\n");
    EXPECT_EQ(avvio.calls.size(), 1u);

    // A click on the list hides it; "&USCITA" too.
    clic(*v, riga(*v, "DOLL"), 1);
    EXPECT_FALSE(v->Picture2->isVisible());
    v->Mu_PerProd->trigger();
    // The click that hid the history also made DOLL current, so opening it again shows the other
    // product.
    EXPECT_EQ(v->Picture2->lbProdDes->text(), " DOLL - FONDO DOLLARO");
    ASSERT_TRUE(v->Picture2->isVisible());
    premi(v->Picture2->CmdT);
    EXPECT_FALSE(v->Picture2->isVisible());
    v->reject();
}

TEST_F(VarIndiciTest, DoubleClicksOnTheDatesMoveThePeriodToThem)
{
    auto v = apri();
    // ABX's start price is three days older: the start moves there.
    doppioClic(*v, riga(*v, "ABX"), 7);
    EXPECT_EQ(data(*v, 1), "09/01/2024");
    EXPECT_EQ(v->esito().dal, kInizio - 3);
    EXPECT_NE(testo(*v, riga(*v, "ABX"), 5), ColoreVb(kColoreAltraData)) << "no longer carried";
    // The start is now 09/01 and ABC's first price is from 12/01, so ABC's start price is the one
    // from another day. The two products have changed places.
    EXPECT_EQ(testo(*v, riga(*v, "ABC"), 5), ColoreVb(kColoreAltraData)) << "its first price is later now";

    // A row valued on the start itself writes the same date again and rebuilds.
    const int prima = v->ricostruzioni();
    doppioClic(*v, riga(*v, "ABX"), 7);
    EXPECT_EQ(data(*v, 1), "09/01/2024");
    // Unlike the date button, which skips the rebuild when the period is unchanged, a double click
    // on a date rebuilds even for the same date.
    EXPECT_EQ(v->ricostruzioni(), prima + 1);

    // "% VAR" does nothing.
    doppioClic(*v, 0, 4);
    EXPECT_EQ(v->ricostruzioni(), prima + 1);
    EXPECT_TRUE(dialoghi.modalsShown().empty());
    v->reject();
}

TEST_F(VarIndiciTest, ACategoryDoubleClickOpensTheCategoryListOnIt)
{
    Schermi().registra(Schermo::GesCategorie, [](QWidget *genitore) {
        return new Schermata(QStringLiteral("GesCategorie"), genitore);
    });
    auto v = apri();
    const int prima = v->ricostruzioni();
    QString cercata;
    dialoghi.onModal(QStringLiteral("GesCategorie"), [&](QDialog &) {
        // The category of the clicked row reaches the dialog through this global, so it is read
        // while the dialog is open.
        cercata = gCodiceScelto;
        return int(QDialog::Rejected);
    });
    doppioClic(*v, riga(*v, "DOLL"), 2);
    EXPECT_EQ(cercata, "AZIONARI");
    EXPECT_EQ(v->ricostruzioni(), prima + 1) << "the activation afterwards rebuilds";
    v->reject();
    Schermi().registra(Schermo::GesCategorie, {});
}

TEST_F(VarIndiciTest, TheExportWritesTheListInItsOrder)
{
    // Created before the export, which launches a program once the file is written; the call is
    // counted at the end.
    testsupport::FakeLauncher launcher;
    auto v = apri();
    premi(v->CmdExp);
    QFile f(FileEsportazione(QStringLiteral("VarIndici")));
    EXPECT_TRUE(nellaProva(f));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList righe =
        QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // The heading line plus the three open products, largest change first, so ABC follows the
    // heading and ABX closes the file.
    ASSERT_EQ(righe.size(), 4);
    EXPECT_TRUE(righe[0].startsWith(QStringLiteral("CODICE;DESCRIZIONE;CATEGORIA")))
        << righe[0].toStdString();
    EXPECT_TRUE(righe[1].startsWith(QStringLiteral("ABC;"))) << righe[1].toStdString();
    EXPECT_TRUE(righe[3].startsWith(QStringLiteral("ABX;"))) << righe[3].toStdString();
    EXPECT_EQ(launcher.calls.size(), 1u);
    v->reject();
}

TEST_F(VarIndiciTest, TheScreenSnapsBackToItsMinimumWidth)
{
    auto v = apri();
    // 5000 twips is well under the 9220 minimum. The screen corrects the width in response to the
    // resize, so events are processed before measuring.
    v->resize(forms::twipsToPixels(5000, v.get()), v->height());
    QApplication::processEvents();
    EXPECT_EQ(v->width(), forms::twipsToPixels(9220, v.get()));
    v->reject();
}

} // namespace

// "&Prodotti" with the real catalogue: a listed product deleted there (Yes, Yes) or renamed
// ("&CONFERMA"), then another product's detail opened and left by its "&USCITA", then the catalogue
// left. The list is built again, whatever that last "&USCITA" reported: it never shows a product
// gone or a name no longer the product's.
TEST_F(VarIndiciTest, TheListAfterTheCatalogueShowsWhatTheCatalogueWrote)
{
    const struct {
        const char *nome;
        bool cancella;
    } casi[] = {{"DOLL deleted", true}, {"ABX renamed", false}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        auto v = apri();
        // Both cases run on the same database: DOLL, deleted by the first, is already missing when
        // the second opens its screen.
        ASSERT_EQ(colonna(*v, 0),
                  c.cancella ? (QStringList{"ABC", "DOLL", "ABX"}) : (QStringList{"ABC", "ABX"}));
        // Only prepares the steps; they run inside the modal catalogue that the menu action below
        // opens. An ASSERT failing in here leaves just this lambda, not the whole test.
        guidaCatalogo([&](GesProd &g) {
            const auto dettaglio = [&g](const QString &codice) { apriDettaglio(g, codice); };
            if (c.cancella) {
                dettaglio(QStringLiteral("DOLL"));
                ASSERT_TRUE(g.inDettaglio());
                // Two confirmations are asked before a deletion, and both answers must be waiting
                // when the button is pressed.
                dialoghi.answer(vb::vbYes);
                dialoghi.answer(vb::vbYes);
                premi(g.CmdT[2]);
            } else {
                dettaglio(QStringLiteral("ABX"));
                ASSERT_TRUE(g.inDettaglio());
                scrivi(g.Des2, QStringLiteral("FONDO GAMMA NUOVO"));
                premi(g.CmdT[0]);
            }
            EXPECT_FALSE(g.inDettaglio());
            dettaglio(QStringLiteral("ABC"));
            ASSERT_TRUE(g.inDettaglio());
            premi(g.CmdT[1]);
            EXPECT_FALSE(g.inDettaglio());
            // Leaves the catalogue itself, which lets the menu action return to the list.
            premi(g.cmdRt[2]);
        });
        v->Mu_Appl[0]->trigger();
        QApplication::processEvents();
        if (c.cancella) {
            // Checks first that the catalogue really wrote the change; without that, the
            // comparison of the list would prove nothing.
            ASSERT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM TabProdotti WHERE Codice = 'DOLL'")), 0);
            EXPECT_EQ(colonna(*v, 0), (QStringList{"ABC", "ABX"}));
        } else {
            ASSERT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM TabProdotti WHERE Descrizione = "
                                           "'FONDO GAMMA NUOVO'")),
                      1);
            // value() gives an empty string for row -1, so a missing ABX fails the comparison and
            // does not index out of range.
            EXPECT_EQ(colonna(*v, 1).value(riga(*v, "ABX")).trimmed(), "FONDO GAMMA NUOVO");
        }
        v->reject();
    }
}
