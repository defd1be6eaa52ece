/*
 * Converts loosely typed values to numbers or text with a fallback for Null and blanks, pads text
 * to a width, and picks the greatest or least of up to four values. The picking rests on one
 * comparison, confronta, which has no answer when a side is Null.
 */
#include "common/SubRoutines.h"

#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"

namespace nivaro
{

namespace
{

bool blank(const vb::Variant &v)
{
    return vb::Trim(v.toString()).isEmpty();
}

// The runtime's comparison of two values: <0, 0, >0, or nullopt when either is Null.
std::optional<int> confronta(const vb::Variant &a, const vb::Variant &b)
{
    if (a.isNull() || b.isNull()) return std::nullopt;
    // Whatever isn't text counts as a number here, Empty included.
    const bool aNumero = !a.isText();
    const bool bNumero = !b.isText();
    if (aNumero && bNumero) {
        const double x = a.toDouble();
        const double y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (aNumero != bNumero) {
        // Empty takes the kind of the other side; otherwise a number is below any text.
        if (a.isEmpty()) return confronta(vb::Variant(""), b);
        // Empty is compared as "" against text. The recursion ends at once, because both sides are
        // then text.
        if (b.isEmpty()) return confronta(a, vb::Variant(""));
        return aNumero ? -1 : 1;
    }
    // Texts compare character by character, case included: "10" is below "9", and "Z" is below
    // "a".
    const int c = QString::compare(a.toString(), b.toString(), Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool maggiore(const vb::Variant &a, const vb::Variant &b)
{
    // A comparison with Null is false here and in minore alike.
    const auto c = confronta(a, b);
    return c && *c > 0;
}

bool minore(const vb::Variant &a, const vb::Variant &b)
{
    const auto c = confronta(a, b);
    return c && *c < 0;
}

} // namespace

vb::Variant ValoreNumerico(const vb::Variant &v)
{
    if (v.isNull() || blank(v)) return vb::Variant(0);
    if (v.type() == vb::Variant::Type::Date) return vb::Variant(v.toDouble());
    const QString testo = v.toString();
    const qsizetype barra = testo.indexOf(QLatin1Char('/'));
    // Two slashes mark a text as a date, which becomes its serial number.
    if (barra >= 0 && testo.indexOf(QLatin1Char('/'), barra + 1) >= 0)
        return vb::Variant(vb::CDate(testo).serial());
    // The value goes back unchanged, so a numeric text stays text.
    if (vb::IsNumeric(v)) return v;
    return vb::Variant(0);
}

QString ValoreTesto(const vb::Variant &v, const vb::Variant &predefinito)
{
    QString alternativa = predefinito.isNull() ? QString() : predefinito.toString();
    // The fallback is never empty: a blank or Null default becomes one space.
    if (vb::Trim(alternativa).isEmpty()) alternativa = QStringLiteral(" ");
    if (v.isNull()) return alternativa;
    const QString testo = v.toString();
    if (vb::Trim(testo).isEmpty() || testo.startsWith(QChar(0))) return alternativa;
    return testo;
}

// Null gives 0 here, while TestoInDouble raises error 94 for it.
double ValoreDouble(const vb::Variant &v)
{
    if (v.isNull() || blank(v)) return 0;
    return vb::CDbl(v);
}

double TestoInDouble(const vb::Variant &v)
{
    if (v.isNull()) throw vb::RuntimeError{94, QStringLiteral("Invalid use of Null")};
    if (!v.isText()) return v.toDouble();
    double d = 0;
    return vb::TryCDbl(v.toString(), d) ? d : 0;
}

QString AllineaDestra(const vb::Variant &valore, int larghezza)
{
    const QString testo = valore.toString();
    const QString pulito = vb::Trim(testo);
    // Text that already fills the width is returned whole, with its outer blanks; otherwise " 12 "
    // at width 5 becomes three spaces and "12".
    if (pulito.isEmpty() || pulito.size() >= larghezza) return testo;
    return vb::Space(larghezza - static_cast<int>(pulito.size())) + pulito;
}

QString ZeriSinistra(const vb::Variant &valore, int larghezza)
{
    const QString pulito = vb::Trim(valore.toString());
    // "7" at width 3 gives "007"; a text that isn't a number is only trimmed.
    if (pulito.isEmpty() || !vb::IsNumeric(pulito) || pulito.size() >= larghezza) return pulito;
    return vb::StringOf(larghezza - static_cast<int>(pulito.size()), QLatin1Char('0')) + pulito;
}

vb::Variant Massimo(const vb::Variant &a, const vb::Variant &b, const std::optional<vb::Variant> &c,
                    const std::optional<vb::Variant> &d)
{
    // On a tie or a Null the second value is taken: Null and 5 give 5, but 5 and Null give Null,
    // which `c` and `d` then can't replace. Minimo follows the same rule.
    vb::Variant migliore = maggiore(a, b) ? a : b;
    if (c && maggiore(*c, migliore)) migliore = *c;
    if (d && maggiore(*d, migliore)) migliore = *d;
    return migliore;
}

vb::Variant Minimo(const vb::Variant &a, const vb::Variant &b, const std::optional<vb::Variant> &c,
                   const std::optional<vb::Variant> &d)
{
    vb::Variant migliore = minore(a, b) ? a : b;
    if (c && minore(*c, migliore)) migliore = *c;
    if (d && minore(*d, migliore)) migliore = *d;
    return migliore;
}

} // namespace nivaro
