#pragma once
// The rows of the mandates and products print: one per valuation row of the situation, with the
// client's name, code and the current account a liquidation request asks for.
#include "platform/dao/Dao.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace nivaro
{

// True for a report file whose name starts with "LIQUIDAZ" in any case: it asks for the account.
bool ReportLiquidazione(const QString &nomeFile);

// The account as stored: one blank for a blank or cancelled answer, else the answer untrimmed.
QString ContoLiquidazione(const std::optional<QString> &risposta);

// Liquidazioni emptied and filled from MovimentiFinti in one transaction. The reason when it
// failed, nothing changed.
std::optional<QString> RiempiLiquidazioni(const dao::Database &work, const QString &nome,
                                          const QString &conto, std::int32_t cliente);

} // namespace nivaro
