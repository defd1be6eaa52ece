#include "ui/CancelloCliente.h"

#include "platform/grid/TextGrid.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "ui/Cliccabile.h"
#include "ui/Schermata.h"
#include "ui/StatoCaselle.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QShortcutEvent>
#include <QTextEdit>

namespace nivaro
{

namespace
{

constexpr const char *kFuoriCancello = "nivaroFuoriCancello";
constexpr const char *kSenzaClienteDigitato = "nivaroSenzaClienteDigitato";

// The screen a control belongs to: the innermost screen of its window. A pop-up menu belongs to
// the control it opens from; any other window (a message box over the screen) to none.
Schermata *SchermataDi(QWidget *w)
{
    for (; w; w = w->parentWidget()) {
        if (auto *s = qobject_cast<Schermata *>(w)) return s;
        if (w->isWindow() && !qobject_cast<QMenu *>(w)) return nullptr;
    }
    return nullptr;
}

Schermata *SchermataDi(QAction *azione)
{
    for (QObject *o = azione->parent(); o; o = o->parent())
        if (auto *w = qobject_cast<QWidget *>(o)) return SchermataDi(w);
    for (QObject *o : azione->associatedObjects())
        if (auto *w = qobject_cast<QWidget *>(o))
            if (Schermata *s = SchermataDi(w)) return s;
    return nullptr;
}

bool Esente(const Schermata &s, const QObject *oggetto)
{
    for (const QObject *o = oggetto; o && o != &s; o = o->parent())
        if (EsenteDalCancello(o)) return true;
    // Leaving the screen is never held up by its boxes: its exit button, and the menu items that
    // end it as that button does.
    if (const auto *a = qobject_cast<const QAction *>(oggetto)) {
        const QString testo = a->text().toUpper();
        return testo == QLatin1String("&USCITA") || testo == QLatin1String("&FINE");
    }
    const auto *b = qobject_cast<const QAbstractButton *>(oggetto);
    return b && (b == s.bottoneUscita() || b->text() == QLatin1String("&USCITA"));
}

// True when the gate has something to check for this control on its screen.
Schermata *Sorvegliata(Schermata *s, const QObject *oggetto)
{
    if (!s || !CasellaCodiceCliente(*s) || !s->isVisible() || Esente(*s, oggetto)) return nullptr;
    return CaselleMostranoCliente(*s) ? nullptr : s;
}

// The gate itself: true when the action may go on.
bool Passa(Schermata *s, const QObject *oggetto)
{
    s = Sorvegliata(s, oggetto);
    if (!s) return true;
    QPointer<Schermata> viva(s);
    const bool confermato = s->clienteConfermato();
    return confermato && viva;
}

bool CasellaDiTesto(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w) ||
           qobject_cast<const QComboBox *>(w) || qobject_cast<const QPlainTextEdit *>(w) ||
           qobject_cast<const QTextEdit *>(w);
}

// Keys that start something rather than edit or move: the function keys (not F2, the exit, nor
// F4, the look-up of the box that has the focus) and Enter outside the entry boxes.
bool TastoAzione(const QKeyEvent &tasto, const QWidget *fuoco)
{
    const int k = tasto.key();
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return k != Qt::Key_F2 && k != Qt::Key_F4;
    if (k == Qt::Key_Return || k == Qt::Key_Enter) return !CasellaDiTesto(fuoco);
    return false;
}

// A button that, checked, unchecks its fellows: the arrow keys move the choice among them.
bool SceltaEsclusiva(const QWidget *w)
{
    const auto *b = qobject_cast<const QAbstractButton *>(w);
    if (!b || !b->isCheckable()) return false;
    return b->autoExclusive() || (b->group() && b->group()->exclusive());
}

// Keys that change a choice rather than move away from it: in a drop-down list, the keys that
// pick another entry or open the list; on a radio button, the arrows.
bool TastoScelta(const QKeyEvent &tasto, const QWidget *fuoco)
{
    const int k = tasto.key();
    if (const auto *c = qobject_cast<const QComboBox *>(fuoco)) {
        switch (k) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_F4:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return true;
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Space:
            return !c->isEditable();
        default:
            // A letter picks the next entry that starts with it; in an editable list it is typed.
            return !c->isEditable() && !tasto.text().isEmpty() && tasto.text().at(0).isPrint();
        }
    }
    if (SceltaEsclusiva(fuoco))
        return k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_Left || k == Qt::Key_Right;
    return false;
}

