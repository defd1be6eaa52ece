/*
 * Words the notice that rows being edited were deleted, agreeing in number and gender with the
 * codes listed, and adds who did it unless the deletion was the user's own.
 */
#include "common/DaAltri.h"

namespace nivaro
{

QString DaUnAltroUtente(bool proprio)
{
    return proprio ? QString() : QStringLiteral(" DA UN ALTRO UTENTE");
}

QString RigheCancellateTolte(const QString &nome, const QString &nomi, bool femminile,
                             const QStringList &codici, bool proprio)
{
    const bool una = codici.size() == 1;
    // One feminine code gives "A", hence "STATA CANCELLATA"; several masculine ones give "I". An
    // empty list would read as plural.
    const QString fine = una ? (femminile ? QStringLiteral("A") : QStringLiteral("O"))
                             : (femminile ? QStringLiteral("E") : QStringLiteral("I"));
    return (una ? nome : nomi) + QLatin1Char(' ') + codici.join(QStringLiteral(", ")) +
           (una ? QStringLiteral(" E' STAT") : QStringLiteral(" SONO STAT")) + fine +
           QStringLiteral(" CANCELLAT") + fine + DaUnAltroUtente(proprio) + QChar(10) +
           QStringLiteral("MODIFICHE NON SALVATE: ") +
           (una ? QStringLiteral("LA SUA RIGA E' TOLTA DALL'ELENCO")
                : QStringLiteral("LE LORO RIGHE SONO TOLTE DALL'ELENCO"));
}

} // namespace nivaro
