#pragma once

namespace nivaro
{

// Registers the visit screens with Schermi().
void RegistraSchermiVisite();

} // namespace nivaro
