#pragma once

namespace nivaro
{

// Registers the screens of report output and list layouts (GesTipEC, GesColon).
void RegistraSchermiReports();

} // namespace nivaro