// A press of the mouse that acts on what the screen shows, by its button: on a list or a grid, the
// left or the right one (a row picked, its detail or its pop-up shown for the client the rows are
// of); on a drop-down list the left one (it opens for a choice); on a control that shows the hand
// (no button, no control made to act on its click's release, each gated there) the left one.
// Not on an entry box or what lies in it, nor on a scroll bar, which only moves.
bool PressioneCheAgisce(const QWidget *w, Qt::MouseButton tasto)
{
    const bool sinistro = tasto == Qt::LeftButton;
    if (qobject_cast<const QComboBox *>(w)) return sinistro;
    if (qobject_cast<const QAbstractButton *>(w) || Cliccabile(w)) return false;
    for (const QWidget *p = w; p && !p->isWindow(); p = p->parentWidget()) {
        if (CasellaDiTesto(p) || qobject_cast<const QScrollBar *>(p) || qobject_cast<const QMenuBar *>(p))
            return false;
        if (qobject_cast<const QAbstractItemView *>(p) || qobject_cast<const grid::TextGrid *>(p))
            return sinistro || tasto == Qt::RightButton;
    }
    return sinistro && w->testAttribute(Qt::WA_SetCursor) && w->cursor().shape() == Qt::PointingHandCursor;
}

// The widget whose press the gate held back: the double click the press opens goes with it.
QPointer<QObject> &PressioneRifiutata()
{
    static QPointer<QObject> w;
    return w;
}

// A press that acts passes the gate before anything sees it, as a click does. On a list or a grid
// it was aimed at a row the user saw: once the gate has taken the typed client, the rows are his
// (or are being made again for him), and a left press acts on the row pressed only where that row
// still shows, wherever it moved to, and on none when it is gone; a right press on none (no pop-up
// of the other client's mandate). A drop-down list opens past the gate on the entries of
// the client taken. Refused or spent, the rest of the press's gesture goes with it, not asked
// about again.
bool PressioneFermata(QObject *oggetto, const QMouseEvent &evento)
{
    // A control's press starts a new gesture. The second press of a double click reaches the window
    // only, its double click the control: the gesture held back goes on.
    auto *w = qobject_cast<QWidget *>(oggetto);
    if (!w) return false;
    PressioneRifiutata() = nullptr;
    if (!PressioneCheAgisce(w, evento.button())) return false;
    const QPointer<Schermata> s = Sorvegliata(SchermataDi(w), w);
    if (!s) return false;
    if (auto *v = qobject_cast<QAbstractItemView *>(w->parent());
        v && v->viewport() == w && evento.button() == Qt::LeftButton) {
        const EsitoRiga esito = PressioneSuRiga(v, evento, [&s, w] { return s && Passa(s, w); });
        if (esito == EsitoRiga::Libera) return false;
        if (esito == EsitoRiga::Rifiutata) PressioneRifiutata() = w;
        return true;
    }
    if (Passa(s, w) && qobject_cast<QComboBox *>(w)) return false;
    PressioneRifiutata() = w;
    return true;
}

