#pragma once
// The body of the client statement per mandate: one PrtCorpo row per valuation row, with the
// mandate's figures and, repeated beside them, its category's, class's and group's.
#include "common/Formati.h"
#include "platform/dao/Dao.h"
#include "situation/engine/StatoSituazione.h"
#include "statements/engine/RegoleEstratto.h"
#include "statements/engine/ServiziSituazione.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace nivaro
{

struct ParametriCorpoEstratto {
    dao::Database dati;       // Mandati, Cointestatari, Clienti
    std::int32_t cliente = 0; // the code shown; 0 in the group view
    std::int32_t dataAl = 0;
    bool lordo = false;
    RegolaPercentuale regola;
    QString vitariv; // product codes of revaluing policies, each followed by "|"
    ImpostazioniValuta valuta;
    std::function<double(const QString &prodotto, std::int32_t data)> indice;
    std::function<double(const QString &moneta, std::int32_t data)> cambio;
};

// The mandate's maturity "dd/mm/yy"; " " without a row or a date.
QString ScadenzaMandato(const dao::Database &dati, const QString &mandato);

// Reads the valuation rows of MovimentiFinti in `work` (by group, category, mandate) and adds the
// rows to `corpo`; the rows written. The rates of a category and of a group are asked once.
// Raises dao::Error.
long CorpoEstratto(const ParametriCorpoEstratto &p, const StatoSituazione &sit, ServiziSituazione &servizi,
                   const dao::Database &work, dao::Recordset &corpo);

} // namespace nivaro
