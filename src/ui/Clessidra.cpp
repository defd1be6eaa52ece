/*
 * Shows or removes the wait pointer around long work, tells a header click from a column resize by
 * its distance from the borders, and deletes a record with its error returned as a number.
 */
#include "ui/Clessidra.h"

#include "platform/dao/Error.h"
#include "platform/dao/Recordset.h"
#include "platform/forms/Hourglass.h"
#include "ui/GlobaliSchermo.h"
#include "ui/Posizionamento.h"

#include <QApplication>
#include <QWidget>

namespace nivaro
{

void ClessidraOn()
{
    gFormAttiva = QApplication::activeWindow();
    forms::hourglassOn();
    // Repaints run before the long work starts, but clicks and keys wait, so none can start a
    // second action.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ClessidraOff()
{
    forms::hourglassOff();
    gFormAttiva = nullptr;
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool ClickIntestazioneFlex(double altezzaRiga0, const std::vector<ColonnaFlex> &colonne, double x, double y)
{
    if (y >= altezzaRiga0) return false;
    for (const ColonnaFlex &c : colonne) {
        // A column at 0 of width 1000 takes x from 40 to 950.
        if (x > c.left && x < c.left + c.width) return x >= c.left + 40 && x <= c.left + c.width - 50;
    }
    return true;
}

bool ClickIntestazioneTdb(int rigaSottoY, const std::vector<ColonnaTdb> &colonne, int colonna, double x)
{
    if (rigaSottoY >= 0) return false;
    if (colonna < 0) colonna = 0;
    if (colonna >= static_cast<int>(colonne.size())) return true;
    const ColonnaTdb &c = colonne[static_cast<size_t>(colonna)];
    if (!c.ridimensionabile) return true;
    return x >= c.left + 100 && x <= c.left + c.width - 100;
}

int EliminaRecord(dao::Recordset &recordset)
{
    try {
        recordset.remove();
        return 0;
    } catch (const dao::Error &e) {
        // Narrowed to 16 bits with its sign: 40000 would come back as -25536.
        return static_cast<std::int16_t>(e.number());
    }
}

} // namespace nivaro
