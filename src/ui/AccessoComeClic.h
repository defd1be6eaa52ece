#pragma once
// A button's access key (its Alt letter) on a screen or a floating panel, and a no-check button's
// (cancel, exit) in any window, acts as a click on it: the focus first leaves the box it is in as
// the mouse press takes it, the box's leave check runs, and the button acts only when a click
// would: not after a check that refused (it showed its message), wherever it sent the focus, nor
// after one that moved the focus on. An Alt letter no control took types nothing.

class QAbstractButton;

namespace nivaro
{

// Installs the rule for the whole program (once; later calls do nothing).
void InstallaAccessoComeClic();

// The access key of `bottone` pressed: the focus to it and the leave check of the box left, then
// the click, unless the check stopped it (a panel's exit asks first about the panel's typed work).
// True when the button was clicked.
bool PremiComeClic(QAbstractButton *bottone);

// Whether Enter on the focused `bottone` clicks it: a push button's only. A check box, an option
// button or a toggle is left to Space, as the desktop has it.
bool InvioLoClicca(const QAbstractButton *bottone);

} // namespace nivaro
