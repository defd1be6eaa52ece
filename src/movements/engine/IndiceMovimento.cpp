/*
 * Looks up a product's index for a given day, either as the stored row that applies to a movement
 * or as the computed valuation figure.
 */
#include "movements/engine/IndiceMovimento.h"

#include "data/ValoreIndice.h"
#include "platform/vb/Date.h"

namespace nivaro::movimenti
{

std::optional<IndiceTrovato> IndiceDelMovimento(const dao::Database &dati, const QString &prodotto,
                                                long giorno)
{
    // Sorting downwards and taking one row picks the latest index not after the day: with days 10
    // and 20 stored, day 15 finds 10.
    const auto riga = dati.firstRow(QStringLiteral("SELECT IndData, IndMoneta, IndValoreMon FROM Indici "
                                                   "WHERE IndProdotto = ? AND IndData <= ? "
                                                   "ORDER BY IndData DESC LIMIT 1"),
                                    {prodotto.trimmed(), dao::Value(static_cast<long long>(giorno))});
    if (!riga || (*riga)[0].isNull() || (*riga)[0].toDouble() <= vb::kFirstDay) return std::nullopt;
    IndiceTrovato trovato;
    trovato.moneta = (*riga)[1].isNull() ? QString() : (*riga)[1].toString().trimmed();
    // A null value reads as 0 yet still counts as found.
    trovato.valore = (*riga)[2].isNull() ? 0 : (*riga)[2].toDouble();
    return trovato;
}

// The result is returned and its euro counterpart goes into valoreEuro.
double IndiceDiValutazione(const dao::Database &dati, dao::Recordset &indici, const QString &prodotto,
                           long giorno, int decimali, double &valoreEuro)
{
    return CalcolaValoreIndice(dati, indici, prodotto, giorno, decimali, valoreEuro);
}

} // namespace nivaro::movimenti
