// The appointment list as its user opens and drives it: one client over a year or all clients
// over two months, the month strip and the period it writes, the ticks and colours, the states,
// the menus' hand-overs and what the opener finds when the list closes.
#include "agenda/EleAppun.h"
#include "agenda/ModelloElencoAppuntamenti.h"
#include "agenda/SchermiAgenda.h"
#include "agenda/engine/ArchivioAppuntamenti.h"
#include "agenda/engine/OperazioniAgenda.h"
#include "common/Date.h"
#include "common/Impostazioni.h"
#include "data/AmbienteDati.h"
#include "platform/forms/Twips.h"
#include "platform/grid/DataGrid.h"
#include "platform/report/PreviewWindow.h"
#include "support/CartellaSorgenti.h"
#include "support/Eventi.h"
#include "support/FakeLauncher.h"
#include "support/Libro.h"
#include "support/TempDir.h"
#include "ui/ApriElencoAppuntamenti.h"
#include "ui/GlobaliSchermo.h"
#include "ui/PannelloFlottante.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"
#include "ui/ScegliColore.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <functional>

using namespace nivaro;
using testdati::giorno;

namespace
{

class EleAppunTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        apri();
        gPathIni = cartella.file("NivaroPP.ini");
        ImpostaOrologio([] { return vb::Date(double(giorno(11, 12, 2026))); });
        RegistraSchermiAgenda();
        libro.cliente(120, "ROSSI MARIO");
        libro.cliente(130, "BIANCHI ANNA");
        libro.tipoIntervento("RV", "REVISIONE", 255);
        libro.appuntamento(120, giorno(15, 3, 2027) + 0.625, "RV");
        libro.appuntamento(130, giorno(20, 12, 2026) + 0.5, "RV");
        libro.appuntamento(130, giorno(10, 5, 2027) + 0.5, "RV");
    }
    void TearDown() override
    {
        ImpostaOrologio({});
        EleAppun::ImpostaPannelloAppuntamento({});
        ImpostaAperturaColori({});
        AmbienteDati::TearDown();
    }

    // Opened as F6 opens it; `guarda` sees the screen as it shows, then the user leaves it.
    void apriElenco(std::int32_t cliente, const std::function<void(EleAppun &)> &guarda)
    {
        gCodCliente = cliente;
        box.onModal("EleAppun", [&](QDialog &d) {
            auto &s = static_cast<EleAppun &>(d);
            guarda(s);
            s.CmdR[0]->click();
            return 0;
        });
        QWidget chiamante;
        ApriElencoAppuntamenti(&chiamante);
    }

    static QString periodo(const EleAppun &s)
    {
        QStringList t;
        for (int n = 1; n <= 6; ++n)
            t << s.Txt[std::size_t(n)]->text();
        return t.mid(0, 3).join('/') + "-" + t.mid(3).join('/');
    }
    static QStringList scelti(const EleAppun &s)
    {
        QStringList r;
        for (int p = 1; p <= 12; ++p)
            if (s.lbMese[std::size_t(p)]->palette().color(QPalette::Window) == QColor(128, 255, 128))
                r << s.lbMese[std::size_t(p)]->text();
        return r;
    }
    static QStringList nomi(const EleAppun &s)
    {
        QStringList r;
        for (int i = 0; i < s.modello()->rowCount(); ++i)
            r << s.modello()->testo(i, ModelloElencoAppuntamenti::NOMINATIVO).trimmed() + " " +
                     s.modello()->testo(i, ModelloElencoAppuntamenti::DATA);
        return r;
    }
    static void clicMese(EleAppun &s, int p, Qt::KeyboardModifiers mod = Qt::NoModifier)
    {
        QLabel *l = s.lbMese[std::size_t(p)];
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(2, 2), l->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::LeftButton, mod);
        QApplication::sendEvent(l, &e);
    }

    testsupport::TempDir cartella;
    testsupport::Registro libro{[] { return gDbWork; }};
    testsupport::ScriptedDialogs box;
};

TEST_F(EleAppunTest, UnClienteUnAnnoBloccatoEDelClienteSoltanto)
{
    apriElenco(120, [&](EleAppun &s) {
        EXPECT_TRUE(s.unCliente());
        EXPECT_EQ(s.lbCliCod->text(), "Cliente");
        EXPECT_TRUE(s.lbCliNom->isHidden());
        for (int n : {7, 8}) {
            EXPECT_FALSE(s.Txt[std::size_t(n)]->isEnabled()) << n;
            EXPECT_TRUE(s.Txt[std::size_t(n)]->font().bold()) << n;
        }
        EXPECT_EQ(s.Txt[7]->text(), "120");
        EXPECT_EQ(s.Txt[8]->text().trimmed(), "ROSSI MARIO");
        EXPECT_FALSE(s.cmdAna->isHidden());
        EXPECT_EQ(s.lbMese[1]->text(), "LUG 26");
        EXPECT_EQ(s.lbMese[12]->text(), "GIU 27");
        EXPECT_EQ(scelti(s).size(), 12);
        EXPECT_EQ(periodo(s), "01/07/2026-30/06/2027");
        // Built at once, for the client alone.
        EXPECT_EQ(nomi(s), QStringList{"ROSSI MARIO 15/03/2027 15:00"});
        // While the list is open the build has moved the current client.
        EXPECT_EQ(gCodCliente, 120);
    });
    EXPECT_EQ(box.modalsShown().size(), 1u);
    // The opener finds its own client again.
    EXPECT_EQ(gCodCliente, 120);
    EXPECT_EQ(gParametro, 0);
}

// The appointment's date with its time and the last visit's date read whole in the list's font.
TEST_F(EleAppunTest, LeDateSiLeggonoIntere)
{
    apriElenco(120, [&](EleAppun &s) {
        // Each date in the split that shows it.
        const auto vistaDi = [&](int col) {
            for (int v = 0; v < s.TDBGrid1->splitCount(); ++v)
                if (!s.TDBGrid1->splitView(v)->isColumnHidden(col)) return s.TDBGrid1->splitView(v);
            return static_cast<QTableView *>(nullptr);
        };
        QTableView *v = vistaDi(ModelloElencoAppuntamenti::DATA);
        QTableView *u = vistaDi(ModelloElencoAppuntamenti::ULTVIS);
        ASSERT_TRUE(v && u);
        const QString data = s.modello()->testo(0, ModelloElencoAppuntamenti::DATA);
        ASSERT_EQ(data, "15/03/2027 15:00");
        EXPECT_GT(v->columnWidth(ModelloElencoAppuntamenti::DATA), v->fontMetrics().horizontalAdvance(data));
        EXPECT_GT(u->columnWidth(ModelloElencoAppuntamenti::ULTVIS),
                  u->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")));
    });
}

// On a 1024x768 screen the list is at most as wide as the screen: the client's code and name and the
// appointment's date and time, reason and state are in view whole, without scrolling, while the
// address and phones scroll between them; a wider window shows them all.
TEST_F(EleAppunTest, A1024LaDataEIlNomeSiVedonoSenzaScorrere)
{
    using Col = ModelloElencoAppuntamenti;
    apriElenco(120, [&](EleAppun &s) {
        s.show();
        s.resize(1016, s.height());
        QApplication::processEvents();
        const grid::DataGrid *g = s.TDBGrid1;
        ASSERT_LE(g->mapTo(&s, QPoint(g->width(), 0)).x(), s.width());
        for (const int col :
             {Col::CODICE, Col::NOMINATIVO, Col::DATA, Col::CCAUS, Col::MOTIVAZIONE, Col::St}) {
            SCOPED_TRACE(s.modello()->headerData(col, Qt::Horizontal).toString().toStdString());
            QTableView *v = nullptr;
            for (int i = 0; i < g->splitCount() && !v; ++i)
                if (!g->splitView(i)->isColumnHidden(col)) v = g->splitView(i);
            ASSERT_TRUE(v);
            ASSERT_TRUE(v->isVisible());
            // Wholly inside the part of the view the window shows, where it is now.
            const QRect r = v->visualRect(s.modello()->index(0, col));
            EXPECT_GE(r.left(), 0);
            EXPECT_LE(r.right(), v->viewport()->width());
            EXPECT_LE(v->viewport()->mapTo(&s, QPoint(r.right(), 0)).x(), s.width());
            EXPECT_GE(r.width(), v->fontMetrics().horizontalAdvance(s.modello()->testo(0, col).trimmed()));
        }
        // The colour buttons read whole; the row they close ends inside the window.
        for (const QPushButton *b : s.cmdColor)
            EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()) +
                                      b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b));
        EXPECT_LE(s.CmdR[1]->geometry().right(), s.width());
        // The middle scrolls; code and name do not move with it.
        QTableView *indirizzo = g->splitView(1);
        const int xNome = g->splitView(0)->visualRect(s.modello()->index(0, Col::NOMINATIVO)).x();
        indirizzo->horizontalScrollBar()->setValue(indirizzo->horizontalScrollBar()->maximum());
        QApplication::processEvents();
        EXPECT_EQ(g->splitView(0)->visualRect(s.modello()->index(0, Col::NOMINATIVO)).x(), xNome);
        s.resize(1900, s.height());
        QApplication::processEvents();
        EXPECT_EQ(indirizzo->horizontalScrollBar()->maximum(), 0);
    });
}

TEST_F(EleAppunTest, TuttiIClientiDueMesiVuotoFinoAdAggiorna)
{
    apriElenco(0, [&](EleAppun &s) {
        EXPECT_FALSE(s.unCliente());
        EXPECT_EQ(s.lbCliCod->text(), "Prov.");
        EXPECT_FALSE(s.lbCliNom->isHidden());
        for (int n : {7, 8}) {
            // The province and locality boxes take their lookups.
            EXPECT_TRUE(s.Txt[std::size_t(n)]->isEnabled()) << n;
            EXPECT_EQ(s.Txt[std::size_t(n)]->palette().color(QPalette::Base), gColoreFocus) << n;
        }
        EXPECT_TRUE(s.cmdAna->isHidden());
        EXPECT_EQ(scelti(s), (QStringList{"DIC 26", "GEN 27"}));
        EXPECT_EQ(periodo(s), "01/12/2026-31/01/2027");
        EXPECT_EQ(s.modello()->rowCount(), 0);

        // No INI keys: the default colours on the ticks, every column, ticks "0111", order PRG.
        const QColor colori[4] = {QColor(255, 255, 255), QColor(255, 255, 224), QColor(224, 255, 255),
                                  QColor(255, 144, 144)};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(s.chkQuali[std::size_t(i)]->palette().color(QPalette::Window), colori[i]) << i;
        for (int c = 0; c < 20; ++c)
            EXPECT_EQ(s.TDBGrid1->columnVisible(c), c < 17) << c;
        EXPECT_FALSE(s.chkQuali[0]->isChecked());
        EXPECT_TRUE(s.chkQuali[1]->isHidden()); // only with the periodic visits
        EXPECT_TRUE(s.chkQuali[2]->isChecked());
        EXPECT_TRUE(s.chkQuali[3]->isChecked());
        EXPECT_EQ(s.clausolaOrdine(), "ORDER BY PaPrg ASC");

        // The state marking a move is neither offered nor ticked.
        QStringList voci;
        for (int i = 0; i < s.cmbStato->count(); ++i)
            voci << s.cmbStato->itemText(i);
        EXPECT_EQ(voci, (QStringList{"A=DA FARE", "C=CHIUSO", "S=SOSPESO"}));
        QStringList menu;
        for (QAction *a : s.MuS_Stato)
            menu << a->text();
        EXPECT_EQ(menu, (QStringList{"&A=DA FARE", "&C=CHIUSO", "&S=SOSPESO"}));

        s.CmdR[1]->click();
        EXPECT_EQ(nomi(s), QStringList{"BIANCHI ANNA 20/12/2026 12:00"});
    });
    EXPECT_EQ(gCodCliente, 0);
}

