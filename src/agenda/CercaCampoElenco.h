#pragma once
// The lookups of the appointment list's boxes (F4 or a double click): the client search on the
// entry panel's client code, the province table, the locality search, and the interventions pane
// the screen places itself.
#include <QString>
#include <cstdint>

class QLineEdit;
class QWidget;

namespace nivaro
{

enum class RicercaCampo {
    Nessuna,    // the box has no lookup, or nothing was chosen
    Riempita,   // the box (and for the client its name box) got the choice
    Interventi, // the screen shows its interventions pane
};

// Box 9 (client code; `nome` is box 10), 7 (province), 8 (locality) or 16 (intervention), opened
// over `schermo`. A client picked leaves its code in `cliente`.
RicercaCampo CercaCampoElenco(int campo, QLineEdit *casella, QLineEdit *nome, QWidget *schermo,
                              std::int32_t *cliente = nullptr);

} // namespace nivaro
