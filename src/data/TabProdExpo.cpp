#include "data/TabProdExpo.h"

#include "data/DataBase.h"
#include "data/Schema.h"
#include "platform/vb/Error.h"

#include <QCoreApplication>

namespace nivaro
{

void CreaTabProdExpo(const dao::Database &dati)
{
    // Already there (or the file is read-only): the caller finds out by opening it again.
    vb::ResumeNext(
        [&] { CreaTabellaDaSchema(dati, QStringLiteral("DezuVU.sql"), QStringLiteral("TabProdExpo")); });
    QCoreApplication::processEvents();
}

void CreaTabProdExpo()
{
    CreaTabProdExpo(gDbDati);
}

} // namespace nivaro
