// The price-index screen as its user drives it: how it opens in either mode, the "Variazione %"
// switch and its setting, the locked width, when the list is read again after a dialog, the
// question before typed prices are dropped, the keys over the boxes, the quick search and the
// "&Movimenti" hand-over.
#include "AmbienteProdotti.h"
#include "support/AltroOperatore.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"
#include "ui/TastiAccesso.h"

#include "common/Formati.h"
#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "platform/dao/Recordset.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"
#include "platform/grid/DataGrid.h"
#include "platform/vb/Date.h"
#include "products/GesIndici.h"
#include "ui/Periodi.h"
#include "ui/Schermata.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

using namespace nivaro;
using testdati::giorno;

namespace
{

constexpr long D = 45366; // 15/03/2024, "today"

class GesIndiciTest : public AmbienteProdotti
{
  protected:
    void SetUp() override
    {
        AmbienteProdotti::SetUp();
        ImpostaOrologio([] { return vb::Date(double(D)); });
        gFormatoImporto = kFormatoImportoEuro;
        gPathIniSvr = cartella.filePath(QStringLiteral("svr.ini"));
        esegui(QStringLiteral("INSERT INTO TabCategorie (Codice, Tipo, BuoniCattivi, Colore) VALUES "
                              "('TITOLI', 'T', '3', 0)"));
        prodotto("ABX", "FONDO GAMMA", "AZIONARI", 0, "R");
        prodotto("BCD", "FONDO DELTA", "AZIONARI", 0, "R");
        prodotto("BTP", "BUONO DEL TESORO", "TITOLI", 0, "R");
        esegui(QStringLiteral("UPDATE TabProdotti SET Moneta = 'USD' WHERE Codice = 'ABCD'"));
        // ABC and ABX are placed; BCD gets its order row when the screen opens.
        prezzo("ABC", vb::kFirstDay, 1);
        prezzo("ABX", vb::kFirstDay, 2);
        prezzo("ABC", D - 10, 10);
        prezzo("ABC", D - 3, 10.5);
        prezzo("ABX", D - 3, 20);
        prezzo("BTP", vb::kFirstDay, 1);
        prezzo("BTP", vb::kLastDay, 99.25);
        gCodiceScelto.clear();
    }

    void TearDown() override
    {
        ImpostaOrologio({});
        AmbienteProdotti::TearDown();
    }

    void prezzo(const char *prodotto, long giorno, double valore)
    {
        esegui(QStringLiteral("INSERT INTO Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon) "
                              "VALUES (?, ?, ?, 'EUR', ?)"),
               {QString::fromLatin1(prodotto), static_cast<long long>(giorno), valore, valore});
    }

    std::unique_ptr<GesIndici> apri(int modo)
    {
        gProvenienza = std::uint8_t(modo);
        auto g = std::make_unique<GesIndici>();
        g->show();
        g->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(g.get()));
        QApplication::processEvents();
        return g;
    }

    // The catalogue answers as a user's work in it would: pgChange and the picked code; `scrive`:
    // a product saved there meanwhile (by default when it reports a change).
    void catalogo(bool cambiato, const QString &scelto = {}, std::optional<bool> scrive = {})
    {
        dialoghi.onModal(QStringLiteral("nivaro::GesProd"),
                         [this, cambiato, scelto, scrive = scrive.value_or(cambiato)](QDialog &) {
                             StatoGesProd().cambiato = cambiato;
                             gCodiceScelto = scelto;
                             if (scrive)
                                 esegui(QStringLiteral("UPDATE TabProdotti SET Descrizione = Descrizione || "
                                                       "'' WHERE Codice = 'BCD'"));
                             return int(QDialog::Rejected);
                         });
    }

    static QStringList codici(const GesIndici &g)
    {
        QStringList c;
        for (int r = 1; r <= g.righe().righe(); ++r)
            c << g.righe().cella(r, kColCodice);
        return c;
    }
    static QString data(const GesIndici &g)
    {
        return g.Txt[1]->text() + QLatin1Char('/') + g.Txt[2]->text() + QLatin1Char('/') + g.Txt[3]->text();
    }
    static int larghezza(const GesIndici &g, long twips) { return forms::twipsToPixels(double(twips), &g); }
    static void premi(QAbstractButton *b)
    {
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    static void tasto(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), k, m);
        QApplication::processEvents();
    }
    static void fuoco(QWidget *w)
    {
        w->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
    }
    static void scriviBox(QLineEdit *box, const QString &testo)
    {
        fuoco(box);
        box->selectAll();
        QTest::keyClicks(box, testo);
        QApplication::processEvents();
    }
    // A press on a row of the grid, as the user makes a product current.
    static void premiRiga(GesIndici &g, int riga, Qt::MouseButton bottone = Qt::LeftButton)
    {
        QTableView *vista = g.tdbgCambi->splitView(0);
        const QRect r = vista->visualRect(vista->model()->index(riga - 1, 0));
        QTest::mouseClick(vista->viewport(), bottone, Qt::NoModifier, r.center());
        QApplication::processEvents();
    }

    // Types into the price of row r through the keyboard, as the user does, and commits.
    static bool digita(GesIndici &g, int r, const QString &testo)
    {
        QTableView *vista = g.tdbgCambi->splitView(0);
        vista->setFocus(Qt::MouseFocusReason);
        g.tdbgCambi->setCurrentCell(r - 1, kColValore - 1);
        QApplication::processEvents();
        QTest::keyClick(vista, testo[0].toLatin1());
        QLineEdit *aperto = nullptr;
        for (QLineEdit *e : vista->findChildren<QLineEdit *>())
            if (e->isVisible()) aperto = e;
        if (!aperto) return false;
        aperto->setText(testo);
        const bool scritto = g.tdbgCambi->commitEdit();
        QApplication::processEvents();
        return scritto;
    }
    static QColor colore(const GesIndici &g, int r, int cella)
    {
        const QAbstractItemModel *m = g.tdbgCambi->splitView(0)->model();
        return m->index(r - 1, cella - 1).data(Qt::ForegroundRole).value<QBrush>().color();
    }
    static void premiIntestazione(GesIndici &g, int colonna, Qt::MouseButton bottone)
    {
        QHeaderView *h = g.tdbgCambi->splitView(0)->horizontalHeader();
        QTest::mouseClick(
            h->viewport(), bottone, Qt::NoModifier,
            QPoint(h->sectionViewportPosition(colonna) + h->sectionSize(colonna) / 2, h->height() / 2));
        QApplication::processEvents();
    }

    static void doppioClic(GesIndici &g, int riga, int cella)
    {
        QTableView *vista = g.tdbgCambi->splitView(0);
        const QRect r = vista->visualRect(vista->model()->index(riga - 1, cella - 1));
        QTest::mouseDClick(vista->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        QApplication::processEvents();
    }

    // Products enough to scroll the grid: P001.. of type "N", given their order rows at opening.
    void molti(int quanti)
    {
        for (int i = 1; i <= quanti; ++i)
            prodotto(QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("FONDO"),
                     QStringLiteral("AZIONARI"), 0, QStringLiteral("R"));
    }
    // A row dragged over the grid (dropping: let go there); -1 the header band or below the rows.
    static grid::DataGrid::DropAction sopra(GesIndici &g, int da, int su, bool rilascia)
    {
        grid::DataGrid::DropInfo info;
        info.source = g.tdbgCambi;
        info.target = g.tdbgCambi;
        info.kind = grid::DataGrid::DragKind::Rows;
        info.rows = {da - 1};
        info.targetRow = su - 1;
        info.dropping = rilascia;
        return g.trascina(info);
    }
    static QLineEdit *editorAperto(const GesIndici &g)
    {
        for (QLineEdit *e : g.tdbgCambi->splitView(0)->findChildren<QLineEdit *>())
            if (e->isVisible()) return e;
        return nullptr;
    }

    QTemporaryDir cartella;
};

TEST_F(GesIndiciTest, DatedModeOpensOnTheLatestPricesWithItsDefaultFilters)
{
    auto g = apri(kModoDatato);
    EXPECT_EQ(g->windowTitle(), "(" + gOperatore + ") GESTIONE INDICI");
    EXPECT_EQ(data(*g), "12/03/2024") << "the latest date with prices on or before today";
    EXPECT_TRUE(g->optAttivi->isChecked());
    EXPECT_TRUE(g->chkValuta[0]->isChecked());
    EXPECT_FALSE(g->chkValuta[1]->isChecked());
    EXPECT_TRUE(g->chkDitta[0]->isChecked() && g->chkDitta[1]->isChecked());
    EXPECT_FALSE(g->frmDitta->isVisible()) << "the company frame belongs to one profile";
    EXPECT_TRUE(g->pctData->isVisible());
    EXPECT_FALSE(g->pctChkProd->isVisible());
    EXPECT_FALSE(g->pctExport->isVisible());
    // Active euro products of type "N", in the user's order; BCD was given its order row last.
    EXPECT_EQ(codici(*g), (QStringList{"ABC", "ABX", "BCD"}));
    EXPECT_EQ(g->righe().cella(1, kColValore), "10,50");
    EXPECT_EQ(g->righe().cella(1, kColData), "12/03/24");
    EXPECT_FALSE(g->Cmdc[1]->isEnabled());
    EXPECT_FALSE(g->Cmdc[2]->isEnabled());
    EXPECT_TRUE(g->Cmdc[3]->isEnabled());
    EXPECT_EQ(gDatiModificati, 0);
    premi(g->Cmdc[0]);
    EXPECT_FALSE(g->isVisible());
    EXPECT_TRUE(dialoghi.boxes().empty());
}

TEST_F(GesIndiciTest, WithoutAnyPriceTheDatedModeOpensOnToday)
{
    esegui(QStringLiteral("DELETE FROM Indici WHERE IndData > ?"), {static_cast<long long>(vb::kFirstDay)});
    auto g = apri(kModoDatato);
    EXPECT_EQ(data(*g), "15/03/2024");
    EXPECT_FALSE(g->LabData->isVisible());
}

TEST_F(GesIndiciTest, SecuritiesModeShowsTheManualPricesAndHandsTodayToTheMovements)
{
    auto g = apri(kModoTitoli);
    EXPECT_EQ(g->windowTitle(), "(" + gOperatore + ") GESTIONE INDICI DEI TITOLI");
    EXPECT_FALSE(g->pctData->isVisible());
    EXPECT_FALSE(g->Check2->isVisible());
    EXPECT_EQ(codici(*g), QStringList{"BTP"});
    EXPECT_EQ(g->righe().cella(1, kColValore), "99,25");

    // Without a current product "&Movimenti" does nothing.
    g->Mu_MovxProd->trigger();
    QString codice;
    int data2 = -1;
    dialoghi.onModal(QStringLiteral("MovxProd"), [&](QDialog &d) {
        codice = d.property("plCodice").toString();
        data2 = d.property("plData2").toInt();
        return int(QDialog::Rejected);
    });
    premiRiga(*g, 1, Qt::RightButton);
    EXPECT_EQ(g->prodottoCorrente(), "BTP");
    EXPECT_EQ(g->Mu_MovxProd->text(), "&Movimenti per il prodotto  'BTP'");
    EXPECT_EQ(g->Mu_PerProd->text(), "&Indici del prodotto  'BTP'");
    g->Mp_popup->hide();
    g->Mu_MovxProd->trigger();
    QApplication::processEvents();
    EXPECT_EQ(codice, "BTP");
    EXPECT_EQ(data2, D) << "mode 11 has no date boxes: today";
    g->reject();
}

