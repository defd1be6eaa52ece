/*
 * Feeds a grid from a recordset read in batches and writes edited, added and deleted rows back to
 * the database. open() and refresh() bind columns to fields and read the first rows; fetchMore()
 * continues from where the recordset stands, so it stays open between batches. m_rows and m_ids
 * run in parallel and must change together, inside the same begin and end notifications.
 * writeRow() and removeRowData() take the edits and, when a conflict hook is set, pass through
 * writeAsRead(), which compares the stored row with the one read. Database errors in a write end
 * in refuse() and false; open() and refresh() rethrow theirs once the reset is over.
 */
#include "platform/grid/DataGridModel.h"

#include "platform/dao/ScrittureProprie.h"
#include "platform/dao/Workspace.h"

namespace grid
{

namespace
{
// Tells a query from a table name by its first word, ignoring case and leading blanks: " Select *
// from t" is a query, "t" a table. Opening, the default writeTable and the source of row
// identities all depend on the answer.
bool isSelect(const QString &source)
{
    return source.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive);
}
} // namespace

DataGridModel::DataGridModel(std::vector<GridColumn> columns, QObject *parent)
    : ColumnTableModel(std::move(columns), parent)
{
}

DataGridModel::~DataGridModel() = default;

// Runs inside a model reset begun by the caller, with the old recordset closed. The field list and
// the column binding are rebuilt on each opening, since field positions may differ from the last
// time.
void DataGridModel::openRecordset()
{
    if (isSelect(m_source.source)) {
        m_rs = m_source.db.openRecordset(m_source.source, dao::RecordsetType::Dynaset, m_source.params);
    } else {
        m_rs = m_source.db.openRecordset(m_source.source, dao::RecordsetType::Table);
        // The index decides the order of the rows, so it is set before the first one is read.
        if (!m_source.index.isEmpty()) m_rs.setIndex(m_source.index);
    }
    m_fields.clear();
    m_names.clear();
    for (int i = 0; i < m_rs.fieldCount(); ++i) {
        m_fields.push_back(m_rs.fieldInfo(i));
        m_names << m_rs.fieldInfo(i).name;
    }
    // Sized to the columns even where nothing binds, so value() and kind() can index it by column
    // number. A column with no field name keeps -1.
    m_columnField.assign(columns().size(), -1);
    for (size_t c = 0; c < columns().size(); ++c)
        m_columnField[c] = columns()[c].field.isEmpty() ? -1 : m_rs.fieldIndex(columns()[c].field);
}

void DataGridModel::open(const DataSource &source)
{
    beginResetModel();
    m_rows.clear();
    m_ids.clear();
    m_rs.close();
    m_source = source;
    // A table source is written to itself by default. A query has no such default: without a
    // writeTable named by the caller, writeRow() refuses its edits.
    if (m_source.writeTable.isEmpty() && !isSelect(m_source.source)) m_source.writeTable = m_source.source;
    try {
        openRecordset();
        m_rows = readBatch(m_batch, m_ids);
    } catch (...) {
        // The reset already begun has to be ended on failure too, or the views would wait for it
        // forever. The rows read so far are dropped, leaving no stored rows; m_source keeps the
        // new source, so refresh() can try it again.
        m_rs.close();
        m_rows.clear();
        m_ids.clear();
        announceReset();
        throw;
    }
    announceReset();
}

void DataGridModel::refresh()
{
    // Nothing was ever opened. After close() the source is still known, so a refresh opens it
    // again.
    if (!m_rs.isOpen() && m_source.source.isEmpty()) return;
    const int had = static_cast<int>(m_rows.size());
    beginResetModel();
    m_rows.clear();
    m_ids.clear();
    m_rs.close();
    try {
        openRecordset();
        // Reads back at least as far as the grid had got: with a batch of 256, 600 rows held are
        // read again as 600, and 10 as up to 256.
        m_rows = readBatch(std::max(had, m_batch), m_ids);
    } catch (...) {
        m_rs.close();
        m_rows.clear();
        m_ids.clear();
        announceReset();
        throw;
    }
    announceReset();
}

void DataGridModel::announceReset()
{
    // Views answer the reset by asking for more rows; that waits until the reset is over.
    m_announcingReset = true;
    endResetModel();
    m_announcingReset = false;
}

// Drops the rows and the recordset but keeps m_source and the column binding. Where adding is
// allowed, the blank new row still counts in rowCount().
void DataGridModel::close()
{
    beginResetModel();
    m_rs.close();
    m_rows.clear();
    m_ids.clear();
    announceReset();
}

