/*
 * The configuration folder and login name come straight from the shell layer, while the two text
 * helpers work on the given string alone.
 */
#include "common/NomiSistema.h"

#include "platform/shell/System.h"

#include <algorithm>

namespace nivaro
{

QString CartellaWindows()
{
    return shell::configFolder();
}

QString NomeUtenteWindows()
{
    return shell::userName();
}

QString TagliaAlNul(const QString &testo)
{
    const qsizetype nul = testo.indexOf(QChar(0));
    return nul < 0 ? testo : testo.left(nul);
}

QString CartellaSuperiore(const QString &percorso)
{
    // With mixed separators the later one counts: "a\b/c" gives "a\b".
    const qsizetype ultimo =
        std::max(percorso.lastIndexOf(QLatin1Char('/')), percorso.lastIndexOf(QLatin1Char('\\')));
    return ultimo < 0 ? QString() : percorso.left(ultimo);
}

} // namespace nivaro