TEST_F(GesIndiciTest, TheVariationSettingIsReadAndWrittenInTheDatedModeOnly)
{
    const struct {
        int modo;
        const char *letto;
        bool spunta;     // ticked at load
        bool clicca;     // clicked while open
        const char *poi; // the setting after closing
    } casi[] = {
        {kModoDatato, "1", true, false, "1"},
        {kModoDatato, "1", true, true, "0"},
        {kModoDatato, "", false, true, "1"},
        {kModoTitoli, "1", false, false, "1"},
    };
    for (const auto &c : casi) {
        ScriviIni(gPathIniSvr, QStringLiteral("PARAMETRI"), QStringLiteral("GESINDICIF5"),
                  QString::fromLatin1(c.letto));
        auto g = apri(c.modo);
        EXPECT_EQ(g->variazione(), c.spunta) << c.modo << c.letto;
        EXPECT_EQ(g->width(), larghezza(*g, c.spunta ? g->larghezze().larga : g->larghezze().stretta));
        if (c.clicca) premi(g->Check2);
        g->reject();
        EXPECT_EQ(LeggiIni(gPathIniSvr, QStringLiteral("PARAMETRI"), QStringLiteral("GESINDICIF5")),
                  QString::fromLatin1(c.poi))
            << c.modo << c.letto << c.clicca;
    }
}

TEST_F(GesIndiciTest, VariationWidensAtOnceAndFillsAtTheNextShowing)
{
    auto g = apri(kModoDatato);
    ASSERT_FALSE(g->variazione());
    EXPECT_FALSE(g->tdbgCambi->columnVisible(kColVariazione - 1));
    const int stretta = g->width();
    premi(g->Check2);
    EXPECT_GT(g->width(), stretta);
    EXPECT_EQ(g->width(), larghezza(*g, g->larghezze().larga));
    EXPECT_EQ(g->larghezze().stretta, g->larghezze().larga - 20 -
                                          (g->tdbgCambi->columnWidth(8) + g->tdbgCambi->columnWidth(9) +
                                           g->tdbgCambi->columnWidth(10)));
    for (int c = kColVariazione; c <= kColDel; ++c)
        EXPECT_TRUE(g->tdbgCambi->columnVisible(c - 1)) << c;
    EXPECT_EQ(g->righe().cella(1, kColVariazione).trimmed(), "") << "not read again on the tick";
    premi(g->imgDown[0]);
    premi(g->imgUp[0]); // back on 12/03: the previous price of ABC is the one of 05/03
    EXPECT_EQ(data(*g), "12/03/2024");
    EXPECT_EQ(g->righe().cella(1, kColVariazione), "5,00");
    EXPECT_EQ(g->righe().cella(1, kColDel), "05/03/24");

    // The user cannot change the width; the height stops at its floor.
    const int bloccata = g->width();
    g->resize(bloccata + 120, 50);
    QApplication::processEvents();
    EXPECT_EQ(g->width(), bloccata);
    EXPECT_GE(g->height(), forms::twipsToPixels(kAltezzaMinimaIndici, g.get()));
    g->reject();
}

TEST_F(GesIndiciTest, DialogsReloadTheListOnlyWhenTheyMayHaveChangedIt)
{
    auto g = apri(kModoDatato);
    const int prima = g->letture();
    dialoghi.onModal(QStringLiteral("nivaro::GesCambi"), [](QDialog &) { return int(QDialog::Rejected); });
    g->Mu_Appl[1]->trigger();
    EXPECT_EQ(g->letture(), prima) << "&Valute";
    catalogo(false);
    g->Mu_Appl[0]->trigger();
    EXPECT_EQ(g->letture(), prima) << "&Prodotti, nothing changed";
    catalogo(true);
    g->Mu_Appl[0]->trigger();
    EXPECT_EQ(g->letture(), prima + 1) << "&Prodotti, the catalogue changed";

    // A message box closing reloads nothing: a wrong day keeps the marked prices.
    premi(g->Cmdc[4]);
    ASSERT_TRUE(g->righe().marcata(1));
    dialoghi.answer(vb::vbOK);
    scriviBox(g->Txt[1], QStringLiteral("45")); // full: the focus moves on by itself
    ASSERT_EQ(dialoghi.boxes().size(), 1u);
    EXPECT_EQ(dialoghi.boxes()[0].prompt, "GIORNO DATA INDICE ERRATO");
    EXPECT_EQ(g->letture(), prima + 1);
    EXPECT_TRUE(g->righe().marcata(1));
    g->Txt[1]->setText(QStringLiteral("12"));

    // A reload that would drop typed prices asks first; No keeps them.
    catalogo(true);
    dialoghi.answer(vb::vbNo);
    g->Mu_Appl[0]->trigger();
    ASSERT_EQ(dialoghi.boxes().size(), 2u);
    EXPECT_EQ(dialoghi.boxes()[1].prompt, "I PREZZI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?");
    EXPECT_EQ(dialoghi.boxes()[1].defaultButton, 2);
    EXPECT_EQ(g->letture(), prima + 1);
    EXPECT_TRUE(g->righe().marcata(1));
    catalogo(true);
    dialoghi.answer(vb::vbYes);
    g->Mu_Appl[0]->trigger();
    EXPECT_EQ(g->letture(), prima + 2);
    EXPECT_FALSE(g->righe().marcata(1));
    EXPECT_FALSE(g->Cmdc[1]->isEnabled());
    g->reject();
}

TEST_F(GesIndiciTest, AChangedDateBoxShowsItsPricesOnceItsCheckPasses)
{
    auto g = apri(kModoDatato);
    premi(g->Cmdc[4]);
    ASSERT_TRUE(g->righe().marcata(1));
    // Left unchanged: nothing is shown again.
    fuoco(g->Txt[1]);
    fuoco(g->Txt[2]);
    EXPECT_TRUE(g->righe().marcata(1));
    EXPECT_TRUE(dialoghi.boxes().empty());
    // Changed: the marked prices are given up (asked), then the prices of 06/03 show.
    dialoghi.answer(vb::vbNo);
    scriviBox(g->Txt[1], QStringLiteral("06"));
    fuoco(g->Txt[3]);
    ASSERT_EQ(dialoghi.boxes().size(), 1u);
    EXPECT_EQ(data(*g), "12/03/2024") << "kept with the prices typed for it";
    EXPECT_TRUE(g->righe().marcata(1));
    dialoghi.answer(vb::vbYes);
    scriviBox(g->Txt[1], QStringLiteral("06"));
    fuoco(g->Txt[3]);
    EXPECT_EQ(data(*g), "06/03/2024");
    EXPECT_EQ(g->righe().cella(1, kColValore), "10,00");
    EXPECT_EQ(g->righe().cella(1, kColAnteriore), "#");
    EXPECT_FALSE(g->righe().marcata(1));
    g->reject();
}

// A price beyond money or below zero is refused with its reason; a paste into the price cell passes
// the cell's key filter and length whole or not at all, never cut.
TEST_F(GesIndiciTest, PricesOutOfRangeAndPastesAreRefusedWhole)
{
    auto g = apri(kModoDatato);
    const struct {
        const char *testo, *messaggio;
    } rifiutati[] = {
        {"1e308", "IL VALORE E' FUORI DAI LIMITI AMMESSI"},
        {"1d308", "IL VALORE E' FUORI DAI LIMITI AMMESSI"},
        {"2e12", "IL VALORE E' FUORI DAI LIMITI AMMESSI"},
        {"-5", "IL VALORE NON PUO' ESSERE NEGATIVO"},
    };
    for (const auto &c : rifiutati) {
        testsupport::ScriptedDialogs box;
        box.answer(vb::vbOK);
        EXPECT_FALSE(digita(*g, 1, QString::fromLatin1(c.testo))) << c.testo;
        ASSERT_EQ(box.boxes().size(), 1u) << c.testo;
        EXPECT_EQ(box.lastBox().prompt, QString::fromLatin1(c.messaggio));
        EXPECT_EQ(g->righe().cella(1, kColValore), "10,50") << c.testo;
        EXPECT_FALSE(g->righe().marcata(1)) << c.testo;
    }

    const struct {
        const char *incollato, *cella; // cella empty: refused
    } incollati[] = {{"1e308", ""}, {"1d308", ""}, {"1.000.000.000.000.000.000,5", ""}, {"12", "12,00"}};
    for (const auto &c : incollati) {
        QTableView *vista = g->tdbgCambi->splitView(0);
        vista->setFocus(Qt::MouseFocusReason);
        g->tdbgCambi->setCurrentCell(0, kColValore - 1);
        QApplication::processEvents();
        QTest::keyClick(vista, '7');
        QLineEdit *aperto = nullptr;
        for (QLineEdit *e : vista->findChildren<QLineEdit *>())
            if (e->isVisible()) aperto = e;
        ASSERT_NE(aperto, nullptr);
        aperto->selectAll();
        QApplication::clipboard()->setText(QString::fromLatin1(c.incollato));
        testsupport::ScriptedDialogs box;
        const bool rifiutato = !*c.cella;
        if (rifiutato) box.answer(vb::vbOK);
        QTest::keyClick(aperto, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box.boxes().size(), rifiutato ? 1u : 0u) << c.incollato;
        EXPECT_EQ(aperto->text(), rifiutato ? QStringLiteral("7") : QString::fromLatin1(c.incollato))
            << c.incollato;
        if (rifiutato) {
            aperto->setText(QStringLiteral("10,5"));
        }
        g->tdbgCambi->commitEdit();
        QApplication::processEvents();
        EXPECT_EQ(g->righe().cella(1, kColValore),
                  rifiutato ? QStringLiteral("10,50") : QString::fromLatin1(c.cella))
            << c.incollato;
    }
    dialoghi.answer(vb::vbYes); // the prices typed are let go
    g->reject();
}

