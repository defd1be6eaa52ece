#pragma once
// The special Indici rows the price-index screen prepares as it opens, and the product check of
// its export panel.
#include "platform/dao/Database.h"

#include <QString>

namespace nivaro
{

// In one transaction: every product of the mode's category type ("T" in the securities' mode,
// "N" otherwise) that is not free of prices (NoIndici 1) and has no Indici row at all gets its
// order row (01/01/1900, position 999999999, its currency or the euro code, value 0); then the
// manual current prices (31/12/2199) of every product whose category type is not "T" are
// deleted, in the price file all operators share. A failure leaves Indici as it was and reaches
// the caller.
void PreparaRigheIndici(const dao::Database &work, int modo, const QString &codEuro);

// The export panel's product box: true when the trimmed code is blank or names no product;
// otherwise false, with the product's description.
bool ProdottoAssente(const dao::Database &dati, const QString &codice, QString &descrizione);

} // namespace nivaro
