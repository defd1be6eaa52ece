#include "personalisation/PersPort.h"
#include "check/engine/CancellaPersonalizzazione.h"
#include "clients/engine/CancellaCliente.h"
#include "common/Globali.h"
#include "data/CancellaMandati.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "data/TabelleCondivise.h"
#include "data/TabelleLimiti.h"
#include "data/TimbriLavoro.h"
#include "personalisation/ColonnePersPort.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/DataGridModel.h"
#include "platform/vb/Date.h"
#include "platform/vb/Error.h"
#include "support/AltroOperatore.h"
#include "support/Eventi.h"
#include "support/Installazione.h"
#include "support/IstantaneaGlobali.h"
#include "support/Libro.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "ui/Periodi.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace nivaro;

namespace
{

double giorno(int a, int m, int g)
{
    return double(vb::DateSerial(a, m, g).serial());
}

// Client 7 holds M1 on a fund of group A priced 12 at the end: 10,000.00 paid in 2004 with fees
// 100.00 for 990 units, 2,000.00 withdrawn in 2005 with commissions 20.00 for 150 units. Client 8
// exists and holds nothing.
class PersPortTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ImpostaOrologio([] { return vb::Date(vb::DateSerial(2026, 12, 12).serial() + 0.5); });
        fx = std::make_unique<testsupport::Installazione>(testsupport::OpzioniInstallazione::soloDatabase());
        fx->impostaPercorsiGlobali();
        fx->esegui(
            "INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (7, 'ROSSI MARIO'), (8, 'BIANCHI ANNA')");
        fx->esegui(
            "INSERT INTO TabProdotti (Codice, Descrizione, Categoria, Gruppo, Moneta, BuoniCattivi) VALUES "
            "('0001', 'FONDO UNO', 'AZIONARI', 'A', 'EUR', '5')");
        fx->esegui("INSERT INTO TabGruppi (GrpCodice, GrpDescrizione) VALUES ('A', 'AZIONARIO')");
        fx->esegui("INSERT INTO ColoriGrp (ColGrp, ColRgb) VALUES ('A', 255)");
        libro.mandato(QStringLiteral("M1"), QStringLiteral("0001"), 7);
        libro.versamento(QStringLiteral("M1"), giorno(2004, 1, 1), 10000, 990, {.spese = 100});
        libro.prelievo(QStringLiteral("M1"), giorno(2005, 1, 1), 2000, 150, {.commissioni = 20});
        libro.indice(QStringLiteral("0001"), giorno(2003, 6, 1), 12);
        fx->chiudi();
        gTabMovimenti = QStringLiteral("Movimenti");
        gDecimali = 2;
        gCodEuro = QStringLiteral("EUR");
        gCodLire = QStringLiteral("LIT");
        gCambioLire = 1936.27;
        gCauPlus = QStringLiteral("PM+");
        gCauMinus = QStringLiteral("PM-");
        gPercMax = 95;
        gPersonalizzazione = 0;
        gCodCliente = 0;
        gCodClienteCmd = 0;
        gParametro = 0;
        gDatiModificati = 0;
        gTipoPeriodo = 0;
        gTipoPeriodoUltimo = 0;
        gMarriage = false;
        gTipoEC.fill(QString());
        gTipoEC[4] = QStringLiteral("TUTTO");
        QDir().mkpath(cartella.file(QStringLiteral("work")));
        gPathWorkOper = cartella.file(QStringLiteral("work")) + QLatin1Char('/');
        gPathTemp = gPathWorkOper;
        gPathIni = cartella.file(QStringLiteral("Nivaro.ini"));
        gPathIniSvr = gPathIni;
        primaDiAprire();
        testsupport::ScriptedDialogs nessunBox;
        ASSERT_TRUE(ApriDataBase(nullptr));
        ASSERT_TRUE(nessunBox.boxes().empty());
    }

    // Runs with the book written and no file open.
    virtual void primaDiAprire() {}

    void TearDown() override
    {
        ChiudiTabelleCondivise();
        ChiudiDataBase();
        fx.reset();
        ImpostaOrologio({});
    }

    static void scrivi(PersPort &s, int box, const QString &testo, int poi)
    {
        s.Txt[std::size_t(box)]->setFocus();
        QApplication::processEvents();
        s.Txt[std::size_t(box)]->setText(testo);
        s.Txt[std::size_t(poi)]->setFocus();
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    static vb::Variant cella(const PersPort &s, int griglia, int riga, const char *campo)
    {
        return s.DataDB[std::size_t(griglia)]->field(riga, QString::fromLatin1(campo));
    }

    long long conta(const QString &sql) const { return gDbDati.firstRow(sql)->at(0).toLong(); }

    testsupport::IstantaneaGlobali istantanea;
    std::unique_ptr<testsupport::Installazione> fx;
    // The book through the handle in use: the fixture's, then the program's once it is open.
    testsupport::Registro libro{[this] { return gDbDati.isValid() ? gDbDati : fx->work(); }};
    testsupport::TempDir cartella;
};

} // namespace

// Free mode: a typed code computes the client's rows into the three grids.
TEST_F(PersPortTest, ACodeInFreeModeFillsTheThreeGrids)
{
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbOK); // no personalised client yet
    PersPort s;
    s.show();
    EXPECT_TRUE(box.boxes().empty()) << "the box waits for the window to be on screen";
    testapp::attiva(s);
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, QStringLiteral("Nessun cliente con personalizzazione"));
    EXPECT_TRUE(s.sceltaLibera());
    EXPECT_EQ(s.windowTitle(), QStringLiteral("PERSONALIZZAZIONE DEL PORTAFOGLIO   | Tipo: TUTTO"));
    EXPECT_FALSE(s.Picture1->isVisible());
    EXPECT_FALSE(s.Command1[2]->isVisible());
    EXPECT_EQ(gTabMovTemp, QStringLiteral("MovPersPort"));

    scrivi(s, 1, QStringLiteral("7"), 2);
    EXPECT_EQ(box.boxes().size(), 1u) << box.lastBox().prompt.toStdString();
    EXPECT_EQ(s.Txt[2]->text().trimmed(), QStringLiteral("ROSSI MARIO"));
    EXPECT_EQ(s.Txt[2]->cursorPosition(), 0) << "the name shows from its start";
    ASSERT_TRUE(s.Picture1->isVisible());
    EXPECT_TRUE(s.Command1[2]->isVisible());
    EXPECT_EQ(s.clienteCalcolato(), 7);
    ASSERT_EQ(s.DataDB[GrigliaMandati]->rowCount(), 1);
    ASSERT_EQ(s.DataDB[GrigliaGruppi]->rowCount(), 1);
    ASSERT_EQ(s.DataDB[GrigliaTotale]->rowCount(), 1);
    EXPECT_EQ(cella(s, GrigliaMandati, 0, "WkMandato").toString(), QStringLiteral("M1"));
    EXPECT_EQ(cella(s, GrigliaGruppi, 0, "WkMandato").toString(), QStringLiteral("   A"));
    EXPECT_EQ(cella(s, GrigliaTotale, 0, "WkProdDescr").toString(), QStringLiteral("TOTALE"));
    EXPECT_DOUBLE_EQ(cella(s, GrigliaTotale, 0, "WkSaldo").toDouble(), 10080);
    // Net is the default basis: invested 7,900.00.
    EXPECT_DOUBLE_EQ(cella(s, GrigliaMandati, 0, "WkInvEff").toDouble(), 7900);
    EXPECT_EQ(s.DataDB[GrigliaMandati]->data(s.DataDB[GrigliaMandati]->index(0, 0), Qt::ForegroundRole),
              QVariant(QColor(255, 0, 0)));

    // Gross: the combo recomputes without a new extract.
    s.Combo1->setCurrentIndex(1);
    s.Combo1_Click();
    EXPECT_DOUBLE_EQ(cella(s, GrigliaMandati, 0, "WkInvEff").toDouble(), 8020);

    // Leaving the box unchanged computes nothing; another client without movements empties the grids.
    scrivi(s, 1, QStringLiteral("8"), 2);
    EXPECT_EQ(s.DataDB[GrigliaMandati]->rowCount(), 0);
    EXPECT_EQ(s.DataDB[GrigliaTotale]->rowCount(), 0);
    EXPECT_TRUE(s.Picture1->isVisible());
    EXPECT_EQ(s.clienteCalcolato(), 8);
}

// A light group colour (yellow) is drawn as a dark shade of itself on the white rows.
TEST_F(PersPortTest, ALightGroupColourStaysReadable)
{
    gDbDati.execute(QStringLiteral("UPDATE ColoriGrp SET ColRgb = 65535 WHERE ColGrp = 'A'"));
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbOK); // no personalised client yet
    PersPort s;
    testapp::attiva(s);
    scrivi(s, 1, QStringLiteral("7"), 2);
    for (const int griglia : {GrigliaMandati, GrigliaGruppi}) {
        ASSERT_EQ(s.DataDB[griglia]->rowCount(), 1);
        const QColor c =
            s.DataDB[griglia]->data(s.DataDB[griglia]->index(0, 0), Qt::ForegroundRole).value<QColor>();
        EXPECT_EQ(c.red(), c.green()) << "still a yellow";
        EXPECT_EQ(c.blue(), 0);
        EXPECT_LE(c.red(), 140) << "dark enough to read on white";
    }
}

// In both modes every heading of the three grids shows whole in the header's font.
TEST_F(PersPortTest, EveryHeadingShowsWhole)
{
    for (const int modo : {0, 1}) {
        SCOPED_TRACE(modo);
        gPersonalizzazione = modo;
        testsupport::ScriptedDialogs box;
        box.answer(forms::vbOK); // no personalised client yet
        PersPort s;
        testapp::attiva(s);
        for (grid::DataGrid *g : s.TDBGrid1) {
            const QFontMetrics metriche(g->splitView(0)->horizontalHeader()->font());
            for (int c = 0; c < g->columnCount(); ++c) {
                if (!g->columnVisible(c)) continue;
                EXPECT_GE(forms::twipsToPixels(g->columnWidth(c), g),
                          metriche.horizontalAdvance(g->columnCaption(c)) + 4)
                    << g->objectName().toStdString() << " '" << g->columnCaption(c).toStdString() << "'";
            }
        }
    }
}

