/*
 * Holds the fixed action tables and searches them both ways, from type to actions and from code to
 * name. The name search goes through the type search, so a new type needs its letter in both.
 */
#include "data/AzioniCausali.h"

namespace nivaro
{

namespace
{

constexpr AzioneCausale kVersamenti[] = {{"Versamento Iniziale", 1},
                                         {"Versamento Successivo", 2},
                                         {"Versamento Aggiuntivo", 3},
                                         {"Saldo iniziale", 4}};
constexpr AzioneCausale kPrelievi[] = {{"Liquidazione Parziale", 11},
                                       {"Liquidazione Totale", 12},
                                       {"Prelievo periodico", 13},
                                       {"Saldo iniziale", 14}};
constexpr AzioneCausale kPlusMinus[] = {{"Plus/Minusvalenza", 21}};

} // namespace

// Only the first letter counts, and its case matters: "Versamento" selects the payments, "v" gives
// an empty span.
std::span<const AzioneCausale> AzioniDelTipo(const QString &tipo)
{
    const QString lettera = tipo.left(1);
    if (lettera == QLatin1String("V")) return kVersamenti;
    if (lettera == QLatin1String("P")) return kPrelievi;
    if (lettera == QLatin1String("X")) return kPlusMinus;
    return {};
}

QString NomeAzione(int codice)
{
    // Code 12 is not among the "V" actions, so the "P" table answers "Liquidazione Totale".
    for (const char *tipo : {"V", "P", "X"})
        for (const AzioneCausale &a : AzioniDelTipo(QLatin1String(tipo)))
            if (a.codice == codice) return QString::fromLatin1(a.nome);
    return QString();
}

} // namespace nivaro
