#pragma once
// The agenda engine's tests write as the screens do: the live rows of the keys the screen read are
// compared in the write's transaction.
#include "agenda/engine/ArchivioAppuntamenti.h"

#include <functional>
#include <optional>
#include <vector>

namespace testagenda
{

inline nivaro::EsitoScrittura ComeLetti(nivaro::ArchivioAppuntamenti &archivio,
                                        std::vector<nivaro::ChiaveAppuntamento> chiavi,
                                        const std::function<nivaro::EsitoScrittura()> &f)
{
    while (!chiavi.empty()) {
        const std::optional<nivaro::Appuntamento> letto = archivio.trova(chiavi.back());
        chiavi.pop_back();
        if (letto && !letto->cancellatoS())
            return archivio.seComeLetto(*letto, [&, chiavi] { return ComeLetti(archivio, chiavi, f); });
    }
    return f();
}

} // namespace testagenda
