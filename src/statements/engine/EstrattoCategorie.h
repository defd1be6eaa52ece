#pragma once
// The statement by category: one PrtPiede row per category of the situation, each with the figures
// of its category, of its total class and of the whole portfolio (paid in, transfers, withdrawals,
// invested, plus/minus, balance, absolute percentage, rate of return, opening balance), amounts as
// the situation holds them.
#include "platform/dao/Dao.h"
#include "situation/engine/StatoSituazione.h"
#include "statements/engine/RegoleEstratto.h"
#include "statements/engine/ServiziSituazione.h"

#include <vector>

namespace nivaro
{

struct EsitoCategorie {
    int passo = 0; // the staging step that failed (1 empty, 2 open, 3 write); 0 when written
    long righe = 0;
    // The class list with the absolute percentage and the rate its last row wrote; a class without
    // rows, and the totals without any row, keep the situation's values.
    std::vector<ClasseTotale> classi;
    double percAssTotale = 0;
    double tirTotale = 0;
    bool riuscito() const { return passo == 0; }
};

// Writes the rows into the open PrtPiede recordset: classes in list order, their categories in
// table order. Each rate is asked once: per category (whatever its group), per class and for the
// portfolio. Raises vb::Error.
EsitoCategorie RigheCategorie(const StatoSituazione &sit, bool lordo, const RegolaPercentuale &regola,
                              ServiziSituazione &servizi, dao::Recordset &piede);

// PrtPiede emptied and filled in one transaction: a failure leaves it as it was.
EsitoCategorie PreparaCategorie(dao::Workspace &ws, const dao::Database &work, const StatoSituazione &sit,
                                bool lordo, const RegolaPercentuale &regola, ServiziSituazione &servizi);

} // namespace nivaro