// A double click on a grid or a picture starts something; on an entry box it is the box's own
// (its look-up).
bool DoppioClicFermato(QObject *oggetto)
{
    if (oggetto && oggetto == PressioneRifiutata()) return true;
    auto *w = qobject_cast<QWidget *>(oggetto);
    if (!w || CasellaDiTesto(w) || qobject_cast<QAbstractButton *>(w) || qobject_cast<QMenu *>(w) ||
        Cliccabile(w))
        return false;
    for (QWidget *p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (CasellaDiTesto(p)) return false;
    return !Passa(SchermataDi(w), w);
}

class CancelloCliente : public QObject
{
  public:
    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        switch (evento->type()) {
        case QEvent::Wheel:
            return rotella(oggetto);
        case QEvent::MouseButtonRelease:
            return rilascio(oggetto, *static_cast<QMouseEvent *>(evento));
        case QEvent::KeyPress:
            return tasto(oggetto, *static_cast<QKeyEvent *>(evento));
        case QEvent::KeyRelease:
            return tastoRilasciato(oggetto, *static_cast<QKeyEvent *>(evento));
        case QEvent::Shortcut:
            return scorciatoia(oggetto, *static_cast<QShortcutEvent *>(evento));
        default:
            return false;
        }
    }

  private:
    // A button clicks on the release while it is down: a refused gate lets it go up instead.
    static bool bottoneRilasciato(QAbstractButton *b)
    {
        if (!b->isDown()) return false;
        QPointer<QAbstractButton> vivo(b);
        if (Passa(SchermataDi(b), b)) return false;
        if (!vivo) return true;
        b->setDown(false);
        return false;
    }

    static bool rilascio(QObject *oggetto, const QMouseEvent &evento)
    {
        if (evento.button() != Qt::LeftButton) return false;
        if (auto *m = qobject_cast<QMenu *>(oggetto))
            return voceMenu(m, m->actionAt(evento.position().toPoint()));
        if (auto *barra = qobject_cast<QMenuBar *>(oggetto))
            return voceBarraRilasciata(barra, barra->actionAt(evento.position().toPoint()));
        // Let go off the button, the press clicks nothing: nothing to let through.
        if (auto *b = qobject_cast<QAbstractButton *>(oggetto))
            return b->rect().contains(evento.position().toPoint()) && bottoneRilasciato(b);
        // A label or other control that acts on its click, as a button does.
        if (auto *w = qobject_cast<QWidget *>(oggetto); w && Cliccabile(w)) return !Passa(SchermataDi(w), w);
        return false;
    }

    // The wheel over a drop-down list picks the next or previous entry.
    static bool rotella(QObject *oggetto)
    {
        auto *c = qobject_cast<QComboBox *>(oggetto);
        return c && !Passa(SchermataDi(c), c);
    }

    static bool tastoRilasciato(QObject *oggetto, const QKeyEvent &evento)
    {
        auto *b = qobject_cast<QAbstractButton *>(oggetto);
        if (!b || evento.key() != Qt::Key_Space || evento.isAutoRepeat()) return false;
        return bottoneRilasciato(b);
    }

    static bool tasto(QObject *oggetto, const QKeyEvent &evento)
    {
        if (auto *m = qobject_cast<QMenu *>(oggetto)) return tastoMenu(m, evento);
        auto *w = qobject_cast<QWidget *>(oggetto);
        // As the key preview: once, for the control that has the focus (else the window).
        QWidget *fuoco = QApplication::focusWidget();
        if (!w || w != (fuoco ? fuoco : w->window())) return false;
        if (auto *barra = qobject_cast<QMenuBar *>(w)) {
            const int k = evento.key();
            // The menu bar reached by the keys: Enter (or Space) on an item runs it, on a menu
            // opens it.
            if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space)
                return voceBarraDaTastiera(barra, barra->activeAction());
        }
        if (!TastoAzione(evento, w) && !TastoScelta(evento, w)) return false;
        return !Passa(SchermataDi(w), w);
    }

    static bool scorciatoia(QObject *oggetto, const QShortcutEvent &evento)
    {
        if (auto *a = qobject_cast<QAction *>(oggetto)) return !a->menu() && !Passa(SchermataDi(a), a);
        if (auto *barra = qobject_cast<QMenuBar *>(oggetto)) return letteraBarra(barra, evento.key());
        if (auto *b = qobject_cast<QAbstractButton *>(oggetto)) return !Passa(SchermataDi(b), b);
        return false;
    }

    // Enter, Space or an item's letter in an open menu.
    static bool tastoMenu(QMenu *m, const QKeyEvent &evento)
    {
        const int k = evento.key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space)
            return voceMenu(m, m->activeAction());
        const QString lettera = evento.text().toUpper();
        if (lettera.size() != 1 || !lettera.at(0).isLetterOrNumber()) return false;
        const QKeySequence cercata(QStringLiteral("Alt+") + lettera);
        QAction *trovata = nullptr;
        for (QAction *a : m->actions()) {
            if (!a->isVisible() || !a->isEnabled() || a->isSeparator()) continue;
            if (QKeySequence::mnemonic(a->text()) != cercata) continue;
            // Several items on one letter only move among them.
            if (trovata) return false;
            trovata = a;
        }
        return voceMenu(m, trovata);
    }

    // An item of the menu bar itself (no menu under it) that the bar is about to run.
    static bool voceDellaBarra(const QAction *voce)
    {
        return voce && !voce->menu() && !voce->isSeparator() && voce->isEnabled() && voce->isVisible();
    }

    // The bar runs the item under the pointer on the release: a refused gate lets the button go
    // up away from any item instead, so that the bar lets go of it.
    static bool voceBarraRilasciata(QMenuBar *barra, QAction *voce)
    {
        if (!voceDellaBarra(voce)) return false;
        QPointer<QMenuBar> viva(barra);
        if (Passa(SchermataDi(barra), voce)) return false;
        if (viva) {
            QMouseEvent altrove(QEvent::MouseButtonRelease, QPointF(-1, -1),
                                viva->mapToGlobal(QPointF(-1, -1)), Qt::LeftButton, Qt::NoButton,
                                Qt::NoModifier);
            QApplication::sendEvent(viva, &altrove);
        }
        return true;
    }

    // Enter on the bar's item: refused, the bar leaves the keys as Esc would have it.
    static bool voceBarraDaTastiera(QMenuBar *barra, QAction *voce)
    {
        if (!voceDellaBarra(voce)) return false;
        QPointer<QMenuBar> viva(barra);
        if (Passa(SchermataDi(barra), voce)) return false;
        if (viva && viva->hasFocus()) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(viva, &esc);
        }
        return true;
    }

    // An access key (Alt and a letter) of the bar: it runs an item of the bar, or opens a menu.
    // Shared by several items, Qt takes turns among them: an exit among them always passes.
    static bool letteraBarra(QMenuBar *barra, const QKeySequence &tasto)
    {
        QAction *voce = nullptr;
        for (QAction *a : barra->actions()) {
            if (a->isSeparator() || !a->isEnabled() || QKeySequence::mnemonic(a->text()) != tasto) continue;
            Schermata *s = SchermataDi(barra);
            if (s && Esente(*s, a)) return false;
            if (!a->menu() && !voce) voce = a;
        }
        return voce && !Passa(SchermataDi(barra), voce);
    }

    // A menu item picked while the boxes no longer show the screen's client: the menu closes as
    // it would, the gate runs, and the item only past it.
    static bool voceMenu(QMenu *m, QAction *voce)
    {
        if (!voce || voce->menu() || voce->isSeparator() || !voce->isEnabled() || !voce->isVisible())
            return false;
        Schermata *s = Sorvegliata(SchermataDi(m), voce);
        if (!s) return false;
        QPointer<QAction> viva(voce);
        for (int i = 0; i < 16; ++i) {
            QWidget *aperto = QApplication::activePopupWidget();
            if (!aperto) break;
            aperto->close();
        }
        if (Passa(s, voce) && viva) viva->activate(QAction::Trigger);
        return true;
    }
};

} // namespace

