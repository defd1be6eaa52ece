/*
 * Drives a TextGrid as a screen and its user would: cells, widths and fixed rows are set through
 * its methods, while mouse and key events go straight to the widget or its viewport. Results are
 * read back from the grid's geometry, its model roles, its signals and, in one case, the painted
 * pixels. Most of the tests share a fixture that fills and shows a grid before anything is
 * measured. Widths and positions are in twips while events and cell rectangles are in pixels, so
 * tests convert between the two and allow for rounding.
 */
#include "platform/grid/TextGrid.h"
#include "platform/forms/Twips.h"
#include "platform/grid/GridRoles.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>

using grid::TextGrid;

namespace
{

// A grid of rows x cols with "r,c" in every cell, shown at a fixed size.
struct GrigliaProva {
    explicit GrigliaProva(int rows = 40, int cols = 12, int fixedRows = 1, int fixedCols = 1)
    {
        g.resize(420, 260);
        // Redraw is off for the fill and must come back on before the grid is shown and measured.
        g.setRedraw(false);
        g.setRows(rows);
        g.setCols(cols);
        g.setFixedRows(fixedRows);
        g.setFixedCols(fixedCols);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                g.setTextMatrix(r, c, QStringLiteral("%1,%2").arg(r).arg(c));
        g.setRedraw(true);
        g.show();
        // Delivers the pending show, resize and layout events, so that cell rectangles and hit
        // tests are settled when the constructor returns.
        QApplication::processEvents();
    }
    TextGrid g;
};

// The cell has to be in view: a scrolled-out cell has an empty rectangle, whose centre is no
// usable click position.
QPoint centro(const TextGrid &g, int row, int col)
{
    return g.cellRect(row, col).center();
}

// Positions are viewport pixels. The event is delivered synchronously, so its effects and signals
// can be checked as soon as the call returns.
void premi(TextGrid &g, QPoint pos, Qt::MouseButton button, QEvent::Type type = QEvent::MouseButtonPress)
{
    QMouseEvent ev(type, pos, g.viewport()->mapToGlobal(pos), button, button, Qt::NoModifier);
    QApplication::sendEvent(g.viewport(), &ev);
}

} // namespace

