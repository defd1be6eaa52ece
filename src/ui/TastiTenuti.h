#pragma once
// A key held down, which the keyboard repeats: one press of a key that acts (a letter, Enter, an
// F-key, Esc, on a button, a menu's item, a screen's own key) acts once, however long it is held.
// Only a key that moves goes on with its repeats: the arrows and the page keys, Tab, and typing
// into a box (its characters, the keys that edit it, Enter that leaves it).
class QKeyEvent;
class QWidget;

namespace nivaro
{

// Whether a repeat of this key, bound for `destinatario` (the focused control, or the open menu),
// goes on: false for a key that acts.
bool RipetizioneCheMuove(const QKeyEvent &tasto, const QWidget *destinatario);

// Holds back, for the whole program, every repeat of a key that acts, before any shortcut, filter
// or control sees it. Each call puts the watch before those installed since.
void InstallaPressioneUnica();

} // namespace nivaro
