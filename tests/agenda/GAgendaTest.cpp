// The planner as its user drives it: the week view at opening, the switch to the day, "&OGGI",
// the scroll bar around the base date, the remembered dates and the settings written at closing,
// F2 on the appointment panel, the export, and a table or a query that fails.
#include "agenda/GAgenda.h"
#include "agenda/AmbienteAgenda.h"
#include "agenda/RiquadroInterventi.h"
#include "agenda/SchermiAgenda.h"
#include "agenda/engine/GrigliaAgenda.h"
#include "agenda/engine/PannelloAppuntamento.h"
#include "common/Impostazioni.h"
#include "data/AmbienteDati.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "platform/forms/Twips.h"
#include "platform/grid/DataGrid.h"
#include "reports/EsportaExcel.h"
#include "support/Eventi.h"
#include "support/FakeLauncher.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"
#include "ui/CampoData.h"
#include "ui/PannelloFlottante.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <functional>

using namespace nivaro;
using testdati::giorno;

namespace
{

using testagenda::kMartedi;

class GAgendaTest : public testagenda::AmbienteAgenda
{
  protected:
    void SetUp() override
    {
        AmbienteAgenda::SetUp();
        libro.cliente(120, "ROSSI MARIO");
        libro.appuntamento(120, DataOraAppuntamento(kMartedi, 10, 0), "VIS");
        gTipoPeriodo = 3;
    }
    void chiudi()
    {
        testapp::clicca(schermo->cmdBase[0]);
        QApplication::processEvents();
        schermo.reset();
    }
    // The texts of a column of an array, rows in order.
    static QStringList colonna(const grid::VariantMatrix &m, int c)
    {
        QStringList t;
        for (int r = m.lbound(1); r <= m.ubound(1); ++r)
            t << m.at(r, c).toString().trimmed();
        return t;
    }
    // The stored appointments, each
    // "client|hh:mm|intervention|note|state|year|alarm|duration|document|deleted".
    static QStringList righe()
    {
        QStringList t;
        dao::Recordset rs = gDbVisite.openRecordset("SELECT * FROM Appuntamenti ORDER BY ApData, ApCliente",
                                                    dao::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            const Appuntamento a = LeggiAppuntamento(rs);
            t << QStringList{QString::number(a.cliente),
                             OraDi(a.data),
                             a.azione.trimmed(),
                             a.note.trimmed(),
                             a.stato,
                             QString::number(a.anno),
                             QString::number(a.allarme),
                             QString::number(a.durata),
                             a.documento.trimmed(),
                             a.cancellato}
                     .join('|');
        }
        return t;
    }
    // A mouse press (or a double click) on a cell of a grid, in the split that shows the column.
    static void premiCella(grid::DataGrid *g, int riga, int colonna, bool doppio = false,
                           Qt::MouseButton pulsante = Qt::LeftButton)
    {
        QTableView *v = g->splitView(colonna == 0 ? 0 : g->splitCount() - 1);
        const QPoint centro = v->visualRect(v->model()->index(riga, colonna)).center();
        for (QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonDblClick}) {
            if (tipo == QEvent::MouseButtonDblClick && !doppio) break;
            QMouseEvent e(tipo, centro, v->viewport()->mapToGlobal(centro), pulsante, pulsante,
                          Qt::NoModifier);
            QApplication::sendEvent(v->viewport(), &e);
        }
        QApplication::processEvents();
    }
    QStringList dateInElenco() const
    {
        QStringList t;
        for (int i = 0; i < schermo->cmbDate->count(); ++i)
            t << schermo->cmbDate->itemText(i);
        return t;
    }
};

TEST_F(GAgendaTest, ApreSullaSettimanaEPassaAlGiorno)
{
    apriSchermo();
    EXPECT_EQ(gTipoPeriodo, -99);
    EXPECT_EQ(gParametro, 0);
    EXPECT_EQ(dataMostrata(), "12/05/2026");
    EXPECT_EQ(schermo->Label1->text(), "Martedi'");
    EXPECT_EQ(schermo->cmdWekDay->text(), "&DAY");
    EXPECT_TRUE(schermo->tdbgWeek->isVisible());
    EXPECT_FALSE(schermo->tdbgAgenda->isVisible());
    EXPECT_TRUE(schermo->chkWeekEnd->isVisible());
    EXPECT_EQ(schermo->inizioSettimana(), kMartedi - 1);
    EXPECT_EQ(schermo->tdbgWeek->columnCaption(2), QString::fromUtf8("MARTEDÌ  12.05"));
    // Without the week-end box Saturday and Sunday are hidden.
    EXPECT_FALSE(schermo->tdbgWeek->columnVisible(6));
    EXPECT_FALSE(schermo->tdbgWeek->columnVisible(7));
    const QStringList martedi = colonna(schermo->matriceSettimana(), 2);
    ASSERT_EQ(martedi.size(), 30);
    EXPECT_EQ(martedi[4], "ROSSI MARIO");

    // The lists of the panel and of the hours.
    EXPECT_EQ(schermo->cmbOre->count(), 31);
    EXPECT_EQ(schermo->cbDurata->count(), 16);
    EXPECT_EQ(schermo->cbDurata->itemText(0), "0,5");
    QStringList stati;
    for (int i = 0; i < schermo->cmbStato->count(); ++i)
        stati << schermo->cmbStato->itemText(i);
    EXPECT_EQ(stati, (QStringList{"A=DA FARE", "C=CHIUSO", "S=SOSPESO"}));
    EXPECT_EQ(schermo->cmbAllarm->count(), 3);
    EXPECT_FALSE(schermo->cmbDate->isVisible()); // no remembered date

    testapp::clicca(schermo->cmdWekDay);
    EXPECT_EQ(schermo->cmdWekDay->text(), "&WEEK");
    EXPECT_TRUE(schermo->tdbgAgenda->isVisible());
    EXPECT_FALSE(schermo->tdbgWeek->isVisible());
    EXPECT_FALSE(schermo->chkWeekEnd->isVisible());
    const QStringList nomi = colonna(schermo->matriceGiorno(), GioNome);
    ASSERT_EQ(nomi.size(), 30);
    EXPECT_EQ(nomi[4], "ROSSI MARIO");
    EXPECT_EQ(colonna(schermo->matriceGiorno(), GioOra)[4], "10:00");

    // The week-end box shows the last two columns.
    testapp::clicca(schermo->cmdWekDay);
    testapp::clicca(schermo->chkWeekEnd);
    EXPECT_TRUE(schermo->tdbgWeek->columnVisible(6));
    EXPECT_TRUE(schermo->tdbgWeek->columnVisible(7));

    chiudi();
    EXPECT_EQ(gTipoPeriodo, 3);
    EXPECT_EQ(LeggiIni(gPathIni, "AGENDA", "SABADOME"), "1");
    EXPECT_EQ(LeggiIni(gPathIni, "AGENDA", "DATE"), "");
}

// The arrows walk the planner's cells; Tab from the days leaves the grid for the screen's next
// control, in the week and in the day.
TEST_F(GAgendaTest, TabEsceDallaGriglia)
{
    apriSchermo();
    for (bool giorno : {false, true}) {
        SCOPED_TRACE(giorno);
        if (giorno) testapp::clicca(schermo->cmdWekDay);
        QApplication::processEvents();
        grid::DataGrid *g = giorno ? schermo->tdbgAgenda : schermo->tdbgWeek;
        ASSERT_TRUE(g->isVisible());
        QTableView *celle = g->splitView(g->splitCount() - 1);
        celle->setFocus(Qt::TabFocusReason);
        celle->setCurrentIndex(celle->model()->index(3, 1));
        QTest::keyClick(celle, Qt::Key_Down);
        EXPECT_EQ(celle->currentIndex().row(), 4);
        QTest::keyClick(celle, Qt::Key_Tab);
        QWidget *dopo = QApplication::focusWidget();
        EXPECT_FALSE(g->isAncestorOf(dopo)) << (dopo ? dopo->objectName().toStdString() : "");
        EXPECT_TRUE(schermo->isAncestorOf(dopo));
    }
}

