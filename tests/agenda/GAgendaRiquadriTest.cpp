// The planner's side panes as the user drives them: ticked and docked along the bottom, filled to
// the limit chosen, sorted by a press outside the rows, sized by the grip, closed with "X";
// "&Chiudili tutti" after its question; a periodic visit taken with "&Nuovo " and pasted into the
// day; the double clicks; a pane whose query fails.
#include "agenda/AmbienteAgenda.h"
#include "agenda/GAgenda.h"
#include "agenda/SchermiAgenda.h"
#include "agenda/engine/GrigliaAgenda.h"
#include "clients/GesCliC.h"
#include "clients/SchermiClienti.h"
#include "data/AmbienteDati.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "platform/forms/Twips.h"
#include "platform/grid/DataGrid.h"
#include "platform/vb/Date.h"
#include "platform/vb/Format.h"
#include "support/Eventi.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"
#include "ui/CampoData.h"
#include "ui/PannelloFlottante.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

using namespace nivaro;
using testdati::giorno;

namespace
{

using testagenda::kMartedi;

class GAgendaRiquadriTest : public testagenda::AmbienteAgenda
{
  protected:
    void SetUp() override
    {
        AmbienteAgenda::SetUp();
        ImpostaOrologio([] { return vb::Date(kMartedi + 20 / 24.0); });
        libro.cliente(120, "ROSSI MARIO");
        libro.cliente(130, "BIANCHI ANNA");
        libro.tipoIntervento("VIS", "VISITA", 255);
        libro.tipoIntervento("TEL", "TELEFONATA", 65280);
        // Open: Tuesday 10:00 (state A) and Monday 09:00 (suspended); Wednesday's comes later.
        libro.appuntamento(120, DataOraAppuntamento(kMartedi, 10, 0), "VIS", "A", "PRIMA VISITA");
        libro.appuntamento(130, DataOraAppuntamento(kMartedi - 1, 9, 0), "TEL", "S", "RICHIAMARE");
        libro.appuntamento(130, DataOraAppuntamento(kMartedi + 1, 9, 0), "VIS");
        // May's periodic visits: Rossi's still to take, Bianchi's taken in 2026.
        libro.modelloVisita(120, 5, "VIS");
        libro.modelloVisita(130, 5, "TEL", 26);
    }
    void apriSchermo()
    {
        AmbienteAgenda::apriSchermo();
        schermo->resize(1200, 800);
        QApplication::processEvents();
    }
    // A pane's column, rows in order.
    QStringList colonna(int riquadro, int c) const
    {
        const QAbstractItemModel *m = schermo->tdbgExtra[std::size_t(riquadro)]->model();
        QStringList t;
        for (int r = 0; r < m->rowCount(); ++r)
            t << m->index(r, c).data().toString().trimmed();
        return t;
    }
    // The stored appointments, each "client|dd/mm/yyyy
    // hh:mm|intervention|note|state|reason|year|duration|deleted".
    static QStringList righe()
    {
        QStringList t;
        dao::Cursor c = gDbVisite.openCursor(
            "SELECT ApCliente, ApData, ApAzione, ApNote, ApStato, ApCausa, ApAnno, ApDurata, ApDelete "
            "FROM Appuntamenti ORDER BY ApData, ApCliente");
        for (; !c.eof(); c.moveNext())
            t << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                     .arg(c.field(0).toString(),
                          vb::Format(vb::Date(c.field(1).toDouble()), "dd/mm/yyyy hh:nn"),
                          c.field(2).toString().trimmed(), c.field(3).toString().trimmed(),
                          c.field(4).toString(), c.field(5).toString().trimmed(), c.field(6).toString(),
                          c.field(7).toString(), c.field(8).toString());
        return t;
    }
    // A mouse event at a point of a view's viewport.
    static void mouse(QWidget *w, QEvent::Type tipo, QPoint p, Qt::MouseButton pulsante = Qt::LeftButton)
    {
        QMouseEvent e(tipo, p, w->mapToGlobal(p), pulsante,
                      tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(pulsante),
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
        QApplication::processEvents();
    }
    // A press (and a double click) on a row of a pane, or on a grid of the planner.
    static void premi(grid::DataGrid *g, int riga, int colonna, Qt::MouseButton pulsante = Qt::LeftButton,
                      bool doppio = false)
    {
        QTableView *v = g->splitView(colonna == 0 || g->splitCount() == 1 ? 0 : g->splitCount() - 1);
        const QPoint p = v->visualRect(v->model()->index(riga, colonna)).center();
        mouse(v->viewport(), QEvent::MouseButtonPress, p, pulsante);
        mouse(v->viewport(), QEvent::MouseButtonRelease, p, pulsante);
        if (doppio) mouse(v->viewport(), QEvent::MouseButtonDblClick, p, pulsante);
    }
    // A press on a pane below its last row, under a column.
    void premiSotto(int riquadro, int colonna, Qt::MouseButton pulsante)
    {
        QTableView *v = schermo->tdbgExtra[std::size_t(riquadro)]->splitView(0);
        const int x = v->columnViewportPosition(colonna) + v->columnWidth(colonna) / 2;
        const int y = v->model()->rowCount() > 0
                          ? v->visualRect(v->model()->index(v->model()->rowCount() - 1, 0)).bottom() + 8
                          : 8;
        ASSERT_LT(y, v->viewport()->height());
        mouse(v->viewport(), QEvent::MouseButtonPress, QPoint(x, y), pulsante);
    }
    void premiIntestazione(int riquadro, int colonna, Qt::MouseButton pulsante)
    {
        QHeaderView *h = schermo->tdbgExtra[std::size_t(riquadro)]->splitView(0)->horizontalHeader();
        const QPoint p(h->sectionViewportPosition(colonna) + h->sectionSize(colonna) / 2, h->height() / 2);
        mouse(h->viewport(), QEvent::MouseButtonPress, p, pulsante);
        mouse(h->viewport(), QEvent::MouseButtonRelease, p, pulsante);
    }
};

TEST_F(GAgendaRiquadriTest, SpuntatiAncoratiInBassoEOrdinati)
{
    apriSchermo();
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(schermo->pctExtra[std::size_t(i)]->isVisible()) << i;
        EXPECT_FALSE(schermo->chkQuali[std::size_t(i)]->isChecked()) << i;
    }
    EXPECT_TRUE(schermo->Option1[SospesiTutti]->isChecked());

