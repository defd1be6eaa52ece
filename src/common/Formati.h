#pragma once
// Amounts in the display currency and numbers by currency, with the program's fixed formats.
#include "common/ParametriProgramma.h"
#include "platform/vb/Variant.h"

#include <QString>

namespace nivaro
{

inline const QString kFormatoImportoEuro = QStringLiteral("#,###,###,##0.00");
inline const QString kFormatoImportoLire = QStringLiteral("#,###,###,##0");
inline const QString kFormatoNumeroLire = QStringLiteral("#,###,###,###,###");
inline const QString kFormatoNumeroValuta = QStringLiteral("##,###,###,###.##");

// What the amount formats depend on: the display currency and the lire rate.
struct ImpostazioniValuta {
    QString codBase;
    QString codLire = QStringLiteral("LIT");
    QString codEuro = QStringLiteral("EUR");
    double cambioLire = 1936.27;
};

inline ImpostazioniValuta ValutaDi(const ParametriProgramma &p)
{
    return {p.codBase, p.codLire, p.codEuro, p.cambioLire};
}

// The settings in force (gCodBase, gCodLire, gCodEuro, gCambioLire).
ImpostazioniValuta ValutaCorrente();

// The amount in the display currency: multiplied by the lire rate when lire are displayed. Null,
// blank and non-numbers count as 0.
double ConvertiValuta(const vb::Variant &importo, const ImpostazioniValuta &valuta);
double ConvertiValuta(const vb::Variant &importo);

// An amount for display: blanks (width of them, or "" for width <= 0) when it is 0; otherwise
// converted, with two decimals in euro and none in any other display currency, right-aligned to
// the width (a negative width: not aligned; a longer text is never cut).
QString FormattaImporto(double importo, int larghezza, const ImpostazioniValuta &valuta);
QString FormattaImporto(double importo, int larghezza);

// A number in the style of its currency: no decimals for lire, up to two otherwise, no trailing
// separator. A zero value gives "0", or "" when the flag is passed.
QString FormattaNumero(const QString &moneta, const vb::Variant &valore, bool flag, const QString &codLire);
QString FormattaNumero(const QString &moneta, const vb::Variant &valore, bool flag = false);

// True when |part × 100 / total|, taken in single precision, is at least the threshold
// (gPercMax); a total of 0 is a share of 0. Callers that need "below" negate it.
bool SuperaSoglia(double parte, double totale, float percMax);
bool SuperaSoglia(double parte, double totale);

} // namespace nivaro