TEST_F(GAgendaTest, ColonneDellaSettimanaConESenzaFineSettimana)
{
    apriSchermo();
    schermo->resize(1200, 700);
    QApplication::processEvents();
    const auto twips = [this](int px) { return static_cast<int>(forms::pixelsToTwips(px, schermo.get())); };
    const int ore = twips(schermo->tdbgWeek->splitView(0)->width());
    const int griglia = ore + twips(schermo->tdbgWeek->splitView(1)->viewport()->width());
    const int giorni = griglia - ore;
    ASSERT_GT(giorni, 5000);
    // The shown days share the area of the days (less 80 twips); the stretch of a scroll bar
    // coming or going is tolerated.
    EXPECT_NEAR(5 * schermo->tdbgWeek->columnWidth(1, 1), giorni - 80, 300);
    EXPECT_EQ(schermo->tdbgWeek->columnWidth(5, 1), schermo->tdbgWeek->columnWidth(1, 1));
    testapp::clicca(schermo->chkWeekEnd);
    EXPECT_NEAR(7 * schermo->tdbgWeek->columnWidth(1, 1), giorni - 80, 300);
    EXPECT_EQ(schermo->tdbgWeek->columnWidth(7, 1), schermo->tdbgWeek->columnWidth(1, 1));
    EXPECT_TRUE(schermo->tdbgWeek->columnVisible(7));

    // The shown day's heading in dark red; Saturday and Sunday in their back colours.
    const QAbstractItemModel *m = schermo->tdbgWeek->model();
    EXPECT_EQ(m->headerData(2, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(192, 0, 0));
    EXPECT_EQ(m->headerData(3, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 128));
    EXPECT_EQ(m->index(0, 6).data(Qt::BackgroundRole).value<QColor>(), QColor(242, 248, 249));
    EXPECT_EQ(m->index(0, 7).data(Qt::BackgroundRole).value<QColor>(), QColor(251, 243, 239));
    schermo->HScroll1->setValue(1);
    EXPECT_EQ(m->headerData(3, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(192, 0, 0));
}

TEST_F(GAgendaTest, ColoriDelleRigheEDelleCelle)
{
    // The fixture's 10:00 appointment of client 120 held for a move, one closed at 10:00 and an
    // active one at 11:00.
    gDbVisite.execute("UPDATE Appuntamenti SET ApStato = '#'");
    libro.appuntamento(130, DataOraAppuntamento(kMartedi, 10, 0), "TEL", "C");
    libro.appuntamento(140, DataOraAppuntamento(kMartedi, 11, 0), "TEL", "A");
    apriSchermo();
    const auto fore = [](const QAbstractItemModel *m, int r, int c) {
        return m->index(r, c).data(Qt::ForegroundRole).value<QColor>();
    };
    const auto back = [](const QAbstractItemModel *m, int r, int c) {
        return m->index(r, c).data(Qt::BackgroundRole).value<QColor>();
    };
    const QColor verde(192, 255, 192), bianco(Qt::white), spostamento(192, 224, 192), chiuso(0, 128, 0);

    const QAbstractItemModel *w = schermo->tdbgWeek->model();
    ASSERT_EQ(colonna(schermo->matriceSettimana(), 0).mid(4, 4),
              (QStringList{"10:00", "10:00", "10:30", "11:00"}));
    EXPECT_EQ(back(w, 0, 0), verde);
    EXPECT_EQ(back(w, 1, 0), verde);
    EXPECT_EQ(back(w, 2, 0), bianco);
    EXPECT_EQ(back(w, 3, 0), bianco);
    EXPECT_EQ(back(w, 4, 2), spostamento);
    EXPECT_EQ(fore(w, 5, 2), chiuso);
    EXPECT_EQ(back(w, 5, 2), QColor(239, 234, 234));
    EXPECT_EQ(fore(w, 7, 2), QColor(0, 0, 0));
    EXPECT_NE(back(w, 7, 2), QColor(239, 234, 234));

    testapp::clicca(schermo->cmdWekDay);
    const QAbstractItemModel *d = schermo->tdbgAgenda->model();
    ASSERT_EQ(colonna(schermo->matriceGiorno(), GioStato).mid(4, 4), (QStringList{"#", "C", "", "A"}));
    EXPECT_EQ(back(d, 0, GioOra), verde);
    EXPECT_EQ(back(d, 1, GioOra), verde);
    EXPECT_EQ(back(d, 2, GioOra), bianco);
    EXPECT_EQ(back(d, 3, GioOra), bianco);
    EXPECT_EQ(back(d, 4, GioOra), verde);
    // A held row in its own back colour, over the grey columns too, whatever its state.
    for (int c : {GioNome, GioNote, GioStato})
        EXPECT_EQ(back(d, 4, c), spostamento) << c;
    EXPECT_EQ(fore(d, 5, GioNote), chiuso);
    EXPECT_EQ(back(d, 5, GioNome), QColor(245, 245, 245));
    EXPECT_EQ(fore(d, 7, GioStato), bianco);
    EXPECT_EQ(fore(d, 7, GioNote), QColor(0, 0, 0));
    EXPECT_EQ(fore(d, 5, GioAllarme), QColor(255, 0, 0));
}

TEST_F(GAgendaTest, OggiSceglieLaMezzOraELaBarraScorreDallaBase)
{
    apriSchermo();
    const struct {
        int ore, minuti;
        const char *ora;
    } casi[] = {{10, 14, "10:00"}, {10, 15, "10:30"}, {7, 40, "08:00"}};
    for (const auto &c : casi) {
        ImpostaOrologio([c] { return vb::Date(giorno(20, 6, 2026) + (c.ore * 60 + c.minuti) / 1440.0); });
        schermo->HScroll1->setValue(3);
        testapp::clicca(schermo->cmdOggi);
        EXPECT_EQ(schermo->cmbOre->currentText(), c.ora) << c.ora;
        EXPECT_EQ(schermo->HScroll1->value(), 0) << c.ora;
        EXPECT_EQ(dataMostrata(), "20/06/2026") << c.ora;
    }
    // A remembered date moves the shown day only: the bar still counts from the base date.
    schermo->cmbDate->addItem("01/02/2024");
    schermo->cmbDate->setCurrentIndex(1);
    emit schermo->cmbDate->activated(1);
    EXPECT_EQ(dataMostrata(), "01/02/2024");
    EXPECT_EQ(schermo->inizioSettimana(), giorno(29, 1, 2024));
    schermo->HScroll1->setValue(5);
    EXPECT_EQ(dataMostrata(), "25/06/2026");
    schermo->HScroll1->setValue(-30);
    EXPECT_EQ(dataMostrata(), "21/05/2026");
}

// A date typed whole that is no day (31/02) is said when the boxes are left and they go back to the
// day shown; a real date moves the planner.
TEST_F(GAgendaTest, DataImpossibileDigitataRiportaAlGiornoMostrato)
{
    apriSchermo();
    const auto scrivi = [this](const char *g, const char *m, const char *a) {
        schermo->dataMostrata->giorno()->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        schermo->dataMostrata->giorno()->setText(QString::fromLatin1(g));
        schermo->dataMostrata->mese()->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        schermo->dataMostrata->mese()->setText(QString::fromLatin1(m));
        schermo->dataMostrata->anno()->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        schermo->dataMostrata->anno()->setText(QString::fromLatin1(a));
        schermo->cmbOre->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QApplication::processEvents();
    };
    dialoghi.answer(forms::vbOK);
    scrivi("31", "02", "2027");
    ASSERT_EQ(dialoghi.boxes().size(), 1u);
    EXPECT_EQ(dialoghi.lastBox().prompt, "DATA ERRATA");
    // 31/05 was a real date when the day box was left, so the planner had moved there.
    EXPECT_EQ(dataMostrata(), "31/05/2026");
    scrivi("15", "06", "2026");
    EXPECT_EQ(dialoghi.boxes().size(), 1u);
    EXPECT_EQ(dataMostrata(), "15/06/2026");
    EXPECT_EQ(gDataScelta.day(), giorno(15, 6, 2026));
}

TEST_F(GAgendaTest, DateMemorizzateTutteDopoLaRiapertura)
{
    QString valore;
    for (int i = 1; i <= 12; ++i)
        valore += QStringLiteral("%1/03/2024|").arg(i, 2, 10, QLatin1Char('0'));
    ASSERT_TRUE(ScriviIni(gPathIni, "AGENDA", "DATE", valore));
    apriSchermo();
    EXPECT_TRUE(schermo->cmbDate->isVisible());
    EXPECT_EQ(dateInElenco().size(), 13);
    chiudi();
    EXPECT_EQ(LeggiIni(gPathIni, "AGENDA", "DATE"), valore);

    apriSchermo();
    EXPECT_EQ(dateInElenco().size(), 13);
    EXPECT_EQ(dateInElenco().back(), "12/03/2024");
    // Delete asks; No keeps the date, Yes removes it; the blank entry asks nothing.
    schermo->cmbDate->setCurrentIndex(2);
    dialoghi.answer(forms::vbNo);
    testapp::premi(schermo->cmbDate, Qt::Key_Delete);
    dialoghi.answer(forms::vbYes);
    testapp::premi(schermo->cmbDate, Qt::Key_Delete);
    schermo->cmbDate->setCurrentIndex(0);
    testapp::premi(schermo->cmbDate, Qt::Key_Delete);
    ASSERT_EQ(dialoghi.boxes().size(), 2u);
    EXPECT_EQ(dialoghi.boxes()[0].prompt, "Confermi la cancellazione della data  '02/03/2024'");
    EXPECT_EQ(dialoghi.boxes()[0].title, "CANCELLAZIONE DATA");
    EXPECT_EQ(dialoghi.boxes()[0].defaultButton, 2);
    chiudi();
    EXPECT_EQ(LeggiIni(gPathIni, "AGENDA", "DATE"), QString(valore).remove("02/03/2024|"));
}

TEST_F(GAgendaTest, F2ChiudeIlPannelloENonLaSchermata)
{
    apriSchermo();
    schermo->pctGest->apri();
    ASSERT_TRUE(schermo->pctGest->isVisible());
    testapp::premi(schermo->tdbgWeek, Qt::Key_F2);
    QApplication::processEvents();
    EXPECT_FALSE(schermo->pctGest->isVisible());
    EXPECT_TRUE(schermo->isVisible());
    testapp::premi(schermo->tdbgWeek, Qt::Key_F2);
    QApplication::processEvents();
    EXPECT_FALSE(schermo->isVisible());
}

// Boxes answered as scripted that take the activation as a real box does: once one is answered,
// no window of the program is active until one is activated again.
class BoxCheAttivano : public testsupport::ScriptedDialogs
{
  public:
    int messageBox(const forms::MessageBoxInfo &info) override
    {
        QApplication::setActiveWindow(nullptr);
        return ScriptedDialogs::messageBox(info);
    }
};

// The appointment panel's work (a note typed, a document linked, which lives in its label) makes
// its "&USCITA" and F2 ask, No the default: No keeps the panel and the work; Yes closes the panel
// alone, the planner under it staying, as every way does on an untouched panel, unasked.
TEST_F(GAgendaTest, IlPannelloChiedeDelSuoLavoroEChiudeSoloSeStesso)
{
    const QString contratto = fx->scrivi("contratto.pdf", "%PDF");
    libro.tipoIntervento("VIS", "VISITA");
    const struct {
        const char *nome;
        std::function<void(testsupport::ScriptedDialogs &)> lavora; // on the open panel; none first
        std::function<QString()> lavoro;
    } lavori[] = {
        {"niente", {}, [] { return QString(); }},
        {"nota digitata",
         [this](testsupport::ScriptedDialogs &) {
             schermo->Txt[9]->setFocus(Qt::MouseFocusReason);
             QApplication::processEvents();
             schermo->Txt[9]->end(false);
             QTest::keyClicks(schermo->Txt[9], "X");
         },
         [this] { return schermo->Txt[9]->text(); }},
        {"documento abbinato",
         [&](testsupport::ScriptedDialogs &box) {
             box.onModal("CommonDialog1", [&](QDialog &d) {
                 static_cast<QFileDialog &>(d).selectFile(contratto);
                 return int(QDialog::Accepted);
             });
             testapp::clicca(schermo->cmdDocumento);
         },
         [this] { return schermo->lbDocumento->text(); }},
    };
    const struct {
        const char *nome;
        std::function<void()> esci;
    } vie[] = {
        {"USCITA del pannello", [this] { testapp::clicca(schermo->cmdCli[1]); }},
        {"F2",
         [this] {
             QWidget *fuoco = QApplication::focusWidget();
             QTest::keyClick(fuoco && fuoco->window() == schermo.get() ? fuoco : schermo.get(), Qt::Key_F2);
         }},
    };
    const QStringList libroPrima = righe();
    for (const auto &l : lavori)
        for (const auto &via : vie) {
            SCOPED_TRACE(std::string(l.nome) + ", " + via.nome);
            BoxCheAttivano box;
            apriSchermo();
            premiCella(schermo->tdbgWeek, 4, 2, true);
            ASSERT_TRUE(schermo->pctGest->isVisible());
            const QString primaDelLavoro = l.lavoro();
            const bool lavoro = bool(l.lavora);
            if (lavoro) l.lavora(box);
            QApplication::processEvents();
            const QString fatto = l.lavoro();
            ASSERT_EQ(fatto != primaDelLavoro, lavoro);
            if (lavoro) {
                box.answer(forms::vbNo);
                via.esci();
                QApplication::processEvents();
                ASSERT_EQ(box.boxes().size(), 1u) << "the panel's work left unasked";
                EXPECT_EQ(box.lastBox().prompt, "I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?");
                EXPECT_EQ(box.lastBox().defaultButton, 2);
                EXPECT_TRUE(schermo->pctGest->isVisible());
                EXPECT_EQ(l.lavoro(), fatto);
                // The planner active again, as the window manager makes it after the box.
                testapp::attiva(*schermo);
                box.answer(forms::vbYes);
            }
            via.esci();
            QApplication::processEvents();
            EXPECT_EQ(box.boxes().size(), lavoro ? 2u : 0u);
            EXPECT_FALSE(schermo->pctGest->isVisible());
            EXPECT_TRUE(schermo->isVisible()) << "the planner closed with its panel";
            EXPECT_EQ(righe(), libroPrima);
            schermo.reset();
        }
}

TEST_F(GAgendaTest, EsportaLaGrigliaMostrata)
{
    testsupport::FakeLauncher shell;
    apriSchermo();
    const auto righe = [](const char *nome) {
        QFile f(FileEsportazione(nome));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome;
        return QString::fromLatin1(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
    };
    testapp::clicca(schermo->cmdExcel);
    const QStringList settimana = righe("AgendaWeek");
    ASSERT_EQ(settimana.size(), 31);
    EXPECT_TRUE(settimana[0].startsWith("ORA;")) << settimana[0];
    EXPECT_TRUE(settimana[0].contains(QString::fromUtf8(";MARTEDÌ  12.05;"))) << settimana[0];
    EXPECT_TRUE(settimana[0].contains(";DOMENICA  17.05;prg")) << settimana[0];
    EXPECT_TRUE(settimana[5].startsWith("10:00;;ROSSI MARIO;")) << settimana[5];

    testapp::clicca(schermo->cmdWekDay);
    testapp::clicca(schermo->cmdExcel);
    const QStringList giornata = righe("AgendaDay");
    ASSERT_EQ(giornata.size(), 31);
    // Every column of the array, the hidden ones too.
    EXPECT_EQ(giornata[5], "10:00;;ROSSI MARIO;VIS;;A;;120;0;5;;");
    EXPECT_FALSE(QFile::exists(FileEsportazione("AgendaWeek") + ".tmp"));
}

TEST_F(GAgendaTest, ErroriDiAperturaEDiLettura)
{
    // A query that fails shows its message and leaves the grid as it was.
    apriSchermo();
    const QStringList prima = colonna(schermo->matriceSettimana(), 2);
    gDbDati.execute("ALTER TABLE tabStatiApp RENAME TO tabStatiAppVia");
    dialoghi.answer(forms::vbOK);
    schermo->HScroll1->setValue(1);
    ASSERT_EQ(dialoghi.boxes().size(), 1u);
    EXPECT_EQ(dialoghi.boxes()[0].title, "ERRORE");
    EXPECT_EQ(colonna(schermo->matriceSettimana(), 2), prima);
    gDbDati.execute("ALTER TABLE tabStatiAppVia RENAME TO tabStatiApp");
    chiudi();

    // The table that cannot be opened: Retry, then Cancel; the screen does not show.
    gDbVisite.execute("ALTER TABLE Appuntamenti RENAME TO AppuntamentiVia");
    dialoghi.answer(forms::vbRetry);
    dialoghi.answer(forms::vbCancel);
    std::unique_ptr<Schermata> s(Schermi().crea(Schermo::GAgenda));
    EXPECT_EQ(gParametro, 9);
    EXPECT_EQ(gTipoPeriodo, 3);
    ASSERT_EQ(dialoghi.boxes().size(), 3u);
    EXPECT_TRUE(dialoghi.boxes()[1].prompt.startsWith("ERRORE IN APERTURA TABELLA 'APPUNTAMENTI'"));
}

TEST_F(GAgendaTest, PannelloSuUnAppuntamentoTenutoAlSuoPosto)
{
    libro.tipoIntervento("VIS", "VISITA", 255);
    gDbVisite.execute("UPDATE Appuntamenti SET ApNote = 'PORTARE CONTRATTO', ApAllarm = 90, ApDurata = 1, "
                      "ApAnno = 25, ApDocumento = '/doc/contratto.pdf', ApCausa = 'RINNOVO'");
    const QStringList memorizzato = righe();
    apriSchermo();
    schermo->resize(1200, 800);
    testapp::clicca(schermo->cmdWekDay);

    // The second row of the hour-long appointment holds it at its own start, with what is stored.
    premiCella(schermo->tdbgAgenda, 5, GioNote);
    const AppuntamentoCorrente &c = schermo->appuntamentoCorrente();
    EXPECT_EQ(c.dati.cliente, 120);
    EXPECT_EQ(OraDi(c.dati.data), "10:00");
    EXPECT_EQ(c.dati.durata, 1);
    EXPECT_EQ(c.dati.anno, 25);
    EXPECT_EQ(c.dati.documento, "/doc/contratto.pdf");
    EXPECT_EQ(schermo->cmbOre->currentText(), "10:30");

    premiCella(schermo->tdbgAgenda, 5, GioNome, true);
    ASSERT_TRUE(schermo->pctGest->isVisible());
    EXPECT_EQ(schermo->lbTitGest->text(),
              QString::fromUtf8("GESTIONE APPUNTAMENTO DI  MARTEDÌ  12/05/26  ore  10:00"));
    EXPECT_EQ(schermo->Txt[6]->text(), "120");
    EXPECT_EQ(schermo->Txt[7]->text(), "ROSSI MARIO");
    EXPECT_EQ(schermo->Txt[8]->text(), "VIS");
    EXPECT_EQ(schermo->Txt[9]->text(), "PORTARE CONTRATTO");
    EXPECT_EQ(schermo->Txt[10]->text(), "RINNOVO");
    EXPECT_EQ(schermo->cmbStato->currentText(), "A=DA FARE");
    EXPECT_EQ(schermo->cbDurata->currentText(), "1,0");
    EXPECT_EQ(schermo->lbDocumento->text(), "/doc/contratto.pdf");
    // The alarm in hours and the moment of the warning.
    EXPECT_EQ(schermo->cmbAllarm->currentText(), "ore");
    EXPECT_EQ(schermo->Txt[11]->text(), "1,5");
    EXPECT_TRUE(schermo->pctAvvisa->isVisible());
    EXPECT_FALSE(schermo->cmdAvvisa->isVisible());
    EXPECT_EQ(schermo->lbSveglia->text(), QString::fromUtf8("MARTEDÌ\n12/05/26  08:30"));
    schermo->cmbAllarm->setCurrentIndex(AllarmeGiorni);
    EXPECT_EQ(schermo->lbSveglia->text(), QString::fromUtf8("DOMENICA\n10/05/26  22:00"));
    // The planner waits while the panel shows.
    EXPECT_FALSE(schermo->tdbgAgenda->isEnabled());
    EXPECT_FALSE(schermo->cmdBase[0]->isVisible());
    // The appointment stays stored while it is edited, and closing the window loses nothing.
    EXPECT_EQ(righe(), memorizzato);
    schermo->close();
    QApplication::processEvents();
    schermo.reset();
    EXPECT_EQ(righe(), memorizzato);
    EXPECT_EQ(gCodCliente, 0); // the client the planner was opened with
}

TEST_F(GAgendaTest, ConfermaSpostaTuttoONienteEUscitaNonScrive)
{
    libro.tipoIntervento("VIS", "VISITA", 255);
    libro.cliente(130, "BIANCHI ANNA");
    apriSchermo();
    schermo->resize(1200, 800);
    const QStringList memorizzato = righe();
    ASSERT_EQ(memorizzato, QStringList{"120|10:00|VIS||A|0|0|0||N"});

    // "&USCITA" writes nothing, whatever was typed.
    premiCella(schermo->tdbgWeek, 4, 2, true);
    ASSERT_TRUE(schermo->pctGest->isVisible());
    schermo->Txt[9]->setText("CAMBIATA");
    testapp::clicca(schermo->cmdCli[1]);
    EXPECT_FALSE(schermo->pctGest->isVisible());
    EXPECT_TRUE(schermo->tdbgWeek->isEnabled());
    EXPECT_EQ(righe(), memorizzato);
    EXPECT_EQ(schermo->appuntamentoCorrente().dati.cliente, 0);

    // Another client: the row moves, all or nothing.
    premiCella(schermo->tdbgWeek, 4, 2, true);
    schermo->Txt[6]->setText("130");
    schermo->Txt[10]->setText("PRIMO INCONTRO");
    schermo->cbDurata->setCurrentIndex(2);
    gDbVisite.execute("CREATE TRIGGER guasto BEFORE INSERT ON Appuntamenti BEGIN SELECT RAISE(ABORT, 'disco "
                      "pieno'); END");
    dialoghi.answer(forms::vbOK);
    testapp::clicca(schermo->cmdCli[0]);
    ASSERT_EQ(dialoghi.boxes().size(), 1u);
    EXPECT_TRUE(dialoghi.boxes()[0].prompt.contains("disco pieno"));
    EXPECT_TRUE(schermo->pctGest->isVisible());
    EXPECT_EQ(righe(), memorizzato);

    gDbVisite.execute("DROP TRIGGER guasto");
    testapp::clicca(schermo->cmdCli[0]);
    EXPECT_FALSE(schermo->pctGest->isVisible());
    // The intervention's check gives the note its description.
    EXPECT_EQ(righe(), QStringList{"130|10:00|VIS|VISITA|A|0|0|2||N"});
    EXPECT_EQ(gDatiModificati, 1);
    EXPECT_EQ(colonna(schermo->matriceSettimana(), 2)[4], "BIANCHI ANNA");
}

// An appointment stored with an intervention the catalogue does not hold: left as it is, it
// refuses none of the user's other changes and stays; one typed is refused as before.
TEST_F(GAgendaTest, UnInterventoMemorizzatoNonToccatoNonRifiutaLaConferma)
{
    apriSchermo();
    schermo->resize(1200, 800);
    ASSERT_EQ(righe(), QStringList{"120|10:00|VIS||A|0|0|0||N"});
    premiCella(schermo->tdbgWeek, 4, 2, true);
    ASSERT_TRUE(schermo->pctGest->isVisible());
    ASSERT_EQ(schermo->Txt[8]->text(), "VIS");
    schermo->Txt[9]->setText("CAMBIATA");
    testapp::clicca(schermo->cmdCli[0]);
    EXPECT_TRUE(dialoghi.boxes().empty())
        << (dialoghi.boxes().empty() ? QString() : dialoghi.lastBox().prompt);
    EXPECT_FALSE(schermo->pctGest->isVisible());
    EXPECT_EQ(righe(), QStringList{"120|10:00|VIS|CAMBIATA|A|0|0|0||N"});

    premiCella(schermo->tdbgWeek, 4, 2, true);
    ASSERT_TRUE(schermo->pctGest->isVisible());
    schermo->Txt[8]->setText("ZZ");
    dialoghi.answer(forms::vbOK);
    testapp::clicca(schermo->cmdCli[0]);
    ASSERT_EQ(dialoghi.boxes().size(), 1u);
    EXPECT_EQ(dialoghi.lastBox().prompt, "AZIONE NON CODIFICATA");
    EXPECT_TRUE(schermo->pctGest->isVisible());
    EXPECT_EQ(righe(), QStringList{"120|10:00|VIS|CAMBIATA|A|0|0|0||N"});
}

TEST_F(GAgendaTest, FuoriDallaMezzOraTenutoAllaSuaOra)
{
    libro.appuntamento(120, DataOraAppuntamento(kMartedi, 9, 15), "TEL", "A", "CHIAMARE");
    apriSchermo();
    testapp::clicca(schermo->cmdWekDay);
    const int riga = int(colonna(schermo->matriceGiorno(), GioOra).indexOf("09:15"));
    ASSERT_GE(riga, 0);
    const QStringList memorizzato = righe();
    premiCella(schermo->tdbgAgenda, riga, GioNome, true);
    ASSERT_TRUE(schermo->pctGest->isVisible());
    EXPECT_EQ(OraDi(schermo->appuntamentoCorrente().dati.data), "09:15");
    EXPECT_TRUE(schermo->lbTitGest->text().endsWith("ore  09:15")) << schermo->lbTitGest->text();
    testapp::premi(schermo->Txt[9], Qt::Key_F2);
    QApplication::processEvents();
    EXPECT_FALSE(schermo->pctGest->isVisible());
    chiudi();
    // No blank appointment at the hour list's slot, nothing rewritten.
    EXPECT_EQ(righe(), memorizzato);
}

TEST_F(GAgendaTest, NuovoAppuntamentoControllatoCasellaPerCasella)
{
    libro.tipoIntervento("TEL", "TELEFONATA", 65280);
    apriSchermo();
    testapp::clicca(schermo->cmdWekDay);
    // A double click on a free row opens a new appointment at its slot.
    premiCella(schermo->tdbgAgenda, 1, GioNome, true);
    ASSERT_TRUE(schermo->pctGest->isVisible());
    EXPECT_TRUE(schermo->lbTitGest->text().endsWith("12/05/26  ore  08:30")) << schermo->lbTitGest->text();
    EXPECT_TRUE(schermo->cmdAvvisa->isVisible());
    EXPECT_FALSE(schermo->pctAvvisa->isVisible());

    const struct {
        const char *codice, *nome, *intervento;
        int errore, casella;
    } casi[] = {
        {"555", "", "", 6, 6},     // no such client
        {"", "NESSUNO", "", 7, 7}, // no name begins so
        {"", "", "ZZZ", 8, 8},     // no such intervention: the note emptied
    };
    for (const auto &c : casi) {
        schermo->Txt[6]->setText(c.codice);
        schermo->Txt[7]->setText(c.nome);
        schermo->Txt[8]->setText(c.intervento);
        schermo->Txt[9]->setText("NOTA");
        dialoghi.answer(forms::vbOK);
        testapp::clicca(schermo->cmdCli[0]);
        ASSERT_FALSE(dialoghi.boxes().empty());
        EXPECT_TRUE(dialoghi.boxes().back().title.endsWith(QStringLiteral(" -ERRORE N. %1").arg(c.errore)))
            << dialoghi.boxes().back().title;
        EXPECT_TRUE(schermo->pctGest->isVisible()) << c.errore;
        EXPECT_EQ(QApplication::focusWidget(), schermo->Txt[std::size_t(c.casella)]) << c.errore;
        if (c.errore == 8) {
            EXPECT_EQ(schermo->Txt[9]->text(), " ");
        }
    }
    EXPECT_EQ(dialoghi.boxes()[0].prompt, "CODICE CLIENTE INESISTENTE");

    // Blank client boxes make the generic client; the intervention fills the note; the alarm
    // goes back to minutes.
    schermo->Txt[6]->setText(" ");
    schermo->Txt[7]->setText(" ");
    schermo->Txt[8]->setText("TEL");
    testapp::clicca(schermo->cmdAvvisa);
    schermo->Txt[11]->setText("2");
    schermo->cmbAllarm->setCurrentIndex(AllarmeOre);
    EXPECT_EQ(schermo->lbSveglia->text(), QString::fromUtf8("MARTEDÌ\n12/05/26  06:30"));
    testapp::clicca(schermo->cmdCli[0]);
    EXPECT_FALSE(schermo->pctGest->isVisible());
    EXPECT_EQ(righe(),
              (QStringList{"999999999|08:30|TEL|TELEFONATA|A|0|120|0||N", "120|10:00|VIS||A|0|0|0||N"}));
    dao::Recordset generico = gDbDati.openRecordset(
        "SELECT CliRagsoc FROM Clienti WHERE CliCodice = 999999999", dao::RecordsetType::Snapshot);
    ASSERT_FALSE(generico.eof());
    EXPECT_EQ(generico.field("CliRagsoc").toString().trimmed(), ".");
}

// The planner shown on a day of 1900, the year of the periodic visits, or past the book's last day:
// a new appointment there is refused at its confirmation and a copy pasted there at its paste;
// nothing is stored, and the copy stays pending for another day.
TEST_F(GAgendaTest, NessunAppuntamentoNelLAnnoDelleVisitePeriodiche)
{
    apriSchermo();
    const auto vaiAl = [this](const char *anno) {
        schermo->dataMostrata->anno()->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        schermo->dataMostrata->anno()->setText(QString::fromLatin1(anno));
        schermo->cmbOre->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QApplication::processEvents();
    };
    const QStringList prima = righe();
    const QString anno = "ANNO ERRATO: DAL 1901 AL 2199\n(IL 1900 E' DELLE VISITE PERIODICHE)";
    testapp::clicca(schermo->cmdWekDay);
    for (const char *a : {"1900", "2200"}) {
        SCOPED_TRACE(a);
        vaiAl(a);
        ASSERT_TRUE(dataMostrata().endsWith(QString::fromLatin1(a))) << dataMostrata();
        premiCella(schermo->tdbgAgenda, 1, GioNome, true);
        ASSERT_TRUE(schermo->pctGest->isVisible());
        schermo->Txt[6]->setText("120");
        dialoghi.answer(forms::vbOK);
        testapp::clicca(schermo->cmdCli[0]);
        ASSERT_FALSE(dialoghi.boxes().empty());
        EXPECT_EQ(dialoghi.lastBox().prompt, anno);
        EXPECT_TRUE(dialoghi.lastBox().title.endsWith(" -ERRORE N. 12"));
        EXPECT_TRUE(schermo->pctGest->isVisible());
        EXPECT_EQ(righe(), prima);
        // Leaving the panel asks about the client typed.
        dialoghi.answer(forms::vbYes);
        testapp::clicca(schermo->cmdCli[1]);
        EXPECT_FALSE(schermo->pctGest->isVisible());
    }

    // A copy of Tuesday's appointment pasted on a day of 1900.
    vaiAl("2026");
    testapp::clicca(schermo->cmdWekDay);
    premiCella(schermo->tdbgWeek, 4, 2);
    schermo->MuA_Copia->trigger();
    vaiAl("1900");
    premiCella(schermo->tdbgWeek, 6, 3, false, Qt::RightButton);
    schermo->MuA_Base->hide();
    dialoghi.answer(forms::vbOK);
    schermo->MuA_Incolla->trigger();
    EXPECT_EQ(dialoghi.lastBox().prompt, anno);
    EXPECT_EQ(schermo->modoIncolla(), 2);
    EXPECT_EQ(righe(), prima);
}

// The visible entries of the pop-up menu, separators left out.
QStringList vociVisibili(const GAgenda &s)
{
    QStringList t;
    for (QAction *a : s.MuA_Base->actions())
        if (a->isVisible() && !a->isSeparator()) t << a->text();
    return t;
}

TEST_F(GAgendaTest, MenuSecondoLaRigaPremuta)
{
    apriSchermo();
    testapp::clicca(schermo->cmdWekDay);
    premiCella(schermo->tdbgAgenda, 1, GioNome, false, Qt::RightButton);
    schermo->MuA_Base->hide();
    EXPECT_EQ(vociVisibili(*schermo),
              (QStringList{"&Genera", "&Modifica", "&Memorizza data", "Chiudi Menu"}));

    premiCella(schermo->tdbgAgenda, 4, GioNome, false, Qt::RightButton);
    schermo->MuA_Base->hide();
    EXPECT_EQ(vociVisibili(*schermo),
              (QStringList{"&Elimina", "&Sposta", "&Copia", "&Genera", "&Modifica", "&A=DA FARE", "&C=CHIUSO",
                           "&S=SOSPESO", "&Memorizza data", "Chiudi Menu"}));
    ASSERT_EQ(schermo->Mua_Stato.size(), 3u);
    EXPECT_TRUE(schermo->Mua_Stato[0]->isChecked());
    EXPECT_FALSE(schermo->Mua_Stato[1]->isChecked());

    // The held state again changes nothing; another is stored and shown.
    schermo->Mua_Stato[0]->trigger();
    EXPECT_EQ(righe(), QStringList{"120|10:00|VIS||A|0|0|0||N"});
    schermo->Mua_Stato[1]->trigger();
    EXPECT_EQ(righe(), QStringList{"120|10:00|VIS||C|0|0|0||N"});
    EXPECT_EQ(colonna(schermo->matriceGiorno(), GioStato)[4], "C");

    // Delete asks with Yes as default; No keeps the appointment, Yes only marks it.
    premiCella(schermo->tdbgAgenda, 4, GioNome);
    dialoghi.answer(forms::vbNo);
    schermo->MuA_Elimina->trigger();
    EXPECT_EQ(righe(), QStringList{"120|10:00|VIS||C|0|0|0||N"});
    dialoghi.answer(forms::vbYes);
    schermo->MuA_Elimina->trigger();
    ASSERT_EQ(dialoghi.boxes().size(), 2u);
    EXPECT_EQ(dialoghi.boxes()[0].prompt, "Confermi la cancellazione dell'appuntamento");
    EXPECT_EQ(dialoghi.boxes()[0].title, "CANCELLAZIONE");
    EXPECT_EQ(dialoghi.boxes()[0].defaultButton, 1);
    EXPECT_EQ(righe(), QStringList{"120|10:00|VIS||C|0|0|0||S"});
    EXPECT_EQ(colonna(schermo->matriceGiorno(), GioNome)[4], "");
}

TEST_F(GAgendaTest, SpostamentoInSospesoEIncollato)
{
    libro.tipoIntervento("VIS", "VISITA");
    libro.cliente(130, "BIANCHI ANNA");
    libro.appuntamento(130, DataOraAppuntamento(kMartedi + 1, 11, 0), "TEL");
    apriSchermo();
    // Tuesday 10:00 held for a move: the label, the "#" in the store and on the grid.
    premiCella(schermo->tdbgWeek, 4, 2, false, Qt::RightButton);
    schermo->MuA_Base->hide();
    schermo->MuA_Sposta->trigger();
    EXPECT_EQ(schermo->modoIncolla(), 1);
    EXPECT_TRUE(schermo->lbModo->isVisible());
    EXPECT_EQ(schermo->lbModo->text(), "Sposta");
    EXPECT_FALSE(schermo->chkWeekEnd->isVisible());
    testapp::clicca(schermo->cmdWekDay);
    testapp::clicca(schermo->cmdWekDay);
    EXPECT_FALSE(schermo->chkWeekEnd->isVisible());
    EXPECT_EQ(schermo->lbCut->text(), "12/05/26 10:00 - ROSSI MARIO -  ");
    EXPECT_EQ(righe()[0], "120|10:00|VIS||#|0|0|0||N");
    EXPECT_EQ(schermo->tdbgWeek->model()->index(4, 2).data(Qt::BackgroundRole).value<QColor>(),
              QColor(192, 224, 192));

    // The window's close box gives the row its state back.
    schermo->close();
    QApplication::processEvents();
    schermo.reset();
    EXPECT_EQ(righe()[0], "120|10:00|VIS||A|0|0|0||N");

    // Moved onto Wednesday 11:00 beside another client's appointment: pasted there, gone from
    // Tuesday.
    apriSchermo();
    premiCella(schermo->tdbgWeek, 4, 2);
    schermo->MuA_Sposta->trigger();
    premiCella(schermo->tdbgWeek, 6, 3, false, Qt::RightButton);
    schermo->MuA_Base->hide();
    EXPECT_EQ(vociVisibili(*schermo),
              (QStringList{"&Incolla", "&Modifica", "&Memorizza data", "Chiudi Menu"}));
    EXPECT_EQ(dataMostrata(), "13/05/2026");
    schermo->MuA_Incolla->trigger();
    EXPECT_EQ(schermo->modoIncolla(), 0);
    EXPECT_FALSE(schermo->lbModo->isVisible());
    EXPECT_TRUE(schermo->chkWeekEnd->isVisible());
    EXPECT_EQ(righe(), (QStringList{"120|11:00|VIS||A|0|0|0||N", "130|11:00|TEL||A|0|0|0||N"}));
    EXPECT_EQ(gDatiModificati, 1);
}

TEST_F(GAgendaTest, MemorizzaIlGiornoMostratoUnaVolta)
{
    ASSERT_TRUE(ScriviIni(gPathIni, "AGENDA", "DATE", "01/05/2026|12/05/2026|"));
    apriSchermo();
    premiCella(schermo->tdbgWeek, 1, 2, false, Qt::RightButton);
    schermo->MuA_Base->hide();
    schermo->MuA_Memorizza->trigger();
    EXPECT_EQ(dateInElenco(), (QStringList{" ", "01/05/2026", "12/05/2026"}));
    premiCella(schermo->tdbgWeek, 1, 4, false, Qt::RightButton);
    schermo->MuA_Base->hide();
    schermo->MuA_Memorizza->trigger();
    EXPECT_EQ(dateInElenco(), (QStringList{" ", "01/05/2026", "12/05/2026", "14/05/2026"}));
    EXPECT_EQ(schermo->cmbDate->currentText(), "14/05/2026");
    chiudi();
    EXPECT_EQ(LeggiIni(gPathIni, "AGENDA", "DATE"), "01/05/2026|12/05/2026|14/05/2026|");
}

TEST_F(GAgendaTest, DocumentoAbbinatoSceltoEAperto)
{
    testsupport::FakeLauncher shell;
    const QString contratto = fx->scrivi("contratto.pdf", "%PDF");
    const QString programma = fx->scrivi("avvia.sh", "#!/bin/sh\n");
    QFile::setPermissions(programma, QFile::permissions(programma) | QFileDevice::ExeOwner);
    libro.tipoIntervento("VIS", "VISITA");
    apriSchermo();
    premiCella(schermo->tdbgWeek, 4, 2, true);
    ASSERT_TRUE(schermo->pctGest->isVisible());

    // Cancelled, the dialog changes nothing; a file chosen becomes the document.
    dialoghi.onModal("CommonDialog1", [](QDialog &) { return int(QDialog::Rejected); });
    dialoghi.onModal("CommonDialog1", [&](QDialog &d) {
        static_cast<QFileDialog &>(d).selectFile(contratto);
        return int(QDialog::Accepted);
    });
    testapp::clicca(schermo->cmdDocumento);
    EXPECT_EQ(schermo->lbDocumento->text(), "");
    testapp::clicca(schermo->cmdDocumento);
    EXPECT_EQ(schermo->lbDocumento->text(), contratto);
    testapp::clicca(schermo->lbDocumento);
    ASSERT_EQ(shell.callsOf("document").size(), 1u);
    EXPECT_EQ(shell.callsOf("document")[0].program, contratto);
    // The desktop's opener saying later that nothing opened it: the failure is told then.
    const std::size_t boxPrima = dialoghi.boxes().size();
    dialoghi.answer(forms::vbOK);
    shell.callsOf("document")[0].notOpened();
    ASSERT_EQ(dialoghi.boxes().size(), boxPrima + 1);
    EXPECT_EQ(dialoghi.boxes().back().prompt, "ERRORE DI ESECUZIONE DEL PROGRAMMA  '" + contratto + "' ");

    // A program asks before it starts; No starts nothing.
    schermo->lbDocumento->setText(programma);
    dialoghi.answer(forms::vbNo);
    testapp::clicca(schermo->lbDocumento);
    EXPECT_TRUE(shell.callsOf("start").empty());
    dialoghi.answer(forms::vbYes);
    testapp::clicca(schermo->lbDocumento);
    ASSERT_EQ(shell.callsOf("start").size(), 1u);
    EXPECT_EQ(shell.callsOf("start")[0].program, programma);
    EXPECT_EQ(dialoghi.boxes()[boxPrima + 1].defaultButton, 2);

    // A file gone: a message, nothing opened.
    schermo->lbDocumento->setText(contratto + ".via");
    dialoghi.answer(forms::vbOK);
    testapp::clicca(schermo->lbDocumento);
    EXPECT_TRUE(dialoghi.boxes().back().prompt.startsWith("DOCUMENTO NON TROVATO"))
        << dialoghi.boxes().back().prompt;
    EXPECT_EQ(shell.callsOf("document").size(), 1u);

    // "X" clears it; the confirmation stores what the panel shows.
    schermo->lbDocumento->setText(contratto);
    testapp::clicca(schermo->cmdCli[0]);
    EXPECT_EQ(righe(), QStringList{"120|10:00|VIS|VISITA|A|0|0|0|" + contratto + "|N"});
    premiCella(schermo->tdbgWeek, 4, 2, true);
    EXPECT_EQ(schermo->lbDocumento->text(), contratto);
    testapp::clicca(schermo->Command1);
    testapp::clicca(schermo->cmdCli[0]);
    EXPECT_EQ(righe(), QStringList{"120|10:00|VIS|VISITA|A|0|0|0||N"});
}

TEST_F(GAgendaTest, NotaEMotivoScrittiNellaGriglia)
{
    apriSchermo();
    testapp::clicca(schermo->cmdWekDay);
    QAbstractItemModel *m = schermo->tdbgAgenda->model();
    EXPECT_TRUE(m->setData(m->index(4, GioNote), QString(120, 'N')));
    EXPECT_TRUE(m->setData(m->index(4, GioMotivo), QString(60, 'M')));
    EXPECT_EQ(righe(), QStringList{"120|10:00|VIS|" + QString(100, 'N') + "|A|0|0|0||N"});
    dao::Recordset rs =
        gDbVisite.openRecordset("SELECT ApCausa FROM Appuntamenti", dao::RecordsetType::Snapshot);
    EXPECT_EQ(rs.field("ApCausa").toString(), QString(50, 'M'));
    EXPECT_EQ(colonna(schermo->matriceGiorno(), GioNote)[4], QString(100, 'N'));

    // Typed in a free row: undone, nothing stored, nothing asked.
    m->setData(m->index(1, GioNote), "APPUNTO");
    EXPECT_EQ(colonna(schermo->matriceGiorno(), GioNote)[1], "");
    EXPECT_EQ(righe().size(), 1);
    EXPECT_TRUE(dialoghi.boxes().empty());
}

// A note being typed, not yet accepted: the grid writes a note when its edit is accepted, so F2, the
// window's close box and the program's end (the planner shown or hidden) take it as leaving the
// cell does: in the 10:00 row it is stored, in a free row it goes; nothing is asked and the planner
// goes.
TEST_F(GAgendaTest, UnaNotaInDigitazioneVaComeLasciandoLaCella)
{
    enum class Via { F2, Chiusura, FineNascosto };
    // The 10:00 appointment's row, then a free row; each way types its own note.
    for (const int riga : {4, 1})
        for (const Via via : {Via::F2, Via::Chiusura, Via::FineNascosto}) {
            SCOPED_TRACE(std::string(via == Via::F2         ? "F2"
                                     : via == Via::Chiusura ? "close box"
                                                            : "hidden, end") +
                         ", row " + std::to_string(riga));
            testsupport::ScriptedDialogs d;
            apriSchermo();
            testapp::clicca(schermo->cmdWekDay);
            QTableView *v = schermo->tdbgAgenda->splitView(schermo->tdbgAgenda->splitCount() - 1);
            v->setFocus(Qt::MouseFocusReason);
            v->setCurrentIndex(v->model()->index(riga, GioNote));
            const QString nota = QStringLiteral("NOTA%1").arg(int(via));
            const QStringList prima = righe();
            testapp::digita(nota);
            QApplication::processEvents();
            auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            ASSERT_TRUE(editor && v->isAncestorOf(editor));
            ASSERT_EQ(editor->text(), nota);
            bool fine = false;
            switch (via) {
            case Via::F2:
                testapp::premi(editor, Qt::Key_F2);
                break;
            case Via::Chiusura:
                testapp::chiudiFinestra(*schermo);
                break;
            case Via::FineNascosto:
                schermo->hide();
                QApplication::processEvents();
                fine = Schermata::lasciaModificheAperte();
                break;
            }
            QApplication::processEvents();
            EXPECT_TRUE(d.boxes().empty()) << d.lastBox().prompt.toStdString();
            EXPECT_EQ(righe(), riga == 4 ? QStringList{"120|10:00|VIS|" + nota + "|A|0|0|0||N"} : prima);
            EXPECT_TRUE(fine || schermo->chiusa());
            if (riga == 1) {
                EXPECT_EQ(colonna(schermo->matriceGiorno(), GioNote)[1], "");
            }
            schermo.reset();
        }
}

TEST_F(GAgendaTest, CasellaDopoIlCodiceVuotoDaIlClienteGenerico)
{
    apriSchermo();
    premiCella(schermo->tdbgWeek, 2, 3, true);
    ASSERT_TRUE(schermo->pctGest->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), schermo->Txt[6]);
    schermo->Txt[8]->setFocus();
    EXPECT_EQ(schermo->Txt[6]->text(), "999999999");
    EXPECT_EQ(schermo->Txt[7]->text(), ".");
    dao::Recordset generico = gDbDati.openRecordset(
        "SELECT CliRagsoc, CliSesso FROM Clienti WHERE CliCodice = 999999999", dao::RecordsetType::Snapshot);
    ASSERT_FALSE(generico.eof());
    EXPECT_EQ(generico.field("CliSesso").toString(), "X");
    // A code given stays.
    schermo->Txt[6]->setText("120");
    schermo->Txt[7]->setText("ROSSI MARIO");
    schermo->Txt[9]->setFocus();
    EXPECT_EQ(schermo->Txt[6]->text(), "120");
}

TEST_F(GAgendaTest, DalCodiceClienteNotoLaTastieraVaAllIntervento)
{
    libro.tipoIntervento("TEL", "TELEFONATA", 65280);
    apriSchermo();
    // Each key that leaves the code box forward; what is typed next is the intervention, never
    // text after the client's name.
    for (const int tasto : {int(Qt::Key_Tab), int(Qt::Key_Return), int(Qt::Key_Down)}) {
        SCOPED_TRACE(tasto);
        premiCella(schermo->tdbgWeek, 2, 3, true);
        ASSERT_TRUE(schermo->pctGest->isVisible());
        ASSERT_EQ(QApplication::focusWidget(), schermo->Txt[6]);
        const std::size_t prima = dialoghi.boxes().size();
        testapp::digita("120");
        testapp::premi(QApplication::focusWidget(), tasto);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), schermo->Txt[8]);
        testapp::digita("TEL");
        EXPECT_EQ(schermo->Txt[7]->text(), "ROSSI MARIO");
        EXPECT_EQ(schermo->Txt[8]->text(), "TEL");
        EXPECT_EQ(dialoghi.boxes().size(), prima);
        // The panel's exit lets the typed appointment go when asked.
        dialoghi.answer(forms::vbYes);
        testapp::clicca(schermo->cmdCli[1]);
        ASSERT_EQ(dialoghi.boxes().size(), prima + 1);
        EXPECT_EQ(dialoghi.lastBox().prompt, "I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?");
        ASSERT_FALSE(schermo->pctGest->isVisible());
    }

    // An unknown code keeps the keyboard on the code box, with its message.
    premiCella(schermo->tdbgWeek, 2, 3, true);
    const std::size_t prima = dialoghi.boxes().size();
    testapp::digita("555");
    dialoghi.answer(forms::vbOK);
    testapp::premi(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_EQ(dialoghi.boxes().size(), prima + 1);
    EXPECT_EQ(dialoghi.lastBox().prompt, "CODICE CLIENTE INESISTENTE");
    EXPECT_EQ(QApplication::focusWidget(), schermo->Txt[6]);
    EXPECT_EQ(schermo->Txt[7]->text().trimmed(), "");
}

TEST_F(GAgendaTest, CopiaSulloStessoOrarioDelloStessoClienteDiceChePerche)
{
    libro.tipoIntervento("VIS", "VISITA");
    apriSchermo();
    const QStringList prima = righe();
    premiCella(schermo->tdbgWeek, 4, 2);
    schermo->MuA_Copia->trigger();
    ASSERT_EQ(schermo->modoIncolla(), 2);
    premiCella(schermo->tdbgWeek, 4, 2, false, Qt::RightButton);
    schermo->MuA_Base->hide();
    dialoghi.answer(forms::vbOK);
    schermo->MuA_Incolla->trigger();
    ASSERT_EQ(dialoghi.boxes().size(), 1u);
    EXPECT_TRUE(dialoghi.boxes()[0].prompt.startsWith("IL CLIENTE HA GIA' QUESTO INTERVENTO A QUEST'ORA"));
    EXPECT_EQ(righe(), prima);
    // Still pending: pasted on another hour it is written there.
    EXPECT_EQ(schermo->modoIncolla(), 2);
    premiCella(schermo->tdbgWeek, 6, 2, false, Qt::RightButton);
    schermo->MuA_Base->hide();
    schermo->MuA_Incolla->trigger();
    EXPECT_EQ(schermo->modoIncolla(), 0);
    EXPECT_EQ(righe(), (QStringList{"120|10:00|VIS||A|0|0|0||N", "120|11:00|VIS||A|0|0|0||N"}));
    EXPECT_EQ(dialoghi.boxes().size(), 1u);
}

TEST_F(GAgendaTest, SuggerimentiSullaSettimanaColTastoPremuto)
{
    apriSchermo();
    schermo->resize(1200, 800);
    QApplication::processEvents();
    QTableView *v = schermo->tdbgWeek->splitView(1);
    const auto mouse = [v](QEvent::Type tipo, int riga, int colonna, Qt::MouseButtons tasti) {
        const QPoint p = v->visualRect(v->model()->index(riga, colonna)).center();
        QMouseEvent e(tipo, p, v->viewport()->mapToGlobal(p), Qt::LeftButton, tasti, Qt::NoModifier);
        QApplication::sendEvent(v->viewport(), &e);
    };
    premiCella(schermo->tdbgWeek, 1, 3);
    EXPECT_FALSE(schermo->pctTips->isVisible());
    mouse(QEvent::MouseMove, 4, 2, Qt::LeftButton);
    ASSERT_TRUE(schermo->pctTips->isVisible());
    EXPECT_EQ(schermo->lbTip[0]->text(), "120");
    EXPECT_EQ(schermo->lbTip[1]->text(), "ROSSI MARIO");
    EXPECT_EQ(schermo->lbTip[2]->text(), "VIS");
    EXPECT_EQ(schermo->lbTip[5]->text(), "A");
    EXPECT_EQ(dataMostrata(), "12/05/2026");
    EXPECT_EQ(schermo->cmbOre->currentText(), "10:00");
    EXPECT_TRUE(schermo->rect().contains(schermo->pctTips->geometry()));
    EXPECT_EQ(v->selectionModel()->selectedIndexes().size(), 1);
    // A free cell: no tips, the date boxes follow the pointer.
    mouse(QEvent::MouseMove, 2, 4, Qt::LeftButton);
    EXPECT_FALSE(schermo->pctTips->isVisible());
    EXPECT_EQ(dataMostrata(), "14/05/2026");
    // Released: nothing follows the pointer any more.
    mouse(QEvent::MouseMove, 4, 2, Qt::LeftButton);
    EXPECT_TRUE(schermo->pctTips->isVisible());
    mouse(QEvent::MouseButtonRelease, 4, 2, Qt::NoButton);
    EXPECT_FALSE(schermo->pctTips->isVisible());
    mouse(QEvent::MouseMove, 2, 4, Qt::NoButton);
    mouse(QEvent::MouseMove, 4, 2, Qt::NoButton);
    EXPECT_FALSE(schermo->pctTips->isVisible());
    EXPECT_EQ(dataMostrata(), "12/05/2026");
}

TEST_F(GAgendaTest, RiquadroDegliInterventiDallaCasellaDellIntervento)
{
    libro.tipoIntervento("VIS", "VISITA", 255);
    libro.tipoIntervento("TEL", "TELEFONATA", 65280);
    apriSchermo();
    schermo->resize(1200, 800);
    testapp::clicca(schermo->cmdWekDay);
    premiCella(schermo->tdbgAgenda, 1, GioNome, true);
    ASSERT_TRUE(schermo->pctGest->isVisible());
    schermo->Txt[8]->setFocus(Qt::TabFocusReason);
    testapp::digita("TE");
    // A partial code opens the pane, in front of the panel, with no message about the code.
    testapp::premi(schermo->Txt[8], Qt::Key_F4);
    QApplication::processEvents();
    RiquadroInterventi *r = schermo->pctAzioni;
    ASSERT_TRUE(r->isVisible());
    EXPECT_TRUE(r->isEnabled());
    EXPECT_FALSE(schermo->pctGest->isEnabled());
    EXPECT_EQ(r->Label4->text(), "IMPOSTAZIONE INTERVENTO");
    EXPECT_EQ(QApplication::focusWidget(), r->TDBGrid2->splitView(0));
    EXPECT_TRUE(dialoghi.boxes().empty());
    ASSERT_EQ(r->TDBGrid2->model()->rowCount(), 2);
    EXPECT_EQ(r->TDBGrid2->model()->index(0, 1).data().toString().trimmed(), "TELEFONATA");
    // Its title drags it.
    const QPoint prima = r->pos();
    for (const auto &[tipo, punto] :
         {std::pair{QEvent::MouseButtonPress, QPoint(10, 5)}, std::pair{QEvent::MouseMove, QPoint(40, 25)},
          std::pair{QEvent::MouseButtonRelease, QPoint(40, 25)}}) {
        QMouseEvent e(tipo, punto, r->Label4->mapToGlobal(punto), Qt::LeftButton,
                      tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(r->Label4, &e);
    }
    EXPECT_EQ(r->pos(), prima + QPoint(30, 20));

    // A row taken fills the code and the note in the intervention's colour; the reason is next.
    QTableView *v = r->TDBGrid2->splitView(0);
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(0, 1)).center());
    EXPECT_FALSE(r->isVisible());
    EXPECT_EQ(schermo->Txt[8]->text(), "TEL");
    EXPECT_EQ(schermo->Txt[9]->text(), "TELEFONATA");
    EXPECT_EQ(schermo->Txt[9]->palette().color(QPalette::Text), QColor(0, 255, 0));
    EXPECT_TRUE(schermo->pctGest->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), schermo->Txt[10]);

    // A double click on the box opens it too; "&USCITA" closes it and changes nothing.
    QTest::mouseDClick(schermo->Txt[8], Qt::LeftButton);
    ASSERT_TRUE(r->isVisible());
    testapp::clicca(r->cmzAzioni[0]);
    EXPECT_FALSE(r->isVisible());
    EXPECT_EQ(schermo->Txt[8]->text(), "TEL");
    // F2 leaves the pane, not the panel under it.
    testapp::premi(schermo->Txt[8], Qt::Key_F4);
    ASSERT_TRUE(r->isVisible());
    testapp::premi(QApplication::focusWidget(), Qt::Key_F2);
    EXPECT_FALSE(r->isVisible());
    EXPECT_TRUE(schermo->pctGest->isVisible());

    // "&INTERVENTI": the catalogue's editor, then the pane reads the catalogue again and stays.
    testapp::premi(schermo->Txt[8], Qt::Key_F4);
    ASSERT_TRUE(r->isVisible());
    dialoghi.onModal("AggAzion", [this](QDialog &) {
        libro.tipoIntervento("CON", "CONSULENZA", 16711680);
        return int(QDialog::Rejected);
    });
    testapp::clicca(r->cmzAzioni[1]);
    QApplication::processEvents();
    ASSERT_TRUE(r->isVisible());
    ASSERT_EQ(r->TDBGrid2->model()->rowCount(), 3);
    // The keys reach the rows: Down and Up move, Enter takes.
    testapp::premi(QApplication::focusWidget(), Qt::Key_Down);
    testapp::premi(QApplication::focusWidget(), Qt::Key_Up);
    testapp::premi(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(r->isVisible());
    EXPECT_EQ(schermo->Txt[8]->text(), "CON");
    EXPECT_EQ(schermo->Txt[9]->text(), "CONSULENZA");
    testapp::clicca(schermo->cmdCli[0]);
    EXPECT_FALSE(schermo->pctGest->isVisible());
    EXPECT_TRUE(righe().contains("999999999|08:30|CON|CONSULENZA|A|0|0|0||N")) << righe().join('\n');
}

