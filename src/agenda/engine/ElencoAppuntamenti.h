#pragma once
// The appointment list's rows, written into the work table WprtAppunt: the periodic visits the
// clients are due in the chosen months, the appointments of the period and the clients paired with
// those due a visit. The grid, the print and the export read the table.
#include "platform/dao/Database.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace nivaro
{

// What the list's filters say.
struct RichiestaElenco {
    // The period as typed: day, month, year of the start (boxes 1-3) and of the end (boxes 4-6).
    std::array<QString, 3> dal;
    std::array<QString, 3> al;
    std::array<bool, 12> mesi{}; // January first, whatever label of the strip shows the month
    bool visitePeriodiche = true;
    bool abbinati = true;
    bool appuntamenti = true;
    bool ancheDefiniti = false; // closed appointments listed too
    std::int32_t cliente = 0;   // one-client mode when above 0
    QString provincia;          // all-clients mode: a prefix of the province
    QString localita;           // exact at 35 characters or more, else a prefix
    // The period of the previous build: a box pair that is not a date keeps its value.
    long inizioPrecedente = 0;
    long finePrecedente = 0;
};

struct RigaNonScritta {
    int prg = 0;
    std::int32_t cliente = 0;
    QString errore;
};

struct EsitoElenco {
    int numeroRighe = 0; // rows counted, those not written included
    long inizioPeriodo = 0;
    long finePeriodo = 0;
    std::vector<RigaNonScritta> nonScritte;
    // By row number (PaPrg): the appointment or periodic template row each row was made of, as it was
    // read (its identity). Rows of no such row are not here.
    std::map<int, long long> identita;
};

// Empties WprtAppunt and writes it again, in one transaction of the work file: periodic rows,
// then appointments, then paired clients, each kind by client code, date and intervention. The
// period runs from the start day at 00:00 to the end of the end day. Raises dao::Error when a read
// fails; the table is then left as it was.
EsitoElenco CostruisciElenco(const dao::Database &work, const RichiestaElenco &richiesta);

// The zone conditions of all-clients mode, appended to `sql` with their values.
void AggiungiFiltroZona(QString &sql, dao::Params &params, const QString &provincia, const QString &localita);

// The box reached from `corrente` (1-18) going forward or back, wrapping at the ends, skipping
// the boxes that are hidden or disabled; `corrente` when none can take the focus.
int CampoSuccessivoElenco(int corrente, const std::function<bool(int)> &disponibile);
int CampoPrecedenteElenco(int corrente, const std::function<bool(int)> &disponibile);

} // namespace nivaro
