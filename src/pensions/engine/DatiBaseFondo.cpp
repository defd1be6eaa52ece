#include "pensions/engine/DatiBaseFondo.h"

#include "common/SubRoutines.h"
#include "platform/vb/Format.h"

namespace nivaro
{

QString TestoFrazionamento(double periodo, double tipoPeriodo)
{
    if (!(periodo > 0 && tipoPeriodo > 0)) return {};
    QString testo = vb::Format(periodo, QStringLiteral("General Number")) + QLatin1Char(' ');
    if (tipoPeriodo == 1) testo += QStringLiteral("GIORNI");
    if (tipoPeriodo == 2) testo += QStringLiteral("MESI");
    if (tipoPeriodo == 3) testo += QStringLiteral("ANNI");
    return testo;
}

DatiBaseFondo LeggiDatiBase(const dao::Database &dati, const QString &mandato)
{
    const QString codice = mandato.trimmed();
    DatiBaseFondo d;
    dao::Recordset m = dati.openRecordset(
        QStringLiteral(
            "SELECT ManPercorso, ManSito, ManUId, ManPassWd, ManPeriodo, ManTipoPeriodo, ManNote FROM "
            "Mandati WHERE ManMandato = ?"),
        dao::RecordsetType::Snapshot, {codice});
    if (!m.eof()) {
        d.trovato = true;
        d.percorso = ValoreTesto(m.field(0));
        d.sito = ValoreTesto(m.field(1));
        d.utente = ValoreTesto(m.field(2));
        d.password = ValoreTesto(m.field(3));
        d.frazionamento = TestoFrazionamento(ValoreDouble(m.field(4)), ValoreDouble(m.field(5)));
        d.note = ValoreTesto(m.field(6));
    }
    dao::Recordset f =
        dati.openRecordset(QStringLiteral("SELECT FpImporto1, FpImporto2, FpImporto3, FpImporto4, "
                                          "FpImporto5, FpImporto6, FpImporto7, FpImporto8 FROM "
                                          "FondiPensione WHERE FpMandato = ?"),
                           dao::RecordsetType::Snapshot, {codice});
    if (!f.eof())
        for (int k = 0; k < 8; ++k)
            d.importi[std::size_t(k)] = ValoreDouble(f.field(k));
    return d;
}

} // namespace nivaro
