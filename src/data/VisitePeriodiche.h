#pragma once
// A client's periodic visits of a month: the templates of the visits file dated the first of the
// month in 1900 that carry a reason. The client record's month box deletes those it read, and
// only those: one another operator added meanwhile stays.
#include "platform/dao/Dao.h"

#include <QString>
#include <set>

namespace nivaro
{

// The reasons of the client's live periodic visits of the month (1 to 12), trimmed, in upper case.
std::set<QString> VisitePeriodicheVive(const dao::Database &visite, long cliente, int mese);

// Marks deleted ("S") the client's live periodic visits of the month whose reason is in `lette`,
// in one transaction with the reading of those live now; returns the live reasons `lette` did not
// hold, which stay as they are. Raises dao::Error with nothing changed.
std::set<QString> CancellaVisitePeriodiche(const dao::Database &visite, long cliente, int mese,
                                           const std::set<QString> &lette);

} // namespace nivaro
