#pragma once
// The two series that close the balance CSV file: from line 501 the day-by-day money in and out of
// the reference products with the reference index, and from line 600 the value of the holdings and
// the net money paid in, week by week over the period.
#include "common/Avviso.h"
#include "platform/sheet/CsvFile.h"
#include "statements/engine/SaldiProdotti.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace nivaro
{

struct DatiSerieSaldi {
    ContestoSaldi contesto;
    QString riferimento;       // the reference product; blank: no reference series
    QString inizioRiferimento; // first day of the reference series; blank: every movement
};

// The error of the weekly series when no reference series ran: its text leads the message.
class ErroreSerieSettimanale : public vb::Error
{
  public:
    explicit ErroreSerieSettimanale(const vb::Error &e) : vb::Error(e.number(), e.text()) {}
    static QString contesto() { return QStringLiteral("ERRORE NELLA GENERAZIONE DEL TRANSITORIO: MOVWEEK"); }
};

struct SettimanaSaldi {
    std::int32_t giorno = 0;
    double saldo = 0;
    double movimentato = 0;
};

// Empties MovWeek and fills it with each movement of the client's mandates once: products of
// category type "N", dated before the end of the period.
void RiempiMovWeek(const ContestoSaldi &c);
// The value at `giorno` of the holdings recorded in MovWeek before it.
double SaldoSettimanale(const ContestoSaldi &c, std::int32_t giorno);
// The net money paid in (types V and P) during the seven days from `giorno`.
double MovimentatoSettimanale(const ContestoSaldi &c, std::int32_t giorno);
// Every week of the period from the from-date, in one pass over MovWeek: the same figures as the
// two functions above week by week.
std::vector<SettimanaSaldi> SerieSettimanale(const ContestoSaldi &c);

// Writes both series after the category block. Raises vb::Error when the first day of the
// reference series is not a date (nothing written), and ErroreSerieSettimanale on a failure of the
// weekly series when no reference series ran; with a reference series later failures only cut the
// file short. Returns false when MovDezeza could not be emptied: neither series is written and the
// caller was asked through `chiedi`.
bool ScriviSerieSaldi(const DatiSerieSaldi &d, sheet::CountedLines &righe);

} // namespace nivaro
