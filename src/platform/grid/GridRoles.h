#pragma once
// Item roles and column kinds shared by the grids' models and the code that reads them (exports,
// print staging): they read typed values, never the text a cell shows.
#include "platform/vb/Variant.h"

#include <QMetaType>
#include <Qt>

namespace grid
{

// The cell's typed value as a vb::Variant (Null for an empty database field).
inline constexpr int RawValueRole = Qt::UserRole + 100;
// Header data of a column: its ColumnKind as an int.
inline constexpr int ColumnKindRole = Qt::UserRole + 101;
// True when the cell's text is drawn in its back colour: present for the code, not for the eye.
inline constexpr int HiddenValueRole = Qt::UserRole + 102;

// What a column holds, as an export has to write it.
enum class ColumnKind { Text, Number, Date };

} // namespace grid

Q_DECLARE_METATYPE(vb::Variant)
