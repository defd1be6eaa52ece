#include "ui/AccessoComeClic.h"

#include "platform/forms/Dialogs.h"
#include "ui/CampoTesto.h"
#include "ui/Schermata.h"
#include "ui/StatoCaselle.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcutEvent>
#include <QTextEdit>
#include <QToolButton>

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
// runs after the button acted, or never. The key goes as the mouse would: the press takes the focus
// and holds the button down, the box's leave check runs in the loop's turn before the release, and
// the release clicks only a button still down. A check that refused showed its message, which took
// the focus from the button (and the press with it) wherever the check then sent the focus; a
// check that moved the focus on took the press too.
bool FuocoComeIlClic(QAbstractButton *bottone)
{
    QWidget *fuoco = QApplication::focusWidget();
    if (!(bottone->focusPolicy() & Qt::ClickFocus) || fuoco == bottone) return true;
    // No control holds the focus: the press gives it to the button, no box is left.
    if (!fuoco) {
        bottone->setFocus(Qt::MouseFocusReason);
        return true;
    }
    if (fuoco->window() != bottone->window()) return true;
    QPointer<QAbstractButton> b(bottone);
    // The press takes the record's values before anything the check fills in.
    if (Schermata *s = SchermataDelBottone(bottone)) s->primaDellAzione(bottone);
    if (!b) return false;
    const unsigned long avvisi = forms::boxesShown();
    b->setDown(true);
    b->setFocus(Qt::MouseFocusReason);
    // As the platform moves it before the press reaches anyone.
    Schermata::fuocoPassato();
    QCoreApplication::sendPostedEvents();
    if (!b) return false;
    const bool premuto = b->isDown();
    b->setDown(false);
    return premuto && forms::boxesShown() == avvisi && b->isVisible() && b->isEnabled();
}

// The press took the focus (or the button takes none): the checks due of the screen's boxes run,
// the box still being typed and one left toward the exit held meanwhile included. The key clicks
// only when none refused or spoke.
bool ControlliDovutiPassati(QAbstractButton *bottone)
{
    const QPointer<QAbstractButton> b(bottone);
    const unsigned long avvisi = forms::boxesShown();
    const bool consentito = AttoConsentito(bottone);
    return consentito && b && forms::boxesShown() == avvisi && b->isVisible() && b->isEnabled();
}

// A control the user types text into.
bool PrendeTesto(QObject *oggetto)
{
    if (auto *c = qobject_cast<QComboBox *>(oggetto)) return c->isEditable();
    return qobject_cast<QLineEdit *>(oggetto) || qobject_cast<QTextEdit *>(oggetto) ||
           qobject_cast<QPlainTextEdit *>(oggetto) || qobject_cast<QAbstractSpinBox *>(oggetto);
}

// An access key no control took (its control hidden or disabled, under an open panel) is not
// typing, though the window system gives it the letter's text: an editable list hands its keys to
// its box past the box's own watch.
bool TastoNonPreso(QObject *oggetto, const QKeyEvent *tasto)
{
    const Qt::KeyboardModifiers mod = tasto->modifiers();
    return (mod & Qt::AltModifier) && !(mod & Qt::ControlModifier) && !tasto->text().isEmpty() &&
           tasto->text().front().isPrint() && PrendeTesto(oggetto);
}

class AccessoComeClic : public QObject
{
  public:
    using QObject::QObject;
    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        if (evento->type() == QEvent::KeyPress)
            return TastoNonPreso(oggetto, static_cast<QKeyEvent *>(evento));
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
        return !(FuocoComeIlClic(b) && ControlliDovutiPassati(b));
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
    if (!FuocoComeIlClic(bottone) || !b || !ControlliDovutiPassati(b)) return false;
    // A panel's exit asks about its typed work in its click, as every route to it does.
    b->animateClick();
    return true;
}

bool InvioLoClicca(const QAbstractButton *bottone)
{
    return bottone && !bottone->isCheckable() &&
           (qobject_cast<const QPushButton *>(bottone) || qobject_cast<const QToolButton *>(bottone));
}

} // namespace nivaro
