#pragma once
// The modal hand-overs of a mandate's movement list: one struct per screen it opens, its fields
// set before the show and read back after it. The list's own client goes back into gCodCliente
// after every call (the entry screen works on the holder it was given).
#include <QString>
#include <cstdint>

class QWidget;

namespace nivaro
{

// The movement entry screen on one movement (0: a new one) of the listed mandate.
struct PassaggioAggMovCl {
    std::int32_t movimento = 0;       // in: gNumMovimento
    std::int32_t clienteIngresso = 0; // in: gCodCliente, the holder the entry works for
    QString mandato;                  // in: gCodMandato
    QString prodotto;                 // in: gCodProdotto
    QString tabella;                  // in: gTabMovTemp, the caller's work table
    std::int32_t clienteLista = 0;    // in: gCodCliente again once it closes
    bool salvato = false;             // out: gDatiModificati set
};
void ApriAggMovCl(PassaggioAggMovCl &p, QWidget *chiamante);

// The mandate screen on the listed mandate; on a list with no mandate, on the list's client.
struct PassaggioGesMand {
    QString mandato;               // in: gCodMandato, and again once it closes
    std::int32_t clienteLista = 0; // in: the client with no mandate listed; gCodCliente once it closes
    bool salvato = false;          // out: gDatiModificati set
    QString mandatoLasciato;       // out: gCodMandato as the screen left it
};
void ApriGesMand(PassaggioGesMand &p, QWidget *chiamante);

} // namespace nivaro
