#pragma once
#include "platform/grid/ColumnTableModel.h"

#include <QWidget>

#include <functional>
#include <vector>

class QMimeData;
class QSplitter;
class QTableView;

namespace grid
{

class GridDelegate;
class GridView;

// The editable grid: a view over a ColumnTableModel, its column table giving captions, widths
// (twips), visibility, sizing and drop-down lists. The columns can be split into groups shown side
// by side (splits), each with its own horizontal scrolling and its own column widths, all
// scrolling together vertically and sharing the current cell.
//
// Rows or columns can be dragged to another grid (or within one); the drop hook decides whether a
// drop is refused, copied or moved, and does the work when the drop happens.
class DataGrid : public QWidget
{
    Q_OBJECT
  public:
    enum class DragKind { None, Rows, Columns };
    enum class DropAction { Refuse, Copy, Move };
    struct DropInfo {
        DataGrid *source = nullptr;
        DataGrid *target = nullptr;
        DragKind kind = DragKind::None;
        std::vector<int> rows; // dragged rows (DragKind::Rows)
        int column = -1;       // dragged column (DragKind::Columns)
        int targetRow = -1;    // under the drop point; -1 below the last row
        int targetColumn = -1;
        bool dropping = false; // false while the drag only hovers
    };
    using DropHook = std::function<DropAction(const DropInfo &)>;
    // Sees each character typed into a cell's editor: returns the character to type, or a null
    // QChar to swallow the key. Editing keys (Backspace, Delete, arrows, Enter) are not filtered.
    using KeyFilter = std::function<QChar(int col, QChar typed)>;

    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    // Not owned. Widths, visibility and editors come from the model's column table.
    void setModel(ColumnTableModel *model);
    ColumnTableModel *model() const { return m_model; }

    // Column groups, one list of column numbers per split; by default one split with them all.
    // Every split is as wide as the columns it shows but one, which takes the rest of the width
    // and scrolls: the last, or the one `scrolling` names. A split left with no column shown is
    // hidden.
    void setSplits(const std::vector<std::vector<int>> &columnsPerSplit, int scrolling = -1);
    int splitCount() const { return static_cast<int>(m_views.size()); }
    QTableView *splitView(int split) const;

    int columnCount() const;
    QString columnCaption(int col) const;
    // Width in twips of a column in a split (split 0 is the grid's own); kept for hidden columns.
    int columnWidth(int col, int split = 0) const;
    void setColumnWidth(int col, int twips, int split = 0);
    bool allowSizing(int col) const;
    bool columnVisible(int col) const;
    void setColumnVisible(int col, bool visible);
    void setRowHeight(int twips);

    // The current cell (-1 when none).
    int row() const;
    int col() const;
    void setCurrentCell(int row, int col);

    // Writes the cell being edited, as a save must before it reads the table. False when the
    // write was refused (the cell then shows what is stored).
    bool commitEdit();
    bool isEditing() const;
    // Closes the cell being edited without writing it: what was typed there is let go.
    void cancelEdit();
    // A write the model refuses keeps the cell's editor open with what was typed, on its cell,
    // for the correction the message asks, whichever way the edit was ending (the focus leaving,
    // Tab, Enter, another row, a save); Esc lets the text go. Off by default: the cell then
    // shows what is stored.
    void setKeepRefusedEdit(bool keep) { m_keepRefusedEdit = keep; }
    // The property an open cell editor holds: its text (a list's pick) as the edit started.
    static constexpr const char *kEditStartValue = "gridEditStartValue";

    // Cell tips drawn in bold, fitted to their text.
    void setBoldTips(bool bold) { m_boldTips = bold; }

    // Delete outside an edit deletes the current row through the model (its before-delete hook).
    void setAllowDelete(bool allow) { m_allowDelete = allow; }
    bool allowDelete() const { return m_allowDelete; }

    void setDragKind(DragKind kind);
    DragKind dragKind() const { return m_dragKind; }
    void setDropHook(DropHook hook);
    void setKeyFilter(KeyFilter filter);
    const KeyFilter &keyFilter() const { return m_keyFilter; }
    // A column whose cells take a number: of the Number kind, or a text column declared numeric.
    bool takesNumber(int col) const;
    // What a character typed (or pasted) into a cell of the column gives: the key filter's
    // answer, and in a column that takes a number the decimal point, the keypad's decimal key
    // included, as the comma. A null QChar swallows it.
    QChar typedChar(int col, QChar typed) const;
    // A column whose keys take the digits and nothing else a number or a date is written with (no
    // decimal key, sign or separator): it takes whole numbers.
    bool takesDigitsOnly(int col) const;
    // Runs `show`, a message about the cell being edited: the edit stays open while the message
    // takes the focus, and its editor has the focus again after it.
    void messageWhileEditing(const std::function<void()> &show);
    // What a drag from this grid carries; the caller owns it.
    QMimeData *dragData(DragKind kind, const std::vector<int> &rows, int column) const;

  signals:
    // Double click on a cell that does not start an edit, or Enter outside an edit.
    void activated(int row, int col);
    void currentCellChanged(int row, int col);
    void headerClicked(int col, Qt::MouseButton button);
    // The mouse rests on a data cell (before its tip shows).
    void cellHovered(int row, int col);

  private:
    friend class GridView;
    friend class GridDelegate;
    friend class GridHeader;
    void rebuildViews();
    void applyColumns();
    // Sizes the splits to the columns they show now (after a column was shown, hidden or sized).
    void fitSplits();
    // Pixels the column needs in the view to show its caption and its widest text whole.
    int textWidth(const QTableView *view, int col) const;
    void startDrag(DragKind kind, const std::vector<int> &rows, int column);
    bool decideDrop(GridView *view, const QMimeData *mime, const QPoint &pos, bool dropping,
                    DropAction &action);
    std::vector<int> selectedRows() const;

    ColumnTableModel *m_model = nullptr;
    QSplitter *m_splitter;
    std::vector<GridView *> m_views;
    std::vector<std::vector<int>> m_splitColumns;
    int m_scrollingSplit = -1;
    std::vector<std::vector<int>> m_widths; // per split, per column, twips
    std::vector<bool> m_visible;
    GridDelegate *m_delegate;
    DragKind m_dragKind = DragKind::None;
    DropHook m_dropHook;
    KeyFilter m_keyFilter;
    int m_rowHeight = -1;
    bool m_syncing = false;
    bool m_applying = false;
    bool m_boldTips = false;
    bool m_allowDelete = false;
    bool m_keepRefusedEdit = false;
    bool m_focusOutByMouse = false; // the edit is ending because a press took the focus
};

} // namespace grid
