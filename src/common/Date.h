#pragma once
// Texts of a date's parts for the day/month/year boxes, month ends and the half-hour stepping of
// agenda times.
#include "platform/vb/Date.h"
#include "platform/vb/Variant.h"

#include <QString>
#include <cstdint>

namespace nivaro
{

QString TestoGiorno(vb::Date d); // "00"
QString TestoMese(vb::Date d);   // "00"
QString TestoAnno(vb::Date d);   // "0000"
// The Italian name of a month (1-12) in upper case; blank outside 1-12.
QString NomeMese(int mese);

// The day number of a day/month/year triple of boxes (each trimmed, joined with "/"); 0 when they
// do not make a valid date: "00/00/0000", "//", a partial date or 31/02.
std::int32_t GiornoDaTripla(const QString &giorno, const QString &mese, const QString &anno);

// The day number of the last day of the month (1-12) of the year (two-digit years as the
// runtime reads them). vb::RuntimeError 13 when the month is not 1 to 12.
long FineMese(const vb::Variant &mese, int anno);

// Steps an agenda time "HHMM" forward or back by `passo` (30 = half an hour, 100 = one hour)
// within 08:00-22:30, wrapping past either end; a blank time (or one that is not a plain number)
// starts from 08:00 going forward and from 23:00 going back. The result is "hh:mm".
QString SpostaOrario(const QString &orario, bool avanti, int passo);

} // namespace nivaro
