#pragma once
// Controls that are not buttons but start something when clicked (a label that lists a client's
// group): made so in one way, which the client gate and the screen sweeps know.
#include <functional>

class QObject;
class QWidget;

namespace nivaro
{

// A left click on `controllo` (on its release) runs `azione`; the pointer shows a hand on it.
void RendiCliccabile(QWidget *controllo, std::function<void()> azione);
// The control was made so.
bool Cliccabile(const QObject *oggetto);

} // namespace nivaro
