#include "ui/TastiAccesso.h"

#include "ui/AccessoComeClic.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QSet>
#include <QShortcutEvent>
#include <QVariant>
#include <algorithm>

namespace nivaro
{

namespace
{

QMenuBar *BarraDi(const QAction *voce)
{
    for (QObject *o : voce->associatedObjects())
        if (auto *barra = qobject_cast<QMenuBar *>(o)) return barra;
    return nullptr;
}

// Where a letter is looked for: the window, or the screen of the main window's area that holds
// the control (the desktop gives a letter to the active one of those only).
QWidget *Ambito(QWidget *w)
{
    for (; w; w = w->parentWidget())
        if (w->isWindow() || w->windowType() == Qt::SubWindow) return w;
    return nullptr;
}

// The window's own menu bars and controls share its letters with those of the active screen of
// its area (the desktop hands Alt and a letter to both): the window first, then that screen.
QList<QWidget *> AmbitiCondivisi(QWidget *ambito)
{
    QList<QWidget *> ambiti{ambito};
    if (auto *sub = qobject_cast<QMdiSubWindow *>(ambito)) {
        QWidget *finestra = sub->window();
        if (finestra && finestra != sub && sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub)
            ambiti.prepend(finestra);
    } else if (ambito && ambito->isWindow()) {
        for (QMdiArea *area : ambito->findChildren<QMdiArea *>())
            if (Ambito(area) == ambito && area->isVisible())
                if (QMdiSubWindow *attiva = area->activeSubWindow(); attiva && attiva->isVisible())
                    ambiti << attiva;
    }
    return ambiti;
}

// The property of a menu bar's item naming the button whose action it does.
constexpr char kStessaAzione[] = "nivaroStessaAzione";

// What a control does: the button an item does the same as, else the control itself.
QObject *Azione(QObject *controllo)
{
    if (auto *voce = qobject_cast<QAction *>(controllo))
        if (auto *bottone = voce->property(kStessaAzione).value<QObject *>()) return bottone;
    return controllo;
}

bool DiBarra(const QWidget *w)
{
    for (; w && !w->isWindow(); w = w->parentWidget())
        if (qobject_cast<const QMenuBar *>(w)) return true;
    return false;
}

// A key pressed on its way to a combination (Alt, Shift, Ctrl, Meta): it changes no selection.
bool Modificatore(int tasto)
{
    return tasto == Qt::Key_Alt || tasto == Qt::Key_Shift || tasto == Qt::Key_Control ||
           tasto == Qt::Key_Meta;
}

// An Alt letter, as a caption's access key reads.
bool Lettera(const QKeySequence &tasto)
{
    return tasto.count() == 1 && tasto[0].keyboardModifiers() == Qt::AltModifier;
}

// The item of a menu bar as its click runs it: the press and the release on it (the client gate
// watches those), or its trigger when the bar shows it in no place of its own.
void CliccaVoce(QMenuBar *barra, QAction *voce)
{
    const QRect dove = barra->actionGeometry(voce);
    if (dove.isEmpty() || !barra->isVisible()) {
        voce->trigger();
        return;
    }
    QPointer<QMenuBar> viva(barra);
    const QPointF centro = dove.center();
    QMouseEvent giu(QEvent::MouseButtonPress, centro, barra->mapToGlobal(centro), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(barra, &giu);
    if (!viva) return;
    QMouseEvent su(QEvent::MouseButtonRelease, centro, viva->mapToGlobal(centro), Qt::LeftButton,
                   Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viva, &su);
}

// The bar's items all plain again, as Esc leaves them.
void Spegni(QMenuBar *barra)
{
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(barra, &esc);
    barra->setProperty(kVoceSceltaDaLettera, false);
    barra->update();
}

// The item highlighted as the pointer resting on it highlights it: a menu is not opened.
void Evidenzia(QMenuBar *barra, QAction *voce)
{
    Spegni(barra);
    barra->setProperty(kVoceSceltaDaLettera, true);
    const QRect dove = barra->actionGeometry(voce);
    if (dove.isEmpty()) {
        if (!voce->menu()) barra->setActiveAction(voce);
        return;
    }
    const QPointF centro = dove.center();
    QMouseEvent sopra(QEvent::MouseMove, centro, barra->mapToGlobal(centro), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(barra, &sopra);
}

// The menus open over the window, closed as Esc would close them.
void ChiudiTendine()
{
    for (int i = 0; i < 16; ++i) {
        QWidget *aperta = QApplication::activePopupWidget();
        if (!aperta) return;
        aperta->close();
    }
}

class LettereCondivise : public QObject
{
  public:
    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        // The keys and the pointer this watch sends the bar itself.
        if (m_proprio) return false;
        switch (evento->type()) {
        case QEvent::Shortcut:
            return scorciatoia(oggetto, *static_cast<QShortcutEvent *>(evento));
        case QEvent::KeyPress:
            return tasto(oggetto, *static_cast<QKeyEvent *>(evento));
        case QEvent::MouseButtonPress:
            // The mouse takes over from the keys.
            if (!m_inClic) dimentica();
            return false;
        default:
            return false;
        }
    }

  private:
    // Qt hands a key shared by several controls of a window to each in turn, and a menu bar runs
    // its item whenever its turn comes: the key goes round the shown controls here instead.
    bool scorciatoia(QObject *oggetto, const QShortcutEvent &evento)
    {
        auto *w = qobject_cast<QWidget *>(oggetto);
        if (!w || !(qobject_cast<QAbstractButton *>(w) || qobject_cast<QMenuBar *>(w)) ||
            !Lettera(evento.key())) {
            // Another key acts: the item a letter selected is no longer the one Enter runs.
            dimentica();
            return false;
        }
        const QList<QObject *> controlli = ControlliConLettera(Ambito(w), evento.key());
        // Only hidden or disabled controls have the key: nothing acts.
        if (controlli.isEmpty()) return true;
        if (controlli.size() > 1 && UnaSolaAzione(controlli)) {
            // Where all of them do one thing, choosing among them makes no difference: it acts.
            dimentica();
            agisci(Azione(controlli.front()));
            return true;
        }
        if (controlli.size() == 1) {
            // A letter one control has acts on it: what another letter selected is left.
            dimentica();
            QObject *unico = controlli.front();
            auto *voce = qobject_cast<QAction *>(unico);
            // The key's own control: as always.
            if (!evento.isAmbiguous() && (unico == w || (voce && BarraDi(voce) == w))) return false;
            // Another control with the key is hidden or disabled: the one shown acts as its click.
            agisci(unico);
            return true;
        }
        seleziona(controlli, controlli.indexOf(corrente(controlli)) + 1);
        return true;
    }

    bool tasto(QObject *oggetto, const QKeyEvent &evento)
    {
        // The key again with a menu of the bar open: the menu's turn is over.
        if (auto *menu = qobject_cast<QMenu *>(oggetto);
            menu && (evento.modifiers() & Qt::AltModifier) && !(evento.modifiers() & Qt::ControlModifier)) {
            QAction *voce = menu->menuAction();
            QMenuBar *barra = voce ? BarraDi(voce) : nullptr;
            if (!barra || evento.key() < Qt::Key_0 || evento.key() > Qt::Key_Z) return false;
            const QList<QObject *> controlli = ControlliConLettera(
                Ambito(barra), QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(evento.key()))));
            const qsizetype qui = controlli.indexOf(voce);
            if (controlli.size() < 2 || qui < 0) return false;
            seleziona(controlli, qui + 1);
            return true;
        }
        if (m_bottone && bottoneScelto(evento)) return true;
        if (!m_voce || !m_barra || m_barra->activeAction() != m_voce) {
            m_voce = nullptr;
            m_barra = nullptr;
            return false;
        }
        auto *w = qobject_cast<QWidget *>(oggetto);
        if (!w || !AmbitiCondivisi(Ambito(w)).contains(Ambito(m_barra)) || Modificatore(evento.key()))
            return false;
        switch (evento.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            // Enter runs the item the key selected, as its click runs it.
            QPointer<QMenuBar> barra = m_barra;
            QPointer<QAction> voce = m_voce;
            m_voce = nullptr;
            m_barra = nullptr;
            if (!barra || !voce) return true;
            if (voce->menu()) {
                barra->setActiveAction(voce);
                return true;
            }
            m_inClic = true;
            CliccaVoce(barra, voce);
            m_inClic = false;
            return true;
        }
        case Qt::Key_Escape:
            dimentica();
            return true;
        default:
            // Any other key leaves the bar as it was.
            dimentica();
            return false;
        }
    }

