// Every screen of the program, and every floating panel on it, both ways. One box at a time typed
// into, or written by the program after the user's own action there (as a pick does), and then
// left with F2, it asks before the text goes ("I DATI DIGITATI NON SONO STATI CONFERMATI: LI
// ABBANDONI?"), unless the box only searches or filters (declared so, or a client box of the
// gate). Left with nothing typed, after a control that only searches, filters or chooses a view
// was changed, or after a confirm, restore, copy or pairing went through, it asks nothing.
#include "ui/DatiDigitati.h"
#include "app/CaselleDelRecord.h"
#include "app/SchermiProgramma.h"
#include "app/SchermiSulLibro.h"
#include "app/TuttiGliSchermi.h"
#include "common/Globali.h"
#include "common/Processo.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "platform/forms/Dialogs.h"
#include "platform/grid/TextGrid.h"
#include "situation/SitCliente.h"
#include "support/Eventi.h"
#include "support/FakeLauncher.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"
#include "ui/CancelloCliente.h"
#include "ui/CaselleCliente.h"
#include "ui/ChiudiProgramma.h"
#include "ui/GlobaliSchermo.h"
#include "ui/PannelloFlottante.h"
#include "ui/PassaggioProdotti.h"
#include "ui/RegistroSchermi.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <memory>

using namespace nivaro;

