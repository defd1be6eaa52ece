#pragma once
#include "platform/grid/GridColumn.h"

#include <QAbstractTableModel>

#include <functional>
#include <vector>

namespace grid
{

// A grid model driven by a static column table: captions, formats and editability come from the
// table; the display role gives the formatted text, RawValueRole the typed value. Subclasses say
// where the values live and how an edited value is written.
//
// Every write goes through the before-write hook first, which sees the whole row with the new
// value and may fill other fields or refuse the row; a refused write changes nothing and shows
// its message.
class ColumnTableModel : public QAbstractTableModel
{
    Q_OBJECT
  public:
    explicit ColumnTableModel(std::vector<GridColumn> columns, QObject *parent = nullptr);

    const std::vector<GridColumn> &columns() const { return m_columns; }
    const GridColumn &column(int col) const { return m_columns[static_cast<size_t>(col)]; }
    // The column whose field has this name (case-insensitive), or -1.
    int columnOf(const QString &field) const;
    // The name a column's value goes by in RowValues: its field, or its number when it has none.
    QString fieldKey(int col) const;

    virtual vb::Variant value(int row, int col) const = 0;
    virtual ColumnKind kind(int col) const;

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    using RowStyle = std::function<CellStyle(int row)>;
    using CellStyleFn = std::function<CellStyle(int row, int col)>;
    void setRowStyle(RowStyle style) { m_rowStyle = std::move(style); }
    void setCellStyle(CellStyleFn style) { m_cellStyle = std::move(style); }

    // Cell tips: the text shown when the mouse rests on a cell (none when empty).
    using CellTipFn = std::function<QString(int row, int col)>;
    void setCellTip(CellTipFn tip) { m_cellTip = std::move(tip); }

    using BeforeWrite = std::function<WriteCheck(int row, int col, RowValues &values)>;
    void setBeforeWrite(BeforeWrite hook) { m_beforeWrite = std::move(hook); }

    // Whether the last write through setData reached the data.
    bool lastWriteAccepted() const { return m_lastWriteOk; }

    // Rows added in place: a blank last row that becomes a new row when one of its cells is
    // written (the model's rowCount counts it). Only models that can add rows honour it.
    void setAllowAddNew(bool allow);
    bool allowAddNew() const { return m_allowAddNew; }
    bool isNewRow(int row) const { return m_allowAddNew && row == rowCount() - 1; }

    // Rows deleted in place: the before-delete hook sees the row first and may ask the user or
    // refuse (false keeps the row). True when the row was deleted.
    using BeforeDelete = std::function<bool(int row)>;
    void setBeforeDelete(BeforeDelete hook) { m_beforeDelete = std::move(hook); }
    bool deleteRow(int row);

    // The message of a write or deletion the data refused, from its error number and text; the
    // text alone by default.
    using ErrorText = std::function<QString(int number, const QString &text)>;
    void setErrorText(ErrorText text) { m_errorText = std::move(text); }

  signals:
    void writeRefused(int row, int col, const QString &message);

  protected:
    // Writes the row's values (already checked by the hook) and returns true, or returns false
    // after calling refuse().
    virtual bool writeRow(int row, int col, const RowValues &before, const RowValues &after) = 0;
    // The row as the hook sees it.
    virtual RowValues rowValues(int row) const = 0;
    // Deletes the row from the data and the model, or returns false after calling refuse().
    virtual bool removeRowData(int row);
    void refuse(int row, int col, const QString &message);
    void refuse(int row, int col, int number, const QString &text);

  private:
    CellStyle styleOf(int row, int col) const;

    std::vector<GridColumn> m_columns;
    RowStyle m_rowStyle;
    CellStyleFn m_cellStyle;
    CellTipFn m_cellTip;
    BeforeWrite m_beforeWrite;
    BeforeDelete m_beforeDelete;
    ErrorText m_errorText;
    bool m_allowAddNew = false;
    bool m_lastWriteOk = true;
    bool m_writing = false;
};

} // namespace grid
