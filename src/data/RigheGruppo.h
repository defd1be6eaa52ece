#pragma once
// What hangs on a product group besides its row of TabGruppi: its colour (ColoriGrp) and every
// client's limits for it (PersPortafoglio, keyed "   " and the code). The check builds a group's
// rows from the products that carry it, so these stay while the group is in TabGruppi or a product
// still carries it, and go when nothing names the group any more.
#include "platform/dao/Database.h"

#include <QString>

namespace nivaro
{

// Removes the colour and the limits of `gruppo` when neither TabGruppi nor any product names it;
// nothing otherwise. For a callers' transaction that has just deleted the group or moved a product
// off it; each statement reads again the rows it takes. Raises dao::Error.
void LiberaRigheGruppo(const dao::Database &db, const QString &gruppo);

} // namespace nivaro
