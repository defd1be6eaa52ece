#pragma once
// The average-interest report of the situation shown: the period's gain spread evenly over its
// days, and each payment or withdrawal with the capital after it, the days it stayed and the gain
// of those days. One heading row into PrtTesta and one row per movement into PrtCorpo.
#include "common/Formati.h"
#include "platform/dao/Dao.h"
#include "reports/engine/TemporaneiStampa.h"
#include "situation/engine/StatoSituazione.h"

#include <QString>
#include <optional>

namespace nivaro
{

// Invested capital I and balance B over the situation's classes, in euro.
struct CapitaleSituazione {
    double investito = 0;
    double saldo = 0;
};

// Nothing when the class list holds only its closing blank slot.
std::optional<CapitaleSituazione> CapitaleClassi(const StatoSituazione &sit);

// The gain per day G of a converted gain over `giorni` days, rounded to six decimals; 0 for a
// period of no days.
double GuadagnoGiornaliero(double guadagno, long giorni);

struct DatiInteressiMedi {
    QString tabMovimenti = QStringLiteral("MovCliente"); // the situation's movement work table
    ImpostazioniValuta valuta;
};

// The heading and the movement rows into the open staging tables. Raises vb::Error when a table
// cannot be read or written.
void ScriviInteressiMedi(TemporaneiStampa &t, const StatoSituazione &sit, const CapitaleSituazione &capitale,
                         const DatiInteressiMedi &d);

} // namespace nivaro
