#include "platform/grid/DataGrid.h"

#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDataStream>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QHelpEvent>
#include <QIODevice>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSet>
#include <QSplitter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolTip>

#include <cmath>

namespace grid
{

namespace
{
const QString kMime = QStringLiteral("application/x-nivaro-grid-drag");

// The grids alive now: a drop names its source by address, and only a live grid counts.
QSet<const DataGrid *> &liveGrids()
{
    static QSet<const DataGrid *> grids;
    return grids;
}

// The text an open cell editor shows (a list's pick).
QString editorText(const QWidget *editor)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(editor)) return line->text();
    if (const auto *combo = qobject_cast<const QComboBox *>(editor)) return combo->currentText();
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(editor)) return spin->text();
    return {};
}

// Eats the mouse press under way and its release, then goes; a later press ends it untouched.
class SwallowPress : public QObject
{
  public:
    SwallowPress() : QObject(qApp) { qApp->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (m_eaten) {
                deleteLater();
                qApp->removeEventFilter(this);
                return false;
            }
            m_eaten = true;
            return true;
        case QEvent::MouseButtonRelease:
            qApp->removeEventFilter(this);
            deleteLater();
            return true;
        default:
            return false;
        }
    }

  private:
    bool m_eaten = false;
};

// The focus given to the grid as a whole goes on to the split that shows the current cell (the
// first shown split without one): the frame around the splits takes no keys, so a grid focused
// by its screen would leave the arrows and Enter dead.
class FocusToSplit : public QObject
{
  public:
    explicit FocusToSplit(DataGrid *grid) : QObject(grid), m_grid(grid) { grid->installEventFilter(this); }
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (object != m_grid || event->type() != QEvent::FocusIn) return false;
        QTableView *target = nullptr;
        for (int s = 0; s < m_grid->splitCount(); ++s) {
            QTableView *v = m_grid->splitView(s);
            if (!v->isVisibleTo(m_grid)) continue;
            if (!target) target = v;
            if (m_grid->col() >= 0 && !v->isColumnHidden(m_grid->col())) {
                target = v;
                break;
            }
        }
        if (target) target->setFocus(static_cast<QFocusEvent *>(event)->reason());
        return false;
    }

  private:
    DataGrid *m_grid;
};
} // namespace

