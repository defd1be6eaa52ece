/*
 * Draws and drives a scrollable grid of text cells with fixed rows and columns at its top and
 * left. Texts and formats live in the model, while sizes, the current cell, the selection and the
 * scroll position live here. Sizes are kept in twips and turned into pixels for layout, painting
 * and hit testing, which all start from m_topRow and m_leftCol. Changes end in refresh(), which
 * refits the scroll bars and repaints unless redraw is off. Model signals also widen shown columns
 * so that no figure is cut, whereas the width asked for is kept apart in m_colGiven.
 */
#include "platform/grid/TextGrid.h"

#include "platform/forms/Twips.h"
#include "platform/grid/GridColumn.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHash>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolTip>

#include <cmath>

namespace grid
{

namespace
{
constexpr int kDefaultColWidth = 960; // twips
constexpr int kBorderGrip = 3;        // pixels either side of a column border that start a resize

// Twips the figures among rows first..last of the column take whole, with a pixel more on either
// side clear of the lines; 0 when it holds none. A cell drawn hidden shows none. Measured as
// textWidth() measures a cell, with every digit drawn as the font's widest: never less than the
// figure takes, and one measure for each shape of figure however many rows share it.
int figureTwips(const TextGrid &grid, int col, int first, int last)
{
    // Digits are replaced by the widest one, so "1.234,56" and "9.876,54" share one shape and are
    // measured once. Bold and normal text have separate caches because their widths differ.
    const TextGridModel &model = *grid.model();
    QFont bold = grid.font();
    bold.setBold(true);
    const QFontMetrics metrics[2] = {QFontMetrics(grid.font()), QFontMetrics(bold)};
    QChar digit[2] = {QLatin1Char('0'), QLatin1Char('0')};
    for (int b = 0; b < 2; ++b)
        for (char d = '1'; d <= '9'; ++d)
            if (metrics[b].horizontalAdvance(QLatin1Char(d)) > metrics[b].horizontalAdvance(digit[b]))
                digit[b] = QLatin1Char(d);
    // By shape and alignment code: the shape reads as a number where the figure does.
    QHash<QString, int> measured[2];
    int widest = 0;
    for (int r = std::max(first, 0); r <= std::min(last, grid.Rows() - 1); ++r) {
        const QString &text = model.text(r, col);
        if (text.isEmpty() || !readsAsFigure(text)) continue;
        const CellFormat *format = model.format(r, col);
        if (format && format->hidden) continue;
        const int b = format && format->bold ? 1 : 0;
        const int code = model.alignment(r, col);
        // Trailing blanks never show.
        qsizetype end = text.size();
        while (end > 0 && text[end - 1].isSpace())
            --end;
        QString shape(end + 2, QLatin1Char(' '));
        // The alignment code goes into the key because it decides below whether leading blanks
        // count: the same text may need two widths under two alignments.
        shape[0] = QChar(u'0' + code);
        shape[1] = QLatin1Char('|');
        for (qsizetype k = 0; k < end; ++k)
            shape[k + 2] = text[k].isDigit() ? digit[b] : text[k];
        auto it = measured[b].constFind(shape);
        if (it == measured[b].constEnd()) {
            // Leading blanks show unless the figure is put to the right.
            QString drawn = shape.mid(2);
            if (qtAlignment(code, drawn) & Qt::AlignRight) drawn = drawn.trimmed();
            // The 5 pixels are the insets paintEvent leaves around a text, 2 at the left and 3 at
            // the right. The two must change together.
            it = measured[b].insert(shape, metrics[b].horizontalAdvance(drawn) + 5);
        }
        widest = std::max(widest, it.value());
    }
    // Rounding up matters: a fraction of a twip lost here could make the column a pixel too narrow
    // for its figure.
    return widest > 0 ? static_cast<int>(std::ceil(forms::pixelsToTwips(widest + 2, &grid))) : 0;
}
} // namespace

TextGrid::TextGrid(QWidget *parent) : QAbstractScrollArea(parent), m_model(new TextGridModel(this))
{
    m_dpi = forms::logicalDpi(this);
    m_backFixed = palette().color(QPalette::Button);
    m_gridColor = QColor(192, 192, 192);
    viewport()->setMouseTracking(true);
    viewport()->setBackgroundRole(QPalette::Mid);
    viewport()->setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Someone else may change the cells through the model; keep the picture in step.
    connect(m_model, &QAbstractItemModel::dataChanged, viewport(), qOverload<>(&QWidget::update));
    // A figure cut at its cell's edge reads as another number: a column shown widens to the
    // figures it is given, however they come.
    const auto widen = [this](int first, int last, int firstCol, int lastCol) {
        bool widened = false;
        for (int c = std::max(firstCol, 0); c <= std::min(lastCol, Cols() - 1); ++c) {
            // A width below 2 twips marks a hidden column, which new figures must not bring back.
            if (ColWidth(c) < 2) continue;
            const int figures = figureTwips(*this, c, first, last);
            if (figures <= ColWidth(c)) continue;
            // Only the shown width grows. m_colGiven is left alone, so givenColWidth() still
            // answers what the caller asked for.
            m_colWidth[static_cast<size_t>(c)] = figures;
            widened = true;
        }
        if (widened) refresh();
    };
    connect(m_model, &QAbstractItemModel::dataChanged, this,
            [widen](const QModelIndex &from, const QModelIndex &to) {
                widen(from.row(), to.row(), from.column(), to.column());
            });
    connect(m_model, &QAbstractItemModel::rowsInserted, this,
            [this, widen](const QModelIndex &, int first, int last) { widen(first, last, 0, Cols() - 1); });
    connect(m_model, &QAbstractItemModel::modelReset, this,
            [this, widen] { widen(0, Rows() - 1, 0, Cols() - 1); });
    // The current row's focus frame comes and goes with the focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *prima, QWidget *dopo) {
        if (prima == this || dopo == this) viewport()->update();
    });
    // The totals come before the fixed counts, because setFixedRows and setFixedCols clamp to the
    // rows and columns that exist.
    setRows(2);
    setCols(2);
    setFixedRows(1);
    setFixedCols(1);
}

