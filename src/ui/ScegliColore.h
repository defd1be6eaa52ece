#pragma once
// The colour dialog whose sixteen custom colours are shared by every user of the operational
// database through table Colori (ColInd 0-63, ColRgb one byte each: red, green, blue, 0).
#include "platform/dao/Recordset.h"

#include <QColor>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QWidget;

namespace nivaro
{

// How one call opens and closes table Colori (a table recordset on index "primaria"); by default
// the database layer's shared opener, which shows its own message and answers nullptr when the
// user gives up. Tests put their own table here; an empty one restores the default.
struct AperturaColori {
    std::function<dao::Recordset *()> apri;
    std::function<void()> chiudi;
    // Runs the save in one transaction (the 64 rows are written together or not at all).
    std::function<void(const std::function<void()> &)> inTransazione;
};
void ImpostaAperturaColori(AperturaColori apertura);

// Reads every row into the buffer (positions outside 0-63 are ignored).
void CaricaColori(dao::Recordset &colori, std::array<std::uint8_t, 64> &buffer);
// Writes the 64 bytes, adding the rows that are missing. Given the bytes as they were read, each
// colour (four bytes) is compared whole: one the user left as read stays as stored, and one
// another operator changed meanwhile keeps his colour, so that no colour is made of two choices.
// Returns those colours (0-15) the user changed too.
std::vector<int> SalvaColori(dao::Recordset &colori, const std::array<std::uint8_t, 64> &buffer,
                             const std::array<std::uint8_t, 64> *letti = nullptr);

// Shows the colour dialog owned by the screen, opened at the given colour; the colour picked as the
// decimal text of red + 256 * green + 65536 * blue, or "" when cancelled.
QString ScegliColore(QWidget *screen, const QColor &iniziale = QColor(0, 0, 0));

} // namespace nivaro
