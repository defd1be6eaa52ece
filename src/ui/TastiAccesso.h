#pragma once
// Access keys (Alt and a letter) that several shown controls of one window share: the items of its
// menu bar and its buttons. As the desktop's menus have it, the key selects the first of them and
// each further press the next (round again after the last), and none acts: a selected button takes
// the focus (Enter or Space then clicks it), a selected item of the menu bar is highlighted (Enter
// then runs it, or opens its menu, as its click does). A letter only one shown and
// enabled control has acts as its click, as it always did. An open menu already treats its own
// items' letters so: several on one letter move among them, one alone runs.
#include <QKeySequence>
#include <QList>

class QAbstractButton;
class QAction;
class QObject;
class QWidget;

namespace nivaro
{

// A menu bar's property, true while the item its letter selected is to be drawn as a selected
// item is (the program's style draws the bar's selected item so): a style that highlights an item
// only while its menu is open or the mouse is down would otherwise show no selection at all.
inline constexpr char kVoceSceltaDaLettera[] = "voceSceltaDaLettera";

// Installs the rule for the whole program (once; later calls do nothing).
void InstallaLettereCondivise();

// The controls of `finestra` (of the screen of the main window's area that holds it, when it is
// in one) that take the access key now, in the order the key goes round them: the items of its
// menu bars, then its buttons in the Tab order. A menu bar's item is its QAction, a button the
// button itself.
// The main window's own items come with those of the active screen of its area, and the other way
// round: the desktop gives the letter to both.
QList<QObject *> ControlliConLettera(QWidget *finestra, const QKeySequence &tasto);

// The menu bar's item does what the button does: where every shown control sharing a letter does
// that one thing, the letter acts at once (as the button's click), as a letter of one control does.
void StessaAzione(QAction *voce, QAbstractButton *bottone);
// Every one of the controls does one and the same thing (StessaAzione): their letter acts at once.
bool UnaSolaAzione(const QList<QObject *> &controlli);

} // namespace nivaro