TextGrid::~TextGrid()
{
    // The focus leaving as the widget is destroyed would repaint a viewport already gone.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

int TextGrid::toTwips(int px) const
{
    // A twip is 1/1440 inch, so at 96 dpi a pixel is 15 twips and the default column of 960 twips
    // is 64 pixels wide.
    return static_cast<int>(std::lround(forms::pixelsToTwips(px, m_dpi)));
}

int TextGrid::toPixels(int twips) const
{
    return forms::twipsToPixels(twips, m_dpi);
}

void TextGrid::refresh()
{
    // With redraw off nothing is laid out or painted; setRedraw(true) calls this once for all the
    // changes made meanwhile.
    if (!m_redraw) return;
    updateScrollBars();
    viewport()->update();
}

void TextGrid::setRows(int rows)
{
    rows = std::max(0, rows);
    m_model->setRows(rows);
    // New rows get -1, which stands for the default height. The list must stay as long as the
    // model has rows, since the pixel helpers index it unchecked.
    m_rowHeight.resize(static_cast<size_t>(rows), -1);
    // The fixed count is cut first because the scroll limit below is built from it. Going from 50
    // rows to 10 brings a current row of 30 to 9.
    m_fixedRows = std::min(m_fixedRows, rows);
    const int last = std::max(0, rows - 1);
    m_row = std::min(m_row, last);
    m_rowSel = std::min(m_rowSel, last);
    // The inner max keeps the upper limit from falling below the lower one when every row is
    // fixed: with 1 row, fixed, both limits are 1.
    m_topRow = std::clamp(m_topRow, m_fixedRows, std::max(m_fixedRows, last));
    refresh();
}

void TextGrid::setCols(int cols)
{
    cols = std::max(0, cols);
    m_model->setCols(cols);
    // Shown and given widths are separate lists indexed by column, so both are resized together,
    // with -1 for the default.
    m_colWidth.resize(static_cast<size_t>(cols), -1);
    m_colGiven.resize(static_cast<size_t>(cols), -1);
    m_fixedCols = std::min(m_fixedCols, cols);
    const int last = std::max(0, cols - 1);
    m_col = std::min(m_col, last);
    m_colSel = std::min(m_colSel, last);
    m_leftCol = std::clamp(m_leftCol, m_fixedCols, std::max(m_fixedCols, last));
    refresh();
}

void TextGrid::setFixedRows(int rows)
{
    const int before = m_fixedRows;
    m_fixedRows = std::clamp(rows, 0, Rows());
    // A grid not scrolled stays at its start: fewer fixed rows show the rows they free.
    m_topRow = m_topRow <= before ? m_fixedRows : std::max(m_topRow, m_fixedRows);
    // The current row may not lie among the fixed ones, so it moves to the first row that scrolls,
    // if there is one, and the selection shrinks to it.
    if (m_row < m_fixedRows && m_fixedRows < Rows()) m_row = m_rowSel = m_fixedRows;
    refresh();
}

void TextGrid::setFixedCols(int cols)
{
    const int before = m_fixedCols;
    m_fixedCols = std::clamp(cols, 0, Cols());
    m_leftCol = m_leftCol <= before ? m_fixedCols : std::max(m_leftCol, m_fixedCols);
    if (m_col < m_fixedCols && m_fixedCols < Cols()) m_col = m_colSel = m_fixedCols;
    refresh();
}

QString TextGrid::TextMatrix(int row, int col) const
{
    // Out of range reads as an empty text, and the setters ignore such a cell, so callers may
    // probe beyond the edges.
    if (row < 0 || row >= Rows() || col < 0 || col >= Cols()) return {};
    return m_model->text(row, col);
}

void TextGrid::setTextMatrix(int row, int col, const QString &text)
{
    if (row < 0 || row >= Rows() || col < 0 || col >= Cols()) return;
    // There is no repaint here: the constructor's connections to the model's signals take care of
    // widening and painting.
    m_model->setText(row, col, text);
}

void TextGrid::setRow(int row)
{
    if (row < 0 || row >= Rows()) return;
    // Setting the row from code drops any extended row selection. Unlike moveCurrent() it neither
    // emits currentCellChanged nor scrolls the row into view.
    m_row = m_rowSel = row;
    if (m_redraw) viewport()->update();
}

void TextGrid::setCol(int col)
{
    if (col < 0 || col >= Cols()) return;
    m_col = m_colSel = col;
    if (m_redraw) viewport()->update();
}

void TextGrid::setRowSel(int row)
{
    if (row < 0 || row >= Rows()) return;
    // Only the far end moves; m_row stays as the anchor, and the far end may lie above it.
    m_rowSel = row;
    if (m_redraw) viewport()->update();
}

void TextGrid::setColSel(int col)
{
    if (col < 0 || col >= Cols()) return;
    m_colSel = col;
    if (m_redraw) viewport()->update();
}

void TextGrid::setSelectionMode(SelectionMode mode)
{
    m_selectionMode = mode;
    viewport()->update();
}

void TextGrid::setTopRow(int row)
{
    row = std::clamp(row, m_fixedRows, std::max(m_fixedRows, Rows() - 1));
    // The scroll bar's maximum is current only while redraw is on. With redraw off the row is
    // taken as given, and updateScrollBars() brings it into range later.
    if (m_redraw && row > verticalScrollBar()->maximum()) row = verticalScrollBar()->maximum();
    m_topRow = row;
    if (m_redraw) {
        // Blocking the bar's signals keeps setValue() from coming back through scrollContentsBy(),
        // which would emit scrolled a second time.
        const QSignalBlocker block(verticalScrollBar());
        verticalScrollBar()->setValue(row);
        viewport()->update();
        emit scrolled();
    }
}

void TextGrid::setLeftCol(int col)
{
    col = std::clamp(col, m_fixedCols, std::max(m_fixedCols, Cols() - 1));
    // As in setTopRow(), the bar's limit is applied only while it is kept up to date.
    if (m_redraw && col > horizontalScrollBar()->maximum()) col = horizontalScrollBar()->maximum();
    m_leftCol = col;
    if (m_redraw) {
        const QSignalBlocker block(horizontalScrollBar());
        horizontalScrollBar()->setValue(col);
        viewport()->update();
        emit scrolled();
    }
}

int TextGrid::ColWidth(int col) const
{
    if (col < 0 || col >= Cols()) return 0;
    const int w = m_colWidth[static_cast<size_t>(col)];
    // A negative entry means the default width, whereas a stored 0 is a real width that hides the
    // column.
    return w < 0 ? kDefaultColWidth : w;
}

int TextGrid::givenColWidth(int col) const
{
    if (col < 0 || col >= Cols()) return 0;
    const int w = m_colGiven[static_cast<size_t>(col)];
    return w < 0 ? kDefaultColWidth : w;
}

void TextGrid::setColWidth(int col, int twips)
{
    if (col < 0 || col >= Cols()) return;
    // The request is recorded before twips may be raised. Asked for 600 where the figures need
    // 900, the column answers 600 as given and 900 as shown.
    m_colGiven[static_cast<size_t>(col)] = twips < 0 ? -1 : twips;
    // Never narrower than the figures it shows; a hidden column stays hidden.
    if ((twips < 0 ? kDefaultColWidth : twips) >= 2) {
        const int figures = figureTwips(*this, col, 0, Rows() - 1);
        // A default column whose figures fit in 960 twips keeps its -1, so it still counts as
        // having no width of its own.
        if (figures > (twips < 0 ? kDefaultColWidth : twips)) twips = figures;
    }
    m_colWidth[static_cast<size_t>(col)] = twips < 0 ? -1 : twips;
    refresh();
}

void TextGrid::widenToText(int col)
{
    if (col < 0 || col >= Cols() || ColWidth(col) < 2) return;
    int widest = 0;
    for (int r = 0; r < Rows(); ++r)
        widest = std::max(widest, textWidth(r, col));
    // A pixel more on either side, clear of the lines.
    const int needed = static_cast<int>(std::ceil(forms::pixelsToTwips(widest + 2, m_dpi)));
    // The test on widest keeps an empty column from growing by its margins alone. Going through
    // setColWidth() also records the new width as the given one, unlike the automatic widening for
    // figures.
    if (widest > 0 && needed > ColWidth(col)) setColWidth(col, needed);
}

int TextGrid::textWidth(int row, int col) const
{
    if (row < 0 || row >= Rows() || col < 0 || col >= Cols()) return 0;
    QString text = TextMatrix(row, col);
    // A line of dashes is decoration that may be cut without loss, so it must not set the column's
    // width.
    if (isRule(text)) return 0;
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    // A heading such as " 1° VERSAMENTO" is drawn from its first blank; a figure put to the right
    // loses only blanks at its left when the cell is narrow.
    if (qtAlignment(m_model->alignment(row, col), text) & Qt::AlignRight) text = text.trimmed();
    if (text.trimmed().isEmpty()) return 0;
    QFont f = font();
    if (const CellFormat *format = m_model->format(row, col); format && format->bold) f.setBold(true);
    // The text is drawn 2 pixels from the cell's left edge and 3 from its right.
    return QFontMetrics(f).horizontalAdvance(text) + 5;
}

bool TextGrid::isRule(const QString &text)
{
    const QString t = text.trimmed();
    // The length is tested first because front() needs a text that is not empty. "-----" and
    // "---Total" are rules; "-12" is not, as its first three characters differ.
    return t.size() >= 3 && !t.front().isLetterOrNumber() && t.startsWith(QString(3, t.front()));
}

int TextGrid::defaultRowHeightTwips() const
{
    // The 4 extra pixels are the same as in rowHeightPx(); if they differed, RowHeight() would not
    // agree with the rows as drawn.
    return toTwips(fontMetrics().height() + 4);
}

int TextGrid::RowHeight(int row) const
{
    if (row < 0 || row >= Rows()) return 0;
    const int h = m_rowHeight[static_cast<size_t>(row)];
    return h < 0 ? defaultRowHeightTwips() : h;
}

void TextGrid::setRowHeight(int row, int twips)
{
    if (row < 0 || row >= Rows()) return;
    m_rowHeight[static_cast<size_t>(row)] = twips < 0 ? -1 : twips;
    // Once a row has a height of its own, positions have to be summed row by row. The shortcut
    // multiplies row 0's height and would misplace every row after the odd one.
    if (twips >= 0) m_uniformHeights = false;
    refresh();
}

int TextGrid::ColAlignment(int col) const
{
    return col >= 0 && col < Cols() ? m_model->columnAlignment(col) : AlignGeneral;
}

void TextGrid::setColAlignment(int col, int code)
{
    if (col >= 0 && col < Cols()) m_model->setColumnAlignment(col, code);
}

int TextGrid::colWidthPx(int col) const
{
    // There is no range check here or in rowHeightPx(), since painting calls them for every cell.
    // Callers must pass an existing index.
    const int w = m_colWidth[static_cast<size_t>(col)];
    return w < 0 ? toPixels(kDefaultColWidth) : toPixels(w);
}

int TextGrid::rowHeightPx(int row) const
{
    const int h = m_uniformHeights ? -1 : m_rowHeight[static_cast<size_t>(row)];
    return h < 0 ? fontMetrics().height() + 4 : toPixels(h);
}

int TextGrid::fixedWidthPx() const
{
    int w = 0;
    for (int c = 0; c < m_fixedCols; ++c)
        w += colWidthPx(c);
    return w;
}

int TextGrid::fixedHeightPx() const
{
    int h = 0;
    for (int r = 0; r < m_fixedRows; ++r)
        h += rowHeightPx(r);
    return h;
}

int TextGrid::rowTopPx(int row) const
{
    if (row < m_fixedRows) {
        int y = 0;
        for (int r = 0; r < row; ++r)
            y += rowHeightPx(r);
        return y;
    }
    // Rows above m_topRow get a position too, counted backwards. With one fixed row, 20-pixel rows
    // and m_topRow 5, row 7 starts at 20 + 40 = 60 and row 3 at 20 - 40 = -20.
    const int from = std::min(row, m_topRow), to = std::max(row, m_topRow);
    int span = 0;
    if (m_uniformHeights)
        span = (to - from) * rowHeightPx(0);
    else
        for (int r = from; r < to; ++r)
            span += rowHeightPx(r);
    return fixedHeightPx() + (row >= m_topRow ? span : -span);
}

int TextGrid::colLeftPx(int col) const
{
    if (col < m_fixedCols) {
        int x = 0;
        for (int c = 0; c < col; ++c)
            x += colWidthPx(c);
        return x;
    }
    // Works as rowTopPx() does, but always sums, since columns have no uniform width. A column
    // scrolled off at the left lands left of the end of the fixed ones.
    const int from = std::min(col, m_leftCol), to = std::max(col, m_leftCol);
    int span = 0;
    for (int c = from; c < to; ++c)
        span += colWidthPx(c);
    return fixedWidthPx() + (col >= m_leftCol ? span : -span);
}

int TextGrid::RowPos(int row) const
{
    return row >= 0 && row < Rows() ? toTwips(rowTopPx(row)) : 0;
}

int TextGrid::ColPos(int col) const
{
    return col >= 0 && col < Cols() ? toTwips(colLeftPx(col)) : 0;
}

int TextGrid::fixedRowsBottom() const
{
    return toTwips(fixedHeightPx());
}

// The inverse of rowTopPx() for the rows on show: fixed rows are tried first, then the count goes
// on from m_topRow. It gives -1 above the grid or below its last row.
int TextGrid::rowAt(int y) const
{
    if (y < 0) return -1;
    int top = 0;
    for (int r = 0; r < m_fixedRows; ++r) {
        top += rowHeightPx(r);
        if (y < top) return r;
    }
    if (m_uniformHeights) {
        const int h = std::max(1, rowHeightPx(0));
        // With a 20-pixel fixed row, 20-pixel rows and m_topRow 5, y = 65 gives 5 + 45 / 20 = 7.
        // The max above keeps the division from meeting a zero height.
        const int r = m_topRow + (y - top) / h;
        return r < Rows() ? r : -1;
    }
    for (int r = m_topRow; r < Rows(); ++r) {
        top += rowHeightPx(r);
        if (y < top) return r;
    }
    return -1;
}

int TextGrid::colAt(int x) const
{
    if (x < 0) return -1;
    int left = 0;
    for (int c = 0; c < m_fixedCols; ++c) {
        left += colWidthPx(c);
        if (x < left) return c;
    }
    for (int c = m_leftCol; c < Cols(); ++c) {
        left += colWidthPx(c);
        // A column of zero width does not move the edge, so it is never the one hit.
        if (x < left) return c;
    }
    return -1;
}

TextGrid::ColumnHit TextGrid::columnHit(int xTwips) const
{
    ColumnHit hit;
    const int x = toPixels(xTwips);
    hit.col = colAt(x);
    // Outside the columns the two distances keep their defaults, so callers have to look at col
    // first.
    if (hit.col >= 0) {
        hit.fromLeft = xTwips - ColPos(hit.col);
        hit.toRight = ColPos(hit.col) + ColWidth(hit.col) - xTwips;
    }
    return hit;
}

QRect TextGrid::cellRect(int row, int col) const
{
    if (row < 0 || row >= Rows() || col < 0 || col >= Cols()) return {};
    // A cell scrolled out of view has a computed position that may fall under the fixed rows or
    // columns, so it is turned away before its rectangle is worked out.
    if ((row >= m_fixedRows && row < m_topRow) || (col >= m_fixedCols && col < m_leftCol)) return {};
    const QRect r(colLeftPx(col), rowTopPx(row), colWidthPx(col), rowHeightPx(row));
    return r.intersects(viewport()->rect()) ? r : QRect();
}

void TextGrid::ensureVisible(int row, int col)
{
    const int h = viewport()->height(), w = viewport()->width();
    if (row >= m_fixedRows && row < Rows()) {
        if (row < m_topRow) {
            setTopRow(row);
        } else {
            int top = m_topRow;
            auto bottom = [&] {
                int y = fixedHeightPx();
                for (int r = top; r <= row; ++r)
                    y += rowHeightPx(r);
                return y;
            };
            // Scrolls no further than needed. With a 20-pixel fixed row, 20-pixel rows and a
            // height of 100, reaching row 10 from m_topRow 5 stops at 7, where rows 7 to 10 just
            // fit. A row taller than the view ends at the top.
            while (top < row && bottom() > h)
                ++top;
            if (top != m_topRow) setTopRow(top);
        }
    }
    if (col >= m_fixedCols && col < Cols()) {
        if (col < m_leftCol) {
            setLeftCol(col);
        } else {
            int left = m_leftCol;
            auto right = [&] {
                int x = fixedWidthPx();
                for (int c = left; c <= col; ++c)
                    x += colWidthPx(c);
                return x;
            };
            // The same search sideways: a column wider than the view is shown from its left edge.
            while (left < col && right() > w)
                ++left;
            if (left != m_leftCol) setLeftCol(left);
        }
    }
}

void TextGrid::updateScrollBars()
{
    const int availH = viewport()->height() - fixedHeightPx();
    int maxTop = m_fixedRows;
    if (Rows() > m_fixedRows) {
        int used = 0, r = Rows() - 1;
        // Walks up from the last row to find the first row from which all the rest fit. With 80
        // pixels free and 11 rows of 20, rows 10 to 7 fit and row 6 does not, so the maximum is 7.
        for (; r >= m_fixedRows; --r) {
            used += rowHeightPx(r);
            if (used > availH) break;
        }
        maxTop = std::max(m_fixedRows, r + 1);
        // When even the last row is too tall the loop stops at once and r + 1 would lie past the
        // end, so the last row is the limit.
        maxTop = std::min(maxTop, Rows() - 1);
    }
    const int availW = viewport()->width() - fixedWidthPx();
    int maxLeft = m_fixedCols;
    if (Cols() > m_fixedCols) {
        int used = 0, c = Cols() - 1;
        for (; c >= m_fixedCols; --c) {
            used += colWidthPx(c);
            if (used > availW) break;
        }
        maxLeft = std::max(m_fixedCols, c + 1);
        maxLeft = std::min(maxLeft, Cols() - 1);
    }
    // Changing range or value with signals on would call scrollContentsBy() and emit scrolled
    // while the positions are still being settled.
    const QSignalBlocker bv(verticalScrollBar()), bh(horizontalScrollBar());
    verticalScrollBar()->setRange(m_fixedRows, maxTop);
    // keyPressEvent() uses this page step for Page Up and Page Down. It is the number of rows of
    // row 0's height that fit, and at least 1.
    verticalScrollBar()->setPageStep(std::max(1, availH / std::max(1, rowHeightPx(0))));
    horizontalScrollBar()->setRange(m_fixedCols, maxLeft);
    horizontalScrollBar()->setPageStep(std::max(1, (Cols() - m_fixedCols) / 4));
    // The positions are clamped to the same limits as the bars before they are handed over, so bar
    // and member hold the same index.
    m_topRow = std::clamp(m_topRow, m_fixedRows, maxTop);
    m_leftCol = std::clamp(m_leftCol, m_fixedCols, maxLeft);
    verticalScrollBar()->setValue(m_topRow);
    horizontalScrollBar()->setValue(m_leftCol);
}

void TextGrid::setRedraw(bool on)
{
    // The switch is a flag, not a count: turning it off twice needs one turning on, and the early
    // return keeps beginBulk() and endBulk() in pairs.
    if (on == m_redraw) return;
    m_redraw = on;
    if (!on) {
        m_model->beginBulk();
        return;
    }
    // m_redraw is already true here, so a widening caused by the model's signals at the end of the
    // bulk can refresh as well.
    m_model->endBulk();
    refresh();
}

void TextGrid::setCellAlignment(int row, int col, int code)
{
    if (row < 0 || row >= Rows() || col < 0 || col >= Cols()) return;
    m_model->formatRef(row, col).alignment = code;
    // Reported after the write, so that whoever the model tells reads the new format. The other
    // cell format setters keep the same order.
    m_model->formatChanged(row, col);
}

void TextGrid::setCellForeColor(int row, int col, const QColor &color)
{
    if (row < 0 || row >= Rows() || col < 0 || col >= Cols()) return;
    m_model->formatRef(row, col).fore = color;
    m_model->formatChanged(row, col);
}

void TextGrid::setCellBackColor(int row, int col, const QColor &color)
{
    if (row < 0 || row >= Rows() || col < 0 || col >= Cols()) return;
    m_model->formatRef(row, col).back = color;
    m_model->formatChanged(row, col);
}

void TextGrid::setCellFontBold(int row, int col, bool bold)
{
    if (row < 0 || row >= Rows() || col < 0 || col >= Cols()) return;
    m_model->formatRef(row, col).bold = bold;
    m_model->formatChanged(row, col);
}

void TextGrid::setCellHidden(int row, int col, bool hidden)
{
    if (row < 0 || row >= Rows() || col < 0 || col >= Cols()) return;
    // Apart from its colour, a hidden figure is left out of figureTwips(), so it no longer holds
    // the column wide.
    m_model->formatRef(row, col).hidden = hidden;
    m_model->formatChanged(row, col);
}

void TextGrid::setCellToolTip(int row, int col, const QString &text)
{
    if (row < 0 || row >= Rows() || col < 0 || col >= Cols()) return;
    m_model->formatRef(row, col).toolTip = text;
    m_model->formatChanged(row, col);
}

CellFormat TextGrid::cellFormat(int row, int col) const
{
    if (row < 0 || row >= Rows() || col < 0 || col >= Cols()) return {};
    const CellFormat *f = m_model->format(row, col);
    // The caller gets a copy, and a default format where the cell has none or does not exist.
    // Changing it does not change the grid.
    return f ? *f : CellFormat{};
}

void TextGrid::AddItem(const QString &tabbedText, int row)
{
    // A negative row appends, and one past the end is brought back to the end. Each tab in the
    // text starts the next cell.
    const int at = row < 0 ? Rows() : std::min(row, Rows());
    m_model->insertRowAt(at, tabbedText.split(QLatin1Char('\t')));
    // Heights are kept by position, so the new row's entry goes in at the same place; otherwise
    // the heights below would belong to the wrong rows.
    m_rowHeight.insert(m_rowHeight.begin() + at, -1);
    refresh();
}

void TextGrid::RemoveItem(int row)
{
    // Fixed rows cannot be removed this way, so the fixed count needs no correction.
    if (row < m_fixedRows || row >= Rows()) return;
    m_model->removeRowAt(row);
    m_rowHeight.erase(m_rowHeight.begin() + row);
    m_row = std::min(m_row, Rows() - 1);
    m_rowSel = std::min(m_rowSel, Rows() - 1);
    refresh();
}

void TextGrid::Clear()
{
    // Column widths are not taken back: a column widened for figures stays wide after they are
    // gone.
    m_model->clearTexts();
    refresh();
}

void TextGrid::setBackColorFixed(const QColor &color)
{
    m_backFixed = color;
    viewport()->update();
}

void TextGrid::setGridColor(const QColor &color)
{
    m_gridColor = color;
    viewport()->update();
}

bool TextGrid::isSelected(int row, int col) const
{
    if (row < m_fixedRows || col < m_fixedCols) return false;
    // The selection may have been extended upwards or leftwards, so the ends are sorted before the
    // comparison.
    const int r1 = std::min(m_row, m_rowSel), r2 = std::max(m_row, m_rowSel);
    const int c1 = std::min(m_col, m_colSel), c2 = std::max(m_col, m_colSel);
    switch (m_selectionMode) {
    case SelectionByRow:
        return row >= r1 && row <= r2;
    case SelectionByColumn:
        return col >= c1 && col <= c2;
    case SelectionFree:
        if (r1 == r2 && c1 == c2) return false; // a lone current cell shows only its focus frame
        // The current cell is left out of the block, so that it stands out in its own colours
        // within the highlighted range.
        return row >= r1 && row <= r2 && col >= c1 && col <= c2 && !(row == m_row && col == m_col);
    }
    return false;
}

void TextGrid::paintEvent(QPaintEvent *)
{
    if (!m_redraw) return;
    QPainter p(viewport());
    const int w = viewport()->width(), h = viewport()->height();
    const QPalette &pal = palette();
    const QFont normal = font();
    QFont bold = normal;
    bold.setBold(true);

    auto drawCell = [&](int r, int c, const QRect &rect) {
        const bool fixed = r < m_fixedRows || c < m_fixedCols;
        const CellFormat *f = m_model->format(r, c);
        const bool selected = isSelected(r, c);
        QColor back = fixed ? m_backFixed : pal.color(QPalette::Base);
        QColor fore = fixed ? pal.color(QPalette::ButtonText) : pal.color(QPalette::Text);
        // Colours are settled in layers: the palette or fixed default, then the cell's format,
        // then the highlight, which overrides both.
        if (f && f->back.isValid()) back = f->back;
        if (f && f->fore.isValid()) fore = f->fore;
        if (selected) {
            back = pal.color(QPalette::Highlight);
            fore = pal.color(QPalette::HighlightedText);
        }
        p.fillRect(rect, back);
        p.setPen(fixed ? pal.color(QPalette::Dark) : m_gridColor);
        // Each cell draws only its right and bottom lines; the neighbours before it supply the
        // other two, so lines are not doubled.
        p.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
        p.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
        const QString &text = m_model->text(r, c);
        if (!text.isEmpty()) {
            p.setFont(f && f->bold ? bold : normal);
            // back already holds the highlight colour when the cell is selected, so hidden text
            // stays unseen in a selection too.
            p.setPen(f && f->hidden ? back : fore);
            p.drawText(rect.adjusted(2, 0, -3, -1), int(qtAlignment(m_model->alignment(r, c), text)), text);
        }
        if (!fixed && r == m_row && c == m_col && hasFocus() && m_selectionMode == SelectionFree) {
            QPen pen(pal.color(QPalette::Text));
            pen.setStyle(Qt::DotLine);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawRect(rect.adjusted(1, 1, -2, -2));
        }
    };

    // Calls eachRow with a row and its top, first for the fixed rows and then from m_topRow, and
    // stops at the bottom edge, so the cost follows the rows on show and not the size of the grid.
    auto rowsFrom = [&](auto &&eachRow) {
        int y = 0;
        for (int r = 0; r < m_fixedRows && y < h; ++r) {
            eachRow(r, y);
            y += rowHeightPx(r);
        }
        for (int r = m_topRow; r < Rows() && y < h; ++r) {
            eachRow(r, y);
            y += rowHeightPx(r);
        }
    };
    rowsFrom([&](int r, int y) {
        const int rh = rowHeightPx(r);
        if (rh <= 0) return;
        int x = 0;
        for (int c = 0; c < m_fixedCols && x < w; ++c) {
            const int cw = colWidthPx(c);
            if (cw > 0) drawCell(r, c, QRect(x, y, cw, rh));
            x += cw;
        }
        for (int c = m_leftCol; c < Cols() && x < w; ++c) {
            const int cw = colWidthPx(c);
            if (cw > 0) drawCell(r, c, QRect(x, y, cw, rh));
            x += cw;
        }
        // A grid chosen by rows shows the same band with or without the focus: a frame round the
        // current row tells that the keys go to it.
        if (r == m_row && r >= m_fixedRows && hasFocus() && m_selectionMode == SelectionByRow && x > 0) {
            int sinistra = 0;
            for (int c = 0; c < m_fixedCols; ++c)
                sinistra += colWidthPx(c);
            QPen pen(pal.color(QPalette::HighlightedText));
            pen.setStyle(Qt::DotLine);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            // Drawn after the row's cells, which would otherwise cover it. It starts past the
            // fixed columns and ends at the last column drawn or the view's edge: with 64 fixed
            // pixels, x = 400 and w = 300, it is 233 wide from 65.
            p.drawRect(QRect(sinistra + 1, y + 1, std::min(x, w) - sinistra - 3, rh - 3));
        }
    });
}

void TextGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new size changes how many rows and columns fit, and with that the furthest scroll
    // position.
    if (m_redraw) updateScrollBars();
}

