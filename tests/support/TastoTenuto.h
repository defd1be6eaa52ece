#pragma once
// A key held down as a keyboard sends it: the press, its repeats (each a release and a press marked
// as repeated), the release. `assesta` runs after each, for what the one before set going to come
// (a button's animated click lets go before the next repeat, as it does over a real keyboard's
// pause). The events go to the window while it is shown, else to the one with the focus.
#include <QGuiApplication>
#include <QPointer>
#include <QTest>
#include <QWindow>

namespace testapp
{

template <typename Assesta>
void TieniTasto(QWindow *finestra, Qt::Key tasto, Qt::KeyboardModifiers mod, int ripetizioni, Assesta assesta)
{
    const QPointer<QWindow> prima(finestra);
    const auto dove = [&]() -> QWindow * {
        if (prima && prima->isVisible()) return prima.data();
        return QGuiApplication::focusWindow();
    };
    const char ascii = QTest::keyToAscii(tasto);
    const QString testo = ascii ? QString(QChar::fromLatin1(ascii)) : QString();
    const auto manda = [&](bool giu, Qt::Key k, Qt::KeyboardModifiers m, const QString &t, bool ripetuto) {
        if (QWindow *w = dove()) QTest::simulateEvent(w, giu, k, m, t, ripetuto);
        assesta();
    };
    if (mod & Qt::AltModifier) manda(true, Qt::Key_Alt, mod & ~Qt::AltModifier, {}, false);
    manda(true, tasto, mod, testo, false);
    for (int i = 0; i < ripetizioni; ++i) {
        manda(false, tasto, mod, testo, true);
        manda(true, tasto, mod, testo, true);
    }
    manda(false, tasto, mod, testo, false);
    if (mod & Qt::AltModifier) manda(false, Qt::Key_Alt, mod, {}, false);
}

} // namespace testapp