TEST_F(EleAppunTest, LaStrisciaScriveIlPeriodoERicostruisce)
{
    apriElenco(0, [&](EleAppun &s) {
        // MAR 27 alone.
        clicMese(s, 9);
        EXPECT_EQ(scelti(s), QStringList{"MAR 27"});
        EXPECT_EQ(periodo(s), "01/03/2027-31/03/2027");
        EXPECT_EQ(nomi(s), QStringList{"ROSSI MARIO 15/03/2027 15:00"});
        // Shift+click on MAG 27: March to May.
        clicMese(s, 11, Qt::ShiftModifier);
        EXPECT_EQ(scelti(s), (QStringList{"MAR 27", "APR 27", "MAG 27"}));
        EXPECT_EQ(periodo(s), "01/03/2027-31/05/2027");
        EXPECT_EQ(nomi(s), (QStringList{"ROSSI MARIO 15/03/2027 15:00", "BIANCHI ANNA 10/05/2027 12:00"}));
        // A plain click on a selected label unselects it and the others: the dates stay and the
        // list is rebuilt all the same.
        libro.appuntamento(120, giorno(2, 4, 2027) + 0.375, "RV");
        clicMese(s, 11);
        EXPECT_TRUE(scelti(s).isEmpty());
        EXPECT_EQ(periodo(s), "01/03/2027-31/05/2027");
        EXPECT_EQ(nomi(s), (QStringList{"ROSSI MARIO 15/03/2027 15:00", "ROSSI MARIO 02/04/2027 09:00",
                                        "BIANCHI ANNA 10/05/2027 12:00"}));
        clicMese(s, 11);
        EXPECT_EQ(periodo(s), "01/05/2027-31/05/2027");
        EXPECT_EQ(nomi(s), QStringList{"BIANCHI ANNA 10/05/2027 12:00"});

        // The day arrows only prepare the next build.
        s.imgUp[1]->click();
        EXPECT_EQ(periodo(s), "01/05/2027-01/06/2027");
        s.imgDown[0]->click();
        EXPECT_EQ(periodo(s), "30/04/2027-01/06/2027");
        EXPECT_EQ(s.modello()->rowCount(), 1);
    });
}

TEST_F(EleAppunTest, SpunteEColoriRicostruiscono)
{
    libro.visiteNeiMesi(130, {12});
    libro.appuntamento(130, giorno(21, 12, 2026) + 0.5, "RV", "C");
    apriElenco(0, [&](EleAppun &s) {
        s.CmdR[1]->click();
        EXPECT_EQ(s.modello()->rowCount(), 2); // the closed one listed: "Anche quelli definiti"
        // "Visite Periodiche" brings in the December visit and shows the paired tick.
        s.chkQuali[0]->click();
        EXPECT_FALSE(s.chkQuali[1]->isHidden());
        EXPECT_EQ(s.modello()->rowCount(), 3);
        s.chkQuali[3]->click();
        EXPECT_EQ(s.modello()->rowCount(), 2);

        // A colour picked is written and painted; the one in use or a cancel changes nothing.
        box.onModal("QColorDialog", [](QDialog &d) {
            static_cast<QColorDialog &>(d).setCurrentColor(QColor(0, 0, 255));
            return int(QDialog::Accepted);
        });
        s.cmdColor[2]->click();
        EXPECT_EQ(LeggiIni(gPathIni, "APPUNTAMENTI", "Colore2"), QString::number(255 * 65536));
        EXPECT_EQ(s.chkQuali[2]->palette().color(QPalette::Window), QColor(0, 0, 255));
        box.onModal("QColorDialog", [](QDialog &) { return int(QDialog::Rejected); });
        s.cmdColor[0]->click();
        EXPECT_TRUE(LeggiIni(gPathIni, "APPUNTAMENTI", "Colore0").isEmpty());
    });
}

TEST_F(EleAppunTest, MenuEPulsanti)
{
    apriElenco(0, [&](EleAppun &s) {
        // Nothing to export before a build.
        box.answer(vb::vbOK);
        s.Mu_exp[1]->trigger();
        EXPECT_EQ(box.lastBox().prompt, "NESSUN APPUNTAMENTO DA ESPORTARE");

        // "&Nuovo" opens the entry panel for a new appointment.
        int modo = -1;
        EleAppun::ImpostaPannelloAppuntamento([&](EleAppun &, int m) { modo = m; });
        s.Mu_new->trigger();
        EXPECT_EQ(modo, 2);

        // "&Agenda" on today while it lies in the period, else on its middle day; back from it the
        // period is the last one chosen, in the return year, and a planner that wrote an
        // appointment makes the list rebuild.
        gTipoPeriodo = kDataSemplice;
        gTipoPeriodoUltimo = kAnno;
        gAnnoRendimento = 2025;
        for (int volte = 0; volte < 2; ++volte)
            box.onModal("GAgenda", [](QDialog &) {
                gTipoPeriodo = 1;
                gDatiModificati = 1;
                return 0;
            });
        s.Mu_agenda->trigger();
        EXPECT_EQ(gDataDal, giorno(11, 12, 2026));
        clicMese(s, 9);
        s.Mu_agenda->trigger();
        EXPECT_EQ(gDataDal, giorno(16, 3, 2027));
        EXPECT_EQ(gTipoPeriodo, kAnno);
        EXPECT_EQ(gAnnoPeriodo, 2025);
        EXPECT_EQ(gDatiModificati, 0);
        EXPECT_EQ(s.modello()->rowCount(), 1);
        // The date buttons now offer that period, not a plain date.
        int tipoOfferto = 0;
        box.onModal("Datario", [&](QDialog &) {
            tipoOfferto = gTipoPeriodo;
            gDataScelta = vb::Date(-1.0);
            return 0;
        });
        s.cmdData[0]->click();
        EXPECT_EQ(tipoOfferto, kAnno);
    });
    // One client: "&DATI" opens the record on that client and rebuilds on a save.
    apriElenco(120, [&](EleAppun &s) {
        box.onModal("GesCliC", [](QDialog &) {
            EXPECT_EQ(gCodCliente, 120);
            gDatiModificati = 1;
            return 0;
        });
        s.cmdAna->click();
        EXPECT_EQ(gDatiModificati, 0);
    });
}

