#pragma once
#include "platform/dao/Types.h"

#include <QString>

#include <memory>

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

  private:
    friend class Database;
    explicit Cursor(detail::CursorImpl *impl); // takes ownership
    std::unique_ptr<detail::CursorImpl> d;
};

} // namespace dao
