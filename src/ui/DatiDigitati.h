#pragma once
// The typed-work watch: one application filter that, before the user acts on a control of a
// screen, lets the screen take its record's values (ui/Schermata.h, ui/ValoriRecord.h), and ends a
// press of the exit the user did not follow up. Nothing is installed on the controls themselves.
#include "ui/ValoriRecord.h"

#include <functional>

class QAbstractButton;
class QWidget;

namespace nivaro
{

// Installs the watch (once; later calls do nothing).
void InstallaDigitato();

// A part of a screen shown over the rest (a frame of its own boxes and buttons, not a floating
// panel) that keeps its own typed work: the click of `uscita`, whatever pressed it, asks before
// `azione` (what the exit does) runs, and the frame hidden by the program (after a save) takes the
// work with it.
void RiquadroDigitato(QWidget *riquadro, QAbstractButton *uscita, std::function<void()> azione);

} // namespace nivaro