    // The open appointments from "Tutti", by date, on the bottom edge.
    testapp::clicca(schermo->chkQuali[1]);
    QFrame *periodici = schermo->pctExtra[0], *sospesi = schermo->pctExtra[1];
    ASSERT_TRUE(sospesi->isVisible());
    EXPECT_EQ(sospesi->geometry().bottom(), schermo->height() - 1);
    EXPECT_EQ(schermo->lbTitExtra[1]->text(), "APPUNTAMENTI SOSPESI/SCADUTI");
    EXPECT_FALSE(schermo->cmdClosAll->isVisible());
    EXPECT_EQ(colonna(1, SosCodice), (QStringList{"130", "120", "130"}));
    EXPECT_EQ(colonna(1, SosNote), (QStringList{"RICHIAMARE", "PRIMA VISITA", ""}));
    EXPECT_EQ(colonna(1, SosData)[1], "12/05/2026 10:00:00");

    // The periodic pane above it, by name; May's title; the visit taken in 2026 left out.
    testapp::clicca(schermo->chkQuali[0]);
    ASSERT_TRUE(periodici->isVisible());
    EXPECT_EQ(periodici->geometry().bottom() + 1, sospesi->geometry().top());
    EXPECT_EQ(schermo->lbTitExtra[0]->text(), QString(23, ' ') + "APPUNTAMENTI PERIODICI DI MAGGIO");
    EXPECT_EQ(colonna(0, PerNome), QStringList{"ROSSI MARIO"});
    EXPECT_EQ(colonna(0, PerNote), QStringList{"VISITA"});
    EXPECT_EQ(colonna(0, PerData), QStringList{"01/05/1900"});
    EXPECT_EQ(schermo->ordineRiquadri().colonna, PerNome);