    // Enter on the button a shared letter selected is its click, whatever the screen does with
    // Enter on a focused button: the letter promised it. Its repeats press nothing; any other key
    // leaves the button as plainly focused.
    bool bottoneScelto(const QKeyEvent &evento)
    {
        const QPointer<QAbstractButton> b = m_bottone;
        if (Modificatore(evento.key())) return false;
        switch (evento.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (QApplication::focusWidget() != b.data() ||
                (evento.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)))
                break;
            if (evento.isAutoRepeat()) return true;
            m_bottone = nullptr;
            // As Enter clicks a focused button elsewhere: at once.
            if (b->isEnabled() && b->isVisible()) b->click();
            return true;
        default:
            break;
        }
        m_bottone = nullptr;
        return false;
    }

    // The control among them the key selected last: the focused button, or the bar's item.
    QObject *corrente(const QList<QObject *> &controlli) const
    {
        if (m_voce && m_barra && m_barra->activeAction() == m_voce && controlli.contains(m_voce.data()))
            return m_voce;
        QWidget *fuoco = QApplication::focusWidget();
        return fuoco && controlli.contains(fuoco) ? fuoco : nullptr;
    }

    void seleziona(const QList<QObject *> &controlli, qsizetype indice)
    {
        QObject *prossimo = controlli.at(indice % controlli.size());
        ChiudiTendine();
        dimentica();
        m_bottone = nullptr;
        if (auto *b = qobject_cast<QAbstractButton *>(prossimo)) {
            b->setFocus(Qt::ShortcutFocusReason);
            m_bottone = b;
            return;
        }
        auto *voce = qobject_cast<QAction *>(prossimo);
        QMenuBar *barra = voce ? BarraDi(voce) : nullptr;
        if (!barra) return;
        m_proprio = true;
        Evidenzia(barra, voce);
        m_proprio = false;
        m_barra = barra;
        m_voce = voce;
    }

    static void agisci(QObject *controllo)
    {
        if (auto *b = qobject_cast<QAbstractButton *>(controllo)) {
            PremiComeClic(b);
            return;
        }
        auto *voce = qobject_cast<QAction *>(controllo);
        QMenuBar *barra = voce ? BarraDi(voce) : nullptr;
        if (!barra) return;
        if (voce->menu())
            barra->setActiveAction(voce);
        else
            CliccaVoce(barra, voce);
    }

    // The bar's item selected by the key goes back to plain.
    void dimentica()
    {
        const QPointer<QMenuBar> barra = m_barra;
        const bool evidenziata = m_voce && barra && barra->activeAction() == m_voce &&
                                 !(m_voce->menu() && m_voce->menu()->isVisible());
        m_voce = nullptr;
        m_barra = nullptr;
        if (evidenziata) {
            m_proprio = true;
            Spegni(barra);
            m_proprio = false;
        } else if (barra && barra->property(kVoceSceltaDaLettera).toBool()) {
            // The mouse or a menu took over: the bar's items are drawn as usual again.
            barra->setProperty(kVoceSceltaDaLettera, false);
            barra->update();
        }
    }

    QPointer<QMenuBar> m_barra;
    QPointer<QAction> m_voce;
    QPointer<QAbstractButton> m_bottone; // the button a shared letter selected, till another key
    bool m_inClic = false;
    bool m_proprio = false;
};

} // namespace