// Reads up to `count` rows from the current position and leaves the recordset on the next unread
// one, which is where the following batch starts. One id is appended for each row returned,
// keeping the two lists in step.
std::vector<std::vector<vb::Variant>> DataGridModel::readBatch(int count, std::vector<long long> &ids)
{
    std::vector<std::vector<vb::Variant>> rows;
    const int n = m_rs.fieldCount();
    const bool writes = !m_source.writeTable.isEmpty() && !m_source.keyFields.isEmpty();
    // A table source that is writeTable gives each row's identity as it is read; a query's rows
    // find theirs by key.
    const bool ownRows = writes && !isSelect(m_source.source) &&
                         m_source.source.compare(m_source.writeTable, Qt::CaseInsensitive) == 0;
    for (int i = 0; i < count && !m_rs.eof(); ++i) {
        std::vector<vb::Variant> row(static_cast<size_t>(n));
        for (int f = 0; f < n; ++f)
            row[static_cast<size_t>(f)] = m_rs.field(f);
        // The bookmark costs nothing more, while storedId() runs one query per row. A grid that
        // cannot write needs no identity and gets 0.
        ids.push_back(ownRows ? m_rs.bookmark() : writes ? storedId(RowValues(m_names, row)) : 0);
        rows.push_back(std::move(row));
        m_rs.moveNext();
    }
    return rows;
}

int DataGridModel::rowCount(const QModelIndex &parent) const
{
    // The blank new row comes after the stored ones: with 256 stored rows the count is 257 and the
    // blank row is number 256. A valid parent has no children, the model being a flat table.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size()) + (allowAddNew() ? 1 : 0);
}

bool DataGridModel::canFetchMore(const QModelIndex &parent) const
{
    if (parent.isValid() || m_announcingReset || m_fetching || !m_rs.isOpen()) return false;
    // Views ask from their own timers, even while the program ends with the files already closed:
    // a source that went away has nothing more to give.
    try {
        return !m_rs.eof();
    } catch (const dao::Error &) {
        return false;
    }
}

void DataGridModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent)) return;
    std::vector<std::vector<vb::Variant>> added;
    std::vector<long long> ids;
    try {
        // The batch is read before any view is told, because beginInsertRows() needs the exact
        // count and a failed read must leave the model untouched.
        added = readBatch(m_batch, ids);
    } catch (const dao::Error &) {
        // The source went away under the grid (table dropped, file closed): keep what was read.
        m_rs.close();
        return;
    }
    // An empty batch would announce a range whose last row comes before its first.
    if (added.empty()) return;
    const int first = static_cast<int>(m_rows.size());
    // Views may ask for more while they hear of these rows; one batch at a time.
    m_fetching = true;
    // The rows go in before the blank new row: with 256 held and 100 read, the range is 256 to 355
    // and the blank row moves to 356.
    beginInsertRows({}, first, first + static_cast<int>(added.size()) - 1);
    for (auto &row : added)
        m_rows.push_back(std::move(row));
    // The identities are in place before endInsertRows(), as views may read the new rows from
    // within it.
    m_ids.insert(m_ids.end(), ids.begin(), ids.end());
    endInsertRows();
    m_fetching = false;
}

void DataGridModel::fetchAll()
{
    // Ends at the last row, or when a failed read has closed the recordset; the rows read until
    // then stay.
    while (canFetchMore({})) {
        const int had = m_batch;
        // Larger batches mean fewer insert notifications: 10000 remaining rows take three rounds,
        // 4096, 4096 and 1808. The usual batch size is put back after each round.
        m_batch = std::max(m_batch, 4096);
        fetchMore({});
        m_batch = had;
    }
}

vb::Variant DataGridModel::value(int row, int col) const
{
    // Before the source is open a grid may ask for the blank new row: nothing is bound yet.
    if (col < 0 || col >= static_cast<int>(m_columnField.size())) return {};
    const int f = m_columnField[static_cast<size_t>(col)];
    if (f < 0 || row < 0 || row >= storedRows()) return {};
    const vb::Variant &v = m_rows[static_cast<size_t>(row)][static_cast<size_t>(f)];
    // Days stored as numbers, shown (and exported) as dates where the column says so; day 0 is
    // the stored form of "no day" and shows blank.
    const dao::FieldType tipo = m_fields[static_cast<size_t>(f)].type;
    if (column(col).kind == ColumnKind::Date && tipo != dao::FieldType::Date &&
        tipo != dao::FieldType::Text && tipo != dao::FieldType::Memo && !v.isNull() && !v.isEmpty())
        return v.toDouble() == 0 ? vb::Variant() : vb::Variant(vb::Date(v.toDouble()));
    return v;
}

