#pragma once
// The client gate as every screen's default: one application filter that, on a screen with client
// boxes, lets a button's click, a menu item, an action's shortcut, a function key, Enter outside the
// entry boxes, a double click, a press of either button of the mouse on a list or a grid (its row's
// detail, its pop-up) and a choice (a drop-down list opened, wheeled or keyed, radio buttons moved
// by the arrows) run only once Schermata::clienteConfermato passed (a changed box is checked
// and analysed first, or the action is swallowed with the screen's message).
#include "ui/ClienteSchermo.h"

class QEvent;
class QLineEdit;
class QObject;

namespace nivaro
{

class Schermata;

// Installs the filter once; later calls do nothing.
void InstallaCancelloCliente();

// A press or a double click of the mouse the gate holds back (refused, or spent on rows the press
// was not aimed at), and the release of a press held back: true when nothing may see it. The application asks
// it of every event first, before any watch of the events (a screen's own, installed later, would see the
// press before an application filter).
bool PressioneTrattenuta(QObject *destinatario, QEvent *evento);

// The control or action acts for the box itself (the look-up that fills it) or leaves the screen:
// it passes without the gate. EsenteDalCancello is true for it and for a control that acts on no
// typed client (SenzaClienteDigitato below).
void FuoriDalCancello(QObject *oggetto);
bool EsenteDalCancello(const QObject *oggetto);

// A control that acts on no client typed in the boxes (it moves through the list of clients, opens
// the list or a panel, closes one): leaving a box for it does not check the box, and the gate lets
// it through, so that its click and its key do the same whatever the boxes hold. The one place
// the screen says so, read by the box's leave check and by the gate alike.
void SenzaClienteDigitato(QObject *controllo);
bool AgisceSenzaClienteDigitato(const QObject *controllo);

// The client boxes a screen names, recorded on it when it shows; null when it has none.
QLineEdit *CasellaCodiceCliente(const Schermata &schermo);
QLineEdit *CasellaNomeCliente(const Schermata &schermo);

// The screen's boxes show its client and its figures are still his: the gate has nothing to do.
bool CaselleMostranoCliente(const Schermata &schermo);

} // namespace nivaro
