#include "common/Date.h"

#include "common/SubRoutines.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"

#include <algorithm>
#include <cmath>

namespace nivaro
{

QString TestoGiorno(vb::Date d)
{
    return vb::Format(double(vb::Day(d)), QStringLiteral("00"));
}
QString TestoMese(vb::Date d)
{
    return vb::Format(double(vb::Month(d)), QStringLiteral("00"));
}
QString TestoAnno(vb::Date d)
{
    return vb::Format(double(vb::Year(d)), QStringLiteral("0000"));
}

QString NomeMese(int mese)
{
    static const char *const kNomi[12] = {"GENNAIO",   "FEBBRAIO", "MARZO",    "APRILE",
                                          "MAGGIO",    "GIUGNO",   "LUGLIO",   "AGOSTO",
                                          "SETTEMBRE", "OTTOBRE",  "NOVEMBRE", "DICEMBRE"};
    return mese >= 1 && mese <= 12 ? QString::fromLatin1(kNomi[mese - 1]) : QString();
}

std::int32_t GiornoDaTripla(const QString &giorno, const QString &mese, const QString &anno)
{
    const QString testo = giorno.trimmed() + u'/' + mese.trimmed() + u'/' + anno.trimmed();
    if (!vb::IsDate(testo)) return 0;
    const long d = vb::CDate(testo).day();
    return d < 1 ? 0 : static_cast<std::int32_t>(d);
}

long FineMese(const vb::Variant &mese, int anno)
{
    const double m = ValoreDouble(mese);
    if (m != std::floor(m) || m < 1 || m > 12) throw vb::RuntimeError{13, QStringLiteral("Type mismatch")};
    // Day 0 of the next month is the last day of this one.
    return vb::DateSerial(anno, static_cast<int>(m) + 1, 0).day();
}

QString SpostaOrario(const QString &orario, bool avanti, int passo)
{
    constexpr int inizio = 8 * 60;     // 08:00
    constexpr int fine = 22 * 60 + 30; // 22:30
    // Only a plain number is a time; signs, separators, exponents and hexadecimal count as blank.
    const QString testo = vb::Trim(orario);
    const bool semplice = std::all_of(testo.begin(), testo.end(),
                                      [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
    const int hhmm = semplice ? testo.toInt() : 0; // 0 too when it is too long to fit
    // Both the time and the step are written as hours × 100 + minutes.
    const int passoMinuti = passo / 100 * 60 + passo % 100;
    int minuti = hhmm / 100 * 60 + hhmm % 100;
    if (avanti)
        minuti = (hhmm == 0 ? inizio : minuti) + passoMinuti;
    else
        minuti = (hhmm == 0 ? 23 * 60 : minuti) - passoMinuti;
    if (minuti < inizio)
        minuti = fine;
    else if (minuti > fine)
        minuti = inizio;
    return vb::Format(double(minuti / 60 * 100 + minuti % 60), QStringLiteral("00:00"));
}

} // namespace nivaro
