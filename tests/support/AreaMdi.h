#pragma once
// The screen and main-window sizes the main window's tests start from (twips), no diagnostic
// boxes and no client named on the command line.
#include "common/Globali.h"

namespace testsupport
{

inline void AreaMdiDiProva()
{
    nivaro::gDiagnostica = false;
    nivaro::gLarghezzaSchermo = 12120;
    nivaro::gAltezzaSchermo = 9120;
    nivaro::gLarghezzaMdi = 12000;
    nivaro::gAltezzaMdi = 9000;
    nivaro::gLeftMdi = 0;
    nivaro::gTopMdi = 0;
    nivaro::gCodClienteCmd = 0;
}

} // namespace testsupport
