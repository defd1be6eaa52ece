#include "ui/LayoutColonne.h"

#include "common/SubRoutines.h"
#include "data/DataBase.h"
#include "platform/forms/Twips.h"
#include "platform/grid/ColumnTableModel.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/TextGrid.h"
#include "platform/vb/Format.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace nivaro
{

namespace
{

const QString kTabella = QStringLiteral("LayOutCol");

// The row of the key, current in a table recordset; nullopt when LayOutCol cannot be opened.
std::optional<dao::Recordset> apriLayout(const QString &chiave)
{
    try {
        dao::Recordset rs = gDbDati.openRecordset(kTabella, dao::RecordsetType::Table);
        rs.setIndex(QStringLiteral("primaria"));
        rs.seek(QStringLiteral("="), vb::Variant(chiave));
        return rs;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

// Loads widths 0..ultima, applying each saved width above 0. A column beyond the table's
// fields, or one whose field cannot be read, is left as it is.
void carica(const QString &chiave, int ultima, const std::function<void(int, int)> &applica)
{
    std::optional<dao::Recordset> rs = apriLayout(chiave);
    if (!rs || rs->noMatch()) return;
    for (int i = 0; i <= ultima; ++i) {
        try {
            if (i + 1 >= rs->fieldCount()) break;
            const double w = ValoreNumerico(rs->field(i + 1)).toDouble();
            const long larghezza = vb::CLng(w);
            if (larghezza > 0) applica(i, static_cast<int>(larghezza));
        } catch (const std::exception &) {
            // A field that cannot be read leaves its column as designed.
        }
    }
}

void salva(const QString &chiave, int ultima, const std::function<std::optional<int>(int)> &larghezza)
{
    std::optional<dao::Recordset> rs = apriLayout(chiave);
    if (!rs) return;
    if (rs->noMatch())
        rs->addNew();
    else
        rs->edit();
    rs->setField(0, vb::Variant(chiave));
    for (int i = 0; i <= ultima; ++i) {
        const std::optional<int> w = larghezza(i);
        if (!w) continue;
        // Beyond LayOutCol's last field the database layer raises ItemNotFound.
        rs->setField(i + 1, vb::Variant(*w));
    }
    rs->update();
}

} // namespace

void CaricaLayoutFlex(grid::TextGrid &griglia, const QString &chiave, int ultimaCol)
{
    const int ultima = ultimaCol > 0 ? ultimaCol : griglia.Cols() - 1;
    carica(chiave, ultima, [&](int col, int w) { griglia.setColWidth(col, w); });
}

void SalvaLayoutFlex(grid::TextGrid &griglia, const QString &chiave, int ultimaCol)
{
    const int ultima = ultimaCol > 0 ? ultimaCol : griglia.Cols() - 1;
    salva(chiave, ultima, [&](int col) -> std::optional<int> {
        // A column widened only to show its figures whole keeps the width it was given.
        const int w = griglia.ColWidth(col) > 1 ? griglia.givenColWidth(col) : griglia.ColWidth(col);
        return w > 1 ? std::optional<int>(w) : std::nullopt;
    });
}

void CaricaLayoutTdb(grid::DataGrid &griglia, const QString &chiave, int split)
{
    const int s = split > 0 ? split : 0;
    carica(chiave, griglia.columnCount() - 1, [&](int col, int w) {
        if (griglia.allowSizing(col)) griglia.setColumnWidth(col, w, s);
    });
}

void SalvaLayoutTdb(grid::DataGrid &griglia, const QString &chiave, int split)
{
    const int s = split > 0 ? split : 0;
    salva(chiave, griglia.columnCount() - 1,
          [&](int col) -> std::optional<int> { return griglia.columnWidth(col, s); });
}

void AllargaColonneAlTesto(grid::DataGrid &griglia, std::initializer_list<int> colonne)
{
    const grid::ColumnTableModel *modello = griglia.model();
    if (!modello) return;
    const QFontMetrics metriche(griglia.font());
    const int margine = 2 * metriche.horizontalAdvance(QLatin1Char('0'));
    for (const int c : colonne) {
        int testo = 0;
        for (int r = 0; r < modello->rowCount(); ++r)
            testo =
                std::max(testo, metriche.horizontalAdvance(modello->index(r, c).data().toString().trimmed()));
        const int serve = static_cast<int>(std::ceil(forms::pixelsToTwips(testo + margine, &griglia)));
        if (serve > griglia.columnWidth(c)) griglia.setColumnWidth(c, serve);
    }
}

} // namespace nivaro
