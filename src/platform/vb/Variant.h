#pragma once
#include "platform/vb/Date.h"
#include "platform/vb/Error.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <exception>
#include <utility>

namespace vb
{

// The runtime's variant: what a database field, an INI value or a box's text can hold.
// Dates are day serials counted from 30/12/1899, the fraction being the time of day.
class Variant
{
  public:
    enum class Type { Empty, Null, Long, Double, Date, String };

    Variant() = default; // Empty
    Variant(int v) : m_type(Type::Long), m_long(v) {}
    Variant(long v) : m_type(Type::Long), m_long(v) {}
    Variant(long long v) : m_type(Type::Long), m_long(v) {}
    Variant(double v) : m_type(Type::Double), m_double(v) {}
    Variant(const QString &v) : m_type(Type::String), m_text(v) {}
    Variant(const char *v) : m_type(Type::String), m_text(QString::fromUtf8(v)) {}

    Variant(Date v) : m_type(Type::Date), m_double(v.serial()) {}

    static Variant null()
    {
        Variant v;
        v.m_type = Type::Null;
        return v;
    }
    static Variant date(double serial)
    {
        Variant v(serial);
        v.m_type = Type::Date;
        return v;
    }

    Type type() const { return m_type; }
    bool isNull() const { return m_type == Type::Null; }
    bool isEmpty() const { return m_type == Type::Empty; }
    bool isText() const { return m_type == Type::String; }
    // A number held as a number (not a numeric text).
    bool isNumber() const { return m_type == Type::Long || m_type == Type::Double || m_type == Type::Date; }

    // Conversions. Text converts with the runtime's rules (Italian separators); a text that
    // is not a number raises RuntimeError 13 ("Type mismatch"), Null raises 94 ("Invalid use of
    // Null"). A date text is not a number: read it with toDate().
    long long toLong() const; // rounds halves to even, as CLng
    double toDouble() const;
    // Null and Empty give ""; numbers in the runtime's plain form (CStr); dates as
    // "dd/mm/yyyy", with " hh:nn:ss" when they carry a time.
    QString toString() const;
    // A date held as a date or number is its serial; a text is read as a typed date (CDate).
    Date toDate() const;

    bool operator==(const Variant &o) const;

  private:
    Type m_type = Type::Empty;
    long long m_long = 0;
    double m_double = 0;
    QString m_text;
};

} // namespace vb