// Editors: a drop-down list for columns with choices, a line box otherwise. Remembers the editor
// open now so that a save can commit it.
class GridDelegate : public QStyledItemDelegate
{
  public:
    explicit GridDelegate(DataGrid *owner) : QStyledItemDelegate(owner), m_owner(owner) {}
    ColumnTableModel *model = nullptr;
    QPointer<QWidget> editor;
    int editorColumn = -1;
    // Per column, the pixels its widest figure takes with the margins, over the rows read so far:
    // a column shown is never narrower, whatever its stored width (0 when it holds no figure).
    std::vector<int> figureWidths;
    int figureWidth(int col) const
    {
        return col >= 0 && col < static_cast<int>(figureWidths.size())
                   ? figureWidths[static_cast<size_t>(col)]
                   : 0;
    }
    // Measures the figures of rows first..last (every row read when `fresh`, forgetting those
    // measured before) and widens the columns that no longer show them whole.
    void measureFigures(int first, int last, bool fresh);
    bool messageUp = false; // a message about the edit is up

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        QWidget *w = nullptr;
        const GridColumn &c = model->column(index.column());
        if (!c.choices.isEmpty()) {
            auto *combo = new QComboBox(parent);
            combo->setEditable(c.typedChoices);
            combo->addItems(c.choices);
            // Typing goes to the list's own line: its Enter and Tab end the cell as they do elsewhere.
            if (combo->lineEdit()) combo->lineEdit()->installEventFilter(const_cast<GridDelegate *>(this));
            w = combo;
        } else {
            w = QStyledItemDelegate::createEditor(parent, option, index);
            if (auto *line = qobject_cast<QLineEdit *>(w); line && c.maxLength > 0)
                line->setMaxLength(c.maxLength);
        }
        auto *self = const_cast<GridDelegate *>(this);
        self->editor = w;
        self->editorColumn = index.column();
        return w;
    }
    bool eventFilter(QObject *object, QEvent *event) override
    {
        // Another font or style draws the figures wider or narrower.
        if (object == m_owner) {
            if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
                measureFigures(0, -1, true);
            return false;
        }
        // The editor loses the focus because its window goes (closed, or destroyed with its screen,
        // whose data the model may point into): nothing is written back, and the text stays in the
        // editor should the window show again.
        if (event->type() == QEvent::FocusOut && object == editor && editor->window()->isHidden())
            return false;
        // A message about the edit takes the focus while it is up: the edit goes on after it, so
        // that the keys typed next neither start a new edit over the cell nor are lost.
        if (event->type() == QEvent::FocusOut && object == editor && messageUp) return false;
        if (event->type() == QEvent::FocusOut && object == editor) {
            // A press elsewhere ends the edit: a write it meets refused takes the press with it.
            const bool prima = m_owner->m_focusOutByMouse;
            m_owner->m_focusOutByMouse = static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason;
            const bool esito = QStyledItemDelegate::eventFilter(object, event);
            m_owner->m_focusOutByMouse = prima;
            return esito;
        }
        auto *line = qobject_cast<QLineEdit *>(object);
        auto *lista = line ? qobject_cast<QComboBox *>(line->parentWidget()) : nullptr;
        if (lista && lista == editor && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab)
                return QStyledItemDelegate::eventFilter(lista, event);
        }
        if (line && event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            const QString text = key->text();
            const bool typing = text.size() == 1 && text[0].isPrint() &&
                                !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
            // The digits after a decimal key a whole-number cell refused are its decimals: left out
            // with it, up to the next key that is no digit, while the cursor stays where the key was
            // refused (a digit typed elsewhere in the cell is meant).
            constexpr const char *kDecimalsAt = "gridDecimalsRefusedAt";
            constexpr const char *kDecimalsText = "gridDecimalsRefusedText";
            const QVariant at = line->property(kDecimalsAt);
            const bool decimals = at.isValid() && at.toInt() == line->cursorPosition() &&
                                  !line->hasSelectedText() &&
                                  line->property(kDecimalsText).toString() == line->text();
            if (!typing || !text[0].isDigit() || !decimals) line->setProperty(kDecimalsAt, QVariant());
            if (typing && decimals && text[0].isDigit()) return true;
            if (typing) {
                const QChar allowed = m_owner->typedChar(editorColumn, text[0]);
                if (allowed.isNull()) {
                    // The decimal key in a column of whole numbers: not taken, and the user told why;
                    // "12.5" would go in as 125.
                    const bool decimale = text[0] == QLatin1Char('.') || text[0] == QLatin1Char(',');
                    if (decimale && m_owner->takesDigitsOnly(editorColumn)) {
                        line->setProperty(kDecimalsAt, line->cursorPosition());
                        line->setProperty(kDecimalsText, line->text());
                        const QString caption = model->column(editorColumn).caption;
                        m_owner->messageWhileEditing([&caption] {
                            forms::MsgBox(
                                QStringLiteral("Nella colonna \"%1\" si scrivono solo numeri interi: "
                                               "i decimali non sono presi.")
                                    .arg(caption),
                                forms::vbOKOnly + forms::vbExclamation);
                        });
                    }
                    return true;
                }
                if (allowed != text[0]) {
                    line->insert(QString(allowed));
                    return true;
                }
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

  private:
    DataGrid *m_owner;
    void setEditorData(QWidget *w, const QModelIndex &index) const override
    {
        if (auto *combo = qobject_cast<QComboBox *>(w)) {
            const QString testo = index.data(Qt::EditRole).toString();
            const int i = combo->findText(testo);
            if (i < 0 && combo->isEditable())
                combo->setEditText(testo);
            else
                combo->setCurrentIndex(std::max(0, i));
        } else {
            QStyledItemDelegate::setEditorData(w, index);
        }
        // What the edit starts from: only a change from it is the user's.
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) ||
            qobject_cast<QAbstractSpinBox *>(w))
            w->setProperty(DataGrid::kEditStartValue, editorText(w));
    }
    void updateEditorGeometry(QWidget *w, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override
    {
        // Placed again when its window shows: while the window goes, the model is not read.
        if (w->window()->isHidden()) return;
        QStyledItemDelegate::updateEditorGeometry(w, option, index);
    }
    void setModelData(QWidget *w, QAbstractItemModel *m, const QModelIndex &index) const override
    {
        if (auto *combo = qobject_cast<QComboBox *>(w)) {
            m->setData(index, combo->currentText(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(w, m, index);
    }
};

class GridHeader : public QHeaderView
{
  public:
    GridHeader(DataGrid *owner, QWidget *parent) : QHeaderView(Qt::Horizontal, parent), m_owner(owner)
    {
        setSectionsClickable(true);
    }

  protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        m_pressSection = -1;
        const int pos = e->position().toPoint().x();
        const int section = logicalIndexAt(pos);
        // Presses on a border belong to resizing.
        const bool onBorder =
            section >= 0 && (std::abs(pos - sectionViewportPosition(section)) <= 3 ||
                             std::abs(pos - sectionViewportPosition(section) - sectionSize(section)) <= 3);
        if (section >= 0 && !onBorder) {
            emit m_owner->headerClicked(section, e->button());
            m_pressSection = section;
            m_pressPos = e->position().toPoint();
        }
        QHeaderView::mousePressEvent(e);
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        if (m_pressSection >= 0 && m_owner->dragKind() == DataGrid::DragKind::Columns &&
            (e->buttons() & Qt::LeftButton) &&
            (e->position().toPoint() - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
            const int section = m_pressSection;
            m_pressSection = -1;
            m_owner->startDrag(DataGrid::DragKind::Columns, {}, section);
            return;
        }
        QHeaderView::mouseMoveEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        m_pressSection = -1;
        QHeaderView::mouseReleaseEvent(e);
    }
    void dragEnterEvent(QDragEnterEvent *e) override { headerDrop(e, false); }
    void dragMoveEvent(QDragMoveEvent *e) override { headerDrop(e, false); }
    void dropEvent(QDropEvent *e) override { headerDrop(e, true); }

  private:
    void headerDrop(QDropEvent *e, bool dropping);
    DataGrid *m_owner;
    int m_pressSection = -1;
    QPoint m_pressPos;
};

class GridView : public QTableView
{
  public:
    GridView(DataGrid *owner, QWidget *parent) : QTableView(parent), m_owner(owner)
    {
        setHorizontalHeader(new GridHeader(owner, this));
        verticalHeader()->hide();
        // F2 is the screens' exit, never a cell's edit key: it would open the cell again as the
        // screen goes.
        setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed);
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        setDragDropMode(QAbstractItemView::DragDrop);
        setDragEnabled(false);
        setAcceptDrops(false);
        setWordWrap(false);
        // Compact rows, as list screens show them.
        verticalHeader()->setMinimumSectionSize(fontMetrics().height() + 2);
        verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    }
    void commitAndClose(QWidget *editor)
    {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    void commitData(QWidget *editor) override
    {
        // The text a write refused, met again as the user moves to another cell in the same
        // gesture (the press that took the focus from it): refused already, not written twice.
        if (m_movingCurrent && editor && editor == m_kept && editorText(editor) == m_keptText) {
            m_refused = editor;
            return;
        }
        // Nor as its window goes behind another: it waits, unchanged and unsaid, for the user's return.
        if (editor && editor == m_kept && editorText(editor) == m_keptText && !editor->isActiveWindow()) {
            m_refused = editor;
            return;
        }
        // Read before the message a refusal shows, which takes the mouse's release.
        const bool pressing = QGuiApplication::mouseButtons() != Qt::NoButton;
        bool refused = false;
        const QMetaObject::Connection watch = m_owner->m_model
                                                  ? connect(m_owner->m_model, &ColumnTableModel::writeRefused,
                                                            this, [&refused] { refused = true; })
                                                  : QMetaObject::Connection();
        QTableView::commitData(editor);
        disconnect(watch);
        m_refused = refused ? editor : nullptr;
        // The press that took the focus from the cell acts on nothing, as under a message box.
        if (refused && m_owner->m_focusOutByMouse && pressing) new SwallowPress;
    }
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        const bool keep = m_owner->m_keepRefusedEdit && editor && editor == m_refused &&
                          hint != QAbstractItemDelegate::RevertModelCache && !editor->window()->isHidden();
        m_refused = nullptr;
        if (!keep) {
            if (editor == m_kept) m_kept = nullptr;
            // The keys the editor held stay with the grid, whether or not its window is active
            // (a box answered just now): hidden, it would hand them to the next control of the
            // window, which may lie on another screen of the main window.
            const QWidget *tasti = editor ? editor->window()->focusWidget() : nullptr;
            const bool aveva = tasti && (tasti == editor || editor->isAncestorOf(tasti));
            QTableView::closeEditor(editor, hint);
            // Not when the close opened the next cell's editor (Tab): that one has the keys now.
            if (aveva && state() != QAbstractItemView::EditingState && isVisible() &&
                focusPolicy() != Qt::NoFocus)
                setFocus(Qt::OtherFocusReason);
            return;
        }
        // The refused text stays in its cell, and the cell stays the current one.
        m_kept = editor;
        m_keptText = editorText(editor);
        m_keptIndex = indexAtEditor(editor);
        editor->setFocus(Qt::OtherFocusReason);
    }
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override
    {
        m_movingCurrent = true;
        QTableView::currentChanged(current, previous);
        m_movingCurrent = false;
        if (!m_kept || !m_keptIndex.isValid() || current == m_keptIndex || previous != m_keptIndex) return;
        // Moved off a row the model refused: back to it once the move is over.
        QPointer<GridView> self(this);
        const QPersistentModelIndex back = m_keptIndex;
        QMetaObject::invokeMethod(
            this,
            [self, back] {
                if (!self || !back.isValid() || !self->m_kept) return;
                self->setCurrentIndex(back);
                self->m_kept->setFocus(Qt::OtherFocusReason);
            },
            Qt::QueuedConnection);
    }
    void closeWithoutCommit(QWidget *editor) { closeEditor(editor, QAbstractItemDelegate::NoHint); }
    bool editing() const { return state() == QAbstractItemView::EditingState; }
    QSize sizeHint() const override
    {
        const QSize hint = QTableView::sizeHint();
        return fitWidth > 0 ? QSize(fitWidth, hint.height()) : hint;
    }
    int fitWidth = -1;

  protected:
    void startDrag(Qt::DropActions) override
    {
        if (m_owner->dragKind() == DataGrid::DragKind::Rows)
            m_owner->startDrag(DataGrid::DragKind::Rows, m_owner->selectedRows(), -1);
    }
    bool viewportEvent(QEvent *e) override
    {
        if (e->type() == QEvent::ToolTip) {
            auto *help = static_cast<QHelpEvent *>(e);
            const QModelIndex index = indexAt(help->pos());
            if (!index.isValid()) {
                QToolTip::hideText();
                return true;
            }
            emit m_owner->cellHovered(index.row(), index.column());
            // Asked after the hover: the screen may have moved the current row meanwhile.
            const QString tip = model()->data(index, Qt::ToolTipRole).toString();
            if (tip.isEmpty()) {
                QToolTip::hideText();
                return true;
            }
            const QString shown =
                m_owner->m_boldTips
                    ? QStringLiteral("<p style='white-space:pre'><b>%1</b></p>").arg(tip.toHtmlEscaped())
                    : tip;
            QToolTip::showText(help->globalPos(), shown, viewport(), visualRect(index));
            return true;
        }
        return QTableView::viewportEvent(e);
    }
    void dragEnterEvent(QDragEnterEvent *e) override { hover(e); }
    void dragMoveEvent(QDragMoveEvent *e) override { hover(e); }
    void dropEvent(QDropEvent *e) override
    {
        DataGrid::DropAction action = DataGrid::DropAction::Refuse;
        if (!m_owner->decideDrop(this, e->mimeData(), e->position().toPoint(), true, action)) {
            e->ignore();
            return;
        }
        e->setDropAction(action == DataGrid::DropAction::Move ? Qt::MoveAction : Qt::CopyAction);
        e->accept();
    }
    void mouseDoubleClickEvent(QMouseEvent *e) override
    {
        const QModelIndex index = indexAt(e->position().toPoint());
        if (index.isValid() && !(model()->flags(index) & Qt::ItemIsEditable)) {
            emit m_owner->activated(index.row(), index.column());
            return;
        }
        QTableView::mouseDoubleClickEvent(e);
    }
    void keyPressEvent(QKeyEvent *e) override
    {
        if (!editing() && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
            currentIndex().isValid()) {
            emit m_owner->activated(currentIndex().row(), currentIndex().column());
            return;
        }
        if (!editing() && e->key() == Qt::Key_Delete && m_owner->m_allowDelete && m_owner->m_model &&
            currentIndex().isValid()) {
            m_owner->m_model->deleteRow(currentIndex().row());
            return;
        }
        if (!editing() && crossSplit(e)) return;
        QTableView::keyPressEvent(e);
    }

  private:
    // The cell an open editor edits: the current one when the editor is on it.
    QPersistentModelIndex indexAtEditor(const QWidget *editor) const
    {
        const QModelIndex current = currentIndex();
        if (current.isValid() && visualRect(current).contains(editor->geometry().center())) return current;
        return indexAt(editor->geometry().center());
    }
    bool crossSplit(QKeyEvent *e);
    QPointer<QWidget> m_refused; // the editor whose text the last write refused
    QPointer<QWidget> m_kept;    // an editor kept open on a refused text
    QString m_keptText;
    QPersistentModelIndex m_keptIndex;
    bool m_movingCurrent = false;
    void hover(QDragMoveEvent *e)
    {
        DataGrid::DropAction action = DataGrid::DropAction::Refuse;
        if (!m_owner->decideDrop(this, e->mimeData(), e->position().toPoint(), false, action)) {
            e->ignore();
            return;
        }
        e->setDropAction(action == DataGrid::DropAction::Move ? Qt::MoveAction : Qt::CopyAction);
        e->accept();
    }
    DataGrid *m_owner;
};

// The headings are part of the grid for a drag: over them it is over no row, as below the last
// one, so that a drop there is the hook's to place rather than lost.
void GridHeader::headerDrop(QDropEvent *e, bool dropping)
{
    DataGrid::DropAction action = DataGrid::DropAction::Refuse;
    auto *view = static_cast<GridView *>(parentWidget());
    const QPoint fuori(e->position().toPoint().x(), -1);
    if (!m_owner->decideDrop(view, e->mimeData(), fuori, dropping, action)) {
        e->ignore();
        return;
    }
    e->setDropAction(action == DataGrid::DropAction::Move ? Qt::MoveAction : Qt::CopyAction);
    e->accept();
}

bool GridView::crossSplit(QKeyEvent *e)
{
    // Each split is a view of its own: the arrows and Tab go on from a split's edge column into
    // the next split (back into the previous one), on the same row, as one grid would.
    const QModelIndex current = currentIndex();
    if (!current.isValid() || (e->modifiers() & ~Qt::ShiftModifier) != Qt::NoModifier) return false;
    int step = 0;
    if (e->key() == Qt::Key_Right || (e->key() == Qt::Key_Tab && !(e->modifiers() & Qt::ShiftModifier)))
        step = 1;
    else if (e->key() == Qt::Key_Left || e->key() == Qt::Key_Backtab)
        step = -1;
    if (step == 0) return false;
    const auto shown = [](const GridView *v) {
        std::vector<int> ordered;
        for (int visual = 0; visual < v->horizontalHeader()->count(); ++visual) {
            const int c = v->horizontalHeader()->logicalIndex(visual);
            if (!v->isColumnHidden(c)) ordered.push_back(c);
        }
        return ordered;
    };
    const std::vector<GridView *> &views = m_owner->m_views;
    const auto at = std::find(views.begin(), views.end(), this);
    if (at == views.end()) return false;
    const std::vector<int> mine = shown(this);
    if (mine.empty() || current.column() != (step > 0 ? mine.back() : mine.front())) return false;
    for (std::ptrdiff_t s = (at - views.begin()) + step; s >= 0 && s < std::ptrdiff_t(views.size());
         s += step) {
        GridView *next = views[static_cast<size_t>(s)];
        const std::vector<int> theirs = shown(next);
        if (theirs.empty() || !next->isVisibleTo(m_owner)) continue;
        const QModelIndex target = model()->index(current.row(), step > 0 ? theirs.front() : theirs.back());
        next->setFocus(e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab
                           ? (step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason)
                           : Qt::OtherFocusReason);
        next->setCurrentIndex(target);
        next->scrollTo(target);
        return true;
    }
    return false;
}

namespace
{
// Whether a cell showing this text holds a figure: every cell of a column that takes a number,
// and a text that reads as an amount, a unit count or a rate.
bool holdsFigure(const DataGrid *grid, int col, const QString &shown)
{
    return grid->takesNumber(col) || readsAsFigure(shown);
}

// Measures figures in one font with every digit drawn as the font's widest: never less than a
// figure takes, and one measure for each shape of figure however many rows share it.
struct FigureMeasure {
    QFont font;
    QFontMetrics metrics;
    QChar digit = QLatin1Char('0');
    QHash<QString, int> measured;
    explicit FigureMeasure(const QFont &f) : font(f), metrics(f)
    {
        for (char d = '1'; d <= '9'; ++d)
            if (metrics.horizontalAdvance(QLatin1Char(d)) > metrics.horizontalAdvance(digit))
                digit = QLatin1Char(d);
    }
    int width(const QString &text)
    {
        QString shape = text;
        for (QChar &ch : shape)
            if (ch.isDigit()) ch = digit;
        auto it = measured.constFind(shape);
        if (it == measured.constEnd()) it = measured.insert(shape, metrics.horizontalAdvance(shape));
        return it.value();
    }
};
} // namespace

void GridDelegate::measureFigures(int first, int last, bool fresh)
{
    if (!model) return;
    const int n = m_owner->columnCount();
    std::vector<int> widths = fresh ? std::vector<int>() : figureWidths;
    widths.resize(static_cast<size_t>(n), 0);
    if (fresh) {
        first = 0;
        last = model->rowCount() - 1;
    }
    first = std::max(first, 0);
    last = std::min(last, model->rowCount() - 1);
    // Measured as the cells are drawn: the views' font and the delegate's margins either side,
    // with the pixel of the grid line and one to spare.
    const QWidget *w =
        m_owner->m_views.empty() ? static_cast<const QWidget *>(m_owner) : m_owner->m_views.front();
    const int margin = w->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
    const QFont base = w->font();
    // A grid draws its cells in a font or two: one measure each.
    std::vector<FigureMeasure> measures;
    const auto measureFor = [&measures](const QFont &f) -> FigureMeasure & {
        for (FigureMeasure &m : measures)
            if (m.font == f) return m;
        return measures.emplace_back(f);
    };
    for (int c = 0; c < n; ++c)
        for (int r = first; r <= last; ++r) {
            const QModelIndex index = model->index(r, c);
            const QString shown = index.data(Qt::DisplayRole).toString();
            // A value drawn in its back colour is there for the code, not for the eye.
            if (shown.isEmpty() || !holdsFigure(m_owner, c, shown) || index.data(HiddenValueRole).toBool())
                continue;
            const QVariant own = index.data(Qt::FontRole);
            FigureMeasure &measure = measureFor(own.isValid() ? own.value<QFont>().resolve(base) : base);
            int &widest = widths[static_cast<size_t>(c)];
            widest = std::max(widest, measure.width(shown) + 2 * margin + 2);
        }
    if (widths == figureWidths) return;
    figureWidths = std::move(widths);
    m_owner->applyColumns();
}

DataGrid::DataGrid(QWidget *parent) : QWidget(parent), m_splitter(new QSplitter(Qt::Horizontal, this))
{
    liveGrids().insert(this);
    m_delegate = new GridDelegate(this);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);
    m_splitter->setChildrenCollapsible(false);
    new FocusToSplit(this);
    installEventFilter(m_delegate);
}

DataGrid::~DataGrid()
{
    liveGrids().remove(this);
    // An editor destroyed with the grid writes nothing back into a grid already gone.
    m_delegate->blockSignals(true);
}

void DataGrid::setModel(ColumnTableModel *model)
{
    if (m_model) disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    m_delegate->model = model;
    const int n = columnCount();
    m_visible.assign(static_cast<size_t>(n), true);
    for (int c = 0; c < n; ++c)
        m_visible[static_cast<size_t>(c)] = model->column(c).visible;
    if (m_splitColumns.empty() || m_splitColumns.size() == 1) {
        std::vector<int> all;
        for (int c = 0; c < n; ++c)
            all.push_back(c);
        m_splitColumns = {all};
    }
    m_delegate->figureWidths.assign(static_cast<size_t>(n), 0);
    // A figure cut in its cell reads as another number: the columns follow the figures they show,
    // as they are read and as they change.
    if (model) {
        connect(model, &QAbstractItemModel::modelReset, this,
                [this] { m_delegate->measureFigures(0, -1, true); });
        connect(model, &QAbstractItemModel::rowsRemoved, this,
                [this] { m_delegate->measureFigures(0, -1, true); });
        connect(model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex &, int first, int last) {
                    m_delegate->measureFigures(first, last, false);
                });
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &from, const QModelIndex &to) {
                    m_delegate->measureFigures(from.row(), to.row(), false);
                });
    }
    rebuildViews();
    m_delegate->measureFigures(0, -1, true);
}

