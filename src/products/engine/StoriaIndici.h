#pragma once
// The price history of one product, as the two price screens show it in their history panel.
#include "platform/dao/Types.h"

#include <QString>

#include <optional>

namespace nivaro
{

// The product's dated prices from day 100 (09/04/1900) to 100 days after today: never its order
// row (01/01/1900) nor its manual current price (31/12/2199).
struct StoriaIndici {
    QString sql; // the selection, without its order
    dao::Params parametri;

    // The selection in the order given (" ORDER BY ..."), or newest first.
    QString ordinata(const QString &ordine = QString()) const;
};

StoriaIndici InterrogazioneStoria(const QString &codice, long oggi);

// The order of a press on the history grid's heading over its column 1 "DATA", 2 "INDICE",
// 3 "MON" or 4 "INDICE MON": ascending for the left button, descending for any other. No order
// for any other column, so the panel keeps what it shows.
std::optional<QString> OrdineStoria(int colonna, bool sinistro);

} // namespace nivaro
