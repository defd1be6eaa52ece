#pragma once

namespace nivaro
{

// Registers the fee and product analyses with the screen registry.
void RegistraSchermiAnalisi();

} // namespace nivaro