void DataGrid::setSplits(const std::vector<std::vector<int>> &columnsPerSplit, int scrolling)
{
    m_splitColumns = columnsPerSplit.empty() ? std::vector<std::vector<int>>{{}} : columnsPerSplit;
    m_scrollingSplit = scrolling;
    if (m_model) rebuildViews();
}

QTableView *DataGrid::splitView(int split) const
{
    return split >= 0 && split < splitCount() ? m_views[static_cast<size_t>(split)] : nullptr;
}

void DataGrid::rebuildViews()
{
    for (GridView *v : m_views)
        delete v;
    m_views.clear();
    m_widths.clear();
    if (!m_model) return;
    QItemSelectionModel *shared = nullptr;
    for (size_t s = 0; s < m_splitColumns.size(); ++s) {
        auto *view = new GridView(this, m_splitter);
        view->setItemDelegate(m_delegate);
        view->setModel(m_model);
        if (!shared) {
            shared = view->selectionModel();
            connect(shared, &QItemSelectionModel::currentChanged, this,
                    [this](const QModelIndex &now) { emit currentCellChanged(now.row(), now.column()); });
        } else {
            QItemSelectionModel *own = view->selectionModel();
            view->setSelectionModel(shared);
            delete own;
        }
        // Only the last split shows a vertical scroll bar; all move together.
        if (s + 1 < m_splitColumns.size()) view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
            if (m_syncing) return;
            m_syncing = true;
            for (GridView *other : m_views)
                other->verticalScrollBar()->setValue(value);
            m_syncing = false;
        });
        const int split = static_cast<int>(s);
        connect(view->horizontalHeader(), &QHeaderView::sectionResized, this,
                [this, split, view](int col, int, int size) {
                    // Only the user's resizing counts: widths set in twips stay exact.
                    if (!m_applying && size > 0 && split < static_cast<int>(m_widths.size()) &&
                        col < columnCount()) {
                        m_widths[static_cast<size_t>(split)][static_cast<size_t>(col)] =
                            static_cast<int>(std::lround(forms::pixelsToTwips(size, this)));
                        // Dragged narrower than its widest figure, the column stops there.
                        if (size > 2 && size < m_delegate->figureWidth(col)) {
                            m_applying = true;
                            view->setColumnWidth(col, m_delegate->figureWidth(col));
                            m_applying = false;
                        }
                    }
                });
        m_views.push_back(view);
        m_splitter->addWidget(view);
        std::vector<int> widths;
        for (int c = 0; c < columnCount(); ++c)
            widths.push_back(m_model->column(c).width);
        m_widths.push_back(widths);
    }
    setDragKind(m_dragKind);
    setDropHook(m_dropHook);
    applyColumns();
}

