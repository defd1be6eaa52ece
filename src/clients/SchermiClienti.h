#pragma once

namespace nivaro
{

// Registers the client-finding screens (the client list pop-up).
void RegistraSchermiClienti();

} // namespace nivaro