TEST_F(GAgendaTest, SuEGiuGiranoSulleCaselleUsabili)
{
    apriSchermo();
    QLineEdit *giorno = schermo->dataMostrata->giorno();
    const auto tasto = [](int k) {
        testapp::premi(QApplication::focusWidget(), k);
        QApplication::processEvents();
        return QApplication::focusWidget();
    };
    // The date row alone: from the first box Up goes to the last, and round again.
    giorno->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(tasto(Qt::Key_Up), schermo->dataMostrata->anno());
    EXPECT_EQ(tasto(Qt::Key_Down), giorno);
    EXPECT_EQ(tasto(Qt::Key_Return), schermo->dataMostrata->mese());

    // The panel open: the date row waits, the alarm amount counts only once shown.
    premiCella(schermo->tdbgWeek, 2, 3, true);
    ASSERT_TRUE(schermo->pctGest->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), schermo->Txt[6]);
    EXPECT_EQ(tasto(Qt::Key_Up), schermo->Txt[10]);
    EXPECT_EQ(tasto(Qt::Key_Down), schermo->Txt[6]);
    schermo->Txt[9]->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(tasto(Qt::Key_Return), schermo->Txt[10]);
    testapp::clicca(schermo->cmdAvvisa);
    ASSERT_EQ(QApplication::focusWidget(), schermo->Txt[11]);
    EXPECT_EQ(tasto(Qt::Key_Down), schermo->Txt[6]);
    EXPECT_EQ(tasto(Qt::Key_Up), schermo->Txt[11]);
    EXPECT_TRUE(dialoghi.boxes().empty());
}

