#pragma once

class QWidget;

namespace nivaro
{

// F6 "Imposta Appuntamento" of the client screens: loads the appointment list for the current
// client (all clients when none); a load that could not open the appointments (gParametro set) is
// dropped and gParametro put back to 0, otherwise the list is shown modally over the caller.
void ApriElencoAppuntamenti(QWidget *chiamante);

} // namespace nivaro
