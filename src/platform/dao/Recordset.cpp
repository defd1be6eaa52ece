/*
 * Forwards the public recordset calls to one implementation object, which holds the position,
 * fields, flags and pending edit that the calls share. Apart from isOpen() and close(), calls
 * first check that the recordset and its connection are open. Those that depend on the current row
 * also settle it before going on, while those that choose a row themselves, such as seek or
 * moveFirst, skip that step.
 */
#include "platform/dao/Recordset.h"

#include "platform/dao/RecordsetImpl.h"

namespace dao
{

// ---- the public face ---------------------------------------------------------------------

namespace
{

// The null test must come first, because the connection is reached through the pointer. It is null
// after default construction, close() or a move from this object.
void usable(const detail::RecordsetImpl *d)
{
    if (!d)
        throw Error(3420, QStringLiteral("Oggetto non valido o non più impostato: il recordset è chiuso"));
    d->conn->ensureOpen();
}

} // namespace

// Every call needs an open recordset on an open workspace; calls that read the position find the
// first row first when opening or choosing an index left it to be found.
#define DAO_OPEN() usable(d.get())
#define DAO_PLACED() (usable(d.get()), d->settle())

// Defaulted here rather than in the header, where RecordsetImpl is incomplete and unique_ptr could
// not delete it.
Recordset::Recordset() = default;
Recordset::~Recordset() = default;
Recordset::Recordset(Recordset &&) noexcept = default;
Recordset &Recordset::operator=(Recordset &&) noexcept = default;
Recordset::Recordset(detail::RecordsetImpl *impl) : d(impl) {}

// Looks at the pointer alone, so it can be true while the workspace is closed and other calls
// raise.
bool Recordset::isOpen() const
{
    return d != nullptr;
}
// Harmless when repeated; references obtained from fieldInfo() dangle afterwards.
void Recordset::close()
{
    d.reset();
}
RecordsetType Recordset::type() const
{
    DAO_OPEN();
    return d->type;
}
QString Recordset::source() const
{
    DAO_OPEN();
    return d->source;
}

void Recordset::setIndex(const QString &name)
{
    DAO_OPEN();
    d->setIndex(name);
}
QString Recordset::index() const
{
    DAO_OPEN();
    return d->index();
}
std::vector<IndexInfo> Recordset::indexes() const
{
    DAO_OPEN();
    return d->indexes();
}
void Recordset::seek(const QString &comparison, const std::vector<Value> &key)
{
    DAO_OPEN();
    d->seek(comparison, key);
}
bool Recordset::noMatch() const
{
    DAO_OPEN();
    return d->noMatchFlag;
}

void Recordset::moveFirst()
{
    DAO_OPEN();
    d->moveFirst();
}
void Recordset::moveLast()
{
    DAO_OPEN();
    d->moveLast();
}
void Recordset::moveNext()
{
    DAO_PLACED();
    d->moveNext();
}
void Recordset::movePrevious()
{
    DAO_PLACED();
    d->movePrevious();
}
// Settles first, since the flag says nothing about the rows until the first one has been looked
// for.
bool Recordset::eof() const
{
    DAO_PLACED();
    return d->eofFlag;
}
bool Recordset::bof() const
{
    DAO_PLACED();
    return d->bofFlag;
}
long long Recordset::recordCount() const
{
    DAO_OPEN();
    return d->recordCount();
}

Bookmark Recordset::bookmark() const
{
    DAO_PLACED();
    return d->bookmark();
}
void Recordset::setBookmark(Bookmark bookmark)
{
    DAO_OPEN();
    d->gotoBookmark(bookmark);
}
Bookmark Recordset::lastModified() const
{
    DAO_OPEN();
    if (!d->hasLastMod) throw Error(3159, QStringLiteral("Segnalibro non valido"));
    return d->lastMod;
}

int Recordset::fieldCount() const
{
    DAO_OPEN();
    return int(d->fields.size());
}
// The position is checked first because the vector's operator[] does no range check.
const FieldInfo &Recordset::fieldInfo(int i) const
{
    DAO_OPEN();
    d->checkPosition(i);
    return d->fields[i];
}
const FieldInfo &Recordset::fieldInfo(const QString &name) const
{
    DAO_OPEN();
    return d->fields[d->checkedIndex(name)];
}
int Recordset::fieldIndex(const QString &name) const
{
    DAO_OPEN();
    return d->indexOf(name);
}
Value Recordset::field(int i) const
{
    DAO_PLACED();
    return d->read(i);
}
Value Recordset::field(const QString &name) const
{
    DAO_PLACED();
    return d->read(d->checkedIndex(name));
}
void Recordset::setField(int i, const Value &v)
{
    DAO_PLACED();
    d->write(i, v);
}
void Recordset::setField(const QString &name, const Value &v)
{
    DAO_PLACED();
    d->write(d->checkedIndex(name), v);
}

// The row to return to after update() must be known before the new one begins.
void Recordset::addNew()
{
    DAO_PLACED();
    d->addNew();
}
void Recordset::edit()
{
    DAO_PLACED();
    d->edit();
}
void Recordset::update()
{
    DAO_PLACED();
    d->update();
}
void Recordset::cancelUpdate()
{
    DAO_PLACED();
    d->cancelUpdate();
}
void Recordset::remove()
{
    DAO_PLACED();
    d->remove();
}
EditMode Recordset::editMode() const
{
    DAO_PLACED();
    return d->mode;
}

} // namespace dao