// The keyboard from the date to the appointments: a full year goes on past ">" into the days,
// the arrows and Tab cross between the hours and the days, and Enter on a cell opens it as a
// double click does.
TEST_F(GAgendaTest, LaTastieraArrivaAgliAppuntamenti)
{
    apriSchermo();
    QTableView *ore = schermo->tdbgWeek->splitView(0);
    QTableView *giorni = schermo->tdbgWeek->splitView(1);
    const auto tasto = [](int k, Qt::KeyboardModifiers mod = Qt::NoModifier) {
        testapp::premi(QApplication::focusWidget(), k, mod);
        QApplication::processEvents();
        return QApplication::focusWidget();
    };
    schermo->dataMostrata->giorno()->setFocus(Qt::TabFocusReason);
    testapp::digita("12052026");
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), giorni) << "past the date button, into the days";
    EXPECT_TRUE(dialoghi.modalsShown().empty());

    // 10:00 is the fifth half-hour; Tuesday the second day.
    schermo->tdbgWeek->setCurrentCell(4, 0);
    ore->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(tasto(Qt::Key_Right), giorni);
    EXPECT_EQ(schermo->tdbgWeek->col(), 1);
    EXPECT_EQ(schermo->tdbgWeek->row(), 4);
    EXPECT_EQ(tasto(Qt::Key_Left), ore);
    EXPECT_EQ(schermo->tdbgWeek->col(), 0);
    EXPECT_EQ(tasto(Qt::Key_Tab), giorni);
    EXPECT_EQ(tasto(Qt::Key_Right), giorni);
    EXPECT_EQ(schermo->tdbgWeek->col(), 2);
    EXPECT_EQ(schermo->tdbgWeek->row(), 4);

    tasto(Qt::Key_Return);
    ASSERT_TRUE(schermo->pctGest->isVisible());
    EXPECT_EQ(schermo->Txt[6]->text().trimmed(), "120");
    EXPECT_EQ(schermo->Txt[8]->text().trimmed(), "VIS");
    EXPECT_TRUE(dialoghi.boxes().empty());
}

