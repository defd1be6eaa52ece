// The locality search as its callers and its user drive it: what opening and typing list, the
// three values handed back by each way out (taken rows, the first row taken on leaving the search
// box, the ways out that take nothing) and the screen that closes when LOCALITA cannot be opened.
#include "clients/GesLocalita.h"
#include "clients/SchermiClienti.h"
#include "data/AmbienteDati.h"
#include "data/DataBase.h"
#include "platform/grid/TextGrid.h"
#include "platform/vb/Strings.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"
#include "ui/RegistroSchermi.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <functional>

using namespace nivaro;

namespace
{

// Drives a real GesLocalita screen with mouse and key events over a small LOCALITA table rebuilt
// before each test. Data goes in and out through three globals: apriSchermo fills them as a caller
// would, the events act on the screen, and valori() reads them back. The listed rows are read from
// Grid1, where row 0 is the header, row 1 is blank and the localities start at row 2. The key
// helper sends to whatever holds the focus, so the order of clicks and keys inside a test matters.
class GesLocalitaTest : public testdati::AmbienteDati
{
  public: // the scripted cases of a table drive it from their lambdas
    void SetUp() override
    {
        AmbienteDati::SetUp();
        apri();
        dati(QStringLiteral("DELETE FROM LOCALITA"));
        // Inserted out of alphabetical order, so the sorted lists the tests expect cannot come
        // from insertion order.
        for (const char *nome : {"ROMA", "ROMAGNANO SESIA", "ROCCA DI PAPA", "RIMINI", "MILANO"})
            localita(QString::fromLatin1(nome), QStringLiteral("00100"), QStringLiteral("RM"));
        // The three MONZA rows differ only in CAP and province, so the values handed back show
        // which one was taken: grid row 2 is 20900, row 3 is 20901, row 4 is 20902.
        localita(QStringLiteral("MONZA"), QStringLiteral("20900"), QStringLiteral("MB"));
        localita(QStringLiteral("MONZA"), QStringLiteral("20901"), QStringLiteral("MI"));
        localita(QStringLiteral("MONZA"), QStringLiteral("20902"), QStringLiteral("MX"));
        localita(QStringLiteral("MONTE SENZA CAP"), QStringLiteral(" "), QStringLiteral(" "));
        RegistraSchermiClienti();
    }
    void TearDown() override
    {
        // The screen is destroyed before the base fixture is torn down, so it does not outlive
        // what the base set up.
        schermo.reset();
        AmbienteDati::TearDown();
    }
    void dati(const QString &sql, const dao::Params &params = {}) { gDbDati.execute(sql, params, true); }
    // Region and prefix are the same for every row; only name, CAP and province vary, and the
    // parameters must keep that order to match the placeholders.
    void localita(const QString &nome, const QString &cap, const QString &prov)
    {
        dati(QStringLiteral(
                 "INSERT INTO LOCALITA (LocLocalita, LocCAP, LocRegione, LocProvincia, LocPrefisso) "
                 "VALUES (?, ?, 'LAZ', ?, '06')"),
             {nome, cap, prov});
    }
    // As a caller: the text typed so far in, what the other two values held before.
    void apriSchermo(const QString &testo)
    {
        gCodLocalita = testo;
        // PRIMA and XX match no row of the table, so finding them afterwards proves that nothing
        // was taken.
        gCapLocalita = QStringLiteral("PRIMA");
        gProvLocalita = QStringLiteral("XX");
        // The cast is unchecked and relies on the registry building a GesLocalita for this key.
        // The fixture owns the result, and any earlier screen is deleted only after the new one
        // has been created.
        schermo.reset(static_cast<GesLocalita *>(Schermi().crea(Schermo::GesLocalita)));
        schermo->show();
        // A screen that failed to load is on its way out and would not become active, so the wait
        // is skipped and the test checks the outcome itself.
        if (!schermo->caricata()) return;
        schermo->activateWindow();
        // Key events depend on an active window with a focused widget. A failed assertion here
        // leaves only this helper, not the calling test.
        ASSERT_TRUE(QTest::qWaitForWindowActive(schermo.get()));
        QApplication::processEvents();
    }
    // The listed names under the header and the blank row, trimmed.
    QStringList nomi() const
    {
        QStringList n;
        // When nothing is listed Rows() is 2 and the result is empty. Cells are padded with
        // blanks, hence the trim.
        for (int r = 2; r < schermo->Grid1->Rows(); ++r)
            n << vb::Trim(schermo->Grid1->TextMatrix(r, 0));
        return n;
    }
    QStringList valori() const { return {gCodLocalita, gCapLocalita, gProvLocalita}; }
    void clicca(QWidget *w, QPoint dove = {})
    {
        // A null point means the centre of the widget. QPoint(0, 0) is null too, so the top left
        // corner cannot be asked for.
        QTest::mouseClick(w, Qt::LeftButton, {}, dove.isNull() ? w->rect().center() : dove);
        QApplication::processEvents();
    }
    void clickRiga(int riga)
    {
        // cellRect is in viewport coordinates, so the click goes to the viewport rather than to
        // the grid itself.
        clicca(schermo->Grid1->viewport(), schermo->Grid1->cellRect(riga, 0).center());
        ASSERT_EQ(schermo->Grid1->Row(), riga);
    }
    void tasto(Qt::Key k, Qt::KeyboardModifiers modificatori = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), k, modificatori);
        QApplication::processEvents();
    }

    // Holds the answers to message boxes, queued before the screen opens. Declared before schermo,
    // so it is destroyed after it.
    testsupport::ScriptedDialogs box;
    std::unique_ptr<GesLocalita> schermo;
};

