#pragma once
// The rates of return of the check: its variant of the shared solver, and the flows of a product
// group and of the whole portfolio.
#include "check/engine/MovimentoControllo.h"
#include "check/engine/RicercheControllo.h"
#include "valuation/RisolutoreTir.h"

#include <QSet>
#include <optional>
#include <span>
#include <vector>

namespace nivaro::check
{

// The solver's constants for the check: signs of the raw sum, one pass.
OpzioniTir opzioniTirControllo();

// CalcolaTir: the rate in per cent, or nothing when the solve found no valid rate.
// Flows of one sign, or none, give 0.
struct TassoControllo {
    std::optional<double> tasso;
    RisultatoTir soluzione;
};
TassoControllo CalcolaTir(const ListaFlussi &flussi, int segno);

// TirGruppo: the group's mandates in the extract (rows in group, mandate and date order) pooled
// into one list of flows; 0 when there is nothing to solve or the solve fails. Only groups of
// TabGruppi take part.
double TirGruppo(std::span<const MovimentoControllo> estratto, const QString &gruppo, bool netto,
                 std::int32_t dataAl, RicercheControllo &ricerche);

// TirCliente: every mandate the client holds, from its first movement up to the end of the
// period (rows in mandate and date order), each mandate's closing flow at the end of the period.
double TirCliente(std::span<const MovimentoControllo> movimenti, bool netto, std::int32_t dataDal,
                  std::int32_t dataAl, RicercheControllo &ricerche);

} // namespace nivaro::check
