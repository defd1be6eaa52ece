#pragma once
#include "data/CambioValuta.h"
#include "platform/dao/Database.h"
#include "valuation/RisolutoreTir.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace nivaro
{

// ---- Process-wide values of the portfolio rate of return ----
// The flow list: slots 1..gTirNumFlussi, slot 0 unused.
inline int gTirNumFlussi = 0;
inline int gTirDimFlussi = 0;
inline std::vector<double> gTirImporti{0.0};
inline std::vector<double> gTirGiorni{0.0};
inline std::int16_t gTirSegno = 0;
// Period totals of the last call, in the base currency, gross or net as the mode says.
inline double gTirSaldoIniziale = 0;
inline double gTirVersamenti = 0;
inline double gTirPrelievi = 0;
inline double gTirTrasfEntrata = 0;
inline double gTirTrasfUscita = 0;
inline double gTirInvestito = 0;
inline double gTirVersato = 0;
inline double gTirSaldoFinale = 0;
// Set by a call that finds movements; only callers clear it.
inline std::uint8_t gTirMovimentiTrovati = 0;

struct TotaliTir {
    double saldoIniziale = 0;
    double versamenti = 0;
    double prelievi = 0; // positive
    double trasfEntrata = 0;
    double trasfUscita = 0; // negative
    double investito = 0;   // invested capital plus opening value
    double versato = 0;     // paid-in capital plus opening value
    double saldoFinale = 0;
};

// Everything the portfolio rate depends on; the wrapper fills it from the process-wide values.
struct ParametriTirCliente {
    dao::Database dati;   // the operational database (the indices file attached)
    QString tabMovimenti; // the company's movements table
    std::int32_t codCliente = 0;
    std::int32_t dal = 0; // 0: from the client's first movement
    std::int32_t al = 0;
    QString tipoElenco; // the list type in force; blank or "TUTT?" restricts nothing
    bool netto = false;
    bool mostraChiusi = false;
    bool marriage = false;
    int saldiIniOggi = 0;
    std::int32_t dataAl = 0; // the screen's end date
    std::int32_t oggi = 0;
    // The price indices' decimals and the currencies.
    ParametriProgramma parametri = ParametriPredefiniti();
};

struct RisultatoTirCliente {
    double tasso = 0; // percent
    TotaliTir totali;
    ListaFlussi flussi;
    int segno = 0;
    bool movimentiTrovati = false; // the selection had rows
    bool passoFallito = false;     // a lookup or conversion failed: no solve, rate 0
    std::optional<RisultatoTir> soluzione;
    std::int32_t dal = 0; // the period actually used
    std::int32_t al = 0;
    std::optional<QString> errore; // the selection could not be built or opened
};

// The money-weighted return of a client's whole portfolio between two dates, with the period
// totals and the pooled flows it solved.
RisultatoTirCliente calcolaTirCliente(const ParametriTirCliente &p);

// ---- The system's procedures over the process-wide values ----
void AggiungiFlusso();
// Solves the process-wide flows; "!" fails silently.
// Its "OLTRE IL 100%" box, and the failure messages of TirClienteMandati, go to `chiedi`.
double TirIterativo(const QString &mandateText, const Chiedi &chiedi);
double TirClienteMandati(std::int32_t fromDate, std::int32_t toDate, std::int16_t &statementType,
                         const Chiedi &chiedi);

} // namespace nivaro