void DataGrid::fitSplits()
{
    const int n = static_cast<int>(m_views.size());
    if (n == 0) return;
    std::vector<int> widths(static_cast<size_t>(n), 0);
    std::vector<bool> shown(static_cast<size_t>(n), false);
    for (int s = 0; s < n; ++s) {
        const GridView *view = m_views[static_cast<size_t>(s)];
        int w = 2 * view->frameWidth();
        for (int c = 0; c < columnCount(); ++c)
            if (!view->isColumnHidden(c)) {
                w += view->columnWidth(c);
                shown[static_cast<size_t>(s)] = true;
            }
        // The last split carries the vertical scroll bar of them all.
        if (s == n - 1 && s != m_scrollingSplit && n > 1)
            w += view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
        widths[static_cast<size_t>(s)] = w;
    }
    // The scrolling split takes the rest; when it shows nothing, the last split that shows something.
    int scrolling = m_scrollingSplit >= 0 && m_scrollingSplit < n ? m_scrollingSplit : n - 1;
    if (!shown[static_cast<size_t>(scrolling)])
        for (int s = n - 1; s >= 0; --s)
            if (shown[static_cast<size_t>(s)]) {
                scrolling = s;
                break;
            }
    for (int s = 0; s < n; ++s) {
        GridView *view = m_views[static_cast<size_t>(s)];
        const bool rest = s == scrolling;
        view->fitWidth = rest ? -1 : widths[static_cast<size_t>(s)];
        // One split is always there, whatever it shows.
        view->setVisible(n == 1 || shown[static_cast<size_t>(s)]);
        m_splitter->setStretchFactor(s, rest ? 1 : 0);
        view->updateGeometry();
    }
    // Once laid out, the splitter keeps the sizes it gave: the fixed splits take their new widths.
    if (m_splitter->width() > 0 && n > 1) {
        QList<int> sizes;
        int fixed = 0;
        for (int s = 0; s < n; ++s)
            if (s != scrolling && m_views[static_cast<size_t>(s)]->isVisibleTo(this))
                fixed += widths[static_cast<size_t>(s)];
        const int handles = m_splitter->handleWidth() * (n - 1);
        for (int s = 0; s < n; ++s) {
            if (!m_views[static_cast<size_t>(s)]->isVisibleTo(this))
                sizes << 0;
            else if (s == scrolling)
                sizes << std::max(0, m_splitter->width() - fixed - handles);
            else
                sizes << widths[static_cast<size_t>(s)];
        }
        m_splitter->setSizes(sizes);
    }
}

