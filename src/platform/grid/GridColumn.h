#pragma once
#include "platform/grid/GridRoles.h"
#include "platform/vb/Variant.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace grid
{

// One entry of a grid's static column table.
struct GridColumn {
    QString caption;
    QString field;      // the source field (for an array grid, a name the before-write hook uses)
    int width = 1200;   // twips
    QString format;     // a Format mask or name ("Standard", "General Number", "dd/mm/yyyy")
    int alignment = -1; // Qt::Alignment; -1: numbers and dates right, texts left
    bool editable = false;
    bool visible = true;
    bool allowSizing = true;   // the user may drag its width, and saved layouts may change it
    QStringList choices;       // a drop-down list of the values the cell may take
    bool typedChoices = false; // the drop-down list also takes a value typed in it
    // For models without field types of their own; on a bound grid, Date shows a numeric field's
    // day number as a date.
    ColumnKind kind = ColumnKind::Text;
    int maxLength = 0; // characters the cell's editor takes; 0 no limit
    QString widest;    // a text the column always shows whole (a date with its time, say)
    // A text column whose cells take a number kept as typed: its editor types the decimal key as
    // a number column's does.
    bool numericText = false;
};

// The text a cell shows: Null and Empty blank; a date as dd/mm/yyyy unless the format says
// otherwise; numbers with the Italian separators.
QString formatCell(const vb::Variant &value, const GridColumn &column, ColumnKind kind);
// The text an editor starts from: as shown, without grouping for numbers.
QString editText(const vb::Variant &value, ColumnKind kind);
// Reads an editor's text as a value of the kind: blank gives Null. False when it is no value of
// that kind.
bool parseEditText(const QString &text, ColumnKind kind, vb::Variant &out);
// Whether a text reads as an amount, a unit count or a rate ("1.234,56", "-12,5 %",
// "19.360.000.000"), blanks around it allowed: a figure, which a grid never shows cut.
bool readsAsFigure(const QString &text);

// How a row or a cell is drawn beyond the defaults; unset members leave the default.
struct CellStyle {
    QColor fore;
    QColor back;
    std::optional<bool> bold;
    std::optional<bool> underline;
    // The text is drawn in the back colour: the value is there for the code, not for the eye.
    bool hidden() const { return fore.isValid() && back.isValid() && fore == back; }
};

// The values of one row by field name (case-insensitive), as a before-write hook sees and may
// change them.
class RowValues
{
  public:
    RowValues(QStringList names, std::vector<vb::Variant> values);
    const QStringList &names() const { return m_names; }
    const std::vector<vb::Variant> &values() const { return m_values; }
    bool has(const QString &name) const { return indexOf(name) >= 0; }
    // Empty when there is no such field.
    vb::Variant value(const QString &name) const;
    // False when there is no such field.
    bool set(const QString &name, const vb::Variant &value);
    int indexOf(const QString &name) const;

  private:
    QStringList m_names;
    std::vector<vb::Variant> m_values;
};

// What a before-write hook decides: write the row (possibly with values it filled in) or refuse
// it, with the message the user is shown (none when empty).
struct WriteCheck {
    bool accept = true;
    QString message;
    static WriteCheck refuse(const QString &message = QString()) { return {false, message}; }
};

} // namespace grid