bool PressioneTrattenuta(QObject *destinatario, QEvent *evento)
{
    switch (evento->type()) {
    case QEvent::MouseButtonPress:
        return PressioneFermata(destinatario, *static_cast<QMouseEvent *>(evento));
    case QEvent::MouseButtonDblClick:
        return DoppioClicFermato(destinatario);
    case QEvent::MouseButtonRelease:
        // Its release too: a list would take it for a click on the row pressed before.
        return destinatario && destinatario == PressioneRifiutata();
    default:
        return false;
    }
}

void InstallaCancelloCliente()
{
    static CancelloCliente *cancello = [] {
        auto *c = new CancelloCliente;
        qApp->installEventFilter(c);
        return c;
    }();
    Q_UNUSED(cancello);
}

void FuoriDalCancello(QObject *oggetto)
{
    if (oggetto) oggetto->setProperty(kFuoriCancello, true);
}

bool EsenteDalCancello(const QObject *oggetto)
{
    return oggetto && (oggetto->property(kFuoriCancello).toBool() || AgisceSenzaClienteDigitato(oggetto));
}

void SenzaClienteDigitato(QObject *controllo)
{
    if (controllo) controllo->setProperty(kSenzaClienteDigitato, true);
}

bool AgisceSenzaClienteDigitato(const QObject *controllo)
{
    return controllo && controllo->property(kSenzaClienteDigitato).toBool();
}

QLineEdit *CasellaCodiceCliente(const Schermata &schermo)
{
    return schermo.casellaCodiceCliente();
}

QLineEdit *CasellaNomeCliente(const Schermata &schermo)
{
    return schermo.casellaNomeCliente();
}

bool CaselleMostranoCliente(const Schermata &schermo)
{
    const QLineEdit *codice = CasellaCodiceCliente(schermo);
    if (!codice) return true;
    return CaselleMostrano(codice, CasellaNomeCliente(schermo), schermo.clienteSchermo()) &&
           schermo.tabellaClienteIntatta() && schermo.rigaClienteIntatta();
}

} // namespace nivaro