void DataGrid::applyColumns()
{
    m_applying = true;
    for (size_t s = 0; s < m_views.size(); ++s) {
        GridView *view = m_views[s];
        const std::vector<int> &mine = m_splitColumns[s];
        for (int c = 0; c < columnCount(); ++c) {
            const bool shown =
                m_visible[static_cast<size_t>(c)] && std::find(mine.begin(), mine.end(), c) != mine.end();
            view->setColumnHidden(c, !shown);
            if (shown) {
                int px = forms::twipsToPixels(m_widths[s][static_cast<size_t>(c)], this);
                // The widths were drawn for a narrower font: a column shown is never narrower than
                // its caption and its widest text (one kept a pixel or two wide to hide it stays so).
                if (px > 2) px = std::max({px, textWidth(view, c), m_delegate->figureWidth(c)});
                if (view->columnWidth(c) != px) view->setColumnWidth(c, px);
            }
            view->horizontalHeader()->setSectionResizeMode(c, allowSizing(c) ? QHeaderView::Interactive
                                                                             : QHeaderView::Fixed);
        }
        if (m_rowHeight > 0)
            view->verticalHeader()->setDefaultSectionSize(forms::twipsToPixels(m_rowHeight, this));
    }
    m_applying = false;
    fitSplits();
}

