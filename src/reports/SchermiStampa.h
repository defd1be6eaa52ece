#pragma once

namespace nivaro
{

// Registers the printing screens with the screen registry.
void RegistraSchermiStampa();

} // namespace nivaro