// The type of the bound field wins over the kind the column declares: a column declared Number
// over a Text field is Text. The declaration counts for unbound columns and for numbers shown as
// dates.
ColumnKind DataGridModel::kind(int col) const
{
    const int f = col >= 0 && col < static_cast<int>(m_columnField.size())
                      ? m_columnField[static_cast<size_t>(col)]
                      : -1;
    if (f < 0) return column(col).kind;
    switch (m_fields[static_cast<size_t>(f)].type) {
    case dao::FieldType::Text:
    case dao::FieldType::Memo:
        return ColumnKind::Text;
    case dao::FieldType::Date:
        return ColumnKind::Date;
    default:
        // A day number shown as a date (see value()).
        return column(col).kind == ColumnKind::Date ? ColumnKind::Date : ColumnKind::Number;
    }
}

// Gives the value as stored, without the conversion to a date that value() makes. The blank new
// row gives Empty for any name.
vb::Variant DataGridModel::field(int row, const QString &name) const
{
    if (row < 0 || row >= storedRows()) return {};
    for (int f = 0; f < m_names.size(); ++f)
        if (m_names[f].compare(name, Qt::CaseInsensitive) == 0)
            return m_rows[static_cast<size_t>(row)][static_cast<size_t>(f)];
    return {};
}

RowValues DataGridModel::rowValues(int row) const
{
    // The blank new row has all the field names with Empty values, so an edit there starts from a
    // complete row. `row` must not be negative.
    if (row >= storedRows()) return RowValues(m_names, std::vector<vb::Variant>(m_names.size()));
    return RowValues(m_names, m_rows[static_cast<size_t>(row)]);
}

// Appends one parameter for each "?" in the order of the placeholders. Keys a = 7 and b Null give
// " WHERE a = ? AND b IS NULL" with the single parameter 7, because in SQL "= NULL" matches no
// row. With no key fields the text is empty and limits nothing.
QString DataGridModel::whereKey(const RowValues &values, dao::Params &params) const
{
    QString where;
    for (const QString &k : m_source.keyFields) {
        const vb::Variant v = values.value(k);
        where += where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ");
        if (v.isNull() || v.isEmpty()) {
            where += k + QStringLiteral(" IS NULL");
        } else {
            where += k + QStringLiteral(" = ?");
            params.push_back(v);
        }
    }
    return where;
}

bool DataGridModel::insertRow(int row, int col, const RowValues &after)
{
    std::vector<vb::Variant> stored(static_cast<size_t>(m_names.size()));
    long long id = 0;
    try {
        // The look-up and the row in one transaction; a grid with no look-up writes as it always did.
        std::optional<dao::Transaction> t;
        if (m_lookup) {
            t.emplace(m_source.db);
            if (const std::optional<QString> refusal = m_lookup(row, RowValues({}, {}), after)) {
                // The transaction is rolled back before the refusal is announced, so none is open
                // while refuse() runs.
                t.reset();
                refuse(row, col, *refusal);
                return false;
            }
        }
        dao::Recordset rs = m_source.db.openRecordset(m_source.writeTable, dao::RecordsetType::Table);
        rs.addNew();
        for (int i = 0; i < after.names().size(); ++i) {
            const vb::Variant &v = after.values()[static_cast<size_t>(i)];
            // Empty values are not set, which lets the table's defaults apply. Fields that
            // writeTable lacks, such as those a query takes from another table, are skipped.
            if (!v.isEmpty() && rs.fieldIndex(after.names()[i]) >= 0) rs.setField(after.names()[i], v);
        }
        rs.update();
        id = rs.lastModified();
        rs.close();
        // The new row as stored, defaults included.
        dao::Recordset letto = m_source.db.openRecordset(
            QStringLiteral("SELECT * FROM ") + m_source.writeTable + QStringLiteral(" WHERE rowid = ?"),
            dao::RecordsetType::Snapshot, {id});
        for (int i = 0; i < m_names.size(); ++i) {
            const int f = letto.eof() ? -1 : letto.fieldIndex(m_names[i]);
            // A field that writeTable does not have keeps the value passed in.
            stored[static_cast<size_t>(i)] = f >= 0 ? letto.field(f) : after.value(m_names[i]);
        }
        letto.close();
        if (t) t->commit();
    } catch (const vb::Error &e) {
        refuse(row, col, e.number(), e.text());
        return false;
    }
    // The new row takes the blank row's place; a blank row follows it again.
    beginInsertRows({}, row, row);
    // Here `row` equals the number of stored rows, so appending puts the new row exactly where the
    // announcement said.
    m_rows.push_back(std::move(stored));
    m_ids.push_back(id);
    endInsertRows();
    return true;
}

