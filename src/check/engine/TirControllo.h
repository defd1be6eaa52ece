#pragma once
// The rates of return of the check and of the limits editor: their variant of the shared solver,
// and the flows of a product group and of the whole portfolio, walked once for both with the
// amounts each takes.
#include "check/engine/MovimentoControllo.h"
#include "check/engine/RicercheControllo.h"
#include "valuation/RisolutoreTir.h"

#include <QSet>
#include <optional>
#include <span>
#include <vector>

namespace nivaro::check
{

// The solver's constants for the check and the editor: signs of the raw sum, one pass.
OpzioniTir opzioniTirControllo();

// CalcolaTir: the rate in per cent, or nothing when the solve found no valid rate.
// Flows of one sign, or none, give 0.
struct TassoControllo {
    std::optional<double> tasso;
    RisultatoTir soluzione;
};
TassoControllo CalcolaTir(const ListaFlussi &flussi, int segno);
// The same, a solve of the same flows and sign made before taken from `ricerche`.
TassoControllo CalcolaTir(const ListaFlussi &flussi, int segno, RicercheControllo &ricerche);

// The group's mandates in the extract (rows in group, mandate and date order) pooled into one
// list of flows, each mandate's days from its own first row and its closing value at the end
// date; 0 when there is nothing to solve, nothing when the solve found no valid rate. The
// check's walk values the units left as they stand and gives a movement whose sign is neither
// "+" nor "-" no flow; the editor's rounds the units to three decimals and counts such a
// movement out.
struct ModoGruppo {
    Importi importi;
    bool comeControllo = false;
};
std::optional<double> TassoGruppo(std::span<const MovimentoControllo> estratto, const QString &gruppo,
                                  const ModoGruppo &modo, std::int32_t dataAl, RicercheControllo &ricerche);

// Every mandate the client holds, from its first movement up to the end of the period (rows in
// mandate and date order): units held before the start enter as an opening flow valued the day
// before it, each mandate's closing flow stands at the end of the period. 0 when there is
// nothing to solve, nothing when the solve found no valid rate.
std::optional<double> TassoPortafoglio(std::span<const MovimentoControllo> movimenti, const Importi &importi,
                                       std::int32_t dataDal, std::int32_t dataAl,
                                       RicercheControllo &ricerche);

// TirGruppo, TirCliente: the check's group and portfolio rates; 0 also when the solve fails.
// Only groups of TabGruppi take part.
double TirGruppo(std::span<const MovimentoControllo> estratto, const QString &gruppo, bool netto,
                 std::int32_t dataAl, RicercheControllo &ricerche);
double TirCliente(std::span<const MovimentoControllo> movimenti, bool netto, std::int32_t dataDal,
                  std::int32_t dataAl, RicercheControllo &ricerche);

} // namespace nivaro::check
