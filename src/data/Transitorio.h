#pragma once
// The per-client movement extract: a client's movements of a period copied into a movement work
// table of the work database.
#include "platform/dao/Dao.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace nivaro
{

// The movement work tables an extract may fill.
const QStringList &TabelleMovimentiLavoro();

struct RichiestaTransitorio {
    QString tabLavoro;    // one of TabelleMovimentiLavoro()
    QString tabMovimenti; // "Movimenti" or "Movimenti_AZ"
    long cliente = 0;
    long squadra = 0;      // a client group: only mandates held by both; 0 or less for none
    bool svuota = true;    // empty the work table first
    bool marriage = false; // also the client's holder rows that carry a link
    long dal = 0;
    long al = 0;
    QString tipoEC; // statement type; "" (or "TUTT?") for every category
};

struct EsitoTransitorio {
    long long copiati = 0;
    long long saltati = 0; // refused by the work table's key (a movement reached twice)
};

// Runs on the work database, where every table is reachable. Throws dao::Error on any failure
// other than a row the work table's key refuses; rows copied before it stay.
EsitoTransitorio CalcolaTransitorio(const dao::Database &work, const RichiestaTransitorio &richiesta);

// On gDbWork, gTabMovTemp, gTabMovimenti, gCodCliente and gCodSquadra; tipoEC indexes gTipoEC
// (0 to 15), none for every category. 0 when done, 1 after "ERRORE NELLA GENERAZIONE DEL
// TRANSITORIO: " and the table's name.
int CreaTransitorio(int svuota, int marriage, long dal, long al, std::optional<int> tipoEC = std::nullopt);

} // namespace nivaro
