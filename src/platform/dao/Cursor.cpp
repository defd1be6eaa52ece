/*
 * Runs a SELECT as a forward-only walk over one SQLite statement that the connection lends out and
 * gets back. openCursor takes the statement, binds the parameters, makes the first step and
 * settles the column layout, so a Cursor starts on its first row or at eof. The Cursor methods
 * check that the statement is still held and then read straight from it, while moveNext steps it
 * again. Closing or destroying the cursor returns the statement, after which the reading methods
 * throw until another cursor is moved in.
 */
#include "platform/dao/Cursor.h"

#include "platform/dao/Internal.h"

namespace dao
{
namespace detail
{

struct CursorImpl {
    std::shared_ptr<Connection> conn;
    // The text the statement was taken under, and the one give() needs to put it back.
    QString sql;
    Connection::Pooled p;
    bool eof = true;
    mutable std::vector<UltimoTesto> ultimi; // per field

    ~CursorImpl() { release(); }

    // Clearing p makes a second call find nothing to return, so close() followed by the destructor
    // gives the statement back once.
    void release()
    {
        if (conn && p.stmt) conn->give(sql, std::move(p));
        p = {};
        eof = true;
    }

    void step()
    {
        const int rc = sqlite3_step(p.stmt);
        if (rc == SQLITE_ROW) {
            eof = false;
            return;
        }
        eof = true;
        if (rc == SQLITE_DONE) return;
        // The error is built before the reset, since further calls on the connection can replace
        // its message.
        const Error e = sqliteError(conn->db, rc);
        sqlite3_reset(p.stmt);
        throw e;
    }

    int fieldCount() const { return int(p.shape->fields.size()); }

    // The index is tested before eof, so a wrong index is reported as such even on a cursor with
    // no rows.
    void current(int i) const
    {
        if (i < 0 || i >= fieldCount())
            throw Error(err::ItemNotFound,
                        QStringLiteral("Elemento non trovato in questa raccolta: campo %1").arg(i));
        if (eof) throw Error(err::NoCurrentRecord, QStringLiteral("Nessun record corrente"));
    }