void TextGrid::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    // The resolution is read again because the one found at construction may not be that of the
    // screen the grid appears on, and every conversion here depends on it.
    m_dpi = forms::logicalDpi(this);
    refresh();
}

void TextGrid::scrollContentsBy(int, int)
{
    // The bars count rows and columns, not pixels, so the pixel offsets passed in are of no use
    // and the whole viewport is painted anew.
    m_topRow = verticalScrollBar()->value();
    m_leftCol = horizontalScrollBar()->value();
    viewport()->update();
    emit scrolled();
}

void TextGrid::updateMouseCell(const QPoint &pos)
{
    m_mouseRow = rowAt(pos.y());
    m_mouseCol = colAt(pos.x());
}

int TextGrid::borderColumnAt(int x, int y) const
{
    // Resizing starts only in the fixed rows, so a press near a border among the data still
    // selects a cell.
    if (!m_allowResizing || rowAt(y) < 0 || rowAt(y) >= m_fixedRows) return -1;
    auto near = [&](int col) {
        const int right = colLeftPx(col) + colWidthPx(col);
        // A border at x = 164 is caught from 161 to 167. A column with no width is passed over, so
        // its border does not compete with its neighbour's.
        return colWidthPx(col) > 0 && std::abs(x - right) <= kBorderGrip;
    };
    for (int c = 0; c < m_fixedCols; ++c)
        if (near(c)) return c;
    for (int c = m_leftCol; c < Cols() && colLeftPx(c) < viewport()->width(); ++c)
        if (near(c)) return c;
    return -1;
}