// Alt+A is in "&AGGIORNA" and in the menu "&Agenda": the press selects the menu item and opens
// nothing; Enter then opens the planner.
TEST_F(EleAppunTest, AltASceglieLAgendaEInvioLaApre)
{
    apriElenco(0, [&](EleAppun &s) {
        s.show();
        s.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
        bool agenda = false;
        box.onModal("GAgenda", [&](QDialog &) {
            agenda = true;
            return 0;
        });
        QTest::keyClick(s.windowHandle(), Qt::Key_A, Qt::AltModifier);
        QApplication::processEvents();
        EXPECT_FALSE(agenda);
        EXPECT_EQ(s.barraMenu->activeAction(), s.Mu_agenda);
        QWidget *fuoco = QApplication::focusWidget();
        QTest::keyClick(fuoco ? fuoco : static_cast<QWidget *>(&s), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_TRUE(agenda);
        s.hide();
    });
}

TEST_F(EleAppunTest, AperturaFallitaNonMostraNulla)
{
    esegui("ALTER TABLE visite.Appuntamenti RENAME TO AppuntamentiAltrove");
    box.answer(vb::vbCancel);
    gCodCliente = 120;
    QWidget chiamante;
    ApriElencoAppuntamenti(&chiamante);
    EXPECT_TRUE(box.lastBox().prompt.startsWith("ERRORE IN APERTURA TABELLA 'APPUNTAMENTI'"));
    EXPECT_TRUE(box.modalsShown().empty());
    EXPECT_EQ(gParametro, 0);
    EXPECT_EQ(gCodCliente, 120);
    esegui("ALTER TABLE visite.AppuntamentiAltrove RENAME TO Appuntamenti");
}

TEST_F(EleAppunTest, UnaListaClientiChiusaNonChiudeLoSchermo)
{
    // A check that opened the client list leaves gParametro set while it shows; the screen
    // coming back to the front stays open.
    gCodCliente = 120;
    std::unique_ptr<Schermata> s(Schermi().crea(Schermo::EleAppun));
    ASSERT_EQ(gParametro, 0);
    testapp::attiva(*s);
    gParametro = 10;
    QEvent attivata(QEvent::WindowActivate);
    QApplication::sendEvent(s.get(), &attivata);
    QTest::qWait(20);
    EXPECT_TRUE(s->isVisible());
    gParametro = 0;
    s->reject();
}

// The period typed from the keyboard: a full year goes on to the next box, past ">", so Enter
// never opens the date picker by surprise; the entry panel's date the same.
TEST_F(EleAppunTest, UnAnnoPienoPassaAllaCasellaSeguenteNonAlCalendario)
{
    gCodCliente = 0;
    std::unique_ptr<EleAppun> s(static_cast<EleAppun *>(Schermi().crea(Schermo::EleAppun)));
    testapp::attiva(*s);
    s->Txt[1]->setFocus(Qt::TabFocusReason);
    const auto scrivi = [](const QString &testo) {
        testapp::digita(testo);
        QApplication::processEvents();
        return QApplication::focusWidget();
    };
    EXPECT_EQ(scrivi("05"), s->Txt[2]);
    EXPECT_EQ(scrivi("03"), s->Txt[3]);
    EXPECT_EQ(scrivi("2027"), s->Txt[4]);
    EXPECT_EQ(scrivi("31"), s->Txt[5]);
    EXPECT_EQ(scrivi("03"), s->Txt[6]);
    EXPECT_EQ(scrivi("2027"), s->Txt[7]);
    testapp::premi(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(box.modalsShown().empty()) << "no date picker";
    EXPECT_EQ(periodo(*s), "05/03/2027-31/03/2027");
    // Tab still reaches ">".
    s->Txt[3]->setFocus(Qt::TabFocusReason);
    testapp::premi(s->Txt[3], Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), s->cmdData[0]);
    s->reject();
}

// Shrunk as far as it goes, the list keeps its filter rows and both buttons in view (as far as the
// screen is wide).
TEST_F(EleAppunTest, AllaMinimaDimensioneIBottoniRestanoInVista)
{
    gCodCliente = 0;
    std::unique_ptr<EleAppun> s(static_cast<EleAppun *>(Schermi().crea(Schermo::EleAppun)));
    testapp::attiva(*s);
    s->resize(10, 10);
    QApplication::processEvents();
    const QWidget *base = s->CmdR[0]->parentWidget();
    const int schermo = s->screen()->geometry().width();
    for (const QWidget *w :
         {static_cast<const QWidget *>(s->CmdR[0]), static_cast<const QWidget *>(s->CmdR[1]),
          static_cast<const QWidget *>(s->lbMese[12]), static_cast<const QWidget *>(s->cmdColor[3])})
        EXPECT_GE(base->width(), std::min(w->geometry().right() + 1, schermo))
            << w->objectName().toStdString();
    s->reject();
}

// Opened again on a client (centred), the list comes back at the size the user left it, not at its
// designed size; and each tick of its row reads whole.
TEST_F(EleAppunTest, RiapertoSulClienteTieneLaDimensioneLasciata)
{
    QSize dimensioni[2];
    for (int volta = 0; volta < 2; ++volta)
        apriElenco(120, [&](EleAppun &s) {
            s.show();
            QApplication::processEvents();
            if (volta == 0) {
                // The user makes it a little lower than it opened, as far as its minimum allows.
                s.resize(s.width(), std::max(forms::twipsToPixels(4600, &s), s.height() - 40));
                QApplication::processEvents();
            }
            dimensioni[volta] = s.size();
            for (const QCheckBox *c : s.chkQuali)
                EXPECT_GE(c->width(), c->sizeHint().width()) << c->text().toStdString();
        });
    EXPECT_EQ(dimensioni[1], dimensioni[0]);
}

// The grid of every kind of row: periodic visits of 130 (with a red intervention), of 150 (without
// one) and of 160 (done this year, so closed), a closed appointment of 120, an open one of 130, and
// 140 paired with 130.
class EleAppunGrigliaTest : public EleAppunTest
{
  protected:
    void SetUp() override
    {
        EleAppunTest::SetUp();
        libro.cliente(140, "VERDI LUCA");
        libro.cliente(150, "NERI PIA");
        libro.cliente(160, "GIALLI EVA");
        libro.visiteNeiMesi(130, {12});
        libro.visiteNeiMesi(150, {12});
        libro.visiteNeiMesi(160, {12});
        libro.modelloVisita(130, 12, "RV");
        libro.modelloVisita(160, 12, "RV", 26);
        libro.abbinamento(5, 130);
        libro.abbinamento(5, 140);
        libro.appuntamento(120, giorno(21, 12, 2026) + 0.5, "RV", "C");
        gCodCliente = apertoPer();
        s.reset(static_cast<EleAppun *>(Schermi().crea(Schermo::EleAppun)));
        testapp::attiva(*s);
        s->chkQuali[0]->click();
        s->chkQuali[1]->setChecked(true);
        s->CmdR[1]->click();
    }
    void TearDown() override
    {
        s->reject();
        s.reset();
        EleAppunTest::TearDown();
    }
    // The client the list is opened for, 0 for all clients.
    virtual std::int32_t apertoPer() const { return 0; }
    // The split of the grid that shows the column (the client's code and name: the first).
    QTableView *vista(int col = 0) const
    {
        for (int v = 0; v < s->TDBGrid1->splitCount(); ++v)
            if (!s->TDBGrid1->splitView(v)->isColumnHidden(col)) return s->TDBGrid1->splitView(v);
        return s->TDBGrid1->splitView(0);
    }
    QPoint cella(int riga, int col) const
    {
        vista(col)->scrollTo(s->modello()->index(riga, col));
        return vista(col)->visualRect(s->modello()->index(riga, col)).center();
    }
    void premi(QWidget *w, QPoint p, Qt::MouseButton b)
    {
        QMouseEvent e(QEvent::MouseButtonPress, p, w->mapToGlobal(p), b, b, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
        QMouseEvent r(QEvent::MouseButtonRelease, p, w->mapToGlobal(p), b, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &r);
    }
    QStringList righe() const
    {
        QStringList r;
        for (int i = 0; i < s->modello()->rowCount(); ++i)
            r << s->modello()->testo(i, ModelloElencoAppuntamenti::CODICE) +
                     s->modello()->testo(i, 1).trimmed();
        return r;
    }
    // A click, then the double click, as the hand does.
    void doppioClic(int riga, int col)
    {
        const QPoint p = cella(riga, col);
        premi(vista(col)->viewport(), p, Qt::LeftButton);
        QTest::mouseDClick(vista(col)->viewport(), Qt::LeftButton, {}, p);
    }
    std::unique_ptr<EleAppun> s;
};

TEST_F(EleAppunGrigliaTest, ColoriPerTipoDiRigaEChiuse)
{
    ModelloElencoAppuntamenti *m = s->modello();
    QAbstractItemModelTester tester(m, QAbstractItemModelTester::FailureReportingMode::Warning);
    ASSERT_EQ(righe(), (QStringList{"130", "150", "160", "120S", "130S", "140A"}));
    const struct {
        int riga;
        QColor sfondo;
        QColor causale; // invalid: the row's own
    } casi[] = {
        {0, QColor(255, 255, 255), QColor(255, 0, 0)}, // the intervention's colour
        {1, QColor(255, 255, 255), QColor()},          // no intervention
        {2, QColor(255, 144, 144), QColor(255, 0, 0)}, // a visit done this year
        {3, QColor(255, 144, 144), QColor()},          // closed, although an appointment
        {4, QColor(224, 255, 255), QColor()},          {5, QColor(255, 255, 224), QColor()},
    };
    for (const auto &c : casi) {
        EXPECT_EQ(m->data(m->index(c.riga, 4), Qt::BackgroundRole).value<QColor>(), c.sfondo) << c.riga;
        for (int col : {int(ModelloElencoAppuntamenti::CCAUS), int(ModelloElencoAppuntamenti::MOTIVAZIONE)})
            EXPECT_EQ(m->testoCella(c.riga, col), c.causale) << c.riga;
    }
    EXPECT_EQ(m->testo(0, ModelloElencoAppuntamenti::MOTIVAZIONE), "REVISIONE");
    // While a print holds the step number, no colours.
    gParametro = 2;
    EXPECT_FALSE(m->sfondoRiga(3).isValid());
    EXPECT_FALSE(m->testoCella(0, ModelloElencoAppuntamenti::CCAUS).isValid());
    gParametro = 0;
    // The date of an appointment shows its time, whole in the tip; headings tell the double click.
    EXPECT_EQ(m->data(m->index(4, ModelloElencoAppuntamenti::DATA), Qt::ToolTipRole).toString(),
              "20/12/2026 12:00");
    EXPECT_TRUE(m->data(m->index(0, ModelloElencoAppuntamenti::DATA), Qt::ToolTipRole).toString().isEmpty());
    EXPECT_EQ(m->headerData(4, Qt::Horizontal, Qt::ToolTipRole).toString(), " Situazione del Cliente ");
    EXPECT_EQ(m->headerData(12, Qt::Horizontal, Qt::ToolTipRole).toString(), " Dati anagrafici del Cliente ");
    EXPECT_EQ(m->headerData(13, Qt::Horizontal, Qt::ToolTipRole).toString(), " Gestione Appuntamento ");
    EXPECT_FALSE(m->headerData(2, Qt::Horizontal, Qt::ToolTipRole).isValid());

    // Closed rows only with "Anche quelli definiti": the build leaves closed appointments out, the
    // grid hides the closed visit it keeps.
    s->chkQuali[3]->click();
    EXPECT_EQ(righe(), (QStringList{"130", "150", "130S", "140A"}));
    EXPECT_EQ(s->numeroRighe(), 5);
    s->chkQuali[3]->click();
    EXPECT_EQ(s->numeroRighe(), 6);
    EXPECT_EQ(m->rowCount(), 6);
}

TEST_F(EleAppunGrigliaTest, ClicSulleIntestazioniESulleRighe)
{
    // A right click on a heading orders descending by it and pops nothing.
    QHeaderView *h = vista()->horizontalHeader();
    const QPoint titolo(h->sectionViewportPosition(4) + h->sectionSize(4) / 2, h->height() / 2);
    premi(h->viewport(), titolo, Qt::RightButton);
    EXPECT_EQ(s->clausolaOrdine(), "ORDER BY PaRagsoc DESC, PaData");
    EXPECT_EQ(righe(), (QStringList{"140A", "120S", "150", "160", "130", "130S"}));
    EXPECT_FALSE(s->MuA_Base->isVisible());
    EXPECT_FALSE(s->MuS_Base->isVisible());
    premi(h->viewport(), titolo, Qt::LeftButton);
    EXPECT_EQ(s->clausolaOrdine(), "ORDER BY PaRagsoc ASC, PaData");
    const QPoint prg(h->sectionViewportPosition(0) + h->sectionSize(0) / 2, h->height() / 2);
    premi(h->viewport(), prg, Qt::LeftButton);
    ASSERT_EQ(righe(), (QStringList{"130", "150", "160", "120S", "130S", "140A"}));

    // The right button on each kind of row.
    premi(vista()->viewport(), cella(5, 4), Qt::RightButton);
    ASSERT_TRUE(s->MuA_Base->isVisible());
    QAction *cancella = s->MuA_Base->findChild<QAction *>("MuA_Delete");
    EXPECT_FALSE(cancella->isVisible());
    s->MuA_Base->hide();
    premi(vista()->viewport(), cella(0, 4), Qt::RightButton);
    EXPECT_TRUE(cancella->isVisible());
    s->MuA_Base->hide();
    premi(vista()->viewport(), cella(4, 4), Qt::RightButton);
    ASSERT_TRUE(s->MuS_Base->isVisible());
    QStringList spuntati;
    for (QAction *a : s->MuS_Stato)
        if (a->isChecked()) spuntati << a->text();
    EXPECT_EQ(spuntati, QStringList{"&A=DA FARE"});
    s->MuS_Base->hide();
    EXPECT_EQ(s->rigaScelta().cliente, 130);
    EXPECT_EQ(s->rigaScelta().giorno, giorno(20, 12, 2026));
    EXPECT_EQ(s->rigaScelta().azione, "RV");
}

TEST_F(EleAppunGrigliaTest, UnaPressioneSulBordoDellIntestazioneAllargaLaColonnaSenzaOrdinare)
{
    QHeaderView *h = vista(ModelloElencoAppuntamenti::NOMINATIVO)->horizontalHeader();
    const int col = ModelloElencoAppuntamenti::NOMINATIVO;
    const QString ordine = s->clausolaOrdine();
    const QStringList prima = righe();
    const int larghezza = h->sectionSize(col);
    const auto evento = [&](QEvent::Type tipo, QPoint p, Qt::MouseButtons tenuti) {
        QMouseEvent e(tipo, p, h->viewport()->mapToGlobal(p), Qt::LeftButton, tenuti, Qt::NoModifier);
        QApplication::sendEvent(h->viewport(), &e);
    };
    // NOMINATIVO's right border dragged 40 pixels to the right, as the hand does.
    const QPoint bordo(h->sectionViewportPosition(col) + larghezza - 1, h->height() / 2);
    evento(QEvent::MouseButtonPress, bordo, Qt::LeftButton);
    for (int dx = 10; dx <= 40; dx += 10)
        evento(QEvent::MouseMove, bordo + QPoint(dx, 0), Qt::LeftButton);
    evento(QEvent::MouseButtonRelease, bordo + QPoint(40, 0), Qt::NoButton);
    EXPECT_EQ(h->sectionSize(col), larghezza + 40);
    EXPECT_EQ(s->clausolaOrdine(), ordine);
    EXPECT_EQ(righe(), prima);

    // Within 100 twips of a border a press neither sorts nor resizes; clear of them it sorts.
    const int margine = int(100 / forms::pixelsToTwips(1, h));
    for (const int x : {h->sectionViewportPosition(col) + 1,
                        h->sectionViewportPosition(col) + h->sectionSize(col) - margine + 1}) {
        premi(h->viewport(), QPoint(x, h->height() / 2), Qt::RightButton);
        EXPECT_EQ(s->clausolaOrdine(), ordine) << x;
    }
    premi(h->viewport(), QPoint(h->sectionViewportPosition(col) + margine + 1, h->height() / 2),
          Qt::RightButton);
    EXPECT_EQ(s->clausolaOrdine(), "ORDER BY PaRagsoc DESC, PaData");
    EXPECT_EQ(h->sectionSize(col), larghezza + 40);
}

TEST_F(EleAppunGrigliaTest, StatoECancellazioniDalMenuDellaRiga)
{
    // "state|deleted" of the stored row of client 130 at `data`.
    const auto riga = [](double data) {
        dao::Cursor c =
            gDbVisite.openCursor("SELECT ApStato, ApDelete FROM Appuntamenti WHERE ApCliente = 130 "
                                 "AND ApData = " +
                                 QString::number(data));
        return c.eof() ? QString() : c.field(0).toString() + "|" + c.field(1).toString();
    };
    const double appuntamento = giorno(20, 12, 2026) + 0.5;
    const double modello = SerialeModello(12);
    const auto voce = [](QMenu *menu, const QString &nome) {
        for (QAction *a : menu->actions())
            if (a->objectName() == nome) return a;
        return static_cast<QAction *>(nullptr);
    };

    // The state the appointment holds: nothing written; another: written and the list rebuilt.
    premi(vista()->viewport(), cella(4, 4), Qt::RightButton);
    s->MuS_Base->hide();
    ASSERT_GE(s->MuS_Stato.size(), 2u);
    s->MuS_Stato[0]->trigger();
    EXPECT_EQ(riga(appuntamento), "A|N");
    QAction *altro = s->MuS_Stato[1];
    altro->trigger();
    EXPECT_EQ(riga(appuntamento), altro->text().mid(1, 1) + "|N");

    // "Cancella Appuntamento" asks with Yes as default; No keeps it, Yes marks it.
    box.answer(vb::vbNo);
    voce(s->MuS_Base, "MuS_Cancella")->trigger();
    EXPECT_EQ(box.lastBox().prompt, "Confermi la cancellazione dell'appuntamento");
    EXPECT_EQ(box.lastBox().title, "CANCELLAZIONE");
    EXPECT_EQ(box.lastBox().buttons, vb::vbYesNo);
    EXPECT_EQ(box.lastBox().icon, vb::vbQuestion);
    EXPECT_EQ(box.lastBox().defaultButton, 1);
    EXPECT_TRUE(riga(appuntamento).endsWith("|N"));
    box.answer(vb::vbYes);
    voce(s->MuS_Base, "MuS_Cancella")->trigger();
    EXPECT_TRUE(riga(appuntamento).endsWith("|S"));
    EXPECT_EQ(righe(), (QStringList{"130", "150", "160", "120S", "140A"}));

    // "&Cancella Assistenza" asks with No as default and marks the month's template.
    premi(vista()->viewport(), cella(0, 4), Qt::RightButton);
    s->MuA_Base->hide();
    box.answer(vb::vbNo);
    voce(s->MuA_Base, "MuA_Delete")->trigger();
    EXPECT_EQ(box.lastBox().prompt, "CONFERMI LA CANCELLAZIONE DELL'ASSISTENZA");
    EXPECT_EQ(box.lastBox().defaultButton, 2);
    EXPECT_EQ(riga(modello), "A|N");
    box.answer(vb::vbYes);
    voce(s->MuA_Base, "MuA_Delete")->trigger();
    EXPECT_EQ(riga(modello), "A|S");
}

TEST_F(EleAppunGrigliaTest, DoppioClicSecondoLaColonna)
{
    int modo = -1;
    EleAppun::ImpostaPannelloAppuntamento([&](EleAppun &, int m) { modo = m; });
    doppioClic(0, ModelloElencoAppuntamenti::DATA);
    EXPECT_EQ(modo, 0);
    doppioClic(4, ModelloElencoAppuntamenti::DATA);
    EXPECT_EQ(modo, 1);

    box.onModal("GesCliC", [](QDialog &) {
        EXPECT_EQ(gCodCliente, 150);
        return 0;
    });
    doppioClic(1, ModelloElencoAppuntamenti::INDIRIZZO);
    box.onModal("SitCliente", [](QDialog &) {
        EXPECT_EQ(gCodCliente, 140);
        // The list lends no extract of his: the situation extracts him itself.
        EXPECT_LT(gProvenienza, 50);
        gDatiModificati = 1;
        return 0;
    });
    doppioClic(5, ModelloElencoAppuntamenti::CODICE);
    EXPECT_EQ(box.modalsShown().size(), 2u);
    // The situation reported a change: the list was rebuilt.
    EXPECT_EQ(gDatiModificati, 0);
}

TEST_F(EleAppunGrigliaTest, SenzaRigheLaGrigliaRimandaAlPrimoCampo)
{
    s->chkQuali[0]->click();
    s->chkQuali[2]->click();
    ASSERT_EQ(s->numeroRighe(), 0);
    box.answer(vb::vbOK);
    vista()->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(box.lastBox().prompt, "Nessun Appuntamento impostato!");
    EXPECT_EQ(box.lastBox().title, "RICERCA ANAGRAFICHE");
    EXPECT_EQ(QApplication::focusWidget(), s->Txt[1]);
}

// "&Nuovo" on an empty list opens the entry panel: the focus that passes over the list while the
// panel disables the screen does not call up the list's empty-list box.
TEST_F(EleAppunGrigliaTest, NuovoSuUnElencoVuotoApreIlPannello)
{
    s->chkQuali[0]->click();
    s->chkQuali[2]->click();
    ASSERT_EQ(s->numeroRighe(), 0);
    for (QWidget *prima : std::initializer_list<QWidget *>{s->Txt[1], s->Txt[6], s->Txt[8]}) {
        if (!prima->isVisible() || !prima->isEnabled()) continue;
        const std::size_t boxPrima = box.boxes().size();
        prima->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        s->Mu_new->trigger();
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(box.boxes().size(), boxPrima) << box.lastBox().prompt.toStdString();
        EXPECT_TRUE(s->pctGest->isVisible());
        EXPECT_TRUE(s->pctGest->isAncestorOf(QApplication::focusWidget()));
        s->pctGest->chiudi();
        QApplication::processEvents();
    }
}

TEST_F(EleAppunGrigliaTest, LayoutSalvatoSceltoECancellato)
{
    // Columns and ticks changed in the panel and saved under a name.
    s->chkQuali[3]->click();
    s->Mu_lay->trigger();
    ASSERT_TRUE(s->pctColonne->isVisible());
    EXPECT_TRUE(s->cmbTipo->isVisible());
    s->chkColonna[2]->setChecked(false);
    s->cmbTipo->setEditText("VISITE");
    EXPECT_TRUE(LeggiIni(gPathIni, "APPUNTAMENTI", "TIPOALL").isEmpty()); // only on "&CONFERMA"
    s->Command1[0]->click();
    EXPECT_FALSE(s->pctColonne->isVisible());
    EXPECT_FALSE(s->TDBGrid1->columnVisible(2));
    EXPECT_EQ(LeggiIni(gPathIni, "APPUNTAMENTI", "TIPOALL"), "VISITE");
    EXPECT_EQ(LeggiIni(gPathIni, "APPUNTAMENTI", "ORDINEALL"), "0");
    EXPECT_EQ(
        conta("SELECT COUNT(*) FROM TabEspApp WHERE Codice = 'VISITE' AND Colonne = '11011111111111111' "
              "AND Quali = '1110'"),
        1);
    EXPECT_TRUE(s->windowTitle().contains(") GESTIONE APPUNTAMENTI          Layout: VISITE               "));

    // A second layout, its name holding a quote, with only NOMINATIVO and DATA and only the
    // appointments.
    s->chkQuali[0]->click();
    s->Mu_lay->trigger();
    for (int c = 0; c < 17; ++c)
        s->chkColonna[std::size_t(c)]->setChecked(c == 4 || c == 13);
    s->cmbTipo->setEditText("L'ALTRO");
    s->Command1[0]->click();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TabEspApp WHERE Codice = 'L''ALTRO' AND Quali = '0110'"), 1);

    // Choosing a layout applies its columns and ticks at once; the ticks rebuild the list.
    s->Mu_lay->trigger();
    s->cmbTipo->setCurrentIndex(s->cmbTipo->findText("VISITE"));
    emit s->cmbTipo->activated(s->cmbTipo->currentIndex());
    EXPECT_TRUE(s->TDBGrid1->columnVisible(5));
    EXPECT_TRUE(s->chkQuali[0]->isChecked());
    EXPECT_EQ(s->modello()->rowCount(), 4);
    s->cmbTipo->setCurrentIndex(s->cmbTipo->findText("L'ALTRO"));
    emit s->cmbTipo->activated(s->cmbTipo->currentIndex());
    for (int c = 0; c < 17; ++c)
        EXPECT_EQ(s->TDBGrid1->columnVisible(c), c == 4 || c == 13) << c;
    EXPECT_FALSE(s->chkQuali[0]->isChecked());
    EXPECT_EQ(s->modello()->rowCount(), 1);
    // "&ABBANDONA" keeps what the panel shows but gives the name back.
    s->Command1[1]->click();
    EXPECT_TRUE(s->TDBGrid1->columnVisible(4));
    EXPECT_FALSE(s->TDBGrid1->columnVisible(5));
    EXPECT_EQ(s->impostazioni().layout, "L'ALTRO");

    // Delete with its question: No keeps it, Yes removes it.
    s->Mu_lay->trigger();
    s->cmbTipo->setCurrentIndex(s->cmbTipo->findText("L'ALTRO"));
    box.answer(vb::vbNo);
    testapp::premi(s->cmbTipo->lineEdit(), Qt::Key_Delete);
    EXPECT_EQ(box.lastBox().prompt, "CONFERMI LA CANCELLAZIONE DEL LAYOUT 'L'ALTRO'");
    EXPECT_EQ(box.lastBox().title, "CANCELLAZIONE");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TabEspApp"), 2);
    box.answer(vb::vbYes);
    testapp::premi(s->cmbTipo->lineEdit(), Qt::Key_Delete);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TabEspApp"), 1);
    EXPECT_EQ(s->cmbTipo->count(), 1);

    // A layout deleted meanwhile: every column hidden, ticks "0111".
    s->cmbTipo->addItem("SPARITO");
    s->cmbTipo->setCurrentIndex(s->cmbTipo->findText("SPARITO"));
    emit s->cmbTipo->activated(s->cmbTipo->currentIndex());
    for (int c = 0; c < 17; ++c)
        EXPECT_FALSE(s->TDBGrid1->columnVisible(c)) << c;
    QString quali;
    for (QCheckBox *c : s->chkQuali)
        quali += c->isChecked() ? '1' : '0';
    EXPECT_EQ(quali, "0111");
    s->Command1[1]->click();
}

TEST_F(EleAppunTest, SenzaTabellaDeiLayoutNienteNomi)
{
    esegui("DROP TABLE TabEspApp");
    apriElenco(0, [&](EleAppun &s) {
        EXPECT_FALSE(s.layoutDisponibili());
        EXPECT_TRUE(s.cmbTipo->isHidden());
        s.Mu_lay->trigger();
        s.chkColonna[5]->setChecked(false);
        s.Command1[0]->click();
        EXPECT_FALSE(s.TDBGrid1->columnVisible(5));
    });
    EXPECT_TRUE(LeggiIni(gPathIni, "APPUNTAMENTI", "TIPOALL").isEmpty());
}

// Print and export read every row of the last build, closed ones too, in the grid's order.
class EleAppunStampaTest : public EleAppunGrigliaTest
{
  protected:
    void SetUp() override
    {
        EleAppunGrigliaTest::SetUp();
        gPathTemp = cartella.path() + "/";
        gPathReport = cartella.file("report") + "/";
        gPathReportOper = gPathReport + "PROVA/";
        QDir().mkpath(gPathReportOper);
        ASSERT_TRUE(QFile::copy(QStringLiteral(NIVARO_SOURCE_DIR "/layouts/Appuntam.json"),
                                gPathReport + "Appuntam.rpt"));
        gTipoStampa = "V";
        libro.appuntamento(120, giorno(22, 12, 2026) + 0.75, ".", "A", "PORTARE; \"CARTE\"");
        s->chkQuali[3]->click(); // closed rows out of the grid
        ASSERT_EQ(righe(), (QStringList{"130", "150", "120S", "130S", "140A"}));
        ASSERT_EQ(s->numeroRighe(), 6);
    }
    QByteArray file(const QString &nome) const
    {
        QFile f(gPathTemp + nome);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(manca)");
    }
};

TEST_F(EleAppunStampaTest, LaStampaCopiaOgniRigaNellOrdineDellaGriglia)
{
    QStringList testi;
    box.onModal("PreviewWindow", [&](QDialog &d) {
        for (const auto &p : static_cast<report::PreviewWindow &>(d).model().pages)
            for (const auto &t : p.texts)
                testi << t.text;
        return int(QDialog::Accepted);
    });
    s->Mu_Stampa->trigger();
    EXPECT_EQ(box.modalsShown().size(), 1u);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM PrtAppunt"), 6);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM PrtAppunt WHERE PaChiuso = 'C'"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM PrtTesta WHERE TCampo1 = '01/12/2026' AND TCampo2 = '31/01/2027' "
                    "AND TCampo3 = ' ' AND TCampo4 = ' '"),
              1);
    for (const char *t : {"ELENCO APPUNTAMENTI", "VERDI LUCA", "CHIUSO", "Abbinato", "Visita periodica",
                          "20/12/2026 12:00", "REVISIONE"})
        EXPECT_TRUE(testi.contains(QString::fromUtf8(t))) << t << " in " << testi.join('|').toStdString();
    EXPECT_EQ(gParametro, 0);

    // A failing copy stops with its message, and nothing is shown.
    esegui("CREATE TRIGGER work.rifiuta BEFORE INSERT ON PrtAppunt BEGIN SELECT RAISE(ABORT, 'no'); END");
    box.answer(vb::vbOK);
    s->Mu_Stampa->trigger();
    EXPECT_EQ(box.lastBox().prompt, "ERRORE 3: AGGIORNAMENTO TEMPORANEI DI STAMPA");
    EXPECT_EQ(box.modalsShown().size(), 1u);
    EXPECT_EQ(gParametro, 0);
}

