#pragma once

namespace nivaro
{

// Registers the pension funds' screens: the pension situation and the investment paths.
void RegistraSchermiPensioni();

} // namespace nivaro
