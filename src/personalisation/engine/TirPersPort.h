#pragma once
// The rates of return of the limits editor, on the check's walks with the editor's amounts: a
// product group (from the editor's extract) and the whole portfolio (every movement of the
// client's mandates up to the end of the period).
#include "check/engine/MovimentoControllo.h"
#include "check/engine/RicercheControllo.h"
#include "platform/dao/Dao.h"
#include "valuation/RisolutoreTir.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace nivaro::personalizzazione
{

// AggiungiFlusso: one more flow at the end of the list.
void AggiungiFlusso(ListaFlussi &flussi, double importo, double giorno);

// CalcolaTir: the check's solver; 0 for no flows or flows of one sign; nothing when the search
// found no rate (the screen shows an empty, flagged cell).
std::optional<double> CalcolaTir(const ListaFlussi &flussi, int segno);

// The editor's amounts: withdrawals leave the invested capital with the other amount.
check::Importi importiEditore(bool netto);

// TirGruppo: the group's mandates in the extract (rows in group, mandate and date order), each
// with its days counted from its own first row and its units left, rounded to three decimals,
// valued at the end date.
std::optional<double> TirGruppo(std::span<const check::MovimentoControllo> estratto, const QString &gruppo,
                                bool netto, std::int32_t dataAl, check::RicercheControllo &ricerche);

// TirPortafoglio: every movement up to the end date of the client's mandates (rows in mandate and
// date order); units held before the start enter as an opening flow valued the day before it,
// and each mandate's closing flow stands at the end of the period.
std::optional<double> TirPortafoglio(std::span<const check::MovimentoControllo> movimenti, bool netto,
                                     std::int32_t dataDal, std::int32_t dataAl,
                                     check::RicercheControllo &ricerche);

// The movements TirPortafoglio reads: those of the company's table, up to the end date, of the
// mandates the client holds (with `marriage` also those held through a co-holder's row), each
// movement once.
std::vector<check::MovimentoControllo> LeggiMovimentiPortafoglio(const dao::Database &dati,
                                                                 const QString &tabMovimenti,
                                                                 std::int32_t cliente, bool marriage,
                                                                 std::int32_t al);

} // namespace nivaro::personalizzazione