    // Sorting: the right button below the rows descends, the heading with the left ascends; the
    // code column keeps the rows as the database gives them.
    premiSotto(1, SosNome, Qt::RightButton);
    EXPECT_EQ(colonna(1, SosCodice), (QStringList{"120", "130", "130"}));
    premiIntestazione(1, SosData, Qt::LeftButton);
    EXPECT_EQ(colonna(1, SosCodice), (QStringList{"130", "120", "130"}));
    premiIntestazione(1, SosCodice, Qt::RightButton);
    EXPECT_EQ(schermo->ordineRiquadri().colonna, SosCodice);
    QStringList codici = colonna(1, SosCodice);
    codici.sort();
    EXPECT_EQ(codici, (QStringList{"120", "130", "130"}));
    EXPECT_TRUE(dialoghi.boxes().empty());

    // "ad OGGI" stops at today's end; "alla Data" at the shown day, which the week's cells move.
    testapp::clicca(schermo->Option1[SospesiAdOggi]);
    EXPECT_EQ(colonna(1, SosCodice).size(), 2);
    EXPECT_FALSE(schermo->cmdClosAll->isVisible());
    testapp::clicca(schermo->Option1[SospesiAllaData]);
    EXPECT_TRUE(schermo->cmdClosAll->isVisible());
    EXPECT_EQ(colonna(1, SosCodice).size(), 2);
    premi(schermo->tdbgWeek, 1, 3);
    EXPECT_EQ(dataMostrata(), "13/05/2026");
    EXPECT_EQ(colonna(1, SosCodice).size(), 3);
    premi(schermo->tdbgWeek, 1, 1);
    EXPECT_EQ(colonna(1, SosCodice), QStringList{"130"});

    // The pointer over a pane brings it in front of the other, still under the appointment panel.
    const auto davanti = [this](QObject *sopra, QObject *sotto) {
        const QObjectList &figli = schermo->children();
        return figli.indexOf(sopra) > figli.indexOf(sotto);
    };
    for (int i : {0, 1, 0}) {
        QEvent entra(QEvent::Enter);
        QApplication::sendEvent(schermo->tdbgExtra[std::size_t(i)]->splitView(0)->viewport(), &entra);
        EXPECT_TRUE(davanti(schermo->pctExtra[std::size_t(i)], schermo->pctExtra[std::size_t(1 - i)])) << i;
        EXPECT_TRUE(davanti(schermo->pctGest, schermo->pctExtra[std::size_t(i)])) << i;
    }

