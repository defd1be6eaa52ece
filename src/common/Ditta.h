#pragma once
#include <QString>

namespace nivaro
{

// Switches the active company ("" <-> "_AZ"; any other suffix becomes ""), records it in
// [PARAMETRI] SOC_ACTIV of the main INI file and renames the movements table to use.
void CambiaDitta();

} // namespace nivaro
