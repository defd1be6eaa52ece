#pragma once
// The staging rows of the pension prints: the heading with the grid's totals, one PrtPensioni row
// per valued fund with its base data and up to four payout options, and the movement detail of
// the same funds. The screen empties, opens and commits the tables around them.
#include "pensions/engine/DatiBaseFondo.h"
#include "platform/dao/Dao.h"

#include <QString>
#include <array>
#include <functional>
#include <utility>
#include <vector>

namespace nivaro
{

struct OpzioneStampata {
    QString descrizione; // "TOTALE", "1/3", "1/2" or "2/3"
    double rendita = 0, capitale = 0;
};

// The options of the eight payout amounts (annuities then capitals) worth printing: those whose
// annuity and capital are both above 0, in their order, packed from the first slot.
std::vector<OpzioneStampata> OpzioniStampate(const std::array<double, 8> &importi);

struct TestaStampaFondi {
    QString codice, nome; // the client boxes
    QString dal, al;      // "dd/mm/yyyy"
    QString nettoLordo;   // "N" or "L"
    // TNumero1 to TNumero10: first payments gross and net, withdrawals, balance, subsequent
    // payments gross and net, additional payments gross and net, invested gross and net.
    std::array<double, 10> totali{};
};

// The PrtTesta row; every amount through `converti`. Raises dao::Error.
void ScriviTestaFondi(dao::Recordset &testa, const TestaStampaFondi &t,
                      const std::function<double(double)> &converti);

struct RichiestaRigheFondi {
    dao::Database dati;   // the mandates and their base data
    QString tabMovimenti; // the movements table, for the mandate's first movement
    bool lordo = false;
    std::function<double(double)> converti; // the display currency
    // The balance and plus/minus the grid shows for a mandate: the print carries the same.
    std::function<std::pair<double, double>(const QString &mandato)> saldoGriglia;
};

// One PrtPensioni row per MovimentiFinti row, by group, category and mandate. The site password
// is never written. Returns the rows written; raises dao::Error (a staging field the table lacks
// included), so that the caller's transaction writes nothing.
long StampaRigheFondi(const dao::Database &work, dao::Recordset &pensioni, const RichiestaRigheFondi &r);

// One PrtCorpo row per movement of each valued fund in the screen's movement table `tabella`, by
// date within a fund; only causals of type `tipoCausale` when it is not blank. Each movement once,
// whatever the holders, also for a mandate without a payment mode. Amounts as stored; a "-" causal
// negates the amount and the units. Returns the rows written; raises dao::Error.
long StampaDettaglioFondi(const dao::Database &work, dao::Recordset &corpo, const QString &tabella,
                          const QString &tipoCausale);

} // namespace nivaro
