/*
 * Turns stored colour texts, breach flags and limit comparisons into styles for the check's grids.
 * Colours kept as text pass through coloreNumero. Row styles and cell styles are worked out
 * separately: the back colour a cell already has reaches StileCella as `sfondo`. The functions
 * keep no state, so they can be called in any order.
 */
#include "check/StiliControllo.h"

#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/Strings.h"
#include "ui/GlobaliSchermo.h"

namespace nivaro::check
{

// A default QColor is invalid, which lets callers tell "no colour" from black, the number 0.
QColor coloreNumero(const QString &testo)
{
    const QString t = vb::Trim(testo);
    if (t.isEmpty() || !vb::IsNumeric(t)) return {};
    return ColoreVb(vb::WholeOrZero<qint64>(vb::Val(t)));
}

grid::CellStyle StileRigaCliente(const std::array<QString, 5> &fuori, const std::array<bool, 5> &controllaSu)
{
    grid::CellStyle s;
    s.fore = Qt::black;
    // A flag counts when its text sorts after a blank: "M" colours the row, " " and an empty text
    // do not.
    for (std::size_t k = 0; k < 5; ++k)
        if (controllaSu[k] && fuori[k] > QLatin1String(" ")) {
            s.fore = QColor(255, 0, 0);
            break;
        }
    return s;
}

grid::CellStyle StileRigaDettaglio(const QString &colore, const QString &sfondo, bool grigliaMandati,
                                   const QString &coloreRecentiTesto)
{
    grid::CellStyle s;
    const QColor testo = coloreNumero(colore);
    // The code of a marked row, such as "N255", is not numeric, so its text colour stays unset.
    if (testo.isValid()) s.fore = testo;
    if (!grigliaMandati) return s;
    const QColor fondo = coloreNumero(sfondo);
    if (!fondo.isValid()) return s;
    s.back = fondo;
    // A recent mandate whose group colour is the recent background would vanish.
    if (s.fore == s.back) s.fore = coloreNumero(coloreRecentiTesto);
    return s;
}

bool ColonnaConStile(int colonna, bool grigliaTotale)
{
    // This range relies on the enum order: the four limit and adjustment columns must stay right
    // after ColPerc.
    if (colonna >= ColPerc && colonna <= ColAdeguaMax) return true;
    return !grigliaTotale && (colonna == ColAlcMin || colonna == ColAlcMax);
}

grid::CellStyle StileCella(int colonna, const std::array<double, NumColonneDettaglio> &valori,
                           bool esponiValori, const QColor &sfondo, const ColoriLimiti &colori)
{
    grid::CellStyle s;
    s.bold = false;
    if (colonna == ColPerc) {
        s.fore = Qt::black;
        s.bold = true;
        return s;
    }
    // Text in the back colour hides the number. The cases below set the text colour again, so a
    // breached limit or a nonzero adjustment still shows.
    if (!esponiValori) {
        s.back = sfondo;
        s.fore = sfondo;
    }
    const double perc = valori[ColPerc];
    const double valore = valori[std::size_t(colonna)];
    const double peso = valori[ColPesoSaldo];
    auto minimo = [&] {
        s.fore = coloreNumero(colori.minTesto);
        s.back = coloreNumero(colori.minSfondo);
        s.bold = true;
    };
    auto massimo = [&] {
        s.fore = coloreNumero(colori.maxTesto);
        s.back = coloreNumero(colori.maxSfondo);
        s.bold = true;
    };
    switch (colonna) {
    case ColPrfMin:
        // With a percentage of 3.5 and a minimum of 4 the cell is styled; at exactly 4 it is not.
        if (perc < valore) minimo();
        break;
    case ColPrfMax:
        if (perc > valore) massimo();
        break;
    case ColAdeguaMin:
    case ColAdeguaMax:
        if (valore != 0) s.fore = QColor(0, 0, 0xC0);
        break;
    case ColAlcMin:
        if (peso < valore) minimo();
        break;
    case ColAlcMax:
        if (peso > valore) massimo();
        break;
    default:
        break;
    }
    return s;
}

} // namespace nivaro::check
