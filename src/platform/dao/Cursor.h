#pragma once
#include "platform/dao/Types.h"

#include <QByteArrayView>
#include <QString>

#include <memory>
#include <span>

namespace dao
{

namespace detail
{
struct CursorImpl;
}

// The rows of a query read once, front to back, straight off the SQLite statement: no copy of the
// rows is taken, and the statement stays prepared for the next open of the same query. For long
// reads that only walk forward; while it is open nothing may write the tables the query reads.
// Fields read as those of a snapshot of the same query.
class Cursor
{
  public:
    Cursor();
    ~Cursor();
    Cursor(Cursor &&) noexcept;
    Cursor &operator=(Cursor &&) noexcept;

    bool isOpen() const;
    void close();

    // On open the first row is current; eof when there is none.
    bool eof() const;
    void moveNext(); // NoCurrentRecord when already at eof

    int fieldCount() const;
    int fieldIndex(const QString &name) const; // as a recordset's; -1 when there is no such field
    Value field(int i) const;

    // The current row's field as SQLite stores it, for loops over many rows that would spend
    // more on building Values than on the query. The text (UTF-8, as stored) lasts until the
    // cursor moves.
    enum class Storage { Null, Integer, Real, Text, Blob };
    Storage storage(int i) const;
    long long integer(int i) const;
    double real(int i) const; // an integer as a double
    QByteArrayView text(int i) const;
    // Fields first .. first + size - 1 at once, the same reads without a call per field.
    struct Cell {
        Storage storage = Storage::Null;
        long long integer = 0; // Integer
        double real = 0;       // Real, or an Integer as a double
        QByteArrayView text;   // Text
    };
    void cells(int first, std::span<Cell> out) const;

  private:
    friend class Database;
    explicit Cursor(detail::CursorImpl *impl); // takes ownership
    std::unique_ptr<detail::CursorImpl> d;
};

} // namespace dao
