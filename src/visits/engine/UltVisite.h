#pragma once
// The work table UltVisite behind the list of clients by last visit: one row per listed client
// with his last visits, newest first, in groups of four fields, and one balance.
#include "common/ParametriProgramma.h"
#include "platform/dao/Database.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace nivaro::visite
{

// The most groups the table can hold: a table of the work file takes at most 2000 fields, seven of
// them outside the groups. A client with more visits shows his most recent ones.
inline constexpr int kMaxGruppiVisite = (2000 - 7) / 4;

// The largest number of visits of any client of the visit log (one no longer in the register too).
int VisiteMassime(const dao::Database &visite);
// The number of groups for the current visit log: the largest number of visits of any client, at
// least 1 and at most kMaxGruppiVisite.
int GruppiVisite(const dao::Database &visite);

// Drops UltVisite from the work file when it is there and creates it empty with `gruppi` groups:
// UvCodice, UvNome, UvIndirizzo, UvCAP, UvLocalita, then UvData n, UvSaldo n, UvAss n, UvTir n
// for each group, then UvNumVis and UvSaldoTot.
void CreaUltVisite(const dao::Database &work, int gruppi);

struct OpzioniUltVisite {
    dao::Database work{};   // the work file, every other file attached
    QString tabMovimenti{}; // the company's movements table, for the current balance
    bool nonVisitati = false;
    bool chiusi = false;       // the closed clients instead of the open ones
    bool saldoAttuale = false; // the balance at the period's end instead of the last visit's
    bool marriage = false;     // the current balance also counts linked holders' mandates
    std::int32_t dal = 0;      // the period of the last visit
    std::int32_t al = 0;       // 0: today
    int gruppi = 1;            // the groups the table was created with
    ParametriProgramma parametri = ParametriPredefiniti();
};

struct EsitoUltVisite {
    int righe = 0;
    // The clients whose row or balance failed ("code name: reason"); a failed balance leaves the
    // row with an empty balance.
    QStringList errori;
    // One message for all of them; empty when none failed.
    QString messaggio() const;
};

// Empties and refills UltVisite in client-code order, in one transaction of the work file: the
// clients whose last visit falls in the period (or those never visited), open or closed, with
// their last visits, their number and the balance. Raises dao::Error, the table as it was, when
// the list of clients cannot be read.
EsitoUltVisite CaricaUltVisite(const OpzioniUltVisite &o, std::int32_t oggi);

} // namespace nivaro::visite
