#pragma once
#include "platform/dao/Types.h"

#include <QString>

#include <memory>
#include <vector>

namespace dao
{

namespace detail
{
struct RecordsetImpl;
}

// The rows of a table or a query, with a current record.
//
// Table: live rows of one table, walked in the order of the selected index (in insertion order
// when none is selected); Seek on the selected index; reads and writes go straight to the table.
// Dynaset: the rows a query returned at open; their values are read live, they can be edited or
// deleted (the query's first table is the one written). Snapshot: a read-only copy taken at open.
//
// A table recordset keeps the read statement of its last positioning open while it walks; the
// statement is reset before anything writes through the workspace and whenever the event loop
// goes idle, so a recordset left on a row holds no lock on its file.
//
// Moving: on open the first row is current (eof and bof both true when there is none). MoveNext
// past the last row sets eof, MovePrevious before the first sets bof; reading a field with no
// current record raises NoCurrentRecord (3021). A failed Seek sets noMatch and leaves no current
// record (eof is true).
//
// Editing: addNew or edit, set fields, update. After an update of an addNew the current record is
// the one current before addNew (lastModified() gives the new row); after an edit it stays. Moving
// away or cancelUpdate discards pending changes. A value is converted to the field's type when set:
// a text longer than the declared width raises FieldTooSmall (3163), a text that is not a number
// in a numeric field DataTypeConversion (3421), a number out of range NumericOverflow (3349). A
// unique key refusing the row raises DuplicateKey (3022) and leaves the edit pending.
class Recordset
{
  public:
    Recordset();
    ~Recordset();
    Recordset(Recordset &&) noexcept;
    Recordset &operator=(Recordset &&) noexcept;

    bool isOpen() const;
    void close();
    RecordsetType type() const;
    QString source() const; // table name or SQL text

    // Table recordsets only: select an index by its name ("primaria", "PerMandato") as the table's
    // SQLite index "<Table>_<name>" says; an empty name returns to insertion order. The first row
    // in the new order becomes current. IndexNotFound (3800) when the table has no such index.
    void setIndex(const QString &name);
    QString index() const;
    std::vector<IndexInfo> indexes() const;

    // Seek on the selected index with "=", "<", "<=", ">", ">=". The key may give fewer values than
    // the index has fields: the comparison then uses the leading fields. "=", ">=" and ">" find
    // the first row in index order, "<=" and "<" the last. Text compares as the field's collation
    // says (without regard to case).
    void seek(const QString &comparison, const std::vector<Value> &key);
    void seek(const QString &comparison, const Value &k1) { seek(comparison, std::vector<Value>{k1}); }
    void seek(const QString &comparison, const Value &k1, const Value &k2)
    {
        seek(comparison, std::vector<Value>{k1, k2});
    }
    bool noMatch() const;

    void moveFirst();
    void moveLast();
    void moveNext();     // NoCurrentRecord when already at eof
    void movePrevious(); // NoCurrentRecord when already at bof
    bool eof() const;
    bool bof() const;
    // Snapshot and dynaset: the number of rows. Table: the rows of the table now.
    long long recordCount() const;

    Bookmark bookmark() const;           // of the current record
    void setBookmark(Bookmark bookmark); // makes that row current
    Bookmark lastModified() const;       // the row last added or edited through this recordset

    // Fields, by position (0-based) or by name (case-insensitive; ItemNotFound 3265 if none).
    int fieldCount() const;
    const FieldInfo &fieldInfo(int i) const;
    const FieldInfo &fieldInfo(const QString &name) const;
    int fieldIndex(const QString &name) const; // -1 when there is no such field
    Value field(int i) const;
    Value field(const QString &name) const;
    Value operator[](const QString &name) const { return field(name); }
    Value operator[](int i) const { return field(i); }
    void setField(int i, const Value &v);
    void setField(const QString &name, const Value &v);

    void addNew();
    void edit();
    void update();
    void cancelUpdate();
    void remove(); // deletes the current record; it stays current but reads raise RecordDeleted
    EditMode editMode() const;

  private:
    friend class Database;
    explicit Recordset(detail::RecordsetImpl *impl); // takes ownership
    std::unique_ptr<detail::RecordsetImpl> d;
};

} // namespace dao
