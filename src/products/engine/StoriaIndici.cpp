/*
 * Builds the SQL text and parameters of the price history without running them; a sort fragment
 * from OrdineStoria can be handed to ordinata, which appends it.
 */
#include "products/engine/StoriaIndici.h"

#include <array>

namespace nivaro
{

namespace
{

constexpr long kPrimoGiorno = 100;
constexpr long kGiorniDopoOggi = 100;

} // namespace

QString StoriaIndici::ordinata(const QString &ordine) const
{
    // The order is pasted in unchanged, so it must bring its own leading space.
    return sql + (ordine.isEmpty() ? QStringLiteral(" ORDER BY IndData DESC") : ordine);
}

StoriaIndici InterrogazioneStoria(const QString &codice, long oggi)
{
    // With oggi at 45000 the days run from 100 to 45100, both included.
    return {QStringLiteral("SELECT * FROM Indici WHERE IndProdotto = ? AND IndData BETWEEN ? AND ?"),
            {codice, static_cast<long long>(kPrimoGiorno), static_cast<long long>(oggi + kGiorniDopoOggi)}};
}

std::optional<QString> OrdineStoria(int colonna, bool sinistro)
{
    static const std::array<const char *, 4> campi{"IndData", "IndValore", "IndMoneta", "IndValoreMon"};
    // The check must precede the indexing: column 1 reads element 0, and 0 or 5 has no element.
    if (colonna < 1 || colonna > int(campi.size())) return std::nullopt;
    return QStringLiteral(" ORDER BY ") + QString::fromLatin1(campi[std::size_t(colonna - 1)]) +
           (sinistro ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
}

} // namespace nivaro