TEST_F(EleAppunStampaTest, EsportazioniConfrontateConIFileAttesi)
{
    testsupport::FakeLauncher launcher;
    const auto atteso = [](const char *nome) {
        QFile f(QStringLiteral(NIVARO_SOURCE_DIR "/tests/agenda/golden/") + QString::fromLatin1(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(manca)");
    };
    // Every field, twenty a line, the closed row and the hidden columns included.
    s->Mu_exp[0]->trigger();
    EXPECT_EQ(file("EXA.csv"), atteso("EXA_tutti.csv"));
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].kind, "document");

    // The columns on view under a layout's name; a second export overwrites the file.
    for (int c = 0; c < 17; ++c)
        s->TDBGrid1->setColumnVisible(c, c == 4 || c == 13);
    s->Mu_lay->trigger();
    s->cmbTipo->setEditText("VISITE");
    for (int c = 0; c < 17; ++c)
        s->chkColonna[std::size_t(c)]->setChecked(c == 4 || c == 13);
    s->Command1[0]->click();
    s->Mu_exp[1]->trigger();
    s->Mu_exp[1]->trigger();
    EXPECT_EQ(file("EXAVISITE.csv"), atteso("EXAVISITE.csv"));
    EXPECT_EQ(launcher.calls.size(), 3u);

    // No column on view: nothing to export.
    for (int c = 0; c < 17; ++c)
        s->TDBGrid1->setColumnVisible(c, false);
    box.answer(vb::vbOK);
    s->Mu_exp[1]->trigger();
    EXPECT_EQ(box.lastBox().prompt, "NESSUNA COLONNA VISIBILE DA ESPORTARE");
    EXPECT_EQ(launcher.calls.size(), 3u);
}