namespace
{

using testapp::Cambia;
using testapp::Caselle;
using testapp::ChiudiIlResto;
using testapp::Digita;
using testapp::GiaAperte;
using testapp::kDomanda;
using testapp::PannelloFlottanteDi;
using testapp::Risposte;
using testapp::SoloPerCercare;
using testapp::Testo;

// The controls of `dentro` the user can change now that only search, filter or choose a view: those
// declared so, the client boxes, and on a screen with client boxes its checks, radios and lists.
QList<QWidget *> Filtri(Schermata &s, QWidget &dentro)
{
    QList<QWidget *> filtri;
    const bool schermoCliente = CasellaCodiceCliente(s) != nullptr;
    for (QWidget *w : dentro.findChildren<QWidget *>()) {
        if (!w->isVisibleTo(&s) || !w->isEnabled() || w->window() != &s) continue;
        const auto *box = qobject_cast<QLineEdit *>(w);
        const auto *lista = qobject_cast<QComboBox *>(w);
        const auto *scelta = qobject_cast<QAbstractButton *>(w);
        const bool casella = box && Caselle(s, dentro).contains(w);
        const bool cambiaScelta = (lista && lista->count() > 1) || qobject_cast<QCheckBox *>(w) ||
                                  (qobject_cast<QRadioButton *>(w) && !scelta->isChecked());
        if (!casella && !cambiaScelta) continue;
        if (!SoloPerCercare(s, w) && !(cambiaScelta && schermoCliente && !PannelloFlottanteDi(w, s)))
            continue;
        filtri << w;
    }
    return filtri;
}

// The program writes into the box after the user's own action on it (a press of the mouse there),
// as a pick through F4, a date button or a colour does; false when the box takes no text.
bool ScriveIlProgramma(QWidget *box)
{
    testapp::clicca(box);
    QApplication::processEvents();
    if (QApplication::focusWidget() != box) return false;
    const QString prima = Testo(box);
    if (auto *l = qobject_cast<QLineEdit *>(box)) {
        // What the box's own checks let in: a digit, else a letter.
        for (const QString &c : {QStringLiteral("1"), QStringLiteral("A")}) {
            QString nuovo = l->maxLength() > prima.size() ? prima + c : c + prima.left(l->maxLength() - 1);
            if (nuovo == prima) nuovo = prima.left(prima.size() - 1) + (c == QLatin1String("1") ? "2" : "B");
            l->setText(nuovo);
            if (l->hasAcceptableInput() && l->text() != prima) return true;
        }
        l->setText(prima);
        return false;
    }
    if (auto *righe = qobject_cast<QPlainTextEdit *>(box)) righe->setPlainText(prima + QStringLiteral("A"));
    if (auto *testo = qobject_cast<QTextEdit *>(box)) testo->setPlainText(prima + QStringLiteral("A"));
    return Testo(box) != prima;
}

// The buttons of `dentro` whose action keeps the record: a confirm, a restore, a copy, a pairing.
QList<QAbstractButton *> Conservano(Schermata &s, QWidget &dentro, bool pannello)
{
    static const QStringList kTesti = {QStringLiteral("&CONFERMA"), QStringLiteral("&RIPRISTINA"),
                                       QStringLiteral("&DUPLICA"), QStringLiteral("&ABBINA"),
                                       QStringLiteral("&GRUPPO")};
    QList<QAbstractButton *> bottoni;
    for (QAbstractButton *b : dentro.findChildren<QAbstractButton *>()) {
        if (!b->isVisibleTo(&s) || !b->isEnabled() || b->window() != &s) continue;
        if (!pannello && PannelloFlottanteDi(b, s)) continue;
        if (kTesti.contains(b->text())) bottoni << b;
    }
    return bottoni;
}

// The action did not go through: it said something was wrong, or asked and was told no.
bool Fermata(const QList<forms::MessageBoxInfo> &boxes)
{
    for (const forms::MessageBoxInfo &b : boxes) {
        if (b.icon == forms::vbCritical || b.icon == forms::vbExclamation) return true;
        if ((b.buttons & 0xF) != forms::vbOKOnly) return true;
    }
    return false;
}

// A list-like control of `dentro` the user picks rows in: an item view (a table, a list, a tree, a
// split of the data grid; one per model) or a text grid, shown, with at least one row.
QList<QWidget *> Liste(Schermata &s, QWidget &dentro, bool pannello)
{
    QList<QWidget *> liste;
    QSet<const QObject *> modelli;
    for (QWidget *w : dentro.findChildren<QWidget *>()) {
        if (!w->isVisibleTo(&s) || !w->isEnabled() || w->window() != &s) continue;
        if (!pannello && PannelloFlottanteDi(w, s)) continue;
        if (auto *vista = qobject_cast<QAbstractItemView *>(w)) {
            if (qobject_cast<QHeaderView *>(vista)) continue;
            const QAbstractItemModel *m = vista->model();
            if (!m || m->rowCount(vista->rootIndex()) == 0 || modelli.contains(m)) continue;
            modelli.insert(m);
            liste << w;
        } else if (auto *g = qobject_cast<grid::TextGrid *>(w)) {
            if (g->Rows() > g->FixedRows()) liste << w;
        }
    }
    return liste;
}

int RigheDi(const QWidget *lista)
{
    if (const auto *vista = qobject_cast<const QAbstractItemView *>(lista))
        return vista->model()->rowCount(vista->rootIndex());
    const auto *g = static_cast<const grid::TextGrid *>(lista);
    return g->Rows() - g->FixedRows();
}

// The middle of the first cell shown of the list's `riga` (counted from its first row under the
// headings), scrolled into view, in the viewport's pixels; null when the row shows no cell.
QPoint CentroRiga(QWidget *lista, int riga)
{
    if (auto *vista = qobject_cast<QAbstractItemView *>(lista)) {
        const QAbstractItemModel *m = vista->model();
        for (int c = 0; c < m->columnCount(vista->rootIndex()); ++c) {
            const QModelIndex i = m->index(riga, c, vista->rootIndex());
            if (auto *t = qobject_cast<QTableView *>(vista); t && t->isColumnHidden(c)) continue;
            vista->scrollTo(i);
            const QRect r = vista->visualRect(i);
            if (!r.isEmpty() && vista->viewport()->rect().contains(r.center())) return r.center();
        }
        return {};
    }
    auto *g = static_cast<grid::TextGrid *>(lista);
    for (int c = g->FixedCols(); c < g->Cols(); ++c) {
        if (g->ColWidth(c) < 2) continue;
        g->ensureVisible(g->FixedRows() + riga, c);
        const QRect r = g->cellRect(g->FixedRows() + riga, c);
        if (!r.isEmpty()) return r.center();
    }
    return {};
}

QWidget *AreaDi(QWidget *lista)
{
    return static_cast<QAbstractScrollArea *>(lista)->viewport();
}

void Mouse(QWidget *area, QEvent::Type tipo, QPoint punto)
{
    QMouseEvent e(tipo, QPointF(punto), area->mapToGlobal(QPointF(punto)), Qt::LeftButton,
                  tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &e);
    QApplication::processEvents();
}

// What the user does first so that the screen's lists fill: nothing; the client typed into the
// client box and the box left; the search box the screen opens on left as it is; the first list
// that chooses what the screen shows moved on by one entry.
enum class Prima { Niente, Cliente, Ricerca, Vista };

// False when the screen has no such step.
bool Prepara(Schermata &s, Prima prima)
{
    if (prima == Prima::Niente) return true;
    if (prima == Prima::Vista) {
        for (QWidget *w : Filtri(s, s))
            if (qobject_cast<QComboBox *>(w) && !PannelloFlottanteDi(w, s)) return Cambia(w);
        return false;
    }
    QLineEdit *box = nullptr;
    if (prima == Prima::Cliente) {
        box = CasellaCodiceCliente(s);
        if (!box || !box->isVisible() || !box->isEnabled() || box->isReadOnly()) return false;
        box->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("200"));
    } else {
        box = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        if (!box || box->window() != &s || box == CasellaCodiceCliente(s) || !SoloPerCercare(s, box))
            return false;
    }
    QTest::keyClick(box, Qt::Key_Tab);
    QApplication::processEvents();
    return true;
}

