#pragma once

namespace nivaro
{

// Registers the movement screens.
void RegistraSchermiMovimenti();

} // namespace nivaro
