/*
 * Holds a grid's cells in one flat row-by-row vector and presents them as a table model. The model
 * counts rows and columns from zero and adds the array's lower bounds on each access. It only
 * points at the array, which must outlive its use here.
 */
#include "platform/grid/ArrayGridModel.h"

#include <algorithm>

namespace grid
{

void VariantMatrix::redim(int rowLow, int rowHigh, int colLow, int colHigh)
{
    m_rowLow = rowLow;
    m_rowHigh = rowHigh;
    m_colLow = colLow;
    m_colHigh = colHigh;
    m_cells.assign(static_cast<size_t>(rows()) * static_cast<size_t>(cols()), vb::Variant());
}

vb::Variant &VariantMatrix::at(int row, int col)
{
    // No bounds check: both indexes must lie within the current bounds.
    return m_cells[static_cast<size_t>(row - m_rowLow) * static_cast<size_t>(cols()) +
                   static_cast<size_t>(col - m_colLow)];
}

const vb::Variant &VariantMatrix::at(int row, int col) const
{
    return m_cells[static_cast<size_t>(row - m_rowLow) * static_cast<size_t>(cols()) +
                   static_cast<size_t>(col - m_colLow)];
}

void VariantMatrix::moveRow(int from, int to)
{
    if (from == to || from < m_rowLow || from > m_rowHigh || to < m_rowLow || to > m_rowHigh) return;
    const auto width = static_cast<std::ptrdiff_t>(cols());
    // With rows 1 to 4 of two columns, moving 1 to 3 rotates cells 0 to 5 about cell 2, giving
    // rows 2, 3, 1; row 4 stays.
    const auto first = m_cells.begin() + (std::min(from, to) - m_rowLow) * width;
    const auto last = m_cells.begin() + (std::max(from, to) - m_rowLow + 1) * width;
    // Down: the moved row's cells go behind the rows it passes; up: in front of them.
    std::rotate(first, from < to ? first + width : last - width, last);
}

ArrayGridModel::ArrayGridModel(std::vector<GridColumn> columns, VariantMatrix *matrix, QObject *parent)
    : ColumnTableModel(std::move(columns), parent), m_matrix(matrix)
{
}

void ArrayGridModel::refresh()
{
    // The array sends no signals, so a full reset makes the views read it again.
    beginResetModel();
    endResetModel();
}

int ArrayGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_matrix ? 0 : m_matrix->rows();
}

vb::Variant ArrayGridModel::value(int row, int col) const
{
    if (!m_matrix || row < 0 || row >= m_matrix->rows() || col < 0 || col >= m_matrix->cols()) return {};
    return m_matrix->at(m_matrix->lbound(1) + row, m_matrix->lbound(2) + col);
}

RowValues ArrayGridModel::rowValues(int row) const
{
    QStringList names;
    std::vector<vb::Variant> values;
    // Columns past the array's width get an empty value, so writeRow finds one entry per column.
    for (int c = 0; c < columnCount(); ++c) {
        names << fieldKey(c);
        values.push_back(value(row, c));
    }
    return RowValues(names, values);
}

bool ArrayGridModel::writeRow(int row, int, const RowValues &, const RowValues &after)
{
    // Writes the whole row, not just the edited cell, so that fields the hook filled are stored
    // too.
    for (int c = 0; c < columnCount() && c < m_matrix->cols(); ++c)
        m_matrix->at(m_matrix->lbound(1) + row, m_matrix->lbound(2) + c) =
            after.values()[static_cast<size_t>(c)];
    return true;
}

} // namespace grid