// How the user moves onto a row of a list.
enum class Mossa { Clic, DoppioClic, FrecciaGiu };

const char *NomeMossa(Mossa m)
{
    switch (m) {
    case Mossa::Clic:
        return "click";
    case Mossa::DoppioClic:
        return "double click";
    case Mossa::FrecciaGiu:
        return "arrow down";
    }
    return "";
}

// Clicks the first row and then another, double-clicks the first, or gives the list the focus and
// presses the arrow down, as the user does (the press gives the focus first); false when the list
// shows no cell to click.
bool Muovi(QWidget *lista, Mossa mossa)
{
    if (mossa == Mossa::FrecciaGiu) {
        lista->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QTest::keyClick(lista, Qt::Key_Down);
        QApplication::processEvents();
        return true;
    }
    const QPoint primo = CentroRiga(lista, 0);
    if (primo.isNull()) return false;
    QPointer<QWidget> viva(lista);
    lista->setFocus(Qt::MouseFocusReason);
    Mouse(AreaDi(lista), QEvent::MouseButtonPress, primo);
    if (viva) Mouse(AreaDi(lista), QEvent::MouseButtonRelease, primo);
    if (mossa == Mossa::DoppioClic) {
        if (viva) Mouse(AreaDi(lista), QEvent::MouseButtonPress, primo);
        if (viva) Mouse(AreaDi(lista), QEvent::MouseButtonDblClick, primo);
        if (viva) Mouse(AreaDi(lista), QEvent::MouseButtonRelease, primo);
        return true;
    }
    if (!viva || !lista->isVisible() || RigheDi(lista) < 2) return true;
    const QPoint altro = CentroRiga(lista, 1);
    if (altro.isNull()) return true;
    Mouse(AreaDi(lista), QEvent::MouseButtonPress, altro);
    if (viva) Mouse(AreaDi(lista), QEvent::MouseButtonRelease, altro);
    return true;
}

