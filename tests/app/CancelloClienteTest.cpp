// Every screen of the program that has client boxes, with another client typed over the one it
// shows and not yet left: each of its actions (menu items, shortcuts, buttons, function keys,
// double clicks on its grids, clicks on its labels that act, choices in its drop-down lists, check
// and radio buttons, found on the screen) either analyses the typed client first or refuses; what opens,
// prints or is exported meanwhile, and the screen itself once its boxes show its client, belong to one
// client.
#include "ui/CancelloCliente.h"
#include "app/SchermiProgramma.h"
#include "app/TuttiGliSchermi.h"
#include "common/Globali.h"
#include "common/ParametriProgramma.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "mandates/CopiaMan.h"
#include "mandates/CopiaMov.h"
#include "mandates/GesMand.h"
#include "movements/ChkMov.h"
#include "platform/dao/Cursor.h"
#include "platform/forms/Dialogs.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/TextGrid.h"
#include "platform/report/PreviewWindow.h"
#include "platform/vb/Strings.h"
#include "situation/SitCliente.h"
#include "situation/engine/FileSituazione.h"
#include "support/Eventi.h"
#include "support/FakeLauncher.h"
#include "support/Installazione.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"
#include "ui/CaselleCliente.h"
#include "ui/Cliccabile.h"
#include "ui/GlobaliSchermo.h"
#include "ui/RegistroSchermi.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace nivaro;

namespace
{

// Client 200 holds 1.200 (and a pension fund of 1.200), client 300 1.800 (and 1.800).
struct Cliente {
    std::int32_t codice;
    const char *nome;
    const char *cognome;
    QStringList cifre;
};
const Cliente kPrimo{200, "ROSSI MARIO", "ROSSI", {QStringLiteral("1.200"), QStringLiteral("2.400")}};
const Cliente kAltro{300, "BIANCHI ANNA", "BIANCHI", {QStringLiteral("1.800"), QStringLiteral("3.600")}};

// A view names one client only and shows the other's figures.
bool Misto(const QString &testo)
{
    const auto nomina = [&](const Cliente &c) { return testo.contains(QLatin1String(c.cognome)); };
    const auto cifre = [&](const Cliente &c) {
        for (const QString &cifra : c.cifre)
            if (testo.contains(cifra)) return true;
        return false;
    };
    if (nomina(kPrimo) == nomina(kAltro)) return false;
    return nomina(kPrimo) ? cifre(kAltro) : cifre(kPrimo);
}

QString Importo(double v)
{
    return QLocale(QLocale::Italian, QLocale::Italy).toString(v, 'f', 2);
}

// What a window shows: its labels, boxes, grids, and the pages of a print preview (not what it
// keeps hidden).
QString TestiDi(const QWidget &w)
{
    QStringList t;
    t << w.windowTitle();
    for (const QLabel *l : w.findChildren<QLabel *>())
        if (l->isVisibleTo(&w)) t << l->text();
    for (const QLineEdit *e : w.findChildren<QLineEdit *>())
        if (e->isVisibleTo(&w)) t << e->text();
    for (const grid::TextGrid *g : w.findChildren<grid::TextGrid *>()) {
        if (!g->isVisibleTo(&w)) continue;
        for (int r = 0; r < g->Rows(); ++r)
            for (int c = 0; c < g->Cols(); ++c)
                t << g->TextMatrix(r, c);
    }
    for (const QTableView *v : w.findChildren<QTableView *>()) {
        const QAbstractItemModel *m = v->model();
        if (!m || !v->isVisibleTo(&w)) continue;
        for (int r = 0; r < std::min(m->rowCount(), 200); ++r)
            for (int c = 0; c < m->columnCount(); ++c)
                t << m->data(m->index(r, c)).toString();
    }
    if (const auto *anteprima = qobject_cast<const report::PreviewWindow *>(&w))
        for (const auto &pagina : anteprima->model().pages)
            for (const auto &testo : pagina.texts)
                t << testo.text;
    return t.join(QLatin1Char('|'));
}

// The print staging tables as they were left.
QString TestiStampa()
{
    QStringList t;
    for (const char *tabella : {"PrtTesta", "PrtCorpo", "PrtPiede", "PrtClienti", "PrtPensioni"}) {
        dao::Cursor c = gDbWork.openCursor(QStringLiteral("SELECT * FROM ") + QLatin1String(tabella));
        for (; !c.eof(); c.moveNext())
            for (int i = 0; i < c.fieldCount(); ++i) {
                const dao::Value v = c.field(i);
                t << (v.isNumber() ? Importo(v.toDouble()) : v.toString());
            }
    }
    return t.join(QLatin1Char('|'));
}

void SvuotaStampa()
{
    for (const char *tabella : {"PrtTesta", "PrtCorpo", "PrtPiede", "PrtClienti", "PrtPensioni"})
        gDbWork.execute(QStringLiteral("DELETE FROM ") + QLatin1String(tabella));
}

// A client's name as screens show it: alone, or with his extended name after " >".
QStringList NomiDi(std::int32_t codice)
{
    const auto riga =
        gDbDati.firstRow(QStringLiteral("SELECT CliRagsoc, CliRagsocEstesa FROM Clienti WHERE CliCodice = ?"),
                         {dao::Value(codice)});
    if (!riga) return {QString()};
    const QString nome = vb::Trim(riga->at(0).toString()), estesa = vb::Trim(riga->at(1).toString());
    return estesa.isEmpty() ? QStringList{nome} : QStringList{nome, nome + QStringLiteral(" >") + estesa};
}

// Every box and modal screen answered as the user leaving it would (Cancel, No, OK); while an
// action runs, each modal screen and print preview is looked at as it opens.
class Osservatore : public forms::DialogService
{
  public:
    Osservatore() { m_prima = forms::setDialogService(this); }
    ~Osservatore() override { forms::setDialogService(m_prima); }

    std::function<void(QDialog &)> aperta;
    // Called as each box shows, before it is answered.
    std::function<void(const QString &)> detto;
    QStringList messaggi;
    // As a modal box does, pending events run while a box shows.
    bool modale = false;

    int messageBox(const forms::MessageBoxInfo &info) override
    {
        messaggi << info.prompt;
        if (detto) detto(info.prompt);
        if (modale) QApplication::processEvents();
        return testapp::RispostaCheNonProcede(info.buttons);
    }
    std::optional<QString> inputBox(const forms::InputBoxInfo &) override { return std::nullopt; }
    int showModal(QDialog &d) override
    {
        if (aperta) aperta(d);
        return QDialog::Rejected;
    }

