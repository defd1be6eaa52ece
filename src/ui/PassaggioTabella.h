#pragma once
// The lookup hand-over: a screen that needs a code names the code table and where the search
// starts, the picker is loaded and, unless its table failed to open, shown modally; the code
// chosen and its description come back. The process-wide values of the hand-over (gNomeTabella,
// gCodiceScelto, gDescrizioneScelta, gFormChiamante, gModoTabella 99) are set and read here, so
// a caller only sees which way each value goes.
#include "ui/RegistroSchermi.h"

#include <QString>

class QWidget;

namespace nivaro
{

struct PassaggioTabella {
    // Set by the caller.
    QString tabella;     // gNomeTabella: one of TabelleCodici(); empty for a picker of its own table
    QString codice;      // gCodiceScelto: where the search starts (empty for none)
    QString descrizione; // gDescrizioneScelta: not empty, a description search from it
    // Read back when the picker has closed.
    bool mostrata = false; // false: its table failed to open, nothing was shown or chosen
    QString codiceScelto;  // the code chosen, empty when none
    QString descrizioneScelta;
};

// Loads the picker over `chiamante` and shows it modally unless its table failed to open.
// dao::Error (InvalidArgument) for a table that is not a code table.
void ApriTabellaCodici(PassaggioTabella &passaggio, QWidget *chiamante, Schermo picker = Schermo::GesTabel);

} // namespace nivaro