QList<QObject *> ControlliConLettera(QWidget *finestra, const QKeySequence &tasto)
{
    QList<QObject *> controlli;
    finestra = Ambito(finestra);
    if (!finestra || tasto.isEmpty()) return controlli;
    const QList<QWidget *> ambiti = AmbitiCondivisi(finestra);
    for (QWidget *ambito : ambiti)
        for (QMenuBar *barra : ambito->findChildren<QMenuBar *>()) {
            if (Ambito(barra) != ambito || !barra->isVisible() || !barra->isEnabled()) continue;
            for (QAction *voce : barra->actions())
                if (!voce->isSeparator() && voce->isVisible() && voce->isEnabled() &&
                    QKeySequence::mnemonic(voce->text()) == tasto)
                    controlli << voce;
        }
    for (QWidget *ambito : ambiti) {
        const auto prende = [&](QAbstractButton *b) {
            return Ambito(b) == ambito && b->isVisible() && b->isEnabled() && !DiBarra(b) &&
                   QKeySequence::mnemonic(b->text()) == tasto;
        };
        // The buttons in the order Tab goes round them, then any the round does not reach.
        QSet<QObject *> visti;
        int passi = 0;
        for (QWidget *w = ambito->nextInFocusChain(); w && w != ambito && passi < 100000;
             w = w->nextInFocusChain(), ++passi) {
            auto *b = qobject_cast<QAbstractButton *>(w);
            if (!b || visti.contains(b)) continue;
            visti.insert(b);
            if (prende(b)) controlli << b;
        }
        for (QAbstractButton *b : ambito->findChildren<QAbstractButton *>())
            if (!visti.contains(b) && prende(b)) controlli << b;
    }
    return controlli;
}

bool UnaSolaAzione(const QList<QObject *> &controlli)
{
    return !controlli.isEmpty() && std::all_of(controlli.begin(), controlli.end(), [&](QObject *c) {
        return Azione(c) == Azione(controlli.front());
    });
}

void StessaAzione(QAction *voce, QAbstractButton *bottone)
{
    voce->setProperty(kStessaAzione, QVariant::fromValue(static_cast<QObject *>(bottone)));
}

void InstallaLettereCondivise()
{
    static LettereCondivise *filtro = [] {
        // The application's, ended with it; installed after the other watches of the keys, so that
        // it sees a shared key before any of them acts on it.
        auto *f = new LettereCondivise;
        f->setParent(qApp);
        qApp->installEventFilter(f);
        return f;
    }();
    Q_UNUSED(filtro);
}

} // namespace nivaro
