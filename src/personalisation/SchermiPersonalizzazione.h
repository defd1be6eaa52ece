#pragma once

namespace nivaro
{

// Registers the personalisation set-up screens (start screens 2 and 3) with the screen registry.
void RegistraSchermiPersonalizzazione();

} // namespace nivaro
