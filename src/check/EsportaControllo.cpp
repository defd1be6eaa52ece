/*
 * Builds the export of the check in two steps that the caller joins: RigheEsportazioneControllo
 * reads the work table into text lines, and ScriviEsportazioneControllo writes them once the
 * client has been confirmed.
 */
#include "check/EsportaControllo.h"

#include "check/engine/LavoroControllo.h"
#include "data/RigaCliente.h"
#include "platform/forms/Dialogs.h"
#include "platform/vb/Error.h"
#include "reports/EsportaExcel.h"

namespace nivaro::check
{

QString FileEsportazioneControllo(const QString &cartella, std::int32_t cliente)
{
    return cartella + QStringLiteral("expppc") + QString::number(cliente) + QStringLiteral(".csv");
}

QList<QStringList> RigheEsportazioneControllo(const dao::Database &work)
{
    QList<QStringList> righe;
    // Same IsNumeric(WkColore) test and same order as the queries of the group and mandate grids;
    // a change there has to be made here too.
    dao::Recordset rs =
        work.openRecordset(QStringLiteral("SELECT * FROM ") + kTabellaLavoro +
                               QStringLiteral(" WHERE IsNumeric(WkColore) ORDER BY WkGruppo, WkProdotto"),
                           dao::RecordsetType::Snapshot);
    if (rs.eof()) return righe;
    QStringList intestazione;
    // Drops the two-letter prefix: WkMandato becomes MANDATO.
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

bool ScriviEsportazioneControllo(const dao::Database &dati, const ClienteSchermo &cliente,
                                 const QString &cartella, const QList<QStringList> &righe)
{
    // The file is named by the code: after his deletion the code may be another client's.
    try {
        // Checked just before writing, with the identity beside the code. A database error during
        // the check also ends in False, so no file is touched when the client can't be confirmed.
        if (!ClienteAncoraLetto(dati, cliente.codice, cliente.identita)) {
            forms::MsgBox(MessaggioClienteCancellato(dati, cliente.codice, cliente.identita),
                          forms::vbExclamation);
            return false;
        }
    } catch (const vb::Error &e) {
        forms::MsgBox(QStringLiteral("%1: %2").arg(e.number()).arg(e.text()), forms::vbCritical);
        return false;
    }
    ScriviEApriCsv(FileEsportazioneControllo(cartella, cliente.codice), righe);
    return true;
}

} // namespace nivaro::check
