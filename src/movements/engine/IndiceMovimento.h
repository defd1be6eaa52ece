#pragma once
// The two price-index lookups a movement meets. They answer differently on purpose; keep them apart.
//
//   IndiceDelMovimento  what the movement forms take while a movement is typed: the product's last
//                       Indici row at or before the day, and only when that row is a price (dated after
//                       01/01/1900). An ordering row at or before the day hides any later price, and a
//                       manual current price (31/12/2199) is never reached: the user is then told the
//                       product has no index.
//   IndiceDiValutazione what valuations take (CalcolaValoreIndice of data/ValoreIndice.h): 1 for a product
//                       without indices, the manual current price first, then the latest price on or
//                       before the day, else the first one after it.
#include "platform/dao/Dao.h"

#include <QString>
#include <optional>

namespace nivaro::movimenti
{

struct IndiceTrovato {
    QString moneta;    // IndMoneta, trimmed ("" when Null)
    double valore = 0; // IndValoreMon
};

std::optional<IndiceTrovato> IndiceDelMovimento(const dao::Database &dati, const QString &prodotto,
                                                long giorno);

// The index in the product's currency; `valoreEuro` gets the index in euro.
double IndiceDiValutazione(const dao::Database &dati, dao::Recordset &indici, const QString &prodotto,
                           long giorno, int decimali, double &valoreEuro);

} // namespace nivaro::movimenti
