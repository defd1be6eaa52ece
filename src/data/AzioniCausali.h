#pragma once
// The actions a causal type offers (TabCausali.Azione): the payments' 1-4, the withdrawals' 11-14
// and the capital gain or loss 21, each with its name, in the order the lists show them.
#include <QString>

#include <span>

namespace nivaro
{

struct AzioneCausale {
    const char *nome;
    int codice;
};

// The actions of the type named by its first letter ("V", "P", "X"); none for the others.
std::span<const AzioneCausale> AzioniDelTipo(const QString &tipo);
// The name of an action code; empty for a code no type offers.
QString NomeAzione(int codice);

} // namespace nivaro