// Looks the row up by key and not by identity, so it may find a row made again under the same key;
// callers compare the id with sameIdentity() to tell.
std::optional<DataGridModel::Stored> DataGridModel::storedRow(const RowValues &key) const
{
    dao::Params params;
    const QString where = whereKey(key, params);
    // Read again in the write's transaction, the row may be written: the guard over shared rows
    // (platform/dao/Guardia.h) is told so.
    dao::Recordset rs = m_source.db.openRecordset(
        QStringLiteral("SELECT dao_riga_letta('%1', rowid), rowid AS dao_identita_griglia, * FROM %1")
                .arg(m_source.writeTable) +
            where,
        dao::RecordsetType::Snapshot, params);
    if (rs.eof()) return std::nullopt;
    std::vector<vb::Variant> values;
    for (const QString &name : m_names) {
        const int f = rs.fieldIndex(name);
        // Fields outside writeTable are copied from `key`, so sameRow() never sees a difference in
        // them.
        values.push_back(f >= 0 ? rs.field(f) : key.value(name));
    }
    return Stored{RowValues(m_names, values),
                  static_cast<long long>(rs.field(QStringLiteral("dao_identita_griglia")).toDouble())};
}

long long DataGridModel::storedId(const RowValues &values) const
{
    dao::Params params;
    const QString where = whereKey(values, params);
    const std::optional<std::vector<vb::Variant>> r =
        m_source.db.firstRow(QStringLiteral("SELECT rowid FROM ") + m_source.writeTable + where, params);
    return r && !r->empty() ? static_cast<long long>(r->front().toDouble()) : 0;
}

// Null and Empty count as the same blank, and other values are compared as text, so a number 5 and
// a text "5" are equal. A difference in type alone is therefore no conflict.
bool DataGridModel::sameRow(const RowValues &a, const RowValues &b)
{
    const auto blank = [](const vb::Variant &v) { return v.isNull() || v.isEmpty(); };
    for (const QString &name : a.names()) {
        const vb::Variant x = a.value(name), y = b.value(name);
        if (blank(x) != blank(y)) return false;
        if (!blank(x) && x.toString() != y.toString()) return false;
    }
    return true;
}

std::optional<DataGridModel::RowConflict> DataGridModel::rowConflict(int row) const
{
    const RowValues read = rowValues(row);
    const std::optional<Stored> stored = storedRow(read);
    // Identity is checked before the values: a row deleted and made again with identical contents
    // is still Deleted.
    if (!stored || !sameIdentity(rowId(row), *stored)) return RowConflict::Deleted;
    if (!sameRow(read, stored->values)) return RowConflict::Changed;
    return std::nullopt;
}

bool DataGridModel::ownChange(int row) const
{
    const long long id = rowId(row);
    return id != 0 && dao::rigaPropria(m_source.db, m_source.writeTable, id);
}

void DataGridModel::refreshLater()
{
    // The queued call has the model as its context, so Qt drops it if the model is destroyed
    // first. Errors are caught inside because an exception must not escape into the event loop;
    // they are reported with no cell, -1 and -1.
    QMetaObject::invokeMethod(
        this,
        [this] {
            try {
                refresh();
            } catch (const vb::Error &e) {
                refuse(-1, -1, e.number(), e.text());
            }
        },
        Qt::QueuedConnection);
}

// Each round reads the stored row and writes it only if it matches `expected`, in one transaction.
// If the row was read as A and now holds B, the hook is asked; on yes, B becomes the expected row
// and the next round writes over it. Should the row hold C by then, the hook is asked again, so
// nothing is overwritten that it was not asked about.
DataGridModel::AsRead DataGridModel::writeAsRead(int row, RowValues expected, long long id, bool deleting,
                                                 const std::function<void()> &write)
{
    for (;;) {
        std::optional<Stored> stored;
        {
            // The scope ends the transaction before the hook is called, since the hook may wait
            // for the user.
            dao::Transaction t(m_source.db);
            stored = storedRow(expected);
            // Another row under the key (made again since the read) is not the one read.
            if (stored && !sameIdentity(id, *stored)) stored.reset();
            if (stored && sameRow(expected, stored->values)) {
                write();
                t.commit();
                return AsRead::Written;
            }
        }
        // A row already gone is what a deletion wanted.
        if (!stored && deleting) return AsRead::Gone;
        const RowConflict conflict = stored ? RowConflict::Changed : RowConflict::Deleted;
        const bool own = ownChange(row);
        // The hook hears of a deleted row too, but its answer cannot bring the row back, so the
        // edit ends as Gone whatever it says.
        if (!m_conflict(row, conflict, deleting, own) || !stored) {
            refreshLater();
            return stored ? AsRead::Refused : AsRead::Gone;
        }
        expected = stored->values;
        id = stored->id;
    }
}

