/*
 * Stores the grid's cell texts in one flat row-major vector and its sparse formats in a hash keyed
 * by row and column, and serves both to Qt views through data(). Every change of shape goes
 * through reshape(), insertRowAt() or removeRowAt(), which keep the vector, the hash and the
 * counts in step. Outside a bulk change each edit sends its own model signal; during one, the
 * m_bulk flag silences them all and the closing reset makes views read everything again.
 */
#include "platform/grid/TextGridModel.h"

#include "platform/grid/GridRoles.h"
#include "platform/vb/Format.h"

#include <QFont>

namespace grid
{

Qt::Alignment qtAlignment(int code, const QString &text)
{
    switch (code) {
    case AlignLeftTop:
        return Qt::AlignLeft | Qt::AlignTop;
    case AlignLeftCenter:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case AlignLeftBottom:
        return Qt::AlignLeft | Qt::AlignBottom;
    case AlignCenterTop:
        return Qt::AlignHCenter | Qt::AlignTop;
    case AlignCenterCenter:
        return Qt::AlignCenter;
    case AlignCenterBottom:
        return Qt::AlignHCenter | Qt::AlignBottom;
    case AlignRightTop:
        return Qt::AlignRight | Qt::AlignTop;
    case AlignRightCenter:
        return Qt::AlignRight | Qt::AlignVCenter;
    case AlignRightBottom:
        return Qt::AlignRight | Qt::AlignBottom;
    // AlignGeneral and any code outside 0 to 8 land here. The text is trimmed first, so " 12 " is
    // tested as "12"; an empty or blank text counts as no number and goes left.
    default: {
        const QString trimmed = text.trimmed();
        const bool number = !trimmed.isEmpty() && vb::IsNumeric(trimmed);
        return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
    }
}

TextGridModel::TextGridModel(QObject *parent) : QAbstractTableModel(parent) {}

int TextGridModel::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, so a valid parent yields 0, as Qt expects of flat models.
    return parent.isValid() ? 0 : m_rows;
}

int TextGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_cols;
}