// On a 1024x768 screen the total grid shows its last column ("peso %") whole without scrolling:
// the description column, one width in the three grids, gives up what its texts do not need.
TEST_F(PersPortTest, At1024TheTotalsLastColumnShowsWhole)
{
    gPersonalizzazione = 0;
    gLarghezzaSchermo = 15360;
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbOK); // no personalised client yet
    PersPort s;
    s.show();
    testapp::attiva(s);
    scrivi(s, 1, QStringLiteral("7"), 2);
    s.resize(1008, 709);
    QApplication::processEvents();
    ASSERT_TRUE(s.Picture1->isVisible());
    const QTableView *v = s.TDBGrid1[GrigliaTotale]->splitView(0);
    int ultima = -1;
    for (int c = 0; c < v->model()->columnCount(); ++c)
        if (!v->isColumnHidden(c) && v->columnWidth(c) > 2) ultima = c;
    ASSERT_GE(ultima, 0);
    EXPECT_EQ(v->model()->headerData(ultima, Qt::Horizontal).toString(), QStringLiteral("peso %"));
    const QModelIndex peso = v->model()->index(0, ultima);
    const QRect r = v->visualRect(peso);
    EXPECT_GE(r.left(), 0);
    EXPECT_LE(r.right(), v->viewport()->width());
    EXPECT_GT(r.width(), v->fontMetrics().horizontalAdvance(peso.data().toString().trimmed()));
    for (const grid::DataGrid *g : s.TDBGrid1) {
        const QTableView *gv = g->splitView(0);
        EXPECT_EQ(gv->columnWidth(2), v->columnWidth(2)) << g->objectName().toStdString();
        for (int riga = 0; riga < gv->model()->rowCount(); ++riga) {
            const QString testo = gv->model()->index(riga, 2).data().toString().trimmed();
            EXPECT_GT(gv->columnWidth(2), gv->fontMetrics().horizontalAdvance(testo)) << testo.toStdString();
        }
    }
}

// The box errors 1 to 8 and the box that gets the focus back.
TEST_F(PersPortTest, BoxErrorsAndTheirFocus)
{
    // A free range leaves the date boxes open.
    gTipoPeriodoUltimo = kRangeDate;
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbOK);
    PersPort s;
    testapp::attiva(s);
    const struct {
        int campo;
        const char *testo;
        int errore;
        const char *messaggio;
        int fuoco;
    } casi[] = {
        {.campo = 1, .testo = "999", .errore = 1, .messaggio = "CODICE CLIENTE INESISTENTE", .fuoco = 1},
        {.campo = 2, .testo = "NESSUNO", .errore = 2, .messaggio = "CLIENTE NON CODIFICATO", .fuoco = 2},
        {.campo = 3, .testo = "32", .errore = 3, .messaggio = "GIORNO INIZIALE ERRATO", .fuoco = 3},
        {.campo = 4, .testo = "13", .errore = 4, .messaggio = "MESE INIZIALE ERRATO", .fuoco = 4},
        {.campo = 6, .testo = "40", .errore = 6, .messaggio = "GIORNO FINALE ERRATO", .fuoco = 6},
        {.campo = 7, .testo = "14", .errore = 7, .messaggio = "MESE FINALE ERRATO", .fuoco = 7},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.messaggio);
        box.answer(forms::vbOK);
        const std::size_t prima = box.boxes().size();
        scrivi(s, c.campo, QString::fromLatin1(c.testo), c.campo == 8 ? 1 : c.campo + 1);
        ASSERT_EQ(box.boxes().size(), prima + 1);
        EXPECT_EQ(box.lastBox().prompt, QString::fromLatin1(c.messaggio));
        EXPECT_EQ(box.lastBox().title, QStringLiteral("NIVARO - ERRORE N. %1").arg(c.errore));
        EXPECT_TRUE(s.Txt[std::size_t(c.fuoco)]->hasFocus());
        s.Txt[std::size_t(c.campo)]->clear();
    }
    // A wrong date sends the focus to its day box.
    for (const int base : {3, 6}) {
        SCOPED_TRACE(base);
        s.Txt[std::size_t(base)]->setText(QStringLiteral("31"));
        s.Txt[std::size_t(base + 1)]->setText(QStringLiteral("02"));
        box.answer(forms::vbOK);
        scrivi(s, base + 2, QStringLiteral("2005"), base == 3 ? 6 : 1);
        EXPECT_EQ(box.lastBox().prompt,
                  base == 3 ? QStringLiteral("DATA INIZIALE ERRATA") : QStringLiteral("DATA FINALE ERRATA"));
        EXPECT_TRUE(s.Txt[std::size_t(base)]->hasFocus());
        for (int i = base; i < base + 3; ++i)
            s.Txt[std::size_t(i)]->clear();
    }
    EXPECT_EQ(box.pendingAnswers(), 0);
}

// An emptied limit cell takes its default; a changed value shows "&RIPRISTINA", the same one does not.
TEST_F(PersPortTest, EmptiedLimitCellsTakeTheirDefaults)
{
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbOK);
    PersPort s;
    testapp::attiva(s);
    scrivi(s, 1, QStringLiteral("7"), 2);
    const struct {
        int griglia;
        const char *campo;
        double atteso;
    } casi[] = {
        {GrigliaMandati, "WkPercPrfMin", -99999}, {GrigliaMandati, "WkPercPrfMax", 99999},
        {GrigliaMandati, "WkAdeguaMin", 0},       {GrigliaMandati, "WkPercAlcMin", -99999},
        {GrigliaMandati, "WkPercAlcMax", 99999},  {GrigliaGruppi, "WkAdeguaMax", 0},
        {GrigliaTotale, "WkPercVarInf", -99999},  {GrigliaTotale, "WkPercVarSup", 99999},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.campo);
        grid::DataGridModel *m = s.DataDB[std::size_t(c.griglia)];
        const int col = m->columnOf(QString::fromLatin1(c.campo));
        ASSERT_GE(col, 0);
        ASSERT_TRUE(m->setData(m->index(0, col), QStringLiteral("5")));
        s.Command1[1]->hide();
        ASSERT_TRUE(m->setData(m->index(0, col), QStringLiteral("5")));
        EXPECT_FALSE(s.Command1[1]->isVisible());
        ASSERT_TRUE(m->setData(m->index(0, col), QStringLiteral(" ")));
        EXPECT_TRUE(s.Command1[1]->isVisible());
        EXPECT_DOUBLE_EQ(m->value(0, col).toDouble(), c.atteso);
        const QString chiave = cella(s, c.griglia, 0, "WkMandato").toString();
        EXPECT_EQ(gDbWork
                      .firstRow(QStringLiteral("SELECT ") + QString::fromLatin1(c.campo) +
                                    QStringLiteral(" FROM WkPersPortafoglio WHERE WkMandato = ?"),
                                {chiave})
                      ->at(0)
                      .toDouble(),
                  c.atteso);
    }
    // "&RIPRISTINA" rebuilds the rows from what is stored.
    s.Command1_Click(1);
    EXPECT_FALSE(s.Command1[1]->isVisible());
    EXPECT_DOUBLE_EQ(cella(s, GrigliaMandati, 0, "WkPercPrfMin").toDouble(), 0);
}

// A limit typed with the decimal key, on the keypad or as the point, is the limit typed, in the grid
// and as "&CONFERMA" stores it: 1.5 is 1.5, not 15.
TEST_F(PersPortTest, ALimitTypedWithTheDecimalKeyIsStoredAsTyped)
{
    const struct {
        const char *testo;
        bool tastierino;
        double atteso;
    } casi[] = {{"1.5", true, 1.5}, {"1.25", false, 1.25}, {"-12.5", true, -12.5}, {"3,5", false, 3.5}};
    for (const auto &c : casi) {
        SCOPED_TRACE(std::string(c.testo) + (c.tastierino ? " on the keypad" : ""));
        gDbDati.execute(QStringLiteral("DELETE FROM PersPortafoglio"));
        gCodCliente = 0;
        testsupport::ScriptedDialogs box;
        box.answer(forms::vbOK); // no client personalised yet
        PersPort s;
        testapp::attiva(s);
        scrivi(s, 1, QStringLiteral("7"), 2);
        grid::DataGridModel *m = s.DataDB[GrigliaMandati];
        QTableView *vista = s.TDBGrid1[GrigliaMandati]->splitView(0);
        vista->setFocus(Qt::MouseFocusReason);
        vista->setCurrentIndex(m->index(0, m->columnOf(QStringLiteral("WkPercPrfMin"))));
        QApplication::processEvents();
        testapp::digitaNumero(QString::fromLatin1(c.testo), c.tastierino);
        QWidget *editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && vista->isAncestorOf(editor));
        testapp::premi(editor, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_DOUBLE_EQ(cella(s, GrigliaMandati, 0, "WkPercPrfMin").toDouble(), c.atteso);
        EXPECT_DOUBLE_EQ(
            gDbWork
                .firstRow(QStringLiteral("SELECT WkPercPrfMin FROM WkPersPortafoglio WHERE WkMandato = 'M1'"))
                ->at(0)
                .toDouble(),
            c.atteso);
        s.Command1_Click(2);
        EXPECT_DOUBLE_EQ(
            gDbDati
                .firstRow(QStringLiteral("SELECT PpPercPrfMin FROM PersPortafoglio WHERE PpMandato = 'M1'"))
                ->at(0)
                .toDouble(),
            c.atteso);
        s.hide();
    }
}

