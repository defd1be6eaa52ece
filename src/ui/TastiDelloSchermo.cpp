/*
 * Keeps the rows in the order they were added and answers a key with the first one whose condition
 * holds at that moment, so an earlier row without a condition hides later rows of the same key. A
 * separate list names the states that shut out the shared keys.
 */
#include "ui/TastiDelloSchermo.h"

#include <utility>

namespace nivaro
{

void TastiDelloSchermo::aggiungi(int tasto, const QString &stato, std::function<bool()> vale,
                                 std::function<void()> fa)
{
    m_righe.push_back({tasto, stato, std::move(vale), std::move(fa)});
}

void TastiDelloSchermo::aggiungiDalFuoco(int tasto, const QString &stato, std::function<bool()> vale,
                                         std::function<void()> fa)
{
    m_righe.push_back({tasto, stato, std::move(vale), std::move(fa), true});
}

const TastoDelloSchermo *TastiDelloSchermo::valida(int tasto) const
{
    for (const TastoDelloSchermo &riga : m_righe)
        if (riga.tasto == tasto && (!riga.vale || riga.vale())) return &riga;
    return nullptr;
}

bool TastiDelloSchermo::esegui(int tasto, int shift) const
{
    // Shift alone (1) passes; 2, 4 and sums such as 3 are refused before any condition is run.
    if (shift & 6) return false;
    const TastoDelloSchermo *riga = valida(tasto);
    if (!riga) return false;
    // Copied: what the key does may close the screen, and the table with it.
    const std::function<void()> fa = riga->fa;
    // A row with an empty action still takes the key from the control.
    if (fa) fa();
    return true;
}

void TastiDelloSchermo::senzaTastiComuni(const QString &stato, std::function<bool()> vale)
{
    m_senzaComuni.emplace_back(stato, std::move(vale));
}

const QString *TastiDelloSchermo::statoSenzaTastiComuni() const
{
    // Unlike a key's row, a state added without a condition never holds here.
    for (const auto &[stato, vale] : m_senzaComuni)
        if (vale && vale()) return &stato;
    return nullptr;
}

QStringList TastiDelloSchermo::statiSenzaTastiComuni() const
{
    QStringList stati;
    for (const auto &[stato, vale] : m_senzaComuni)
        stati << stato;
    return stati;
}

} // namespace nivaro
