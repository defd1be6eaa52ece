#pragma once
#include "platform/grid/ColumnTableModel.h"

#include <vector>

namespace grid
{

// A two-dimensional array of values with its own bounds on each dimension, as grids fed from
// memory hold their cells: dimension 1 the rows, dimension 2 the columns.
class VariantMatrix
{
  public:
    VariantMatrix() = default;
    VariantMatrix(int rowLow, int rowHigh, int colLow, int colHigh)
    {
        redim(rowLow, rowHigh, colLow, colHigh);
    }
    // Empties the array and gives it new bounds (high below low leaves that dimension empty).
    void redim(int rowLow, int rowHigh, int colLow, int colHigh);
    int lbound(int dimension) const { return dimension == 1 ? m_rowLow : m_colLow; }
    int ubound(int dimension) const { return dimension == 1 ? m_rowHigh : m_colHigh; }
    int rows() const { return std::max(0, m_rowHigh - m_rowLow + 1); }
    int cols() const { return std::max(0, m_colHigh - m_colLow + 1); }
    // By the array's own indexes.
    vb::Variant &at(int row, int col);
    const vb::Variant &at(int row, int col) const;
    // Moves row `from` to `to` with all its cells, by the array's own indexes: the rows between
    // shift one place towards `from`.
    void moveRow(int from, int to);

  private:
    int m_rowLow = 0, m_rowHigh = -1, m_colLow = 0, m_colHigh = -1;
    std::vector<vb::Variant> m_cells;
};

// A grid model over a VariantMatrix the screen owns: grid column c shows the array's column
// lbound(2) + c. After the screen changes the array itself it calls refresh().
class ArrayGridModel : public ColumnTableModel
{
    Q_OBJECT
  public:
    ArrayGridModel(std::vector<GridColumn> columns, VariantMatrix *matrix, QObject *parent = nullptr);

    VariantMatrix *matrix() const { return m_matrix; }
    void refresh();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    vb::Variant value(int row, int col) const override;

  protected:
    bool writeRow(int row, int col, const RowValues &before, const RowValues &after) override;
    RowValues rowValues(int row) const override;

  private:
    VariantMatrix *m_matrix;
};

} // namespace grid
