#pragma once
// The window manager's close of a window a modal screen blocks (the main window under the client
// record, minimised or shown): the toolkit drops it, and the user would be left with a window
// that does nothing. The close reaches the window as its own close does: the main window's asks
// about the work of every open screen, the screen asked about shown again first.
#include <QWidget>

namespace nivaro
{

// The window whose window-system id is `finestra`, when its close is to reach it this way: the
// main window, blocked by a modal screen, or by any modal window that is minimised. Nothing
// otherwise (no modal window, a box or the date picker shown, a window over the modal one, a screen
// under it).
QWidget *ChiusuraDaInoltrare(WId finestra);

// Installs the watch once (on the X11 desktop; elsewhere nothing); later calls do nothing.
void InstallaChiusuraBloccata();

} // namespace nivaro
