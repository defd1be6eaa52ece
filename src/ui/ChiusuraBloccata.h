#pragma once
// The window manager's close of a window a minimised modal screen blocks (the main window under
// the client record): the toolkit drops it, and the user, who may not see the
// screen that blocks, would be left with a window that does nothing. The close reaches the window
// as its own close does: the main window's asks about the work of every open screen, the screen
// asked about shown again first.

namespace nivaro
{

// Installs the watch once (on the X11 desktop; elsewhere nothing); later calls do nothing.
void InstallaChiusuraBloccata();

} // namespace nivaro
