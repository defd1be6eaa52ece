#pragma once

namespace nivaro
{

// Registers the product screens with the screen registry.
void RegistraSchermiProdotti();

} // namespace nivaro