// The amounts show as the situation shows them (thousands and cents), a stored limit as the number
// it is (-0,92), never the binary tail of its single precision cut by the cell's width.
TEST_F(PersPortTest, AmountsAndLimitsShowAsTheirNumbers)
{
    gDbDati.execute(QStringLiteral("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, "
                                   "PpPercPrfMax, PpData) VALUES (7, 'M1', ?, 12.5, 38000)"),
                    {double(float(-0.92))});
    testsupport::ScriptedDialogs box;
    PersPort s;
    testapp::attiva(s);
    scrivi(s, 1, QStringLiteral("7"), 2);
    const struct {
        int griglia;
        const char *campo;
        const char *testo;
    } casi[] = {
        {GrigliaMandati, "WkInvEff", "7.900,00"},     {GrigliaMandati, "WkSaldo", "10.080,00"},
        {GrigliaMandati, "WkDifferenza", "2.180,00"}, {GrigliaTotale, "WkSaldo", "10.080,00"},
        {GrigliaMandati, "WkPercPrfMin", "-0,92"},    {GrigliaMandati, "WkPercPrfMax", "12,5"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.campo);
        grid::DataGridModel *m = s.DataDB[std::size_t(c.griglia)];
        const int col = m->columnOf(QString::fromLatin1(c.campo));
        ASSERT_GE(col, 0);
        EXPECT_EQ(m->data(m->index(0, col), Qt::DisplayRole).toString().trimmed(),
                  QString::fromLatin1(c.testo));
    }
}

// "&CONFERMA" stores the rows of the computed client in one go: a refused row leaves the stored
// limits as they were and the screen as it stood.
TEST_F(PersPortTest, ConfirmStoresAllOrNothing)
{
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbOK);
    PersPort s;
    testapp::attiva(s);
    scrivi(s, 1, QStringLiteral("7"), 2);
    grid::DataGridModel *m = s.DataDB[GrigliaMandati];
    ASSERT_TRUE(m->setData(m->index(0, m->columnOf(QStringLiteral("WkPercPrfMin"))), QStringLiteral("-4")));

    gDbDati.execute(
        QStringLiteral("CREATE TRIGGER rifiuta BEFORE INSERT ON PersPortafoglio WHEN NEW.PpMandato = "
                       "'   z' BEGIN SELECT RAISE(ABORT, 'rifiutato'); END"));
    box.answer(forms::vbOK);
    s.Command1_Click(2);
    EXPECT_TRUE(box.lastBox().prompt.startsWith(QStringLiteral("ERRORE NELLA MEMORIZZAZIONE")));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM PersPortafoglio")), 0);
    EXPECT_EQ(gDatiModificati, 0);
    EXPECT_TRUE(s.Picture1->isVisible());

    gDbDati.execute(QStringLiteral("DROP TRIGGER rifiuta"));
    s.Command1_Click(2);
    EXPECT_EQ(gDatiModificati, 2);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM PersPortafoglio WHERE PpCliente = 7")), 3);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM PersPortafoglio WHERE PpCliente = 8")), 0);
    EXPECT_EQ(conta(QStringLiteral(
                  "SELECT COUNT(*) FROM PersPortafoglio WHERE PpMandato = 'M1' AND PpPercPrfMin = -4")),
              1);
    // Free mode: the screen is cleared for the next client and the list holds client 7.
    EXPECT_TRUE(s.Txt[1]->text().isEmpty());
    EXPECT_FALSE(s.Picture1->isVisible());
    EXPECT_EQ(s.numClienti(), 1);
    EXPECT_EQ(s.clienteCalcolato(), 0);
    s.Command1_Click(2);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM PersPortafoglio")), 3);

    // The list and its navigation bring client 7 back with his stored limits.
    s.MuoviCliente(QLatin1Char('+'));
    EXPECT_EQ(s.posizione(), 1);
    EXPECT_EQ(s.Txt[1]->text(), QStringLiteral("7"));
    EXPECT_FALSE(s.nonPersonalizzato());
    EXPECT_DOUBLE_EQ(cella(s, GrigliaMandati, 0, "WkPercPrfMin").toDouble(), -4);

    // The removal asks first; Yes deletes every row of the client.
    box.answer(forms::vbNo);
    s.CancellaPersCliente();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM PersPortafoglio")), 3);
    box.answer(forms::vbYes);
    box.answer(forms::vbOK); // the list is empty now
    s.CancellaPersCliente();
    EXPECT_EQ(box.boxes()[box.boxes().size() - 2].title,
              QStringLiteral("NIVARO - CANCELLA PERSONALIZZAZIONE"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM PersPortafoglio")), 0);
    EXPECT_TRUE(s.Txt[1]->text().isEmpty());
}

// Handed over by the check: client and period (as the period option gives it) shown, no grid until
// the period or the marriage box changes; "&CONFERMA" closes the screen with gDatiModificati 2 the first
// time, 1 afterwards.
TEST_F(PersPortTest, HandedOverConfirmTellsTheCheck)
{
    for (const int atteso : {2, 1}) {
        SCOPED_TRACE(atteso);
        testsupport::ScriptedDialogs box;
        gCodCliente = 7;
        gCliRagsoc = QStringLiteral("ROSSI MARIO");
        gDataDal = std::int32_t(giorno(2004, 1, 1));
        gDataAl = std::int32_t(giorno(2005, 12, 31));
        PersPort s;
        testapp::attiva(s);
        EXPECT_TRUE(box.boxes().empty());
        EXPECT_FALSE(s.sceltaLibera());
        EXPECT_FALSE(s.Txt[1]->isEnabled());
        EXPECT_FALSE(s.Picture3->isVisible());
        EXPECT_EQ(s.Txt[3]->text() + s.Txt[4]->text() + s.Txt[5]->text(), QStringLiteral("01012004"));
        EXPECT_FALSE(s.Picture1->isVisible());
        s.chkMarry->click();
        ASSERT_TRUE(s.Picture1->isVisible());
        // The period option (from the first movement) runs up to today.
        EXPECT_EQ(s.dataFinale(), std::int32_t(giorno(2026, 12, 12)));
        EXPECT_DOUBLE_EQ(cella(s, GrigliaTotale, 0, "WkSaldo").toDouble(), 10080);
        s.Command1_Click(2);
        EXPECT_EQ(gDatiModificati, atteso);
        EXPECT_EQ(s.result(), int(QDialog::Accepted));
        gDatiModificati = 0;
    }
}

// Opened on the client of the command line, as another screen's F3 opens it for a client without
// limits: his holdings show at once and the screen says he has none; a client who holds nothing in
// the period is told so.
TEST_F(PersPortTest, OpenedOnTheCommandLineClientItShowsHimAndSaysWhatHeLacks)
{
    const struct {
        std::int32_t cliente;
        int righe;
        const char *riga;
    } casi[] = {{7, 1, "CLIENTE SENZA PERSONALIZZAZIONE"}, {8, 0, "NESSUN MOVIMENTO PER I DATI IMPOSTATI"}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.cliente);
        testsupport::ScriptedDialogs box;
        gCodClienteCmd = c.cliente;
        gCodCliente = 0;
        gDataDal = 0;
        gDataAl = 0;
        PersPort s;
        testapp::attiva(s);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        EXPECT_FALSE(s.sceltaLibera());
        EXPECT_EQ(s.Txt[2]->text().trimmed(), c.cliente == 7 ? "ROSSI MARIO" : "BIANCHI ANNA");
        ASSERT_TRUE(s.Picture1->isVisible());
        EXPECT_EQ(s.clienteCalcolato(), c.cliente);
        EXPECT_EQ(s.DataDB[GrigliaMandati]->rowCount(), c.righe);
        EXPECT_EQ(s.lbUltData->text(), QString::fromLatin1(c.riga));
        EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
    }
    gCodClienteCmd = 0;
}

// The arrows cross from the edge row of one grid to the next: up from the groups to the total, or
// to the mandates where the total has no such column; down from the total to the groups.
TEST_F(PersPortTest, ArrowsCrossTheThreeGrids)
{
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbOK);
    PersPort s;
    testapp::attiva(s);
    scrivi(s, 1, QStringLiteral("7"), 2);
    ASSERT_TRUE(s.Picture1->isVisible());
    const auto vista = [&](int g) { return s.TDBGrid1[std::size_t(g)]->splitView(0); };
    const struct {
        int da, colonna, tasto, verso;
    } casi[] = {
        {GrigliaGruppi, 5, Qt::Key_Up, GrigliaTotale},    {GrigliaGruppi, 14, Qt::Key_Up, GrigliaMandati},
        {GrigliaMandati, 3, Qt::Key_Up, GrigliaGruppi},   {GrigliaTotale, 3, Qt::Key_Up, GrigliaMandati},
        {GrigliaTotale, 4, Qt::Key_Down, GrigliaGruppi},  {GrigliaMandati, 13, Qt::Key_Down, GrigliaGruppi},
        {GrigliaMandati, 4, Qt::Key_Down, GrigliaTotale},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(QStringLiteral("%1 col %2").arg(c.da).arg(c.colonna).toStdString());
        vista(c.da)->setFocus();
        s.TDBGrid1[std::size_t(c.da)]->setCurrentCell(0, c.colonna);
        QApplication::processEvents();
        testapp::premi(vista(c.da), c.tasto);
        QApplication::processEvents();
        EXPECT_TRUE(vista(c.verso)->hasFocus());
        EXPECT_EQ(s.TDBGrid1[std::size_t(c.verso)]->row(), 0);
        EXPECT_EQ(s.TDBGrid1[std::size_t(c.verso)]->col(), c.colonna);
    }
    // The tips: the mandate code on the product, the fixed texts on the limits.
    grid::DataGridModel *m = s.DataDB[GrigliaMandati];
    EXPECT_EQ(m->data(m->index(0, 2), Qt::ToolTipRole).toString(), QStringLiteral("<b> M1 </b>"));
    EXPECT_EQ(m->data(m->index(0, 7), Qt::ToolTipRole).toString(),
              QStringLiteral("<b> Performance % minima accettata</b>"));
    EXPECT_EQ(m->data(m->index(0, 3), Qt::ToolTipRole).toString(), QStringLiteral("<b>7.900,00</b>"));
    grid::DataGridModel *t = s.DataDB[GrigliaTotale];
    EXPECT_EQ(t->data(t->index(0, 12), Qt::ToolTipRole).toString(),
              QStringLiteral("<b> Scostamento var. inferiore %</b>"));
}

