#include "products/engine/SchedaCambi.h"

#include "data/LettoriCampi.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/Date.h"
#include "platform/vb/Format.h"

namespace nivaro
{

namespace
{

const QString kFormatoCambio = QStringLiteral("#,##0.000000");

int numeroCasella(const QString &testo)
{
    double d = 0;
    if (!vb::TryCDbl(testo.trimmed(), d) || d < -1e6 || d > 1e6) return 0;
    return static_cast<int>(d);
}

} // namespace

std::vector<ValutaElencata> ValuteElencate(const dao::Database &dati, bool soloExtraEuro)
{
    QString sql = QStringLiteral("SELECT Codice, Descrizione FROM TabNazioni WHERE GesCmb > 0 ");
    dao::Params params;
    if (soloExtraEuro) {
        sql += QStringLiteral("AND TipoNaz = ? ");
        params.push_back(QStringLiteral("N"));
    }
    sql += QStringLiteral("ORDER BY GesCmb");
    dao::Recordset rs = dati.openRecordset(sql, dao::RecordsetType::Snapshot, params);
    std::vector<ValutaElencata> valute;
    for (; !rs.eof(); rs.moveNext())
        valute.push_back({campi::testo(rs.field(0)), campi::testo(rs.field(1))});
    rs.close();
    return valute;
}

TestiCambio TestiDelCambio(const CambioScheda &cambio)
{
    const QString blank = QStringLiteral(" ");
    if (cambio.tipo == CambioScheda::Tipo::Nessuno)
        return {QStringLiteral("0"), QStringLiteral("N"), blank, blank};
    const QString valore = vb::Format(cambio.valore, kFormatoCambio);
    return {valore, cambio.tipo == CambioScheda::Tipo::Datato ? blank : QStringLiteral("N"), blank, valore};
}

std::optional<double> LeggiCambio(const QString &testo)
{
    double d = 0;
    if (testo.trimmed().isEmpty() || !vb::TryCDbl(testo.trimmed(), d)) return std::nullopt;
    return d;
}

std::optional<QString> VariazioneCambio(double digitato, const QString &originale)
{
    const std::optional<double> p = LeggiCambio(originale);
    if (!p || *p == 0) return std::nullopt;
    return vb::Format((digitato - *p) * 100 / *p, QStringLiteral("#0.000"));
}

std::optional<long> GiornoDelleCaselle(const QString &giorno, const QString &mese, const QString &anno)
{
    const QString testo =
        giorno.trimmed() + QLatin1Char('/') + mese.trimmed() + QLatin1Char('/') + anno.trimmed();
    if (!vb::IsDate(testo)) return std::nullopt;
    return vb::CDate(testo).day();
}

int ControllaDataCambi(int box, const QString &giorno, const QString &mese, const QString &anno)
{
    switch (box) {
    case 1: {
        const int g = numeroCasella(giorno);
        return g >= 1 && g <= 31 ? 0 : 1;
    }
    case 2: {
        const int m = numeroCasella(mese);
        return m >= 1 && m <= 12 ? 0 : 2;
    }
    default:
        return GiornoDelleCaselle(giorno, mese, anno) ? 0 : 3;
    }
}

QString MessaggioDataCambi(int errore)
{
    switch (errore) {
    case 1:
        return QStringLiteral("GIORNO DATA INDICE ERRATO");
    case 2:
        return QStringLiteral("MESE DATA INDICE ERRATO");
    default:
        return QStringLiteral("DATA INDICE ERRATA");
    }
}

} // namespace nivaro
