#pragma once
#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QString>

#include <vector>

namespace grid
{

// Alignment codes of the text grid, by column and by cell.
enum Alignment : int {
    AlignLeftTop = 0,
    AlignLeftCenter = 1,
    AlignLeftBottom = 2,
    AlignCenterTop = 3,
    AlignCenterCenter = 4,
    AlignCenterBottom = 5,
    AlignRightTop = 6,
    AlignRightCenter = 7,
    AlignRightBottom = 8,
    AlignGeneral = 9, // text to the left, numbers to the right, centred vertically
};

// The Qt alignment of a code; `text` decides AlignGeneral.
Qt::Alignment qtAlignment(int code, const QString &text);

// How one cell is drawn beyond its text. Invalid colours mean the grid's own.
struct CellFormat {
    QColor fore;
    QColor back;
    bool bold = false;
    bool hidden = false; // text drawn in the back colour
    int alignment = -1;  // -1: the column's
    QString toolTip;
};

// The cells of a text grid: preformatted texts in a rows x columns matrix, with sparse per-cell
// formats and per-column alignment. Bulk changes run between beginBulk() and endBulk(), which the
// model presents to views as one reset, so filling thousands of cells signals nothing per cell.
class TextGridModel : public QAbstractTableModel
{
    Q_OBJECT
  public:
    explicit TextGridModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    int rows() const { return m_rows; }
    int cols() const { return m_cols; }
    // Resizing keeps the texts and formats of the cells that remain.
    void setRows(int rows);
    void setCols(int cols);

    const QString &text(int row, int col) const { return m_text[slot(row, col)]; }
    void setText(int row, int col, const QString &text);

    // Null when the cell has no format of its own.
    const CellFormat *format(int row, int col) const;
    CellFormat &formatRef(int row, int col); // creates it
    void formatChanged(int row, int col);

    int columnAlignment(int col) const { return m_colAlign[static_cast<size_t>(col)]; }
    void setColumnAlignment(int col, int code);
    // The alignment code in force for a cell.
    int alignment(int row, int col) const;

    void insertRowAt(int row, const QStringList &texts);
    void removeRowAt(int row);
    void clearTexts(); // texts and formats, keeping the shape

    void beginBulk();
    void endBulk();
    bool inBulk() const { return m_bulk; }

  private:
    size_t slot(int row, int col) const { return static_cast<size_t>(row) * m_cols + col; }
    static quint64 key(int row, int col) { return (quint64(quint32(row)) << 32) | quint32(col); }
    void cellChanged(int row, int col);
    void reshape(int rows, int cols);

    int m_rows = 0;
    int m_cols = 0;
    std::vector<QString> m_text; // row major
    QHash<quint64, CellFormat> m_format;
    std::vector<int> m_colAlign;
    bool m_bulk = false;
};

} // namespace grid