// A price refused while it is still being typed, when the window's close or the program's end
// stores it: the refusal is said once, the screen stays (the program does not end) with the stored
// price in the cell, and its exit then closes it with no question.
TEST_F(GesIndiciTest, APriceRefusedAsTheCloseStoresItStaysForTheCorrection)
{
    const struct {
        const char *nome;
        std::function<bool(GesIndici &)> esci; // true: the program may end
    } vie[] = {
        {"close", [](GesIndici &g) { return g.close(); }},
        {"program's end", [](GesIndici &) { return Schermata::lasciaModificheAperte(); }},
    };
    for (const auto &via : vie) {
        SCOPED_TRACE(via.nome);
        auto g = apri(kModoDatato);
        QTableView *vista = g->tdbgCambi->splitView(0);
        vista->setFocus(Qt::MouseFocusReason);
        g->tdbgCambi->setCurrentCell(0, kColValore - 1);
        QApplication::processEvents();
        QTest::keyClick(vista, '7');
        QPointer<QLineEdit> aperto;
        for (QLineEdit *e : vista->findChildren<QLineEdit *>())
            if (e->isVisible()) aperto = e;
        ASSERT_NE(aperto, nullptr);
        aperto->setText(QStringLiteral("-5"));
        const std::size_t prima = dialoghi.boxes().size();
        dialoghi.answer(vb::vbOK);
        EXPECT_FALSE(via.esci(*g));
        QApplication::processEvents();
        ASSERT_EQ(dialoghi.boxes().size(), prima + 1);
        EXPECT_EQ(dialoghi.lastBox().prompt, "IL VALORE NON PUO' ESSERE NEGATIVO");
        // Refused as a row left refuses it: the cell keeps its stored price, and the screen stays.
        EXPECT_TRUE(g->isVisible());
        EXPECT_FALSE(g->tdbgCambi->isEditing());
        EXPECT_EQ(g->righe().cella(1, kColValore), "10,50");
        EXPECT_FALSE(g->righe().marcata(1));
        premi(g->Cmdc[0]);
        EXPECT_FALSE(g->isVisible());
        EXPECT_EQ(dialoghi.boxes().size(), prima + 1) << dialoghi.lastBox().prompt.toStdString();
        EXPECT_EQ(dialoghi.pendingAnswers(), 0);
    }
}

// The program's end over two price lists: one with a price taken into its grid, the other with a
// price refused as the end stores it. The refusal holds the end and lets nothing go (whichever list
// is met first); the next end asks about the typed price once and lets it go.
TEST_F(GesIndiciTest, AnEndHeldByARefusedPriceLetsTheOtherListsWorkAlone)
{
    // Every question let go, every refusal read: whichever screen the end meets first.
    class Risposte : public testsupport::ScriptedDialogs
    {
      public:
        int messageBox(const forms::MessageBoxInfo &info) override
        {
            answer(info.prompt.startsWith(QStringLiteral("I DATI DIGITATI")) ? vb::vbYes : vb::vbOK);
            return ScriptedDialogs::messageBox(info);
        }
    };
    const auto quante = [](const Risposte &r, const char *testo) {
        return std::count_if(r.boxes().begin(), r.boxes().end(), [testo](const forms::MessageBoxInfo &b) {
            return b.prompt == QString::fromLatin1(testo);
        });
    };
    auto digitata = apri(kModoDatato);
    ASSERT_TRUE(digita(*digitata, 1, QStringLiteral("120")));
    auto rifiutata = apri(kModoDatato);
    QTableView *vista = rifiutata->tdbgCambi->splitView(0);
    vista->setFocus(Qt::MouseFocusReason);
    rifiutata->tdbgCambi->setCurrentCell(0, kColValore - 1);
    QApplication::processEvents();
    QTest::keyClick(vista, '7');
    QPointer<QLineEdit> aperto;
    for (QLineEdit *e : vista->findChildren<QLineEdit *>())
        if (e->isVisible()) aperto = e;
    ASSERT_NE(aperto, nullptr);
    aperto->setText(QStringLiteral("-5"));
    {
        Risposte r;
        EXPECT_FALSE(Schermata::lasciaModificheAperte());
        EXPECT_EQ(quante(r, "IL VALORE NON PUO' ESSERE NEGATIVO"), 1);
    }
    EXPECT_TRUE(digitata->righe().marcata(1)) << "the typed price was let go by an end that did not come";
    EXPECT_EQ(digitata->righe().cella(1, kColValore), "120,00");
    EXPECT_TRUE(digitata->isVisible());
    EXPECT_TRUE(rifiutata->isVisible());
    {
        Risposte r;
        EXPECT_TRUE(Schermata::lasciaModificheAperte());
        EXPECT_EQ(r.boxes().size(), 1u);
        EXPECT_EQ(quante(r, "I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?"), 1);
    }
    rifiutata->reject();
    digitata->reject();
}

TEST_F(GesIndiciTest, QuickSearchMakesTheFirstMatchingRowCurrent)
{
    auto g = apri(kModoDatato);
    fuoco(g->tdbgCambi->splitView(0));
    tasto(Qt::Key_F4);
    ASSERT_TRUE(g->pctChkProd->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), g->Txt[11]);
    const struct {
        const char *testo;
        int riga;
    } casi[] = {{"BC", 3}, {"Q", 3}, {"", 1}, {"ABX", 2}, {"ABXY", 2}};
    for (const auto &c : casi) {
        g->Txt[11]->setText(QString::fromLatin1(c.testo));
        QApplication::processEvents();
        EXPECT_EQ(g->rigaCorrente(), c.riga) << c.testo;
    }
    // Letters typed are upper case; Enter leaves the box, which hides it.
    g->Txt[11]->clear();
    QTest::keyClicks(g->Txt[11], QStringLiteral("bcd"));
    EXPECT_EQ(g->Txt[11]->text(), "BCD");
    EXPECT_EQ(g->rigaCorrente(), 3);
    tasto(Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(g->pctChkProd->isVisible());
    EXPECT_EQ(g->rigaCorrente(), 3);

    // F4 in the search box opens the catalogue; the picked code runs the search.
    fuoco(g->Txt[1]);
    tasto(Qt::Key_F4);
    ASSERT_TRUE(g->pctChkProd->isVisible()) << "F4 on a date box opens the search box";
    catalogo(false, QStringLiteral("ABX"));
    tasto(Qt::Key_F4);
    EXPECT_EQ(g->Txt[11]->text(), "ABX");
    EXPECT_EQ(g->rigaCorrente(), 2);
    g->reject();
}

TEST_F(GesIndiciTest, KeysMoveOverTheShownBoxesAndF2ClosesThePanelsFirst)
{
    auto g = apri(kModoDatato);
    fuoco(g->Txt[3]);
    tasto(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), g->Txt[1]) << "the export boxes are hidden";
    tasto(Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), g->Txt[3]);
    fuoco(g->Txt[1]);
    tasto(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), g->Txt[2]) << "Enter moves on";

    // With the export panel shown the ring runs through its boxes.
    premi(g->CmdExp);
    ASSERT_TRUE(g->pctExport->isVisible());
    fuoco(g->Txt[3]);
    tasto(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), g->Txt[4]);
    fuoco(g->Txt[1]);
    tasto(Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), g->Txt[10]);
    tasto(Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), g->Txt[1]) << "Enter in the product box acts as Tab";

    // (the grid taking the focus would close the export panel: the focus stays in its boxes)
    fuoco(g->Txt[4]);
    g->Txt[11]->show(); // the search box over the export panel
    g->pctChkProd->show();
    tasto(Qt::Key_F2);
    EXPECT_FALSE(g->pctChkProd->isVisible());
    EXPECT_TRUE(g->pctExport->isVisible());
    tasto(Qt::Key_F2);
    EXPECT_FALSE(g->pctExport->isVisible());
    EXPECT_TRUE(g->isVisible());
    tasto(Qt::Key_F2);
    EXPECT_FALSE(g->isVisible());
}

// Tabbed into, the grid stands on the price: the first digit typed opens it and shows, as after a
// click on the cell.
TEST_F(GesIndiciTest, TabbedIntoTheGridTheFirstDigitTypedIsThePrice)
{
    auto g = apri(kModoDatato);
    QTableView *vista = g->tdbgCambi->splitView(0);
    fuoco(g->Txt[3]);
    for (int i = 0; i < 30 && QApplication::focusWidget() != vista; ++i)
        tasto(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), vista);
    EXPECT_EQ(g->tdbgCambi->col(), kColValore - 1);
    const int riga = g->tdbgCambi->row() + 1;
    ASSERT_GE(riga, 1);
    tasto(Qt::Key_1);
    tasto(Qt::Key_2);
    QLineEdit *aperto = editorAperto(*g);
    ASSERT_TRUE(aperto);
    EXPECT_EQ(aperto->text(), "12");
    ASSERT_TRUE(g->tdbgCambi->commitEdit());
    EXPECT_TRUE(g->righe().marcata(riga));
    EXPECT_EQ(g->righe().cella(riga, kColValore), "12,00");
}

TEST_F(GesIndiciTest, TypedPricesFollowTheValueRuleAndMarkTheirRow)
{
    auto g = apri(kModoDatato);
    ASSERT_EQ(data(*g), "12/03/2024");
    // The same value again changes nothing.
    ASSERT_TRUE(digita(*g, 1, QStringLiteral("10,5")));
    EXPECT_FALSE(g->righe().marcata(1));
    EXPECT_FALSE(g->Cmdc[1]->isEnabled());

    // Text that is no number, a date included, is refused: the cell goes back, nothing is marked.
    for (const char *testo : {"abc", "01/02/24"}) {
        dialoghi.answer(vb::vbOK);
        EXPECT_FALSE(digita(*g, 1, QString::fromLatin1(testo))) << testo;
        EXPECT_EQ(g->righe().cella(1, kColValore), "10,50") << testo;
        EXPECT_FALSE(g->righe().marcata(1)) << testo;
    }
    ASSERT_EQ(dialoghi.boxes().size(), 2u);
    EXPECT_EQ(dialoghi.boxes()[0].prompt, "IL VALORE DEVE ESSERE UN NUMERO");

    const struct {
        int riga;
        const char *testo;
        QStringList celle; // VALORE, M, VAR %, VALORE ORIG., DEL
    } casi[] = {
        // Against the price of 05/03: the change, the previous price and its day.
        {1, "9", {"9,00", "M", "-10,00", "10,00", "05/03/24"}},
        // 0 stays a value and marks; without a previous price the variation cells stay as they were.
        {2, "0", {"0,00", "M", " ", " ", " "}},
    };
    for (const auto &c : casi) {
        ASSERT_TRUE(digita(*g, c.riga, QString::fromLatin1(c.testo))) << c.testo;
        QStringList celle;
        for (int col : {kColValore, kColModifica, kColVariazione, kColPrecedente, kColDel})
            celle << g->righe().cella(c.riga, col);
        EXPECT_EQ(celle, c.celle) << c.testo;
    }
    EXPECT_EQ(colore(*g, 1, kColVariazione), QColor(255, 0, 0)) << "a negative change is red";
    EXPECT_EQ(colore(*g, 1, kColData), QColor(255, 255, 255)) << "the reference day is hidden";
    EXPECT_TRUE(g->Cmdc[1]->isEnabled());
    EXPECT_TRUE(g->Cmdc[2]->isEnabled());
    EXPECT_FALSE(g->Cmdc[3]->isEnabled());
    EXPECT_FALSE(g->Mu_Varie->menuAction()->isEnabled());

    // "&CONFERMA" writes the marked prices of the screen day; 0 is not written in this mode.
    premi(g->Cmdc[1]);
    EXPECT_EQ(
        conta(QStringLiteral("SELECT IndValoreMon FROM Indici WHERE IndProdotto = 'ABC' AND IndData = ?"),
              {static_cast<long long>(D - 3)}),
        9);
    EXPECT_EQ(
        conta(QStringLiteral("SELECT COUNT(*) FROM Indici WHERE IndProdotto = 'ABX' AND IndValoreMon = 0 "
                             "AND IndData > 2")),
        0);
    EXPECT_EQ(gDatiModificati, 1);
    EXPECT_FALSE(g->righe().qualcunaMarcata());

    // A day later every price is carried: red, with its date shown.
    premi(g->imgUp[0]);
    EXPECT_EQ(g->righe().cella(1, kColAnteriore), "#");
    EXPECT_EQ(colore(*g, 1, kColValore), QColor(255, 0, 0));
    EXPECT_EQ(colore(*g, 1, kColData), QColor(0, 0, 0));
    g->reject();
}

