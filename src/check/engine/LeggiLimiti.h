#pragma once
// The personalisation limits of one row (a mandate, a product group or the whole portfolio) and
// the bounds the check compares the row with.
#include "data/TabelleLimiti.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace nivaro::check
{

using personalizzazione::LimitiMemorizzati;

struct ParametriLimiti {
    bool modoRendimento = false;
    bool rendimentoReale = false;
    bool conAdeguamento = true;
    bool scostamentoSaldo = false;
    double scostSaldoMin = 0;
    double scostSaldoMax = 0;
    double scostVarInf = 0; // general deviations, per cent
    double scostVarSup = 0;
    std::int32_t dataInizioRiga = 0; // first day of the row's period ("Reale" only)
    std::int32_t dataAl = 0;
};

// What the limit reader leaves for a row: the stored limits (performance with the adjustment
// when asked for), the allocation band and the effective bounds of the compared percentage.
// Held in double precision, so that a percentage exactly on a limit is within it.
struct Limiti {
    double prfMin = 0;
    double prfMax = 0;
    double alcMin = 0;
    double alcMax = 0;
    double adeguaMin = 0;
    double adeguaMax = 0;
    double limiteMin = 0;
    double limiteMax = 0;
};

// The bounds of a row from its stored limits; a missing row (nullopt) gives bounds 0 and 0, no
// adjustment, and in Performance mode an unlimited allocation.
Limiti calcolaLimiti(const std::optional<LimitiMemorizzati> &riga, const ParametriLimiti &p);

// The limit-table reader of the personalisation, answering the check's bounds too.
class LettoreLimiti : public personalizzazione::LettoreLimiti
{
  public:
    using personalizzazione::LettoreLimiti::LettoreLimiti;

    // LeggiLimiti: the stored row turned into bounds.
    Limiti leggi(const QString &chiave, const ParametriLimiti &p) const
    {
        return calcolaLimiti(riga(chiave), p);
    }
};

} // namespace nivaro::check