TEST_F(EleAppunStampaTest, NomiEFileCheNonSiPossonoScrivere)
{
    testsupport::FakeLauncher launcher;
    // A layout name that would reach outside the folder is refused.
    s->Mu_lay->trigger();
    s->cmbTipo->setEditText("A/B");
    s->Command1[0]->click();
    box.answer(vb::vbOK);
    s->Mu_exp[0]->trigger();
    EXPECT_EQ(box.lastBox().prompt, "IL NOME DEL LAYOUT 'A/B' NON PUO' FAR PARTE DEL NOME DEL FILE");
    EXPECT_FALSE(QFile::exists(gPathTemp + "EXAA/B.csv"));

    // A file that cannot be written says so with its name; nothing is opened, nothing half-written.
    s->Mu_lay->trigger();
    s->cmbTipo->setEditText("BLOCCATO");
    s->Command1[0]->click();
    QDir().mkpath(gPathTemp + "EXABLOCCATO.csv");
    box.answer(vb::vbOK);
    s->Mu_exp[0]->trigger();
    EXPECT_TRUE(box.lastBox().prompt.contains("EXABLOCCATO.csv")) << box.lastBox().prompt.toStdString();
    EXPECT_TRUE(launcher.calls.empty());
    EXPECT_EQ(QDir(gPathTemp).entryList({"EXA*"}, QDir::Files), QStringList{});
}

TEST_F(EleAppunTest, StampaDiUnCliente)
{
    gPathReport = cartella.file("report") + "/";
    gPathReportOper = gPathReport + "PROVA/";
    QDir().mkpath(gPathReportOper);
    ASSERT_TRUE(QFile::copy(QStringLiteral(NIVARO_SOURCE_DIR "/layouts/Appuntam.json"),
                            gPathReport + "Appuntam.rpt"));
    gTipoStampa = "V";
    box.onModal("PreviewWindow", [](QDialog &) { return int(QDialog::Accepted); });
    apriElenco(120, [&](EleAppun &s) { s.Mu_Stampa->trigger(); });
    EXPECT_EQ(conta("SELECT COUNT(*) FROM PrtTesta WHERE TCampo1 = '01/07/2026' AND TCampo2 = '30/06/2027' "
                    "AND TCampo3 = 'ROSSI MARIO' AND TCampo4 = '120'"),
              1);
    // An empty list prints nothing, silently.
    esegui("DELETE FROM Appuntamenti");
    apriElenco(120, [&](EleAppun &s) { s.Mu_Stampa->trigger(); });
    EXPECT_EQ(box.modalsShown().size(), 3u); // two lists, one preview
    EXPECT_TRUE(box.boxes().empty());
}

} // namespace

// ---- the boxes' checks and the entry panel

namespace
{

// The focus into box `n`, then on to `verso`, as Tab moves it: the box's check runs.
void lascia(EleAppun &s, int n, QWidget *verso)
{
    s.Txt[std::size_t(n)]->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    verso->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QApplication::processEvents();
}

} // namespace