void TextGrid::moveCurrent(int row, int col, bool extend)
{
    // Callers pass targets such as the row before the first and rely on this clamp. The inner min
    // keeps the limits in order when all rows are fixed, and an empty grid yields -1, which the
    // next test turns away.
    row = std::clamp(row, std::min(m_fixedRows, Rows() - 1), Rows() - 1);
    col = std::clamp(col, std::min(m_fixedCols, Cols() - 1), Cols() - 1);
    if (row < 0 || col < 0) return;
    // Extending moves only the far end and sends no signal, because the current cell stays where
    // it is.
    if (extend) {
        m_rowSel = row;
        m_colSel = col;
    } else {
        const bool moved = row != m_row || col != m_col;
        m_row = m_rowSel = row;
        m_col = m_colSel = col;
        if (moved) emit currentCellChanged(row, col);
    }
    ensureVisible(row, col);
    viewport()->update();
}

void TextGrid::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // The cell under the mouse is stored before the signal goes out, so a listener that asks for
    // it gets the one of this press.
    updateMouseCell(pos);
    setFocus(Qt::MouseFocusReason);
    emit mousePressed(event->button(), event->modifiers(), toTwips(pos.x()), toTwips(pos.y()));
    if (event->button() == Qt::LeftButton) {
        // The border is tested before the header, so the start of a resize does not also count as
        // a click on the caption.
        const int border = borderColumnAt(pos.x(), pos.y());
        if (border >= 0) {
            m_resizing = border;
            return;
        }
    }
    if (m_mouseRow >= 0 && m_mouseRow < m_fixedRows) {
        if (m_mouseCol >= 0) emit headerClicked(m_mouseCol, event->button());
        return;
    }
    if (event->button() == Qt::LeftButton && m_mouseRow >= 0 && m_mouseCol >= 0) {
        moveCurrent(m_mouseRow, m_mouseCol, event->modifiers() & Qt::ShiftModifier);
        m_selecting = true;
    }
}

