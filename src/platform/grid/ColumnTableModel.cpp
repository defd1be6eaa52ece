/*
 * Serves cells, headers and styles to Qt views from a column table, and takes edits back through
 * one guarded path. An edit is parsed by the column's kind, compared with the old value, shown to
 * the before-write hook and then handed to the subclass's writeRow. Refusals from the hook, the
 * parser or the base deletion all end in refuse(), which records the failure, signals it and shows
 * the message.
 */
#include "platform/grid/ColumnTableModel.h"

#include "platform/forms/Dialogs.h"

#include <QFont>

namespace grid
{

ColumnTableModel::ColumnTableModel(std::vector<GridColumn> columns, QObject *parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns))
{
}

int ColumnTableModel::columnOf(const QString &field) const
{
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].field.compare(field, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
}

QString ColumnTableModel::fieldKey(int col) const
{
    // A column without a field goes by its position: column 3 becomes "3".
    return column(col).field.isEmpty() ? QString::number(col) : column(col).field;
}

ColumnKind ColumnTableModel::kind(int col) const
{
    return column(col).kind;
}

int ColumnTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

CellStyle ColumnTableModel::styleOf(int row, int col) const
{
    CellStyle s = m_rowStyle ? m_rowStyle(row) : CellStyle{};
    if (m_cellStyle) {
        // The cell's style is laid over the row's: only what it sets replaces the row's, so a bold
        // cell keeps its row's colours.
        const CellStyle c = m_cellStyle(row, col);
        if (c.fore.isValid()) s.fore = c.fore;
        if (c.back.isValid()) s.back = c.back;
        if (c.bold) s.bold = c.bold;
        if (c.underline) s.underline = c.underline;
    }
    return s;
}

QVariant ColumnTableModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const int r = index.row(), c = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return formatCell(value(r, c), column(c), kind(c));
    case Qt::EditRole:
        return editText(value(r, c), kind(c));
    case RawValueRole:
        return QVariant::fromValue(value(r, c));
    case Qt::TextAlignmentRole: {
        // A negative alignment means none was chosen, and the kind decides: text to the left, the
        // rest to the right.
        if (column(c).alignment >= 0) return QVariant::fromValue(Qt::Alignment(column(c).alignment));
        const bool right = kind(c) != ColumnKind::Text;
        return QVariant::fromValue((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    case Qt::ForegroundRole: {
        const CellStyle s = styleOf(r, c);
        return s.fore.isValid() ? QVariant(s.fore) : QVariant();
    }
    case Qt::BackgroundRole: {
        const CellStyle s = styleOf(r, c);
        return s.back.isValid() ? QVariant(s.back) : QVariant();
    }
    case Qt::ToolTipRole: {
        const QString tip = m_cellTip ? m_cellTip(r, c) : QString();
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    case HiddenValueRole:
        return styleOf(r, c).hidden();
    case Qt::FontRole: {
        const CellStyle s = styleOf(r, c);
        if (!s.bold && !s.underline) return {};
        // Only the attributes set here count when the view resolves this font against its own, so
        // family and size stay the view's.
        QFont f;
        if (s.bold) f.setBold(*s.bold);
        if (s.underline) f.setUnderline(*s.underline);
        return f;
    }
    default:
        return {};
    }
}

QVariant ColumnTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    if (role == Qt::DisplayRole) return column(section).caption;
    if (role == ColumnKindRole) return int(kind(section));
    return {};
}

Qt::ItemFlags ColumnTableModel::flags(const QModelIndex &index) const
{
    // The invalid index stands for the space outside the cells, so drops can land there as well.
    if (!index.isValid()) return Qt::ItemIsDropEnabled;
    Qt::ItemFlags f =
        Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    if (column(index.column()).editable) f |= Qt::ItemIsEditable;
    return f;
}

void ColumnTableModel::setAllowAddNew(bool allow)
{
    if (allow == m_allowAddNew) return;
    // The blank last row can change the row count, so the flag has to switch inside the reset.
    beginResetModel();
    m_allowAddNew = allow;
    endResetModel();
}

bool ColumnTableModel::deleteRow(int row)
{
    if (row < 0 || row >= rowCount() || isNewRow(row)) return false;
    if (m_beforeDelete && !m_beforeDelete(row)) return false;
    // Set after the hook: a deletion the hook turns down leaves the last write's outcome as it
    // was.
    m_lastWriteOk = true;
    return removeRowData(row);
}

bool ColumnTableModel::removeRowData(int row)
{
    refuse(row, -1, QStringLiteral("Impossibile eliminare: la griglia è in sola lettura."));
    return false;
}

void ColumnTableModel::refuse(int row, int col, int number, const QString &text)
{
    refuse(row, col, m_errorText ? m_errorText(number, text) : text);
}

void ColumnTableModel::refuse(int row, int col, const QString &message)
{
    // Set before the signal and the blocking box, so code that runs during either already sees the
    // refusal. An empty message refuses without a box.
    m_lastWriteOk = false;
    emit writeRefused(row, col, message);
    if (!message.isEmpty()) forms::MsgBox(message, forms::vbOKOnly + forms::vbExclamation);
}

bool ColumnTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid) ||
        !column(index.column()).editable)
        return false;
    // A message box shown while writing can make the editor commit again; that second commit
    // must not write the row twice.
    if (m_writing) return false;
    // Each return below must clear this flag, or later edits would be turned away.
    m_writing = true;
    const int r = index.row(), c = index.column();
    m_lastWriteOk = true;
    bool ok = false;
    vb::Variant typed;
    // A value that already is a Variant keeps its type and skips the parser; anything else is read
    // as text.
    if (value.canConvert<vb::Variant>() && value.userType() == qMetaTypeId<vb::Variant>())
        typed = value.value<vb::Variant>();
    else if (!parseEditText(value.toString(), kind(c), typed)) {
        refuse(r, c, QStringLiteral("Valore non valido per la colonna \"%1\".").arg(column(c).caption));
        m_writing = false;
        return false;
    }
    const RowValues before = rowValues(r);
    RowValues after = before;
    after.set(fieldKey(c), typed);
    // The type is compared too, so an equal value of another type is still written. An unchanged
    // cell succeeds without running the hook.
    if (before.value(fieldKey(c)) == typed && before.value(fieldKey(c)).type() == typed.type()) {
        m_writing = false;
        return true; // nothing changed
    }
    WriteCheck check;
    // The hook changes `after` in place, and writeRow receives those changes along with the
    // untouched `before`.
    if (m_beforeWrite) check = m_beforeWrite(r, c, after);
    if (!check.accept)
        refuse(r, c, check.message);
    else
        ok = writeRow(r, c, before, after);
    // The whole row is announced, since the hook may have changed other columns.
    if (ok) emit dataChanged(this->index(r, 0), this->index(r, columnCount() - 1));
    m_writing = false;
    return ok;
}

} // namespace grid