// Home goes back to the client box (to the net/gross choice when that box is locked), from a
// grid as from a box.
TEST_F(PersPortTest, HomeLeavesTheGridForTheClientBox)
{
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbOK);
    PersPort s;
    testapp::attiva(s);
    scrivi(s, 1, QStringLiteral("7"), 2);
    ASSERT_TRUE(s.Picture1->isVisible());
    QWidget *meta = s.Txt[1]->isEnabled() ? static_cast<QWidget *>(s.Txt[1]) : s.Combo1;
    for (int g : {GrigliaMandati, GrigliaGruppi, GrigliaTotale}) {
        SCOPED_TRACE(g);
        QTableView *v = s.TDBGrid1[std::size_t(g)]->splitView(0);
        v->setFocus();
        s.TDBGrid1[std::size_t(g)]->setCurrentCell(0, 5);
        QApplication::processEvents();
        ASSERT_TRUE(v->hasFocus());
        testapp::premi(v, Qt::Key_Home);
        QApplication::processEvents();
        EXPECT_TRUE(meta->hasFocus()) << QApplication::focusWidget()->objectName().toStdString();
    }
    s.Txt[2]->setFocus();
    QApplication::processEvents();
    testapp::premi(s.Txt[2], Qt::Key_Home);
    QApplication::processEvents();
    EXPECT_TRUE(meta->hasFocus());
}

// "&Elenco": the personalised clients by name; Enter takes the selected one, and the client already
// shown is not computed again.
TEST_F(PersPortTest, TheListOfPersonalisedClientsPicksAClient)
{
    gDbDati.execute(
        QStringLiteral("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpData) VALUES "
                       "(7, '   z', -2, 38000), (8, '   z', -1, 38000)"));
    testsupport::ScriptedDialogs box;
    PersPort s;
    testapp::attiva(s);
    EXPECT_TRUE(box.boxes().empty());
    EXPECT_EQ(s.numClienti(), 2);
    EXPECT_EQ(s.LbRec[1]->text(), QStringLiteral("2"));
    EXPECT_FALSE(s.LbTitolo[0]->isVisible()); // a narrow screen shows no titles
    s.MuElenco->trigger();
    ASSERT_TRUE(s.ListCli->isVisible());
    EXPECT_TRUE(s.ListCli->hasFocus());
    // By name: BIANCHI (8) before ROSSI (7).
    EXPECT_TRUE(s.ListCli->item(0)->text().startsWith(QStringLiteral("     8-BIANCHI ANNA")));
    s.ListCli->setCurrentRow(1);
    testapp::premi(s.ListCli, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(s.ListCli->isVisible());
    EXPECT_EQ(s.Txt[1]->text(), QStringLiteral("7"));
    EXPECT_EQ(s.clienteCalcolato(), 7);
    EXPECT_DOUBLE_EQ(cella(s, GrigliaTotale, 0, "WkPercPrfMin").toDouble(), -2);
    EXPECT_TRUE(s.Command1[2]->isVisible());

    // The same client again: no new computation (a typed limit stays).
    grid::DataGridModel *m = s.DataDB[GrigliaTotale];
    ASSERT_TRUE(m->setData(m->index(0, m->columnOf(QStringLiteral("WkPercPrfMin"))), QStringLiteral("-6")));
    s.MuElenco->trigger();
    s.ListCli->setCurrentRow(1);
    testapp::premi(s.ListCli, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(cella(s, GrigliaTotale, 0, "WkPercPrfMin").toDouble(), -6);
    EXPECT_TRUE(box.boxes().empty());
}

// While the list of personalised clients is shown the screen takes every key itself: F2 goes to
// the name box instead of leaving, and no key of the shared handler (the forced end) acts.
TEST_F(PersPortTest, TheShownListTakesTheSharedKeys)
{
    gDbDati.execute(
        QStringLiteral("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpData) VALUES "
                       "(7, '   z', -2, 38000), (8, '   z', -1, 38000)"));
    const struct {
        int tasto;
        Qt::KeyboardModifiers modificatori;
        const char *fuoco; // where the focus goes
    } casi[] = {
        {Qt::Key_F2, Qt::ControlModifier | Qt::AltModifier, "ListCli"},
        {Qt::Key_F2, Qt::NoModifier, "Txt2"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(
            QKeySequence(QKeyCombination(c.modificatori, Qt::Key(c.tasto))).toString().toStdString());
        testsupport::ScriptedDialogs box;
        PersPort s;
        testapp::attiva(s);
        s.MuElenco->trigger();
        QApplication::processEvents();
        ASSERT_TRUE(s.ListCli->hasFocus());
        testapp::premi(s.ListCli, c.tasto, c.modificatori);
        QApplication::processEvents();
        EXPECT_TRUE(s.isVisible()) << "the screen closed";
        EXPECT_TRUE(box.boxes().empty()) << box.boxes().front().prompt.toStdString();
        const QWidget *fuoco = QApplication::focusWidget();
        EXPECT_EQ(fuoco ? fuoco->objectName().toStdString() : std::string("(none)"), c.fuoco);
    }
}

namespace
{

// Opened from the check, the period option fills the date boxes as in free mode, up to today:
// locked for the presets, open (with the check's period) for free dates. A new list type
// leaves the period as it stands.
TEST_F(PersPortTest, HandedOverPeriodFollowsTheOption)
{
    const struct {
        int tipo;
        const char *dal;
        const char *al;
        bool aperti;
    } casi[] = {
        {kAperturaRapporto, "01012004", "12122026", false}, {kUltimi12Mesi, "13122025", "12122026", false},
        {kDalPrimoGennaio, "01012026", "12122026", false},  {kAnno, "01012005", "31122005", false},
        {kRangeDate, "01062004", "31122005", true},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.tipo);
        testsupport::ScriptedDialogs box;
        gTipoPeriodoUltimo = c.tipo;
        gTipoPeriodo = c.tipo;
        gAnnoPeriodo = 2005;
        gCodCliente = 7;
        gCliRagsoc = QStringLiteral("ROSSI MARIO");
        gDataDal = std::int32_t(giorno(2004, 6, 1));
        gDataAl = std::int32_t(giorno(2005, 12, 31));
        PersPort s;
        testapp::attiva(s);
        auto dal = [&] { return s.Txt[3]->text() + s.Txt[4]->text() + s.Txt[5]->text(); };
        auto al = [&] { return s.Txt[6]->text() + s.Txt[7]->text() + s.Txt[8]->text(); };
        EXPECT_EQ(dal(), QString::fromLatin1(c.dal));
        EXPECT_EQ(al(), QString::fromLatin1(c.al));
        for (int i = 3; i <= 8; ++i)
            EXPECT_EQ(s.Txt[std::size_t(i)]->isEnabled(), c.aperti) << i;

        // A list type without the client's products: the start date stays.
        box.onModal(QStringLiteral("GesTipEC"), [](QDialog &) {
            gTipoEC[4] = QStringLiteral("OBBL");
            gParametro = 1;
            return 1;
        });
        s.MuTipoElenco->trigger();
        EXPECT_EQ(dal(), QString::fromLatin1(c.dal));
        EXPECT_EQ(al(), QString::fromLatin1(c.al));
        gTipoEC[4] = QStringLiteral("TUTTO");
    }
}

// The mandate's movement list takes the screen's own period, whatever another screen left in the
// hand-over (the appointment list leaves no end date): a movement saved there up to the period's end
// reaches the table the list and the screen read.
TEST_F(PersPortTest, TheMovementListTakesTheScreensPeriod)
{
    gCodCliente = 0;
    gTipoPeriodoUltimo = kRangeDate;
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbOK); // no personalised client yet
    PersPort s;
    testapp::attiva(s);
    scrivi(s, 1, QStringLiteral("7"), 2);
    ASSERT_EQ(s.clienteCalcolato(), 7);
    std::int32_t dal = -1, al = -1;
    box.onModal(QStringLiteral("EleMovCl"), [&](QDialog &) {
        dal = gDataDal;
        al = gDataAl;
        return int(QDialog::Rejected);
    });
    gDataDal = 0;
    gDataAl = 0;
    emit s.TDBGrid1[GrigliaMandati]->activated(0, 0);
    ASSERT_NE(al, -1) << "the list opened";
    EXPECT_EQ(al, s.dataFinale());
    EXPECT_GT(al, 0);
    EXPECT_LT(dal, al);
}

} // namespace

// A code typed over the computed client and not yet checked: the situation, the removal and the
// storing of the limits first compute the client the box shows, so each acts on his own rows.
TEST_F(PersPortTest, EveryActionWorksOnTheClientTheBoxShows)
{
    libro.mandato(QStringLiteral("M8"), QStringLiteral("0001"), 8);
    libro.versamento(QStringLiteral("M8"), giorno(2004, 1, 1), 1000, 100);
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbOK);
    PersPort s;
    testapp::attiva(s);
    scrivi(s, 1, QStringLiteral("7"), 2);
    ASSERT_EQ(s.clienteCalcolato(), 7);
    const auto digitaSenzaLasciare = [&](const QString &codice) {
        s.Txt[1]->setFocus();
        QApplication::processEvents();
        s.Txt[1]->setText(codice);
    };

    // F11: client 8 with his own extract.
    digitaSenzaLasciare(QStringLiteral("8"));
    std::int32_t cliente = 0;
    long estratto = 0;
    box.onModal(QStringLiteral("SitCliente"), [&](QDialog &) {
        cliente = gCodCliente;
        estratto = gProvenienza >= 50 ? TimbroLavoroDi(gTabMovTemp).cliente : -1;
        return 0;
    });
    s.MuSituazione->trigger();
    EXPECT_EQ(cliente, 8);
    EXPECT_EQ(estratto, 8);
    EXPECT_EQ(s.clienteCalcolato(), 8);
    EXPECT_DOUBLE_EQ(cella(s, GrigliaTotale, 0, "WkSaldo").toDouble(), 1200);

    // "Cancella pers. cliente" asks about the client the grids show.
    digitaSenzaLasciare(QStringLiteral("7"));
    box.answer(forms::vbNo);
    s.MuCancel->trigger();
    EXPECT_EQ(
        box.lastBox().prompt,
        QStringLiteral("CONFERMI LA CANCELLAZIONE DELLA PERSONALIZZAZIONE\nDEL CLIENTE 7 - ROSSI MARIO"));
    EXPECT_EQ(s.clienteCalcolato(), 7);

    // "&CONFERMA" with client 8 typed loads him and stores nothing: his limits were not on screen
    // before the press. Pressed again, it stores them.
    digitaSenzaLasciare(QStringLiteral("8"));
    s.Command1[2]->click();
    QApplication::processEvents();
    EXPECT_EQ(s.clienteCalcolato(), 8);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM PersPortafoglio")), 0);
    s.Command1[2]->click();
    QApplication::processEvents();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM PersPortafoglio WHERE PpCliente = 7")), 0);
    EXPECT_GT(conta(QStringLiteral("SELECT COUNT(*) FROM PersPortafoglio WHERE PpCliente = 8")), 0);
}

