/*
 * Turns a file's last-modified time into two display texts, both empty when the path is empty or
 * nothing exists there.
 */
#include "common/Versione.h"

#include <QDateTime>
#include <QFileInfo>

namespace nivaro
{

DataOraFile UltimaModificaFile(const QString &percorso)
{
    const QFileInfo f(percorso);
    if (percorso.isEmpty() || !f.exists()) return {};
    const QDateTime quando = f.lastModified();
    return {quando.toString(QStringLiteral("dd/MM/yyyy ")), quando.toString(QStringLiteral("HH.mm.ss"))};
}

} // namespace nivaro