int DataGrid::textWidth(const QTableView *view, int col) const
{
    const QHeaderView *header = view->horizontalHeader();
    int caption = 0;
    for (const QString &line : columnCaption(col).split(QLatin1Char('\n')))
        caption = std::max(caption, header->fontMetrics().horizontalAdvance(line.trimmed()));
    if (caption > 0)
        caption += 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 2;
    const QString &widest = m_model->column(col).widest;
    if (widest.isEmpty()) return caption;
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    return std::max(caption, view->fontMetrics().horizontalAdvance(widest) + 2 * margin + 2);
}

int DataGrid::columnCount() const
{
    return m_model ? m_model->columnCount() : 0;
}

QString DataGrid::columnCaption(int col) const
{
    // Through the model, which may caption a column otherwise than its design.
    return col >= 0 && col < columnCount() ? m_model->headerData(col, Qt::Horizontal).toString() : QString();
}

int DataGrid::columnWidth(int col, int split) const
{
    if (split < 0 || split >= splitCount() || col < 0 || col >= columnCount()) return 0;
    return m_widths[static_cast<size_t>(split)][static_cast<size_t>(col)];
}

void DataGrid::setColumnWidth(int col, int twips, int split)
{
    if (split < 0 || split >= splitCount() || col < 0 || col >= columnCount()) return;
    m_widths[static_cast<size_t>(split)][static_cast<size_t>(col)] = std::max(0, twips);
    applyColumns();
}

