// The exchange-rate screen as its user drives it: the rates at the date of the boxes, typing and
// confirming them, the refused texts, the question before typed rates are dropped, the date
// boxes' checks, the order by dragging, picking in mode 3, and the export.
#include "AmbienteProdotti.h"
#include "support/AltroOperatore.h"
#include "support/FakeLauncher.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"

#include "platform/forms/Twips.h"
#include "platform/grid/DataGrid.h"
#include "platform/shell/System.h"
#include "platform/vb/Date.h"
#include "products/GesCambi.h"
#include "reports/EsportaExcel.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <optional>

using namespace nivaro;
using testdati::giorno;

namespace
{

constexpr long D = 45366; // 15/03/2024

class GesCambiTest : public AmbienteProdotti
{
  protected:
    void SetUp() override
    {
        AmbienteProdotti::SetUp();
        // The program runs in Italian: "." typed in a rate becomes the decimal comma.
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        esegui(QStringLiteral("DELETE FROM TabNazioni"));
        esegui(QStringLiteral("DELETE FROM TabCambi"));
        // AAA and BBB sort together in TabCambi: BBB has no rate, AAA only an older one.
        esegui(QStringLiteral("INSERT INTO TabNazioni (Codice, Descrizione, TipoNaz, GesCmb) VALUES "
                              "('AAA', 'VALUTA A', 'N', 1), ('BBB', 'VALUTA B', 'N', 2), "
                              "('CHF', 'FRANCO SVIZZERO', 'N', 3), ('DEM', 'MARCO TEDESCO', 'S', 4), "
                              "('GBP', 'STERLINA', 'N', 5), ('USD', 'DOLLARO', 'N', 6)"));
        cambio("AAA", D - 10, 1.1);
        cambio("CHF", D, 0.95);
        cambio("DEM", giorno(1, 1, 1999), 1.95583);
        cambio("GBP", D - 1, 0.85);
        cambio("USD", D + 1, 1.09); // the day after is never the rate of the day
        gCodiceScelto.clear();
    }

    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        AmbienteProdotti::TearDown();
    }

    void cambio(const char *moneta, long giorno, double valore)
    {
        esegui(QStringLiteral("INSERT INTO TabCambi (CmbMoneta, CmbData, CmbValore) VALUES (?, ?, ?)"),
               {QString::fromLatin1(moneta), static_cast<long long>(giorno), valore});
    }
    std::optional<double> valoreDel(const char *moneta, long giorno)
    {
        const dao::Database db = gDbDati;
        dao::Recordset rs = db.openRecordset(
            QStringLiteral("SELECT CmbValore FROM TabCambi WHERE CmbMoneta = ? AND CmbData = ?"),
            dao::RecordsetType::Snapshot, {QString::fromLatin1(moneta), static_cast<long long>(giorno)});
        if (rs.eof()) return std::nullopt;
        return rs.field(0).toDouble();
    }
    QStringList ordine()
    {
        QStringList o;
        const dao::Database db = gDbDati;
        dao::Recordset rs =
            db.openRecordset(QStringLiteral("SELECT Codice, GesCmb FROM TabNazioni ORDER BY Codice"),
                             dao::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            o << rs.field(0).toString() + QLatin1Char('=') + rs.field(1).toString();
        return o;
    }

    std::unique_ptr<GesCambi> apri(int modo, int parametro = 0, long data = D)
    {
        gModoCambi = std::uint8_t(modo);
        gParametro = std::int16_t(parametro);
        gDataIndice = vb::Date(double(data));
        auto g = std::make_unique<GesCambi>();
        g->show();
        g->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(g.get()));
        QApplication::processEvents();
        return g;
    }

    static QStringList riga(const GesCambi &g, int r)
    {
        QStringList c;
        for (int col = GesCambi::ColCod; col <= GesCambi::ColOriginale; ++col)
            c << g.cella(r, GesCambi::Colonna(col));
        return c;
    }
    static QStringList codici(const GesCambi &g)
    {
        QStringList c;
        for (int r = 1; r <= g.numeroRighe(); ++r)
            c << g.cella(r, GesCambi::ColCod);
        return c;
    }
    static QColor coloreRiga(const GesCambi &g, int r)
    {
        const QAbstractItemModel *m = g.tdbgCambi->splitView(0)->model();
        return m->index(r - 1, 0).data(Qt::ForegroundRole).value<QBrush>().color();
    }
    static QString data(const GesCambi &g)
    {
        return g.Txt[1]->text() + QLatin1Char('/') + g.Txt[2]->text() + QLatin1Char('/') + g.Txt[3]->text();
    }