// The model tester watches the model's signals during the whole test and aborts on the first
// inconsistency, so resizing, inserting and removing rows must announce their changes properly
// even while redraw is off.
TEST(TextGrid, ModelStaysConsistentThroughFillsAndRowChanges)
{
    TextGrid g;
    QAbstractItemModelTester tester(g.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    g.setRedraw(false);
    g.setRows(30);
    g.setCols(5);
    for (int r = 0; r < 30; ++r)
        g.setTextMatrix(r, 1, QString::number(r));
    g.setRedraw(true);
    // Tabs split the text over the columns, so "b" lands in column 1. The row goes in at index 2
    // and pushes the old row 2, holding "2", down to row 3.
    g.AddItem(QStringLiteral("a\tb\tc"), 2);
    EXPECT_EQ(g.Rows(), 31);
    EXPECT_EQ(g.TextMatrix(2, 1), QStringLiteral("b"));
    EXPECT_EQ(g.TextMatrix(3, 1), QStringLiteral("2"));
    // Row 3 is coloured before row 2 is removed; afterwards both its text and its colour must be
    // found at row 2.
    g.setCellBackColor(3, 1, Qt::red);
    g.RemoveItem(2);
    EXPECT_EQ(g.TextMatrix(2, 1), QStringLiteral("2"));
    EXPECT_EQ(g.cellFormat(2, 1).back, QColor(Qt::red)) << "formats move with their rows";
    // Cell (2,1) is the last one that survives the cut to 3 rows and 2 columns, so it shows that
    // shrinking keeps what remains.
    g.setRows(3);
    g.setCols(2);
    EXPECT_EQ(g.model()->rowCount(), 3);
    EXPECT_EQ(g.model()->data(g.model()->index(2, 1), grid::RawValueRole).value<vb::Variant>(),
              vb::Variant(QStringLiteral("2")));
    g.Clear();
    EXPECT_EQ(g.TextMatrix(2, 1), QString());
}

TEST(TextGrid, FewerFixedRowsAndColumnsShowWhatTheyFree)
{
    // Screens set their grid up from the default of one fixed row and column.
    struct Caso {
        int fixedRows, fixedCols;
    };
    for (const Caso &k : {Caso{1, 0}, Caso{0, 0}, Caso{0, 1}, Caso{2, 1}}) {
        SCOPED_TRACE(QStringLiteral("fixed %1 x %2").arg(k.fixedRows).arg(k.fixedCols).toStdString());
        GrigliaProva p(40, 12, k.fixedRows, k.fixedCols);
        // The first scrollable row is the one after the fixed rows. Going from one fixed row to
        // none must therefore lower TopRow from 1 to 0; left at 1, row 0 would be neither fixed
        // nor in view.
        EXPECT_EQ(p.g.TopRow(), k.fixedRows);
        EXPECT_EQ(p.g.LeftCol(), k.fixedCols);
        EXPECT_EQ(p.g.cellRect(0, 0).topLeft(), QPoint(0, 0)) << "the first cell shows at the corner";
        EXPECT_EQ(p.g.rowAt(1), 0);
        EXPECT_EQ(p.g.colAt(1), 0);
    }
    // A grid the user has scrolled keeps its place.
    GrigliaProva p;
    // Scrolling comes before the fixed counts are lowered: a position that is no longer the
    // initial one must survive the change.
    p.g.setLeftCol(5);
    p.g.setTopRow(9);
    p.g.setFixedCols(0);
    p.g.setFixedRows(0);
    EXPECT_EQ(p.g.LeftCol(), 5);
    EXPECT_EQ(p.g.TopRow(), 9);
}

TEST(TextGrid, FixedRowsAndColumnsStayPutWhileTheRestScrolls)
{
    GrigliaProva p;
    TextGrid &g = p.g;
    // Taken before any scrolling, these rectangles are the reference that the fixed cells are
    // compared with at each scroll position.
    const QRect corner = g.cellRect(0, 0), header = g.cellRect(0, 1), left = g.cellRect(1, 0);
    struct Caso {
        int top, leftCol;
    };
    // Covers the unscrolled grid, each direction alone, and both together.
    for (const Caso &k : {Caso{1, 1}, Caso{12, 1}, Caso{1, 6}, Caso{20, 5}}) {
        g.setTopRow(k.top);
        g.setLeftCol(k.leftCol);
        SCOPED_TRACE(QStringLiteral("top %1 left %2").arg(k.top).arg(k.leftCol).toStdString());
        EXPECT_EQ(g.TopRow(), k.top);
        EXPECT_EQ(g.LeftCol(), k.leftCol);
        EXPECT_EQ(g.cellRect(0, 0), corner);
        // The fixed cells beside the first scrollable ones sit where row 1 and column 1 sat.
        EXPECT_EQ(g.cellRect(0, k.leftCol), header);
        EXPECT_EQ(g.cellRect(k.top, 0), left);
        EXPECT_EQ(g.rowAt(corner.center().y()), 0);
        EXPECT_EQ(g.colAt(corner.center().x()), 0);
        // The hit test has to follow the scrolling: the spot where row 1 sat at first now belongs
        // to the top row, for example row 12.
        EXPECT_EQ(g.rowAt(left.center().y()), k.top);
        EXPECT_EQ(g.colAt(header.center().x()), k.leftCol);
        // Scrolled-out rows lie above the fixed rows; RowPos says so.
        EXPECT_EQ(g.RowPos(k.top), g.fixedRowsBottom());
        if (k.top > 1) {
            EXPECT_LT(g.RowPos(1), g.fixedRowsBottom());
        }
        // One direction is enough to push cell (1,1) out of view, and its rectangle is then empty.
        EXPECT_TRUE(g.cellRect(1, 1).isEmpty() == (k.top > 1 || k.leftCol > 1));
    }
    // The scroll bars move the same way.
    g.verticalScrollBar()->setValue(5);
    EXPECT_EQ(g.TopRow(), 5);
    EXPECT_EQ(g.cellRect(0, 0), corner);
}

TEST(TextGrid, CellStylesAndHiddenValuesPaintAsSet)
{
    GrigliaProva p(6, 4);
    TextGrid &g = p.g;
    g.setColWidth(1, 1800);
    // The same wide text goes into rows 1 and 2 with the same back colour, so hiding the value is
    // what makes row 2 lack text pixels.
    g.setTextMatrix(1, 1, QStringLiteral("WWWWWW"));
    g.setTextMatrix(2, 1, QStringLiteral("WWWWWW"));
    g.setCellBackColor(1, 1, QColor(255, 255, 0));
    g.setCellForeColor(1, 1, QColor(0, 0, 255));
    g.setCellBackColor(2, 1, QColor(255, 255, 0));
    g.setCellHidden(2, 1, true);
    g.setCellFontBold(3, 1, true);
    // Moves the current cell away from column 1, so that its highlight cannot add colours to the
    // cells sampled below.
    g.setRow(4);
    g.setCol(3);
    QApplication::processEvents();
    const QImage img = g.viewport()->grab().toImage();
    // Collects the distinct colours inside a cell of column 1. The rectangle is inset to leave out
    // the grid lines, and the mask drops the alpha byte so that plain RGB values can be compared.
    // Cell coordinates match image pixels at a device pixel ratio of 1.
    auto colori = [&](int row) {
        QSet<QRgb> seen;
        const QRect r = g.cellRect(row, 1).adjusted(1, 1, -2, -2);
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                seen.insert(img.pixel(x, y) & 0xffffff);
        return seen;
    };
    const QSet<QRgb> visibile = colori(1), nascosta = colori(2);
    // Membership is tested rather than equality, because smoothed glyph edges may add blends of
    // the two colours. The hidden cell has no glyphs, so there the set must be exactly the back
    // colour.
    EXPECT_TRUE(visibile.contains(0xffff00));
    EXPECT_TRUE(visibile.contains(0x0000ff)) << "the text is drawn in its own colour";
    EXPECT_EQ(nascosta, QSet<QRgb>{0xffff00}) << "a hidden value leaves only the back colour";
    EXPECT_EQ(g.TextMatrix(2, 1), QStringLiteral("WWWWWW")) << "but stays in the cell";
    EXPECT_TRUE(g.model()->data(g.model()->index(2, 1), grid::HiddenValueRole).toBool());
    EXPECT_TRUE(g.model()->data(g.model()->index(3, 1), Qt::FontRole).value<QFont>().bold());
}

TEST(TextGrid, HeaderPressReportsTheButtonAndCellsAreActivated)
{
    GrigliaProva p;
    TextGrid &g = p.g;
    QSignalSpy header(&g, &TextGrid::headerClicked);
    QSignalSpy activated(&g, &TextGrid::activated);
    // Sends a full press and release per button; two signals in total mean that a pair reports
    // once.
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton}) {
        premi(g, centro(g, 0, 2), b);
        premi(g, centro(g, 0, 2), b, QEvent::MouseButtonRelease);
    }
    ASSERT_EQ(header.count(), 2);
    EXPECT_EQ(header[0][0].toInt(), 2);
    EXPECT_EQ(header[0][1].value<Qt::MouseButton>(), Qt::LeftButton);
    EXPECT_EQ(header[1][1].value<Qt::MouseButton>(), Qt::RightButton);
    // The mouse cell keeps the place of the last press, header included, whereas the current cell
    // stays where it was.
    EXPECT_EQ(g.MouseRow(), 0);
    EXPECT_EQ(g.MouseCol(), 2);
    EXPECT_EQ(g.Row(), 1) << "a header press does not move the current cell";

    premi(g, centro(g, 3, 2), Qt::LeftButton);
    EXPECT_EQ(g.Row(), 3);
    EXPECT_EQ(g.Col(), 2);
    // Activation comes from two sources: the double click reports cell (3,2), then Down moves to
    // row 4 and Return reports (4,2). The single press before them must not add a third signal.
    premi(g, centro(g, 3, 2), Qt::LeftButton, QEvent::MouseButtonDblClick);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&g, &down);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&g, &enter);
    ASSERT_EQ(activated.count(), 2);
    EXPECT_EQ(activated[0], (QList<QVariant>{3, 2}));
    EXPECT_EQ(activated[1], (QList<QVariant>{4, 2}));
    EXPECT_TRUE(header.count() == 2) << "cell presses are no header clicks";
}

