#pragma once
// Every source that tells the guard over shared rows (platform/dao/Guardia.h) of a read in its own
// SQL (dao_riga_letta, dao_chiave_letta) instead of through the helpers that take what the user saw
// (data/RecordLetto.h: RecordLetto::controlla, ComeMostrata, RigaComeMostrata, RigaEsiste), with
// how many such statements it holds and what each compares. A test counts them in the sources: a
// new one the list does not name fails it, so that a read registered by its key alone, comparing
// nothing, is not written by accident.
#include <vector>

namespace nivaro
{

struct LetturaRegistrata {
    const char *file;      // from the repository's root
    int quante;            // statements of it that register a read in their own SQL
    const char *confronto; // what they compare with what the user saw, or why nothing was shown
};

const std::vector<LetturaRegistrata> &LettureRegistrate();

} // namespace nivaro