TEST_F(GesLocalitaTest, AperturaEDigitazione)
{
    apriSchermo(QStringLiteral("ROMA"));
    EXPECT_EQ(schermo->windowTitle(), "Ricerca Localita'");
    EXPECT_EQ(schermo->CodTab->maxLength(), 50);
    EXPECT_EQ(schermo->CodTab->text(), "ROMA");
    EXPECT_EQ(schermo->CodTab->selectedText(), "ROMA");
    // The text matches as a prefix: ROMAGNANO SESIA is listed along with ROMA, while ROCCA DI PAPA
    // is not.
    EXPECT_EQ(nomi(), (QStringList{"ROMA", "ROMAGNANO SESIA"}));
    EXPECT_EQ(schermo->Grid1->TextMatrix(0, 1), " CAP ");
    EXPECT_EQ(schermo->Grid1->TextMatrix(2, 4), "06   ");
    EXPECT_TRUE(schermo->cmdRt[1]->isVisible());

    // Typed letters are upper-cased; one character keeps the list, two search again.
    schermo->CodTab->clear();
    EXPECT_EQ(nomi(), (QStringList{"ROMA", "ROMAGNANO SESIA"}));
    QTest::keyClicks(schermo->CodTab, QStringLiteral("r"));
    EXPECT_EQ(nomi(), (QStringList{"ROMA", "ROMAGNANO SESIA"}));
    QTest::keyClicks(schermo->CodTab, QStringLiteral("o"));
    EXPECT_EQ(schermo->CodTab->text(), "RO");
    EXPECT_EQ(nomi(), (QStringList{"ROCCA DI PAPA", "ROMA", "ROMAGNANO SESIA"}));
    // Back to the single character R, so the list found for RO stays as it was.
    QTest::keyClick(schermo->CodTab, Qt::Key_Backspace);
    EXPECT_EQ(nomi(), (QStringList{"ROCCA DI PAPA", "ROMA", "ROMAGNANO SESIA"}));
    // The percent sign is searched for literally. As a wildcard, R% would have listed the four
    // names that begin with R.
    QTest::keyClicks(schermo->CodTab, QStringLiteral("%"));
    EXPECT_EQ(nomi(), QStringList{});
    EXPECT_FALSE(schermo->cmdRt[1]->isVisible());
    // A typed wildcard keeps its meaning: "R*" is every name that begins with R.
    QTest::keyClick(schermo->CodTab, Qt::Key_Backspace);
    QTest::keyClicks(schermo->CodTab, QStringLiteral("*"));
    EXPECT_EQ(nomi(), (QStringList{"RIMINI", "ROCCA DI PAPA", "ROMA", "ROMAGNANO SESIA"}));
    QTest::keyClicks(schermo->CodTab, QStringLiteral("i"));
    EXPECT_EQ(schermo->CodTab->text(), "R*I");
    EXPECT_EQ(nomi(), (QStringList{"RIMINI", "ROCCA DI PAPA", "ROMAGNANO SESIA"}));
    EXPECT_TRUE(schermo->cmdRt[1]->isVisible());
    EXPECT_EQ(valori(), (QStringList{"ROMA", "PRIMA", "XX"})); // nothing taken while typing
}

