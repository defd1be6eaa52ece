/*
 * Decides, from a grid index and the mode, which WkPersPortafoglio columns a grid has and which
 * rows it selects, and what goes with a limit cell: its value once emptied and its tip. The column
 * table is positional: ColonnePersPort builds a list and then hides or replaces entries by index
 * for the mode, so a column inserted in the middle means renumbering those indices. DefaultLimite
 * and SuggerimentoCampo go by field name instead, so they hold wherever the column stands. Nothing
 * here keeps state or runs a query; the selection is returned as text.
 */
#include "personalisation/ColonnePersPort.h"

#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"

namespace nivaro
{

namespace
{

// The format also settles the kind: an empty one gives a text column, any other a number column,
// so a numeric field needs a format to be treated as a number.
grid::GridColumn colonna(const char *titolo, const char *campo, int larghezza, const char *formato = "",
                         bool modificabile = false)
{
    grid::GridColumn g;
    g.caption = QString::fromLatin1(titolo);
    g.field = QString::fromLatin1(campo);
    g.width = larghezza;
    g.format = QString::fromLatin1(formato);
    g.editable = modificabile;
    g.kind = g.format.isEmpty() ? grid::ColumnKind::Text : grid::ColumnKind::Number;
    return g;
}

} // namespace

std::vector<grid::GridColumn> ColonnePersPort(int griglia, bool modoRendimento, bool schermoLargo)
{
    const bool totale = griglia == GrigliaTotale;
    std::vector<grid::GridColumn> c = {
        colonna("CATEGORIA", "WkMandato", 1300),
        colonna("PROD", "WkProdotto", 600),
        colonna(griglia == GrigliaMandati ? "PRODOTTO" : "GRUPPO", "WkProdDescr", 2600),
        // Amounts as the check's grids and the situation show them: thousands and two decimals.
        colonna("INVEST. EFF.", "WkInvEff", 1300, "Standard"),
        colonna("SALDO", "WkSaldo", 1300, "Standard"),
        colonna("DIFFERENZA", "WkDifferenza", 1200, "Standard"),
        colonna("%", "WkDiffPerc", 700, "#,##0.00"),
        colonna("LOSE %", "WkPercPrfMin", 740, "General Number", true),
        colonna("RENDIM", "WkPercRendim", 740, "General Number", true),
        colonna("EARN %", "WkPercPrfMax", 740, "General Number", true),
        colonna("VAR", "WkPercVarian", 630, "General Number", true),
    };
    // Columns 0 to 10 are common; from here the order differs. The total grid puts its weight
    // before INF and SUP, which therefore land at 12 and 13 instead of 11 and 12.
    if (totale) {
        c.push_back(colonna("peso %", "WkPesoInvEff", 800, "#0.00"));
        c.push_back(colonna("INF", "WkPercVarInf", 600, "General Number", true));
        c.push_back(colonna("SUP", "WkPercVarSup", 600, "General Number", true));
    } else {
        c.push_back(colonna("INF", "WkPercVarInf", 600, "General Number", true));
        c.push_back(colonna("SUP", "WkPercVarSup", 600, "General Number", true));
        c.push_back(colonna("pesoI %", "WkPesoInvEff", 760, "#0.00"));
        c.push_back(colonna("pesoS %", "WkPesoSaldo", 760, "#0.00"));
        c.push_back(colonna("MIN %", "WkPercAlcMin", 700, "General Number", true));
        c.push_back(colonna("MAX %", "WkPercAlcMax", 700, "General Number", true));
    }
    // These two go last in both layouts, so they can be hidden by counting from the end: 14 and 15
    // in the total grid, 17 and 18 in the others.
    c.push_back(colonna("", "WkColore", 0));
    c.push_back(colonna("", "WkGruppo", 0));
    c[c.size() - 1].visible = false;
    c[c.size() - 2].visible = false;
    const int inf = totale ? 12 : 11;
    if (modoRendimento) {
        c[7].visible = false;
        c[9].visible = false;
        c[8].caption = QStringLiteral("RENDIM");
        c[10].caption = QStringLiteral("VAR.");
    } else {
        // Columns 8 and 10 are rebuilt whole because the field changes as well as the caption: the
        // cells then show and edit WkAdeguaMin and WkAdeguaMax instead of WkPercRendim and
        // WkPercVarian.
        c[8] = colonna("ADEG%", "WkAdeguaMin", 690, "General Number", true);
        c[10] = colonna("ADEG%", "WkAdeguaMax", 690, "General Number", true);
        c[2].width = schermoLargo ? 3600 : 2600;
        // The deviations of the variance belong to the yield mode.
        c[std::size_t(inf)].visible = false;
        c[std::size_t(inf + 1)].visible = false;
    }
    return c;
}

// Rows are told apart by comparing WkMandato with three spaces and a z: equal is the total, lower
// the groups, higher the mandates. An index that is neither total nor groups gets the mandates'
// selection.
QString SorgentePersPort(int griglia)
{
    const QString base = QStringLiteral("SELECT * FROM WkPersPortafoglio");
    switch (griglia) {
    case GrigliaTotale:
        return base + QStringLiteral(" WHERE (WkMandato = '   z')");
    case GrigliaGruppi:
        return base +
               QStringLiteral(
                   " WHERE ((WkMandato < '   z') AND WkColore IS NOT NULL) ORDER BY WkGruppo, WkProdotto");
    default:
        return base +
               QStringLiteral(
                   " WHERE ((WkMandato > '   z') AND WkColore IS NOT NULL) ORDER BY WkGruppo, WkProdotto");
    }
}

// A lower bound becomes very low and an upper bound very high, so emptying the cell does not leave
// a limit of 0. The yield, variance and adjustment fields do become 0, which is a value to store
// and not the same as nullopt.
std::optional<double> DefaultLimite(const QString &campo)
{
    const QString c = campo.toLower();
    if (c == QLatin1String("wkpercprfmin") || c == QLatin1String("wkpercvarinf") ||
        c == QLatin1String("wkpercalcmin"))
        return -99999.0;
    if (c == QLatin1String("wkpercprfmax") || c == QLatin1String("wkpercvarsup") ||
        c == QLatin1String("wkpercalcmax"))
        return 99999.0;
    if (c == QLatin1String("wkpercrendim") || c == QLatin1String("wkpercvarian") ||
        c == QLatin1String("wkadeguamin") || c == QLatin1String("wkadeguamax"))
        return 0.0;
    return std::nullopt;
}

// Where two fields take turns in one column, the mode picks the wording, not the field name.
QString SuggerimentoCampo(const QString &campo, bool modoRendimento)
{
    const QString c = campo.toLower();
    if (c == QLatin1String("wkpercprfmin")) return QStringLiteral(" Performance % minima accettata");
    if (c == QLatin1String("wkpercrendim") || c == QLatin1String("wkadeguamin"))
        return modoRendimento ? QStringLiteral(" Rendimento %") : QStringLiteral(" Adeguamento inferiore");
    if (c == QLatin1String("wkpercprfmax")) return QStringLiteral(" Performance % Massima accettata");
    if (c == QLatin1String("wkpercvarian") || c == QLatin1String("wkadeguamax"))
        return modoRendimento ? QStringLiteral(" Varianza %") : QStringLiteral(" Adeguamento superiore");
    if (c == QLatin1String("wkpercvarinf")) return QStringLiteral(" Scostamento var. inferiore %");
    if (c == QLatin1String("wkpercvarsup")) return QStringLiteral(" Scostamento var. superiore %");
    if (c == QLatin1String("wkpercalcmin")) return QStringLiteral(" Allocation % minima accettata");
    if (c == QLatin1String("wkpercalcmax")) return QStringLiteral(" Allocation % Massima accettata");
    return {};
}

// Dots count as thousands and the comma as decimal mark: "1.234,5" is read as 1234.5 and gets two
// decimals, "1.234" as 1234 and gets none. Text that is no number converts to 0.
QString SuggerimentoImporto(const QString &testo)
{
    QString t = vb::Trim(testo);
    const bool decimali = t.contains(QLatin1Char(','));
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    const double v = t.toDouble();
    return vb::Format(v, decimali ? QStringLiteral("#,###,###,##0.00") : QStringLiteral("###,###,###,##0"));
}

} // namespace nivaro
