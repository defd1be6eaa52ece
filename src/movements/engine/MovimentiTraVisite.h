#pragma once
// The movements a client made between two visits: copied into the work table MovCliInd, then read
// by the list over it in date order.
#include "platform/dao/Dao.h"

#include <QString>
#include <functional>

namespace nivaro::movimenti
{

// The list's query over MovCliInd, ordered by date. Its inner joins leave out a copied movement
// whose mandate, product or causal is missing. The two descriptions come as Prodotto and Causale.
QString QueryMovimentiTraVisite();

// Empties MovCliInd (then runs `dopoSvuotato`, if given) and copies from the movements table `tabMovimenti`
// the client's movements dated from `dal` to `al`, both included: those of the mandates he holds,
// then those where he is the linked holder. A movement reached more than once is copied once. One
// write: any other failure raises and leaves MovCliInd as it was.
dao::InsertCount GeneraElencoMovimenti(const dao::Database &work, const QString &tabMovimenti, long cliente,
                                       long dal, long al, const std::function<void()> &dopoSvuotato = {});

} // namespace nivaro::movimenti
