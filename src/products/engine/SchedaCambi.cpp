/*
 * Supplies the exchange-rate screen with its currency list, turns a rate into column texts, reads
 * typed rates back and checks the date boxes. Nothing is kept between calls, and only the currency
 * list reads the database. A typed rate and the original one it is compared with pass through the
 * same strict reading, so doubtful text gives no number rather than a wrong one. The date check
 * returns an error number that MessaggioDataCambi() puts into words.
 */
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
    // The bounds come before the cast because converting a double beyond the range of int is
    // undefined. The 0 returned for bad text lies outside the day and month ranges, so the box is
    // refused.
    if (!vb::TryCDbl(testo.trimmed(), d) || d < -1e6 || d > 1e6) return 0;
    return static_cast<int>(d);
}

} // namespace

std::vector<ValutaElencata> ValuteElencate(const dao::Database &dati, bool soloExtraEuro)
{
    // The fields are read below by position, so the order of the selected columns matters.
    QString sql = QStringLiteral("SELECT Codice, Descrizione, rowid FROM TabNazioni WHERE GesCmb > 0 ");
    dao::Params params;
    if (soloExtraEuro) {
        sql += QStringLiteral("AND TipoNaz = ? ");
        params.push_back(QStringLiteral("N"));
    }
    sql += QStringLiteral("ORDER BY GesCmb");
    dao::Recordset rs = dati.openRecordset(sql, dao::RecordsetType::Snapshot, params);
    std::vector<ValutaElencata> valute;
    for (; !rs.eof(); rs.moveNext())
        valute.push_back({campi::testo(rs.field(0)), campi::testo(rs.field(1)),
                          static_cast<long long>(campi::numero(rs.field(2)))});
    rs.close();
    return valute;
}

TestiCambio TestiDelCambio(const CambioScheda &cambio)
{
    const QString blank = QStringLiteral(" ");
    // The blank original makes LeggiCambio() return nothing, so a row without a rate gets no
    // percentage change.
    if (cambio.tipo == CambioScheda::Tipo::Nessuno)
        return {QStringLiteral("0"), QStringLiteral("N"), blank, blank};
    const QString valore = vb::Format(cambio.valore, kFormatoCambio);
    return {valore, cambio.tipo == CambioScheda::Tipo::Datato ? blank : QStringLiteral("N"), blank, valore};
}

namespace
{

// A dot groups thousands only: three digits follow it, then no other digit, and no decimal comma
// comes before it. Any other dot ("1.5", "0.000001") was meant as a decimal point, which the
// conversion would drop ("1.5" read as 15).
bool PuntiDelleMigliaia(const QString &testo)
{
    const auto cifra = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    bool decimali = false;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        if (testo[i] == QLatin1Char(',')) decimali = true;
        if (testo[i] != QLatin1Char('.')) continue;
        if (decimali) return false;
        // "1.234.567" passes, since the character after the three digits is a dot; "1.23" runs out
        // of digits and "1.2345" has a fourth.
        for (qsizetype k = i + 1; k <= i + 3; ++k)
            if (k >= testo.size() || !cifra(testo[k])) return false;
        if (i + 4 < testo.size() && cifra(testo[i + 4])) return false;
    }
    return true;
}

} // namespace

std::optional<double> LeggiCambio(const QString &testo)
{
    const QString t = testo.trimmed();
    double d = 0;
    // The dots are checked before the conversion, which would drop them: "1.234,5" gives 1234.5,
    // while "1.5" gives nothing.
    if (t.isEmpty() || !PuntiDelleMigliaia(t) || !vb::TryCDbl(t, d)) return std::nullopt;
    return d;
}

std::optional<QString> VariazioneCambio(double digitato, const QString &originale)
{
    const std::optional<double> p = LeggiCambio(originale);
    // Also keeps the division below from a zero divisor. With 2 loaded and 2.5 typed the change is
    // 0.5 * 100 / 2 = 25.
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
    // Day and month are each tested alone, so 31 with month 2 passes cases 1 and 2; only the
    // default case looks at the three boxes together.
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
    // An accepted check, 0, would also get the default text, so call this only after a refusal.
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