bool DataGrid::allowSizing(int col) const
{
    return col >= 0 && col < columnCount() && m_model->column(col).allowSizing;
}

bool DataGrid::columnVisible(int col) const
{
    return col >= 0 && col < columnCount() && m_visible[static_cast<size_t>(col)];
}

void DataGrid::setColumnVisible(int col, bool visible)
{
    if (col < 0 || col >= columnCount()) return;
    m_visible[static_cast<size_t>(col)] = visible;
    applyColumns();
}

void DataGrid::setRowHeight(int twips)
{
    m_rowHeight = twips;
    applyColumns();
}

int DataGrid::row() const
{
    return m_views.empty() ? -1 : m_views.front()->currentIndex().row();
}

int DataGrid::col() const
{
    return m_views.empty() ? -1 : m_views.front()->currentIndex().column();
}

void DataGrid::setCurrentCell(int row, int col)
{
    if (m_views.empty() || !m_model) return;
    const QModelIndex index = m_model->index(row, col);
    if (!index.isValid()) return;
    for (GridView *v : m_views)
        if (!v->isColumnHidden(col)) {
            v->setCurrentIndex(index);
            if (v->isVisible()) v->scrollTo(index);
            return;
        }
    m_views.front()->setCurrentIndex(index);
}

bool DataGrid::isEditing() const
{
    for (GridView *v : m_views)
        if (v->editing()) return true;
    return false;
}

