#include "data/TabProdExpo.h"

#include "data/DataBase.h"

#include <QCoreApplication>

namespace nivaro
{

void CreaTabProdExpo(const dao::Database &dati)
{
    try {
        dati.runScript(
            QStringLiteral("CREATE TABLE TabProdExpo (Codice TEXT(4) COLLATE NOCASE, Riga BYTE NOT NULL, "
                           "Colonna BYTE);\n"
                           "CREATE UNIQUE INDEX TabProdExpo_primaria ON TabProdExpo (Riga);\n"));
    } catch (const dao::Error &) {
        // Already there (or the file is read-only): the caller finds out by opening it again.
    }
    QCoreApplication::processEvents();
}

void CreaTabProdExpo()
{
    CreaTabProdExpo(gDbDati);
}

} // namespace nivaro
