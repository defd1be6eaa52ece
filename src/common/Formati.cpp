/*
 * Turns amounts and numbers into display text under a set of currency settings, and compares a
 * share with a percentage limit. The shorter overloads read the settings in force at each call and
 * hand them to the full ones. Amounts go through conversion, mask and right alignment in that
 * order.
 */
#include "common/Formati.h"

#include "common/Globali.h"
#include "common/SubRoutines.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"

#include <cmath>

namespace nivaro
{

ImpostazioniValuta ValutaCorrente()
{
    return ValutaDi(gParametri);
}

double ConvertiValuta(const vb::Variant &importo, const ImpostazioniValuta &valuta)
{
    if (importo.isNull()) return 0;
    const double valore = TestoInDouble(importo);
    // With lire displayed and a rate of 1936.27, 10 becomes 19362.7; otherwise the value passes
    // unconverted.
    return valuta.codBase == valuta.codLire ? valore * valuta.cambioLire : valore;
}

double ConvertiValuta(const vb::Variant &importo)
{
    return ConvertiValuta(importo, ValutaCorrente());
}

QString FormattaImporto(double importo, int larghezza, const ImpostazioniValuta &valuta)
{
    if (importo == 0) return larghezza > 0 ? vb::Space(larghezza) : QString();
    const QString maschera = valuta.codBase == valuta.codEuro ? kFormatoImportoEuro : kFormatoImportoLire;
    const QString testo = vb::Format(ConvertiValuta(vb::Variant(importo), valuta), maschera);
    return larghezza < 0 ? testo : AllineaDestra(vb::Variant(testo), larghezza);
}

QString FormattaImporto(double importo, int larghezza)
{
    return FormattaImporto(importo, larghezza, ValutaCorrente());
}

QString FormattaNumero(const QString &moneta, const vb::Variant &valore, bool flag, const QString &codLire)
{
    QString testo = vb::Format(valore, moneta == codLire ? kFormatoNumeroLire : kFormatoNumeroValuta);
    // The optional decimals of the mask can leave a bare separator after a whole number.
    if (testo.endsWith(QLatin1Char('.')) || testo.endsWith(QLatin1Char(','))) testo.chop(1);
    if (vb::Trim(testo).isEmpty() && !flag) return QStringLiteral("0");
    return testo;
}

QString FormattaNumero(const QString &moneta, const vb::Variant &valore, bool flag)
{
    return FormattaNumero(moneta, valore, flag, gCodLire);
}

bool SuperaSoglia(double parte, double totale, float percMax)
{
    // The sign is dropped, so -30 of 200 is a share of 15; the zero test avoids dividing by zero.
    const float quota = totale == 0 ? 0.0f : static_cast<float>(std::fabs(parte * 100 / totale));
    return quota >= percMax;
}

bool SuperaSoglia(double parte, double totale)
{
    return SuperaSoglia(parte, totale, gPercMax);
}

} // namespace nivaro
