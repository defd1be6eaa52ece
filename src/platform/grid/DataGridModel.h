#pragma once
#include "platform/dao/Dao.h"
#include "platform/grid/ColumnTableModel.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace grid
{

// Where a data grid's rows come from and where its edits go.
struct DataSource {
    dao::Database db;
    QString source;        // a table name or a SELECT (names from fixed lists in code)
    dao::Params params;    // for the SELECT's "?" placeholders
    QString index;         // a table source's named index giving the order; "" for insertion order
    QString writeTable;    // the table edits are written to; the source table when empty
    QStringList keyFields; // the fields that find an edited row in writeTable again
};

// A grid model over a table or a query read through the database layer. Rows are read in batches
// as the view scrolls, so a large table shows its first screenful without reading the rest. An
// edited cell is written to writeTable by the row's key, in one edit of that row, and the row is
// read back as stored. Each row read keeps the identity (rowid) of writeTable's row under its key:
// a row made again under the same key is another row, never the one the grid read.
class DataGridModel : public ColumnTableModel
{
    Q_OBJECT
  public:
    explicit DataGridModel(std::vector<GridColumn> columns, QObject *parent = nullptr);
    ~DataGridModel() override;

    // Opens the source and reads the first batch; raises dao::Error when it cannot be opened.
    void open(const DataSource &source);
    // Reads the source again from the top, after the screen has rewritten it; as many rows as
    // were read before are read again.
    void refresh();
    void close();
    const DataSource &source() const { return m_source; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    // Reads every remaining row (exports, totals).
    void fetchAll();
    void setBatchSize(int rows) { m_batch = std::max(1, rows); }

    vb::Variant value(int row, int col) const override;
    ColumnKind kind(int col) const override;
    // Any field of the source by name, shown or not (Empty when there is no such field).
    vb::Variant field(int row, const QString &name) const;
    const std::vector<dao::FieldInfo> &fields() const { return m_fields; }

    // A row of writeTable no longer as the grid read it, met by an edit or a deletion of it. A row
    // under the key with another identity is Deleted: the one read is gone.
    enum class RowConflict { Changed, Deleted };
    // With a hook, an edit or a deletion first checks, in its transaction, that the row is still
    // as read; else the hook is called with no transaction open and answers whether to write over
    // (or delete) the changed row anyway. A row refused or found deleted ends the write and the
    // grid reads its source again. Without one, rows are written by their key alone. `own` tells
    // that the change met is this process's own (dao::rigaPropria on the row read).
    using ConflictHook = std::function<bool(int row, RowConflict conflict, bool deleting, bool own)>;
    void setConflictHook(ConflictHook hook) { m_conflict = std::move(hook); }
    // Run in the write's transaction just before an edit (`before` the row as read) or a new row
    // (`before` empty) is written: a message refuses the row with it, and nothing is written. What
    // the row refers to may have gone since the grid's checks (another operator's deletion).
    using WriteLookup =
        std::function<std::optional<QString>(int row, const RowValues &before, const RowValues &after)>;
    void setWriteLookup(WriteLookup lookup) { m_lookup = std::move(lookup); }
    // Whether the row is no longer in writeTable as the grid read it (Changed or Deleted), read
    // now; nothing when it is. Raises dao::Error.
    std::optional<RowConflict> rowConflict(int row) const;
    // Whether the row as it stands now (or its absence) is this process's own change of the row
    // read (dao::rigaPropria); false for a row never read from writeTable.
    bool ownChange(int row) const;
    // Reads the source again once the current event is over (an edit being committed keeps its row).
    void refreshLater();
    // The identity of writeTable's row the grid read at `row`; 0 for none (the new row, no writeTable).
    long long rowId(int row) const
    {
        return row >= 0 && row < static_cast<int>(m_rows.size()) ? m_ids[static_cast<size_t>(row)] : 0;
    }

  protected:
    // On the new row (setAllowAddNew), the write adds a row to writeTable.
    bool writeRow(int row, int col, const RowValues &before, const RowValues &after) override;
    RowValues rowValues(int row) const override;
    bool removeRowData(int row) override;

  private:
    // The next rows of the source, and the identities of their rows of writeTable.
    std::vector<std::vector<vb::Variant>> readBatch(int count, std::vector<long long> &ids);
    // The WHERE clause finding a row of writeTable again by its key fields.
    QString whereKey(const RowValues &values, dao::Params &params) const;
    bool insertRow(int row, int col, const RowValues &after);
    // writeTable's row found by `key`, its values by the grid's field names and its identity;
    // nothing when gone.
    struct Stored {
        RowValues values;
        long long id = 0;
    };
    std::optional<Stored> storedRow(const RowValues &key) const;
    // The identity of writeTable's row under the key of `values`; 0 when there is none (or the
    // grid does not write).
    long long storedId(const RowValues &values) const;
    // Whether the stored row is the one read as `id` (0: none known when read, as before identities).
    static bool sameIdentity(long long id, const Stored &stored) { return id == 0 || stored.id == id; }
    static bool sameRow(const RowValues &a, const RowValues &b);
    enum class AsRead { Written, Refused, Gone };
    // Runs `write` in a transaction while the row is the one read as `id` and as `expected`
    // (updated to what the user chose to write over).
    AsRead writeAsRead(int row, RowValues expected, long long id, bool deleting,
                       const std::function<void()> &write);
    int storedRows() const { return static_cast<int>(m_rows.size()); }
    void openRecordset();
    void announceReset();

    DataSource m_source;
    dao::Recordset m_rs;
    std::vector<dao::FieldInfo> m_fields;
    QStringList m_names;
    std::vector<int> m_columnField; // column -> field position, -1 unbound
    std::vector<std::vector<vb::Variant>> m_rows;
    std::vector<long long> m_ids; // per row of m_rows, writeTable's rowid read with it (0: none)
    int m_batch = 256;
    bool m_announcingReset = false;
    bool m_fetching = false;
    ConflictHook m_conflict;
    WriteLookup m_lookup;
};

} // namespace grid