QVariant TextGridModel::data(const QModelIndex &idx, int role) const
{
    if (!checkIndex(idx, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const int r = idx.row(), c = idx.column();
    const CellFormat *f = format(r, c);
    switch (role) {
    case Qt::DisplayRole:
        return text(r, c);
    case RawValueRole:
        return QVariant::fromValue(vb::Variant(text(r, c)));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(qtAlignment(alignment(r, c), text(r, c)));
    case Qt::ForegroundRole:
        if (f && f->fore.isValid()) return f->fore;
        return {};
    case Qt::BackgroundRole:
        if (f && f->back.isValid()) return f->back;
        return {};
    case Qt::FontRole:
        if (f && f->bold) {
            // Only the bold attribute is set on this font, so Qt's standard delegates take family
            // and size from the view.
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    case Qt::ToolTipRole:
        if (f && !f->toolTip.isEmpty()) return f->toolTip;
        return {};
    case HiddenValueRole:
        return f && f->hidden;
    default:
        return {};
    }
}

// Rebuilds the storage for the new shape. slot() computes with the old m_cols, so the members may
// change only after the texts are moved: going from 2 to 3 columns, cell (1, 0) moves from index 2
// to index 3. Sends no signals; setRows() and setCols() wrap it in them.
void TextGridModel::reshape(int rows, int cols)
{
    std::vector<QString> text(static_cast<size_t>(rows) * cols);
    const int keepRows = std::min(rows, m_rows), keepCols = std::min(cols, m_cols);
    for (int r = 0; r < keepRows; ++r)
        for (int c = 0; c < keepCols; ++c)
            text[static_cast<size_t>(r) * cols + c] = std::move(m_text[slot(r, c)]);
    m_text = std::move(text);
    // Drops the formats of cells cut off, or they would reappear if the grid grew again.
    for (auto it = m_format.begin(); it != m_format.end();) {
        const int r = int(it.key() >> 32), c = int(it.key() & 0xffffffffu);
        if (r >= rows || c >= cols)
            it = m_format.erase(it);
        else
            ++it;
    }
    m_colAlign.resize(static_cast<size_t>(cols), AlignGeneral);
    m_rows = rows;
    m_cols = cols;
}

void TextGridModel::setRows(int rows)
{
    rows = std::max(0, rows);
    if (rows == m_rows) return;
    if (m_bulk) {
        reshape(rows, m_cols);
    } else if (rows > m_rows) {
        // Qt takes the first and last new row, both inclusive: growing from 3 to 5 rows announces
        // 3 to 4.
        beginInsertRows({}, m_rows, rows - 1);
        reshape(rows, m_cols);
        endInsertRows();
    } else {
        beginRemoveRows({}, rows, m_rows - 1);
        reshape(rows, m_cols);
        endRemoveRows();
    }
}

void TextGridModel::setCols(int cols)
{
    cols = std::max(0, cols);
    if (cols == m_cols) return;
    if (m_bulk) {
        reshape(m_rows, cols);
    } else if (cols > m_cols) {
        beginInsertColumns({}, m_cols, cols - 1);
        reshape(m_rows, cols);
        endInsertColumns();
    } else {
        beginRemoveColumns({}, cols, m_cols - 1);
        reshape(m_rows, cols);
        endRemoveColumns();
    }
}

void TextGridModel::setText(int row, int col, const QString &text)
{
    QString &cell = m_text[slot(row, col)];
    // An unchanged text signals nothing, which spares views a needless repaint.
    if (cell == text) return;
    cell = text;
    cellChanged(row, col);
}

const CellFormat *TextGridModel::format(int row, int col) const
{
    if (m_format.isEmpty()) return nullptr;
    const auto it = m_format.constFind(key(row, col));
    return it == m_format.cend() ? nullptr : &it.value();
}

// The reference points into the hash, so use it before another cell's format is added or the shape
// changes. Writes through it go unseen by the model; formatChanged() has to follow them.
CellFormat &TextGridModel::formatRef(int row, int col)
{
    return m_format[key(row, col)];
}

void TextGridModel::formatChanged(int row, int col)
{
    cellChanged(row, col);
}

void TextGridModel::setColumnAlignment(int col, int code)
{
    m_colAlign[static_cast<size_t>(col)] = code;
    // Without rows there is no cell to name, and the last index would have row -1.
    if (!m_bulk && m_rows > 0)
        emit dataChanged(createIndex(0, col), createIndex(m_rows - 1, col), {Qt::TextAlignmentRole});
}

int TextGridModel::alignment(int row, int col) const
{
    const CellFormat *f = format(row, col);
    // 0 is a real code (AlignLeftTop), so only a negative value defers to the column.
    return f && f->alignment >= 0 ? f->alignment : m_colAlign[static_cast<size_t>(col)];
}

// A row outside the range is clamped, so one past the end appends. Missing texts leave their cells
// empty and surplus ones are ignored.
void TextGridModel::insertRowAt(int row, const QStringList &texts)
{
    row = std::clamp(row, 0, m_rows);
    if (!m_bulk) beginInsertRows({}, row, row);
    m_text.insert(m_text.begin() + static_cast<qsizetype>(row) * m_cols, static_cast<size_t>(m_cols),
                  QString());
    ++m_rows;
    for (int c = 0; c < m_cols && c < texts.size(); ++c)
        m_text[slot(row, c)] = texts[c];
    if (!m_format.isEmpty()) {
        // Formats at or below the new row move down by one. They go into a second hash because
        // rekeying in place could overwrite a neighbour not yet moved.
        QHash<quint64, CellFormat> moved;
        for (auto it = m_format.cbegin(); it != m_format.cend(); ++it) {
            const int r = int(it.key() >> 32), c = int(it.key() & 0xffffffffu);
            moved.insert(key(r >= row ? r + 1 : r, c), it.value());
        }
        m_format = std::move(moved);
    }
    if (!m_bulk) endInsertRows();
}

void TextGridModel::removeRowAt(int row)
{
    if (row < 0 || row >= m_rows) return;
    if (!m_bulk) beginRemoveRows({}, row, row);
    const auto first = m_text.begin() + static_cast<qsizetype>(row) * m_cols;
    m_text.erase(first, first + m_cols);
    --m_rows;
    if (!m_format.isEmpty()) {
        QHash<quint64, CellFormat> moved;
        for (auto it = m_format.cbegin(); it != m_format.cend(); ++it) {
            const int r = int(it.key() >> 32), c = int(it.key() & 0xffffffffu);
            // The removed row's formats are left out and those below move up: with row 3 removed,
            // row 5 becomes 4.
            if (r != row) moved.insert(key(r > row ? r - 1 : r, c), it.value());
        }
        m_format = std::move(moved);
    }
    if (!m_bulk) endRemoveRows();
}

// Column alignments survive, and one signal covers the whole matrix.
void TextGridModel::clearTexts()
{
    for (QString &t : m_text)
        t.clear();
    m_format.clear();
    if (!m_bulk && m_rows > 0 && m_cols > 0)
        emit dataChanged(createIndex(0, 0), createIndex(m_rows - 1, m_cols - 1));
}

void TextGridModel::beginBulk()
{
    // Bulk changes don't nest: a second call does nothing, and the first endBulk() ends the
    // change.
    if (m_bulk) return;
    beginResetModel();
    m_bulk = true;
}

void TextGridModel::endBulk()
{
    if (!m_bulk) return;
    // Cleared before the reset ends, so edits made by slots reacting to it are signalled normally.
    m_bulk = false;
    endResetModel();
}

void TextGridModel::cellChanged(int row, int col)
{
    if (!m_bulk) {
        const QModelIndex i = createIndex(row, col);
        // No roles are listed, which tells views that any of them may have changed.
        emit dataChanged(i, i);
    }
}

} // namespace grid