TEST_F(GesIndiciTest, MarkingEveryRowWritesThePricesAsStoredNotAsShown)
{
    // Prices with more decimals than the amount format shows.
    esegui(QStringLiteral("UPDATE Indici SET IndValore = 10.2073, IndValoreMon = 10.2073 WHERE IndProdotto = "
                          "'ABC' AND IndData = ?"),
           {static_cast<long long>(D - 3)});
    esegui(QStringLiteral("UPDATE Indici SET IndValore = 20.8182, IndValoreMon = 20.8182 WHERE IndProdotto = "
                          "'ABX' AND IndData = ?"),
           {static_cast<long long>(D - 3)});
    const auto riga = [this](const char *codice) {
        const dao::Database db = gDbWork;
        dao::Recordset rs = db.openRecordset(
            QStringLiteral("SELECT IndValore, IndValoreMon, IndMoneta FROM Indici WHERE IndProdotto = ? AND "
                           "IndData = ?"),
            dao::RecordsetType::Snapshot, {QString::fromLatin1(codice), static_cast<long long>(D - 3)});
        QStringList v;
        if (!rs.eof())
            v << QString::number(rs.field(0).toDouble(), 'g', 17)
              << QString::number(rs.field(1).toDouble(), 'g', 17) << rs.field(2).toString();
        return v;
    };
    const QStringList abc = riga("ABC");
    const QStringList abx = riga("ABX");
    ASSERT_EQ(abc.size(), 3);
    auto g = apri(kModoDatato);
    ASSERT_EQ(data(*g), "12/03/2024");
    ASSERT_EQ(g->righe().cella(1, kColValore), "10,21");
    premi(g->Cmdc[4]);
    ASSERT_TRUE(g->righe().marcata(1) && g->righe().marcata(2));
    // An editor opened on ABX and left with the text it shows types nothing.
    QTableView *vista = g->tdbgCambi->splitView(0);
    vista->setFocus(Qt::MouseFocusReason);
    g->tdbgCambi->setCurrentCell(1, kColValore - 1);
    QApplication::processEvents();
    QTest::keyClick(vista, '2');
    QLineEdit *aperto = editorAperto(*g);
    ASSERT_NE(aperto, nullptr);
    aperto->setText(QStringLiteral("20,82"));
    ASSERT_TRUE(g->tdbgCambi->commitEdit());
    // A typed price is written as typed, though the cell shows it rounded.
    ASSERT_TRUE(digita(*g, 3, QStringLiteral("7,123456")));
    EXPECT_EQ(g->righe().cella(3, kColValore), "7,12");
    premi(g->Cmdc[1]);
    EXPECT_TRUE(dialoghi.boxes().empty());
    EXPECT_EQ(riga("ABC"), abc);
    EXPECT_EQ(riga("ABX"), abx);
    EXPECT_EQ(riga("BCD"), (QStringList{"7.123456", "7.123456", "EUR"}));
    EXPECT_EQ(g->righe().cella(1, kColValore), "10,21") << "shown rounded again";
    g->reject();
}

// Alt+C is in "&CONFERMA" and in the filters' "&Cambia": each press only takes the focus to the next
// of them, writing nothing; Enter on "&CONFERMA" writes the typed prices.
TEST_F(GesIndiciTest, AltCSceglieEInvioConferma)
{
    auto g = apri(kModoDatato);
    ASSERT_TRUE(digita(*g, 1, QStringLiteral("9")));
    ASSERT_TRUE(g->Cmdc[1]->isEnabled());
    EXPECT_TRUE(g->cmdValuta->isVisible());
    const auto scritto = [&] {
        return conta(
            QStringLiteral("SELECT IndValoreMon FROM Indici WHERE IndProdotto = 'ABC' AND IndData = ?"),
            {static_cast<long long>(D - 3)});
    };
    const long prima = scritto();
    const QList<QObject *> giro = ControlliConLettera(g.get(), QKeySequence(Qt::ALT | Qt::Key_C));
    ASSERT_GE(giro.size(), 2);
    ASSERT_TRUE(giro.contains(g->Cmdc[1]));
    for (QObject *atteso : giro) {
        QTest::keyClick(g->windowHandle(), Qt::Key_C, Qt::AltModifier);
        QTest::qWait(50);
        EXPECT_EQ(QApplication::focusWidget(), atteso);
        EXPECT_EQ(scritto(), prima);
        if (atteso == g->Cmdc[1]) break;
    }
    ASSERT_EQ(QApplication::focusWidget(), g->Cmdc[1]);
    QTest::keyClick(g->Cmdc[1], Qt::Key_Return);
    QTest::qWait(250);
    QApplication::processEvents();
    EXPECT_EQ(scritto(), 9);
    EXPECT_TRUE(g->chkValuta[0]->isChecked()) << "the filters were not swapped";
    g->reject();
}

TEST_F(GesIndiciTest, AHeaderPressSortsOnceByButton)
{
    auto g = apri(kModoDatato);
    const int prima = g->letture();
    premiIntestazione(*g, 0, Qt::RightButton);
    EXPECT_EQ(codici(*g), (QStringList{"BCD", "ABX", "ABC"}));
    premiIntestazione(*g, 0, Qt::RightButton);
    EXPECT_EQ(g->letture(), prima + 1) << "the same header and button again";
    premiIntestazione(*g, 0, Qt::LeftButton);
    EXPECT_EQ(codici(*g), (QStringList{"ABC", "ABX", "BCD"}));
    EXPECT_EQ(g->letture(), prima + 2);
    premiIntestazione(*g, 3, Qt::RightButton); // the user's order, reversed
    EXPECT_EQ(codici(*g), (QStringList{"BCD", "ABX", "ABC"}));
    premiIntestazione(*g, kColData - 1, Qt::LeftButton); // "DATA" sorts nothing
    EXPECT_EQ(g->letture(), prima + 3);
    g->reject();
}

