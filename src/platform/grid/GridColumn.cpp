/*
 * Turns field values into cell text and editor text, and reads edited text back as typed values.
 * formatCell and editText both turn a numeric day number in a Date column into a date before
 * writing it, and parseEditText stores the date as a serial, so an edited date keeps its type.
 * RowValues holds one row as two parallel lists, where a name's index finds its value.
 */
#include "platform/grid/GridColumn.h"

#include "platform/vb/Date.h"
#include "platform/vb/Format.h"

namespace grid
{

QString formatCell(const vb::Variant &value, const GridColumn &column, ColumnKind kind)
{
    if (value.isNull() || value.isEmpty()) return {};
    if (column.format.isEmpty()) {
        if (kind == ColumnKind::Date && value.isNumber())
            return vb::Format(vb::Date(value.toDouble()), QStringLiteral("dd/mm/yyyy"));
        // A text field shows as stored: a code such as "002" is no number.
        if (kind == ColumnKind::Text && value.isText()) return value.toString();
        return vb::Format(value);
    }
    if (kind == ColumnKind::Date && value.isNumber())
        return vb::Format(vb::Date(value.toDouble()), column.format);
    return vb::Format(value, column.format);
}

QString editText(const vb::Variant &value, ColumnKind kind)
{
    if (value.isNull() || value.isEmpty()) return {};
    if (kind == ColumnKind::Date && value.isNumber())
        return vb::Format(vb::Date(value.toDouble()), QStringLiteral("dd/mm/yyyy"));
    if (kind == ColumnKind::Number && value.isNumber()) return vb::CStr(value.toDouble());
    return value.toString();
}

bool parseEditText(const QString &text, ColumnKind kind, vb::Variant &out)
{
    // On a false return, out keeps its former value, since each failing path leaves before
    // assigning it. Text takes blanks as they are; only Number and Date turn a blank into Null.
    switch (kind) {
    case ColumnKind::Text:
        out = vb::Variant(text);
        return true;
    case ColumnKind::Number: {
        if (text.trimmed().isEmpty()) {
            out = vb::Variant::null();
            return true;
        }
        double d = 0;
        if (!vb::TryCDbl(text, d)) return false;
        out = vb::Variant(d);
        return true;
    }
    case ColumnKind::Date:
        if (text.trimmed().isEmpty()) {
            out = vb::Variant::null();
            return true;
        }
        if (!vb::IsDate(text.trimmed())) return false;
        out = vb::Variant::date(vb::CDate(text.trimmed()).serial());
        return true;
    }
    return false;
}

RowValues::RowValues(QStringList names, std::vector<vb::Variant> values)
    : m_names(std::move(names)), m_values(std::move(values))
{
    // Both lists must have one length, because value() and set() use a name's index on m_values
    // unchecked. Missing values become Empty and surplus ones are dropped.
    m_values.resize(static_cast<size_t>(m_names.size()));
}

int RowValues::indexOf(const QString &name) const
{
    for (int i = 0; i < m_names.size(); ++i)
        if (m_names[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

vb::Variant RowValues::value(const QString &name) const
{
    const int i = indexOf(name);
    return i < 0 ? vb::Variant() : m_values[static_cast<size_t>(i)];
}

bool RowValues::set(const QString &name, const vb::Variant &value)
{
    const int i = indexOf(name);
    if (i < 0) return false;
    m_values[static_cast<size_t>(i)] = value;
    return true;
}

// Scans once from left to right and accepts only if it reaches the end. "-12,5 %" passes sign,
// digits with comma, blank and percent; "12 kg" stops at the k, and "-" fails for want of a digit.
bool readsAsFigure(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    const auto blanks = [&] {
        while (i < n && text[i].isSpace())
            ++i;
    };
    blanks();
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) ++i;
    blanks();
    if (i >= n || !text[i].isDigit()) return false;
    while (i < n && (text[i].isDigit() || text[i] == QLatin1Char('.') || text[i] == QLatin1Char(',')))
        ++i;
    blanks();
    if (i < n && text[i] == QLatin1Char('%')) ++i;
    blanks();
    return i == n;
}

} // namespace grid
