#pragma once

namespace nivaro
{

// Registers the pension funds' screens: the investment paths.
void RegistraSchermiPensioni();

} // namespace nivaro
