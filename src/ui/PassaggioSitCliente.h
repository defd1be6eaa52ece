#pragma once
// The hand-over to the client situation screen, for the screens that open it (the check, the
// limits editor, the visits and appointment lists, the pensions, the fee and product analyses).
#include <QString>
#include <cstdint>

class QWidget;

namespace nivaro
{

struct ClienteSchermo;

struct PassaggioSitCliente {
    // Set by the opener.
    std::int32_t cliente = 0; // gCodCliente; the screen reads the client record itself
    std::int32_t dataDal = 0; // gDataDal; 2 or less: the period presets give the start
    std::int32_t dataAl = 0;  // gDataAl; 0: the valuation date for today
    // gProvenienza: below 50 the screen extracts the client's movements into "MovCliente"; 50 or
    // more it values the work movement table below as the opener left it. An opener that lends
    // no extract of the client's leaves it to the screen.
    int provenienza = 0;
    QString tabMovTemp; // gTabMovTemp when not empty
    // The stamp serial of tabMovTemp as the opener filled it for `cliente` (0: not known). A
    // table refilled since, or stamped for another client, is not lent: the screen extracts.
    std::uint64_t timbro = 0;
    // Read back when the screen closes.
    int datiModificati = 0; // gDatiModificati: the opener refreshes when not 0
};

// The hand-over of a screen's own client: its extract lent by name and stamp while it is still
// his, else none (the situation extracts).
PassaggioSitCliente PassaggioDelCliente(const ClienteSchermo &cliente);

// Whether the work table holds what was extracted for the client (and, with a serial, that very
// extract): what a screen may value as that client's without extracting.
bool EstrattoDelCliente(const QString &tabella, std::int32_t cliente, std::uint64_t timbro = 0);

// Sets the process-wide values, shows SitCliente modally over `chiamante` and reads back.
void ApriSitCliente(PassaggioSitCliente &passaggio, QWidget *chiamante);

} // namespace nivaro