namespace
{

enum PassoLimiti {
    CambiaLimiti,
    CancellaLimiti,
    InserisceLimiti,
    CancellaCliente,
    CancellaMandato,
    RinominaSette,
    FaRosaPia
};

// Another operator, as a process of his own, on the stored limits of client 7.
class PersPortDueOperatoriTest : public PersPortTest
{
  protected:
    void primaDiAprire() override
    {
        const auto scrive = [](const char *sql) { return testsupport::ScriveSql(dao::Role::Dati, sql); };
        altro = testsupport::AltroOperatoreSu(
            *fx,
            {scrive("UPDATE PersPortafoglio SET PpPercPrfMin = -9 WHERE PpCliente = 7 AND PpMandato = 'M1'"),
             scrive("DELETE FROM PersPortafoglio WHERE PpCliente = 7"),
             scrive("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpData) VALUES "
                    "(7, 'M1', -7, 38000)"),
             // The client deleted by the client record's own deletion, limits and mandates included.
             [](dao::Workspace &ws) {
                 const clienti::EsitoCancellazioneCliente e = clienti::CancellaCliente(ws.dati(), 7);
                 if (!e.riuscita) throw vb::RuntimeError{3021, e.passo + QStringLiteral(": ") + e.errore};
             },
             // Mandate M1 deleted as the mandate screens delete one.
             [](dao::Workspace &ws) {
                 CancellaMandati(ws.dati(), SceltaMandati::mandato(QStringLiteral("M1")));
             },
             scrive("UPDATE Clienti SET CliRagsoc = 'ROSSI MARIO SPA' WHERE CliCodice = 7"),
             // A new client given code 7, freed by the deletion.
             scrive("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (7, 'ROSA PIA')")});
    }
    void TearDown() override
    {
        altro.reset();
        PersPortTest::TearDown();
    }
    static void personalizza()
    {
        gDbDati.execute(
            QStringLiteral("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpData) "
                           "VALUES (7, 'M1', -3, 38000)"));
    }
    // Client 7 and his mandate M1 as the fixture made them, after a round that deleted them.
    void rimettiSette()
    {
        gDbDati.execute(
            QStringLiteral("INSERT OR IGNORE INTO Clienti (CliCodice, CliRagsoc) VALUES (7, 'ROSSI MARIO')"));
        if (gDbDati.firstRow(QStringLiteral("SELECT 1 FROM Mandati WHERE ManMandato = 'M1'"))) return;
        libro.mandato(QStringLiteral("M1"), QStringLiteral("0001"), 7);
        libro.versamento(QStringLiteral("M1"), giorno(2004, 1, 1), 10000, 990, {.spese = 100});
        libro.prelievo(QStringLiteral("M1"), giorno(2005, 1, 1), 2000, 150, {.commissioni = 20});
    }
    // M1's stored PpPercPrfMin for client 7.
    static QString prfMinM1()
    {
        const auto r = gDbDati.firstRow(QStringLiteral(
            "SELECT PpPercPrfMin FROM PersPortafoglio WHERE PpCliente = 7 AND PpMandato = 'M1'"));
        return r ? QString::number((*r)[0].toDouble()) : QStringLiteral("<nessuna>");
    }
    // Client 7 computed, with -4 typed as M1's lower limit.
    static void apriSette(PersPort &s)
    {
        testapp::attiva(s);
        scrivi(s, 1, QStringLiteral("7"), 2);
        ASSERT_EQ(s.clienteCalcolato(), 7);
        grid::DataGridModel *m = s.DataDB[GrigliaMandati];
        ASSERT_TRUE(
            m->setData(m->index(0, m->columnOf(QStringLiteral("WkPercPrfMin"))), QStringLiteral("-4")));
    }