  private:
    forms::DialogService *m_prima = nullptr;
};

// Each pop-up menu that opens over the screen while its boxes do not show its client (one opened
// before the gate ran): its items.
class TendineAperte : public QObject
{
  public:
    explicit TendineAperte(Schermata *s) : m_s(s) { qApp->installEventFilter(this); }
    ~TendineAperte() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        auto *menu = qobject_cast<QMenu *>(oggetto);
        if (evento->type() != QEvent::Show || !menu || !m_s || CaselleMostranoCliente(*m_s)) return false;
        QStringList voci;
        for (QAction *a : menu->actions())
            voci << a->text();
        fuoriCancello << voci.join(QLatin1Char('|'));
        return false;
    }
    QStringList fuoriCancello;

  private:
    QPointer<Schermata> m_s;
};

// One way to start something on a screen, found on it: `fai` does it on a fresh copy of the screen.
struct Azione {
    QString nome;
    std::function<void(Schermata &)> fai;
    bool lascia = false; // leaves the box: the typed client is checked and shown
    // Declared to act on no client (the about box, a list to pick from): it passes without the
    // gate, and what it opens names no client.
    bool senzaCliente = false;
};

// The n-th object of a kind in the screen, as construction made it: the same in every copy.
template <typename T> T *NEsimo(Schermata &s, int n)
{
    const QList<T *> tutti = s.findChildren<T *>();
    return n < tutti.size() ? tutti[n] : nullptr;
}