TEST_F(GesLocalitaTest, AperturaSenzaTestoMostraSoloIntestazioneERigaVuota)
{
    apriSchermo(QString());
    EXPECT_EQ(schermo->Grid1->Rows(), 2);
    EXPECT_EQ(schermo->Grid1->TextMatrix(0, 0), "Localita'");
    EXPECT_EQ(vb::Trim(schermo->Grid1->TextMatrix(1, 0)), "");
    EXPECT_FALSE(schermo->cmdRt[1]->isVisible());
    // With no locality listed the list sends the focus back.
    schermo->Grid1->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(schermo->CodTab->hasFocus());
}

// Each case opens a fresh screen on its own text, runs its actions, then compares the three
// globals and whether the screen is still open.
TEST_F(GesLocalitaTest, ValoriRestituitiDaOgniUscita)
{
    using Azioni = std::function<void(GesLocalitaTest &)>;
    struct Caso {
        const char *nome;
        const char *testo;
        Azioni azioni;
        // In the order of valori(): name, CAP, province.
        QStringList attesi;
        bool aperta;
    };
    // The globals just as apriSchermo leaves them for MONZA; a case that expects these took no
    // row.
    const QStringList prima{"MONZA", "PRIMA", "XX"};
    const std::vector<Caso> casi{
        {"la seconda di tre righe confermata",
         "MONZA",
         [](GesLocalitaTest &t) {
             t.clickRiga(3);
             t.clicca(t.schermo->cmdRt[0]);
         },
         {"MONZA", "20901", "MI"},
         false},
        {"doppio clic su una riga",
         "MONZA",
         [](GesLocalitaTest &t) {
             t.clickRiga(4);
             QWidget *vista = t.schermo->Grid1->viewport();
             const QPointF punto = t.schermo->Grid1->cellRect(4, 0).center();
             // Only the double click event itself is built by hand; the plain click before it has
             // already made row 4 the current one.
             QMouseEvent doppio(QEvent::MouseButtonDblClick, punto, vista->mapToGlobal(punto), Qt::LeftButton,
                                Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(vista, &doppio);
             QApplication::processEvents();
         },
         {"MONZA", "20902", "MX"},
         false},
        {"Tab fuori dalla casella prende la prima",
         "MONZA",
         [](GesLocalitaTest &t) { t.tasto(Qt::Key_Tab); },
         {"MONZA", "20900", "MB"},
         true},
        {"Invio fuori dalla casella prende la prima e USCITA la lascia",
         "MONZA",
         [](GesLocalitaTest &t) {
             t.tasto(Qt::Key_Return);
             EXPECT_TRUE(t.schermo->isVisible());
             // The focus has already left the search box, and closing this way does not put back
             // the earlier values: the row taken by Invio stays.
             t.clicca(t.schermo->cmdRt[2]);
         },
         {"MONZA", "20900", "MB"},
         false},
        {"USCITA col mouse dalla casella non prende nulla", "MONZA",
         [](GesLocalitaTest &t) { t.clicca(t.schermo->cmdRt[2]); }, prima, false},
        {"F2 nella casella prende la prima e chiude",
         "MONZA",
         [](GesLocalitaTest &t) { t.tasto(Qt::Key_F2); },
         {"MONZA", "20900", "MB"},
         false},
        {"F2 nell'elenco non fa nulla", "MONZA",
         [](GesLocalitaTest &t) {
             // Clicking into the list leaves the search box without taking the first row, which is
             // why this case can still expect the starting values.
             t.clickRiga(3);
             t.tasto(Qt::Key_F2);
         },
         prima, true},
        // The screen has no shared keys: the forced end is not offered, from the box or the list.
        {"Ctrl+Alt+F2 nella casella non fa nulla", "MONZA",
         [](GesLocalitaTest &t) { t.tasto(Qt::Key_F2, Qt::ControlModifier | Qt::AltModifier); }, prima, true},
        {"Ctrl+Alt+F2 nell'elenco non fa nulla", "MONZA",
         [](GesLocalitaTest &t) {
             t.clickRiga(3);
             t.tasto(Qt::Key_F2, Qt::ControlModifier | Qt::AltModifier);
         },
         prima, true},
        {"Invio sulla riga vuota non fa nulla", "MONZA",
         [](GesLocalitaTest &t) {
             t.clickRiga(1);
             t.tasto(Qt::Key_Return);
         },
         prima, true},
        {"Invio su una riga dell'elenco la prende e chiude",
         "MONZA",
         [](GesLocalitaTest &t) {
             // Unlike Invio in the search box, which takes the first row and stays open, here it
             // takes the current row, the third MONZA, and closes.
             t.clickRiga(4);
             t.tasto(Qt::Key_Return);
         },
         {"MONZA", "20902", "MX"},
         false},
        {"CONFERMA sulla riga vuota non fa nulla", "MONZA",
         [](GesLocalitaTest &t) {
             t.clickRiga(3);
             // Moves the current row off the one just clicked, showing that CONFERMA goes by the
             // current row and not by the last click.
             t.schermo->Grid1->setRow(1);
             t.clicca(t.schermo->cmdRt[0]);
         },
         prima, true},
        {"una localita' senza CAP si prende con uno spazio",
         "MONTE",
         [](GesLocalitaTest &t) {
             // MONTE lists a single name, so it sits on row 2.
             t.clickRiga(2);
             // The cell shows five blanks but a single space is handed back, so the padded cell
             // text is not returned as it stands.
             EXPECT_EQ(t.schermo->Grid1->TextMatrix(2, 1), "     ");
             t.clicca(t.schermo->cmdRt[0]);
         },
         {"MONTE SENZA CAP", " ", " "},
         false},
        // Pressing a button other than "&USCITA" leaves the search box: the first row is taken.
        {"X SELEZIONA porta all'elenco, X RICERCA alla casella",
         "MONZA",
         [](GesLocalitaTest &t) {
             t.clicca(t.schermo->cmdRt[1]);
             EXPECT_TRUE(t.schermo->Grid1->hasFocus());
             EXPECT_EQ(t.schermo->cmdRt[1]->text(), "&X RICERCA");
             t.clicca(t.schermo->cmdRt[1]);
             EXPECT_TRUE(t.schermo->CodTab->hasFocus());
             EXPECT_EQ(t.schermo->cmdRt[1]->text(), "&X SELEZIONA");
         },
         {"MONZA", "20900", "MB"},
         true},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        apriSchermo(QString::fromUtf8(c.testo));
        ASSERT_TRUE(schermo->caricata());
        c.azioni(*this);
        QApplication::processEvents();
        EXPECT_EQ(valori(), c.attesi);
        EXPECT_EQ(schermo->isVisible(), c.aperta);
        // Destroyed here so that the next case does not create its screen while this one still
        // exists.
        schermo.reset();
    }
}

TEST_F(GesLocalitaTest, SenzaTabellaSiChiudeSubitoELasciaIValori)
{
    dati(QStringLiteral("DROP TABLE LOCALITA"));
    // Two answers for two failed attempts: the first box is answered with a retry, which fails
    // again because the table is gone, and the second gives up.
    box.answer(vb::vbRetry);
    box.answer(vb::vbCancel);
    apriSchermo(QStringLiteral("ROMA"));
    ASSERT_EQ(box.boxes().size(), 2u);
    EXPECT_EQ(box.lastBox().title, "ERRORE IN APERTURA TABELLA LOCALITA'");
    EXPECT_TRUE(box.lastBox().prompt.contains(": ")) << box.lastBox().prompt;
    EXPECT_EQ(gModoTabella, 99);
    EXPECT_FALSE(schermo->caricata());
    // Waits for the screen to disappear, since it may still be visible when apriSchermo returns.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !schermo->isVisible(); }));
    EXPECT_EQ(valori(), (QStringList{"ROMA", "PRIMA", "XX"}));
}

} // namespace
