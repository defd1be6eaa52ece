#include "ui/AccessoComeClic.h"

#include "ui/CampoTesto.h"
#include "ui/Schermata.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QKeySequence>
#include <QPointer>
#include <QShortcutEvent>

namespace nivaro
{

namespace
{

// The innermost screen of the button's window; none in another window.
Schermata *SchermataDelBottone(QWidget *w)
{
    for (; w; w = w->parentWidget()) {
        if (auto *s = qobject_cast<Schermata *>(w)) return s;
        if (w->isWindow()) return nullptr;
    }
    return nullptr;
}

// Qt clicks a button for its access key where the focus is: the box keeps it, and its leave check
// runs after the button acted, or never. The focus goes first, as the press of a click takes it.
bool FuocoComeIlClic(QAbstractButton *bottone)
{
    QWidget *fuoco = QApplication::focusWidget();
    if (!(bottone->focusPolicy() & Qt::ClickFocus) || !fuoco || fuoco == bottone ||
        fuoco->window() != bottone->window())
        return true;
    QPointer<QAbstractButton> b(bottone);
    QPointer<QWidget> lasciato(fuoco);
    // The press takes the record's values before anything the check fills in.
    if (Schermata *s = SchermataDelBottone(bottone)) s->primaDellAzione(bottone);
    if (!b) return false;
    b->setFocus(Qt::MouseFocusReason);
    // The leave check the focus set going runs in the loop's turn between press and release.
    QCoreApplication::sendPostedEvents();
    // A refused check sent the focus back to its box: the button does nothing, as after a click. A
    // check that moved it on (to the next box, to a list it filled) let the button act.
    return b && b->isVisible() && b->isEnabled() && (!lasciato || QApplication::focusWidget() != lasciato);
}

class AccessoComeClic : public QObject
{
  public:
    using QObject::QObject;
    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        if (evento->type() != QEvent::Shortcut) return false;
        auto *b = qobject_cast<QAbstractButton *>(oggetto);
        // A screen's every button; elsewhere the no-check ones (cancel, exit), which leave the box
        // unchecked as their click does.
        if (!b || !b->isVisible() || !b->isEnabled() || !(SchermataDelBottone(b) || SenzaControllo(b)))
            return false;
        const auto *s = static_cast<QShortcutEvent *>(evento);
        // An access key two controls share only moves the focus.
        if (s->isAmbiguous() || s->key() != QKeySequence::mnemonic(b->text())) return false;
        // Passed on, the key clicks the button as Qt does, past the typed-work watch.
        return !FuocoComeIlClic(b);
    }
};

} // namespace

void InstallaAccessoComeClic()
{
    static AccessoComeClic *filtro = [] {
        // The application's, ended with it.
        auto *f = new AccessoComeClic(qApp);
        qApp->installEventFilter(f);
        return f;
    }();
    Q_UNUSED(filtro);
}

bool PremiComeClic(QAbstractButton *bottone)
{
    if (!bottone || !bottone->isVisible() || !bottone->isEnabled()) return false;
    QPointer<QAbstractButton> b(bottone);
    if (!FuocoComeIlClic(bottone) || !b) return false;
    b->animateClick();
    return true;
}

} // namespace nivaro
