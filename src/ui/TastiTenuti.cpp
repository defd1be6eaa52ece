#include "ui/TastiTenuti.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <array>

namespace nivaro
{

namespace
{

// Keys whose repeats move wherever they are pressed, unless Alt turns them into a command.
constexpr std::array kMuovono{Qt::Key_Left,   Qt::Key_Right,    Qt::Key_Up,  Qt::Key_Down,
                              Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Tab, Qt::Key_Backtab};
// Keys that edit the box they are typed in, besides its characters.
constexpr std::array kModificano{Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Home,
                                 Qt::Key_End,       Qt::Key_Return, Qt::Key_Enter};
// Keys pressed on the way to a combination: they do nothing themselves.
constexpr std::array kModificatori{Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt,
                                   Qt::Key_AltGr, Qt::Key_Meta,    Qt::Key_unknown};

template <std::size_t N> bool Tra(const std::array<Qt::Key, N> &tasti, int tasto)
{
    for (Qt::Key k : tasti)
        if (k == tasto) return true;
    return false;
}

// A box the user types into.
bool Digitabile(const QWidget *w)
{
    if (const auto *e = qobject_cast<const QLineEdit *>(w)) return !e->isReadOnly();
    if (const auto *e = qobject_cast<const QPlainTextEdit *>(w)) return !e->isReadOnly();
    if (const auto *e = qobject_cast<const QTextEdit *>(w)) return !e->isReadOnly();
    if (const auto *e = qobject_cast<const QAbstractSpinBox *>(w)) return !e->isReadOnly();
    return false;
}

// A character typed, with no Ctrl, Alt or Meta making it a command.
bool Carattere(const QKeyEvent &tasto)
{
    if (tasto.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString testo = tasto.text();
    return !testo.isEmpty() && testo.at(0).isPrint();
}

// Where a key goes now: the open menu, else the focused control.
QWidget *Destinatario()
{
    if (QWidget *menu = QApplication::activePopupWidget())
        return menu->focusWidget() ? menu->focusWidget() : menu;
    return QApplication::focusWidget();
}

class PressioneUnica : public QObject
{
  public:
    bool eventFilter(QObject *, QEvent *evento) override
    {
        const QEvent::Type tipo = evento->type();
        if (tipo != QEvent::KeyPress && tipo != QEvent::ShortcutOverride) return false;
        const auto *tasto = static_cast<QKeyEvent *>(evento);
        if (!tasto->isAutoRepeat() || RipetizioneCheMuove(*tasto, Destinatario())) return false;
        // Taken before the shortcuts are looked at (no button's letter, no menu item runs again),
        // then the key itself held back.
        evento->accept();
        return true;
    }
};

} // namespace

bool RipetizioneCheMuove(const QKeyEvent &tasto, const QWidget *destinatario)
{
    const int k = tasto.key();
    if (Tra(kModificatori, k)) return true;
    if (Tra(kMuovono, k)) return !(tasto.modifiers() & Qt::AltModifier);
    // A drop-down list's own box is the list: Enter and Delete there may act on it.
    if (destinatario && qobject_cast<const QLineEdit *>(destinatario) &&
        qobject_cast<const QComboBox *>(destinatario->parentWidget()))
        destinatario = destinatario->parentWidget();
    if (const auto *c = qobject_cast<const QComboBox *>(destinatario))
        return c->isEditable() && (Carattere(tasto) || k == Qt::Key_Backspace);
    // A list looks for the typed letters: the selection moves.
    if (qobject_cast<const QAbstractItemView *>(destinatario)) return Carattere(tasto);
    if (Digitabile(destinatario))
        return Carattere(tasto) || (Tra(kModificano, k) && !(tasto.modifiers() & Qt::AltModifier));
    return false;
}

void InstallaPressioneUnica()
{
    static PressioneUnica *filtro = [] {
        auto *f = new PressioneUnica;
        f->setParent(qApp);
        return f;
    }();
    // Installed again, it goes before the watches installed since.
    qApp->installEventFilter(filtro);
}

} // namespace nivaro