    Value read(int i) const
    {
        current(i);
        if (sqlite3_column_type(p.stmt, i) != SQLITE_TEXT)
            return columnValue(p.stmt, i, p.shape->fields[std::size_t(i)].type);
        // The text is fetched first and its length after: sqlite3_column_bytes then counts the
        // bytes of that same UTF-8 form.
        const char *testo = reinterpret_cast<const char *>(sqlite3_column_text(p.stmt, i));
        return Value(ultimi[std::size_t(i)].da(testo, sqlite3_column_bytes(p.stmt, i)));
    }
};

} // namespace detail

Cursor::Cursor() = default;
Cursor::~Cursor() = default;
Cursor::Cursor(Cursor &&) noexcept = default;
Cursor &Cursor::operator=(Cursor &&) noexcept = default;
Cursor::Cursor(detail::CursorImpl *impl) : d(impl) {}

namespace
{

// d is null in a default-built or moved-from cursor, and p.stmt is null once the cursor is closed.
void usable(const detail::CursorImpl *d)
{
    if (!d || !d->p.stmt) throw Error(3420, QStringLiteral("Oggetto non valido o non più impostato"));
}

} // namespace

bool Cursor::isOpen() const
{
    return d && d->p.stmt;
}

void Cursor::close()
{
    if (d) d->release();
}

bool Cursor::eof() const
{
    usable(d.get());
    return d->eof;
}

void Cursor::moveNext()
{
    usable(d.get());
    if (d->eof) throw Error(err::NoCurrentRecord, QStringLiteral("Nessun record corrente"));
    d->step();
}

int Cursor::fieldCount() const
{
    usable(d.get());
    return d->fieldCount();
}

int Cursor::fieldIndex(const QString &name) const
{
    usable(d.get());
    const detail::QueryShape &s = *d->p.shape;
    // An exact match wins, so two columns that differ only by case can both be reached; the
    // lower-case lookup is the fallback.
    const auto exact = s.byExactName.constFind(name);
    if (exact != s.byExactName.constEnd()) return exact.value();
    return s.byName.value(name.toLower(), -1);
}

Value Cursor::field(int i) const
{
    usable(d.get());
    return d->read(i);
}

Cursor::Storage Cursor::storage(int i) const
{
    usable(d.get());
    d->current(i);
    switch (sqlite3_column_type(d->p.stmt, i)) {
    case SQLITE_NULL:
        return Storage::Null;
    case SQLITE_INTEGER:
        return Storage::Integer;
    case SQLITE_FLOAT:
        return Storage::Real;
    case SQLITE_TEXT:
        return Storage::Text;
    default:
        return Storage::Blob;
    }
}

long long Cursor::integer(int i) const
{
    usable(d.get());
    d->current(i);
    return sqlite3_column_int64(d->p.stmt, i);
}

double Cursor::real(int i) const
{
    usable(d.get());
    d->current(i);
    return sqlite3_column_double(d->p.stmt, i);
}

void Cursor::cells(int first, std::span<Cell> out) const
{
    usable(d.get());
    if (out.empty()) return;
    d->current(first);
    // Checking both ends covers the range: first 2 with three cells tests 2 and 4, and a last
    // field past the end throws before a cell is written.
    d->current(first + int(out.size()) - 1);
    sqlite3_stmt *s = d->p.stmt;
    for (std::size_t k = 0; k < out.size(); ++k) {
        // One call into the statement per field; the value's own readers take no lock.
        sqlite3_value *v = sqlite3_column_value(s, first + int(k));
        Cell &c = out[k];
        // Callers may reuse the same cells for many rows, so values of the previous row are wiped
        // first.
        c = Cell();
        switch (sqlite3_value_type(v)) {
        case SQLITE_NULL:
            break;
        case SQLITE_INTEGER:
            c.storage = Storage::Integer;
            c.integer = sqlite3_value_int64(v);
            c.real = double(c.integer);
            break;
        case SQLITE_FLOAT:
            c.storage = Storage::Real;
            c.real = sqlite3_value_double(v);
            break;
        case SQLITE_TEXT:
            c.storage = Storage::Text;
            c.text =
                QByteArrayView(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
            break;
        default:
            c.storage = Storage::Blob;
            break;
        }
    }
}

QByteArrayView Cursor::text(int i) const
{
    usable(d.get());
    d->current(i);
    const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(d->p.stmt, i));
    return QByteArrayView(t, sqlite3_column_bytes(d->p.stmt, i));
}

namespace detail
{

CursorImpl *openCursor(std::shared_ptr<Connection> conn, const QString &sql, const Params &params)
{
    // Held by a unique_ptr until the end: if binding or the first step throws, the destructor
    // still hands the statement back.
    auto c = std::make_unique<CursorImpl>();
    c->conn = std::move(conn);
    c->sql = sql;
    c->p = c->conn->take(sql);
    sqlite3_stmt *raw = c->p.stmt;
    const int count = sqlite3_bind_parameter_count(raw);
    if (int(params.size()) > count)
        throw Error(
            err::InvalidArgument,
            QStringLiteral("Troppi parametri per l'istruzione SQL (%1 su %2)").arg(params.size()).arg(count));
    if (int(params.size()) < count)
        throw Error(
            err::TooFewParameters,
            QStringLiteral("Parametri insufficienti: previsti %1, dati %2").arg(count).arg(params.size()));
    // SQLite numbers parameters from 1, so params[0] goes to parameter 1.
    for (std::size_t i = 0; i < params.size(); ++i)
        bindValue(raw, int(i) + 1, params[i]);
    c->step();
    // Running the statement may have prepared it again for a changed schema; its columns are read
    // afresh then.
    const int reprepares = sqlite3_stmt_status(raw, SQLITE_STMTSTATUS_REPREPARE, 0);
    if (!c->p.shape || c->p.shape->reprepares != reprepares || c->p.shape->offset != 0)
        c->p.shape = readQueryShape(raw, false, reprepares);
    // Sized only now, from the final layout, so an index that passes current() is also valid here.
    c->ultimi.assign(c->p.shape->fields.size(), UltimoTesto());
    return c.release();
}

} // namespace detail

} // namespace dao
