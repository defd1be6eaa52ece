#include "ui/TastiAccesso.h"

#include "ui/AccessoComeClic.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShortcutEvent>
#include <functional>

namespace nivaro
{

namespace
{

// Watches the Shortcut events Qt hands to the controls of a window that share a key: an ambiguous
// one for the preferred caption's key runs the preferred control.
class AccessoPreferito : public QObject
{
  public:
    AccessoPreferito(QObject *padre, std::function<QString()> testo, std::function<bool()> attivo,
                     std::function<void()> azione)
        : QObject(padre), m_testo(std::move(testo)), m_attivo(std::move(attivo)), m_azione(std::move(azione))
    {
    }

    // The controls that may share the key: the preferred one and the others named with it.
    void condivide(QObject *o)
    {
        if (o) m_condivisi << QPointer<QObject>(o);
    }

  protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        if (evento->type() != QEvent::Shortcut || !nellaFinestra(oggetto))
            return QObject::eventFilter(oggetto, evento);
        auto *s = static_cast<QShortcutEvent *>(evento);
        const QKeySequence tasto = QKeySequence::mnemonic(m_testo());
        if (!s->isAmbiguous() || tasto.isEmpty() || s->key() != tasto)
            return QObject::eventFilter(oggetto, evento);
        // A panel open over the screen shows a button with the same key (its exit): that one is
        // the button the user is at. More than one is left to Qt, which takes turns among them.
        const QList<QAbstractButton *> altri = altriCheCondividono(oggetto, tasto);
        if (altri.size() == 1) {
            PremiComeClic(altri.front());
            return true;
        }
        if (!altri.isEmpty() || !m_attivo()) return QObject::eventFilter(oggetto, evento);
        m_azione();
        return true;
    }

  private:
    // Qt hands the ambiguous key to any of the controls that show it, by turns: the watch is on
    // every control of the window that holds the ones named.
    bool nellaFinestra(QObject *oggetto) const
    {
        auto *w = qobject_cast<QWidget *>(oggetto);
        if (!w) return false;
        for (const QPointer<QObject> &c : m_condivisi)
            if (auto *cw = qobject_cast<QWidget *>(c.data())) return cw->window() == w->window();
        return false;
    }

    // The shown and enabled buttons of the window with the key, other than the ones named with
    // the preferred control.
    QList<QAbstractButton *> altriCheCondividono(QObject *oggetto, const QKeySequence &tasto) const
    {
        QList<QAbstractButton *> altri;
        auto *w = qobject_cast<QWidget *>(oggetto);
        if (!w) return altri;
        for (QAbstractButton *b : w->window()->findChildren<QAbstractButton *>()) {
            if (!b->isVisible() || !b->isEnabled() || QKeySequence::mnemonic(b->text()) != tasto) continue;
            bool nominato = false;
            for (const QPointer<QObject> &c : m_condivisi)
                nominato = nominato || c == b;
            if (!nominato) altri << b;
        }
        return altri;
    }

    std::function<QString()> m_testo;
    std::function<bool()> m_attivo;
    std::function<void()> m_azione;
    QList<QPointer<QObject>> m_condivisi;
};

void installa(AccessoPreferito *filtro, QObject *preferito, std::initializer_list<QObject *> altri)
{
    filtro->condivide(preferito);
    for (QObject *o : altri)
        filtro->condivide(o);
    QCoreApplication::instance()->installEventFilter(filtro);
}

} // namespace

void PreferisciTastoAccesso(QAbstractButton *preferito, std::initializer_list<QObject *> altri)
{
    if (!preferito) return;
    QPointer<QAbstractButton> b(preferito);
    preferito->setProperty(kProprietaPreferito, true);
    auto *filtro = new AccessoPreferito(
        preferito, [b] { return b ? b->text() : QString(); },
        [b] { return b && b->isVisible() && b->isEnabled(); },
        [b] {
            // As an unshared access key does: the field left is checked first, as for a click.
            PremiComeClic(b);
        });
    installa(filtro, preferito, altri);
}

void PreferisciTastoAccesso(QAction *preferita, std::initializer_list<QObject *> altri)
{
    if (!preferita) return;
    QPointer<QAction> a(preferita);
    preferita->setProperty(kProprietaPreferito, true);
    auto *filtro = new AccessoPreferito(
        preferita, [a] { return a ? a->text() : QString(); },
        [a] { return a && a->isVisible() && a->isEnabled(); },
        [a] {
            if (!a) return;
            // A menu of a menu bar opens, as its own key opens it.
            if (a->menu())
                for (QObject *o : a->associatedObjects())
                    if (auto *barra = qobject_cast<QMenuBar *>(o)) {
                        barra->setActiveAction(a);
                        return;
                    }
            a->trigger();
        });
    installa(filtro, nullptr, altri);
}

} // namespace nivaro