class DatiDigitatiTest : public testapp::SchermiSulLibro
{
  protected:
    // The boxes of the record the user types his work into.
    static QList<QWidget *> CaselleDelRecord(Record &r)
    {
        return testapp::CaselleDelRecord(*r.s, *r.dentro, r.pannello != nullptr);
    }
    // F2 where the focus is (the screen's exit, or the panel's while one is shown); true when the
    // typed-work question came.
    static bool EsceChiedendo(Record &r, Risposte &risposte)
    {
        if (!r.s) return false;
        risposte.messaggi.clear();
        QWidget *fuoco = QApplication::focusWidget();
        QTest::keyClick(fuoco && fuoco->window() == r.s->window() ? fuoco : r.s.data(), Qt::Key_F2);
        QApplication::processEvents();
        return risposte.messaggi.contains(kDomanda);
    }
};

TEST_F(DatiDigitatiTest, OgniCasellaDigitataChiedePrimaDiUscire)
{
    const QList<QPointer<QWidget>> aperte = GiaAperte();
    Risposte risposte;
    testsupport::FakeLauncher lanciatore;
    int casi = 0, schermiConCaselle = 0;
    for (int n = 0; n <= int(Schermo::NewMovim); ++n) {
        const Schermo quale = Schermo(n);
        const std::string nome = NomeSchermo(quale).toStdString();
        SCOPED_TRACE(nome);
        // What there is to type into: the screen's boxes, then each panel's once opened.
        std::vector<std::pair<int, int>> daProvare; // panel (-1: none), box
        {
            Record r = apriRecord(quale, -1);
            if (!r.s) continue;
            const QList<PannelloFlottante *> pannelli = r.s->findChildren<PannelloFlottante *>();
            for (int b = 0; b < Caselle(*r.s, *r.s).size(); ++b)
                if (!PannelloFlottanteDi(Caselle(*r.s, *r.s)[b], *r.s)) daProvare.emplace_back(-1, b);
            // Each panel hidden when its turn comes (opening and closing one can change another).
            for (int p = 0; p < pannelli.size(); ++p) {
                if (pannelli[p]->isVisible()) continue;
                pannelli[p]->apri();
                QApplication::processEvents();
                for (int b = 0; b < Caselle(*r.s, *pannelli[p]).size(); ++b)
                    daProvare.emplace_back(p, b);
                pannelli[p]->chiudi();
            }
            // Left with nothing typed: nothing is asked.
            risposte.messaggi.clear();
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : r.s.data(),
                            Qt::Key_F2);
            QApplication::processEvents();
            EXPECT_FALSE(risposte.messaggi.contains(kDomanda)) << "asked with nothing typed";
            chiudi(r, aperte);
        }
        if (!daProvare.empty()) ++schermiConCaselle;
        for (const auto &[p, b] : daProvare) {
            Record r = apriRecord(quale, p);
            if (!r.s) continue;
            const QList<QWidget *> caselle = Caselle(*r.s, *r.dentro);
            if (b >= caselle.size()) continue;
            QWidget *box = caselle[b];
            if (!r.pannello && PannelloFlottanteDi(box, *r.s)) continue;
            if (SoloPerCercare(*r.s, box)) continue;
            const std::string caso = Dove(r) + box->objectName().toStdString() + " #" + std::to_string(b);
            SCOPED_TRACE(caso);
            if (!Digita(box)) continue;
            ++casi;
            risposte.messaggi.clear();
            // F2 where the typing left the focus (a full box moves on to the next control).
            QWidget *fuoco = QApplication::focusWidget();
            QTest::keyClick(fuoco && fuoco->window() == r.s->window() ? fuoco : box, Qt::Key_F2);
            QApplication::processEvents();
            EXPECT_TRUE(risposte.messaggi.contains(kDomanda))
                << "typed text left without a question; boxes: "
                << risposte.messaggi.join(QStringLiteral(" | ")).toStdString();
            if (r.s) {
                // No keeps the screen, or the panel, and the text.
                EXPECT_TRUE(r.s->isVisible());
                if (r.pannello) {
                    EXPECT_TRUE(r.pannello->isVisible());
                }
            }
            chiudi(r, aperte);
        }
    }
    EXPECT_GE(schermiConCaselle, 20);
    EXPECT_GE(casi, 50);
    std::cout << "schermi con caselle: " << schermiConCaselle << ", caselle digitate: " << casi << '\n';
}