void DataGrid::messageWhileEditing(const std::function<void()> &show)
{
    const QPointer<QWidget> editor = m_delegate->editor;
    {
        const QScopedValueRollback<bool> up(m_delegate->messageUp, true);
        show();
    }
    if (editor && editor->isVisible()) editor->setFocus(Qt::OtherFocusReason);
}

bool DataGrid::commitEdit()
{
    if (!m_model || !m_delegate->editor) return true;
    for (GridView *v : m_views) {
        if (v->editing() && m_delegate->editor && v->isAncestorOf(m_delegate->editor)) {
            QWidget *editor = m_delegate->editor;
            v->commitAndClose(editor);
            return m_model->lastWriteAccepted();
        }
    }
    return true;
}

void DataGrid::cancelEdit()
{
    QWidget *editor = m_delegate->editor;
    if (!editor) return;
    for (GridView *v : m_views)
        if (v->editing() && v->isAncestorOf(editor)) {
            v->closeWithoutCommit(editor);
            return;
        }
}

void DataGrid::setKeyFilter(KeyFilter filter)
{
    m_keyFilter = std::move(filter);
}

bool DataGrid::takesNumber(int col) const
{
    if (!m_model || col < 0 || col >= m_model->columnCount()) return false;
    return m_model->kind(col) == ColumnKind::Number || m_model->column(col).numericText;
}

QChar DataGrid::typedChar(int col, QChar typed) const
{
    const QChar c = m_keyFilter ? m_keyFilter(col, typed) : typed;
    // The runtime reads a point as a thousands point: the decimal key types the comma.
    if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && takesNumber(col)) return QLatin1Char(',');
    return c;
}

bool DataGrid::takesDigitsOnly(int col) const
{
    const auto takes = [this, col](char c) { return !typedChar(col, QLatin1Char(c)).isNull(); };
    if (!takes('0')) return false;
    for (char c : {'.', ',', '-', '/', ':', 'A'})
        if (takes(c)) return false;
    return true;
}

void DataGrid::setDragKind(DragKind kind)
{
    m_dragKind = kind;
    for (GridView *v : m_views)
        v->setDragEnabled(kind == DragKind::Rows);
}

void DataGrid::setDropHook(DropHook hook)
{
    m_dropHook = std::move(hook);
    for (GridView *v : m_views) {
        v->setAcceptDrops(bool(m_dropHook));
        v->viewport()->setAcceptDrops(bool(m_dropHook));
        v->horizontalHeader()->viewport()->setAcceptDrops(bool(m_dropHook));
    }
}

std::vector<int> DataGrid::selectedRows() const
{
    std::vector<int> rows;
    if (m_views.empty()) return rows;
    for (const QModelIndex &i : m_views.front()->selectionModel()->selectedIndexes())
        if (std::find(rows.begin(), rows.end(), i.row()) == rows.end()) rows.push_back(i.row());
    std::sort(rows.begin(), rows.end());
    if (rows.empty() && row() >= 0) rows.push_back(row());
    return rows;
}

QMimeData *DataGrid::dragData(DragKind kind, const std::vector<int> &rows, int column) const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << quint64(reinterpret_cast<quintptr>(this)) << int(kind) << QList<int>(rows.begin(), rows.end())
        << column;
    auto *mime = new QMimeData;
    mime->setData(kMime, bytes);
    return mime;
}

void DataGrid::startDrag(DragKind kind, const std::vector<int> &rows, int column)
{
    if (kind == DragKind::Rows && rows.empty()) return;
    auto *drag = new QDrag(this);
    drag->setMimeData(dragData(kind, rows, column));
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

bool DataGrid::decideDrop(GridView *view, const QMimeData *mime, const QPoint &pos, bool dropping,
                          DropAction &action)
{
    action = DropAction::Refuse;
    if (!m_dropHook || !mime || !mime->hasFormat(kMime)) return false;
    QDataStream in(mime->data(kMime));
    quint64 source = 0;
    int kind = 0, column = -1;
    QList<int> rows;
    in >> source >> kind >> rows >> column;
    const auto *sourceGrid = reinterpret_cast<const DataGrid *>(static_cast<quintptr>(source));
    if (in.status() != QDataStream::Ok || !liveGrids().contains(sourceGrid)) return false;
    DropInfo info;
    info.source = const_cast<DataGrid *>(sourceGrid);
    info.target = this;
    info.kind = static_cast<DragKind>(kind);
    info.rows.assign(rows.begin(), rows.end());
    info.column = column;
    // Above the rows (the headings) is over no row: indexAt would count the height from the first
    // row scrolled out of sight and find one of those.
    const QModelIndex at = pos.y() < 0 ? QModelIndex() : view->indexAt(pos);
    info.targetRow = at.isValid() ? at.row() : -1;
    info.targetColumn = at.isValid() ? at.column() : view->horizontalHeader()->logicalIndexAt(pos.x());
    info.dropping = dropping;
    action = m_dropHook(info);
    return action != DropAction::Refuse;
}

} // namespace grid
