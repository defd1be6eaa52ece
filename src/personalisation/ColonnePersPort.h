#pragma once
// The three grids of the limits editor: their column tables per mode, the default an emptied limit
// cell takes, the fixed cell tips, and the colour and tip of a cell; one source for the screen,
// its tests and its print.
#include "platform/grid/GridColumn.h"

#include <QString>
#include <optional>
#include <vector>

namespace nivaro
{

// The grids by index: mandates, groups, total (the total grid is shown on top).
enum GrigliaPersPort { GrigliaMandati = 0, GrigliaGruppi = 1, GrigliaTotale = 2 };

// Columns of the mandates and groups grids (19) and of the total grid (16).
std::vector<grid::GridColumn> ColonnePersPort(int griglia, bool modoRendimento, bool schermoLargo);

// The selection of each grid over the work table.
QString SorgentePersPort(int griglia);

// What an emptied cell of a limit field becomes; nothing for any other field.
std::optional<double> DefaultLimite(const QString &campo);

// The fixed tip of a limit column, by the field it shows (the total grid places the deviations
// two columns on), "" for none.
QString SuggerimentoCampo(const QString &campo, bool modoRendimento);

// A tip of an amount: "#,###,###,##0.00" when the text has a decimal comma, else without decimals.
QString SuggerimentoImporto(const QString &testo);

} // namespace nivaro
