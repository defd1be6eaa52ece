#pragma once
// The print dispatcher: runs the report named by gFileReport through the second lookup (".rep"
// files, when [PARAMETRI] GesStampe is 1) or the first (".rpt" files), as the settings say.
// Both lookups find layout files of the one report engine.
#include <QString>

class QWidget;

namespace nivaro
{

// The whole print, from gFileReport, gFormulaSelezione and gTipoStampa. Afterwards gParametro is
// 0 and gFormulaSelezione is blank, whichever road the print took.
void Gstampe(QWidget *parent = nullptr);

} // namespace nivaro
