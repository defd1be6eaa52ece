#pragma once

namespace nivaro
{

// Registers the mandate screens in the screen registry.
void RegistraSchermiMandati();

} // namespace nivaro