TEST(TextGrid, HitTestsAtColumnEdges)
{
    GrigliaProva p;
    TextGrid &g = p.g;
    // The columns now cover 0 to 600, 600 to 2100 and, past the hidden column 2, 2100 to 3000
    // twips. Position 2100 therefore belongs to column 3, because a column without width can't be
    // hit.
    g.setColWidth(0, 600);
    g.setColWidth(1, 1500);
    g.setColWidth(2, 0); // hidden
    g.setColWidth(3, 900);
    struct Caso {
        int x;
        int col, fromLeft, toRight;
    };
    // Used as step and as tolerance: a twip is 1/1440 inch, so at 96 dpi a pixel is 15 twips, and
    // positions cannot be resolved more finely than that.
    const int px = qRound(forms::pixelsToTwips(1, &g)); // one pixel in twips
    // The two distances add up to the column's width: 640 lies 40 twips into column 1 and leaves
    // 1500 - 40 = 1460 to its right edge.
    for (const Caso &k : {Caso{0, 0, 0, 600}, Caso{600 - px, 0, 600 - px, px}, Caso{600, 1, 0, 1500},
                          Caso{600 + 40, 1, 40, 1460}, Caso{2100 - 50, 1, 1450, 50}, Caso{2100, 3, 0, 900},
                          Caso{2100 + 450, 3, 450, 450}}) {
        SCOPED_TRACE(k.x);
        const TextGrid::ColumnHit hit = g.columnHit(k.x);
        EXPECT_EQ(hit.col, k.col);
        EXPECT_NEAR(hit.fromLeft, k.fromLeft, px);
        EXPECT_NEAR(hit.toRight, k.toRight, px);
    }
    // Right of the last column there is none.
    int right = 0;
    for (int c = 0; c < g.Cols(); ++c)
        right += g.ColWidth(c);
    // The viewport must reach beyond the last column for a point to the right of it to exist; five
    // pixels clear the rounding.
    g.resize(2000, 260);
    QApplication::processEvents();
    EXPECT_EQ(g.columnHit(right + 5 * px).col, -1);
    // The widths before column 3 add up to 600 + 1500 + 0.
    EXPECT_EQ(g.ColPos(3), 2100);
    EXPECT_EQ(g.RowPos(0), 0);
    EXPECT_EQ(g.RowPos(2), 2 * g.RowHeight(1));
}