TEST_F(EleAppunTest, CaselleDelPeriodoControllateAllUscita)
{
    gCodCliente = 0;
    std::unique_ptr<EleAppun> s(static_cast<EleAppun *>(Schermi().crea(Schermo::EleAppun)));
    testapp::attiva(*s);
    const struct {
        int campo;
        const char *giorno, *mese, *anno;
        int errore;
        const char *messaggio;
        int fuoco;
    } casi[] = {
        {1, "32", "12", "2026", 1, "GIORNO INIZIALE ERRATO", 1},
        {2, "01", "13", "2026", 2, "MESE INIZIALE ERRATO", 2},
        {3, "31", "02", "2026", 3, "DATA INIZIALE ERRATA", 1},
        {4, "40", "01", "2027", 4, "GIORNO FINALE ERRATO", 4},
        {5, "31", "14", "2027", 5, "MESE FINALE ERRATO", 5},
        {6, "31", "04", "2027", 6, "DATA FINALE ERRATA", 4},
        {3, "29", "02", "2028", 0, "", 0},
    };
    for (const auto &c : casi) {
        const QString giusti[6] = {"01", "12", "2026", "31", "01", "2027"};
        for (int n = 1; n <= 6; ++n)
            s->Txt[std::size_t(n)]->setText(giusti[n - 1]);
        const int primo = c.campo <= 3 ? 1 : 4;
        s->Txt[std::size_t(primo)]->setText(c.giorno);
        s->Txt[std::size_t(primo + 1)]->setText(c.mese);
        s->Txt[std::size_t(primo + 2)]->setText(c.anno);
        const std::size_t prima = box.boxes().size();
        if (c.errore) box.answer(vb::vbOK);
        lascia(*s, c.campo, s->Txt[8]);
        if (c.errore == 0) {
            EXPECT_EQ(box.boxes().size(), prima) << c.campo;
            EXPECT_EQ(QApplication::focusWidget(), s->Txt[8]);
            continue;
        }
        ASSERT_EQ(box.boxes().size(), prima + 1) << c.campo;
        EXPECT_EQ(box.lastBox().prompt, c.messaggio);
        EXPECT_TRUE(box.lastBox().title.endsWith(" -ERRORE N. " + QString::number(c.errore)))
            << box.lastBox().title.toStdString();
        EXPECT_EQ(box.lastBox().icon, vb::vbCritical);
        EXPECT_EQ(QApplication::focusWidget(), s->Txt[std::size_t(c.fuoco)]) << c.campo;
        // Put right before the focus moves on.
        s->Txt[std::size_t(primo)]->setText("01");
        s->Txt[std::size_t(primo + 1)]->setText("01");
        s->Txt[std::size_t(primo + 2)]->setText("2027");
    }
    s->reject();
}

// The stored appointment of client `cliente` at `data`: "state|intervention|note|reason|deleted",
// empty when there is none.
QString memorizzato(std::int32_t cliente, double data)
{
    dao::Cursor c = gDbVisite.openCursor(
        "SELECT ApStato, ApAzione, ApNote, ApCausa, ApDelete FROM Appuntamenti WHERE ApCliente = " +
        QString::number(cliente) + " AND abs(ApData - " + QString::number(data, 'f', 8) + ") < 0.0001");
    if (c.eof()) return {};
    QStringList r;
    for (int i = 0; i < 5; ++i)
        r << c.field(i).toString().trimmed();
    return r.join('|');
}

TEST_F(EleAppunGrigliaTest, IlPannelloNeiTreModi)
{
    // An appointment: its client locked, its moment and state, under or over its row.
    doppioClic(4, ModelloElencoAppuntamenti::DATA);
    ASSERT_TRUE(s->pctGest->isVisible());
    EXPECT_EQ(s->lbGesApp->text(), "VARIAZIONE DELL'APPUNTAMENTO");
    for (int n : {9, 10}) {
        EXPECT_FALSE(s->Txt[std::size_t(n)]->isEnabled()) << n;
        EXPECT_TRUE(s->Txt[std::size_t(n)]->font().bold()) << n;
    }
    EXPECT_EQ(s->Txt[9]->text(), "130");
    EXPECT_EQ(s->Txt[10]->text().trimmed(), "BIANCHI ANNA");
    const QStringList momento{s->Txt[11]->text(), s->Txt[12]->text(), s->Txt[13]->text(), s->Txt[14]->text(),
                              s->Txt[15]->text()};
    EXPECT_EQ(momento, (QStringList{"20", "12", "2026", "12", "00"}));
    EXPECT_EQ(s->lbGweek->text(), "Domenica");
    EXPECT_EQ(s->cmbStato->currentText().left(1), "A");
    EXPECT_EQ(s->Txt[16]->text(), "RV");
    EXPECT_FALSE(s->TDBGrid1->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), s->Txt[11]);
    QWidget *base = s->TDBGrid1->parentWidget();
    const QRect r = vista()->visualRect(s->modello()->index(4, 0));
    const int cima = vista()->viewport()->mapTo(base, r.topLeft()).y();
    EXPECT_TRUE(s->pctGest->y() >= cima + r.height() || s->pctGest->geometry().bottom() < cima)
        << s->pctGest->y() << " " << cima;
    s->cmdCli[0]->click();
    EXPECT_FALSE(s->pctGest->isVisible());
    EXPECT_TRUE(s->TDBGrid1->isEnabled());

    // A periodic visit: today at 08:00.
    doppioClic(0, ModelloElencoAppuntamenti::DATA);
    EXPECT_EQ(s->lbGesApp->text(), "DEFINIZIONE APPUNTAMENTO DI ASSISTENZA");
    EXPECT_EQ(s->Txt[9]->text(), "130");
    const QStringList oggi{s->Txt[11]->text(), s->Txt[12]->text(), s->Txt[13]->text(), s->Txt[14]->text(),
                           s->Txt[15]->text()};
    EXPECT_EQ(oggi, (QStringList{"11", "12", "2026", "08", "00"}));
    EXPECT_EQ(s->lbGweek->text(), "Venerdi'");
    s->cmdCli[0]->click();

    // A new one over all clients: the client boxes open and blank, the focus in the code.
    s->Mu_new->trigger();
    EXPECT_EQ(s->lbGesApp->text(), "INSERIMENTO DI UN NUOVO APPUNTAMENTO");
    for (int n : {9, 10}) {
        EXPECT_TRUE(s->Txt[std::size_t(n)]->isEnabled()) << n;
        EXPECT_FALSE(s->Txt[std::size_t(n)]->font().bold()) << n;
        EXPECT_TRUE(s->Txt[std::size_t(n)]->text().trimmed().isEmpty()) << n;
    }
    EXPECT_EQ(QApplication::focusWidget(), s->Txt[9]);
    s->cmdCli[0]->click();
}

TEST_F(EleAppunGrigliaTest, HomeVaAlPrimoCampoLiberoDelPannello)
{
    const auto home = [this](int da) {
        s->Txt[std::size_t(da)]->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
        QApplication::processEvents();
        return QApplication::focusWidget();
    };
    // A known client locks the client boxes: the day box.
    doppioClic(4, ModelloElencoAppuntamenti::DATA);
    ASSERT_TRUE(s->pctGest->isVisible());
    EXPECT_EQ(home(17), s->Txt[11]);
    s->cmdCli[0]->click();
    // A new appointment over all clients: the client code.
    s->Mu_new->trigger();
    EXPECT_EQ(home(14), s->Txt[9]);
    s->cmdCli[0]->click();
    // With the panel closed: the first period box.
    EXPECT_EQ(home(4), s->Txt[1]);
}

TEST_F(EleAppunGrigliaTest, FrecceEDataDelPannello)
{
    doppioClic(4, ModelloElencoAppuntamenti::DATA);
    const auto ora = [this] { return s->Txt[14]->text() + ":" + s->Txt[15]->text(); };
    s->imgUpOra[0]->click();
    EXPECT_EQ(ora(), "13:00");
    s->imgUpOra[1]->click();
    EXPECT_EQ(ora(), "13:30");
    s->imgDownOra[0]->click();
    EXPECT_EQ(ora(), "12:30");
    s->imgUp1A->click();
    EXPECT_EQ(s->Txt[11]->text() + "/" + s->Txt[12]->text() + "/" + s->Txt[13]->text(), "21/12/2026");
    EXPECT_EQ(s->lbGweek->text(), "Lunedi'");

    // The date picker left with F2 keeps the panel's date; a day picked is written.
    box.onModal("Datario", [](QDialog &) {
        gDataScelta = vb::Date(-1.0);
        return 0;
    });
    s->cmdDataA->click();
    EXPECT_EQ(s->Txt[11]->text() + "/" + s->Txt[12]->text(), "21/12");
    box.onModal("Datario", [](QDialog &) {
        gDataScelta = vb::Date(double(giorno(2, 1, 2027)));
        return 0;
    });
    s->cmdDataA->click();
    EXPECT_EQ(s->Txt[11]->text() + "/" + s->Txt[12]->text() + "/" + s->Txt[13]->text(), "02/01/2027");
    EXPECT_EQ(s->lbGweek->text(), "Sabato");
    s->cmdCli[0]->click();
}

TEST_F(EleAppunGrigliaTest, ErroriDelPannelloLoTengonoAperto)
{
    const double appuntamento = giorno(20, 12, 2026) + 0.5;
    doppioClic(4, ModelloElencoAppuntamenti::DATA);
    s->Txt[11]->setText("32");
    box.answer(vb::vbOK);
    lascia(*s, 11, s->Txt[14]);
    EXPECT_EQ(box.lastBox().prompt, "GIORNO APPUNTAMENTO ERRATO");
    EXPECT_TRUE(box.lastBox().title.endsWith(" -ERRORE N. 11"));
    EXPECT_EQ(QApplication::focusWidget(), s->Txt[11]);

    // The save stops at the first box in error and writes nothing.
    s->Txt[11]->setText("20");
    s->Txt[14]->setText("24");
    box.answer(vb::vbOK);
    s->cmdCli[1]->click();
    EXPECT_EQ(box.lastBox().prompt, "ORA APPUNTAMENTO ERRATA");
    EXPECT_TRUE(s->pctGest->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), s->Txt[14]);
    EXPECT_EQ(memorizzato(130, appuntamento), "A|RV|||N");
    s->cmdCli[0]->click();
}

