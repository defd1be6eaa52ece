#pragma once
#include <vector>

namespace dao
{
class Recordset;
}

namespace nivaro
{

// The hourglass of long operations: on for the active screen (remembered in gFormAttiva), off
// for every screen.
void ClessidraOn();
void ClessidraOff();

// The hourglass on for a scope, off on every way out.
struct ClessidraAttiva {
    ClessidraAttiva() { ClessidraOn(); }
    ~ClessidraAttiva() { ClessidraOff(); }
    ClessidraAttiva(const ClessidraAttiva &) = delete;
    ClessidraAttiva &operator=(const ClessidraAttiva &) = delete;
};

// Header hits of the grids, in twips inside the grid: true for a click on the header row away
// from the column borders (a press near a border starts a column resize instead).
struct ColonnaFlex {
    double left = 0;  // ColPos
    double width = 0; // ColWidth
};
bool ClickIntestazioneFlex(double altezzaRiga0, const std::vector<ColonnaFlex> &colonne, double x, double y);

struct ColonnaTdb {
    double left = 0;
    double width = 0;
    bool ridimensionabile = true; // AllowSizing
};
// rigaSottoY: the row under y (negative for the header); colonna: the column under x in the split
// (negative counts as 0).
bool ClickIntestazioneTdb(int rigaSottoY, const std::vector<ColonnaTdb> &colonne, int colonna, double x);

// Deletes the current record; the error number of the deletion, 0 when deleted.
int EliminaRecord(dao::Recordset &recordset);

} // namespace nivaro