    std::unique_ptr<testsupport::AltroOperatore> altro;
};

// "&CONFERMA" after the other operator changed, removed or first set the client's limits since the
// grids read them: asks before writing over his (No the default), refuses after his removal.
TEST_F(PersPortDueOperatoriTest, LaConfermaNonScriveSopraLeModificheDiUnAltroSenzaChiedere)
{
    const QString cliente = QStringLiteral("LA PERSONALIZZAZIONE DEL CLIENTE 7");
    const struct {
        const char *nome;
        bool personalizzato; // client 7 has stored limits when the screen reads them
        PassoLimiti passo;
        int risposta;
        QString messaggio;
        const char *m1; // M1's stored lower limit after the answer
    } casi[] = {
        {"cambiati", true, CambiaLimiti, forms::vbNo,
         cliente + " E' STATA MODIFICATA DA UN ALTRO UTENTE DOPO LA LETTURA\nSALVO COMUNQUE I DATI DI QUESTA "
                   "SCHEDA?",
         "-9"},
        {"cancellati", true, CancellaLimiti, forms::vbOK,
         cliente + " E' STATA CANCELLATA DA UN ALTRO UTENTE\nMODIFICHE NON SALVATE", "<nessuna>"},
        {"inseriti", false, InserisceLimiti, forms::vbNo,
         cliente +
             " E' STATA INSERITA NEL FRATTEMPO DA UN ALTRO UTENTE\nSALVO COMUNQUE I DATI DI QUESTA SCHEDA?",
         "-7"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        gDbDati.execute(QStringLiteral("DELETE FROM PersPortafoglio"));
        if (c.personalizzato) personalizza();
        gCodCliente = 0; // free mode, not handed over
        gDatiModificati = 0;
        testsupport::ScriptedDialogs box;
        if (!c.personalizzato) box.answer(forms::vbOK); // no personalised client yet
        PersPort s;
        apriSette(s);
        ASSERT_EQ(altro->eseguiInPausa(c.passo), QString());
        const std::size_t prima = box.boxes().size();
        box.answer(c.risposta);
        s.Command1[2]->click();
        ASSERT_EQ(box.boxes().size(), prima + 1);
        EXPECT_EQ(box.lastBox().prompt, c.messaggio);
        EXPECT_EQ(prfMinM1(), c.m1);
        // The grids keep what was typed, for another try.
        EXPECT_EQ(s.clienteCalcolato(), 7);
        EXPECT_EQ(gDatiModificati, 0);
        if (c.passo == CancellaLimiti) continue;
        EXPECT_EQ(box.lastBox().defaultButton, 2);

        // Yes writes the screen's limits over the other's.
        box.answer(forms::vbYes);
        s.Command1[2]->click();
        EXPECT_EQ(prfMinM1(), "-4");
        EXPECT_EQ(s.clienteCalcolato(), 0);
    }
}

// Back from a screen it opened (the movement list) that changed the data, the editor computes again
// the row it analysed: renamed by the other operator, the same client; deleted, or deleted and his
// code given to a new client, it is said once and the editor holds no client.
TEST_F(PersPortDueOperatoriTest, AlRitornoRicalcolaSoloIlClienteAnalizzato)
{
    const struct {
        const char *nome;
        std::vector<PassoLimiti> passi;
        bool andato;
    } casi[] = {
        {"renamed", {RinominaSette}, false},
        {"deleted", {CancellaCliente}, true},
        {"deleted and made again", {CancellaCliente, FaRosaPia}, true},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        gDbDati.execute(QStringLiteral("DELETE FROM PersPortafoglio"));
        rimettiSette();
        personalizza();
        gCodCliente = 0;
        gDatiModificati = 0;
        testsupport::ScriptedDialogs box;
        PersPort s;
        testapp::attiva(s);
        scrivi(s, 1, QStringLiteral("7"), 2);
        ASSERT_EQ(s.clienteCalcolato(), 7);
        for (const PassoLimiti p : c.passi)
            ASSERT_EQ(altro->eseguiInPausa(p), QString());
        const std::size_t prima = box.boxes().size();
        if (c.andato) box.answer(forms::vbOK);
        // The screen active again, as on the return.
        QEvent attivata(QEvent::WindowActivate);
        gDatiModificati = 1;
        QApplication::sendEvent(&s, &attivata);
        QApplication::processEvents();
        if (!c.andato) {
            EXPECT_EQ(box.boxes().size(), prima);
            EXPECT_EQ(s.clienteCalcolato(), 7);
            EXPECT_EQ(s.Txt[1]->text().trimmed(), "7");
            continue;
        }
        ASSERT_EQ(box.boxes().size(), prima + 1);
        EXPECT_EQ(box.lastBox().prompt, "IL CLIENTE 7 E' STATO CANCELLATO DA UN ALTRO UTENTE");
        EXPECT_EQ(s.clienteCalcolato(), 0);
        EXPECT_TRUE(s.Txt[1]->text().trimmed().isEmpty());
        EXPECT_TRUE(s.Txt[2]->text().trimmed().isEmpty());
        // Said once: the next return says nothing.
        gDatiModificati = 1;
        QApplication::sendEvent(&s, &attivata);
        EXPECT_EQ(box.boxes().size(), prima + 1);
        gDbDati.execute(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = 7"), {}, true);
    }
}

// "&CONFERMA" after the other operator deleted the client, with or without limits: the screen's gate
// says he is gone, and nothing is written under his code, which the next new client would take
// with them.
TEST_F(PersPortDueOperatoriTest, LaConfermaNonScriveLimitiPerUnClienteCancellato)
{
    for (const bool personalizzato : {false, true}) {
        SCOPED_TRACE(personalizzato);
        gDbDati.execute(QStringLiteral("DELETE FROM PersPortafoglio"));
        rimettiSette();
        if (personalizzato) personalizza();
        gCodCliente = 0;
        gDatiModificati = 0;
        testsupport::ScriptedDialogs box;
        if (!personalizzato) box.answer(forms::vbOK); // no personalised client yet
        PersPort s;
        apriSette(s);
        ASSERT_EQ(altro->eseguiInPausa(CancellaCliente), QString());
        const std::size_t prima = box.boxes().size();
        box.answer(forms::vbOK);
        s.Command1[2]->click();
        ASSERT_EQ(box.boxes().size(), prima + 1);
        EXPECT_EQ(box.lastBox().prompt, "IL CLIENTE 7 E' STATO CANCELLATO DA UN ALTRO UTENTE");
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM PersPortafoglio WHERE PpCliente = 7")), 0);
        EXPECT_EQ(gDatiModificati, 0);
    }
}

// "&CONFERMA" after the user himself, through another screen, deleted the client's limits (the
// check), the client (his record) or a mandate of his: nothing is written, and the box says what
// happened without naming another operator, which it does for the other operator's deletion.
TEST_F(PersPortDueOperatoriTest, LaConfermaNominaLAltroUtenteSoloPerLaSuaCancellazione)
{
    const struct {
        const char *nome;
        bool personalizzato;
        std::function<void()> qui; // the user's own step; none: the other operator's `passo`
        PassoLimiti passo;
        const char *messaggio;
    } casi[] = {
        {"limits deleted by the check", true,
         [] {
             const RecordLetto::Controllo c = check::CancellaPersonalizzazione(
                 gDbWork, gDbDati, 7, personalizzazione::LimitiLettiCliente(gDbDati, 7));
             ASSERT_EQ(c.stato, RecordLetto::Stato::Invariato);
         },
         CancellaLimiti, "LA PERSONALIZZAZIONE DEL CLIENTE 7 E' STATA CANCELLATA\nMODIFICHE NON SALVATE"},
        {"client deleted by his record", true,
         [] { ASSERT_TRUE(clienti::CancellaCliente(gDbDati, 7).riuscita); }, CancellaCliente,
         "IL CLIENTE 7 E' STATO CANCELLATO"},
        {"mandate deleted by the mandate screen", false,
         [] { CancellaMandati(gDbDati, SceltaMandati::mandato(QStringLiteral("M1"))); }, CancellaMandato,
         "IL MANDATO M1 E' STATO CANCELLATO\nMODIFICHE NON SALVATE"},
        {"mandate deleted by the other operator", false, nullptr, CancellaMandato,
         "IL MANDATO M1 E' STATO CANCELLATO DA UN ALTRO UTENTE\nMODIFICHE NON SALVATE"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        gDbDati.execute(QStringLiteral("DELETE FROM PersPortafoglio"));
        rimettiSette();
        if (c.personalizzato) personalizza();
        gCodCliente = 0;
        gDatiModificati = 0;
        testsupport::ScriptedDialogs box;
        if (!c.personalizzato) box.answer(forms::vbOK); // no personalised client yet
        PersPort s;
        apriSette(s);
        if (c.qui)
            c.qui();
        else
            ASSERT_EQ(altro->eseguiInPausa(c.passo), QString());
        const std::size_t prima = box.boxes().size();
        box.answer(forms::vbOK);
        s.Command1[2]->click();
        ASSERT_EQ(box.boxes().size(), prima + 1);
        EXPECT_EQ(box.lastBox().prompt, QString::fromLatin1(c.messaggio));
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM PersPortafoglio WHERE PpCliente = 7")), 0);
        EXPECT_EQ(gDatiModificati, 0);
    }
}

// The same question after the user himself changed or first set the client's limits through
// another screen since the grids read them: asked all the same, naming nobody else.
TEST_F(PersPortDueOperatoriTest, LaDomandaSuiLimitiCambiatiDallUtenteStessoNonNominaAltri)
{
    const QString cliente = QStringLiteral("LA PERSONALIZZAZIONE DEL CLIENTE 7");
    const struct {
        const char *nome;
        bool personalizzato;
        const char *sql; // the user's own write, committed by this process
        QString messaggio;
    } casi[] = {
        {"cambiati", true,
         "UPDATE PersPortafoglio SET PpPercPrfMin = -9 WHERE PpCliente = 7 AND PpMandato = 'M1'",
         cliente + " E' STATA MODIFICATA DOPO LA LETTURA\nSALVO COMUNQUE I DATI DI QUESTA SCHEDA?"},
        {"inseriti", false,
         "INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpData) VALUES (7, 'M1', -7, "
         "38000)",
         cliente + " E' STATA INSERITA NEL FRATTEMPO\nSALVO COMUNQUE I DATI DI QUESTA SCHEDA?"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        gDbDati.execute(QStringLiteral("DELETE FROM PersPortafoglio"));
        if (c.personalizzato) personalizza();
        gCodCliente = 0;
        gDatiModificati = 0;
        testsupport::ScriptedDialogs box;
        if (!c.personalizzato) box.answer(forms::vbOK); // no personalised client yet
        PersPort s;
        apriSette(s);
        {
            dao::Transaction t(gDbDati);
            gDbDati.execute(
                QStringLiteral("SELECT dao_riga_letta('PersPortafoglio', rowid) FROM PersPortafoglio"));
            gDbDati.execute(
                QStringLiteral("SELECT dao_genitore_letto('Clienti', rowid, 'CliCodice', CliCodice) "
                               "FROM Clienti WHERE CliCodice = 7"));
            gDbDati.execute(QString::fromLatin1(c.sql));
            t.commit();
        }
        const std::size_t prima = box.boxes().size();
        box.answer(forms::vbNo);
        s.Command1[2]->click();
        ASSERT_EQ(box.boxes().size(), prima + 1);
        EXPECT_EQ(box.lastBox().prompt, c.messaggio);
        EXPECT_EQ(box.lastBox().defaultButton, 2);
    }
}

// "Cancella pers. cliente" after the other operator changed the client's limits asks again before
// removing his change.
TEST_F(PersPortDueOperatoriTest, LaCancellazioneChiedePrimaDiTogliereLimitiCambiati)
{
    personalizza();
    testsupport::ScriptedDialogs box;
    PersPort s;
    apriSette(s);
    ASSERT_EQ(altro->eseguiInPausa(CambiaLimiti), QString());
    box.answer(forms::vbYes);
    box.answer(forms::vbNo);
    s.MuCancel->trigger();
    ASSERT_EQ(box.boxes().size(), 2u);
    EXPECT_EQ(box.lastBox().prompt,
              "LA PERSONALIZZAZIONE DEL CLIENTE 7 E' STATA MODIFICATA DA UN ALTRO UTENTE DOPO "
              "LA LETTURA\nCANCELLO COMUNQUE?");
    EXPECT_EQ(box.lastBox().defaultButton, 2);
    EXPECT_EQ(prfMinM1(), "-9");

    box.answer(forms::vbYes);
    box.answer(forms::vbYes);
    box.answer(forms::vbOK); // the list is empty now
    s.MuCancel->trigger();
    EXPECT_EQ(box.boxes().size(), 5u);
    EXPECT_EQ(prfMinM1(), "<nessuna>");
}

// The client's limits the grids were computed with, deleted by the other operator and made again
// (other rows under the client's code): "Cancella pers. cliente" removes none of them, and says so.
TEST_F(PersPortDueOperatoriTest, LaCancellazioneNonToglieLimitiRifattiDaUnAltro)
{
    personalizza();
    testsupport::ScriptedDialogs box;
    PersPort s;
    apriSette(s);
    ASSERT_EQ(altro->eseguiInPausa(CancellaLimiti), QString());
    ASSERT_EQ(altro->eseguiInPausa(InserisceLimiti), QString());
    box.answer(forms::vbYes);
    box.answer(forms::vbOK);
    s.MuCancel->trigger();
    ASSERT_EQ(box.boxes().size(), 2u);
    EXPECT_EQ(
        box.lastBox().prompt,
        "LA PERSONALIZZAZIONE DEL CLIENTE 7 E' STATA CANCELLATA DA UN ALTRO UTENTE\nMODIFICHE NON SALVATE");
    EXPECT_EQ(prfMinM1(), "-7");
}

} // namespace

// Leaving with a limit typed and not confirmed asks first, No the default: the exit, the window's
// close and the program's end each keep the screen and what was typed on No; Yes lets it go
// unstored. Once confirmed, nothing is left to ask about.
TEST_F(PersPortTest, LeavingWithTypedLimitsAsksFirst)
{
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbOK);
    PersPort s;
    testapp::attiva(s);
    scrivi(s, 1, QStringLiteral("7"), 2);
    grid::DataGridModel *m = s.DataDB[GrigliaMandati];
    const int col = m->columnOf(QStringLiteral("WkPercPrfMin"));
    const auto mandato = [&] { return cella(s, GrigliaMandati, 0, "WkMandato").toString(); };
    ASSERT_TRUE(m->setData(m->index(0, col), QStringLiteral("-4")));
    const QString chiave = mandato();
    s.Command1_Click(2);
    const auto memorizzato = [&] {
        return gDbDati
            .firstRow(QStringLiteral("SELECT PpPercPrfMin FROM PersPortafoglio WHERE PpCliente = 7 AND "
                                     "PpMandato = ?"),
                      {chiave})
            ->at(0)
            .toDouble();
    };
    ASSERT_DOUBLE_EQ(memorizzato(), -4);
    std::size_t prima = box.boxes().size();
    EXPECT_TRUE(Schermata::lasciaModificheAperte());
    EXPECT_EQ(box.boxes().size(), prima);

    scrivi(s, 1, QStringLiteral("7"), 2);
    ASSERT_EQ(mandato(), chiave);
    ASSERT_TRUE(m->setData(m->index(0, col), QStringLiteral("-6")));
    const std::function<void()> uscite[] = {
        [&] { s.Command1[0]->click(); },
        [&] { testapp::chiudiFinestra(s); },
        [&] { EXPECT_FALSE(Schermata::lasciaModificheAperte()); },
    };
    for (const auto &esci : uscite) {
        prima = box.boxes().size();
        box.answer(forms::vbNo);
        esci();
        ASSERT_EQ(box.boxes().size(), prima + 1);
        const forms::MessageBoxInfo &domanda = box.lastBox();
        EXPECT_EQ(domanda.prompt, QStringLiteral("I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?"));
        EXPECT_EQ(domanda.icon, forms::vbQuestion);
        EXPECT_EQ(domanda.defaultButton, 2);
        EXPECT_TRUE(s.isVisible());
        EXPECT_TRUE(s.Command1[1]->isVisible());
        EXPECT_DOUBLE_EQ(cella(s, GrigliaMandati, 0, "WkPercPrfMin").toDouble(), -6);
    }
    box.answer(forms::vbYes);
    s.Command1[0]->click();
    EXPECT_FALSE(s.isVisible());
    EXPECT_DOUBLE_EQ(memorizzato(), -4);
    EXPECT_EQ(box.pendingAnswers(), 0);
}

// A limit is what its cell holds: typed over (-10) and typed back to the value loaded, it is no
// work, and leaving by "&USCITA" or F2 asks nothing; a limit left changed is asked about.
TEST_F(PersPortTest, ALimitTypedBackToItsLoadedValueIsNoWork)
{
    const struct {
        const char *nome;
        QStringList digitati;
        bool chiede;
    } casi[] = {
        {"-10, then 0", {QStringLiteral("-10"), QStringLiteral("0")}, false},
        {"-10, -6, then 0", {QStringLiteral("-10"), QStringLiteral("-6"), QStringLiteral("0")}, false},
        {"-10", {QStringLiteral("-10")}, true},
        {"-10, then 0, then -6", {QStringLiteral("-10"), QStringLiteral("0"), QStringLiteral("-6")}, true},
    };
    const struct {
        const char *nome;
        std::function<void(PersPort &)> esci;
    } vie[] = {
        {"USCITA", [](PersPort &s) { QTest::mouseClick(s.Command1[0], Qt::LeftButton); }},
        {"F2", [](PersPort &) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2); }},
    };
    for (const auto &c : casi)
        for (const auto &via : vie) {
            SCOPED_TRACE(std::string(c.nome) + ", " + via.nome);
            // Each opening as the first: the period the previous one stored is not this one's.
            QFile::remove(gPathIni);
            gTipoPeriodo = 0;
            gTipoPeriodoUltimo = 0;
            gCodCliente = 0;
            testsupport::ScriptedDialogs box;
            box.answer(forms::vbOK);
            PersPort s;
            testapp::attiva(s);
            scrivi(s, 1, QStringLiteral("7"), 2);
            grid::DataGrid *g = s.TDBGrid1[GrigliaMandati];
            ASSERT_EQ(s.DataDB[GrigliaMandati]->rowCount(), 1);
            const int col = s.DataDB[GrigliaMandati]->columnOf(QStringLiteral("WkPercPrfMin"));
            ASSERT_DOUBLE_EQ(cella(s, GrigliaMandati, 0, "WkPercPrfMin").toDouble(), 0);
            QTableView *vista = nullptr;
            for (int v = 0; v < g->splitCount() && !vista; ++v)
                if (!g->splitView(v)->isColumnHidden(col)) vista = g->splitView(v);
            ASSERT_NE(vista, nullptr);
            for (const QString &valore : c.digitati) {
                vista->setFocus(Qt::MouseFocusReason);
                g->setCurrentCell(0, col);
                QApplication::processEvents();
                QTest::keyClick(vista, valore.at(0).toLatin1());
                QApplication::processEvents();
                QWidget *editor = QApplication::focusWidget();
                ASSERT_TRUE(editor && vista->isAncestorOf(editor)) << "the cell's editor opens";
                QTest::keyClicks(editor, valore.mid(1));
                QTest::keyClick(editor, Qt::Key_Return);
                QApplication::processEvents();
                ASSERT_DOUBLE_EQ(cella(s, GrigliaMandati, 0, "WkPercPrfMin").toDouble(), valore.toDouble());
            }
            const std::size_t prima = box.boxes().size();
            if (c.chiede) box.answer(forms::vbNo);
            via.esci(s);
            QApplication::processEvents();
            if (c.chiede) {
                ASSERT_EQ(box.boxes().size(), prima + 1);
                EXPECT_EQ(box.lastBox().prompt,
                          QStringLiteral("I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?"));
                EXPECT_TRUE(s.isVisible());
            } else {
                EXPECT_EQ(box.boxes().size(), prima) << box.lastBox().prompt.toStdString();
                EXPECT_FALSE(s.isVisible());
            }
        }
}

// A limit typed (-6), then what computes the grids again: net or gross switched, "marriage"
// ticked, another period picked, the movements of a mandate changed, another list type. Each asks
// first; No keeps the limit and the choice as it was, Yes computes again from what is stored.
TEST_F(PersPortTest, TypedLimitsAreAskedAboutBeforeTheGridsAreComputedAgain)
{
    struct Caso {
        const char *nome;
        std::function<void(PersPort &, testsupport::ScriptedDialogs &, bool abbandona)> rifai;
        std::function<QString(PersPort &)> scelta; // what the user chose, put back on No
    };
    const Caso casi[] = {
        {"netto/lordo",
         [](PersPort &s, testsupport::ScriptedDialogs &, bool) {
             s.Combo1->setCurrentIndex(1);
             emit s.Combo1->activated(1);
         },
         [](PersPort &s) { return s.Combo1->currentText(); }},
        {"marriage",
         [](PersPort &s, testsupport::ScriptedDialogs &, bool) {
             QTest::mouseClick(s.chkMarry, Qt::LeftButton);
         },
         [](PersPort &s) { return QString::number(s.chkMarry->isChecked()); }},
        {"data scelta con >",
         [](PersPort &s, testsupport::ScriptedDialogs &box, bool) {
             box.onModal(QStringLiteral("Datario"), [](QDialog &) {
                 gDataScelta = vb::DateSerial(2004, 6, 1);
                 return int(QDialog::Accepted);
             });
             QTest::mouseClick(s.cmdData[0], Qt::LeftButton);
         },
         [](PersPort &s) { return s.Txt[3]->text() + s.Txt[4]->text() + s.Txt[5]->text(); }},
        {"movimenti del mandato",
         [](PersPort &s, testsupport::ScriptedDialogs &box, bool) {
             box.onModal(QStringLiteral("EleMovCl"), [](QDialog &) {
                 gDatiModificati = 1;
                 return int(QDialog::Rejected);
             });
             emit s.TDBGrid1[GrigliaMandati]->activated(0, 0);
         },
         [](PersPort &) { return QString(); }},
        {"tipo elenco",
         [](PersPort &s, testsupport::ScriptedDialogs &box, bool abbandona) {
             if (abbandona)
                 box.onModal(QStringLiteral("GesTipEC"), [](QDialog &) {
                     gParametro = 1;
                     return int(QDialog::Accepted);
                 });
             s.MuTipoElenco->trigger();
         },
         [](PersPort &) { return QString(); }},
    };
    for (const Caso &c : casi)
        for (const bool abbandona : {false, true}) {
            SCOPED_TRACE(std::string(c.nome) + (abbandona ? " Si" : " No"));
            gCodCliente = 0;
            gMarriage = false;
            // Dates of the user's choice: a date picked is another period.
            gTipoPeriodoUltimo = kRangeDate;
            testsupport::ScriptedDialogs box;
            box.answer(forms::vbOK); // no personalised client yet
            PersPort s;
            testapp::attiva(s);
            scrivi(s, 1, QStringLiteral("7"), 2);
            ASSERT_EQ(s.clienteCalcolato(), 7);
            grid::DataGridModel *m = s.DataDB[GrigliaMandati];
            ASSERT_TRUE(
                m->setData(m->index(0, m->columnOf(QStringLiteral("WkPercPrfMin"))), QStringLiteral("-6")));
            const QString scelta = c.scelta(s);
            const std::size_t prima = box.boxes().size();
            box.answer(abbandona ? forms::vbYes : forms::vbNo);
            c.rifai(s, box, abbandona);
            for (int i = 0; i < 3; ++i)
                QApplication::processEvents();
            ASSERT_GE(box.boxes().size(), prima + 1) << "computed again over the typed limit, unasked";
            EXPECT_EQ(box.boxes()[prima].prompt,
                      QStringLiteral("I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?"));
            if (abbandona) {
                EXPECT_NE(cella(s, GrigliaMandati, 0, "WkPercPrfMin").toDouble(), -6);
            } else {
                EXPECT_DOUBLE_EQ(cella(s, GrigliaMandati, 0, "WkPercPrfMin").toDouble(), -6);
                EXPECT_EQ(c.scelta(s), scelta);
            }
            s.hide();
        }
}

namespace
{

// Client 7 shown with a limit typed (-6), another client's code typed in the box: leaving the box
// (Tab) or pressing "&CONFERMA" asks before client 8 is loaded. No keeps 7, his typed limit and
// the press's nothing; Yes loads 8, and the press that loaded him does not also store his limits,
// which were never on screen.
TEST_F(PersPortTest, AnotherClientOverATypedLimitIsAskedAboutFirst)
{
    libro.mandato(QStringLiteral("M8"), QStringLiteral("0001"), 8);
    libro.versamento(QStringLiteral("M8"), giorno(2004, 1, 1), 1000, 100);
    // Client 8's stored limit, which no press may overwrite unseen.
    gDbDati.execute(QStringLiteral("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpData) "
                                   "VALUES (8, '   z', -1, 38000)"));
    const auto memorizzati = [this] {
        return conta(QStringLiteral("SELECT COUNT(*) FROM PersPortafoglio WHERE PpCliente <> 8 OR "
                                    "PpMandato <> '   z' OR PpPercPrfMin <> -1"));
    };
    const struct {
        const char *nome;
        std::function<void(PersPort &)> fai;
    } vie[] = {
        {"Tab", [](PersPort &s) { QTest::keyClick(s.Txt[1], Qt::Key_Tab); }},
        {"clic su CONFERMA", [](PersPort &s) { QTest::mouseClick(s.Command1[2], Qt::LeftButton); }},
    };
    for (const auto &via : vie)
        for (const bool abbandona : {false, true}) {
            SCOPED_TRACE(std::string(via.nome) + (abbandona ? " Si" : " No"));
            // Each round starts as the program starts the screen: no client current.
            gCodCliente = 0;
            testsupport::ScriptedDialogs box;
            PersPort s;
            testapp::attiva(s);
            scrivi(s, 1, QStringLiteral("7"), 2);
            ASSERT_EQ(s.clienteCalcolato(), 7);
            const std::size_t prima = box.boxes().size();
            grid::DataGridModel *m = s.DataDB[GrigliaMandati];
            ASSERT_TRUE(
                m->setData(m->index(0, m->columnOf(QStringLiteral("WkPercPrfMin"))), QStringLiteral("-6")));
            s.Txt[1]->setFocus(Qt::MouseFocusReason);
            QApplication::processEvents();
            s.Txt[1]->selectAll();
            testapp::digita(QStringLiteral("8"));
            box.answer(abbandona ? forms::vbYes : forms::vbNo);
            via.fai(s);
            for (int i = 0; i < 3; ++i)
                QApplication::processEvents();
            ASSERT_EQ(box.boxes().size(), prima + 1);
            EXPECT_EQ(box.lastBox().prompt,
                      QStringLiteral("I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?"));
            EXPECT_EQ(box.lastBox().defaultButton, 2);
            if (abbandona) {
                EXPECT_EQ(s.clienteCalcolato(), 8);
                EXPECT_EQ(s.Txt[1]->text(), QStringLiteral("8"));
            } else {
                EXPECT_EQ(s.clienteCalcolato(), 7);
                EXPECT_EQ(s.Txt[1]->text(), QStringLiteral("7"));
                EXPECT_DOUBLE_EQ(cella(s, GrigliaMandati, 0, "WkPercPrfMin").toDouble(), -6);
            }
            EXPECT_EQ(memorizzati(), 0);
            s.hide();
        }
}

} // namespace

// The four moves through the list of personalised clients act on no client typed in the box: over
// ROSSI MARIO, with nothing typed, a code that names no client, or another listed client typed and
// the box not left, each click moves from ROSSI as it would with nothing typed, and neither checks
// nor computes the typed code on the way.
TEST_F(PersPortTest, TheMovesThroughTheListLeaveATypedCodeAlone)
{
    gDbDati.execute(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (9, 'VERDI LUCA')"));
    gDbDati.execute(
        QStringLiteral("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpData) "
                       "VALUES (7, '   z', -2, 38000), (8, '   z', -1, 38000), (9, '   z', -3, 38000)"));
    struct Mossa {
        const char *nome;
        QToolButton *PersPort::*immagine;
        std::int32_t cliente;
        const char *posizione;
    };
    // By name: BIANCHI (8), ROSSI (7), VERDI (9).
    const std::vector<Mossa> mosse{{"imgPrimo", &PersPort::imgPrimo, 8, "1"},
                                   {"imgLeft", &PersPort::imgLeft, 8, "1"},
                                   {"imgRight", &PersPort::imgRight, 9, "3"},
                                   {"imgUltimo", &PersPort::imgUltimo, 9, "3"}};
    for (const Mossa &m : mosse)
        for (const char *digitato : {"", "999", "8"}) {
            SCOPED_TRACE(std::string(m.nome) + " dopo \"" + digitato + "\"");
            testsupport::ScriptedDialogs box;
            // Opened with no current client: the free choice, with the list.
            gCodCliente = 0;
            PersPort s;
            testapp::attiva(s);
            testapp::clicca(s.imgRight);
            testapp::clicca(s.imgRight);
            QApplication::processEvents();
            ASSERT_EQ(s.clienteCalcolato(), 7);
            s.Txt[1]->setFocus(Qt::MouseFocusReason);
            QApplication::processEvents();
            if (*digitato) {
                s.Txt[1]->selectAll();
                testapp::digita(QString::fromLatin1(digitato));
            }
            testapp::clicca(s.*m.immagine);
            for (int i = 0; i < 3; ++i)
                QApplication::processEvents();
            EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
            EXPECT_EQ(s.clienteCalcolato(), m.cliente);
            EXPECT_EQ(s.Txt[1]->text().trimmed(), QString::number(m.cliente));
            EXPECT_EQ(s.LbRec[0]->text(), QString::fromLatin1(m.posizione));
        }
}

// A move through the list leaves no box, wherever the focus was (in the client box, or outside
// the boxes on the net/gross choice): a code typed in the box afterwards is checked when the box
// is left.
TEST_F(PersPortTest, AfterAMoveACodeTypedIsCheckedWhenItsBoxIsLeft)
{
    gDbDati.execute(QStringLiteral("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpData) "
                                   "VALUES (7, '   z', -2, 38000), (8, '   z', -1, 38000)"));
    struct Caso {
        const char *nome;
        QWidget *(*fuoco)(PersPort &);
    };
    const std::vector<Caso> casi{
        {"dalla casella del codice", [](PersPort &s) -> QWidget * { return s.Txt[1]; }},
        {"da Netto/Lordo", [](PersPort &s) -> QWidget * { return s.Combo1; }},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        testsupport::ScriptedDialogs box;
        box.answer(forms::vbOK);
        gCodCliente = 0;
        PersPort s;
        testapp::attiva(s);
        c.fuoco(s)->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        testapp::clicca(s.imgRight);
        QApplication::processEvents();
        ASSERT_EQ(s.clienteCalcolato(), 8);
        ASSERT_TRUE(c.fuoco(s)->hasFocus());
        s.Txt[1]->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        s.Txt[1]->selectAll();
        testapp::digita(QStringLiteral("999"));
        s.Txt[2]->setFocus(Qt::MouseFocusReason);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        ASSERT_EQ(box.boxes().size(), 1u);
        EXPECT_EQ(box.lastBox().prompt, QStringLiteral("CODICE CLIENTE INESISTENTE"));
        EXPECT_TRUE(s.Txt[1]->hasFocus());
        EXPECT_EQ(s.clienteCalcolato(), 8);
    }
}

namespace
{

// A limit the grid refuses ("1-2"), still in its cell as "&CONFERMA" is pressed (clicked, by its
// letter, or run with the cell open): the refusal is said once, nothing is stored and the client
// stays on screen for the correction.
TEST_F(PersPortTest, ConfirmStopsAtALimitTheGridRefuses)
{
    const struct {
        const char *nome;
        std::function<void(PersPort &)> conferma;
    } vie[] = {
        {"click", [](PersPort &s) { QTest::mouseClick(s.Command1[2], Qt::LeftButton); }},
        {"Alt+C", [](PersPort &s) { QTest::keyClick(s.windowHandle(), Qt::Key_C, Qt::AltModifier); }},
        {"run with the cell open", [](PersPort &s) { s.Command1_Click(2); }},
    };
    for (const auto &via : vie) {
        SCOPED_TRACE(via.nome);
        gCodCliente = 0;
        testsupport::ScriptedDialogs box;
        box.answer(forms::vbOK); // no client personalised yet
        PersPort s;
        testapp::attiva(s);
        scrivi(s, 1, QStringLiteral("7"), 2);
        ASSERT_EQ(s.clienteCalcolato(), 7);
        grid::DataGridModel *m = s.DataDB[GrigliaMandati];
        QTableView *vista = s.TDBGrid1[GrigliaMandati]->splitView(0);
        vista->setFocus();
        vista->setCurrentIndex(m->index(0, m->columnOf(QStringLiteral("WkPercPrfMin"))));
        testapp::digita(QStringLiteral("1-2"));
        auto *editor = vista->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(editor->text(), QStringLiteral("1-2"));
        const std::size_t prima = box.boxes().size();
        box.answer(forms::vbOK);
        via.conferma(s);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        // The letter's press lets go of the button a moment later.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !s.Command1[2]->isDown(); }, 5000));
        QApplication::processEvents();
        ASSERT_EQ(box.boxes().size(), prima + 1);
        EXPECT_TRUE(box.lastBox().prompt.startsWith(QStringLiteral("Valore non valido")))
            << box.lastBox().prompt.toStdString();
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM PersPortafoglio")), 0);
        EXPECT_EQ(s.Txt[1]->text(), QStringLiteral("7"));
        EXPECT_EQ(s.clienteCalcolato(), 7);
        EXPECT_TRUE(s.Picture1->isVisible());
        s.TDBGrid1[GrigliaMandati]->cancelEdit();
        s.hide();
    }
}

} // namespace
