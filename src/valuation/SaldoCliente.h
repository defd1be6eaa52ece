#pragma once
#include "common/Avviso.h"
#include "data/CambioValuta.h"
#include "platform/dao/Database.h"

#include <QString>
#include <cstdint>

namespace nivaro
{

// Everything the opening positions depend on; the wrapper fills it from the process-wide values.
struct ParametriSaldoCliente {
    dao::Database dati;   // the operational database (the indices file attached)
    dao::Database work;   // the work database, home of the work table
    QString tabMovimenti; // the company's movements table
    QString tabMovTemp;   // the movement work table that receives the rows
    std::int32_t codCliente = 0;
    bool cointestati = false; // also mandates where the client is a co-holder
    std::int32_t dal = 0;
    std::int32_t al = 0; // coupon reference date; 0 or less turns the plus/minus split off
    QString tipoElenco;  // blank or "TUTT?" restricts nothing
    int saldiIniOggi = 0;
    std::int32_t oggi = 0;
    // Causals, the plus/minus split, the price indices' decimals and the currencies.
    ParametriProgramma parametri = ParametriPredefiniti();
};

struct RisultatoSaldoCliente {
    enum class Errore { Nessuno, Apertura, Aggiornamento };
    int righeAggiunte = 0;
    bool tabellaAperta = false;
    Errore errore = Errore::Nessuno;
    int numeroErrore = 0;
    QString testoErrore;
};

// Appends to the work table one opening-position movement per mandate that held units before the
// period (and, with the plus/minus split, one plus/minus movement). A failure of the selection
// itself is raised; failures after it are reported in the result, the rows written before them
// staying in the work table.
RisultatoSaldoCliente calcolaSaldoCliente(const ParametriSaldoCliente &p);

// The highest MovCodice of a work table, 0 when empty; what ScartaSaldiDoppi takes before the
// next client's opening positions are added.
long long UltimoCodiceLavoro(const dao::Database &work, const QString &tabella);
// Drops the opening positions added after `ultimoPrima` for a mandate that already had one: a
// mandate co-held by two clients of one run counts once.
void ScartaSaldiDoppi(const dao::Database &work, const QString &tabella, long long ultimoPrima);

// The system's procedure: reads the process-wide values; the failure messages go to `chiedi`.
void SaldoCliente(bool coHeld, std::int32_t fromDate, std::int32_t toDate, std::uint8_t &statementType,
                  const Chiedi &chiedi);

} // namespace nivaro
