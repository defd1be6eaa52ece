#pragma once
// What the visit log shows of a client's visits: the relative view, each visit's figures as
// changes since the one before with the result of the interval in percent.
#include "common/Formati.h"
#include "common/ParametriProgramma.h"
#include "visits/engine/CopiaVisite.h"

#include <QStringList>
#include <optional>
#include <vector>

namespace nivaro::visite
{

// The columns of the relative view.
enum ColonnaRelativa {
    RelData,
    RelVersato,
    RelTrasfP,
    RelTrasfN,
    RelPrelevato,
    RelSaldo,
    RelDel,
    RelDiff,
    RelColonne
};

struct RigaRelativa {
    std::int32_t data = 0; // 0 for the blank row of a client without visits
    // Changes since the previous visit, the balance itself; in the display currency.
    double versato = 0, trasferitoP = 0, trasferitoN = 0, prelevato = 0, saldo = 0;
    std::int32_t dataSaldo = 0;
    std::optional<double> percentuale; // none for the oldest visit and when the base is 0
    QStringList celle;                 // RelColonne texts as shown
};

// The rows newest first from the client's visits oldest first; one blank row when there are none.
std::vector<RigaRelativa> CaricaRelativi(const std::vector<Visita> &visiteDallaPrima,
                                         const ParametriProgramma &parametri,
                                         const ImpostazioniValuta &valuta);

} // namespace nivaro::visite
