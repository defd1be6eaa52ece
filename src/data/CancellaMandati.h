#pragma once
// Deleting mandates with everything that hangs on them: their movements in every company's
// movements table, their holders, payment plans, coupons, limits and pension payouts, then the
// mandates themselves. The
// product deletion takes all the mandates of a product, the mandate deletion one mandate: both go
// through here, so no table is forgotten by one of them.
#include "platform/dao/Dao.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace nivaro
{

// Which mandates go: one by its code, or all those of a product.
struct SceltaMandati {
    enum class Per { Mandato, Prodotto };
    Per per = Per::Mandato;
    QString codice;

    static SceltaMandati mandato(const QString &codice) { return {Per::Mandato, codice.trimmed()}; }
    static SceltaMandati prodotto(const QString &codice) { return {Per::Prodotto, codice.trimmed()}; }
};

struct ContoMandati {
    long long mandati = 0;
    // The mandates counted in code order, each with its holders' codes ("M1: 1 2"): two mandates
    // another operator swapped between products keep the counts, not this.
    QStringList elenco;
    // One entry per table of TabelleMovimenti(), in that order: the table and its movements.
    std::vector<std::pair<QString, long long>> movimenti;

    long long movimentiTotali() const;
    // The movements of one table (0 for a name not in the list).
    long long movimentiDi(const QString &tabella) const;
};

// What CancellaMandati would delete, for the question asked before it.
ContoMandati ContaMandati(const dao::Database &dati, const SceltaMandati &scelta);

// Deletes in one transaction (nested in the caller's, when there is one): the movements of every
// movements table, the holders, plan rows, coupons, limits and pension payouts, the Mandati rows. A failure
// leaves every table as it was and reaches the caller as dao::Error. Returns what was deleted.
ContoMandati CancellaMandati(const dao::Database &dati, const SceltaMandati &scelta);

} // namespace nivaro
