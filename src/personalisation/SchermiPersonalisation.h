#pragma once

namespace nivaro
{

// Registers the subsystem's screens with the screen registry.
void RegistraSchermiPersonalisation();

} // namespace nivaro
