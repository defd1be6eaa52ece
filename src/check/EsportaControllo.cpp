#include "check/EsportaControllo.h"

#include "check/engine/LavoroControllo.h"

namespace nivaro::check
{

QString FileEsportazioneControllo(const QString &cartella, std::int32_t cliente)
{
    return cartella + QStringLiteral("expppc") + QString::number(cliente) + QStringLiteral(".csv");
}

QList<QStringList> RigheEsportazioneControllo(const dao::Database &work)
{
    QList<QStringList> righe;
    dao::Recordset rs =
        work.openRecordset(QStringLiteral("SELECT * FROM ") + kTabellaLavoro +
                               QStringLiteral(" WHERE IsNumeric(WkColore) ORDER BY WkGruppo, WkProdotto"),
                           dao::RecordsetType::Snapshot);
    if (rs.eof()) return righe;
    QStringList intestazione;
    for (int i = 0; i < rs.fieldCount(); ++i)
        intestazione << rs.fieldInfo(i).name.mid(2).toUpper();
    righe << intestazione;
    for (; !rs.eof(); rs.moveNext()) {
        QStringList riga;
        for (int i = 0; i < rs.fieldCount(); ++i)
            riga << rs.field(i).toString();
        righe << riga;
    }
    return righe;
}

} // namespace nivaro::check
