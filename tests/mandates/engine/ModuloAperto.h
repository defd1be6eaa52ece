#pragma once
// A mandate form filled from a book the way the detail screen fills it when it opens a mandate.
#include "mandates/engine/ModuloMandato.h"
#include "platform/dao/Database.h"

#include <QString>
#include <cstddef>

namespace testmandati
{

// The form of mandate `codice` as the detail screen opens it: the type list of the table (a blank
// item with data -1 first; the last type whose text starts with `tipo` chosen), every box blank,
// the kinds and routes loaded, the stored plan rows in place.
inline nivaro::ModuloMandato ModuloAperto(const QString &codice, const dao::Database &dati,
                                          const QString &tipo)
{
    nivaro::ModuloMandato m;
    m.mandato = codice;
    m.tipoMand.aggiungi(QString(), -1);
    dao::Recordset rs = dati.openRecordset(
        QStringLiteral("SELECT Codice, Descrizione, Tipo FROM TabTipiMand ORDER BY Colonna"),
        dao::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext())
        m.tipoMand.aggiungi(rs.field(0).toString() + QLatin1Char('-') + rs.field(1).toString(),
                            rs.field(2).toLong());
    rs.close();
    for (std::size_t i = 0; i < m.tipoMand.voci.size(); ++i)
        if (m.tipoMand.voci[i].testo.startsWith(tipo)) m.tipoMand.indice = static_cast<int>(i);
    for (int i = 1; i <= nivaro::ModuloMandato::kCaselle; ++i)
        m.txt(i) = QStringLiteral(" ");
    nivaro::CaricaPercorsi(m, dati);
    nivaro::CaricaTipiPac(m, dati);
    nivaro::CaricaPac(m, dati);
    return m;
}

} // namespace testmandati
