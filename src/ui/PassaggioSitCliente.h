#pragma once
// The hand-over to the client situation screen, for the screens that open it (the check, the
// limits editor, the visits and appointment lists, the pensions, the fee and product analyses).
#include <QString>
#include <cstdint>

class QWidget;

namespace nivaro
{

struct PassaggioSitCliente {
    // Set by the opener.
    std::int32_t cliente = 0; // gCodCliente; the screen reads the client record itself
    std::int32_t dataDal = 0; // gDataDal; 2 or less: the period presets give the start
    std::int32_t dataAl = 0;  // gDataAl; 0: the valuation date for today
    // gProvenienza: below 50 the screen extracts the client's movements into "MovCliente"; 50 or
    // more it values the work movement table below as the opener left it.
    int provenienza = 70;
    QString tabMovTemp; // gTabMovTemp when not empty
    // Read back when the screen closes.
    int datiModificati = 0; // gDatiModificati: the opener refreshes when not 0
};

// Sets the process-wide values, shows SitCliente modally over `chiamante` and reads back.
void ApriSitCliente(PassaggioSitCliente &passaggio, QWidget *chiamante);

} // namespace nivaro
