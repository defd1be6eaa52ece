#pragma once
#include "platform/dao/Database.h"

#include <QString>
#include <cstdint>

namespace nivaro {

// The lookups the valuation engines use, with the workspace handle given explicitly.
double indiceProdotto(const dao::Database &db, const QString &prodotto, std::int32_t data);
double cambioMoneta(const dao::Database &db, const QString &moneta, double data);
// First (or last) movement date of a client for a list type; today when none.
double dataMovimentiCliente(const dao::Database &db, const QString &tabMovimenti, std::int32_t cliente,
                            const QString &tipoElenco, bool ultima, std::int32_t oggi);
double ultimaDataMandato(const dao::Database &db, const QString &tabMovimenti, const QString &mandato,
                         std::int32_t oggi);
std::int32_t nuovoNumeroLavoro(const dao::Database &db, const QString &tabella);

}  // namespace nivaro