// With no place of its own stored, the planner opens on every half-hour of the day, or as tall as
// the screen lets it.
TEST_F(GAgendaTest, SiApreAltaQuantoLeSueOre)
{
    apriSchermo();
    QApplication::processEvents();
    QTableView *giorni = schermo->tdbgWeek->splitView(1);
    const int ultima = giorni->model()->rowCount() - 1;
    ASSERT_GT(ultima, 15);
    const QRect area = schermo->screen()->availableGeometry();
    const bool tutte =
        giorni->visualRect(giorni->model()->index(ultima, 1)).bottom() <= giorni->viewport()->height();
    EXPECT_TRUE(tutte || schermo->frameGeometry().height() >= area.height() - 1)
        << schermo->frameGeometry().height() << " of " << area.height();
    EXPECT_GE(schermo->frameGeometry().top(), area.top());
    EXPECT_LE(schermo->frameGeometry().bottom(), area.bottom());
}

TEST_F(GAgendaTest, GiorniDellaSettimanaLarghiGiaAllApertura)
{
    // No resize after the screen shows: the days take the grid's width from the start.
    apriSchermo();
    QApplication::processEvents();
    const int giorni = static_cast<int>(
        forms::pixelsToTwips(schermo->tdbgWeek->splitView(1)->viewport()->width(), schermo.get()));
    ASSERT_GT(giorni, 3000);
    EXPECT_NEAR(5 * schermo->tdbgWeek->columnWidth(1, 1), giorni - 80, 300);
}

