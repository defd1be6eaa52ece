#pragma once
// The settings of one personalisation check, taken whole by the engine: the screen fills them
// from its own state and the process-wide values.
#include "data/CambioValuta.h"
#include "data/TabelleLimiti.h"

#include <QString>
#include <array>
#include <cstdint>

namespace nivaro::check
{

struct OpzioniControllo {
    // Mode of the personalisation: Performance compares the difference with its limits,
    // Rendimento with the band of expected yield and variance.
    bool modoRendimento = false;
    bool rendimentoReale = false; // "Reale" (RendMedReal 1); "Medio" otherwise
    bool conAdeguamento = true;   // "Con adeguamento": the adjustments are added to the limits
    bool netto = true;            // NettoLordo "N"
    bool percSuInvestito = true;  // PercAssC "I"; "V" takes the paid in as the base (below percMax)
    bool marriage = false;        // also the holder rows of co-held mandates
    bool esponiAllocation = false;
    // "Mandati": "Solo oltre i limiti" marks the rows within their limits.
    bool soloOltreMandati = false;
    // "Clienti": "Solo oltre i limiti" passes over the clients without a ticked breach.
    bool soloOltreClienti = false;
    // The five breach kinds ticked ("Mandati", "Gruppi", "Saldo", "M", "G").
    std::array<bool, 5> controllaSu{true, true, true, false, false};
    // "Analisi per Scostamento Saldo" and its band.
    bool scostamentoSaldo = false;
    float scostSaldoMin = 0;
    float scostSaldoMax = 0;
    // Default deviation of the variance below and above, per cent.
    float scostVarInf = 0;
    float scostVarSup = 0;
    std::int32_t giorniRecenti = 30;
    qint64 coloreRecentiSfondo = 16777215;
    QString tipoElenco;      // list type of the check (TIPOEC4); blank or "TUTT?" takes all
    QString tipoElencoSaldo; // list type of the balance deviation (TIPOEC5)
    QString tabMovimenti = QStringLiteral("Movimenti"); // the active company's movements
    // The movement work table the extract fills and the analysis reads: each screen its own, so
    // that the check and the limits editor never overwrite each other's extract.
    QString tabMovTemp = QStringLiteral("MovCkPersCli");
    int saldiIniOggi = 0;
    // Causals, the plus/minus split, the percentage threshold, the price indices' decimals and
    // the currencies.
    ParametriProgramma parametri = ParametriPredefiniti();
    std::int32_t oggi = 0;

    // The yield option "Medio" in Rendimento mode: the rate of return is the compared figure.
    bool medio() const { return modoRendimento && !rendimentoReale; }
};

// Key of the whole portfolio's row in the limits and work tables: the limits table's own.
using personalizzazione::kChiaveTotale;
// Key of a group's row.
inline QString chiaveGruppo(const QString &gruppo)
{
    return QStringLiteral("   ") + gruppo;
}

} // namespace nivaro::check
