#pragma once

namespace nivaro
{

// Registers the agenda's screens: the interventions catalogue and its picker, the planner.
void RegistraSchermiAgenda();

} // namespace nivaro