TEST(TextGrid, DraggingAHeaderBorderResizesTheColumn)
{
    GrigliaProva p;
    TextGrid &g = p.g;
    QSignalSpy resized(&g, &TextGrid::columnResized);
    QSignalSpy header(&g, &TextGrid::headerClicked);
    const QRect cell = g.cellRect(0, 1);
    // QRect::right() is the last pixel inside the cell, so one further is already the next
    // column's first pixel. A press there still has to grab the border of column 1, as the
    // signal's column shows, and must not count as a click on heading 2.
    const QPoint border(cell.right() + 1, cell.center().y());
    premi(g, border, Qt::LeftButton);
    // A move has no button of its own; the held left button is what marks it as a drag.
    QMouseEvent move(QEvent::MouseMove, border + QPoint(30, 0),
                     g.viewport()->mapToGlobal(border + QPoint(30, 0)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(g.viewport(), &move);
    premi(g, border + QPoint(30, 0), Qt::LeftButton, QEvent::MouseButtonRelease);
    EXPECT_EQ(header.count(), 0);
    ASSERT_EQ(resized.count(), 1);
    EXPECT_EQ(resized[0][0].toInt(), 1);
    // The column starts at 960 twips. At 96 dpi, 30 pixels add 450, giving about 1410, with two
    // pixels allowed for rounding.
    EXPECT_NEAR(g.ColWidth(1), 960 + forms::pixelsToTwips(30, &g), forms::pixelsToTwips(2, &g));
}

TEST(TextGrid, ToolTipsAndAlignmentPerCell)
{
    GrigliaProva p(5, 3);
    TextGrid &g = p.g;
    g.setCellToolTip(2, 1, QStringLiteral("Dettaglio"));
    // The column's alignment applies to cells without one of their own, such as (2,1); the cell
    // setting on (3,1) takes precedence over it.
    g.setColAlignment(1, grid::AlignCenterCenter);
    g.setCellAlignment(3, 1, grid::AlignRightCenter);
    const QAbstractItemModel *m = g.model();
    EXPECT_EQ(m->data(m->index(2, 1), Qt::ToolTipRole).toString(), QStringLiteral("Dettaglio"));
    // A cell without a tip returns an invalid variant rather than an empty string.
    EXPECT_FALSE(m->data(m->index(1, 1), Qt::ToolTipRole).isValid());
    EXPECT_EQ(m->data(m->index(2, 1), Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignCenter);
    EXPECT_EQ(m->data(m->index(3, 1), Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignRight | Qt::AlignVCenter);
    // General alignment: numbers right, text left.
    g.setTextMatrix(1, 2, QStringLiteral(" 1.234,50"));
    g.setTextMatrix(2, 2, QStringLiteral("Rossi"));
    EXPECT_EQ(m->data(m->index(1, 2), Qt::TextAlignmentRole).value<Qt::Alignment>() &
                  Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
    EXPECT_EQ(m->data(m->index(2, 2), Qt::TextAlignmentRole).value<Qt::Alignment>() &
                  Qt::AlignHorizontal_Mask,
              Qt::AlignLeft);
}

TEST(TextGrid, RowSelectionFollowsTheKeyboardAndShift)
{
    GrigliaProva p;
    TextGrid &g = p.g;
    g.setSelectionMode(TextGrid::SelectionByRow);
    g.setFocus();
    premi(g, centro(g, 2, 3), Qt::LeftButton);
    // Created after the press, so the press's own move to row 2 is not counted.
    QSignalSpy moved(&g, &TextGrid::currentCellChanged);
    for (int key : {Qt::Key_Down, Qt::Key_Down}) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::ShiftModifier);
        QApplication::sendEvent(&g, &down);
    }
    // Shift moves the far end of the selection: two steps down take RowSel from 2 to 4 while Row
    // stays as the anchor.
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.RowSel(), 4);
    EXPECT_EQ(moved.count(), 0) << "extending the selection keeps the current cell";
    // Without Shift the selection collapses: Row and RowSel both jump to the last row, with a
    // single signal.
    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QApplication::sendEvent(&g, &end);
    EXPECT_EQ(g.Row(), g.Rows() - 1);
    EXPECT_EQ(g.RowSel(), g.Rows() - 1);
    EXPECT_EQ(moved.count(), 1);
    EXPECT_FALSE(g.cellRect(g.Rows() - 1, 3).isEmpty()) << "the new current row is scrolled into view";
    EXPECT_EQ(g.cellRect(0, 0).topLeft(), QPoint(0, 0));
}

// Widening to the text: the heading and every cell read whole, a rule drawn across the rows does
// not count, a wide column is not narrowed and a hidden one stays hidden.
TEST(TextGrid, WidenToTextFitsHeadingsAndCellsOnly)
{
    TextGrid g;
    g.setCols(4);
    g.setRows(3);
    g.setTextMatrix(0, 0, QStringLiteral("CODICE"));
    g.setTextMatrix(1, 0, QStringLiteral("100000021"));
    g.setTextMatrix(2, 0, QStringLiteral("===%inv.==============================="));
    g.setTextMatrix(0, 1, QStringLiteral("X"));
    g.setTextMatrix(0, 2, QStringLiteral("DATA"));
    g.setTextMatrix(1, 2, QStringLiteral("14/12/26"));
    g.setTextMatrix(0, 3, QStringLiteral("SALDO INIZIALE"));
    // 100 twips are too narrow for the texts, so columns 0 and 2 have to grow; columns 1 and 3
    // then get their special widths.
    for (int c = 0; c < 4; ++c)
        g.setColWidth(c, 100);
    g.setColWidth(1, 3000);
    // A width of 1 twip counts as hidden, so the long heading must not open the column.
    g.setColWidth(3, 1);
    for (int c = 0; c < 4; ++c)
        g.widenToText(c);
    const QFontMetrics m(g.font());
    const auto larga = [&](int c) { return forms::twipsToPixels(g.ColWidth(c), &g); };
    // The column has to leave at least 5 pixels beyond the text. The upper limit on the next check
    // shows that the much longer rule in row 2 was passed over.
    EXPECT_GE(larga(0), m.horizontalAdvance(QStringLiteral("100000021")) + 5);
    EXPECT_LT(larga(0), m.horizontalAdvance(QStringLiteral("===%inv.===")));
    EXPECT_EQ(g.ColWidth(1), 3000);
    EXPECT_GE(larga(2), m.horizontalAdvance(QStringLiteral("14/12/26")) + 5);
    EXPECT_EQ(g.ColWidth(3), 1);
}

// However a figure reaches a text grid (a cell set, a fill between redraws, a row added, a width
// set narrower afterwards, a border dragged), its column shows it whole; words keep their width, a
// hidden cell or a hidden column widens nothing, and a border dragged shut still hides the column.
TEST(TextGrid, AColumnShowsTheFiguresItIsGivenWhole)
{
    const QString cifra = QStringLiteral("-19.360.000.000,00");
    // Each entry brings a figure into column 1 in its own way and runs against a fresh grid. The
    // functions refer to the local figure, so they must not outlive this test.
    const struct {
        const char *come;
        std::function<void(TextGrid &)> dai;
    } casi[] = {
        {"one cell", [&](TextGrid &g) { g.setTextMatrix(2, 1, cifra); }},
        {"a fill",
         [&](TextGrid &g) {
             // The figure arrives while redraw is off; the column must have caught up once redraw
             // is back on.
             g.setRedraw(false);
             g.setTextMatrix(3, 1, cifra);
             g.setRedraw(true);
         }},
        {"a row added", [&](TextGrid &g) { g.AddItem(QStringLiteral("x\t") + cifra); }},
        {"a rate", [&](TextGrid &g) { g.setTextMatrix(2, 1, QStringLiteral("-9.999,99 %")); }},
        {"a width set after",
         [&](TextGrid &g) {
             // The order matters: the figure is there first, and the 200 twips set afterwards are
             // too few for it, so the grid has to widen the column again.
             g.setTextMatrix(2, 1, cifra);
             g.setColWidth(1, 200);
         }},
        {"a border dragged narrower",
         [&](TextGrid &g) {
             g.setTextMatrix(2, 1, cifra);
             const QRect cell = g.cellRect(0, 1);
             const QPoint bordo(cell.right() + 1, cell.center().y());
             premi(g, bordo, Qt::LeftButton);
             // Ten pixels from the left edge is too narrow for the figure but not shut, which
             // keeps this apart from hiding the column at the end of the test.
             const QPoint dove(g.cellRect(0, 1).left() + 10, bordo.y());
             QMouseEvent move(QEvent::MouseMove, dove, g.viewport()->mapToGlobal(dove), Qt::NoButton,
                              Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(g.viewport(), &move);
             premi(g, dove, Qt::LeftButton, QEvent::MouseButtonRelease);
         }},
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.come);
        GrigliaProva p(6, 4);
        TextGrid &g = p.g;
        // Removes the fixture's "r,c" texts, so that the widths depend on what is put in below.
        g.Clear();
        g.setColWidth(1, 300);
        g.setColWidth(2, 300);
        g.setColWidth(3, 0);
        // Column 3 is hidden by width 0 and column 2 gets a hidden figure and a long text, so
        // these neighbours show what must not cause widening.
        g.setCellHidden(1, 2, true);
        g.setTextMatrix(1, 2, cifra);
        g.setTextMatrix(1, 3, cifra);
        g.setTextMatrix(4, 2, QStringLiteral("Una descrizione lunga"));
        caso.dai(g);
        QApplication::processEvents();
        const QFontMetrics m(g.font());
        // Figures are picked out by their thousands dot, which skips the blank cells of column 1.
        for (int r = 0; r < g.Rows(); ++r)
            if (g.TextMatrix(r, 1).contains(QLatin1Char('.'))) {
                EXPECT_GE(forms::twipsToPixels(g.ColWidth(1), &g),
                          m.horizontalAdvance(g.TextMatrix(r, 1)) + 5);
            }
        EXPECT_EQ(g.ColWidth(2), 300) << "a hidden figure and words widen nothing";
        EXPECT_EQ(g.ColWidth(3), 0) << "a hidden column stays hidden";
    }
    // Dragged shut, the column hides whatever it holds.
    GrigliaProva p(6, 4);
    TextGrid &g = p.g;
    g.setTextMatrix(2, 1, cifra);
    const QRect cell = g.cellRect(0, 1);
    const QPoint bordo(cell.right() + 1, cell.center().y());
    premi(g, bordo, Qt::LeftButton);
    // Releasing on the column's left edge leaves it no width. The result may be 0 or 1 twip, both
    // of which count as hidden, even though a figure is in the column.
    const QPoint chiuso(cell.left(), bordo.y());
    QMouseEvent move(QEvent::MouseMove, chiuso, g.viewport()->mapToGlobal(chiuso), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(g.viewport(), &move);
    premi(g, chiuso, Qt::LeftButton, QEvent::MouseButtonRelease);
    EXPECT_LT(g.ColWidth(1), 2);
}
