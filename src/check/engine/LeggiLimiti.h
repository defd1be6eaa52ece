#pragma once
// The personalisation limits of one row (a mandate, a product group or the whole portfolio) and
// the bounds the check compares the row with.
#include "platform/dao/Dao.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <optional>

namespace nivaro::check
{

// One row of PersPortafoglio as stored, every field read null-safe.
struct LimitiMemorizzati {
    double prfMin = 0;
    double prfMax = 0;
    double alcMin = 0;
    double alcMax = 0;
    double rendimento = 0;
    double varianza = 0;
    double varInf = 0; // 0: the general deviation applies
    double varSup = 0;
    double adeguaMin = 0;
    double adeguaMax = 0;
};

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

// Reads the limits of one client from PersPortafoglio, all his rows at once, and answers by row
// key ("   z" the portfolio, "   " and a group code a group, else a mandate code).
class LettoreLimiti
{
  public:
    explicit LettoreLimiti(dao::Database dati) : m_dati(std::move(dati)) {}

    void caricaCliente(std::int32_t cliente);
    std::int32_t cliente() const { return m_cliente; }
    // The stored row of the loaded client, keys compared without regard to case.
    std::optional<LimitiMemorizzati> riga(const QString &chiave) const;

    // LeggiLimiti: the stored row turned into bounds.
    Limiti leggi(const QString &chiave, const ParametriLimiti &p) const
    {
        return calcolaLimiti(riga(chiave), p);
    }

  private:
    dao::Database m_dati;
    std::int32_t m_cliente = 0;
    QHash<QString, LimitiMemorizzati> m_righe;
};

} // namespace nivaro::check
