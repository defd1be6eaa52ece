#pragma once
#include "platform/grid/TextGridModel.h"

#include <QAbstractScrollArea>
#include <QColor>

#include <vector>

namespace grid
{

// The read-only text grid: preformatted texts in rows and columns, with fixed rows at the top and
// fixed columns at the left that stay in place while the rest scrolls cell by cell. Sizes and
// positions are in twips. The cells live in a TextGridModel, which exports and other views can
// read; this class draws them and answers the mouse and the keyboard.
//
// Bulk fills: setRedraw(false), fill, setRedraw(true); in between nothing is signalled or drawn.
class TextGrid : public QAbstractScrollArea
{
    Q_OBJECT
  public:
    enum SelectionMode { SelectionFree, SelectionByRow, SelectionByColumn };

    explicit TextGrid(QWidget *parent = nullptr);
    ~TextGrid() override;

    TextGridModel *model() const { return m_model; }

    int Rows() const { return m_model->rows(); }
    void setRows(int rows);
    int Cols() const { return m_model->cols(); }
    void setCols(int cols);
    int FixedRows() const { return m_fixedRows; }
    void setFixedRows(int rows);
    int FixedCols() const { return m_fixedCols; }
    void setFixedCols(int cols);

    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString &text);
    // The current cell's text.
    QString Text() const { return TextMatrix(m_row, m_col); }
    void setText(const QString &text) { setTextMatrix(m_row, m_col, text); }

    // The current cell; moving it collapses the selection to it.
    int Row() const { return m_row; }
    void setRow(int row);
    int Col() const { return m_col; }
    void setCol(int col);
    // The other corner of the selection.
    int RowSel() const { return m_rowSel; }
    void setRowSel(int row);
    int ColSel() const { return m_colSel; }
    void setColSel(int col);
    void setSelectionMode(SelectionMode mode);
    SelectionMode selectionMode() const { return m_selectionMode; }

    // The first scrollable row and column shown.
    int TopRow() const { return m_topRow; }
    void setTopRow(int row);
    int LeftCol() const { return m_leftCol; }
    void setLeftCol(int col);

    // In twips; a width of 0 hides the column. -1 restores the default.
    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    // The width last given by the code or by the user's drag, before any widening that shows the
    // column's figures whole: the width a saved layout keeps.
    int givenColWidth(int col) const;
    // Widens the column, never narrows it, so that every text it shows, heading included, reads
    // whole in the grid's font; a hidden column (under 2 twips) stays hidden, and a rule drawn
    // across a block of rows (a run of one sign first) may run into the next column as it does.
    void widenToText(int col);
    // Pixels a cell's text takes as the grid draws it, with the room left on either side: the
    // leading blanks of a text put to the left or centred too (they shift it), never the trailing
    // ones; 0 for a rule.
    int textWidth(int row, int col) const;
    // A rule drawn across a block of rows: its text starts with a run of three of one sign.
    static bool isRule(const QString &text);
    int RowHeight(int row) const;
    void setRowHeight(int row, int twips);
    int ColAlignment(int col) const;
    void setColAlignment(int col, int code);

    // Distance in twips of the row's top (the column's left edge) from the grid's own, as the grid
    // is scrolled now; rows scrolled out above give negative values.
    int RowPos(int row) const;
    int ColPos(int col) const;
    // The bottom of the fixed rows, in twips from the grid's top.
    int fixedRowsBottom() const;

    // The cell under the mouse at the last mouse event (-1 outside the cells).
    int MouseRow() const { return m_mouseRow; }
    int MouseCol() const { return m_mouseCol; }

    bool Redraw() const { return m_redraw; }
    void setRedraw(bool on);

    void setCellAlignment(int row, int col, int code);
    void setCellForeColor(int row, int col, const QColor &color);
    void setCellBackColor(int row, int col, const QColor &color);
    void setCellFontBold(int row, int col, bool bold);
    // The text stays in the cell but is drawn in the cell's back colour.
    void setCellHidden(int row, int col, bool hidden);
    void setCellToolTip(int row, int col, const QString &text);
    CellFormat cellFormat(int row, int col) const;

    // Adds a row whose cells are the tab-separated parts of the text, at the end or before `row`.
    void AddItem(const QString &tabbedText, int row = -1);
    void RemoveItem(int row);
    // Empties every cell, keeping rows, columns and widths.
    void Clear();

    void setAllowUserResizing(bool allow) { m_allowResizing = allow; }
    void setBackColorFixed(const QColor &color);
    void setGridColor(const QColor &color);

    // Hit tests, in the viewport's pixels: -1 when the point is past the last row or column.
    int rowAt(int y) const;
    int colAt(int x) const;
    // Where a horizontal position (twips from the grid's left) falls: the column and the distances
    // from its left and right edges in twips; column -1 right of the last column.
    struct ColumnHit {
        int col = -1;
        int fromLeft = 0;
        int toRight = 0;
    };
    ColumnHit columnHit(int xTwips) const;
    // The cell's rectangle in the viewport's pixels; empty when it is not shown.
    QRect cellRect(int row, int col) const;
    // Scrolls so that the cell is shown.
    void ensureVisible(int row, int col);

  signals:
    // A press on a fixed (heading) row cell, away from the column borders the user drags.
    void headerClicked(int col, Qt::MouseButton button);
    // Double click or Enter on a cell below the fixed rows.
    void activated(int row, int col);
    void currentCellChanged(int row, int col);
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int xTwips, int yTwips);
    void mouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int xTwips, int yTwips);
    void columnResized(int col);
    void scrolled();

  protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

  private:
    int colWidthPx(int col) const;
    int rowHeightPx(int row) const;
    int defaultRowHeightTwips() const;
    int fixedWidthPx() const;
    int fixedHeightPx() const;
    int rowTopPx(int row) const;
    int colLeftPx(int col) const;
    int borderColumnAt(int x, int y) const; // the column whose right border is under the point
    void updateScrollBars();
    void refresh();
    void moveCurrent(int row, int col, bool extend);
    bool isSelected(int row, int col) const;
    void updateMouseCell(const QPoint &pos);
    int toTwips(int px) const;
    int toPixels(int twips) const;

    TextGridModel *m_model;
    int m_fixedRows = 0;
    int m_fixedCols = 0;
    int m_row = 0, m_col = 0, m_rowSel = 0, m_colSel = 0;
    int m_topRow = 0, m_leftCol = 0;
    int m_mouseRow = -1, m_mouseCol = -1;
    bool m_redraw = true;
    bool m_allowResizing = true;
    bool m_uniformHeights = true;
    SelectionMode m_selectionMode = SelectionFree;
    std::vector<int> m_colWidth;  // twips, -1 default
    std::vector<int> m_colGiven;  // twips, -1 default: as given, before widening for figures
    std::vector<int> m_rowHeight; // twips, -1 default
    double m_dpi = 96;
    int m_resizing = -1; // column being resized by the user
    bool m_selecting = false;
    bool m_syncingBars = false;
    QColor m_backFixed;
    QColor m_gridColor;
};

} // namespace grid
