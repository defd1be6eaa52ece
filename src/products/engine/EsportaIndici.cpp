/*
 * Writes the prices of a period to a text file, one record per price, straight from a database
 * cursor. The helpers turn a column into text and give an empty field for Null, so a missing price
 * cannot be taken for 0. The query runs first, the file is opened only if there is a row, and the
 * commit comes after the last record.
 */
#include "products/engine/EsportaIndici.h"

#include "platform/dao/Cursor.h"
#include "platform/sheet/CsvFile.h"
#include "platform/vb/Date.h"
#include "platform/vb/Format.h"
#include "platform/vb/WholeFile.h"

#include <QStringList>

namespace nivaro
{

namespace
{

QString testo(const dao::Cursor &righe, int i)
{
    return righe.storage(i) == dao::Cursor::Storage::Null ? QString() : QString::fromUtf8(righe.text(i));
}

QString numero(const dao::Cursor &righe, int i)
{
    return righe.storage(i) == dao::Cursor::Storage::Null ? QString() : vb::CStr(righe.real(i));
}

QString giorno(const dao::Cursor &righe, int i)
{
    if (righe.storage(i) == dao::Cursor::Storage::Null) return QString();
    return vb::Date(righe.real(i)).toQDate().toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

EsitoEsportaIndici EsportaIndici(const dao::Database &work, long dal, long al, const QString &prodotto,
                                 const QString &percorso)
{
    QString sql =
        QStringLiteral("SELECT TabProdotti.Codice, TabProdotti.Descrizione, Indici.IndData, "
                       "Indici.IndValore, Indici.IndMoneta, Indici.IndValoreMon "
                       "FROM Indici INNER JOIN TabProdotti ON Indici.IndProdotto = TabProdotti.Codice "
                       "WHERE Indici.IndData BETWEEN ? AND ?");
    // The values are bound by position: first day, last day, then the product code if its
    // condition is added below.
    dao::Params parametri{static_cast<long long>(dal), static_cast<long long>(al)};
    const QString codice = prodotto.trimmed();
    if (!codice.isEmpty()) {
        sql += QStringLiteral(" AND TabProdotti.Codice = ?");
        parametri.push_back(codice);
    }
    sql += QStringLiteral(" ORDER BY TabProdotti.Codice, Indici.IndData");
    dao::Cursor righe = work.openCursor(sql, parametri);
    EsitoEsportaIndici esito;
    // Returning before the file object exists leaves righe at 0 and an existing file untouched.
    if (righe.eof()) return esito;

    vb::WholeFile file(percorso);
    bool scritto =
        file.open() && file.write(sheet::csvRecord({QStringLiteral("Codice"), QStringLiteral("Descrizione"),
                                                    QStringLiteral("Data"), QStringLiteral("Indice"),
                                                    QStringLiteral("Mon"), QStringLiteral("Valore")},
                                                   &esito.nonScrivibili));
    QStringList campi;
    // The first failed write, the header's included, ends the loop, so no further record is
    // attempted.
    for (; scritto && !righe.eof(); righe.moveNext()) {
        campi = {testo(righe, 0),  testo(righe, 1), giorno(righe, 2),
                 numero(righe, 3), testo(righe, 4), numero(righe, 5)};
        scritto = file.write(sheet::csvRecord(campi, &esito.nonScrivibili));
        ++esito.righe;
    }
    // The commit is tried only when all the writes succeeded, so a partial export does not replace
    // an earlier file. Either kind of failure leaves its reason in errore.
    if (!scritto || !file.commit()) esito.errore = file.errorString();
    return esito;
}

} // namespace nivaro
