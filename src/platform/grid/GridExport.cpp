/*
 * Builds export lines from three kinds of grid: a bound item model, an array with captions, and a
 * text grid. The bound export reads each column's kind once from the header, then sends every raw
 * value through rawValue() and the field writer for that kind. The other two have no kinds and
 * write plain trimmed text. Null and Empty become blank text, except in a number column, where
 * they become 0.
 */
#include "platform/grid/GridExport.h"

#include "platform/grid/ArrayGridModel.h"
#include "platform/grid/ColumnTableModel.h"
#include "platform/grid/GridRoles.h"
#include "platform/grid/TextGrid.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"

namespace grid
{

namespace
{
QString without(QString text, const char *chars)
{
    for (const char *c = chars; *c; ++c)
        text.remove(QLatin1Char(*c));
    return text;
}

// A model may answer with a vb::Variant or with a plain QVariant, so the wrapped type is tested
// first and the rest are converted by type. An invalid or null answer becomes Null, and a type not
// listed goes through its text.
vb::Variant rawValue(const QAbstractItemModel &model, int row, int col)
{
    const QVariant v = model.data(model.index(row, col), RawValueRole);
    if (v.userType() == qMetaTypeId<vb::Variant>()) return v.value<vb::Variant>();
    if (!v.isValid() || v.isNull()) return vb::Variant::null();
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) return vb::Variant(v.toDouble());
    if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::UInt)
        return vb::Variant(v.toLongLong());
    // True is -1, as in Basic, so a Boolean in a number column exports as -1 or 0.
    if (v.typeId() == QMetaType::Bool) return vb::Variant(v.toBool() ? -1 : 0);
    return vb::Variant(v.toString());
}

QString textOf(const vb::Variant &v)
{
    return v.isNull() || v.isEmpty() ? QString() : vb::Trim(v.toString());
}

QString textField(const vb::Variant &v)
{
    if (v.isNull() || v.isEmpty()) return {};
    return without(vb::Trim(v.toString()), "\n");
}

// Takes a number or a text that reads as one as a day number. Other text is kept, trimmed, whether
// or not it is a date, so nothing unreadable is lost; only a day number of 0 or below gives a
// blank.
QString dateField(const vb::Variant &v)
{
    if (v.isNull() || v.isEmpty()) return {};
    double serial = 0;
    if (v.isNumber())
        serial = v.toDouble();
    else if (!vb::TryCDbl(v.toString(), serial))
        return vb::IsDate(vb::Trim(v.toString())) ? vb::Trim(v.toString()) : textField(v);
    const long day = vb::CLng(serial);
    return day > 0 ? vb::Format(vb::Date(day), QStringLiteral("dd/mm/yyyy")) : QString();
}

QString numberField(const vb::Variant &v)
{
    if (v.isNull() || v.isEmpty()) return QStringLiteral("0");
    if (v.isNumber()) return vb::CStr(v.toDouble());
    double d = 0;
    if (vb::TryCDbl(v.toString(), d)) return vb::CStr(d);
    return textField(v); // a text in a number column is not a 0
}
} // namespace

QList<QStringList> exportBoundLines(const QAbstractItemModel &model, const std::vector<int> &columns)
{
    QList<QStringList> lines;
    QStringList header;
    std::vector<ColumnKind> kinds;
    for (int c : columns) {
        header << without(model.headerData(c, Qt::Horizontal).toString(), "\r\n");
        const QVariant k = model.headerData(c, Qt::Horizontal, ColumnKindRole);
        // kinds runs parallel to columns: kinds[i] belongs to columns[i], not to model column i. A
        // model that gives no kind has its column written as text.
        kinds.push_back(k.isValid() ? static_cast<ColumnKind>(k.toInt()) : ColumnKind::Text);
    }
    lines << header;
    // The blank row that adds rows holds no data.
    const auto *columnTable = qobject_cast<const ColumnTableModel *>(&model);
    for (int r = 0; r < model.rowCount(); ++r) {
        if (columnTable && columnTable->isNewRow(r)) continue;
        QStringList fields;
        for (size_t i = 0; i < columns.size(); ++i) {
            const vb::Variant v = rawValue(model, r, columns[i]);
            switch (kinds[i]) {
            case ColumnKind::Text:
                fields << textField(v);
                break;
            case ColumnKind::Date:
                fields << dateField(v);
                break;
            case ColumnKind::Number:
                fields << numberField(v);
                break;
            }
        }
        lines << fields;
    }
    return lines;
}

QList<QStringList> exportMatrixLines(const QStringList &captions, const VariantMatrix &matrix)
{
    QList<QStringList> lines;
    QStringList header;
    for (const QString &c : captions)
        header << QString(c).remove(QLatin1Char('\r'));
    lines << header;
    // Both bounds are inclusive and need not start at 0. An array with no rows leaves the header
    // alone.
    for (int r = matrix.lbound(1); r <= matrix.ubound(1); ++r) {
        QStringList fields;
        for (int c = matrix.lbound(2); c <= matrix.ubound(2); ++c)
            fields << textOf(matrix.at(r, c));
        lines << fields;
    }
    return lines;
}

QList<QStringList> exportTextLines(const TextGrid &grid)
{
    QList<QStringList> lines;
    for (int r = 0; r < grid.Rows(); ++r) {
        QStringList fields;
        for (int c = 0; c < grid.Cols(); ++c)
            if (grid.ColWidth(c) > 1) fields << vb::Trim(without(grid.TextMatrix(r, c), "\r\n"));
        lines << fields;
    }
    return lines;
}

} // namespace grid
