#pragma once
// Access keys that two controls of one screen share because their captions are fixed so: the
// first press of the key acts on the preferred control (while it is shown and enabled) instead of
// only moving the focus to whichever control comes first.
#include <initializer_list>

class QAbstractButton;
class QAction;
class QObject;

namespace nivaro
{

// Set on the preferred control, so that a survey of a screen's access keys can tell a shared key
// that acts at the first press from one that only moves the focus.
inline constexpr char kProprietaPreferito[] = "tastoAccessoPreferito";

// `altri`: the controls whose caption has the same access key (buttons, or the menu bar that
// holds a menu entry), as they stand; the key is read from the preferred caption at each press.
void PreferisciTastoAccesso(QAbstractButton *preferito, std::initializer_list<QObject *> altri);
void PreferisciTastoAccesso(QAction *preferita, std::initializer_list<QObject *> altri);

} // namespace nivaro
