#pragma once

namespace nivaro
{

// Registers the agenda's screens: the interventions catalogue and its picker.
void RegistraSchermiAgenda();

} // namespace nivaro
