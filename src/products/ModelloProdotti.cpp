/*
 * Fills the product grid from one list query and changes what some of its cells show. apri() hands
 * the query to the base model, and value() then sits between the stored data and the grid, turning
 * two coded columns into letters and computing two totals. The row style reads through value() as
 * well, so its test is on the letter shown and not on the stored code. Column numbers tie
 * colonne(), value() and kind() together, so they have to change together.
 */
#include "products/ModelloProdotti.h"

#include "platform/dao/Workspace.h"
#include "platform/vb/Strings.h"
#include "products/engine/ElencoProdotti.h"
#include "ui/GlobaliSchermo.h"

namespace nivaro
{

namespace
{

std::vector<grid::GridColumn> colonne()
{
    const int destra = int(Qt::AlignRight | Qt::AlignVCenter);
    const int centro = int(Qt::AlignHCenter | Qt::AlignVCenter);
    struct Voce {
        const char *titolo;
        int larghezza;
        int allineamento;
    };
    // Position in this table is the column number, so the entries have to keep the order of the
    // Col constants. A missing entry would still compile and leave a null title.
    const Voce voci[kColonneProdotti] = {
        {"CODICE", 1500, -1},     {"DESCRIZIONE", 4200, -1}, {"CATEGORIA", 1800, -1},
        {"Ip", 300, centro},      {"Ic", 300, centro},       {"G", 300, centro},
        {"MON", 555, centro},     {"BC", 360, centro},       {"Gest. %", 780, destra},
        {"Prom. %", 780, destra}, {"Tot. %", 780, destra},   {"Varie  %", 780, destra},
        {"Prom. %", 780, destra}, {"Tot. %", 780, destra},   {"Spese %", 780, destra},
        {"Colore", 900, destra},
    };
    std::vector<grid::GridColumn> c;
    for (int i = 0; i < kColonneProdotti; ++i) {
        grid::GridColumn g;
        g.caption = QString::fromUtf8(voci[i].titolo);
        g.field = CampoColonnaProdotti(i);
        // value() computes these two columns from other fields and does not read the field named
        // here.
        if (i == ColTotale12) g.field = QStringLiteral("YPercTot");
        if (i == ColTotale34) g.field = QStringLiteral("ZPercTot");
        if (i == ColTotale12 || i == ColTotale34) {
            g.format = kFormatoTotale;
            g.kind = grid::ColumnKind::Number;
        }
        g.width = voci[i].larghezza;
        g.alignment = voci[i].allineamento;
        c.push_back(g);
    }
    return c;
}

// The value items of "Ip" (NoIndici) and "Ic" (the category's Tipo).
QString voce(int col, const vb::Variant &v)
{
    if (v.isNull() || v.isEmpty()) return {};
    // A number and a text reach the same form before the comparison: 2.0 and " 2 " both become
    // "2".
    const QString t = vb::Trim(v.isNumber() ? QString::number(v.toDouble()) : v.toString());
    if (col == ColIp) {
        if (t == QLatin1String("0")) return QStringLiteral("S");
        if (t == QLatin1String("1")) return QStringLiteral("N");
        if (t == QLatin1String("2")) return QStringLiteral("C");
    } else {
        // The letter shown is the reverse of the stored one, in either case: "s" gives "N". Other
        // texts pass unchanged.
        if (t.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0) return QStringLiteral("N");
        if (t.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0) return QStringLiteral("S");
    }
    return t;
}

} // namespace

ModelloProdotti::ModelloProdotti(QObject *parent) : grid::DataGridModel(colonne(), parent)
{
    setRowStyle([this](int row) {
        grid::CellStyle s;
        const vb::Variant colore = field(row, QStringLiteral("Colore"));
        // A row whose colour is not a number keeps the default text colour.
        if (colore.isNumber()) s.fore = ColoreVb(qint64(colore.toDouble()));
        if (value(row, ColIp).toString() == QLatin1String("C")) {
            s.underline = true;
            // Red is the low byte of the number: 15329791 is hex E9E9FF, so red FF, green E9, blue
            // E9.
            s.back = ColoreVb(kSfondoChiuso);
        }
        return s;
    });
}

void ModelloProdotti::apri(const dao::Database &dati, const IstruzioneProdotti &istruzione)
{
    // The rows are read in one go: their files' locks are taken once, not at every row.
    dao::ReadScope lettura(dati);
    open({dati, istruzione.sql, istruzione.params, {}, {}, {}});
}

vb::Variant ModelloProdotti::value(int row, int col) const
{
    switch (col) {
    case ColIp:
    case ColIc: {
        // The base class is named explicitly, since a plain value() call would come back here
        // without end.
        const QString t = voce(col, DataGridModel::value(row, col));
        return t.isEmpty() ? vb::Variant::null() : vb::Variant(t);
    }
    case ColTotale12:
    case ColTotale34: {
        const bool primo = col == ColTotale12;
        return PercentualeTotale(field(row, primo ? QStringLiteral("Perc1") : QStringLiteral("Perc3")),
                                 field(row, primo ? QStringLiteral("Perc2") : QStringLiteral("Perc4")));
    }
    default:
        return DataGridModel::value(row, col);
    }
}

grid::ColumnKind ModelloProdotti::kind(int col) const
{
    // These cells hold letters even where the stored value is a number, so the kind has to follow
    // what value() returns.
    if (col == ColIp || col == ColIc) return grid::ColumnKind::Text;
    if (col == ColTotale12 || col == ColTotale34) return grid::ColumnKind::Number;
    return DataGridModel::kind(col);
}

QString ModelloProdotti::codice(int row) const
{
    if (row < 0 || row >= rowCount()) return {};
    return vb::Trim(DataGridModel::value(row, ColCodice).toString());
}

} // namespace nivaro
