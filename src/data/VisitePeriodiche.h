#pragma once
// A client's periodic visits of a month: the templates of the visits file dated the first of the
// month in 1900 that carry a reason. The client record's month box deletes those it read, and
// only those: one another operator added meanwhile stays.
#include "platform/dao/Dao.h"

#include <cstdint>

#include <QString>
#include <set>

namespace nivaro
{

// The reasons of the client's live periodic visits of the month (1 to 12), trimmed, in upper case.
std::set<QString> VisitePeriodicheVive(const dao::Database &visite, long cliente, int mese);

// Marks deleted ("S") the client's live periodic visits of the month whose reason is in `lette`,
// in one transaction with the reading of those live now and the check that the client under the
// code is still his record as the screen read it (`identita`); returns the live reasons `lette` did
// not hold, which stay as they are. Raises vb::Error with nothing changed, also when the record is
// gone or is another one now.
std::set<QString> CancellaVisitePeriodiche(const dao::Database &dati, const dao::Database &visite,
                                           std::int32_t cliente, long long identita, int mese,
                                           const std::set<QString> &lette);

// The month's letter of the client's visit plan (CliVisite: "S" planned, a blank not; twelve blanks
// and "S" when no month is), written on his record as the screen read it (`identita`), with the
// month's periodic visits `lette` deleted when it is unplanned, in one transaction: for a record
// that saves nothing else (the one opened for a given client), so that the plan and the visits
// never part. A month that keeps visits another operator added meanwhile (returned, as by
// CancellaVisitePeriodiche) stays planned. `piano` takes the plan as written. Raises vb::Error with
// nothing changed, also when the record is gone or is another one now.
std::set<QString> ScriviMeseVisite(const dao::Database &dati, const dao::Database &visite,
                                   std::int32_t cliente, long long identita, int mese, bool pianificato,
                                   const std::set<QString> &lette, QString *piano = nullptr);

} // namespace nivaro