// An appointment stored by another program with an intervention the catalogue does not hold: left
// as it is, it refuses none of the user's other changes, and stays as stored.
TEST_F(EleAppunGrigliaTest, UnInterventoMemorizzatoNonToccatoNonRifiutaLeAltreModifiche)
{
    const double appuntamento = giorno(20, 12, 2026) + 0.5;
    gDbVisite.execute("UPDATE Appuntamenti SET ApAzione = 'ZZ' WHERE ApCliente = 130 AND abs(ApData - " +
                      QString::number(appuntamento, 'f', 8) + ") < 0.0001");
    ASSERT_EQ(memorizzato(130, appuntamento), "A|ZZ|||N");
    s->CmdR[1]->click();
    int riga = -1;
    for (int i = 0; i < s->modello()->rowCount() && riga < 0; ++i)
        if (s->modello()->testo(i, ModelloElencoAppuntamenti::CODICE).trimmed() == "130" &&
            s->modello()->testo(i, ModelloElencoAppuntamenti::DATA).trimmed().startsWith("20/12/2026"))
            riga = i;
    ASSERT_GE(riga, 0) << righe().join(',').toStdString();
    doppioClic(riga, ModelloElencoAppuntamenti::DATA);
    ASSERT_EQ(s->lbGesApp->text(), "VARIAZIONE DELL'APPUNTAMENTO");
    ASSERT_EQ(s->Txt[16]->text().trimmed(), "ZZ");
    s->Txt[18]->setFocus();
    QApplication::processEvents();
    s->Txt[18]->setText("RINVIO");
    s->cmdCli[1]->click();
    QApplication::processEvents();
    EXPECT_FALSE(s->pctGest->isVisible());
    EXPECT_EQ(memorizzato(130, appuntamento), "A|ZZ||RINVIO|N");
}

// An appointment moved into 1900, the year of the periodic visits, or past the book's last day is
// refused as its year box is left and again by the save, which writes nothing.
TEST_F(EleAppunGrigliaTest, LAnnoDelleVisitePeriodicheNonEDiUnAppuntamento)
{
    const double appuntamento = giorno(20, 12, 2026) + 0.5;
    const long long prima = conta("SELECT COUNT(*) FROM Appuntamenti");
    for (const char *anno : {"1900", "2200"}) {
        SCOPED_TRACE(anno);
        doppioClic(4, ModelloElencoAppuntamenti::DATA);
        s->Txt[11]->setText("01");
        s->Txt[12]->setText("01");
        s->Txt[13]->setText(anno);
        box.answer(vb::vbOK);
        lascia(*s, 13, s->Txt[14]);
        EXPECT_EQ(box.lastBox().prompt,
                  "ANNO APPUNTAMENTO ERRATO: DAL 1901 AL 2199\n(IL 1900 E' DELLE VISITE PERIODICHE)");
        EXPECT_TRUE(box.lastBox().title.endsWith(" -ERRORE N. 19"));
        EXPECT_EQ(QApplication::focusWidget(), s->Txt[13]);
        box.answer(vb::vbOK);
        s->cmdCli[1]->click();
        EXPECT_TRUE(box.lastBox().title.endsWith(" -ERRORE N. 19"));
        EXPECT_TRUE(s->pctGest->isVisible());
        EXPECT_EQ(memorizzato(130, appuntamento), "A|RV|||N");
        EXPECT_EQ(conta("SELECT COUNT(*) FROM Appuntamenti"), prima);
        s->cmdCli[0]->click();
        EXPECT_FALSE(s->pctGest->isVisible());
    }
}

TEST_F(EleAppunGrigliaTest, IlSalvataggioSpostaLAppuntamentoColSuoMotivo)
{
    const double alle12 = giorno(20, 12, 2026) + 0.5;
    gDbVisite.execute("UPDATE Appuntamenti SET ApCausa = 'PORTAFOGLIO' WHERE ApCliente = 130 AND ApData = ?",
                      {alle12});
    doppioClic(4, ModelloElencoAppuntamenti::DATA);
    EXPECT_EQ(s->Txt[18]->text(), "PORTAFOGLIO");
    s->imgUpOra[0]->click();
    s->cmdCli[1]->click();
    EXPECT_FALSE(s->pctGest->isVisible());
    EXPECT_EQ(memorizzato(130, alle12), "");
    EXPECT_EQ(memorizzato(130, alle12 + 1.0 / 24), "A|RV|REVISIONE|PORTAFOGLIO|N");
    // Rebuilt: the row shows the new time.
    EXPECT_TRUE(righe().contains("130S"));
}

TEST_F(EleAppunGrigliaTest, UnSalvataggioSenzaCambioDiChiaveTieneLAnnoDellaVisita)
{
    // An appointment the planner generated from 160's December visit: both carry the year mark.
    const double alle10 = giorno(22, 12, 2026) + 10.0 / 24;
    libro.appuntamento(160, alle10, "RV");
    gDbVisite.execute("UPDATE Appuntamenti SET ApAnno = 26 WHERE ApCliente = 160 AND ApData > 3000");
    const auto anno = [](double data) {
        dao::Cursor c =
            gDbVisite.openCursor("SELECT ApAnno FROM Appuntamenti WHERE ApCliente = 160 AND abs(ApData - " +
                                 QString::number(data, 'f', 8) + ") < 0.0001");
        return c.eof() ? -1 : int(c.field(0).toLong());
    };
    const double modello = SerialeModello(12);
    ASSERT_EQ(anno(modello), 26);
    s->CmdR[1]->click();
    const int riga = int(righe().indexOf("160S"));
    ASSERT_GE(riga, 0) << righe().join(' ').toStdString();
    doppioClic(riga, ModelloElencoAppuntamenti::DATA);
    ASSERT_TRUE(s->pctGest->isVisible());
    s->Txt[18]->setText("SOLO LA CAUSA");
    s->cmdCli[1]->click();
    EXPECT_FALSE(s->pctGest->isVisible());
    EXPECT_EQ(memorizzato(160, alle10), "A|RV|REVISIONE|SOLO LA CAUSA|N");
    EXPECT_EQ(anno(alle10), 26) << "the same row, its year mark kept";

    // The planner's delete then gives the visit back for the year.
    ArchivioAppuntamenti archivio;
    ASSERT_TRUE(archivio.apri(gDbVisite, {}));
    const ChiaveAppuntamento chiave{160, alle10, "RV"};
    ASSERT_TRUE(
        archivio.seComeLetto(*archivio.trova(chiave), [&] { return EliminaAppuntamento(archivio, chiave); }));
    archivio.chiudi();
    EXPECT_EQ(memorizzato(160, alle10), "A|RV|REVISIONE|SOLO LA CAUSA|S");
    EXPECT_EQ(anno(modello), 0);
}

TEST_F(EleAppunGrigliaTest, IlRiquadroDegliInterventiRiempieLAzione)
{
    doppioClic(4, ModelloElencoAppuntamenti::DATA);
    s->Txt[16]->setText("");
    s->Txt[16]->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    testapp::premi(s->Txt[16], Qt::Key_F4);
    ASSERT_TRUE(s->pctAzioni->isVisible());
    EXPECT_TRUE(s->pctAzioni->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), s->TDBGrid2->splitView(0));
    ASSERT_EQ(s->TDBGrid2->model()->rowCount(), 1);
    QTableView *v = s->TDBGrid2->splitView(0);
    const QPoint p = v->visualRect(v->model()->index(0, 1)).center();
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, p);
    EXPECT_FALSE(s->pctAzioni->isVisible());
    EXPECT_EQ(s->Txt[16]->text(), "RV");
    EXPECT_EQ(s->Txt[17]->text(), "REVISIONE");
    EXPECT_EQ(QApplication::focusWidget(), s->Txt[18]);
    EXPECT_TRUE(s->pctGest->isEnabled());

    // The focus leaving the grid for "&INTERVENTI" keeps the pane; for "&USCITA" it goes.
    testapp::premi(s->Txt[16], Qt::Key_F4);
    ASSERT_TRUE(s->pctAzioni->isVisible());
    s->cmzAzioni[1]->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(s->pctAzioni->isVisible());
    s->TDBGrid2->splitView(0)->setFocus(Qt::MouseFocusReason);
    s->cmzAzioni[0]->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(s->pctAzioni->isVisible());

    // Enter on the grid's current row takes it as the double click does.
    s->Txt[16]->setText("");
    s->Txt[17]->setText("");
    testapp::premi(s->Txt[16], Qt::Key_F4);
    ASSERT_TRUE(s->pctAzioni->isVisible());
    QTest::keyClick(s->TDBGrid2->splitView(0), Qt::Key_Return);
    EXPECT_FALSE(s->pctAzioni->isVisible());
    EXPECT_EQ(s->Txt[16]->text(), "RV");
    EXPECT_EQ(s->Txt[17]->text(), "REVISIONE");
    // The pick wrote the intervention's description over the note the appointment holds: the
    // exit asks about it.
    box.answer(vb::vbYes);
    s->cmdCli[0]->click();
    EXPECT_EQ(box.lastBox().prompt, "I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?");
    EXPECT_FALSE(s->pctGest->isVisible());
}

TEST_F(EleAppunGrigliaTest, NuovoSenzaClienteVaAlClienteGenerico)
{
    s->Mu_new->trigger();
    s->Txt[9]->setText(" ");
    s->Txt[10]->setText(" ");
    lascia(*s, 10, s->Txt[11]);
    EXPECT_EQ(s->Txt[9]->text(), "999999999");
    s->Txt[14]->setText("");
    s->Txt[15]->setText("");
    s->cmbStato->setCurrentIndex(-1);
    s->Txt[17]->setText("TELEFONARE");
    const long giornoNuovo = GiornoDaTripla(s->Txt[11]->text(), s->Txt[12]->text(), s->Txt[13]->text());
    s->cmdCli[1]->click();
    EXPECT_FALSE(s->pctGest->isVisible());
    EXPECT_EQ(memorizzato(999999999, giornoNuovo + 8.0 / 24), "A|.|TELEFONARE||N");
}

// The same book opened for client 130 alone: its December visit and appointments, and 140, paired
// with it, brought in by the visit.
class EleAppunUnClienteTest : public EleAppunGrigliaTest
{
  protected:
    std::int32_t apertoPer() const override { return 130; }
};