void TextGrid::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    updateMouseCell(pos);
    if (m_resizing >= 0) {
        // Measured from the column's left edge, and not below 0 when the mouse passes that edge.
        const int width = std::max(0, pos.x() - colLeftPx(m_resizing));
        int twips = toTwips(width);
        // Dragged narrower than its figures the column stops there, unless it is dragged shut.
        if (twips >= 2) twips = std::max(twips, figureTwips(*this, m_resizing, 0, Rows() - 1));
        m_colWidth[static_cast<size_t>(m_resizing)] = twips;
        // A width dragged by the user counts as a given one, so both lists take it.
        m_colGiven[static_cast<size_t>(m_resizing)] = twips;
        refresh();
        return;
    }
    // While selecting, the fixed rows are ignored, but a fixed column is accepted: moveCurrent()
    // brings it to the first column that scrolls.
    if (m_selecting && (event->buttons() & Qt::LeftButton) && m_mouseRow >= m_fixedRows && m_mouseCol >= 0) {
        moveCurrent(m_mouseRow, m_mouseCol, true);
        return;
    }
    viewport()->setCursor(borderColumnAt(pos.x(), pos.y()) >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
}

void TextGrid::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    updateMouseCell(pos);
    m_selecting = false;
    if (m_resizing >= 0) {
        const int col = m_resizing;
        // The drag is closed before the signal, so a slot that reacts to the new width finds no
        // resize under way.
        m_resizing = -1;
        emit columnResized(col);
    }
    emit mouseReleased(event->button(), event->modifiers(), toTwips(pos.x()), toTwips(pos.y()));
}

void TextGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    updateMouseCell(pos);
    // A double click on a caption or on a border that can be dragged does not activate a cell.
    if (event->button() == Qt::LeftButton && m_mouseRow >= m_fixedRows && m_mouseCol >= 0 &&
        borderColumnAt(pos.x(), pos.y()) < 0)
        emit activated(m_mouseRow, m_mouseCol);
}

void TextGrid::keyPressEvent(QKeyEvent *event)
{
    // With no row to move to, the key is left to the base class.
    if (Rows() <= m_fixedRows || Cols() == 0) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    // With Shift the step starts from the far end: with the anchor at 3 and the far end at 5,
    // Shift and Down select 3 to 6. Without it the step starts from the current cell.
    const int curRow = extend ? m_rowSel : m_row, curCol = extend ? m_colSel : m_col;
    const int page = std::max(1, verticalScrollBar()->pageStep());
    switch (event->key()) {
    case Qt::Key_Up:
        moveCurrent(curRow - 1, curCol, extend);
        break;
    case Qt::Key_Down:
        moveCurrent(curRow + 1, curCol, extend);
        break;
    case Qt::Key_Left:
        moveCurrent(curRow, curCol - 1, extend);
        break;
    case Qt::Key_Right:
        moveCurrent(curRow, curCol + 1, extend);
        break;
    case Qt::Key_PageUp:
        moveCurrent(curRow - page, curCol, extend);
        break;
    case Qt::Key_PageDown:
        moveCurrent(curRow + page, curCol, extend);
        break;
    case Qt::Key_Home:
        // Home and End move within the row; with Ctrl they go to the first or last row and keep
        // the column.
        if (event->modifiers() & Qt::ControlModifier)
            moveCurrent(m_fixedRows, curCol, extend);
        else
            moveCurrent(curRow, m_fixedCols, extend);
        break;
    case Qt::Key_End:
        if (event->modifiers() & Qt::ControlModifier)
            moveCurrent(Rows() - 1, curCol, extend);
        else
            moveCurrent(curRow, Cols() - 1, extend);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit activated(m_row, m_col);
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        // Leaves before accept() below, so a key not used here keeps the state the base class gave
        // it.
        return;
    }
    event->accept();
}

bool TextGrid::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int r = rowAt(help->pos().y()), c = colAt(help->pos().x());
        // Points outside the cells have no format to look up, so they take the path that hides the
        // tip.
        const CellFormat *f = r >= 0 && c >= 0 ? m_model->format(r, c) : nullptr;
        if (f && !f->toolTip.isEmpty())
            QToolTip::showText(help->globalPos(), f->toolTip, viewport(), cellRect(r, c));
        else
            QToolTip::hideText();
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

} // namespace grid
