#pragma once
// Drives widgets the way a user would, without a display: keys go to the focused widget, a mouse
// press gives the focus the way the platform does.
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSpontaneKeyEvent>
#include <QWidget>

namespace testapp
{

inline void premi(QWidget *w, int tasto, Qt::KeyboardModifiers mod = Qt::NoModifier,
                  const QString &testo = {})
{
    QKeyEvent giu(QEvent::KeyPress, tasto, mod, testo);
    QApplication::sendEvent(w, &giu);
    QKeyEvent su(QEvent::KeyRelease, tasto, mod, testo);
    QApplication::sendEvent(w, &su);
}

// Types text into the focused widget one key at a time.
inline void digita(const QString &testo)
{
    for (QChar c : testo) {
        QWidget *w = QApplication::focusWidget();
        const int tasto = c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : c.unicode();
        premi(w, tasto, Qt::NoModifier, QString(c));
    }
}

// Types a number into the focused widget, on the keypad (its decimal key gives "." as it does on
// most layouts) or on the main keys.
inline void digitaNumero(const QString &testo, bool tastierino)
{
    for (QChar c : testo) {
        const Qt::KeyboardModifiers mod = tastierino ? Qt::KeypadModifier : Qt::NoModifier;
        premi(QApplication::focusWidget(), c.unicode(), mod, QString(c));
    }
}

inline void attiva(QWidget &finestra)
{
    finestra.show();
    finestra.activateWindow();
    QApplication::setActiveWindow(&finestra);
    QApplication::processEvents();
}

// A press and release in the middle of the widget; the press moves the focus first, as on screen.
inline void clicca(QWidget *w)
{
    const QPointF centro(w->width() / 2.0, w->height() / 2.0);
    const QPointF globale = w->mapToGlobal(centro);
    if (w->focusPolicy() & Qt::ClickFocus) w->setFocus(Qt::MouseFocusReason);
    QMouseEvent giu(QEvent::MouseButtonPress, centro, globale, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(w, &giu);
    QApplication::processEvents();
    QMouseEvent su(QEvent::MouseButtonRelease, centro, globale, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &su);
}

} // namespace testapp

namespace testapp
{

// The main window becoming the active window, without a window system to do it.
inline void attivaSenzaMostrare(QWidget &finestra)
{
    QEvent attivazione(QEvent::WindowActivate);
    QApplication::sendEvent(&finestra, &attivazione);
}

} // namespace testapp

namespace testapp
{

// The window closed from its frame, as the window manager closes it (a close the program itself
// asks for is not spontaneous).
inline void chiudiFinestra(QWidget &finestra)
{
    QCloseEvent chiusura;
    QSpontaneKeyEvent::setSpontaneous(&chiusura);
    // Sent as the test library sends its keys: sendEvent would clear the mark.
    qApp->notify(&finestra, &chiusura);
}

} // namespace testapp
