#pragma once
// The small list of a client's open interventions that the client screens show beside their boxes.
#include <cstdint>
#include <exception>
#include <functional>

class QWidget;

namespace grid
{
class TextGrid;
}

namespace nivaro
{

// The two-column grid (code and description) the list is shown in.
grid::TextGrid *CreaGrigliaInterventi(QWidget *genitore);

// Fills the two-column grid with the client's open interventions, each row in its intervention's
// colour (its text, or its background with `sfondo`). Returns the height in twips for up to four
// rows, 0 when there is none (the grid is then hidden). A failed read goes to `errore`.
int ElencaInterventiCliente(grid::TextGrid &griglia, std::int32_t cliente, bool sfondo,
                            const std::function<void(const std::exception &)> &errore);

} // namespace nivaro
