#pragma once
// The checks of the pension screen's period boxes and the field errors of its client and period
// boxes: message and the box the focus returns to.
#include "pensions/engine/MovimentiFondi.h"

#include <QString>

namespace nivaro
{

// The error of a day (3, 6), month (4, 7) or year box (5, 8), 0 when it passes: a day reads as a
// number up to 31, a month up to 12 (empty is 0; a value that is not 0 to 255, only by pasting,
// is the box's error); the year box checks its whole date, which may also be all empty.
int ControllaDataFondi(int casella, const CaselleFondi &caselle);

// Errors 1 to 8: "CODICE CLIENTE INESISTENTE" ... "DATA FINALE ERRATA".
QString MessaggioErroreFondi(int errore);
// The box the focus returns to: the client boxes their own, a date's errors its day box.
int CasellaErroreFondi(int errore);

} // namespace nivaro