// The other way round: what the user did there loses nothing, so leaving asks nothing. Each
// control that only searches, filters or chooses a view, changed; each confirm, restore, copy or
// pairing pressed (on the record as opened, and after a box was typed into) that went through
// without a message; then F2.
TEST_F(DatiDigitatiTest, FiltriRicercheEConfermeNonChiedonoAllUscita)
{
    const QList<QPointer<QWidget>> aperte = GiaAperte();
    Risposte risposte;
    testsupport::FakeLauncher lanciatore;
    int casi = 0, chiesti = 0;
    const auto esito = [&](bool chiesto, const std::string &caso) {
        ++casi;
        if (!chiesto) return;
        ++chiesti;
        ADD_FAILURE() << caso << ": the question came with nothing to lose; boxes: "
                      << risposte.messaggi.join(QStringLiteral(" | ")).toStdString();
    };
    for (int n = 0; n <= int(Schermo::NewMovim); ++n) {
        const Schermo quale = Schermo(n);
        const std::string nome = NomeSchermo(quale).toStdString();
        SCOPED_TRACE(nome);
        struct Conta {
            int pannello, filtri, conserva, caselle;
        };
        std::vector<Conta> conte;
        {
            Record r = apriRecord(quale, -1);
            if (!r.s) continue;
            perOgniRecord(r, [&](int p, Record &rec) {
                conte.push_back({p, int(Filtri(*rec.s, *rec.dentro).size()),
                                 int(Conservano(*rec.s, *rec.dentro, p >= 0).size()),
                                 int(CaselleDelRecord(rec).size())});
            });
            chiudi(r, aperte);
        }
        for (const Conta &c : conte) {
            for (int f = 0; f < c.filtri; ++f) {
                Record r = apriRecord(quale, c.pannello);
                if (!r.s) continue;
                const QList<QWidget *> filtri = Filtri(*r.s, *r.dentro);
                if (f < filtri.size()) {
                    QWidget *w = filtri[f];
                    const std::string caso = nome + " " + Dove(r) + "filter " +
                                             w->objectName().toStdString() + " #" + std::to_string(f);
                    risposte.messaggi.clear();
                    if (Cambia(w))
                        esito(risposte.messaggi.contains(kDomanda) || EsceChiedendo(r, risposte), caso);
                }
                chiudi(r, aperte);
            }
            for (int k = 0; k < c.conserva; ++k) {
                for (int t = -1; t < std::min(c.caselle, 4); ++t) {
                    Record r = apriRecord(quale, c.pannello);
                    if (!r.s) continue;
                    const QList<QAbstractButton *> bottoni = Conservano(*r.s, *r.dentro, r.pannello);
                    const QList<QWidget *> caselle = CaselleDelRecord(r);
                    const bool pronto =
                        k < bottoni.size() && (t < 0 || (t < caselle.size() && Digita(caselle[t])));
                    if (pronto) {
                        QPointer<QAbstractButton> b = bottoni[k];
                        const std::string caso =
                            nome + " " + Dove(r) + b->text().toStdString() +
                            (t < 0 ? ""
                                   : " after typing in " + caselle[t]->objectName().toStdString() + " #" +
                                         std::to_string(t));
                        risposte.messaggi.clear();
                        risposte.boxes.clear();
                        QTest::mouseClick(b, Qt::LeftButton);
                        QApplication::processEvents();
                        if (!Fermata(risposte.boxes)) {
                            const bool durante = risposte.messaggi.contains(kDomanda);
                            esito(durante || (r.s && r.s->isVisible() && EsceChiedendo(r, risposte)), caso);
                        }
                    }
                    chiudi(r, aperte);
                }
            }
        }
    }
    // Controls that only filter or choose what a list shows, named here whatever the screens declare.
    const struct {
        Schermo schermo;
        const char *controllo;
    } kSoloVista[] = {
        {Schermo::ListaClienti, "Check1"}, {Schermo::VarIndici, "chkValuta"},
        {Schermo::VarIndici, "optClose"},  {Schermo::GesCategorie, "CodTab"},
        {Schermo::EleMFee, "Dal"},         {Schermo::EleMFee, "Al"},
        {Schermo::EleMFee, "PerProdotto"}, {Schermo::EleMFee, "EsponiMandati"},
        {Schermo::GesTipEC, "cmbTipo"},
    };
    for (const auto &v : kSoloVista) {
        const std::string caso = NomeSchermo(v.schermo).toStdString() + " view " + v.controllo;
        SCOPED_TRACE(caso);
        Record r = apriRecord(v.schermo, -1);
        ASSERT_TRUE(r.s);
        QWidget *w = r.s->findChild<QWidget *>(QString::fromLatin1(v.controllo));
        ASSERT_TRUE(w);
        // A date triple is typed into its first box.
        if (!qobject_cast<QLineEdit *>(w) && !qobject_cast<QAbstractButton *>(w) &&
            !qobject_cast<QComboBox *>(w))
            w = w->findChild<QLineEdit *>();
        ASSERT_TRUE(w);
        risposte.messaggi.clear();
        if (Cambia(w)) esito(risposte.messaggi.contains(kDomanda) || EsceChiedendo(r, risposte), caso);
        // The list pop-up lives for the whole run: a later exit asks nothing either.
        if (r.s && !r.s->isVisible()) {
            testapp::attiva(*r.s);
            esito(EsceChiedendo(r, risposte), caso + ", exit again");
        }
        chiudi(r, aperte);
    }
    std::cout << "casi: " << casi << ", con la domanda: " << chiesti << '\n';
    EXPECT_GE(casi, 40);
}

