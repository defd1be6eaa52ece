/*
 * Fills one settings struct from INI text in a single pass and keeps nothing between calls. Small
 * helpers turn the text into a number, a colour string or a single character, with a fallback for
 * blank text. The fallbacks come partly from the struct's own initialisers and partly from
 * literals given here, so a changed default may need changing in both places.
 */
#include "check/ImpostazioniControllo.h"

#include "common/Impostazioni.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/Strings.h"

namespace nivaro::check
{

namespace
{

// The null-safe number reader: blank or not numeric reads 0.
double numero(const QString &testo)
{
    return NumeroIni(testo);
}

// The colour stays a string: " 255 " gives "255", while blank or non-numeric text gives the
// caller's default.
QString colore(const QString &testo, const QString &predefinito)
{
    const QString t = vb::Trim(testo);
    return vb::IsNumeric(t) && !t.isEmpty() ? t : predefinito;
}

// Case is kept, so "si" gives 's', which does not match 'S'.
QChar primo(const QString &testo, QChar predefinito)
{
    const QString t = vb::Trim(testo);
    return t.isEmpty() ? predefinito : t.at(0);
}

} // namespace

ImpostazioniControllo LeggiImpostazioniControllo(const QString &ini, const QString &iniSecondario)
{
    const auto leggi = [&ini](const char *chiave) {
        return LeggiIni(ini, kSezioneParametri, QString::fromLatin1(chiave));
    };
    ImpostazioniControllo s;
    s.giorniRecenti = static_cast<std::int32_t>(numero(leggi("GGGIOVANE")));
    // A missing key and a stored 0 look the same here, and the cast drops fractions: 0.7 becomes
    // 0, then 30.
    if (s.giorniRecenti == 0) s.giorniRecenti = 30;
    s.marriage = numero(leggi("sXcMarry")) != 0;
    s.vediAdeg = numero(leggi("VediAdeg")) != 0;
    s.vediValori = numero(leggi("VediValori")) != 0;
    // The field's own initial value is the fallback, so each colour must still be untouched when
    // its key is read.
    s.coloreRecentiSfondo = colore(leggi("CHKCOLORBACK"), s.coloreRecentiSfondo);
    s.coloreRecentiTesto = colore(leggi("CHKCOLORFORE"), s.coloreRecentiTesto);
    s.coloreMinSfondo = colore(leggi("CHKCOLORMINBK"), s.coloreMinSfondo);
    s.coloreMinTesto = colore(leggi("CHKCOLORMINFR"), s.coloreMinTesto);
    s.coloreMaxSfondo = colore(leggi("CHKCOLORMAXBK"), s.coloreMaxSfondo);
    s.coloreMaxTesto = colore(leggi("CHKCOLORMAXFR"), s.coloreMaxTesto);
    for (int k = 0; k < 3; ++k) {
        const QString v = LeggiIni(ini, kSezioneParametri, QStringLiteral("CHKPERS%1").arg(k));
        // Blank text counts as 'S'; other text without a leading capital S becomes 'N'.
        s.controllaSu[std::size_t(k)] =
            primo(v, QLatin1Char('S')) == QLatin1Char('S') ? QLatin1Char('S') : QLatin1Char('N');
    }
    s.mandatiTutti = numero(leggi("CHKTUTTI")) != 0 ? 1 : 0;
    s.esponiAllocation = primo(leggi("GestAlloc"), QLatin1Char('N'));
    s.percAssoluta = primo(LeggiIni(iniSecondario, kSezioneParametri, QStringLiteral("PercAssC")),
                           QLatin1Char('I')) == QLatin1Char('V')
                         ? QLatin1Char('V')
                         : QLatin1Char('I');
    s.nettoLordo = primo(leggi("NettoLordo"), QLatin1Char('N'));
    s.scostVarInf = vb::SingleOrZero(numero(leggi("varmin")));
    s.scostVarSup = vb::SingleOrZero(numero(leggi("varmax")));
    s.scostSaldoMin = vb::SingleOrZero(numero(leggi("sldmin")));
    s.scostSaldoMax = vb::SingleOrZero(numero(leggi("sldmax")));
    s.dataRendim = vb::Trim(leggi("datarendim"));
    s.rendMedReal = numero(leggi("RendMedReal")) != 0 ? 1 : 0;
    // Upper-casing first lets "n" read as 'N', unlike the other letter keys.
    s.esponiValori = primo(LeggiIni(iniSecondario, kSezioneParametri, QStringLiteral("ChVediVal")).toUpper(),
                           QLatin1Char('S'));
    return s;
}

} // namespace nivaro::check
