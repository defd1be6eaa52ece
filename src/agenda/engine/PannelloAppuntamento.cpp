/*
 * Converts between the texts of the appointment panel and the moments, alarm amounts and widths
 * behind them, and finds the next box to take the focus. The functions share no state; moments are
 * day serials whose fraction is the time, so minutes are divided by 1440 throughout.
 */
#include "agenda/engine/PannelloAppuntamento.h"

#include "platform/vb/Date.h"
#include "platform/vb/Format.h"

#include <cmath>

namespace nivaro
{

QString TestoData(const QString &giorno, const QString &mese, const QString &anno, long oggi)
{
    const QString testo =
        giorno.trimmed() + QLatin1Char('/') + mese.trimmed() + QLatin1Char('/') + anno.trimmed();
    if (vb::IsDate(testo)) return vb::Format(vb::CDate(testo), QStringLiteral("dd/mm/yyyy"));
    return vb::Format(vb::Date(static_cast<double>(oggi)), QStringLiteral("dd/mm/yyyy"));
}

double DataOraSlot(const QString &testoData, const QString &ora)
{
    const double giorno = vb::CDate(testoData).dateOnly().serial();
    // The hour and minutes are taken by position, so the slot needs two-digit hours: "09:30" gives
    // 570 minutes.
    const int minuti = ora.left(2).toInt() * 60 + ora.mid(3, 2).toInt();
    // Rounding to a whole minute gives the same minute the same value however the fraction was
    // reached, so moments can be compared.
    return std::round((giorno + minuti / 1440.0) * 1440.0) / 1440.0;
}

AllarmeMostrato AllarmeInUnita(double minuti)
{
    AllarmeMostrato a{minuti, AllarmeMinuti};
    if (a.quantita >= 60) {
        a.quantita /= 60;
        a.unita = AllarmeOre;
        // Tested on the hours just computed: 90 minutes stay 1.5 hours, while 2160 become 36 hours
        // and then 1.5 days.
        if (a.quantita >= 24) {
            a.quantita /= 24;
            a.unita = AllarmeGiorni;
        }
    }
    return a;
}

double MinutiAllarme(double quantita, int unita)
{
    switch (unita) {
    case AllarmeOre:
        return quantita * 60;
    case AllarmeGiorni:
        return quantita * 1440;
    default:
        return quantita;
    }
}

QString TestoQuantita(double quantita)
{
    return vb::Format(quantita);
}

QString TitoloGestione(double data)
{
    const vb::Date d(data);
    return QStringLiteral("GESTIONE APPUNTAMENTO DI  ") + vb::Format(d, QStringLiteral("dddd")).toUpper() +
           QStringLiteral("  ") + vb::Format(d, QStringLiteral("dd/mm/yy")) + QStringLiteral("  ore  ") +
           vb::Format(d, QStringLiteral("hh:nn"));
}

QString TestoSveglia(double data, double minuti)
{
    // The subtraction may cross midnight: an appointment at 00:30 with a 60 minute alarm shows the
    // weekday and date of the day before, at 23:30.
    const vb::Date d(data - minuti / 1440.0);
    return vb::Format(d, QStringLiteral("dddd")).toUpper() + QLatin1Char('\n') +
           vb::Format(d, QStringLiteral("dd/mm/yy  hh:nn"));
}

int LarghezzaGiornoSettimana(int larghezzaGriglia, int larghezzaOre, bool weekEnd)
{
    // The divisor is a double so that the width is rounded, not cut: 7040 twips over seven days
    // give 1006 each.
    return static_cast<int>(std::lround((larghezzaGriglia - larghezzaOre - 80) / (weekEnd ? 7.0 : 5.0)));
}

namespace
{

int passo(int corrente, int verso, int ultimo, const std::function<bool(int)> &disponibile)
{
    int c = corrente;
    // At most `ultimo` steps are made, the last one landing on `corrente` again, so the search
    // ends even when no box is available. Forward from 5 of 5 the count reaches 6 and wraps to 1.
    for (int i = 0; i < ultimo; ++i) {
        c += verso;
        if (c > ultimo) c = 1;
        if (c < 1) c = ultimo;
        if (disponibile(c)) return c;
    }
    return corrente;
}

} // namespace

int CampoSuccessivo(int corrente, int ultimo, const std::function<bool(int)> &disponibile)
{
    return passo(corrente, 1, ultimo, disponibile);
}

int CampoPrecedente(int corrente, int ultimo, const std::function<bool(int)> &disponibile)
{
    return passo(corrente, -1, ultimo, disponibile);
}

} // namespace nivaro
