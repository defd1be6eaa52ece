#pragma once

namespace nivaro
{

// Registers the personalisation screens (start screens 1 to 4) with the screen registry.
void RegistraSchermiPersonalizzazione();

} // namespace nivaro