TEST_F(EleAppunUnClienteTest, LaRigaDiUnAbbinatoNonCambiaIlClienteDellElenco)
{
    const QStringList di130{"130", "130S", "130S", "140A"};
    ASSERT_TRUE(s->unCliente());
    ASSERT_EQ(righe(), di130);
    const auto elencoDi130 = [&](const char *dopo) {
        s->CmdR[1]->click();
        EXPECT_EQ(righe(), di130) << dopo;
        EXPECT_EQ(s->Txt[7]->text(), "130") << dopo;
        EXPECT_FALSE(s->Txt[7]->isEnabled()) << dopo;
    };

    // The paired client's menu opens the panel on 140, its own client.
    premi(vista()->viewport(), cella(3, 4), Qt::RightButton);
    ASSERT_TRUE(s->MuA_Base->isVisible());
    s->MuA_Base->hide();
    s->MuA_Base->findChild<QAction *>("MuA_Imposta")->trigger();
    ASSERT_TRUE(s->pctGest->isVisible());
    EXPECT_EQ(s->Txt[9]->text(), "140");
    EXPECT_EQ(s->Txt[10]->text().trimmed(), "VERDI LUCA");
    s->cmdCli[0]->click();
    elencoDi130("the panel opened from the menu");

    // A double click on the row opens it too; its save stores 140's appointment, and the rebuilt
    // list is still 130's.
    doppioClic(3, ModelloElencoAppuntamenti::DATA);
    ASSERT_TRUE(s->pctGest->isVisible());
    EXPECT_EQ(s->lbGesApp->text(), "DEFINIZIONE APPUNTAMENTO DI ASSISTENZA");
    EXPECT_EQ(s->Txt[9]->text(), "140");
    s->Txt[17]->setText("VISITA ABBINATA");
    s->cmdCli[1]->click();
    EXPECT_FALSE(s->pctGest->isVisible());
    EXPECT_EQ(memorizzato(140, giorno(11, 12, 2026) + 8.0 / 24), "A|.|VISITA ABBINATA||N");
    EXPECT_EQ(memorizzato(130, giorno(11, 12, 2026) + 8.0 / 24), "");
    EXPECT_EQ(righe(), di130) << "rebuilt by the save";
    elencoDi130("the panel's save");

    // The paired client's situation reporting a change rebuilds 130's list; "&DATI" opens 130.
    box.onModal("SitCliente", [](QDialog &) {
        EXPECT_EQ(gCodCliente, 140);
        // The list lends no extract of his: the situation extracts him itself.
        EXPECT_LT(gProvenienza, 50);
        gDatiModificati = 1;
        return 0;
    });
    doppioClic(3, ModelloElencoAppuntamenti::CODICE);
    EXPECT_EQ(gDatiModificati, 0) << "rebuilt";
    EXPECT_EQ(righe(), di130);
    box.onModal("GesCliC", [](QDialog &) {
        EXPECT_EQ(gCodCliente, 130);
        return 0;
    });
    s->cmdAna->click();
    EXPECT_EQ(box.modalsShown().size(), 2u);
    elencoDi130("the paired client's situation");
}

namespace
{

// A note typed on the new appointment's panel goes by neither way out of the panel (its
// "&USCITA", F2) without the question, No the default: No keeps the panel and the note, Yes closes
// it and stores nothing. Nothing typed, nothing is asked.
TEST_F(EleAppunGrigliaTest, IlPannelloChiedePrimaDiLasciareIlDigitato)
{
    const struct {
        const char *nome;
        std::function<void(EleAppun &)> fai;
    } vie[] = {
        {"clic", [](EleAppun &s) { QTest::mouseClick(s.cmdCli[0], Qt::LeftButton); }},
        {"F2", [](EleAppun &s) { QTest::keyClick(s.Txt[17], Qt::Key_F2); }},
    };
    const long long prima = conta("SELECT COUNT(*) FROM Appuntamenti");
    for (const auto &via : vie) {
        SCOPED_TRACE(via.nome);
        s->Mu_new->trigger();
        QApplication::processEvents();
        ASSERT_TRUE(s->pctGest->isVisible());
        ASSERT_EQ(s->lbGesApp->text(), "INSERIMENTO DI UN NUOVO APPUNTAMENTO");
        s->Txt[17]->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        QTest::keyClicks(s->Txt[17], "richiamare");
        ASSERT_EQ(s->Txt[17]->text(), "RICHIAMARE");
        const std::size_t boxPrima = box.boxes().size();
        box.answer(forms::vbNo);
        via.fai(*s);
        QApplication::processEvents();
        ASSERT_EQ(box.boxes().size(), boxPrima + 1);
        EXPECT_EQ(box.lastBox().prompt, "I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?");
        EXPECT_EQ(box.lastBox().defaultButton, 2);
        EXPECT_TRUE(s->pctGest->isVisible());
        EXPECT_EQ(s->Txt[17]->text(), "RICHIAMARE");
        box.answer(forms::vbYes);
        via.fai(*s);
        QApplication::processEvents();
        EXPECT_EQ(box.boxes().size(), boxPrima + 2);
        EXPECT_FALSE(s->pctGest->isVisible());
        EXPECT_TRUE(s->isVisible());
        EXPECT_EQ(conta("SELECT COUNT(*) FROM Appuntamenti"), prima);
    }
    s->Mu_new->trigger();
    QApplication::processEvents();
    const std::size_t boxPrima = box.boxes().size();
    QTest::mouseClick(s->cmdCli[0], Qt::LeftButton);
    EXPECT_EQ(box.boxes().size(), boxPrima);
    EXPECT_FALSE(s->pctGest->isVisible());
}

// The panel's date moved with its up arrow or picked with ">" is the user's work: the panel's
// "&USCITA" asks; No keeps the panel and the date.
TEST_F(EleAppunGrigliaTest, LaDataDelPannelloCambiataConIBottoniChiedePrimaDiUscire)
{
    const auto data = [this] {
        return s->Txt[11]->text() + "/" + s->Txt[12]->text() + "/" + s->Txt[13]->text();
    };
    const struct {
        const char *nome;
        std::function<void()> cambia;
    } casi[] = {
        {"freccia", [this] { QTest::mouseClick(s->imgUp1A, Qt::LeftButton); }},
        {">",
         [this] {
             box.onModal("Datario", [](QDialog &) {
                 gDataScelta = vb::Date(double(giorno(2, 1, 2027)));
                 return 0;
             });
             QTest::mouseClick(s->cmdDataA, Qt::LeftButton);
         }},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        doppioClic(4, ModelloElencoAppuntamenti::DATA);
        ASSERT_TRUE(s->pctGest->isVisible());
        const QString prima = data();
        c.cambia();
        QApplication::processEvents();
        const QString cambiata = data();
        ASSERT_NE(cambiata, prima);
        const std::size_t boxPrima = box.boxes().size();
        box.answer(forms::vbNo);
        QTest::mouseClick(s->cmdCli[0], Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(box.boxes().size(), boxPrima + 1) << "the date left without a question";
        EXPECT_EQ(box.lastBox().prompt, "I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?");
        EXPECT_TRUE(s->pctGest->isVisible());
        EXPECT_EQ(data(), cambiata);
        box.answer(forms::vbYes);
        QTest::mouseClick(s->cmdCli[0], Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_FALSE(s->pctGest->isVisible());
    }
}

} // namespace

namespace
{

// A date the boxes refuse, typed and not left, then a control that builds the list pressed at
// once: the box's message, and nothing built, picked or moved. The day arrows too refuse it
// instead of starting from tomorrow.
TEST_F(EleAppunTest, UnaDataRifiutataFermaOgniAzioneDelFiltro)
{
    enum Azione { AggiornaClic, AggiornaTenuto, AggiornaLettera, Colore, Spunta, FrecciaSu, FrecciaGiu };
    const struct {
        const char *nome;
        Azione azione;
    } casi[] = {
        {"aggiorna, clic", AggiornaClic},
        {"aggiorna, tenuto", AggiornaTenuto},
        {"aggiorna, lettera", AggiornaLettera},
        {"colore", Colore},
        {"spunta", Spunta},
        {"freccia su", FrecciaSu},
        {"freccia giu'", FrecciaGiu},
    };
    // Listed by a build from the day a refused date reads as.
    libro.appuntamento(120, giorno(15, 6, 2020) + 0.5, "RV");
    gCodCliente = 0;
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        std::unique_ptr<EleAppun> s(static_cast<EleAppun *>(Schermi().crea(Schermo::EleAppun)));
        testapp::attiva(*s);
        s->CmdR[1]->click();
        ASSERT_EQ(nomi(*s), QStringList{"BIANCHI ANNA 20/12/2026 12:00"});
        s->Txt[1]->setText("31");
        s->Txt[2]->setText("02");
        s->Txt[3]->setFocus();
        QApplication::processEvents();
        s->Txt[3]->selectAll();
        QTest::keyClicks(s->Txt[3], "20");
        bool coloreChiesto = false;
        box.onModal("QColorDialog", [&](QDialog &) {
            coloreChiesto = true;
            return int(QDialog::Rejected);
        });
        const std::size_t prima = box.boxes().size();
        box.answer(vb::vbOK);
        switch (c.azione) {
        case AggiornaClic:
            QTest::mouseClick(s->CmdR[1], Qt::LeftButton);
            break;
        case AggiornaTenuto:
            QTest::mousePress(s->CmdR[1], Qt::LeftButton);
            for (int i = 0; i < 3; ++i)
                QApplication::processEvents();
            QTest::mouseRelease(s->CmdR[1], Qt::LeftButton);
            break;
        case AggiornaLettera:
            s->CmdR[1]->click();
            break;
        case Colore:
            QTest::mouseClick(s->cmdColor[2], Qt::LeftButton);
            break;
        case Spunta:
            QTest::mouseClick(s->chkQuali[3], Qt::LeftButton);
            break;
        case FrecciaSu:
            QTest::mouseClick(s->imgUp[0], Qt::LeftButton);
            break;
        case FrecciaGiu:
            QTest::mouseClick(s->imgDown[0], Qt::LeftButton);
            break;
        }
        QApplication::processEvents();
        QApplication::processEvents();
        ASSERT_EQ(box.boxes().size(), prima + 1);
        EXPECT_EQ(box.lastBox().prompt, "DATA INIZIALE ERRATA");
        EXPECT_EQ(QApplication::focusWidget(), s->Txt[1]);
        EXPECT_EQ(periodo(*s), "31/02/20-31/01/2027");
        EXPECT_EQ(nomi(*s), QStringList{"BIANCHI ANNA 20/12/2026 12:00"});
        EXPECT_TRUE(s->chkQuali[3]->isChecked());
        EXPECT_FALSE(coloreChiesto);
        s->reject();
    }
    // Blank boxes still start from today.
    std::unique_ptr<EleAppun> s(static_cast<EleAppun *>(Schermi().crea(Schermo::EleAppun)));
    testapp::attiva(*s);
    for (int n = 1; n <= 3; ++n)
        s->Txt[std::size_t(n)]->setText(" ");
    const std::size_t prima = box.boxes().size();
    s->imgUp[0]->click();
    EXPECT_EQ(box.boxes().size(), prima);
    EXPECT_EQ(periodo(*s), "12/12/2026-31/01/2027");
    s->reject();
}

} // namespace