TEST_F(GesIndiciTest, CtrlRReadsTheRowOfTheLastEditAgain)
{
    auto g = apri(kModoDatato);
    premi(g->Cmdc[4]);
    fuoco(g->tdbgCambi->splitView(0));
    tasto(Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(g->righe().marcata(1)) << "before any edit Ctrl+R does nothing";
    ASSERT_TRUE(digita(*g, 1, QStringLiteral("11")));
    g->tdbgCambi->setCurrentCell(2, 0);
    tasto(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(g->righe().cella(1, kColValore), "10,50");
    EXPECT_FALSE(g->righe().marcata(1));
    EXPECT_TRUE(g->righe().marcata(2)) << "only the row of the last edit";
    dialoghi.answer(vb::vbYes); // the prices typed are let go
    g->reject();
}

TEST_F(GesIndiciTest, DoubleClicksOpenTheProductOrThePreviousDay)
{
    ScriviIni(gPathIniSvr, QStringLiteral("PARAMETRI"), QStringLiteral("GESINDICIF5"), QStringLiteral("1"));
    auto g = apri(kModoDatato);
    ASSERT_EQ(g->righe().cella(1, kColDel), "05/03/24");
    doppioClic(*g, 3, kColDel); // BCD has no previous day
    EXPECT_EQ(data(*g), "12/03/2024");
    doppioClic(*g, 1, kColDel);
    EXPECT_EQ(data(*g), "05/03/2024") << "that day, without the jump to the nearest prices";
    EXPECT_EQ(g->righe().cella(1, kColValore), "10,00");

    int azione = -1;
    QString codice;
    dialoghi.onModal(QStringLiteral("nivaro::GesProd"), [&](QDialog &) {
        azione = StatoGesProd().azione;
        codice = StatoGesProd().codProd;
        StatoGesProd().cambiato = false;
        return int(QDialog::Rejected);
    });
    const int letture = g->letture();
    doppioClic(*g, 2, kColDescrizione);
    EXPECT_EQ(azione, 3);
    EXPECT_EQ(codice, "ABX");
    EXPECT_EQ(g->letture(), letture) << "the card changed nothing";
    g->reject();
}

TEST_F(GesIndiciTest, TheOrderingMovesRowsByDroppingAndSavesTheirPlaces)
{
    using Info = grid::DataGrid::DropInfo;
    const auto rilascio = [](GesIndici &g, int da, int su) {
        Info info;
        info.source = g.tdbgCambi;
        info.target = g.tdbgCambi;
        info.kind = grid::DataGrid::DragKind::Rows;
        info.rows = {da - 1};
        info.targetRow = su - 1; // -1: the header band or below the last row
        info.dropping = true;
        return g.trascina(info);
    };
    const auto posizione = [this](const char *codice) {
        return conta(QStringLiteral("SELECT IndValore FROM Indici WHERE IndProdotto = ? AND IndData = 2"),
                     {QString::fromLatin1(codice)});
    };
    auto g = apri(kModoDatato);
    ASSERT_EQ(codici(*g), (QStringList{"ABC", "ABX", "BCD"}));
    EXPECT_EQ(posizione("BCD"), 999999999);
    EXPECT_EQ(rilascio(*g, 3, 1), grid::DataGrid::DropAction::Refuse) << "only in the ordering";
    premi(g->Cmdc[3]);
    ASSERT_EQ(g->Cmdc[3]->text(), "&SALVA ORDINE");
    EXPECT_FALSE(g->pctExtra->isVisible());
    EXPECT_TRUE(g->LbOrdina->isVisible());
    rilascio(*g, 2, 0); // below the last row: to the top
    EXPECT_EQ(codici(*g), (QStringList{"ABX", "ABC", "BCD"}));
    rilascio(*g, 1, 3);
    EXPECT_EQ(codici(*g), (QStringList{"ABC", "BCD", "ABX"}));
    EXPECT_EQ(g->righe().cella(3, kColValore), "20,00") << "the moved row keeps its cells";
    rilascio(*g, 2, 2);
    EXPECT_EQ(codici(*g), (QStringList{"ABC", "BCD", "ABX"}));
    EXPECT_EQ(posizione("ABX"), 2) << "nothing is written before the save";

    premi(g->Cmdc[3]);
    EXPECT_EQ(g->Cmdc[3]->text(), "&ORDINA");
    EXPECT_TRUE(g->pctExtra->isVisible());
    EXPECT_EQ(posizione("ABC"), 1);
    EXPECT_EQ(posizione("BCD"), 2);
    EXPECT_EQ(posizione("ABX"), 3);
    EXPECT_EQ(posizione("CHIUSO1"), 999999999) << "a product outside the filters keeps its place";
    EXPECT_EQ(codici(*g), (QStringList{"ABC", "BCD", "ABX"}));
    g->reject();
}

TEST_F(GesIndiciTest, CtrlRInAnOpenEditorPutsBackTheValueTheCellHad)
{
    auto g = apri(kModoDatato);
    QTableView *vista = g->tdbgCambi->splitView(0);
    vista->setFocus(Qt::MouseFocusReason);
    g->tdbgCambi->setCurrentCell(0, kColValore - 1);
    QApplication::processEvents();
    QTest::keyClick(vista, '9');
    QLineEdit *editor = editorAperto(*g);
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->text(), "9");
    ASSERT_EQ(QApplication::focusWidget(), editor);
    tasto(Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(g->tdbgCambi->isEditing()) << "the editor stays open";
    EXPECT_EQ(editor->text(), "10,50");
    EXPECT_TRUE(g->tdbgCambi->commitEdit());
    EXPECT_FALSE(g->righe().marcata(1)) << "the value it had: nothing to save";
    EXPECT_EQ(g->righe().cella(1, kColValore), "10,50");
    g->reject();
}

TEST_F(GesIndiciTest, TipsNameTheSortButtonsOverTheHeadersAndTheDoubleClickOverTheCells)
{
    auto g = apri(kModoDatato);
    QHeaderView *h = g->tdbgCambi->splitView(0)->horizontalHeader();
    const auto riposa = [h](int colonna) {
        const QPoint p(h->sectionViewportPosition(colonna) + h->sectionSize(colonna) / 2, h->height() / 2);
        QHelpEvent e(QEvent::ToolTip, p, h->viewport()->mapToGlobal(p));
        QApplication::sendEvent(h->viewport(), &e);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(riposa(kColModifica - 1), "") << "a header that sorts nothing";
    EXPECT_EQ(riposa(kColCodice - 1), "Ordinamento colonna: Sx=Cresc., Dx=Decr.");
    EXPECT_EQ(riposa(kColValore - 1), "Ordinamento colonna: Sx=Cresc., Dx=Decr.");
    QToolTip::hideText();

    const QAbstractItemModel *m = g->tdbgCambi->splitView(0)->model();
    const struct {
        int cella;
        const char *tip;
    } casi[] = {
        {kColDescrizione, "Doppio click per aggiornamento del PRODOTTO "},
        {kColValore, "Doppio click per modificare il valore"},
        {kColDel, "Doppio click per indici della data"},
        {kColData, ""},
    };
    for (const auto &c : casi)
        EXPECT_EQ(m->index(1, c.cella - 1).data(Qt::ToolTipRole).toString(), QString::fromLatin1(c.tip))
            << c.cella;
    g->reject();
}

TEST_F(GesIndiciTest, TheManualPricesDayIsHiddenInTheSecuritiesMode)
{
    auto g = apri(kModoTitoli);
    ASSERT_EQ(g->righe().cella(1, kColData), "31/12/99");
    EXPECT_EQ(colore(*g, 1, kColData), QColor(255, 255, 255));
    g->reject();
}

TEST_F(GesIndiciTest, ADragThatLeftTheGridScrollsItByTheRowItLeftFrom)
{
    molti(60);
    auto g = apri(kModoDatato);
    premi(g->Cmdc[3]);
    QTableView *vista = g->tdbgCambi->splitView(0);
    ASSERT_GE(vista->rowAt(vista->viewport()->height() - 1), 10) << "a grid too short to test";
    const auto inCima = [&](int riga) {
        vista->scrollTo(vista->model()->index(riga, 0), QAbstractItemView::PositionAtTop);
        QApplication::processEvents();
        return vista->rowAt(0);
    };
    // Qt hands a drag's leave only to the widget the drag entered: the test cannot send one.
    const auto esce = [&] { g->trascinamentoUscito(); };
    const struct {
        int rigaVista; // the display row the pointer was last over
        int passo;
    } casi[] = {{0, -1}, {1, 0}, {2, 0}, {3, 1}, {6, 1}};
    for (const auto &c : casi) {
        ASSERT_EQ(inCima(20), 20);
        sopra(*g, 1, 21 + c.rigaVista, false);
        EXPECT_FALSE(g->Timer1->isActive()) << c.rigaVista;
        esce();
        EXPECT_TRUE(g->Timer1->isActive()) << c.rigaVista;
        EXPECT_EQ(g->Timer1->interval(), 40);
        // The ticks are the test's own: the timer's, on a slow machine, would add steps.
        g->Timer1->stop();
        g->scattoTimer1();
        g->scattoTimer1();
        QApplication::processEvents();
        EXPECT_EQ(vista->rowAt(0), 20 + 2 * c.passo) << c.rigaVista;
    }

    // Whatever comes back over the grid stops it: a drag, a drop, the mouse, the focus going.
    const std::function<void()> ritorni[] = {
        [&] { sopra(*g, 1, 25, false); },
        [&] { sopra(*g, 1, 25, true); },
        [&] {
            const QPoint p(5, 5);
            QMouseEvent e(QEvent::MouseMove, p, vista->viewport()->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
            QApplication::sendEvent(vista->viewport(), &e);
        },
        [&] {
            vista->setFocus(Qt::MouseFocusReason);
            QApplication::processEvents();
            g->Txt[1]->setFocus(Qt::MouseFocusReason);
            QApplication::processEvents();
        },
    };
    int i = 0;
    for (const auto &ritorno : ritorni) {
        esce();
        ASSERT_TRUE(g->Timer1->isActive()) << i;
        ritorno();
        EXPECT_FALSE(g->Timer1->isActive()) << i++;
    }
    // Running when the ordering ends, a tick stops it and scrolls nothing.
    esce();
    ASSERT_TRUE(g->Timer1->isActive());
    g->Timer1->stop();
    premi(g->Cmdc[2]);
    ASSERT_EQ(g->Cmdc[3]->text(), "&ORDINA");
    ASSERT_EQ(inCima(20), 20);
    g->Timer1->start();
    g->scattoTimer1();
    EXPECT_FALSE(g->Timer1->isActive());
    EXPECT_EQ(vista->rowAt(0), 20);
    // Outside the ordering nothing scrolls.
    esce();
    EXPECT_FALSE(g->Timer1->isActive());
    // Nor once the screen is closed.
    premi(g->Cmdc[3]);
    ASSERT_NE(g->Cmdc[3]->text(), "&ORDINA");
    esce();
    ASSERT_TRUE(g->Timer1->isActive());
    g->reject();
    EXPECT_FALSE(g->Timer1->isActive());
}

// Enter held down on the focused "&ORDINA" clicks it once: the ordering begins, and the key's
// repeats neither save an order nor begin another.
TEST_F(GesIndiciTest, EnterHeldOnOrderClicksOnce)
{
    molti(3);
    auto g = apri(kModoDatato);
    ASSERT_EQ(g->Cmdc[3]->text(), "&ORDINA");
    fuoco(g->Cmdc[3]);
    ASSERT_EQ(QApplication::focusWidget(), g->Cmdc[3]);
    QSignalSpy clic(g->Cmdc[3], &QAbstractButton::clicked);
    for (int i = 0; i < 4; ++i) {
        QKeyEvent giu(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), i > 0);
        QApplication::sendEvent(QApplication::focusWidget(), &giu);
        QApplication::processEvents();
    }
    QKeyEvent su(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(QApplication::focusWidget(), &su);
    QApplication::processEvents();
    EXPECT_EQ(clic.count(), 1);
    EXPECT_EQ(g->Cmdc[3]->text(), "&SALVA ORDINE");
    g->reject();
}

TEST_F(GesIndiciTest, ARowDroppedOnTheHeadingsGoesFirst)
{
    molti(60);
    auto g = apri(kModoDatato);
    premi(g->Cmdc[3]);
    ASSERT_EQ(g->Cmdc[3]->text(), "&SALVA ORDINE");
    QTableView *vista = g->tdbgCambi->splitView(0);
    QWidget *intestazione = vista->horizontalHeader()->viewport();
    ASSERT_TRUE(intestazione->acceptDrops());
    vista->scrollTo(vista->model()->index(20, 0), QAbstractItemView::PositionAtTop);
    QApplication::processEvents();
    ASSERT_EQ(vista->rowAt(0), 20) << "a list too short to scroll";
    const QString spostato = g->righe().cella(25, kColCodice);
    std::unique_ptr<QMimeData> dati(g->tdbgCambi->dragData(grid::DataGrid::DragKind::Rows, {24}, -1));
    const QPoint punto(intestazione->width() / 3, intestazione->height() / 2);

    // Leaving the rows for the headings: the auto-scroll stops there, as over the grid.
    g->trascinamentoUscito();
    ASSERT_TRUE(g->Timer1->isActive());
    QDragEnterEvent entra(punto, Qt::MoveAction, dati.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(intestazione, &entra);
    EXPECT_TRUE(entra.isAccepted());
    EXPECT_FALSE(g->Timer1->isActive());
    QDragMoveEvent muove(punto, Qt::MoveAction, dati.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(intestazione, &muove);
    EXPECT_TRUE(muove.isAccepted());

    QDropEvent lascia(QPointF(punto), Qt::MoveAction, dati.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(intestazione, &lascia);
    EXPECT_TRUE(lascia.isAccepted());
    EXPECT_EQ(g->righe().cella(1, kColCodice), spostato) << "the dropped row is first";
    QApplication::processEvents();
    EXPECT_EQ(vista->rowAt(0), 20) << "the list stays where it was dropped on";

    // Outside the ordering the headings take no row.
    premi(g->Cmdc[2]);
    ASSERT_EQ(g->Cmdc[3]->text(), "&ORDINA");
    QDragEnterEvent rifiutato(punto, Qt::MoveAction, dati.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(intestazione, &rifiutato);
    EXPECT_FALSE(rifiutato.isAccepted());
    g->reject();
}

TEST_F(GesIndiciTest, APressOnTheGridOrItsFocusClosesTheFloatingPanels)
{
    auto g = apri(kModoDatato);
    QTableView *vista = g->tdbgCambi->splitView(0);
    const auto chiusi = [&g] {
        return !g->pctExport->isVisible() && !g->Picture2->isVisible() && !g->pctChkProd->isVisible() &&
               g->pctConsole->isEnabled() && g->pctData->isVisible() && g->pctData->isEnabled();
    };
    const auto premiIn = [](QWidget *w, QPoint p) {
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, p);
        QApplication::processEvents();
    };
    const std::function<void()> apri[] = {
        [&] { premi(g->CmdExp); },
        [&] {
            premiRiga(*g, 1);
            g->Mu_PerProd->trigger();
            QApplication::processEvents();
        },
        [&] {
            fuoco(vista);
            tasto(Qt::Key_F4);
        },
    };
    const std::function<void()> chiudi[] = {
        [&] { premiRiga(*g, 2); },
        [&] {
            QWidget *h = vista->horizontalHeader()->viewport();
            premiIn(h, QPoint(h->width() - 5, h->height() / 2));
        },
        [&] { premiIn(vista->viewport(), QPoint(5, vista->viewport()->height() - 3)); }, // below the rows
    };
    const char *pannelli[] = {"export", "history", "search"};
    const char *pressioni[] = {"row", "heading", "below the rows"};
    for (int a = 0; a < 3; ++a)
        for (int c = 0; c < 3; ++c) {
            apri[a]();
            ASSERT_FALSE(chiusi()) << pannelli[a];
            chiudi[c]();
            EXPECT_TRUE(chiusi()) << pannelli[a] << " closed by a press on the " << pressioni[c];
        }

    // The grid taking the focus by the keyboard closes the export panel.
    premi(g->CmdExp);
    ASSERT_TRUE(g->pctExport->isVisible());
    ASSERT_FALSE(g->pctConsole->isEnabled());
    vista->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(chiusi());
    g->reject();
}

TEST_F(GesIndiciTest, TheExportPanelIsDraggedByItsTitleAndTheMenuOpensUnderTheRow)
{
    auto g = apri(kModoDatato);
    premi(g->CmdExp);
    auto *titolo = g->pctExport->findChild<QLabel *>(QStringLiteral("lbStampe"));
    ASSERT_NE(titolo, nullptr);
    const QPoint prima = g->pctExport->pos();
    const QPoint presa(5, 5);
    const QPoint globale = titolo->mapToGlobal(presa);
    QMouseEvent premuto(QEvent::MouseButtonPress, presa, globale, Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
    QApplication::sendEvent(titolo, &premuto);
    QMouseEvent mosso(QEvent::MouseMove, presa + QPoint(40, 30), globale + QPoint(40, 30), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(titolo, &mosso);
    QMouseEvent lasciato(QEvent::MouseButtonRelease, presa + QPoint(40, 30), globale + QPoint(40, 30),
                         Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(titolo, &lasciato);
    EXPECT_EQ(g->pctExport->pos(), prima + QPoint(40, 30));
    EXPECT_TRUE(g->pctExport->isVisible());
    premi(g->CmdExport[1]);

    // "MON", "DATA" and "DEL" are centred.
    const QAbstractItemModel *m = g->tdbgCambi->splitView(0)->model();
    for (int cella : {kColMoneta, kColData, kColDel})
        EXPECT_EQ(m->index(0, cella - 1).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
                  Qt::AlignHCenter)
            << cella;

    // The product menu at the grid's left edge, just under the pressed row.
    QTableView *vista = g->tdbgCambi->splitView(0);
    premiRiga(*g, 2, Qt::RightButton);
    ASSERT_TRUE(g->Mp_popup->isVisible());
    const QRect riga = vista->visualRect(vista->model()->index(1, 0));
    EXPECT_EQ(g->Mp_popup->pos().x(), g->tdbgCambi->mapToGlobal(QPoint(0, 0)).x());
    EXPECT_GE(g->Mp_popup->pos().y(), vista->viewport()->mapToGlobal(riga.bottomLeft()).y());
    g->Mp_popup->hide();
    g->reject();
}

TEST_F(GesIndiciTest, AnOrderThatCannotBeSavedIsReportedAndKeptOnScreen)
{
    molti(12);
    auto g = apri(kModoDatato);
    const auto posizioni = [this] {
        QStringList p;
        dao::Recordset rs = gDbWork.openRecordset(
            QStringLiteral(
                "SELECT IndProdotto, IndValore FROM Indici WHERE IndData = 2 ORDER BY IndProdotto"),
            dao::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            p << rs.field(0).toString() + QLatin1Char('=') + rs.field(1).toString();
        return p;
    };
    const QStringList prima = posizioni();
    premi(g->Cmdc[3]);
    sopra(*g, g->righe().righe(), 1, true);
    const QStringList mostrati = codici(*g);
    esegui(QStringLiteral("CREATE TRIGGER indici.guasto BEFORE UPDATE ON Indici "
                          "WHEN NEW.IndData = 2 AND NEW.IndValore = 10 "
                          "BEGIN SELECT RAISE(ABORT, 'disco pieno'); END"));
    dialoghi.answer(vb::vbOK);
    premi(g->Cmdc[3]);
    ASSERT_EQ(dialoghi.boxes().size(), 1u);
    EXPECT_TRUE(dialoghi.boxes()[0].prompt.startsWith("ORDINE NON SALVATO: NESSUNA POSIZIONE È CAMBIATA\n"))
        << dialoghi.boxes()[0].prompt;
    EXPECT_TRUE(dialoghi.boxes()[0].prompt.contains("disco pieno"));
    EXPECT_EQ(posizioni(), prima);
    EXPECT_EQ(g->Cmdc[3]->text(), "&SALVA ORDINE") << "still ordering, the moves kept";
    EXPECT_EQ(codici(*g), mostrati);

    esegui(QStringLiteral("DROP TRIGGER indici.guasto"));
    premi(g->Cmdc[3]);
    EXPECT_EQ(g->Cmdc[3]->text(), "&ORDINA");
    EXPECT_EQ(codici(*g), mostrati);
    g->reject();
}

enum PassoPrezzi {
    CambiaABC,
    InserisceBCD,
    CancellaABX,
    CancellaProdottoBCD,
    RifaProdottoBCD,
    RifaProdottoZZ9
};

// Another operator, as a process of his own, on the prices of 12/03/2024.
class DueOperatoriPrezziTest : public GesIndiciTest
{
  protected:
    void primaDiAprire() override
    {
        const auto scrive = [](const char *sql) { return testsupport::ScriveSql(dao::Role::Indici, sql); };
        altro = testsupport::AltroOperatoreSu(
            *fx,
            {scrive("UPDATE Indici SET IndValore = 11, IndValoreMon = 11 WHERE IndProdotto = 'ABC' AND "
                    "IndData = 45363"),
             scrive("INSERT INTO Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon) VALUES "
                    "('BCD', 45363, 7, 'EUR', 7)"),
             scrive("DELETE FROM Indici WHERE IndProdotto = 'ABX' AND IndData = 45363"),
             testsupport::ScriveSql(dao::Role::Dati, "DELETE FROM TabProdotti WHERE Codice = 'BCD'"),
             rifa("BCD"), rifa("ZZ9")});
    }
    // The product of `codice` deleted and another made under its code, as the catalogue would.
    static testsupport::AltroOperatore::Passo rifa(const char *codice)
    {
        return [codice](dao::Workspace &ws) {
            const QString c = QString::fromLatin1(codice);
            dao::Transaction t(ws);
            ws.dati().execute(QStringLiteral("DELETE FROM TabProdotti WHERE Codice = ?"), {c});
            ws.dati().execute(
                QStringLiteral(
                    "INSERT INTO TabProdotti (Codice, Descrizione, Categoria, NoIndici, Finanziaria, "
                    "Moneta, Perc1, Perc2) VALUES (?, 'ALTRO PRODOTTO', 'AZIONARI', 0, 'R', 'EUR', "
                    "1.5, 50)"),
                {c});
            t.commit();
        };
    }
    void TearDown() override
    {
        altro.reset();
        GesIndiciTest::TearDown();
    }
    QString prezzoDel12(const char *codice)
    {
        const auto r = gDbWork.firstRow(
            QStringLiteral("SELECT IndValoreMon FROM Indici WHERE IndProdotto = ? AND IndData = 45363"),
            {QString::fromLatin1(codice)});
        return r ? QString::number((*r)[0].toDouble()) : QStringLiteral("<nessuno>");
    }
    std::unique_ptr<testsupport::AltroOperatore> altro;
};

// "&CONFERMA" after the other operator changed or first entered a price of the screen day since
// the sheet read it: asks before writing over his prices (No the default), and writes no price of
// the sheet until the user says so. A price he deleted is not asked about.
TEST_F(DueOperatoriPrezziTest, LaConfermaChiedePrimaDiScrivereSopraIPrezziDiUnAltro)
{
    auto g = apri(kModoDatato);
    ASSERT_EQ(data(*g), "12/03/2024");
    ASSERT_EQ(codici(*g), (QStringList{"ABC", "ABX", "BCD"}));
    ASSERT_TRUE(digita(*g, 1, QStringLiteral("9")));
    ASSERT_TRUE(digita(*g, 2, QStringLiteral("21")));
    ASSERT_TRUE(digita(*g, 3, QStringLiteral("8")));
    ASSERT_EQ(altro->eseguiInPausa(CambiaABC), QString());
    ASSERT_EQ(altro->eseguiInPausa(InserisceBCD), QString());

    const QString domanda =
        QStringLiteral("I PREZZI DI ABC, BCD SONO STATI MODIFICATI DA UN ALTRO UTENTE DOPO LA "
                       "LETTURA\nSALVO COMUNQUE I PREZZI DI QUESTA SCHEDA?");
    dialoghi.answer(vb::vbNo);
    premi(g->Cmdc[1]);
    ASSERT_EQ(dialoghi.boxes().size(), 1u);
    EXPECT_EQ(dialoghi.lastBox().prompt, domanda);
    EXPECT_EQ(dialoghi.lastBox().defaultButton, 2);
    EXPECT_EQ(prezzoDel12("ABC"), "11");
    EXPECT_EQ(prezzoDel12("ABX"), "20");
    EXPECT_EQ(prezzoDel12("BCD"), "7");
    EXPECT_TRUE(g->righe().marcata(1) && g->righe().marcata(2) && g->righe().marcata(3));
    EXPECT_NE(gDatiModificati, 1);

    // Yes writes the sheet's prices over his.
    dialoghi.answer(vb::vbYes);
    premi(g->Cmdc[1]);
    ASSERT_EQ(dialoghi.boxes().size(), 2u);
    EXPECT_EQ(dialoghi.lastBox().prompt, domanda);
    EXPECT_EQ(prezzoDel12("ABC"), "9");
    EXPECT_EQ(prezzoDel12("ABX"), "21");
    EXPECT_EQ(prezzoDel12("BCD"), "8");
    EXPECT_EQ(gDatiModificati, 1);

    // A price he deleted is said deleted, never offered to write over nor made again: a Yes, were
    // a question asked, would write it back.
    ASSERT_TRUE(digita(*g, 2, QStringLiteral("22")));
    ASSERT_EQ(altro->eseguiInPausa(CancellaABX), QString());
    dialoghi.answer(vb::vbYes);
    premi(g->Cmdc[1]);
    ASSERT_EQ(dialoghi.boxes().size(), 3u);
    EXPECT_EQ(dialoghi.lastBox().prompt,
              "I PREZZI DI ABX SONO STATI CANCELLATI DA UN ALTRO UTENTE\nMODIFICHE NON SALVATE");
    EXPECT_EQ(prezzoDel12("ABX"), "<nessuno>");
    EXPECT_EQ(prezzoDel12("ABC"), "9");
    // The 22 typed and not stored is not dropped unseen.
    dialoghi.answer(vb::vbYes);
    g->reject();
    ASSERT_EQ(dialoghi.boxes().size(), 4u);
    EXPECT_EQ(dialoghi.lastBox().prompt, "I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?");
}

// A product another operator deleted after the sheet listed it: "&CONFERMA" stores no price of the
// sheet and says so, the product's row leaves the sheet, and the other typed prices stay for the next
// "&CONFERMA". No price row is made or changed under the code gone.
TEST_F(DueOperatoriPrezziTest, NessunPrezzoSiSalvaPerUnProdottoCheUnAltroHaCancellato)
{
    auto g = apri(kModoDatato);
    ASSERT_EQ(data(*g), "12/03/2024");
    ASSERT_EQ(codici(*g), (QStringList{"ABC", "ABX", "BCD"}));
    ASSERT_TRUE(digita(*g, 1, QStringLiteral("9")));
    ASSERT_TRUE(digita(*g, 3, QStringLiteral("8")));
    ASSERT_EQ(altro->eseguiInPausa(CancellaProdottoBCD), QString());

    dialoghi.answer(vb::vbOK);
    premi(g->Cmdc[1]);
    ASSERT_EQ(dialoghi.boxes().size(), 1u);
    EXPECT_EQ(dialoghi.lastBox().prompt, "IL PRODOTTO BCD E' STATO CANCELLATO DA UN ALTRO UTENTE\n"
                                         "MODIFICHE NON SALVATE: LA SUA RIGA E' TOLTA DALL'ELENCO");
    EXPECT_EQ(prezzoDel12("BCD"), "<nessuno>");
    EXPECT_EQ(prezzoDel12("ABC"), "10.5");
    EXPECT_EQ(codici(*g), (QStringList{"ABC", "ABX"}));
    EXPECT_TRUE(g->righe().marcata(1));
    EXPECT_TRUE(g->Cmdc[1]->isEnabled());

    premi(g->Cmdc[1]);
    EXPECT_EQ(dialoghi.boxes().size(), 1u) << dialoghi.lastBox().prompt.toStdString();
    EXPECT_EQ(prezzoDel12("ABC"), "9");
    EXPECT_EQ(prezzoDel12("BCD"), "<nessuno>");
    EXPECT_FALSE(g->righe().qualcunaMarcata());
    g->reject();
}

// A listed product deleted and made again under its code since the sheet read it: another product
// now, also when it is the last one made and its row could be given the place of the one deleted.
// "&CONFERMA" stores no price of the sheet, none under the new product, and says whose the deletion
// was: the other operator's named, the user's own (through another screen) not.
TEST_F(DueOperatoriPrezziTest, NessunPrezzoSiSalvaPerUnProdottoCancellatoERifatto)
{
    const struct {
        const char *codice;
        bool altroOperatore;
        const char *avviso;
    } casi[] = {
        {"BCD", true,
         "IL PRODOTTO BCD E' STATO CANCELLATO DA UN ALTRO UTENTE\n"
         "MODIFICHE NON SALVATE: LA SUA RIGA E' TOLTA DALL'ELENCO"},
        {"ZZ9", true,
         "IL PRODOTTO ZZ9 E' STATO CANCELLATO DA UN ALTRO UTENTE\n"
         "MODIFICHE NON SALVATE: LA SUA RIGA E' TOLTA DALL'ELENCO"},
        {"ZZ9", false,
         "IL PRODOTTO ZZ9 E' STATO CANCELLATO\nMODIFICHE NON SALVATE: LA SUA RIGA E' TOLTA DALL'ELENCO"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.avviso);
        const QString codice = QString::fromLatin1(c.codice);
        // The last product made: its row has the highest identity.
        prodotto(QStringLiteral("ZZ9"), QStringLiteral("ULTIMO"), QStringLiteral("AZIONARI"), 0,
                 QStringLiteral("R"));
        prezzo("ZZ9", vb::kFirstDay, 99);
        auto g = apri(kModoDatato);
        ASSERT_EQ(data(*g), "12/03/2024");
        const int riga = int(codici(*g).indexOf(codice)) + 1;
        ASSERT_GT(riga, 1);
        ASSERT_TRUE(digita(*g, 1, QStringLiteral("9")));
        ASSERT_TRUE(digita(*g, riga, QStringLiteral("8")));
        if (c.altroOperatore) {
            ASSERT_EQ(
                altro->eseguiInPausa(codice == QLatin1String("BCD") ? RifaProdottoBCD : RifaProdottoZZ9),
                QString());
        } else {
            esegui(QStringLiteral("DELETE FROM TabProdotti WHERE Codice = ?"), {codice});
            prodotto(codice, QStringLiteral("ALTRO PRODOTTO"), QStringLiteral("AZIONARI"), 0,
                     QStringLiteral("R"));
        }
        ASSERT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM TabProdotti WHERE Codice = ?"), {codice}), 1);

        const std::size_t prima = dialoghi.boxes().size();
        dialoghi.answer(vb::vbOK);
        premi(g->Cmdc[1]);
        ASSERT_EQ(dialoghi.boxes().size(), prima + 1);
        EXPECT_EQ(dialoghi.lastBox().prompt, QString::fromLatin1(c.avviso));
        EXPECT_EQ(prezzoDel12(c.codice), "<nessuno>");
        EXPECT_EQ(prezzoDel12("ABC"), "10.5");
        EXPECT_FALSE(codici(*g).contains(codice));
        dialoghi.answer(vb::vbYes);
        g->reject();
        esegui(QStringLiteral("DELETE FROM TabProdotti WHERE Codice = 'ZZ9'"));
        esegui(QStringLiteral("DELETE FROM Indici WHERE IndProdotto = 'ZZ9'"));
    }
}

// A price the user himself wrote since the sheet read it, through another screen of the program
// (the client situation's price of a title), is asked about as another operator's would be, but
// without naming anyone; one of the other operator's among them names him.
TEST_F(DueOperatoriPrezziTest, LaDomandaNominaLAltroUtenteSoloPerIlSuoPrezzo)
{
    const struct {
        bool altroOperatore;
        const char *domanda;
    } casi[] = {
        {false,
         "I PREZZI DI ABC SONO STATI MODIFICATI DOPO LA LETTURA\nSALVO COMUNQUE I PREZZI DI QUESTA SCHEDA?"},
        {true, "I PREZZI DI ABC, BCD SONO STATI MODIFICATI DA UN ALTRO UTENTE DOPO LA LETTURA\n"
               "SALVO COMUNQUE I PREZZI DI QUESTA SCHEDA?"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.domanda);
        auto g = apri(kModoDatato);
        ASSERT_EQ(codici(*g), (QStringList{"ABC", "ABX", "BCD"}));
        ASSERT_TRUE(digita(*g, 1, QStringLiteral("9")));
        ASSERT_TRUE(digita(*g, 3, QStringLiteral("8")));
        {
            dao::Transaction t(gDbWork);
            gDbWork.execute(QStringLiteral("SELECT dao_riga_letta('Indici', rowid) FROM Indici"));
            gDbWork.execute(
                QStringLiteral("UPDATE Indici SET IndValore = ?, IndValoreMon = ? WHERE IndProdotto = "
                               "'ABC' AND IndData = 45363"),
                {c.altroOperatore ? 13 : 12, c.altroOperatore ? 13 : 12});
            t.commit();
        }
        if (c.altroOperatore) {
            ASSERT_EQ(altro->eseguiInPausa(InserisceBCD), QString());
        }
        const std::size_t prima = dialoghi.boxes().size();
        dialoghi.answer(vb::vbNo);
        premi(g->Cmdc[1]);
        ASSERT_EQ(dialoghi.boxes().size(), prima + 1);
        EXPECT_EQ(dialoghi.lastBox().prompt, QString::fromLatin1(c.domanda));
        EXPECT_EQ(prezzoDel12("ABC"), c.altroOperatore ? "13" : "12");
    }
}

} // namespace

// A price typed and not confirmed is not dropped unseen: leaving (the exit, the window's close)
// asks first, No the default and keeps it; Yes leaves with nothing stored. In either mode.
TEST_F(GesIndiciTest, LeavingWithTypedPricesAsksFirst)
{
    for (const int modo : {kModoDatato, kModoTitoli}) {
        SCOPED_TRACE(modo);
        auto g = apri(modo);
        const long long prima = conta(QStringLiteral("SELECT COUNT(*) FROM Indici"));
        ASSERT_TRUE(digita(*g, 1, QStringLiteral("120")));
        ASSERT_TRUE(g->righe().marcata(1));
        const std::function<void()> uscite[] = {[&] { premi(g->Cmdc[0]); }, [&] { g->close(); }};
        for (const auto &esci : uscite) {
            const std::size_t domande = dialoghi.boxes().size();
            dialoghi.answer(vb::vbNo);
            esci();
            ASSERT_EQ(dialoghi.boxes().size(), domande + 1);
            EXPECT_EQ(dialoghi.lastBox().prompt, "I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?");
            EXPECT_EQ(dialoghi.lastBox().defaultButton, 2);
            EXPECT_TRUE(g->isVisible());
            EXPECT_TRUE(g->righe().marcata(1));
        }
        dialoghi.answer(vb::vbYes);
        premi(g->Cmdc[0]);
        EXPECT_FALSE(g->isVisible());
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Indici")), prima);
        EXPECT_EQ(dialoghi.pendingAnswers(), 0);
    }
}

namespace
{

// A price typed and taken into the grid, not confirmed: the window minimised and restored, hidden and
// shown, sent behind another window and brought back, or the catalogue looked at and closed without
// a change, asks nothing and keeps the price; a catalogue that saved a product reads the list again,
// asking first.
TEST_F(GesIndiciTest, ShownAgainTheScreenKeepsTheTypedPricesWithoutAsking)
{
    auto g = apri(kModoDatato);
    const int letture = g->letture();
    ASSERT_TRUE(digita(*g, 1, QStringLiteral("120")));
    ASSERT_TRUE(g->righe().marcata(1));
    QWidget davanti;
    const struct {
        const char *nome;
        std::function<void()> fai;
    } ritorni[] = {
        {"minimised and restored",
         [&] {
             g->showMinimized();
             QApplication::processEvents();
             g->showNormal();
             g->activateWindow();
             QApplication::processEvents();
         }},
        {"hidden and shown",
         [&] {
             g->hide();
             QApplication::processEvents();
             g->show();
             g->activateWindow();
             QApplication::processEvents();
         }},
        {"behind another window and back",
         [&] {
             davanti.show();
             davanti.activateWindow();
             QApplication::setActiveWindow(&davanti);
             QApplication::processEvents();
             g->activateWindow();
             QApplication::setActiveWindow(g.get());
             QApplication::processEvents();
         }},
        {"the catalogue looked at",
         [&] {
             catalogo(true, {}, false);
             g->Mu_Appl[0]->trigger();
             QApplication::processEvents();
         }},
    };
    for (const auto &r : ritorni) {
        SCOPED_TRACE(r.nome);
        const std::size_t prima = dialoghi.boxes().size();
        r.fai();
        EXPECT_EQ(dialoghi.boxes().size(), prima);
        EXPECT_TRUE(g->righe().marcata(1));
        EXPECT_EQ(g->righe().cella(1, kColValore), "120,00");
        EXPECT_EQ(g->letture(), letture) << "the list was read again";
        EXPECT_TRUE(g->Cmdc[1]->isEnabled());
    }

    // A product saved in the catalogue: the list is read again, the question first; No keeps the price.
    catalogo(true);
    dialoghi.answer(vb::vbNo);
    g->Mu_Appl[0]->trigger();
    ASSERT_FALSE(dialoghi.boxes().empty());
    EXPECT_EQ(dialoghi.lastBox().prompt, "I PREZZI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?");
    EXPECT_EQ(g->righe().cella(1, kColValore), "120,00");
    dialoghi.answer(vb::vbYes);
    g->close();
}

// "&Prodotti" with the real catalogue: a listed product deleted there (Yes, Yes), then another
// product's detail opened and left by its "&USCITA", then the catalogue left. The list is read
// again, whatever that last "&USCITA" reported; with a typed price kept over the question (No) the
// deleted product stays on the sheet, and a price typed for it is refused by the save, said, and its
// row taken out, while the other typed price is stored by the next "&CONFERMA".
TEST_F(GesIndiciTest, AProductDeletedInTheCatalogueNeverTakesAPrice)
{
    prodotto("DEL1", "FONDO DA CANCELLARE", "AZIONARI", 0, "R");
    prezzo("DEL1", vb::kFirstDay, 3);
    prezzo("DEL1", D - 3, 7);
    const auto prezzoDel12 = [this](const char *codice) {
        const auto r = gDbWork.firstRow(
            QStringLiteral("SELECT IndValoreMon FROM Indici WHERE IndProdotto = ? AND IndData = 45363"),
            {QString::fromLatin1(codice)});
        return r ? QString::number((*r)[0].toDouble()) : QStringLiteral("<nessuno>");
    };
    for (const bool prezzoTenuto : {false, true}) {
        SCOPED_TRACE(prezzoTenuto ? "a typed price kept over the question" : "nothing typed");
        auto g = apri(kModoDatato);
        ASSERT_EQ(data(*g), "12/03/2024");
        ASSERT_EQ(codici(*g), (QStringList{"ABC", "ABX", "DEL1", "BCD"}));
        if (prezzoTenuto) {
            ASSERT_TRUE(digita(*g, 1, QStringLiteral("9")));
        }
        const std::size_t prima = dialoghi.boxes().size();
        guidaCatalogo([&](GesProd &c) {
            const auto dettaglio = [&c](const QString &codice) { apriDettaglio(c, codice); };
            dettaglio(QStringLiteral("DEL1"));
            EXPECT_TRUE(c.inDettaglio());
            dialoghi.answer(vb::vbYes);
            dialoghi.answer(vb::vbYes);
            premi(c.CmdT[2]);
            dettaglio(QStringLiteral("ABX"));
            EXPECT_TRUE(c.inDettaglio());
            premi(c.CmdT[1]);
            EXPECT_FALSE(c.inDettaglio());
            if (prezzoTenuto) dialoghi.answer(vb::vbNo);
            premi(c.cmdRt[2]);
        });
        g->Mu_Appl[0]->trigger();
        QApplication::processEvents();
        ASSERT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM TabProdotti WHERE Codice = 'DEL1'")), 0);
        if (!prezzoTenuto) {
            EXPECT_EQ(dialoghi.boxes().size(), prima + 2) << dialoghi.lastBox().prompt.toStdString();
            EXPECT_EQ(codici(*g), (QStringList{"ABC", "ABX", "BCD"})) << "the list was not read again";
            g->reject();
            // Made again for the next round.
            prodotto("DEL1", "FONDO DA CANCELLARE", "AZIONARI", 0, "R");
            prezzo("DEL1", vb::kFirstDay, 3);
            continue;
        }
        ASSERT_EQ(dialoghi.boxes().size(), prima + 3);
        EXPECT_EQ(dialoghi.lastBox().prompt, "I PREZZI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?");
        ASSERT_EQ(codici(*g), (QStringList{"ABC", "ABX", "DEL1", "BCD"}));
        ASSERT_TRUE(digita(*g, 3, QStringLiteral("8")));
        dialoghi.answer(vb::vbOK);
        premi(g->Cmdc[1]);
        ASSERT_EQ(dialoghi.boxes().size(), prima + 4);
        EXPECT_EQ(
            dialoghi.lastBox().prompt,
            "IL PRODOTTO DEL1 E' STATO CANCELLATO\nMODIFICHE NON SALVATE: LA SUA RIGA E' TOLTA DALL'ELENCO");
        EXPECT_EQ(prezzoDel12("DEL1"), "7");
        EXPECT_EQ(prezzoDel12("ABC"), "10.5");
        EXPECT_EQ(codici(*g), (QStringList{"ABC", "ABX", "BCD"}));
        EXPECT_TRUE(g->righe().marcata(1));
        premi(g->Cmdc[1]);
        EXPECT_EQ(dialoghi.boxes().size(), prima + 4) << dialoghi.lastBox().prompt.toStdString();
        EXPECT_EQ(prezzoDel12("ABC"), "9");
        EXPECT_EQ(prezzoDel12("DEL1"), "7");
        g->reject();
    }
}

} // namespace

namespace
{

// A listed product gone by the time of "&CONFERMA", in each mode of the sheet: deleted, or deleted
// and made again under its code (another product now: its price is not the one typed). No price
// is stored, the row leaves the sheet, the screen stays (also in the securities mode, which closes
// after a save), the keys still work on the rows left, leaving asks over the price still typed,
// the next "&CONFERMA" stores it and "&ORDINA" saves the order of the rows left.
TEST_F(GesIndiciTest, AfterAProductGoneTheSheetWorksOnTheRowsLeft)
{
    const struct {
        const char *nome;
        int modo;
        const char *categoria;
        long giorno;
        bool rifatto;
    } casi[] = {
        {"dated, deleted", kModoDatato, "AZIONARI", D - 3, false},
        {"dated, made again under its code", kModoDatato, "AZIONARI", D - 3, true},
        {"securities, deleted", kModoTitoli, "TITOLI", vb::kLastDay, false},
        {"securities, made again under its code", kModoTitoli, "TITOLI", vb::kLastDay, true},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        prodotto("ZZ9", "ULTIMO", c.categoria, 0, "R");
        prezzo("ZZ9", vb::kFirstDay, 99);
        const auto prezzoDi = [&](const char *codice) {
            const auto r = gDbWork.firstRow(
                QStringLiteral("SELECT IndValoreMon FROM Indici WHERE IndProdotto = ? AND IndData = ?"),
                {QString::fromLatin1(codice), static_cast<long long>(c.giorno)});
            return r ? QString::number((*r)[0].toDouble()) : QStringLiteral("<nessuno>");
        };
        const char *altro = c.modo == kModoTitoli ? "BTP" : "ABC";
        const QString prima = prezzoDi(altro);
        auto g = apri(c.modo);
        const int ultima = g->righe().righe();
        const int riga = int(codici(*g).indexOf(QStringLiteral("ZZ9"))) + 1;
        ASSERT_GT(riga, 1);
        ASSERT_TRUE(digita(*g, 1, QStringLiteral("77")));
        ASSERT_TRUE(digita(*g, riga, QStringLiteral("55")));
        esegui(QStringLiteral("DELETE FROM TabProdotti WHERE Codice = 'ZZ9'"));
        if (c.rifatto) prodotto("ZZ9", "ALTRO PRODOTTO", c.categoria, 0, "R");

        const std::size_t domande = dialoghi.boxes().size();
        dialoghi.answer(vb::vbOK);
        premi(g->Cmdc[1]);
        ASSERT_EQ(dialoghi.boxes().size(), domande + 1);
        EXPECT_TRUE(
            dialoghi.lastBox().prompt.startsWith(QStringLiteral("IL PRODOTTO ZZ9 E' STATO CANCELLATO")))
            << dialoghi.lastBox().prompt.toStdString();
        EXPECT_EQ(prezzoDi("ZZ9"), "<nessuno>");
        EXPECT_EQ(prezzoDi(altro), prima);
        ASSERT_TRUE(g->isVisible()) << "closed with a price not stored";
        EXPECT_EQ(g->righe().righe(), ultima - 1);
        EXPECT_FALSE(codici(*g).contains(QStringLiteral("ZZ9")));

        // The keys on the rows left, from where the gone row was.
        QTableView *vista = g->tdbgCambi->splitView(0);
        fuoco(vista);
        g->tdbgCambi->setCurrentCell(std::min(riga, g->righe().righe()) - 1, kColValore - 1);
        QApplication::processEvents();
        tasto(Qt::Key_Down);
        tasto(Qt::Key_R, Qt::ControlModifier);
        tasto(Qt::Key_Up);
        EXPECT_TRUE(g->righe().marcata(1));
        EXPECT_EQ(g->righe().cella(1, kColValore).trimmed(), "77,00");

        dialoghi.answer(vb::vbNo);
        g->close();
        ASSERT_EQ(dialoghi.boxes().size(), domande + 2);
        EXPECT_EQ(dialoghi.lastBox().prompt, "I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?");
        ASSERT_TRUE(g->isVisible());

        premi(g->Cmdc[1]);
        EXPECT_EQ(dialoghi.boxes().size(), domande + 2) << dialoghi.lastBox().prompt.toStdString();
        EXPECT_EQ(prezzoDi(altro), "77");
        EXPECT_EQ(prezzoDi("ZZ9"), "<nessuno>");
        if (c.modo == kModoTitoli) {
            EXPECT_FALSE(g->isVisible()) << "the securities' save closes the screen";
        } else {
            premi(g->Cmdc[3]);
            ASSERT_EQ(g->Cmdc[3]->text(), "&SALVA ORDINE");
            premi(g->Cmdc[3]);
            EXPECT_EQ(g->Cmdc[3]->text(), "&ORDINA");
            EXPECT_EQ(dialoghi.boxes().size(), domande + 2) << dialoghi.lastBox().prompt.toStdString();
            // The list read again: the product made under the code is another, listed afresh.
            EXPECT_EQ(codici(*g).contains(QStringLiteral("ZZ9")), c.rifatto);
            g->reject();
        }
        // Put back for the next case.
        esegui(QStringLiteral("DELETE FROM TabProdotti WHERE Codice = 'ZZ9'"));
        esegui(QStringLiteral("DELETE FROM Indici WHERE IndProdotto = 'ZZ9'"));
        esegui(QStringLiteral("DELETE FROM Indici WHERE IndProdotto = ? AND IndData = ?"),
               {QString::fromLatin1(altro), static_cast<long long>(c.giorno)});
        prezzo(altro, c.giorno, c.modo == kModoTitoli ? 99.25 : 10.5);
    }
}

} // namespace