TEST_F(GAgendaTest, CtrlMostraISuggerimentiSenzaTasto)
{
    apriSchermo();
    schermo->resize(1200, 800);
    QApplication::processEvents();
    QTableView *v = schermo->tdbgWeek->splitView(1);
    EXPECT_TRUE(v->viewport()->hasMouseTracking());
    const auto muovi = [v](int riga, int colonna) {
        const QPoint p = v->visualRect(v->model()->index(riga, colonna)).center();
        QMouseEvent e(QEvent::MouseMove, p, v->viewport()->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(v->viewport(), &e);
    };
    v->setFocus(Qt::OtherFocusReason);
    muovi(4, 2);
    EXPECT_FALSE(schermo->pctTips->isVisible());
    muovi(2, 4);
    testapp::premi(v, Qt::Key_Control, Qt::ControlModifier);
    muovi(4, 2);
    ASSERT_TRUE(schermo->pctTips->isVisible());
    EXPECT_EQ(schermo->lbTip[0]->text(), "120");
    EXPECT_EQ(schermo->lbTip[2]->text(), "VIS");
    EXPECT_EQ(dataMostrata(), "12/05/2026");
    // Another key ends them, Enter opening the cell's appointment too: the pointer moves the date
    // boxes no more.
    const struct {
        const char *nome;
        Qt::Key tasto;
        Qt::KeyboardModifiers modificatori;
    } altri[] = {
        {"Shift", Qt::Key_Shift, Qt::ShiftModifier},
        {"Enter on a cell", Qt::Key_Return, Qt::NoModifier},
    };
    for (const auto &a : altri) {
        SCOPED_TRACE(a.nome);
        v->setFocus(Qt::OtherFocusReason);
        v->setCurrentIndex(v->model()->index(4, 2));
        testapp::premi(v, Qt::Key_Control, Qt::ControlModifier);
        muovi(4, 2);
        ASSERT_TRUE(schermo->pctTips->isVisible());
        testapp::premi(v, a.tasto, a.modificatori);
        QApplication::processEvents();
        const QString data = dataMostrata();
        muovi(2, 4);
        EXPECT_EQ(dataMostrata(), data);
    }
}

TEST_F(GAgendaTest, CalendarioLasciatoConF2TieneIlGiorno)
{
    apriSchermo();
    schermo->HScroll1->setValue(2);
    ASSERT_EQ(dataMostrata(), "14/05/2026");
    // Left with F2 the picker hands back -1: the shown day stays.
    dialoghi.onModal("Datario", [](QDialog &) {
        gDataScelta = vb::Date(-1.0);
        return int(QDialog::Rejected);
    });
    dialoghi.onModal("Datario", [](QDialog &) {
        gDataScelta = vb::Date(static_cast<double>(giorno(20, 6, 2026)));
        return int(QDialog::Accepted);
    });
    emit schermo->dataMostrata->richiestaCalendario();
    EXPECT_EQ(dataMostrata(), "14/05/2026");
    EXPECT_EQ(schermo->HScroll1->value(), 0);
    EXPECT_EQ(schermo->inizioSettimana(), giorno(11, 5, 2026));
    emit schermo->dataMostrata->richiestaCalendario();
    EXPECT_EQ(dataMostrata(), "20/06/2026");
    EXPECT_EQ(schermo->inizioSettimana(), giorno(15, 6, 2026));
    EXPECT_EQ(gTipoPeriodo, -99);
}

} // namespace