// (b-rows) Moving onto a row of a list loads or shows what the row holds, or only selects it: no
// work. Each list, table, tree, data grid and text grid of every screen and panel with a row:
// clicked on its first row and then on another, double-clicked, or given the focus and moved
// with the arrow down; then F2 asks nothing, unless the move itself wrote into the record (a check
// cell ticked by the click), named below with why.
TEST_F(DatiDigitatiTest, RigheScelteNonChiedonoAllUscita)
{
    // A second row in the lists of clients, products, mandates, movements, prices and the agenda.
    libro.cliente(201, QStringLiteral("BIANCHI ANNA"));
    libro.prodotto(QStringLiteral("P2"));
    libro.indice(QStringLiteral("P2"), testsupport::D + 100, 7);
    libro.indice(QStringLiteral("P1"), testsupport::D + 200, 13);
    libro.mandato(QStringLiteral("M201"), QStringLiteral("P2"), 200);
    libro.mandato(QStringLiteral("M202"), QStringLiteral("P1"), 201);
    libro.versamento(QStringLiteral("M200"), testsupport::D + 150, 500, 40);
    libro.versamento(QStringLiteral("M201"), testsupport::D, 700, 100);
    libro.versamento(QStringLiteral("M202"), testsupport::D, 300, 30);
    // The column layout screen lists the situation's columns.
    gChiaveLayout = QStringLiteral("Sitxcli");
    // Products are listed only with their category and as open ones.
    gDbDati.execute(QStringLiteral("UPDATE TabProdotti SET NoIndici = 0"));
    libro.categoria(QStringLiteral("AZIONARI"));
    libro.categoria(QStringLiteral("CAT1"));
    libro.categoria(QStringLiteral("CAT2"));
    libro.tipoIntervento(QStringLiteral("I1"), QStringLiteral("PRIMO"));
    libro.tipoIntervento(QStringLiteral("I2"), QStringLiteral("SECONDO"));
    libro.visita(200, testsupport::D + 10, 1000);
    libro.visita(200, testsupport::D + 160, 1500);
    libro.tipoElenco(QStringLiteral("T1"), QStringLiteral("CAT1"));
    libro.tipoElenco(QStringLiteral("T1"), QStringLiteral("CAT2"));
    // Today's appointments, which the agenda's lists open on.
    const double oggi = double(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
    libro.appuntamento(200, oggi + 0.375, QStringLiteral("I1"));
    libro.appuntamento(201, oggi + 0.625, QStringLiteral("I2"));

    // A move that writes into the record, so leaving after it must ask.
    const struct {
        Schermo schermo;
        const char *lista;
        Mossa mossa;
        const char *perche;
    } kLavoro[] = {
        {Schermo::GesColon, "List1", Mossa::DoppioClic, "the double click adds the column to the layout"},
        {Schermo::InsAzion, "TDBGrid2", Mossa::DoppioClic,
         "the double click adds the intervention to the list"},
        {Schermo::InsAssis, "TDBGrid2", Mossa::DoppioClic, "the double click adds the reason to the list"},
    };
    // The product catalogue opens on its list, to manage: a double click there opens the detail.
    const ImpostazioniProdotti catalogo = StatoGesProd();
    const auto apriElenco = [&](Schermo quale) {
        if (quale == Schermo::GesProd) {
            StatoGesProd() = {};
            StatoGesProd().azione = 1;
        }
        // The movements between two visits, as the visit log opens them.
        gDataDal = testsupport::D - 1;
        gDataAl = testsupport::D + 400;
        return apriRecord(quale, -1);
    };
    const auto lavoro = [&](Schermo quale, const QString &lista, Mossa mossa) {
        for (const auto &l : kLavoro)
            if (l.schermo == quale && lista == QLatin1String(l.lista) && l.mossa == mossa) return true;
        return false;
    };

    const QList<QPointer<QWidget>> aperte = GiaAperte();
    Risposte risposte;
    testsupport::FakeLauncher lanciatore;
    int casi = 0, chiesti = 0, attesi = 0;
    for (int n = 0; n <= int(Schermo::NewMovim); ++n) {
        const Schermo quale = Schermo(n);
        const std::string nome = NomeSchermo(quale).toStdString();
        SCOPED_TRACE(nome);
        struct Conta {
            Prima prima;
            int pannello, liste;
        };
        std::vector<Conta> daProvare;
        for (const Prima prima : {Prima::Niente, Prima::Cliente, Prima::Ricerca, Prima::Vista}) {
            Record r = apriElenco(quale);
            if (!r.s) break;
            if (!Prepara(*r.s, prima) || !r.s || !r.s->isVisible()) {
                chiudi(r, aperte);
                continue;
            }
            ChiudiIlResto(r.s, aperte);
            perOgniRecord(r, [&](int p, Record &rec) {
                daProvare.push_back({prima, p, int(Liste(*rec.s, *rec.dentro, rec.pannello).size())});
            });
            chiudi(r, aperte);
        }
        QSet<QString> provate;
        for (const Conta &c : daProvare)
            for (int l = 0; l < c.liste; ++l)
                for (const Mossa mossa : {Mossa::Clic, Mossa::DoppioClic, Mossa::FrecciaGiu}) {
                    Record r = apriElenco(quale);
                    if (!r.s) continue;
                    if (Prepara(*r.s, c.prima) && r.s && r.s->isVisible()) {
                        ChiudiIlResto(r.s, aperte);
                        if (c.pannello >= 0) apriPannello(r, c.pannello);
                    } else {
                        r.dentro = nullptr;
                    }
                    const QList<QWidget *> liste =
                        r.dentro ? Liste(*r.s, *r.dentro, r.pannello) : QList<QWidget *>();
                    if (l < liste.size()) {
                        QWidget *lista = liste[l];
                        QString chi = lista->objectName();
                        for (QWidget *w = lista; chi.isEmpty() && w && w != r.s; w = w->parentWidget())
                            chi = w->objectName();
                        const std::string caso = nome + " " + Dove(r) + chi.toStdString() + " #" +
                                                 std::to_string(l) + " " + NomeMossa(mossa) +
                                                 (c.prima == Prima::Cliente   ? " (client typed)"
                                                  : c.prima == Prima::Ricerca ? " (search left)"
                                                  : c.prima == Prima::Vista   ? " (view chosen)"
                                                                              : "");
                        // A list already tried as the screen opened is not tried again after a step.
                        const QString chiave = QString::number(c.pannello) + chi +
                                               QString::number(int(mossa)) + QString::number(RigheDi(lista));
                        if (!provate.contains(chiave)) {
                            provate.insert(chiave);
                            risposte.messaggi.clear();
                            if (Muovi(lista, mossa)) {
                                ChiudiIlResto(r.s, aperte);
                                const bool durante = risposte.messaggi.contains(kDomanda);
                                if (durante || (r.s && r.s->isVisible())) {
                                    ++casi;
                                    const bool chiesto = durante || EsceChiedendo(r, risposte);
                                    chiesti += chiesto;
                                    if (lavoro(quale, chi, mossa)) {
                                        ++attesi;
                                        EXPECT_TRUE(chiesto) << caso
                                                             << ": the move wrote into the record, "
                                                                "yet leaving asked nothing";
                                    } else {
                                        EXPECT_FALSE(chiesto)
                                            << caso
                                            << ": the question came after a row was only picked; boxes: "
                                            << risposte.messaggi.join(QStringLiteral(" | ")).toStdString();
                                    }
                                }
                            }
                        }
                    }
                    chiudi(r, aperte);
                }
    }
    StatoGesProd() = catalogo;
    std::cout << "righe scelte: " << casi << ", con la domanda: " << chiesti << " (attese " << attesi
              << ")\n";
    EXPECT_GE(casi, 40);
}

// Whoever changed a box of the record, the user or the program after the user's own action there
// (a pick), the change is work to keep: F2 asks.
TEST_F(DatiDigitatiTest, OgniCasellaCambiataDopoUnaSceltaChiedePrimaDiUscire)
{
    const QList<QPointer<QWidget>> aperte = GiaAperte();
    Risposte risposte;
    testsupport::FakeLauncher lanciatore;
    int casi = 0;
    for (int n = 0; n <= int(Schermo::NewMovim); ++n) {
        const Schermo quale = Schermo(n);
        const std::string nome = NomeSchermo(quale).toStdString();
        SCOPED_TRACE(nome);
        std::vector<std::pair<int, int>> daProvare; // panel (-1: none), number of boxes
        {
            Record r = apriRecord(quale, -1);
            if (!r.s) continue;
            perOgniRecord(
                r, [&](int p, Record &rec) { daProvare.emplace_back(p, int(CaselleDelRecord(rec).size())); });
            chiudi(r, aperte);
        }
        for (const auto &[p, quante] : daProvare) {
            for (int b = 0; b < quante; ++b) {
                Record r = apriRecord(quale, p);
                if (!r.s) continue;
                const QList<QWidget *> caselle = CaselleDelRecord(r);
                if (b < caselle.size()) {
                    QWidget *box = caselle[b];
                    SCOPED_TRACE(Dove(r) + box->objectName().toStdString() + " #" + std::to_string(b));
                    if (ScriveIlProgramma(box)) {
                        ++casi;
                        EXPECT_TRUE(EsceChiedendo(r, risposte))
                            << "a value written after the user's pick left without a question";
                    }
                }
                chiudi(r, aperte);
            }
        }
    }
    EXPECT_GE(casi, 50);
    std::cout << "caselle scritte dopo una scelta: " << casi << '\n';
}

} // namespace