    // "X" clears the tick; the periodic pane goes down to the bottom edge.
    testapp::clicca(schermo->cmdClose[1]);
    EXPECT_FALSE(schermo->chkQuali[1]->isChecked());
    EXPECT_FALSE(sospesi->isVisible());
    EXPECT_EQ(periodici->geometry().bottom(), schermo->height() - 1);
}

TEST_F(GAgendaRiquadriTest, LaManigliaNonScendeSottoIlMinimo)
{
    apriSchermo();
    testapp::clicca(schermo->chkQuali[0]);
    QFrame *p = schermo->pctExtra[0];
    QLabel *presa = schermo->lbSize[0];
    const int prima = p->height();
    const int minimo = forms::twipsToPixels(2100, schermo.get());
    const QPoint centro = presa->rect().center();
    // Dragged up past the minimum: the pane keeps its height.
    mouse(presa, QEvent::MouseButtonPress, centro);
    mouse(presa, QEvent::MouseMove, centro - QPoint(0, prima - minimo + 20));
    EXPECT_EQ(p->height(), prima);
    // Dragged down by 60 pixels: taller, and docked on the bottom edge again when released.
    mouse(presa, QEvent::MouseMove, centro + QPoint(0, 60));
    mouse(presa, QEvent::MouseButtonRelease, centro + QPoint(0, 60));
    EXPECT_NEAR(p->height(), prima + 60, 2);
    EXPECT_EQ(p->geometry().bottom(), schermo->height() - 1);
    // A move with the button up sizes nothing.
    mouse(presa, QEvent::MouseMove, centro + QPoint(0, 100));
    EXPECT_NEAR(p->height(), prima + 60, 2);

    // Its title drags it; ticked again, it is docked again.
    const QPoint posizione = p->pos();
    QLabel *titolo = schermo->lbTitExtra[0];
    mouse(titolo, QEvent::MouseButtonPress, QPoint(10, 5));
    mouse(titolo, QEvent::MouseMove, QPoint(40, 25));
    mouse(titolo, QEvent::MouseButtonRelease, QPoint(40, 25));
    EXPECT_EQ(p->pos(), posizione + QPoint(30, 20));
    testapp::clicca(schermo->chkQuali[0]);
    testapp::clicca(schermo->chkQuali[0]);
    EXPECT_EQ(p->pos(), posizione);
}

TEST_F(GAgendaRiquadriTest, ChiudiliTuttiDopoLaDomandaTuttoONiente)
{
    apriSchermo();
    testapp::clicca(schermo->cmdWekDay);
    testapp::clicca(schermo->chkQuali[1]);
    testapp::clicca(schermo->Option1[SospesiAllaData]);
    ASSERT_EQ(colonna(1, SosCodice), (QStringList{"130", "120"}));
    const QStringList prima = righe();

    // No is the default and closes nothing; a failure closes nothing and says why.
    dialoghi.answer(forms::vbNo);
    testapp::clicca(schermo->cmdClosAll);
    ASSERT_EQ(dialoghi.boxes().size(), 1u);
    EXPECT_EQ(dialoghi.boxes()[0].prompt,
              "Confermi la chiusura di tutti gli appuntamenti\n alla data  12/05/2026");
    EXPECT_EQ(dialoghi.boxes()[0].title, "CHIUSURA APPUNTAMENTI");
    EXPECT_EQ(dialoghi.boxes()[0].defaultButton, 2);
    EXPECT_EQ(righe(), prima);
    gDbVisite.execute("CREATE TRIGGER guasto BEFORE UPDATE ON Appuntamenti WHEN NEW.ApCliente = 120 BEGIN "
                      "SELECT RAISE(ABORT, 'disco pieno'); END");
    dialoghi.answer(forms::vbYes);
    dialoghi.answer(forms::vbOK);
    testapp::clicca(schermo->cmdClosAll);
    ASSERT_EQ(dialoghi.boxes().size(), 3u);
    EXPECT_TRUE(dialoghi.boxes()[2].prompt.contains("disco pieno")) << dialoghi.boxes()[2].prompt;
    EXPECT_EQ(righe(), prima);
    EXPECT_EQ(colonna(1, SosCodice).size(), 2);

    gDbVisite.execute("DROP TRIGGER guasto");
    dialoghi.answer(forms::vbYes);
    testapp::clicca(schermo->cmdClosAll);
    // Closed: out of the pane, "C" in the day; Wednesday's, beyond the limit, stays open.
    EXPECT_TRUE(colonna(1, SosCodice).isEmpty());
    EXPECT_EQ(righe(),
              (QStringList{"120|01/05/1900 00:00|VIS||A||0|0|N", "130|01/05/1900 00:00|TEL||A||26|0|N",
                           "130|11/05/2026 09:00|TEL|RICHIAMARE|C||0|0|N",
                           "120|12/05/2026 10:00|VIS|PRIMA VISITA|C||0|0|N",
                           "130|13/05/2026 09:00|VIS||A||0|0|N"}));
    EXPECT_EQ(schermo->matriceGiorno().at(5, GioStato).toString(), "C");
    EXPECT_EQ(gDatiModificati, 1);
}

TEST_F(GAgendaRiquadriTest, VisitaPeriodicaPresaEIncollataNelGiorno)
{
    gDbVisite.execute("UPDATE Appuntamenti SET ApDurata = 1 WHERE ApCliente = 120 AND ApData < 400");
    apriSchermo();
    testapp::clicca(schermo->cmdWekDay);
    testapp::clicca(schermo->chkQuali[0]);
    ASSERT_EQ(colonna(0, PerNome), QStringList{"ROSSI MARIO"});

    // The row pressed with the right button: the proposal and the "Extra" menu.
    premi(schermo->tdbgExtra[0], 0, PerNome, Qt::RightButton);
    EXPECT_TRUE(schermo->MuA_Extra->isVisible());
    schermo->MuA_Extra->hide();
    QStringList voci;
    for (QAction *a : schermo->MuA_Extra->actions())
        if (!a->isSeparator()) voci << a->text();
    EXPECT_EQ(voci, (QStringList{"&Nuovo ", "&Memorizza data", "Chiudi Menu"}));
    const Appuntamento &tenuto = schermo->appuntamentoCorrente().dati;
    EXPECT_EQ(tenuto.cliente, 120);
    EXPECT_EQ(tenuto.data, SerialeModello(5));
    EXPECT_EQ(tenuto.note, "VISITA");
    EXPECT_EQ(tenuto.causa, "DA VISITE PERIODICHE");
    EXPECT_EQ(tenuto.durata, 1);

    // The pressed row is marked while the pane has the focus only.
    QTableView *vista = schermo->tdbgExtra[0]->splitView(0);
    vista->setFocus();
    EXPECT_EQ(vista->selectionModel()->selectedRows().size(), 1);
    schermo->tdbgAgenda->splitView(1)->setFocus();
    EXPECT_TRUE(vista->selectionModel()->selectedRows().isEmpty());
    // "&Memorizza data" of this menu remembers the shown day.
    schermo->MuA_ExtraMemorizza->trigger();
    EXPECT_EQ(schermo->cmbDate->currentText(), "12/05/2026");
    EXPECT_EQ(schermo->appuntamentoCorrente().dati.cliente, 120);

    schermo->MuA_Nuovo->trigger();
    EXPECT_EQ(schermo->modoIncolla(), 2);
    EXPECT_TRUE(schermo->lbModo->isVisible());
    EXPECT_EQ(schermo->lbModo->text(), "Genera");
    EXPECT_EQ(schermo->lbCut->text(), "MAGGIO - ROSSI MARIO - VISITA");
    EXPECT_EQ(schermo->lbCut->palette().color(QPalette::Window), QColor(255, 255, 192));

    // Pasted at 11:00: the appointment of the year, the template marked, the pane emptied.
    premi(schermo->tdbgAgenda, 6, GioNome, Qt::RightButton);
    schermo->MuA_Base->hide();
    schermo->MuA_Incolla->trigger();
    EXPECT_EQ(schermo->modoIncolla(), 0);
    EXPECT_FALSE(schermo->lbModo->isVisible());
    const QStringList dopo = righe();
    EXPECT_EQ(dopo[0], "120|01/05/1900 00:00|VIS||A||26|1|N");
    EXPECT_TRUE(dopo.contains("120|12/05/2026 11:00|VIS|VISITA|A|DA VISITE PERIODICHE|26|1|N"))
        << dopo.join('\n');
    EXPECT_TRUE(colonna(0, PerNome).isEmpty());
    EXPECT_EQ(schermo->matriceGiorno().at(7, GioNome).toString().trimmed(), "ROSSI MARIO");

    // Deleted, it gives the visit back to the pane; its own row stays marked.
    premi(schermo->tdbgAgenda, 6, GioNome);
    dialoghi.answer(forms::vbYes);
    schermo->MuA_Elimina->trigger();
    EXPECT_EQ(colonna(0, PerNome), QStringList{"ROSSI MARIO"});
    EXPECT_EQ(righe()[0], "120|01/05/1900 00:00|VIS||A||0|1|N");
    EXPECT_TRUE(righe().contains("120|12/05/2026 11:00|VIS|VISITA|A|DA VISITE PERIODICHE|26|1|S"));

    // Nothing held but a proposal: "&Nuovo " needs a periodic row, and the close writes nothing.
    const QStringList memorizzato = righe();
    schermo->MuA_Nuovo->trigger();
    EXPECT_EQ(schermo->modoIncolla(), 0);
    premi(schermo->tdbgExtra[0], 0, PerNome);
    schermo->close();
    QApplication::processEvents();
    schermo.reset();
    EXPECT_EQ(righe(), memorizzato);
}

// The user deletes the month's periodic visits in the record opened from the pane: back on the
// planner the pane shows the month again, and the visit held from it is gone by the user's own
// hand, said without naming another operator.
TEST_F(GAgendaRiquadriTest, VisiteDelMeseCancellateNellaSchedaApertaDalRiquadro)
{
    RegistraSchermiClienti();
    apriSchermo();
    testapp::clicca(schermo->chkQuali[0]);
    ASSERT_EQ(colonna(0, PerNome), QStringList{"ROSSI MARIO"});
    dialoghi.onModal("GesCliC", [this](QDialog &d) {
        auto &scheda = static_cast<GesCliC &>(d);
        scheda.show();
        QApplication::processEvents();
        EXPECT_TRUE(scheda.mesePianificato(5));
        dialoghi.answer(forms::vbYes);
        QTest::mouseClick(scheda.Txt[42], Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_FALSE(scheda.mesePianificato(5));
        return 0;
    });
    premi(schermo->tdbgExtra[0], 0, PerNome, Qt::LeftButton, true);
    ASSERT_EQ(dialoghi.modalsShown().size(), 1u);
    ASSERT_EQ(dialoghi.boxes().size(), 1u);
    EXPECT_EQ(dialoghi.lastBox().prompt,
              "ESISTONO DELLE VISITE PROGRAMMATE PER MAGGIO\nCANCELLO LE VISITE PERIODICHE DEL MESE?");
    EXPECT_TRUE(colonna(0, PerNome).isEmpty()) << "the pane shows the month as it is now";

    // The visit held before the record opened: taken, it is gone, and nothing is written.
    ASSERT_EQ(schermo->appuntamentoCorrente().dati.cliente, 120);
    const QStringList prima = righe();
    dialoghi.answer(forms::vbOK);
    schermo->MuA_Nuovo->trigger();
    ASSERT_EQ(dialoghi.boxes().size(), 2u);
    EXPECT_EQ(dialoghi.lastBox().prompt, "L'APPUNTAMENTO E' STATO CANCELLATO\nNESSUNA MODIFICA SALVATA");
    EXPECT_EQ(schermo->modoIncolla(), 0);
    EXPECT_EQ(righe(), prima);
}

TEST_F(GAgendaRiquadriTest, DoppiClicColoriEInterrogazioneFallita)
{
    apriSchermo();
    testapp::clicca(schermo->chkQuali[0]);
    testapp::clicca(schermo->chkQuali[1]);

    // Rows in the intervention's or the state's colour; the default state written white.
    const QAbstractItemModel *p = schermo->tdbgExtra[0]->model();
    const QAbstractItemModel *s = schermo->tdbgExtra[1]->model();
    const auto fore = [](const QAbstractItemModel *m, int r, int c) {
        return m->index(r, c).data(Qt::ForegroundRole).value<QColor>();
    };
    EXPECT_EQ(fore(p, 0, PerNome), QColor(255, 0, 0));
    EXPECT_EQ(fore(s, 0, SosNome), QColor(255, 128, 0)); // "S", 33023
    EXPECT_EQ(fore(s, 1, SosNome), QColor(0, 0, 0));
    EXPECT_EQ(fore(s, 1, SosStato), QColor(Qt::white));
    EXPECT_EQ(fore(s, 0, SosStato), QColor(255, 128, 0));

    // A periodic row opens its client's record; an open appointment moves the planner to it.
    dialoghi.onModal("GesCliC", [](QDialog &) {
        EXPECT_EQ(gCodCliente, 120);
        return 0;
    });
    premi(schermo->tdbgExtra[0], 0, PerNome, Qt::LeftButton, true);
    EXPECT_EQ(dialoghi.modalsShown().size(), 1u);
    premi(schermo->tdbgExtra[1], 0, SosNome, Qt::LeftButton, true);
    EXPECT_EQ(dataMostrata(), "11/05/2026");
    EXPECT_EQ(schermo->cmbOre->currentText(), "09:00");

    // A query that fails: its message, the pane still there and filled again afterwards.
    gDbDati.execute("ALTER TABLE tabStatiApp RENAME TO tabStatiAppVia");
    dialoghi.answer(forms::vbOK);
    testapp::clicca(schermo->Option1[SospesiAdOggi]);
    ASSERT_EQ(dialoghi.boxes().size(), 1u);
    EXPECT_EQ(dialoghi.boxes()[0].title, "ERRORE");
    EXPECT_TRUE(schermo->pctExtra[1]->isVisible());
    gDbDati.execute("ALTER TABLE tabStatiAppVia RENAME TO tabStatiApp");
    testapp::clicca(schermo->Option1[SospesiAllaData]);
    EXPECT_EQ(colonna(1, SosCodice), QStringList{"130"});
}

TEST_F(GAgendaRiquadriTest, MeseVuotoVuolDireIlMeseCorrente)
{
    libro.modelloVisita(130, 6, "VIS");
    ImpostaOrologio([] { return vb::Date(double(giorno(3, 6, 2026))); });
    apriSchermo();
    testapp::clicca(schermo->chkQuali[0]);
    ASSERT_EQ(colonna(0, PerNome), QStringList{"ROSSI MARIO"});
    // With the month box blank the pane shows June's visits, and a row holds June's template.
    schermo->dataMostrata->mese()->setText("");
    schermo->CaricaRiquadro(RiquadroPeriodici);
    EXPECT_TRUE(schermo->lbTitExtra[0]->text().endsWith("DI GIUGNO")) << schermo->lbTitExtra[0]->text();
    ASSERT_EQ(colonna(0, PerNome), QStringList{"BIANCHI ANNA"});
    premi(schermo->tdbgExtra[0], 0, PerNome);
    EXPECT_EQ(schermo->appuntamentoCorrente().dati.data, SerialeModello(6));
    EXPECT_EQ(schermo->appuntamentoCorrente().dati.cliente, 130);
}

TEST_F(GAgendaRiquadriTest, UnaVisitaPremutaNonApreIlSuoModelloNelPannello)
{
    apriSchermo();
    testapp::clicca(schermo->chkQuali[0]);
    const QStringList memorizzato = righe();
    premi(schermo->tdbgExtra[0], 0, PerNome);
    ASSERT_EQ(schermo->appuntamentoCorrente().dati.cliente, 120);
    // The week's hours column: a new appointment at the hour of the list, not the template of 1900.
    premi(schermo->tdbgWeek, 4, 0, Qt::LeftButton, true);
    ASSERT_TRUE(schermo->pctGest->isVisible());
    EXPECT_TRUE(schermo->lbTitGest->text().contains("12/05/26")) << schermo->lbTitGest->text();
    EXPECT_EQ(schermo->Txt[6]->text().trimmed(), "");
    testapp::clicca(schermo->cmdCli[1]);
    EXPECT_EQ(righe(), memorizzato);
}

TEST_F(GAgendaRiquadriTest, UnaVisitaPremutaNonPrendeIlPostoDiUnoSpostamento)
{
    apriSchermo();
    testapp::clicca(schermo->chkQuali[0]);
    // Tuesday 10:00 held for a move, then a periodic row pressed: the move stays held, and the
    // close gives the row its state back.
    premi(schermo->tdbgWeek, 4, 2);
    schermo->MuA_Sposta->trigger();
    ASSERT_TRUE(righe().contains("120|12/05/2026 10:00|VIS|PRIMA VISITA|#||0|0|N"));
    premi(schermo->tdbgExtra[0], 0, PerNome, Qt::RightButton);
    schermo->MuA_Extra->hide();
    schermo->MuA_Nuovo->trigger();
    EXPECT_EQ(schermo->lbModo->text(), "Sposta");
    EXPECT_EQ(schermo->appuntamentoCorrente().dati.cliente, 120);
    EXPECT_EQ(OraDi(schermo->appuntamentoCorrente().dati.data), "10:00");
    schermo->close();
    QApplication::processEvents();
    schermo.reset();
    EXPECT_TRUE(righe().contains("120|12/05/2026 10:00|VIS|PRIMA VISITA|A||0|0|N"));
}

} // namespace