    // The cell editor open now (closed ones wait for their deletion).
    static QLineEdit *editor(const GesCambi &g)
    {
        for (QLineEdit *e : g.tdbgCambi->splitView(0)->findChildren<QLineEdit *>())
            if (e->isVisible()) return e;
        return nullptr;
    }
    // Types into the rate of row r through the keyboard, as the user does.
    static void digita(GesCambi &g, int r, const QString &testo)
    {
        QTableView *vista = g.tdbgCambi->splitView(0);
        vista->setFocus(Qt::MouseFocusReason);
        g.tdbgCambi->setCurrentCell(r - 1, GesCambi::ColRapporto - 1);
        QApplication::processEvents();
        QTest::keyClick(vista, testo[0].toLatin1());
        QLineEdit *aperto = editor(g);
        ASSERT_NE(aperto, nullptr);
        QTest::keyClicks(aperto, testo.mid(1));
        QApplication::processEvents();
    }
    static void premi(QAbstractButton *b)
    {
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    static void tasto(Qt::Key k)
    {
        QTest::keyClick(QApplication::focusWidget(), k);
        QApplication::processEvents();
    }
    static void scriviBox(QLineEdit *box, const QString &testo)
    {
        box->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        box->selectAll();
        QTest::keyClicks(box, testo);
        QApplication::processEvents();
    }
};

TEST_F(GesCambiTest, RatesInForceAtTheScreenDate)
{
    ASSERT_EQ(giorno(15, 3, 2024), D);
    auto g = apri(2);
    EXPECT_EQ(g->windowTitle(), "Valute extraEURO: Gestione rapporti rispetto un EURO");
    EXPECT_EQ(data(*g), "15/03/2024");
    EXPECT_TRUE(g->Txt[1]->isEnabled());
    EXPECT_TRUE(g->CmdRp[1]->isVisible());
    // Mode 2 lists only the currencies outside the euro area, in their place.
    EXPECT_EQ(codici(*g), (QStringList{"AAA", "BBB", "CHF", "GBP", "USD"}));
    const struct {
        int riga;
        QStringList celle;
        QColor colore;
    } casi[] = {
        {1, {"AAA", "VALUTA A", "1,100000", "N", " ", "1,100000"}, Qt::red}, // carried
        {2, {"BBB", "VALUTA B", "0", "N", " ", " "}, Qt::red},               // none, though AAA has one
        {3, {"CHF", "FRANCO SVIZZERO", "0,950000", " ", " ", "0,950000"}, Qt::black}, // dated
        {5, {"USD", "DOLLARO", "0", "N", " ", " "}, Qt::red}, // only a rate of the day after
    };
    for (const auto &c : casi) {
        EXPECT_EQ(riga(*g, c.riga), c.celle) << c.riga;
        EXPECT_EQ(coloreRiga(*g, c.riga), c.colore) << c.riga;
    }
    EXPECT_FALSE(g->tdbgCambi->columnVisible(GesCambi::ColN - 1));
    premi(g->CmdRp[0]);
    EXPECT_FALSE(g->isVisible());
    EXPECT_EQ(dialoghi.boxes().size(), 0u);
}

TEST_F(GesCambiTest, TypedRatesAreCheckedAndConfirmed)
{
    auto g = apri(2);
    digita(*g, 1, QStringLiteral("1.21"));
    tasto(Qt::Key_Return); // commits and moves down
    EXPECT_EQ(riga(*g, 1)[2], "1,21");
    EXPECT_EQ(riga(*g, 1)[4], "10,000");
    EXPECT_EQ(g->tdbgCambi->row(), 1);
    digita(*g, 2, QStringLiteral("1,5"));
    ASSERT_TRUE(g->tdbgCambi->commitEdit());
    EXPECT_EQ(riga(*g, 2)[4], " ") << "no rate at load: no change to show";
    EXPECT_EQ(coloreRiga(*g, 1), Qt::red) << "a typed rate stays red until the next load";

    // A lone minus or pasted words are refused and the cell keeps its text.
    const struct {
        const char *nome;
        QString testo;
    } rifiutati[] = {{"lone minus", "-"}, {"pasted text", "abc"}};
    for (const auto &r : rifiutati) {
        dialoghi.answer(vb::vbOK);
        digita(*g, 3, QStringLiteral("5"));
        QLineEdit *aperto = editor(*g);
        ASSERT_NE(aperto, nullptr);
        aperto->setText(r.testo);
        EXPECT_FALSE(g->tdbgCambi->commitEdit()) << r.nome;
        EXPECT_EQ(dialoghi.lastBox().prompt, "IL RAPPORTO DEVE ESSERE UN NUMERO") << r.nome;
        EXPECT_EQ(riga(*g, 3)[2], "0,950000") << r.nome;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // 0 for GBP, which has no row on the day, changes nothing; -1 deletes CHF's row of the day.
    digita(*g, 4, QStringLiteral("0"));
    ASSERT_TRUE(g->tdbgCambi->commitEdit());
    digita(*g, 3, QStringLiteral("-1"));
    ASSERT_TRUE(g->tdbgCambi->commitEdit());
    EXPECT_EQ(riga(*g, 3)[4], "-205,263");

    premi(g->CmdRp[1]);
    EXPECT_EQ(valoreDel("AAA", D), 1.21);
    EXPECT_EQ(valoreDel("BBB", D), 1.5);
    EXPECT_EQ(valoreDel("CHF", D), std::nullopt);
    EXPECT_EQ(valoreDel("GBP", D), std::nullopt);
    EXPECT_EQ(valoreDel("GBP", D - 1), 0.85);
    EXPECT_EQ(valoreDel("USD", D), std::nullopt) << "0 where no row exists changes nothing";
    EXPECT_EQ(valoreDel("USD", D + 1), 1.09);
    // The grid is not reloaded: rows keep their load colours until the next load.
    EXPECT_EQ(riga(*g, 1)[3], "N");
    g.reset();

    auto h = apri(2);
    EXPECT_EQ(riga(*h, 1), (QStringList{"AAA", "VALUTA A", "1,210000", " ", " ", "1,210000"}));
    EXPECT_EQ(coloreRiga(*h, 1), Qt::black);
    EXPECT_EQ(riga(*h, 4)[2], "0,850000") << "GBP's carried rate, not confirmed with 0";
}

TEST_F(GesCambiTest, ARateIsTypedWholeWithAllItsDigits)
{
    const struct {
        QString testo;
        double valore;
    } casi[] = {{"1,234567", 1.234567}, {"123,4567", 123.4567}};
    auto g = apri(2);
    for (const auto &c : casi) {
        digita(*g, 1, c.testo);
        QLineEdit *aperto = editor(*g);
        ASSERT_NE(aperto, nullptr);
        EXPECT_EQ(aperto->text(), c.testo) << "typed, not cut";
        ASSERT_TRUE(g->tdbgCambi->commitEdit());
        EXPECT_EQ(riga(*g, 1)[2], c.testo);
        premi(g->CmdRp[1]);
        EXPECT_EQ(valoreDel("AAA", D), c.valore) << c.testo.toStdString();
    }
}

// A dot in a rate groups thousands: before exactly three digits it is taken so ("1.000" is 1000),
// anywhere else it is refused with the rate's message, never read as a grouping ("1.5" as 15).
TEST_F(GesCambiTest, ADotOnlyGroupsThousands)
{
    const struct {
        const char *testo;
        std::optional<double> valore; // nothing: refused
    } casi[] = {
        {"1.5", std::nullopt},    {"0.000001", std::nullopt}, {"1.00", std::nullopt},
        {"1.0000", std::nullopt}, {"1,5.000", std::nullopt},  {"1.", std::nullopt},
        {"1.000", 1000},          {"1.000,25", 1000.25},      {"2.500.000", 2500000},
    };
    auto g = apri(2);
    for (const auto &c : casi) {
        SCOPED_TRACE(c.testo);
        if (!c.valore) dialoghi.answer(vb::vbOK);
        digita(*g, 3, QStringLiteral("5"));
        QLineEdit *aperto = editor(*g);
        ASSERT_NE(aperto, nullptr);
        aperto->setText(QString::fromLatin1(c.testo)); // pasted: the dot stays a dot
        EXPECT_EQ(g->tdbgCambi->commitEdit(), c.valore.has_value());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!c.valore) {
            EXPECT_EQ(dialoghi.lastBox().prompt, "IL RAPPORTO DEVE ESSERE UN NUMERO");
            EXPECT_EQ(riga(*g, 3)[2], "0,950000");
            continue;
        }
        premi(g->CmdRp[1]);
        EXPECT_EQ(valoreDel("CHF", D), *c.valore);
    }
    EXPECT_EQ(dialoghi.pendingAnswers(), 0);
}

// A rate is taken only within its range: what is out of it is refused with a message and the cell
// keeps its rate; a typed text is never cut into another number, so no typed rate becomes 0 and
// deletes the day's rate on "&CONFERMA".
TEST_F(GesCambiTest, ARateOutOfItsRangeIsRefusedAndNeverBecomesADeletion)
{
    const struct {
        const char *nome;
        QString testo;
        bool incollato; // pasted whole into the cell, not typed key by key
    } rifiutati[] = {
        {"a tenth of a billionth", "0,0000000001", false},
        {"below six decimals", "0,0000009", false},
        {"above a million millions", "1000000000001", false},
        {"1e308", "1e308", true},
        {"1e-300", "1e-300", true},
    };
    auto g = apri(2);
    for (const auto &r : rifiutati) {
        SCOPED_TRACE(r.nome);
        dialoghi.answer(vb::vbOK);
        digita(*g, 3, r.incollato ? QStringLiteral("5") : r.testo);
        QLineEdit *aperto = editor(*g);
        ASSERT_NE(aperto, nullptr);
        if (r.incollato) aperto->setText(r.testo);
        EXPECT_EQ(aperto->text(), r.testo) << "typed, not cut";
        EXPECT_FALSE(g->tdbgCambi->commitEdit());
        EXPECT_EQ(dialoghi.lastBox().prompt,
                  "IL RAPPORTO E' FUORI DAI LIMITI AMMESSI (DA 0,000001 A 1.000.000.000.000)");
        EXPECT_EQ(riga(*g, 3)[2], "0,950000");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(dialoghi.pendingAnswers(), 0);
    premi(g->CmdRp[1]);
    EXPECT_EQ(valoreDel("CHF", D), 0.95) << "the day's rate is kept";
    // The smallest rate the screen shows is taken.
    digita(*g, 3, QStringLiteral("0,000001"));
    ASSERT_TRUE(g->tdbgCambi->commitEdit());
    premi(g->CmdRp[1]);
    EXPECT_EQ(valoreDel("CHF", D), 0.000001);
}

// The screen destroyed while a rate is being typed in a cell: the cell's editor goes with it and
// writes nothing back into a screen and a grid that are gone (no check of the rate, no message).
TEST_F(GesCambiTest, DestroyedWhileARateIsTypedWritesNothingBack)
{
    const struct {
        const char *nome;
        QString testo;
    } casi[] = {
        {"a rate out of its range", QStringLiteral("1000000000001")},
        {"a rate", QStringLiteral("1,25")},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        auto g = apri(2);
        digita(*g, 3, c.testo);
        ASSERT_NE(editor(*g), nullptr);
        const size_t prima = dialoghi.boxes().size();
        g.reset();
        QApplication::processEvents();
        EXPECT_EQ(dialoghi.boxes().size(), prima);
    }
    EXPECT_EQ(valoreDel("CHF", D), 0.95);
}

// A button's Alt letter pressed in a date box leaves the box as a click on the button does: the
// box is checked first; a wrong date keeps the focus there and the button does nothing, a right
// one is taken (the rates of that day shown) before the button acts.
TEST_F(GesCambiTest, AnAccessKeyChecksTheDateBoxFirst)
{
    const struct {
        const char *nome;
        const char *giorno;
        Qt::Key tasto;
        const char *messaggio; // empty: the check passes
        int monete;            // the currencies editor opened (once or not)
    } casi[] = {
        // One figure: a full box would move on by itself.
        {"Alt+M, a wrong day", "0", Qt::Key_M, "GIORNO DATA INDICE ERRATO", 0},
        {"Alt+C, a wrong day", "0", Qt::Key_C, "GIORNO DATA INDICE ERRATO", 0},
        {"Alt+M, a right day", "9", Qt::Key_M, "", 1},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        auto g = apri(2);
        // An editor opened unasked fails the case.
        if (c.monete)
            dialoghi.onModal(QStringLiteral("AggNazioni"), [](QDialog &) { return int(QDialog::Rejected); });
        const size_t aperti = dialoghi.modalsShown().size();
        scriviBox(g->Txt[1], QString::fromLatin1(c.giorno));
        const size_t prima = dialoghi.boxes().size();
        if (*c.messaggio) dialoghi.answer(vb::vbOK);
        QTest::keyClick(g->windowHandle(), c.tasto, Qt::AltModifier);
        QTest::qWait(250);
        QApplication::processEvents();
        if (*c.messaggio) {
            ASSERT_EQ(dialoghi.boxes().size(), prima + 1);
            EXPECT_EQ(dialoghi.lastBox().prompt, c.messaggio);
            EXPECT_TRUE(g->Txt[1]->hasFocus());
            EXPECT_EQ(g->giornoVideo(), D);
        } else {
            EXPECT_EQ(dialoghi.boxes().size(), prima);
            EXPECT_EQ(g->giornoVideo(), D - 6) << "09/03/2024";
        }
        EXPECT_EQ(dialoghi.modalsShown().size() - aperti, size_t(c.monete));
    }
}

TEST_F(GesCambiTest, ACarriedRateIsWrittenOnTheScreenDate)
{
    auto g = apri(2);
    premi(g->CmdRp[1]);
    EXPECT_EQ(valoreDel("AAA", D), 1.1);
    EXPECT_EQ(valoreDel("GBP", D), 0.85);
    EXPECT_EQ(valoreDel("BBB", D), std::nullopt);
}

TEST_F(GesCambiTest, RatesNotTypedAreWrittenAsReadNotAsShown)
{
    // More decimals than the six the grid shows; a dragged row takes its rate along.
    esegui(QStringLiteral("UPDATE TabCambi SET CmbValore = 0.9512345678 WHERE CmbMoneta = 'CHF'"));
    cambio("GBP", D, 0.8512345678);
    auto g = apri(2);
    ASSERT_EQ(riga(*g, 3)[2], "0,951235");
    grid::DataGrid::DropInfo info;
    info.source = info.target = g->tdbgCambi;
    info.kind = grid::DataGrid::DragKind::Rows;
    info.rows = {2};
    info.targetRow = 0;
    info.dropping = true;
    ASSERT_EQ(g->trascina(info), grid::DataGrid::DropAction::Move);
    ASSERT_EQ(codici(*g), (QStringList{"CHF", "AAA", "BBB", "GBP", "USD"}));
    // An editor opened on GBP and left with its text is no typed rate.
    digita(*g, 4, QStringLiteral("0"));
    QLineEdit *aperto = editor(*g);
    ASSERT_NE(aperto, nullptr);
    aperto->setText(QStringLiteral("0,851235"));
    ASSERT_TRUE(g->tdbgCambi->commitEdit());
    digita(*g, 5, QStringLiteral("1,5"));
    ASSERT_TRUE(g->tdbgCambi->commitEdit());
    premi(g->CmdRp[1]);
    EXPECT_EQ(valoreDel("CHF", D), 0.9512345678);
    EXPECT_EQ(valoreDel("GBP", D), 0.8512345678);
    EXPECT_EQ(valoreDel("USD", D), 1.5) << "a typed rate is written as typed";
    EXPECT_EQ(valoreDel("AAA", D), 1.1);
}

// A rate confirmed once is what a second "&CONFERMA" writes again, not the rate read before it.
TEST_F(GesCambiTest, AConfirmedRateIsKeptByTheNextConfirmation)
{
    auto g = apri(2);
    digita(*g, 4, QStringLiteral("0,9"));
    ASSERT_TRUE(g->tdbgCambi->commitEdit());
    premi(g->CmdRp[1]);
    EXPECT_EQ(valoreDel("GBP", D), 0.9);
    premi(g->CmdRp[1]);
    EXPECT_EQ(valoreDel("GBP", D), 0.9);
    EXPECT_TRUE(dialoghi.boxes().empty());
}

TEST_F(GesCambiTest, AFailedConfirmationWritesNothingAndSaysSo)
{
    esegui(QStringLiteral("CREATE TRIGGER guasto BEFORE INSERT ON TabCambi WHEN NEW.CmbMoneta = 'GBP' "
                          "BEGIN SELECT RAISE(ABORT, 'disco pieno'); END"));
    auto g = apri(2);
    digita(*g, 1, QStringLiteral("2"));
    ASSERT_TRUE(g->tdbgCambi->commitEdit());
    dialoghi.answer(vb::vbOK);
    premi(g->CmdRp[1]);
    ASSERT_EQ(dialoghi.boxes().size(), 1u);
    EXPECT_TRUE(dialoghi.lastBox().prompt.startsWith("CAMBI NON SALVATI")) << dialoghi.lastBox().prompt;
    EXPECT_EQ(valoreDel("AAA", D), std::nullopt);
    EXPECT_EQ(riga(*g, 1)[2], "2") << "the typed rate stays on screen";
}

TEST_F(GesCambiTest, TypedRatesAreNotDroppedWithoutAQuestion)
{
    struct Caso {
        const char *nome;
        int risposta;
        const char *data;
        const char *rapporto;
    };
    const Caso casi[] = {
        {"No keeps the edit and the date", vb::vbNo, "15/03/2024", "3"},
        {"Yes reloads the day before", vb::vbYes, "14/03/2024", "1,100000"},
    };
    for (const Caso &c : casi) {
        auto g = apri(2);
        digita(*g, 1, QStringLiteral("3"));
        ASSERT_TRUE(g->tdbgCambi->commitEdit());
        const size_t prima = dialoghi.boxes().size();
        dialoghi.answer(c.risposta);
        premi(g->imgDown);
        ASSERT_EQ(dialoghi.boxes().size(), prima + 1) << c.nome;
        EXPECT_EQ(dialoghi.lastBox().icon, vb::vbQuestion);
        EXPECT_EQ(dialoghi.lastBox().defaultButton, 2) << "No is the default";
        EXPECT_EQ(data(*g), c.data) << c.nome;
        EXPECT_EQ(riga(*g, 1)[2], c.rapporto) << c.nome;
    }
    // Nothing typed: the date changes without a word.
    auto g = apri(2);
    const size_t prima = dialoghi.boxes().size();
    premi(g->imgUp);
    EXPECT_EQ(data(*g), "16/03/2024");
    EXPECT_EQ(riga(*g, 5)[2], "1,090000");
    EXPECT_EQ(dialoghi.boxes().size(), prima);

    // Leaving with a rate typed asks too, No the default: No keeps the screen and the rate.
    g = apri(2);
    digita(*g, 1, QStringLiteral("3"));
    ASSERT_TRUE(g->tdbgCambi->commitEdit());
    const size_t domande = dialoghi.boxes().size();
    dialoghi.answer(vb::vbNo);
    premi(g->CmdRp[0]);
    ASSERT_EQ(dialoghi.boxes().size(), domande + 1);
    EXPECT_EQ(dialoghi.lastBox().prompt, "I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?");
    EXPECT_EQ(dialoghi.lastBox().defaultButton, 2);
    EXPECT_TRUE(g->isVisible());
    EXPECT_EQ(riga(*g, 1)[2], "3");
    dialoghi.answer(vb::vbYes);
    premi(g->CmdRp[0]);
    EXPECT_FALSE(g->isVisible());
}

TEST_F(GesCambiTest, DateBoxesAreCheckedWhenLeft)
{
    // A full box moves on by itself; a shorter entry is left with Tab.
    const auto lascia = [](QLineEdit *box, const QString &testo) {
        scriviBox(box, testo);
        if (testo.size() < box->maxLength()) tasto(Qt::Key_Tab);
        QApplication::processEvents();
    };
    const struct {
        int box;
        const char *testo;
        int errore;
        const char *messaggio;
    } casi[] = {
        {1, "32", 1, "GIORNO DATA INDICE ERRATO"},
        {1, "0", 1, "GIORNO DATA INDICE ERRATO"},
        {2, "13", 2, "MESE DATA INDICE ERRATO"},
        {2, "0", 2, "MESE DATA INDICE ERRATO"},
    };
    auto g = apri(2);
    for (const auto &c : casi) {
        SCOPED_TRACE(c.testo);
        const size_t prima = dialoghi.boxes().size();
        dialoghi.answer(vb::vbOK);
        lascia(g->Txt[std::size_t(c.box)], QString::fromLatin1(c.testo));
        ASSERT_EQ(dialoghi.boxes().size(), prima + 1);
        EXPECT_EQ(dialoghi.lastBox().prompt, c.messaggio);
        EXPECT_EQ(dialoghi.lastBox().icon, vb::vbCritical);
        EXPECT_EQ(dialoghi.lastBox().title, shell::productName().toUpper() + QStringLiteral(" -ERRORE N. ") +
                                                QString::number(c.errore));
        EXPECT_TRUE(g->Txt[std::size_t(c.box)]->hasFocus());
        EXPECT_EQ(g->giornoVideo(), D) << "a wrong box reloads nothing";
        g->Txt[std::size_t(c.box)]->setText(c.box == 1 ? QStringLiteral("15") : QStringLiteral("03"));
    }
    // 31/02: the day alone passes, the year box gives error 3 and sends the focus to the day box.
    const size_t prima = dialoghi.boxes().size();
    lascia(g->Txt[2], QStringLiteral("02"));
    g->Txt[1]->setText(QStringLiteral("31"));
    dialoghi.answer(vb::vbOK);
    lascia(g->Txt[3], QStringLiteral("2023"));
    ASSERT_EQ(dialoghi.boxes().size(), prima + 1);
    EXPECT_EQ(dialoghi.lastBox().prompt, "DATA INDICE ERRATA");
    EXPECT_TRUE(g->Txt[1]->hasFocus());
    const long caricato = g->giornoVideo();
    // A right date, once its box is left changed, reloads the rates.
    g->Txt[1]->setText(QStringLiteral("16"));
    g->Txt[2]->setText(QStringLiteral("03"));
    lascia(g->Txt[3], QStringLiteral("2024"));
    EXPECT_EQ(g->giornoVideo(), giorno(16, 3, 2024)) << caricato;
    EXPECT_EQ(riga(*g, 5)[2], "1,090000");
    // Enter in the year box goes to the grid.
    g->Txt[3]->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    tasto(Qt::Key_Return);
    EXPECT_TRUE(g->tdbgCambi->isAncestorOf(QApplication::focusWidget()));

    // "&USCITA" from a wrong date shows nothing.
    const size_t prima2 = dialoghi.boxes().size();
    scriviBox(g->Txt[2], QStringLiteral("1"));
    g->Txt[2]->setText(QStringLiteral("99"));
    premi(g->CmdRp[0]);
    EXPECT_FALSE(g->isVisible());
    EXPECT_EQ(dialoghi.boxes().size(), prima2);
}

TEST_F(GesCambiTest, ArrowsAndEnterMoveRoundTheDateBoxes)
{
    auto g = apri(2);
    g->Txt[1]->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    const struct {
        Qt::Key tasto;
        int box;
    } passi[] = {
        {Qt::Key_Up, 3}, {Qt::Key_Down, 1}, {Qt::Key_Return, 2}, {Qt::Key_Down, 3}, {Qt::Key_Down, 1}};
    for (const auto &p : passi) {
        tasto(p.tasto);
        EXPECT_TRUE(g->Txt[std::size_t(p.box)]->hasFocus()) << p.box;
    }
    EXPECT_EQ(dialoghi.boxes().size(), 0u);
}

// From a button the keys go by the date box entered last, as from that box; once the grid has had
// the focus since, and while the boxes are locked to pick, Enter is the focused button's click.
TEST_F(GesCambiTest, KeysOnAButtonGoByTheDateBoxEnteredLastUntilTheGridHadTheFocus)
{
    const struct {
        const char *nome;
        int modo;
        int entrato;  // the date box entered before the button; 0 none
        bool griglia; // the grid took the focus after it
        Qt::Key tasto;
        int box; // the box the focus goes to; 0: the button is pressed
    } casi[] = {
        {"the day box, Enter: as Down", 2, 1, false, Qt::Key_Return, 2},
        {"the month box, Down", 2, 2, false, Qt::Key_Down, 3},
        {"the day box, Up round to the year", 2, 1, false, Qt::Key_Up, 3},
        {"the grid since the month box, Enter", 2, 2, true, Qt::Key_Return, 0},
        {"the boxes locked to pick, Enter", 3, 0, true, Qt::Key_Return, 0},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        auto g = apri(c.modo, c.modo == 3 ? 1 : 0);
        if (c.entrato > 0) g->Txt[std::size_t(c.entrato)]->setFocus(Qt::MouseFocusReason);
        if (c.griglia) g->tdbgCambi->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        QPushButton *uscita = g->CmdRp[0];
        uscita->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(uscita->hasFocus());
        QSignalSpy clic(uscita, &QAbstractButton::clicked);
        tasto(c.tasto);
        if (c.box == 0) {
            EXPECT_EQ(clic.count(), 1);
            EXPECT_FALSE(g->isVisible());
        } else {
            EXPECT_EQ(clic.count(), 0);
            EXPECT_TRUE(g->Txt[std::size_t(c.box)]->hasFocus());
        }
        EXPECT_EQ(dialoghi.boxes().size(), 0u);
    }
}

// The rates' table refused at the opening: the dialog, which closes at once, has no grid to look at
// when a press reaches one of its date boxes first.
TEST_F(GesCambiTest, APressOnADateBoxWithTheRatesTableRefusedIsHarmless)
{
    esegui(QStringLiteral("DROP TABLE TabCambi"));
    gModoCambi = 2;
    gParametro = 0;
    gDataIndice = vb::Date(double(D));
    dialoghi.answer(vb::vbCancel);
    GesCambi g;
    ASSERT_EQ(dialoghi.boxes().size(), 1u);
    EXPECT_EQ(dialoghi.lastBox().title, "ERRORE IN APERTURA ARCHIVIO Cambi");
    QMouseEvent premuto(QEvent::MouseButtonPress, QPointF(2, 2), g.Txt[1]->mapToGlobal(QPointF(2, 2)),
                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(g.Txt[1], &premuto);
    EXPECT_EQ(dialoghi.boxes().size(), 1u);
}

TEST_F(GesCambiTest, DraggingARowStoresTheNewOrderAtOnce)
{
    using Info = grid::DataGrid::DropInfo;
    const struct {
        const char *nome;
        int da, su; // grid rows, -1 none
        QStringList ordine;
    } casi[] = {
        {"row 5 onto row 2", 4, 1, {"AAA", "USD", "BBB", "CHF", "GBP"}},
        {"below the last row or on the header: first", 3, -1, {"GBP", "AAA", "BBB", "CHF", "USD"}},
        {"onto itself: nothing", 2, 2, {"AAA", "BBB", "CHF", "GBP", "USD"}},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        esegui(
            QStringLiteral("UPDATE TabNazioni SET GesCmb = CASE Codice WHEN 'AAA' THEN 1 WHEN 'BBB' THEN 2 "
                           "WHEN 'CHF' THEN 3 WHEN 'DEM' THEN 4 WHEN 'GBP' THEN 5 ELSE 6 END"));
        auto g = apri(2, 1); // read-only still stores the order
        const QStringList spostata = riga(*g, c.da + 1);
        Info info;
        info.source = info.target = g->tdbgCambi;
        info.kind = grid::DataGrid::DragKind::Rows;
        info.rows = {c.da};
        info.targetRow = c.su;
        info.dropping = true;
        EXPECT_EQ(g->trascina(info), grid::DataGrid::DropAction::Move);
        EXPECT_EQ(codici(*g), c.ordine);
        EXPECT_EQ(riga(*g, int(c.ordine.indexOf(spostata[0])) + 1), spostata) << "the row keeps its cells";
        QStringList atteso;
        for (const QString &codice : QStringList{"AAA", "BBB", "CHF", "DEM", "GBP", "USD"}) {
            const int prima = int(QStringList{"AAA", "BBB", "CHF", "DEM", "GBP", "USD"}.indexOf(codice)) + 1;
            const int dopo =
                c.da == c.su || codice == QStringLiteral("DEM") ? prima : int(c.ordine.indexOf(codice)) + 1;
            atteso << codice + QLatin1Char('=') + QString::number(dopo);
        }
        EXPECT_EQ(ordine(), atteso) << "the euro-area currency keeps its place";
    }
}

TEST_F(GesCambiTest, ACtrlPressStartsADragAndAPlainPressOnlySelects)
{
    auto g = apri(2);
    QTableView *vista = g->tdbgCambi->splitView(0);
    const QPoint punto = vista->visualRect(vista->model()->index(2, 1)).center();
    QTest::mousePress(vista->viewport(), Qt::LeftButton, Qt::NoModifier, punto);
    QTest::mouseRelease(vista->viewport(), Qt::LeftButton, Qt::NoModifier, punto);
    EXPECT_EQ(g->tdbgCambi->dragKind(), grid::DataGrid::DragKind::None);
    EXPECT_EQ(g->tdbgCambi->row(), 2);
    const QPoint altro = vista->visualRect(vista->model()->index(4, 1)).center();
    QTest::mousePress(vista->viewport(), Qt::LeftButton, Qt::ControlModifier, altro);
    EXPECT_EQ(g->tdbgCambi->dragKind(), grid::DataGrid::DragKind::Rows);
    EXPECT_EQ(g->tdbgCambi->row(), 4);
    EXPECT_EQ(g->Label2->height(), vista->visualRect(vista->model()->index(4, 1)).height());
    QTest::mouseRelease(vista->viewport(), Qt::LeftButton, Qt::ControlModifier, altro);
}

TEST_F(GesCambiTest, PickerModeReturnsTheCodeAndStartsLocked)
{
    auto g = apri(3, 1);
    EXPECT_EQ(g->windowTitle(), "Ricerca valute generiche");
    EXPECT_FALSE(g->CmdRp[1]->isVisible());
    EXPECT_TRUE(g->solaLettura());
    EXPECT_EQ(codici(*g), (QStringList{"AAA", "BBB", "CHF", "DEM", "GBP", "USD"}));
    EXPECT_EQ(riga(*g, 4)[2], "1,955830") << "the euro-area rate of 1999, carried";
    EXPECT_FALSE(g->Txt[1]->isEnabled());
    premi(g->imgUp);
    EXPECT_EQ(data(*g), "15/03/2024") << "imgUp does nothing while the boxes are locked";
    premi(g->imgDown);
    EXPECT_TRUE(g->Txt[1]->isEnabled());
    EXPECT_EQ(data(*g), "14/03/2024");
    premi(g->imgUp);
    EXPECT_EQ(data(*g), "15/03/2024");

    // Enter picks the current row; so does a double click.
    g->tdbgCambi->setFocus();
    g->tdbgCambi->setCurrentCell(2, 1);
    tasto(Qt::Key_Return);
    EXPECT_FALSE(g->isVisible());
    EXPECT_EQ(g->result(), QDialog::Accepted);
    EXPECT_EQ(gCodiceScelto, "CHF");

    auto h = apri(3, 1);
    QTableView *vista = h->tdbgCambi->splitView(0);
    const QPoint punto = vista->visualRect(vista->model()->index(4, 0)).center();
    QTest::mouseDClick(vista->viewport(), Qt::LeftButton, Qt::NoModifier, punto);
    QApplication::processEvents();
    EXPECT_FALSE(h->isVisible());
    EXPECT_EQ(gCodiceScelto, "GBP");

    // An empty list picks nothing.
    esegui(QStringLiteral("UPDATE TabNazioni SET GesCmb = 0"));
    gCodiceScelto = QStringLiteral("PRIMA");
    auto k = apri(3, 1);
    EXPECT_EQ(k->numeroRighe(), 0);
    k->tdbgCambi->setFocus();
    tasto(Qt::Key_Return);
    EXPECT_TRUE(k->isVisible());
    EXPECT_EQ(gCodiceScelto, "PRIMA");
}

// Opened to pick, the keys alone choose: the first row is current, Down and Enter pick the second.
TEST_F(GesCambiTest, PickerModeStartsOnTheFirstRowForTheKeys)
{
    auto g = apri(3, 1);
    EXPECT_TRUE(g->tdbgCambi->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(g->tdbgCambi->row(), 0);
    tasto(Qt::Key_Down);
    tasto(Qt::Key_Return);
    EXPECT_FALSE(g->isVisible());
    EXPECT_EQ(gCodiceScelto, "BBB");
}

TEST_F(GesCambiTest, EnterInModeTwoMovesDownAndADoubleClickPicksNothing)
{
    auto g = apri(2, 1);
    g->tdbgCambi->setFocus();
    g->tdbgCambi->setCurrentCell(0, 1);
    tasto(Qt::Key_Return);
    EXPECT_EQ(g->tdbgCambi->row(), 1);
    QTableView *vista = g->tdbgCambi->splitView(0);
    QTest::mouseDClick(vista->viewport(), Qt::LeftButton, Qt::NoModifier,
                       vista->visualRect(vista->model()->index(2, 0)).center());
    QApplication::processEvents();
    EXPECT_TRUE(g->isVisible());
    EXPECT_TRUE(gCodiceScelto.isEmpty());
}

TEST_F(GesCambiTest, ExportHoldsTheSixCaptionsAndTheRows)
{
    testsupport::FakeLauncher shell;
    auto g = apri(2);
    premi(g->CmdExcel);
    QFile file(FileEsportazione(QStringLiteral("GesCambi")));
    EXPECT_TRUE(nellaProva(file));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList righe =
        QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(righe.size(), 6);
    EXPECT_TRUE(righe[0].startsWith("COD.;DESCRIZIONE;RAPPORTO;N;VAR. %;RAPP. ORIGIN.")) << righe[0];
    EXPECT_TRUE(righe[1].startsWith("AAA;VALUTA A;1,100000;N;;1,100000")) << righe[1];
}

TEST_F(GesCambiTest, CurrenciesButtonReloadsBothLists)
{
    auto g = apri(2);
    dialoghi.onModal(QStringLiteral("AggNazioni"), [this](QDialog &) {
        esegui(QStringLiteral("UPDATE TabNazioni SET TipoNaz = 'S' WHERE Codice = 'BBB'"));
        esegui(QStringLiteral("INSERT INTO TabNazioni (Codice, Descrizione, TipoNaz, GesCmb) VALUES "
                              "('SEK', 'CORONA', 'N', 999)"));
        cambio("SEK", D, 11.2);
        return int(QDialog::Rejected);
    });
    premi(g->CmdRp[2]);
    EXPECT_EQ(codici(*g), (QStringList{"AAA", "CHF", "GBP", "USD", "SEK"}));
    EXPECT_EQ(riga(*g, 5)[2], "11,200000");
}

TEST_F(GesCambiTest, MinimumSize)
{
    auto g = apri(2);
    g->resize(50, 50);
    QApplication::processEvents();
    EXPECT_GE(g->width(), forms::twipsToPixels(6600, g.get()) - 20);
    EXPECT_GE(g->height(), forms::twipsToPixels(4300, g.get()) - 60);
}

enum PassoCambi {
    CambiaCHF,
    InserisceUSD,
    CancellaCHF,
    NonGestisceCHF,
    InserisceAAA,
    RifaCHF,
    RifaBBB,
    RifaUSD
};

// Another operator, as a process of his own, on the rates of 15/03/2024.
class DueOperatoriCambiTest : public GesCambiTest
{
  protected:
    void primaDiAprire() override
    {
        const auto scrive = [](const char *sql) { return testsupport::ScriveSql(dao::Role::Dati, sql); };
        altro = testsupport::AltroOperatoreSu(
            *fx,
            {scrive("UPDATE TabCambi SET CmbValore = 0.97 WHERE CmbMoneta = 'CHF' AND CmbData = 45366"),
             scrive("INSERT INTO TabCambi (CmbMoneta, CmbData, CmbValore) VALUES ('USD', 45366, 1.08)"),
             scrive("DELETE FROM TabCambi WHERE CmbMoneta = 'CHF' AND CmbData = 45366"),
             scrive("UPDATE TabNazioni SET GesCmb = 0 WHERE Codice = 'CHF'"),
             scrive("INSERT INTO TabCambi (CmbMoneta, CmbData, CmbValore) VALUES ('AAA', 45366, 1.3)"),
             // CHF's rate of the day deleted and entered again, with the very value it had.
             [](dao::Workspace &ws) {
                 dao::Transaction t(ws);
                 ws.dati().execute("CREATE TEMP TABLE Rifatto AS SELECT * FROM TabCambi WHERE CmbMoneta = "
                                   "'CHF' AND CmbData = 45366");
                 ws.dati().execute("DELETE FROM TabCambi WHERE CmbMoneta = 'CHF' AND CmbData = 45366");
                 ws.dati().execute("INSERT INTO TabCambi SELECT * FROM temp.Rifatto");
                 ws.dati().execute("DROP TABLE temp.Rifatto");
                 t.commit();
             },
             rifa("BBB", 2), rifa("USD", 6)});
    }
    // The currency of `codice` deleted and another made under its code, in its place in the list.
    static testsupport::AltroOperatore::Passo rifa(const char *codice, int gestione)
    {
        return [codice, gestione](dao::Workspace &ws) {
            const QString c = QString::fromLatin1(codice);
            dao::Transaction t(ws);
            ws.dati().execute(QStringLiteral("DELETE FROM TabNazioni WHERE Codice = ?"), {c});
            ws.dati().execute(QStringLiteral("INSERT INTO TabNazioni (Codice, Descrizione, TipoNaz, GesCmb) "
                                             "VALUES (?, 'ALTRA VALUTA', 'N', ?)"),
                              {c, gestione});
            t.commit();
        };
    }
    void TearDown() override
    {
        altro.reset();
        GesCambiTest::TearDown();
    }
    std::unique_ptr<testsupport::AltroOperatore> altro;
};

// "&CONFERMA" writes the rates of the day. A rate this user typed that the other operator changed,
// entered or deleted since the grid read it is written over only when the user says so (No the
// default, and then nothing of the day is written); a rate he did not type that the other operator
// wrote stays as the other operator left it, unasked, and the grid shows it.
TEST_F(DueOperatoriCambiTest, LaConfermaChiedePrimaDiScrivereSopraICambiDiUnAltro)
{
    auto g = apri(2);
    ASSERT_EQ(codici(*g), (QStringList{"AAA", "BBB", "CHF", "GBP", "USD"}));
    digita(*g, 1, QStringLiteral("1,21"));
    ASSERT_TRUE(g->tdbgCambi->commitEdit());
    digita(*g, 3, QStringLiteral("0,99"));
    ASSERT_TRUE(g->tdbgCambi->commitEdit());
    ASSERT_EQ(altro->eseguiInPausa(CambiaCHF), QString());
    ASSERT_EQ(altro->eseguiInPausa(InserisceUSD), QString());

    const QString domanda = QStringLiteral("I CAMBI DI CHF SONO STATI MODIFICATI DA UN ALTRO UTENTE DOPO LA "
                                           "LETTURA\nSALVO COMUNQUE I CAMBI DI QUESTA SCHEDA?");
    dialoghi.answer(vb::vbNo);
    premi(g->CmdRp[1]);
    ASSERT_EQ(dialoghi.boxes().size(), 1u);
    EXPECT_EQ(dialoghi.lastBox().prompt, domanda) << "only the typed rate is asked about";
    EXPECT_EQ(dialoghi.lastBox().defaultButton, 2);
    EXPECT_EQ(valoreDel("CHF", D), 0.97);
    EXPECT_EQ(valoreDel("USD", D), 1.08);
    EXPECT_EQ(valoreDel("AAA", D), std::nullopt);
    EXPECT_EQ(riga(*g, 1)[2], "1,21") << "the typed rate stays on screen";

    // Yes writes this user's rates over his; his new rate, never typed here, stays.
    dialoghi.answer(vb::vbYes);
    premi(g->CmdRp[1]);
    ASSERT_EQ(dialoghi.boxes().size(), 2u);
    EXPECT_EQ(dialoghi.lastBox().prompt, domanda);
    EXPECT_EQ(valoreDel("AAA", D), 1.21);
    EXPECT_EQ(valoreDel("CHF", D), 0.99);
    EXPECT_EQ(valoreDel("USD", D), 1.08);
    EXPECT_EQ(riga(*g, 5)[2], "1,080000") << "the grid shows the rate he entered";

    // Rates not typed that he changed or deleted are neither written back nor asked about.
    ASSERT_EQ(altro->eseguiInPausa(CancellaCHF), QString());
    digita(*g, 1, QStringLiteral("1,22"));
    ASSERT_TRUE(g->tdbgCambi->commitEdit());
    premi(g->CmdRp[1]);
    EXPECT_EQ(dialoghi.boxes().size(), 2u);
    EXPECT_EQ(valoreDel("AAA", D), 1.22);
    EXPECT_EQ(valoreDel("CHF", D), std::nullopt);
    EXPECT_EQ(valoreDel("USD", D), 1.08);
}

// A typed rate whose row the other operator deleted since the grid read it, whether or not he
// entered it again (even with the same value): another row or none, never offered to write over nor
// made again; nothing of the day is written, whatever the user answers.
TEST_F(DueOperatoriCambiTest, UnCambioCancellatoNonSiSovrascriveNeSiRifa)
{
    const struct {
        PassoCambi passo;
        const char *caso;
    } casi[] = {{RifaCHF, "cancellato e rifatto"}, {CancellaCHF, "cancellato"}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.caso);
        auto g = apri(2);
        digita(*g, 1, QStringLiteral("1,21"));
        ASSERT_TRUE(g->tdbgCambi->commitEdit());
        digita(*g, 3, QStringLiteral("0,99"));
        ASSERT_TRUE(g->tdbgCambi->commitEdit());
        ASSERT_EQ(altro->eseguiInPausa(c.passo), QString());
        const std::optional<double> chf = valoreDel("CHF", D);
        const std::size_t prima = dialoghi.boxes().size();
        // A Yes to a question, were one asked, would write the typed rate.
        dialoghi.answer(vb::vbYes);
        premi(g->CmdRp[1]);
        ASSERT_EQ(dialoghi.boxes().size(), prima + 1);
        EXPECT_EQ(dialoghi.lastBox().prompt,
                  "I CAMBI DI CHF SONO STATI CANCELLATI DA UN ALTRO UTENTE\nMODIFICHE NON SALVATE");
        EXPECT_EQ(valoreDel("CHF", D), chf);
        EXPECT_EQ(valoreDel("AAA", D), std::nullopt);
        EXPECT_EQ(riga(*g, 3)[2], "0,99") << "the typed rate stays on screen";
    }
}

// A typed rate the user himself changed since the grid read it, through another screen of the
// program, is asked about as another operator's would be, but without naming anyone; one of the
// other operator's among them names him.
TEST_F(DueOperatoriCambiTest, LaDomandaNominaLAltroUtenteSoloPerIlSuoCambio)
{
    const auto qui = [](const char *sql) {
        dao::Transaction t(gDbDati);
        gDbDati.execute(QStringLiteral("SELECT dao_riga_letta('TabCambi', rowid) FROM TabCambi"));
        gDbDati.execute(QString::fromLatin1(sql));
        t.commit();
    };
    const struct {
        bool altroOperatore;
        const char *domanda;
    } casi[] = {
        {false,
         "I CAMBI DI CHF SONO STATI MODIFICATI DOPO LA LETTURA\nSALVO COMUNQUE I CAMBI DI QUESTA SCHEDA?"},
        {true, "I CAMBI DI AAA, CHF SONO STATI MODIFICATI DA UN ALTRO UTENTE DOPO LA LETTURA\n"
               "SALVO COMUNQUE I CAMBI DI QUESTA SCHEDA?"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.domanda);
        auto g = apri(2);
        digita(*g, 1, QStringLiteral("1,21"));
        ASSERT_TRUE(g->tdbgCambi->commitEdit());
        digita(*g, 3, QStringLiteral("0,99"));
        ASSERT_TRUE(g->tdbgCambi->commitEdit());
        qui(c.altroOperatore
                ? "UPDATE TabCambi SET CmbValore = 0.98 WHERE CmbMoneta = 'CHF' AND CmbData = 45366"
                : "UPDATE TabCambi SET CmbValore = 0.96 WHERE CmbMoneta = 'CHF' AND CmbData = 45366");
        if (c.altroOperatore) {
            // AAA's rate of the day, first entered by the other operator.
            ASSERT_EQ(altro->eseguiInPausa(InserisceAAA), QString());
        }
        const std::size_t prima = dialoghi.boxes().size();
        dialoghi.answer(vb::vbNo);
        premi(g->CmdRp[1]);
        ASSERT_EQ(dialoghi.boxes().size(), prima + 1);
        EXPECT_EQ(dialoghi.lastBox().prompt, QString::fromLatin1(c.domanda));
    }
}

// A currency deleted and made again under its code since the grid read it: another row now, also
// when it is the last one made and its row could be given the place of the one deleted. "&CONFERMA"
// stores no rate of the day, none under the new currency, and says whose the deletion was: the
// other operator's named, the user's own (through another screen) not.
TEST_F(DueOperatoriCambiTest, NessunCambioSiSalvaPerUnaValutaCancellataERifatta)
{
    const struct {
        PassoCambi passo;
        const char *codice;
        bool altroOperatore;
        const char *avviso;
    } casi[] = {
        // USD is the last currency made; after it BBB, made again by the case before.
        {RifaUSD, "USD", true,
         "LA VALUTA USD E' STATA CANCELLATA DA UN ALTRO UTENTE\n"
         "MODIFICHE NON SALVATE: LA SUA RIGA E' TOLTA DALL'ELENCO"},
        {RifaBBB, "BBB", true,
         "LA VALUTA BBB E' STATA CANCELLATA DA UN ALTRO UTENTE\n"
         "MODIFICHE NON SALVATE: LA SUA RIGA E' TOLTA DALL'ELENCO"},
        {RifaBBB, "BBB", false,
         "LA VALUTA BBB E' STATA CANCELLATA\nMODIFICHE NON SALVATE: LA SUA RIGA E' TOLTA DALL'ELENCO"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.avviso);
        const QString codice = QString::fromLatin1(c.codice);
        auto g = apri(2);
        const int riga = int(codici(*g).indexOf(codice)) + 1;
        ASSERT_GT(riga, 1);
        digita(*g, 1, QStringLiteral("1,3"));
        ASSERT_TRUE(g->tdbgCambi->commitEdit());
        digita(*g, riga, QStringLiteral("1,5"));
        ASSERT_TRUE(g->tdbgCambi->commitEdit());
        if (c.altroOperatore) {
            ASSERT_EQ(altro->eseguiInPausa(c.passo), QString());
        } else {
            esegui(QStringLiteral("DELETE FROM TabNazioni WHERE Codice = ?"), {codice});
            esegui(QStringLiteral("INSERT INTO TabNazioni (Codice, Descrizione, TipoNaz, GesCmb) VALUES "
                                  "(?, 'ALTRA VALUTA', 'N', 2)"),
                   {codice});
        }
        ASSERT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM TabNazioni WHERE Codice = ?"), {codice}), 1);

        const std::size_t prima = dialoghi.boxes().size();
        dialoghi.answer(vb::vbOK);
        premi(g->CmdRp[1]);
        ASSERT_EQ(dialoghi.boxes().size(), prima + 1);
        EXPECT_EQ(dialoghi.lastBox().prompt, QString::fromLatin1(c.avviso));
        EXPECT_EQ(valoreDel(c.codice, D), std::nullopt);
        EXPECT_EQ(valoreDel("AAA", D), std::nullopt);
        EXPECT_FALSE(codici(*g).contains(codice));
    }
}

// Says Yes to every message box, so that a question that should not be asked shows what its Yes
// would write.
class SiATutto : public testsupport::ScriptedDialogs
{
  public:
    int messageBox(const forms::MessageBoxInfo &info) override
    {
        answer(vb::vbYes);
        return ScriptedDialogs::messageBox(info);
    }
};

// A rate the other operator changed that this user never typed is neither asked about nor written
// back as the grid read it when the user confirms the rates he did type.
TEST_F(DueOperatoriCambiTest, UnCambioNonDigitatoCambiatoDaUnAltroRestaComeLHaScritto)
{
    auto g = apri(2);
    ASSERT_EQ(riga(*g, 3)[2], "0,950000");
    digita(*g, 1, QStringLiteral("1,21"));
    ASSERT_TRUE(g->tdbgCambi->commitEdit());
    ASSERT_EQ(altro->eseguiInPausa(CambiaCHF), QString());
    SiATutto box;
    premi(g->CmdRp[1]);
    EXPECT_TRUE(box.boxes().empty()) << box.boxes().front().prompt.toStdString();
    EXPECT_EQ(valoreDel("AAA", D), 1.21);
    EXPECT_EQ(valoreDel("CHF", D), 0.97);
    EXPECT_EQ(riga(*g, 3)[2], "0,970000") << "the grid shows the rate he changed";
}

// The column order and the "managed" flag share one field: the other operator sets CHF's
// "Gestione cambi" to N while the sheet lists it; the user's drag orders the currencies still kept,
// and CHF stays off the sheet for everybody.
TEST_F(DueOperatoriCambiTest, LOrdineTrascinatoNonRimetteInGestioneUnaValutaTolta)
{
    using Info = grid::DataGrid::DropInfo;
    auto g = apri(2);
    ASSERT_EQ(codici(*g), (QStringList{"AAA", "BBB", "CHF", "GBP", "USD"}));
    ASSERT_EQ(altro->eseguiInPausa(NonGestisceCHF), QString());
    Info info;
    info.source = info.target = g->tdbgCambi;
    info.kind = grid::DataGrid::DragKind::Rows;
    info.rows = {4};
    info.targetRow = 1;
    info.dropping = true;
    EXPECT_EQ(g->trascina(info), grid::DataGrid::DropAction::Move);
    EXPECT_EQ(ordine(), (QStringList{"AAA=1", "BBB=3", "CHF=0", "DEM=4", "GBP=5", "USD=2"}));
}

} // namespace

namespace
{

// A currency deleted while its rate is typed, or deleted and made again under its code (another
// row now): "&CONFERMA" stores no rate of the sheet and says so, the currency's row leaves the
// sheet, and the other typed rate stays for the next "&CONFERMA", which stores it alone.
TEST_F(GesCambiTest, NessunCambioSiSalvaPerUnaValutaCancellata)
{
    for (const bool rifatta : {false, true}) {
        SCOPED_TRACE(rifatta ? "made again under its code" : "deleted");
        auto g = apri(2);
        ASSERT_EQ(codici(*g).mid(0, 2), (QStringList{"AAA", "BBB"}));
        const int righe = g->numeroRighe();
        digita(*g, 1, QStringLiteral("1,3"));
        ASSERT_TRUE(g->tdbgCambi->commitEdit());
        digita(*g, 2, QStringLiteral("1,5"));
        ASSERT_TRUE(g->tdbgCambi->commitEdit());
        esegui(QStringLiteral("DELETE FROM TabNazioni WHERE Codice = 'BBB'"));
        if (rifatta)
            esegui(QStringLiteral("INSERT INTO TabNazioni (Codice, Descrizione, TipoNaz, GesCmb) VALUES "
                                  "('BBB', 'ALTRA VALUTA', 'N', 2)"));
        const std::size_t prima = dialoghi.boxes().size();
        dialoghi.answer(vb::vbOK);
        premi(g->CmdRp[1]);
        ASSERT_EQ(dialoghi.boxes().size(), prima + 1);
        EXPECT_EQ(
            dialoghi.lastBox().prompt,
            "LA VALUTA BBB E' STATA CANCELLATA\nMODIFICHE NON SALVATE: LA SUA RIGA E' TOLTA DALL'ELENCO");
        EXPECT_EQ(valoreDel("BBB", D), std::nullopt);
        EXPECT_EQ(valoreDel("AAA", D), std::nullopt);
        EXPECT_EQ(g->numeroRighe(), righe - 1);
        EXPECT_FALSE(codici(*g).contains(QStringLiteral("BBB")));
        EXPECT_EQ(riga(*g, 1)[2], "1,3");

        premi(g->CmdRp[1]);
        EXPECT_EQ(dialoghi.boxes().size(), prima + 1) << dialoghi.lastBox().prompt.toStdString();
        EXPECT_EQ(valoreDel("AAA", D), 1.3);
        EXPECT_EQ(valoreDel("BBB", D), std::nullopt);
        g.reset();
        esegui(QStringLiteral("DELETE FROM TabCambi WHERE CmbData = ?"), {static_cast<long long>(D)});
        cambio("CHF", D, 0.95);
        esegui(QStringLiteral("DELETE FROM TabNazioni WHERE Codice = 'BBB'"));
        esegui(QStringLiteral("INSERT INTO TabNazioni (Codice, Descrizione, TipoNaz, GesCmb) VALUES "
                              "('BBB', 'VALUTA B', 'N', 2)"));
    }
}

} // namespace
