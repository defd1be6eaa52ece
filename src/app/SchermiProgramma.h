#pragma once

namespace nivaro
{

// Registers every subsystem's screens with the screen registry, before the start-up opens any.
void RegistraSchermiProgramma();

} // namespace nivaro
