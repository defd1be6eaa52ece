#pragma once
// The body of the movement-detail print: one PrtCorpo row per movement of each valued mandate,
// mandate after mandate, by date within a mandate.
#include "platform/dao/Dao.h"

#include <QString>
#include <QStringList>

namespace nivaro
{

// The causal type letter of the movement type chosen on the print panel: "" for 0 (every
// movement), else V, P, R, S or T.
QString TipoCausaleStampa(int tipoMovStampa);

// Adds to `corpo` (a table recordset on PrtCorpo) the movements of each mandate of `mandati`, in
// that order, read from the situation's work table `tabMovimenti` (the check's copy when the
// situation was opened from the check); only causals of type `tipoCausale` when it is not blank.
// Amounts are written as stored; a "-" causal negates the amount and the units. Returns the rows
// written. Raises dao::Error, also for a table that is not a movement work table.
long DettaglioMovimenti(const dao::Database &work, dao::Recordset &corpo, const QString &tabMovimenti,
                        const QStringList &mandati, const QString &tipoCausale);

} // namespace nivaro
