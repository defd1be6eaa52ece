#pragma once
#include <Qt>

class QAbstractButton;
class QKeyEvent;
class QWidget;

namespace nivaro
{

// Key codes as the screens' key handlers numbered them (the platform's virtual keys: F1 = 112,
// letters by their capital's code); the modifier state is 1 Shift, 2 Ctrl, 4 Alt.
int CodiceTasto(const QKeyEvent &evento);
int StatoModificatori(Qt::KeyboardModifiers modificatori);
// The codes the screens' handlers compare with.
inline constexpr int kTastoInvio = 13, kTastoHome = 36, kTastoSinistra = 37, kTastoSu = 38, kTastoDestra = 39,
                     kTastoGiu = 40, kTastoF1 = 112, kTastoF2 = 113, kTastoF4 = 115, kTastoF12 = 123;

// The program-wide keys of every screen: Ctrl+F file search, Ctrl+Alt+F2 forced end after
// "FINE DI NIVARO?", F1 the active-company notice (profile "RUD"), F2 the screen's "&USCITA"
// button, Ctrl+Shift+C and Ctrl+Shift+S the optional modules, Ctrl+F8 the caption toggle. Records
// gShift, gCtrl and gAlt. The key is left to the screen and the focused control.
void TastiForm(int &codiceTasto, int &shift, QWidget *form);
// Ctrl+Alt+F2, the forced end, from wherever the program has the keys (a screen, or the main
// window with no screen to take them): "FINE DI NIVARO?", and on Yes the program's end, which asks
// about the typed work of every open screen first. True when it was that key.
bool FineForzata(int codiceTasto, int shift);
// Records gShift, gCtrl and gAlt from `shift` (1 Shift, 2 Ctrl, 4 Alt), as TastiForm does.
void NotaModificatori(int shift);

// F7 switches the display currency between lire and euro; true when it acted.
bool CambiaValutaVideo(int codiceTasto);

// The screen's exit button: the one it declared, else the first visible button captioned "&USCITA".
QAbstractButton *BottoneUscita(QWidget *form);

} // namespace nivaro