void Clicca(QWidget *w, QPoint punto)
{
    const QPointF globale = w->mapToGlobal(QPointF(punto));
    if (w->focusPolicy() & Qt::ClickFocus) w->setFocus(Qt::MouseFocusReason);
    QMouseEvent giu(QEvent::MouseButtonPress, QPointF(punto), globale, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(w, &giu);
    QApplication::processEvents();
    QMouseEvent su(QEvent::MouseButtonRelease, QPointF(punto), globale, Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(w, &su);
}

// The press alone, focus first as the mouse gives it: a drop-down list opens on it.
void Premi(QWidget *w, QPoint punto)
{
    if (w->focusPolicy() & Qt::ClickFocus) w->setFocus(Qt::MouseFocusReason);
    QMouseEvent giu(QEvent::MouseButtonPress, QPointF(punto), w->mapToGlobal(QPointF(punto)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &giu);
}

void DoppioClic(QWidget *viewport, QPoint punto)
{
    const QPointF globale = viewport->mapToGlobal(QPointF(punto));
    QMouseEvent giu(QEvent::MouseButtonPress, QPointF(punto), globale, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(viewport, &giu);
    QMouseEvent su(QEvent::MouseButtonRelease, QPointF(punto), globale, Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(viewport, &su);
    QMouseEvent doppio(QEvent::MouseButtonDblClick, QPointF(punto), globale, Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
    QApplication::sendEvent(viewport, &doppio);
}

// A press and release of one button of the mouse, the focus first as the press gives it.
void PremiCon(QWidget *w, QPoint punto, Qt::MouseButton tasto)
{
    const QPointF globale = w->mapToGlobal(QPointF(punto));
    for (QWidget *f = w; f; f = f->parentWidget())
        if (f->focusPolicy() & Qt::ClickFocus) {
            f->setFocus(Qt::MouseFocusReason);
            break;
        }
    QMouseEvent giu(QEvent::MouseButtonPress, QPointF(punto), globale, tasto, tasto, Qt::NoModifier);
    QApplication::sendEvent(w, &giu);
    QApplication::processEvents();
    QMouseEvent su(QEvent::MouseButtonRelease, QPointF(punto), globale, tasto, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &su);
}

bool Visibile(const QAction *a)
{
    if (!a->isVisible() || !a->isEnabled() || a->isSeparator() || a->menu()) return false;
    for (QObject *o : a->associatedObjects())
        if (auto *m = qobject_cast<QMenu *>(o)) {
            for (QMenu *p = m; p; p = qobject_cast<QMenu *>(p->parentWidget()))
                if (!p->menuAction()->isVisible() || !p->menuAction()->isEnabled()) return false;
            return true;
        }
    return !a->shortcut().isEmpty();
}

QMenu *MenuDi(const QAction *a)
{
    for (QObject *o : a->associatedObjects())
        if (auto *m = qobject_cast<QMenu *>(o)) return m;
    return nullptr;
}

void ChiudiMenu()
{
    for (int i = 0; i < 16 && QApplication::activePopupWidget(); ++i)
        QApplication::activePopupWidget()->close();
}

// The actions a loaded screen offers, each by the route a user takes.
std::vector<Azione> AzioniDi(Schermata &s)
{
    std::vector<Azione> azioni;
    // Tab out of the box, whatever control it lands on.
    azioni.push_back({QStringLiteral("Tab"),
                      [](Schermata &) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }, true});
    const QList<QAction *> voci = s.findChildren<QAction *>();
    for (int i = 0; i < voci.size(); ++i) {
        QAction *a = voci[i];
        if (!Visibile(a)) continue;
        const QString nome = vb::Trim(a->text()).remove(QLatin1Char('&'));
        if (MenuDi(a))
            azioni.push_back({QStringLiteral("menu ") + nome,
                              [i](Schermata &s) {
                                  QAction *a = NEsimo<QAction>(s, i);
                                  QMenu *m = MenuDi(a);
                                  // The menu opens over the screen, with the menus it hangs from.
                                  std::vector<QMenu *> catena;
                                  for (QMenu *p = m; p; p = qobject_cast<QMenu *>(p->parentWidget()))
                                      catena.insert(catena.begin(), p);
                                  for (QMenu *p : catena)
                                      p->popup(s.mapToGlobal(QPoint(20, 20)));
                                  QApplication::processEvents();
                                  Clicca(m, m->actionGeometry(a).center());
                              },
                              false, EsenteDalCancello(a)});
        if (!a->shortcut().isEmpty())
            azioni.push_back({QStringLiteral("tasto ") + a->shortcut().toString() + QLatin1Char(' ') + nome,
                              [i](Schermata &s) {
                                  const QKeyCombination k = NEsimo<QAction>(s, i)->shortcut()[0];
                                  QTest::keyClick(QApplication::focusWidget(), k.key(),
                                                  k.keyboardModifiers());
                              },
                              false, EsenteDalCancello(a)});
    }
    const QList<QAbstractButton *> bottoni = s.findChildren<QAbstractButton *>();
    for (int i = 0; i < bottoni.size(); ++i) {
        QAbstractButton *b = bottoni[i];
        if (!b->isVisible() || !b->isEnabled() || b == s.bottoneUscita() ||
            b->text() == QLatin1String("&USCITA"))
            continue;
        if (b->window() != &s) continue;
        const QString nome = b->objectName() + QLatin1Char(' ') + b->text();
        // Push and tool buttons start something; check and radio buttons make a choice.
        azioni.push_back({QStringLiteral("bottone ") + nome, [i](Schermata &s) {
                              QAbstractButton *b = NEsimo<QAbstractButton>(s, i);
                              // A check or radio button answers on its mark, at its left.
                              Clicca(b, b->isCheckable() ? QPoint(5, b->height() / 2) : b->rect().center());
                          }});
        // The arrows move a radio choice: from the focus a refused click leaves on it.
        if (b->isCheckable() && (b->autoExclusive() || (b->group() && b->group()->exclusive())))
            for (const Qt::Key freccia : {Qt::Key_Down, Qt::Key_Up})
                azioni.push_back({QStringLiteral("frecce ") + nome, [i, freccia](Schermata &s) {
                                      QAbstractButton *b = NEsimo<QAbstractButton>(s, i);
                                      b->setFocus(Qt::MouseFocusReason);
                                      QTest::keyClick(b, freccia);
                                  }});
    }
    const QList<QComboBox *> liste = s.findChildren<QComboBox *>();
    for (int i = 0; i < liste.size(); ++i) {
        const QComboBox *c = liste[i];
        if (!c->isVisible() || !c->isEnabled() || c->count() < 2 || c->window() != &s) continue;
        const QString nome = QStringLiteral("lista ") + c->objectName();
        // Another entry than the one shown.
        const auto altra = [](const QComboBox &c) { return c.currentIndex() == 0 ? 1 : 0; };
        // Opened by the mouse, another entry picked with the keys in the open list.
        azioni.push_back({nome + QStringLiteral(" aperta"), [i, altra](Schermata &s) {
                              QComboBox *c = NEsimo<QComboBox>(s, i);
                              Premi(c, c->rect().center());
                              QApplication::processEvents();
                              QAbstractItemView *v = c->view();
                              if (!v->isVisible()) return;
                              v->setCurrentIndex(
                                  c->model()->index(altra(*c), c->modelColumn(), c->rootModelIndex()));
                              QTest::keyClick(v, Qt::Key_Return);
                          }});
        // The wheel over it, without a click.
        azioni.push_back({nome + QStringLiteral(" rotella"), [i, altra](Schermata &s) {
                              QComboBox *c = NEsimo<QComboBox>(s, i);
                              const QPointF punto = QRectF(c->rect()).center();
                              QWheelEvent rotella(punto, c->mapToGlobal(punto), QPoint(),
                                                  QPoint(0, altra(*c) > c->currentIndex() ? -120 : 120),
                                                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                              QApplication::sendEvent(c, &rotella);
                          }});
        // The keys, from the focus a refused click or wheel leaves on it.
        azioni.push_back({nome + QStringLiteral(" tasti"), [i, altra](Schermata &s) {
                              QComboBox *c = NEsimo<QComboBox>(s, i);
                              c->setFocus(Qt::MouseFocusReason);
                              QTest::keyClick(c, altra(*c) > c->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
                          }});
    }
    for (int k = Qt::Key_F1; k <= Qt::Key_F12; ++k) {
        if (k == Qt::Key_F2 || k == Qt::Key_F4) continue; // the exit and the box's look-up
        azioni.push_back({QStringLiteral("tasto F%1").arg(k - Qt::Key_F1 + 1),
                          [k](Schermata &) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(k)); }});
    }
    // Labels and other controls that act on a click, as the pointer over them tells.
    const QList<QWidget *> controlli = s.findChildren<QWidget *>();
    for (int i = 0; i < controlli.size(); ++i) {
        const QWidget *w = controlli[i];
        if (!Cliccabile(w) &&
            !(w->testAttribute(Qt::WA_SetCursor) && w->cursor().shape() == Qt::PointingHandCursor))
            continue;
        if (!w->isVisible() || !w->isEnabled() || w->window() != &s ||
            qobject_cast<const QAbstractButton *>(w))
            continue;
        azioni.push_back({QStringLiteral("clic ") + w->objectName(), [i](Schermata &s) {
                              QWidget *w = NEsimo<QWidget>(s, i);
                              Clicca(w, w->rect().center());
                          }});
    }
    const QList<grid::TextGrid *> griglie = s.findChildren<grid::TextGrid *>();
    for (int i = 0; i < griglie.size(); ++i) {
        if (!griglie[i]->isVisible() || griglie[i]->Rows() <= griglie[i]->FixedRows()) continue;
        azioni.push_back({QStringLiteral("doppio clic ") + griglie[i]->objectName(), [i](Schermata &s) {
                              grid::TextGrid *g = NEsimo<grid::TextGrid>(s, i);
                              const QRect cella = g->cellRect(g->FixedRows(), g->FixedCols());
                              if (!cella.isEmpty()) DoppioClic(g->viewport(), cella.center());
                          }});
        // A row pressed by either button: its detail, its pop-up.
        for (const Qt::MouseButton tasto : {Qt::LeftButton, Qt::RightButton})
            azioni.push_back({(tasto == Qt::LeftButton ? QStringLiteral("pressione ")
                                                       : QStringLiteral("pressione destra ")) +
                                  griglie[i]->objectName(),
                              [i, tasto](Schermata &s) {
                                  grid::TextGrid *g = NEsimo<grid::TextGrid>(s, i);
                                  const QRect cella = g->cellRect(g->FixedRows(), g->FixedCols());
                                  if (!cella.isEmpty()) PremiCon(g->viewport(), cella.center(), tasto);
                              }});
    }
    const QList<grid::DataGrid *> tabelle = s.findChildren<grid::DataGrid *>();
    for (int i = 0; i < tabelle.size(); ++i) {
        if (!tabelle[i]->isVisible() || tabelle[i]->splitCount() == 0) continue;
        const QTableView *v = tabelle[i]->splitView(0);
        if (!v->model() || v->model()->rowCount() == 0) continue;
        azioni.push_back({QStringLiteral("doppio clic ") + tabelle[i]->objectName(), [i](Schermata &s) {
                              QTableView *v = NEsimo<grid::DataGrid>(s, i)->splitView(0);
                              const QRect cella = v->visualRect(v->model()->index(0, 0));
                              if (!cella.isEmpty()) DoppioClic(v->viewport(), cella.center());
                          }});
        for (const Qt::MouseButton tasto : {Qt::LeftButton, Qt::RightButton})
            azioni.push_back({(tasto == Qt::LeftButton ? QStringLiteral("pressione ")
                                                       : QStringLiteral("pressione destra ")) +
                                  tabelle[i]->objectName(),
                              [i, tasto](Schermata &s) {
                                  QTableView *v = NEsimo<grid::DataGrid>(s, i)->splitView(0);
                                  const QRect cella = v->visualRect(v->model()->index(0, 0));
                                  if (!cella.isEmpty()) PremiCon(v->viewport(), cella.center(), tasto);
                              }});
    }
    return azioni;
}

class CancelloClienteTest : public testapp::SchermiInstallati
{
  protected:
    void SetUp() override
    {
        installa();
        for (const Cliente &c : {kPrimo, kAltro}) {
            libro.cliente(c.codice, QString::fromLatin1(c.nome));
            fx->esegui(QStringLiteral("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, "
                                      "PpPercPrfMax) VALUES (?, '   z', -2, 5)"),
                       {dao::Value(static_cast<long long>(c.codice))});
        }
        // Client 200 in group 4 and visit pairing 6, which the situation's labels list.
        libro.membroSquadra(4, kPrimo.codice);
        fx->esegui(QStringLiteral("UPDATE Clienti SET CliRagsocEstesa = '4' WHERE CliCodice = ?"),
                   {dao::Value(static_cast<long long>(kPrimo.codice))});
        libro.abbinato(6, kPrimo.codice);
        libro.categoria(QStringLiteral("PREV1"), QStringLiteral("8"));
        libro.prodotto(QStringLiteral("P1"));
        libro.prodotto(QStringLiteral("PF1"), QStringLiteral("EUR"), QStringLiteral("PREV1"),
                       QStringLiteral("8"));
        libro.indice(QStringLiteral("P1"), testsupport::D + 100, 12);
        libro.indice(QStringLiteral("PF1"), testsupport::D + 100, 12);
        for (const Cliente &c : {kPrimo, kAltro}) {
            const double quote = c.codice == kPrimo.codice ? 100 : 150;
            const QString m = QStringLiteral("M%1").arg(c.codice), f = QStringLiteral("F%1").arg(c.codice);
            libro.mandato(m, QStringLiteral("P1"), c.codice);
            libro.versamento(m, testsupport::D, quote * 10, quote);
            libro.mandato(f, QStringLiteral("PF1"), c.codice);
            libro.versamento(f, testsupport::D, quote * 10, quote);
        }
        preparaSchermi();
        // Two saved situations of each client, for the viewer's list.
        QDir().mkpath(gPathWorkOper);
        for (const Cliente &c : {kPrimo, kAltro})
            for (int n = 0; n < 2; ++n) {
                SituazioneSalvata f;
                f.titolo = QStringLiteral("SITUAZIONE DI ") + QLatin1String(c.nome);
                f.testata = {QString::number(c.codice),
                             QLatin1String(c.nome),
                             QStringLiteral("1/1/2023"),
                             QStringLiteral("31/12/2023"),
                             QString(),
                             QStringLiteral("0"),
                             QStringLiteral("0"),
                             QStringLiteral("Netto")};
                f.colonne = 2;
                f.colonneFisse = 0;
                f.larghezze = {1500, 1500};
                f.allineamenti = std::vector<int>{1, 7};
                f.righe = {{QStringLiteral("MANDATO"), QStringLiteral("SALDO")},
                           {QStringLiteral("M%1").arg(c.codice), c.cifre[n] + QStringLiteral(",00")},
                           {QStringLiteral("F%1").arg(c.codice), c.cifre[n] + QStringLiteral(",00")}};
                ASSERT_EQ(ScriviSituazione(gPathWorkOper, TipoSituazione::Cliente, c.codice,
                                           std::int32_t(testsupport::D + n), QStringLiteral("S%1").arg(n), f)
                              .esito,
                          EsitoFileSituazione::Scritto);
            }
        Osservatore zitto;
        ASSERT_TRUE(ApriDataBase(nullptr));
    }

    // Each screen starts as the program starts it: nothing current.
    static void azzera()
    {
        gCodCliente = 0;
        gCodClienteCmd = 0;
        gCodMandato.clear();
        gParametro = 0;
        gInRicerca = false;
        gDatiModificati = 0;
        gProvenienza = 0;
        gMarriage = false;
        gTipoPeriodo = 0;
        gTipoPeriodoUltimo = 0;
    }

    // A copy of the screen, shown, with client 200 typed and left (or none, `senzaCliente`): nullptr
    // when it has no client boxes.
    std::unique_ptr<Schermata> apri(Schermo quale, bool senzaCliente = false)
    {
        azzera();
        std::unique_ptr<Schermata> s(Schermi().crea(quale));
        if (!s) return nullptr;
        s->resize(1300, 900);
        testapp::attiva(*s);
        QLineEdit *codice = CasellaCodiceCliente(*s);
        if (!codice) {
            s->hide();
            return nullptr;
        }
        if (!codice->isEnabled() || senzaCliente) return s;
        // A screen that fills its code box itself takes the client by his name.
        QLineEdit *casella = codice->isVisible() ? codice : CasellaNomeCliente(*s);
        casella->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        casella->selectAll();
        testapp::digita(codice->isVisible() ? QString::number(kPrimo.codice)
                                            : QString::fromLatin1(kPrimo.cognome));
        QTest::keyClick(casella, Qt::Key_Tab);
        QApplication::processEvents();
        QApplication::processEvents();
        return s;
    }

    // A copy of the screen, shown as the program shows it, nothing typed.
    static std::unique_ptr<Schermata> mostra(Schermo quale)
    {
        azzera();
        std::unique_ptr<Schermata> s(Schermi().crea(quale));
        s->resize(1300, 900);
        testapp::attiva(*s);
        QApplication::processEvents();
        return s;
    }

    // Types over the box without leaving it: the code box, or the name box.
    static void digitaAltro(Schermata &s, bool nome)
    {
        digita(nome ? CasellaNomeCliente(s) : CasellaCodiceCliente(s),
               nome ? QString::fromLatin1(kAltro.cognome) : QString::number(kAltro.codice));
    }
    static void digita(QLineEdit *box, const QString &testo)
    {
        box->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        box->selectAll();
        testapp::digita(testo);
    }
};

TEST_F(CancelloClienteTest, OgniAzioneDiOgniSchermoConCaselleClienteLavoraSuUnSoloCliente)
{
    // The windows open before: the sweep leaves no other open behind.
    QList<QPointer<QWidget>> aperte;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible()) aperte << w;
    Osservatore osserva;
    testsupport::FakeLauncher lanciatore;
    int schermiConCaselle = 0;
    for (int n = 0; n <= int(Schermo::NewMovim); ++n) {
        const Schermo quale = Schermo(n);
        std::vector<Azione> azioni;
        // Whether the user types in the code box (else only the screen fills it).
        bool codiceVisibile = true;
        {
            std::unique_ptr<Schermata> s = apri(quale);
            if (!s) continue;
            ++schermiConCaselle;
            codiceVisibile = CasellaCodiceCliente(*s)->isVisible();
            SCOPED_TRACE(NomeSchermo(quale).toStdString());
            if (s->clienteSchermo().codice != kPrimo.codice) {
                ADD_FAILURE() << "client 200 typed and left is not shown";
                continue;
            }
            azioni = AzioniDi(*s);
        }
        for (const bool nome : {false, true})
            for (const Azione &azione : azioni) {
                if (!nome && !codiceVisibile) continue;
                const std::string caso = NomeSchermo(quale).toStdString() +
                                         (nome ? " (nome) " : " (codice) ") + azione.nome.toStdString();
                SCOPED_TRACE(caso);
                std::unique_ptr<Schermata> tenuta = apri(quale);
                QPointer<Schermata> s(tenuta.get());
                if (s->clienteSchermo().codice != kPrimo.codice) {
                    ADD_FAILURE() << "client 200 not shown again";
                    continue;
                }
                SvuotaStampa();
                lanciatore.calls.clear();
                digitaAltro(*s, nome);
                QStringList viste;
                osserva.aperta = [&](QDialog &d) {
                    if (!s || &d == s.data()) return;
                    viste << TestiDi(d);
                    if (azione.senzaCliente) return;
                    // Whatever opens, opens for the client the boxes show.
                    EXPECT_TRUE(CaselleMostranoCliente(*s))
                        << d.objectName().toStdString() << " opened while the boxes show "
                        << CasellaCodiceCliente(*s)->text().toStdString() << " / "
                        << CasellaNomeCliente(*s)->text().toStdString() << " over client "
                        << s->clienteSchermo().codice;
                };
                // The test opens a menu itself to pick its item: the gate is the item's.
                TendineAperte tendine(azione.nome.startsWith(QLatin1String("menu ")) ? nullptr : s.data());
                azione.fai(*s);
                QApplication::processEvents();
                osserva.aperta = nullptr;
                EXPECT_TRUE(tendine.fuoriCancello.isEmpty())
                    << "a pop-up opened while the boxes showed another client: "
                    << tendine.fuoriCancello.join(QStringLiteral(" / ")).toStdString();
                ChiudiMenu();
                viste << TestiStampa();
                for (const auto &chiamata : lanciatore.calls)
                    if (chiamata.kind == QLatin1String("document")) {
                        QFile f(chiamata.program);
                        if (f.open(QIODevice::ReadOnly)) viste << QString::fromLatin1(f.readAll());
                    }
                // The screen too, once its boxes show its client.
                if (s && CaselleMostranoCliente(*s)) viste << TestiDi(*s);
                for (const QString &vista : viste)
                    EXPECT_FALSE(Misto(vista)) << vista.left(600).toStdString();
                if (!s) {
                    // The action closed and destroyed its screen.
                    (void)tenuta.release();
                    continue;
                }
                const ClienteSchermo &c = s->clienteSchermo();
                // The figures' client is named as he is, and the boxes show him unless the
                // action was refused (the typed text waits, over the client shown before).
                if (c.codice > 0) {
                    EXPECT_TRUE(NomiDi(c.codice).contains(c.nome))
                        << c.nome.toStdString() << " for "
                        << NomiDi(c.codice).join(QLatin1Char('|')).toStdString();
                }
                if (azione.lascia) {
                    EXPECT_TRUE(CaselleMostranoCliente(*s));
                    EXPECT_EQ(c.codice, kAltro.codice);
                }
                if (!CaselleMostranoCliente(*s)) {
                    EXPECT_EQ(c.codice, kPrimo.codice);
                }
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (w->isVisible() && w != s.data() && !qobject_cast<QMenu *>(w)) w->close();
            }
    }
    EXPECT_GE(schermiConCaselle, 11);
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_TRUE(!w->isVisible() || aperte.contains(w))
            << w->metaObject()->className() << " " << w->objectName().toStdString() << " left open";
}

// The screens that take their client in a box of their own, each pressed as a user would with
// another client typed over the one they list and not left: the typed client is checked and
// listed first, and what the press does is for him alone.
struct PressioneSuAltroCliente {
    Schermo schermo;
    // The box the user types the client in: his code, or his name when only the screen fills the
    // code box.
    std::function<QLineEdit *(Schermata &)> casella;
    bool perNome;
    std::function<void(Schermata &)> prepara;
    std::function<void(Schermata &)> premi;
    // What the screen showed at each box or screen that opened, and after.
    std::function<void(Schermata &, const QStringList &viste)> verifica;
};

template <typename T> T &Come(Schermata &s)
{
    return *qobject_cast<T *>(&s);
}

// A key pressed on the screen's window, as the user presses it: its access keys answer.
void Tasto(Schermata &s, Qt::Key tasto, Qt::KeyboardModifiers modificatori = Qt::NoModifier)
{
    QTest::keyClick(s.windowHandle(), tasto, modificatori);
}

QString Righe(const grid::TextGrid &g)
{
    QStringList t;
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        for (int c = 0; c < g.Cols(); ++c)
            t << g.TextMatrix(r, c);
    return t.join(QLatin1Char('|'));
}

// The situation on client 200, client 300 typed over his code and not left: every press of the
// mouse on 200's row of his fund F200 (the left one shows its detail, the right one its pop-up, a double
// click its movements) checks the typed client first, as a click does. What the press then shows
// or opens is the client the boxes show, and the pop-up names a mandate of his.
TEST_F(CancelloClienteTest, OgniPressioneSullaRigaDelMandatoPassaPrimaDalCancello)
{
    Osservatore osserva;
    testsupport::FakeLauncher lanciatore;
    for (const Qt::MouseButton tasto : {Qt::LeftButton, Qt::RightButton, Qt::NoButton}) {
        SCOPED_TRACE(tasto == Qt::LeftButton ? "left" : tasto == Qt::RightButton ? "right" : "double");
        std::unique_ptr<Schermata> tenuta = apri(Schermo::SitCliente);
        ASSERT_NE(tenuta, nullptr);
        auto &s = Come<SitCliente>(*tenuta);
        ASSERT_EQ(s.clienteSchermo().codice, kPrimo.codice);
        QPoint punto;
        for (int r = s.Grid1->FixedRows(); r < s.Grid1->Rows() && punto.isNull(); ++r)
            for (int c = 0; c < s.Grid1->Cols(); ++c)
                if (s.Grid1->TextMatrix(r, c).contains(QLatin1String("F200"))) {
                    punto = s.Grid1->cellRect(r, c).center();
                    break;
                }
        ASSERT_FALSE(punto.isNull()) << "no row of F200: " << Righe(*s.Grid1).toStdString();
        digitaAltro(s, false);
        QStringList aperte;
        osserva.aperta = [&](QDialog &d) {
            aperte << d.objectName() + QLatin1Char('|') + QString::number(gCodCliente) + QLatin1Char('|') +
                          gCodMandato;
            EXPECT_TRUE(CaselleMostranoCliente(s)) << d.objectName().toStdString();
        };
        TendineAperte tendine(&s);
        QWidget *vista = s.Grid1->viewport();
        if (tasto == Qt::NoButton) {
            QTest::mouseDClick(vista, Qt::LeftButton, {}, punto);
            // QTest's double click on a widget never lets the button up: held, it would turn the
            // next case's mouse moves into drags and meet its presses as one already under way.
            QTest::mouseRelease(vista, Qt::LeftButton, {}, punto);
        } else
            QTest::mouseClick(vista, tasto, {}, punto);
        QApplication::processEvents();
        osserva.aperta = nullptr;
        EXPECT_TRUE(tendine.fuoriCancello.isEmpty())
            << "a pop-up opened while the boxes showed another client: "
            << tendine.fuoriCancello.join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(s.clienteSchermo().codice, kAltro.codice);
        if (s.Mp_popup->isVisible()) {
            EXPECT_FALSE(s.Mp_note->text().contains(QLatin1String("200"))) << s.Mp_note->text().toStdString();
        }
        for (const QString &a : aperte)
            EXPECT_FALSE(a.contains(QLatin1String("200"))) << a.toStdString();
        ChiudiMenu();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != tenuta.get() && !qobject_cast<QMenu *>(w)) w->close();
    }
}

TEST_F(CancelloClienteTest, UnaPressioneConUnAltroClienteDigitatoLavoraSuQuelloDigitato)
{
    const PressioneSuAltroCliente casi[] = {
        // Client 200's mandates listed; "&MOD. INTESTAT." clicked with 300 typed: the list made
        // again when the holders' screen closes is of the client the boxes show.
        {Schermo::GesMand, [](Schermata &s) { return Come<GesMand>(s).Txt[2]; }, false,
         [](Schermata &s) { ASSERT_GT(Come<GesMand>(s).Lista->count(), 0); },
         [](Schermata &s) {
             QPushButton *b = Come<GesMand>(s).cmdRt[2];
             Clicca(b, b->rect().center());
         },
         [](Schermata &s, const QStringList &) {
             auto &g = Come<GesMand>(s);
             EXPECT_EQ(vb::Trim(g.Txt[3]->text()), QLatin1String(kAltro.nome));
             for (int r = 0; r < g.Lista->count(); ++r)
                 EXPECT_EQ(g.Lista->item(r)->data(GesMand::kRuoloCliente).toInt(), kAltro.codice)
                     << g.Lista->item(r)->text().toStdString();
         }},
        // Client 200's movements found; the search again (Alt+?) with BIANCHI typed.
        {Schermo::ChkMov, [](Schermata &s) { return Come<ChkMov>(s).Txt[2]; }, true,
         [](Schermata &s) {
             // From the first day: the boxes open on today.
             for (int i = 6; i <= 8; ++i)
                 Come<ChkMov>(s).Txt[std::size_t(i)]->clear();
             QTest::mouseClick(Come<ChkMov>(s).CmdR[2], Qt::LeftButton);
             QApplication::processEvents();
             ASSERT_TRUE(Righe(*Come<ChkMov>(s).Grid1).contains(QLatin1String(kPrimo.nome)));
         },
         [](Schermata &s) {
             Tasto(s, Qt::Key_Question, Qt::AltModifier);
             // An access key clicks the button a moment later, as it shows it pressed.
             QAbstractButton *b = Come<ChkMov>(s).CmdR[2];
             EXPECT_TRUE(QTest::qWaitFor([b] { return !b->isDown(); }));
         },
         [](Schermata &s, const QStringList &) {
             const QString righe = Righe(*Come<ChkMov>(s).Grid1);
             EXPECT_TRUE(righe.contains(QLatin1String(kAltro.nome))) << righe.toStdString();
             EXPECT_FALSE(righe.contains(QLatin1String(kPrimo.nome))) << righe.toStdString();
         }},
        // Every mandate of client 200 ticked; "&DUPLICA" (Alt+D) with 300 typed.
        {Schermo::CopiaMan, [](Schermata &s) { return Come<CopiaMan>(s).Txt[1]; }, false,
         [](Schermata &s) {
             Clicca(Come<CopiaMan>(s).Option1[0], QPoint(5, 5));
             QApplication::processEvents();
             ASSERT_TRUE(Righe(*Come<CopiaMan>(s).Grid1).contains(QStringLiteral("M200")));
         },
         [](Schermata &s) {
             Tasto(s, Qt::Key_D, Qt::AltModifier);
             // An access key clicks the button a moment later, as it shows it pressed.
             QAbstractButton *b = Come<CopiaMan>(s).cmdCopia;
             EXPECT_TRUE(QTest::qWaitFor([b] { return !b->isDown(); }));
         },
         [](Schermata &s, const QStringList &viste) {
             // 300's list, none of it ticked: no copy is offered of what was ticked for 200. The
             // box's check passed and loaded 300, and the key then acts, as a click does, on what
             // the screen shows: no mandate ticked, nothing copied.
             EXPECT_TRUE(Righe(*Come<CopiaMan>(s).Grid1).contains(QStringLiteral("M300")));
             EXPECT_EQ(viste, QStringList{QStringLiteral("Selezionare almeno un Mandato")})
                 << viste.join(QLatin1Char('|')).toStdString();
         }},
        // Client 200's movements listed (the name box's check, run while the list is made, leaves
        // it his); the wheel over the mandate list with 300 typed: the list to choose from is 300's.
        {Schermo::CopiaMov, [](Schermata &s) { return Come<CopiaMov>(s).Txt[1]; }, false,
         [](Schermata &s) { ASSERT_TRUE(Righe(*Come<CopiaMov>(s).Grid1).contains(QStringLiteral("M200"))); },
         [](Schermata &s) {
             QComboBox *c = Come<CopiaMov>(s).cmbMandati;
             const QPointF punto = QRectF(c->rect()).center();
             QWheelEvent rotella(punto, c->mapToGlobal(punto), QPoint(), QPoint(0, -120), Qt::NoButton,
                                 Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(c, &rotella);
         },
         [](Schermata &s, const QStringList &) {
             auto &m = Come<CopiaMov>(s);
             EXPECT_EQ(vb::Trim(m.Txt[2]->text()), QLatin1String(kAltro.nome));
             QStringList voci;
             for (int i = 0; i < m.cmbMandati->count(); ++i)
                 voci << m.cmbMandati->itemData(i).toString();
             const QString elenco = voci.join(QLatin1Char('|'));
             EXPECT_TRUE(elenco.contains(QStringLiteral("M300"))) << elenco.toStdString();
             EXPECT_FALSE(elenco.contains(QStringLiteral("200"))) << elenco.toStdString();
             EXPECT_TRUE(Righe(*m.Grid1).contains(QStringLiteral("300"))) << Righe(*m.Grid1).toStdString();
             EXPECT_FALSE(Righe(*m.Grid1).contains(QStringLiteral("200"))) << Righe(*m.Grid1).toStdString();
         }},
    };
    // The opening positions' causals, as the shipped settings give them: the copy lists balances.
    gParametri.cauSaldoIniPiu = ParametriPredefiniti().cauSaldoIniPiu;
    gParametri.cauSaldoIniMeno = ParametriPredefiniti().cauSaldoIniMeno;
    Osservatore osserva;
    testsupport::FakeLauncher lanciatore;
    for (const PressioneSuAltroCliente &caso : casi) {
        SCOPED_TRACE(NomeSchermo(caso.schermo).toStdString());
        std::unique_ptr<Schermata> s = mostra(caso.schermo);
        QLineEdit *casella = caso.casella(*s);
        const auto cliente = [&](const Cliente &c) {
            return caso.perNome ? QString::fromLatin1(c.cognome) : QString::number(c.codice);
        };
        digita(casella, cliente(kPrimo));
        QTest::keyClick(casella, Qt::Key_Tab);
        QApplication::processEvents();
        // The checks the box's leaving set off, each of which may set off another.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        caso.prepara(*s);
        if (HasFatalFailure()) return;
        digita(casella, cliente(kAltro));
        QStringList viste;
        const auto grigliaDi = [&] {
            QString t;
            for (const grid::TextGrid *g : s->findChildren<grid::TextGrid *>())
                t += Righe(*g);
            return t;
        };
        osserva.detto = [&](const QString &testo) {
            viste << (testo.startsWith(QLatin1String("Creo")) ? testo + QLatin1Char('|') + grigliaDi()
                                                              : testo);
        };
        osserva.aperta = [&](QDialog &d) {
            viste << d.objectName() + QLatin1Char('|') + QString::number(gCodCliente) + QLatin1Char('|') +
                         gCodMandato;
        };
        ASSERT_EQ(QApplication::focusWidget(), casella);
        caso.premi(*s);
        QApplication::processEvents();
        osserva.detto = nullptr;
        osserva.aperta = nullptr;
        // As on every screen that names its boxes: the typed client was checked and listed.
        EXPECT_EQ(s->clienteSchermo().codice, kAltro.codice);
        caso.verifica(*s, viste);
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != s.get() && !qobject_cast<QMenu *>(w)) w->close();
    }
}

// The screens whose boxes take a client and that have no gate, and why. `chiusa`: the claim is
// that the code box closes once a client is shown, which the sweep checks.
struct SenzaCancello {
    Schermo schermo;
    const char *perche;
    bool chiusa = false;
};
const SenzaCancello kSenzaCancello[] = {
    {Schermo::GesCliC,
     "the record's code box is open only on an empty record, with no action that reads a client shown; "
     "it closes once a client is loaded",
     true},
    {Schermo::GesMand1,
     "the mandate's client is the one handed over, in boxes that take no typing; the holder boxes (the "
     "marriage holder, the contractor, the insured) are fields of the mandate that its confirmation saves, "
     "and no action reads or hands over a client from them"},
};

// How a box shows that it takes a client, found by using it: typed with a client's code and left,
// his name shows in another box; typed with his name and left, his code shows in another box; F4
// in it opens the client search. The boxes a screen shows when it opens are tried (not those of a
// panel it shows only on request).
enum class Ruolo { Nessuno, Codice, Nome, Ricerca };

TEST_F(CancelloClienteTest, OgniSchermoConUnaCasellaDelClientePassaDalCancelloODiceSePercheNo)
{
    Osservatore osserva;
    testsupport::FakeLauncher lanciatore;
    const auto altre = [](Schermata &s, const QLineEdit *box, const QString &testo) {
        for (const QLineEdit *e : s.findChildren<QLineEdit *>())
            if (e != box && vb::Trim(e->text()) == testo) return true;
        return false;
    };
    // Whether the screen's i-th box plays that role, tried on a copy of the screen that shows
    // nothing yet: what shows in another box only after the box was used.
    const auto prova = [&](Schermo quale, int i, Ruolo r) {
        std::unique_ptr<Schermata> tenuta = mostra(quale);
        QPointer<Schermata> s(tenuta.get());
        QLineEdit *box = NEsimo<QLineEdit>(*s, i);
        const QString atteso =
            r == Ruolo::Codice ? QString::fromLatin1(kPrimo.nome) : QString::number(kPrimo.codice);
        bool trovato = false;
        if (!altre(*s, box, atteso)) {
            bool ricerca = false;
            osserva.aperta = [&](QDialog &d) {
                ricerca = ricerca || d.objectName() == QLatin1String("ChkCli");
            };
            if (r == Ruolo::Ricerca) {
                box->setFocus(Qt::MouseFocusReason);
                QTest::keyClick(box, Qt::Key_F4);
            } else {
                digita(box, r == Ruolo::Codice ? QString::number(kPrimo.codice)
                                               : QString::fromLatin1(kPrimo.cognome));
                QTest::keyClick(box, Qt::Key_Tab);
            }
            QApplication::processEvents();
            osserva.aperta = nullptr;
            trovato = r == Ruolo::Ricerca ? ricerca : s && altre(*s, box, atteso);
        }
        ChiudiMenu();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != s.data() && !qobject_cast<QMenu *>(w)) w->close();
        if (!s) (void)tenuta.release();
        return trovato;
    };
    const auto ruolo = [&](Schermo quale, int i) {
        for (const Ruolo r : {Ruolo::Codice, Ruolo::Nome, Ruolo::Ricerca})
            if (prova(quale, i, r)) return r;
        return Ruolo::Nessuno;
    };
    QStringList senzaCancello;
    for (int n = 0; n <= int(Schermo::NewMovim); ++n) {
        const Schermo quale = Schermo(n);
        SCOPED_TRACE(NomeSchermo(quale).toStdString());
        int caselle = 0;
        bool registrate = false;
        {
            std::unique_ptr<Schermata> s = mostra(quale);
            registrate = CasellaCodiceCliente(*s) != nullptr;
            caselle = int(s->findChildren<QLineEdit *>().size());
        }
        QStringList ruoli;
        for (int i = 0; i < caselle; ++i) {
            QString nome;
            {
                std::unique_ptr<Schermata> s = mostra(quale);
                const QLineEdit *box = NEsimo<QLineEdit>(*s, i);
                if (!box || !box->isVisible() || !box->isEnabled() || box->isReadOnly() ||
                    box->window() != s.get())
                    continue;
                nome = box->objectName();
            }
            switch (ruolo(quale, i)) {
            case Ruolo::Codice:
                ruoli << nome + QStringLiteral(" (codice)");
                break;
            case Ruolo::Nome:
                ruoli << nome + QStringLiteral(" (nome)");
                break;
            case Ruolo::Ricerca:
                ruoli << nome + QStringLiteral(" (F4)");
                break;
            case Ruolo::Nessuno:
                break;
            }
        }
        const SenzaCancello *dichiarato = nullptr;
        for (const SenzaCancello &d : kSenzaCancello)
            if (d.schermo == quale) dichiarato = &d;
        if (dichiarato) {
            EXPECT_FALSE(registrate) << "names its client boxes and is declared without a gate";
            EXPECT_FALSE(ruoli.isEmpty()) << "declared without a gate, but no box of it takes a client";
        }
        if (ruoli.isEmpty() || registrate) continue;
        if (!dichiarato) {
            senzaCancello << NomeSchermo(quale) + QStringLiteral(": ") + ruoli.join(QStringLiteral(", "));
            continue;
        }
        if (dichiarato->chiusa) {
            // The claim: once the boxes show a client, his code can no longer be typed over.
            std::unique_ptr<Schermata> s = mostra(quale);
            QLineEdit *codice = nullptr;
            for (QLineEdit *e : s->findChildren<QLineEdit *>())
                if (ruoli.contains(e->objectName() + QStringLiteral(" (codice)"))) codice = e;
            ASSERT_NE(codice, nullptr);
            digita(codice, QString::number(kPrimo.codice));
            QTest::keyClick(codice, Qt::Key_Tab);
            QApplication::processEvents();
            QApplication::processEvents();
            EXPECT_FALSE(codice->isEnabled()) << dichiarato->perche;
        }
    }
    EXPECT_TRUE(senzaCancello.isEmpty())
        << senzaCancello.size() << " screens take a client in a box the gate does not know:\n"
        << senzaCancello.join(QLatin1Char('\n')).toStdString();
}

// A code of no client typed, over the one shown or on a screen that shows none yet, and not left:
// whatever action the user then starts, he is told once, though the message box lets the
// screen's events run as a real one does (the box left behind it is not checked again).
TEST_F(CancelloClienteTest, UnCodiceInesistenteSiDiceUnaVoltaSola)
{
    Osservatore osserva;
    osserva.modale = true;
    testsupport::FakeLauncher lanciatore;
    const QString inesistente = QStringLiteral("CODICE CLIENTE INESISTENTE");
    for (int n = 0; n <= int(Schermo::NewMovim); ++n) {
        const Schermo quale = Schermo(n);
        std::vector<Azione> azioni;
        {
            std::unique_ptr<Schermata> s = apri(quale);
            if (!s) continue;
            azioni = AzioniDi(*s);
        }
        for (const bool senzaCliente : {false, true})
            for (const Azione &azione : azioni) {
                SCOPED_TRACE(NomeSchermo(quale).toStdString() + (senzaCliente ? " (vuoto) " : " ") +
                             azione.nome.toStdString());
                std::unique_ptr<Schermata> tenuta = apri(quale, senzaCliente);
                QPointer<Schermata> s(tenuta.get());
                if (!CasellaCodiceCliente(*s)->isEnabled() || !CasellaCodiceCliente(*s)->isVisible())
                    continue;
                digita(CasellaCodiceCliente(*s), QStringLiteral("999"));
                osserva.messaggi.clear();
                azione.fai(*s);
                QApplication::processEvents();
                ChiudiMenu();
                EXPECT_LE(osserva.messaggi.count(inesistente), 1)
                    << osserva.messaggi.join(QStringLiteral(" | ")).toStdString();
                if (!s) {
                    (void)tenuta.release();
                    continue;
                }
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (w->isVisible() && w != s.data() && !qobject_cast<QMenu *>(w)) w->close();
            }
    }
}

} // namespace