// Needs a stored row, not the blank one. The row leaves the grid only after the database has
// deleted it, or when it was found to be gone already.
bool DataGridModel::removeRowData(int row)
{
    if (m_source.writeTable.isEmpty() || m_source.keyFields.isEmpty())
        return ColumnTableModel::removeRowData(row);
    try {
        // By the identity read: never another operator's row made again under the key since.
        const long long id = rowId(row);
        dao::Params params;
        // The key serves only when no identity was read with the row.
        const QString where = id != 0 ? QStringLiteral(" WHERE rowid = ?") : whereKey(rowValues(row), params);
        if (id != 0) params.push_back(id);
        const auto remove = [&] {
            m_source.db.execute(QStringLiteral("DELETE FROM ") + m_source.writeTable + where, params, true);
        };
        if (!m_conflict)
            remove();
        else if (writeAsRead(row, rowValues(row), id, true, remove) == AsRead::Refused) {
            // The hook has already dealt with this conflict, so the refusal carries no text.
            refuse(row, -1, QString());
            return false;
        }
    } catch (const vb::Error &e) {
        refuse(row, -1, e.number(), e.text());
        return false;
    }
    beginRemoveRows({}, row, row);
    m_rows.erase(m_rows.begin() + row);
    m_ids.erase(m_ids.begin() + row);
    endRemoveRows();
    return true;
}

bool DataGridModel::writeRow(int row, int col, const RowValues &before, const RowValues &after)
{
    if (m_source.writeTable.isEmpty() || m_source.keyFields.isEmpty()) {
        refuse(row, col, QStringLiteral("Impossibile aggiornare: la griglia è in sola lettura."));
        return false;
    }
    if (row >= storedRows()) return insertRow(row, col, after);
    // Lives outside the try so that the look-up's message survives the throw that rolls the write
    // back and can be reported in the catch.
    std::optional<QString> refusal;
    try {
        const auto write = [&] {
            if (m_lookup && (refusal = m_lookup(row, before, after)))
                throw vb::Error(0, *refusal); // rolls the write's transaction back
            // The row is found again by the key it had when read, whatever it holds now.
            dao::Params params;
            // The key comes from `before`, so an edit may change the key itself: a row changed
            // from 5 to 6 is still found under 5.
            const QString where = whereKey(before, params);
            dao::Recordset rs =
                m_source.db.openRecordset(QStringLiteral("SELECT * FROM ") + m_source.writeTable + where,
                                          dao::RecordsetType::Dynaset, params);
            if (rs.eof())
                throw dao::Error(dao::err::RecordDeleted, QStringLiteral("Il record è stato eliminato"));
            rs.edit();
            for (int i = 0; i < after.names().size(); ++i) {
                const vb::Variant &now = after.values()[static_cast<size_t>(i)];
                const vb::Variant &was = before.values()[static_cast<size_t>(i)];
                // Unchanged fields are left out, so when the user writes over a changed row,
                // another operator's values in the other fields survive. The type is compared as
                // well, to let through a change of type between values that compare equal. Both
                // rows must list their fields in the same order.
                if (now == was && now.type() == was.type()) continue;
                rs.setField(after.names()[i], now);
            }
            rs.update();
            std::vector<vb::Variant> &cached = m_rows[static_cast<size_t>(row)];
            // The values are taken back from the recordset after the update, so the grid shows
            // what was stored and not what was typed. Fields outside writeTable keep their cached
            // value.
            for (int i = 0; i < m_names.size(); ++i)
                if (rs.fieldIndex(m_names[i]) >= 0) cached[static_cast<size_t>(i)] = rs.field(m_names[i]);
        };
        // The look-up and the write must share a transaction. With no hooks the row is written
        // directly, and with a conflict hook writeAsRead() opens the transaction itself.
        if (!m_conflict && m_lookup) {
            dao::Transaction t(m_source.db);
            write();
            t.commit();
        } else if (!m_conflict) {
            // A row found deleted counts as a failed edit here, unlike in removeRowData();
            // writeAsRead() has already queued the refresh.
            write();
        } else if (writeAsRead(row, before, rowId(row), false, write) != AsRead::Written) {
            refuse(row, col, QString());
            return false;
        }
    } catch (const vb::Error &e) {
        if (refusal)
            refuse(row, col, *refusal);
        else
            refuse(row, col, e.number(), e.text());
        return false;
    }
    return true;
}

} // namespace grid
