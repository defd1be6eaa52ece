#pragma once

namespace nivaro
{

// Registers the screens of report output and list layouts (GesTipEC, GesColon, frmPRT).
void RegistraSchermiReports();

} // namespace nivaro
