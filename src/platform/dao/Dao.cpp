/*
 * Gives the data access classes bodies that link but do no database work. Operations that would
 * need a real engine end in notYet(), which throws, while simple state queries answer as a closed,
 * empty object would. Code can therefore be compiled and linked against these classes, and learns
 * at the first real operation that it is not available. The one working piece is the mapping from
 * a Role to its schema name, which Database::schema() uses too.
 */
#include "platform/dao/Dao.h"

// Placeholder bodies so that code can be written against the headers; replaced by the engine.
namespace dao {

namespace detail {
struct Connection {};
// Must be a complete type before the Recordset members below, because destroying a std::unique_ptr
// to it needs the full definition.
struct RecordsetImpl {
    FieldInfo info;
};
}  // namespace detail

namespace {
// Being noreturn, it lets functions that return a Database, a Value or a reference consist of this
// call alone, with no return statement.
[[noreturn]] void notYet() { throw Error(err::OperationNotSupported, QStringLiteral("Operazione non ancora disponibile")); }
}  // namespace

// These are the names that qualify a table in SQL; "main" is SQLite's own name for the file a
// connection was opened on.
QString schemaName(Role role)
{
    switch (role) {
    case Role::Work: return QStringLiteral("main");
    case Role::Dati: return QStringLiteral("dati");
    case Role::Visite: return QStringLiteral("visite");
    case Role::Indici: return QStringLiteral("indici");
    }
    // Reached only with a value outside the four enumerators, which gives an empty name.
    return {};
}

Workspace::Workspace() = default;
Workspace::~Workspace() = default;
Database Workspace::openWork(const QString &) { notYet(); }
Database Workspace::attach(Role, const QString &) { notYet(); }
void Workspace::checkFile(const QString &) { notYet(); }
void Workspace::createDatabase(const QString &) { notYet(); }
// Agrees with openWork, which always throws: no workspace gets as far as being open.
bool Workspace::isOpen() const { return false; }
// Does nothing rather than throw, so clean-up code can call it without having opened anything.
void Workspace::close() {}
Database Workspace::database(Role) const { return {}; }
void Workspace::beginTrans() { notYet(); }
void Workspace::commitTrans() { notYet(); }
void Workspace::rollback() { notYet(); }
int Workspace::transactionDepth() const { return 0; }
void Workspace::setBusyTimeout(int) {}
::sqlite3 *Workspace::handle() const { return nullptr; }

// The constructor throws, so no Transaction object ever exists and its destructor, commit and
// rollback are not reached.
Transaction::Transaction(Workspace &ws) : m_ws(ws), m_depth(0) { notYet(); }
Transaction::~Transaction() = default;
void Transaction::commit() { notYet(); }
void Transaction::rollback() { notYet(); }

// Depends on the role alone, so it answers even though no connection exists.
QString Database::schema() const { return schemaName(m_role); }
QString Database::path() const { return {}; }
Recordset Database::openRecordset(const QString &) const { notYet(); }
Recordset Database::openRecordset(const QString &, RecordsetType, const Params &) const { notYet(); }
long long Database::execute(const QString &, const Params &, bool) const { notYet(); }
InsertCount Database::executeSkippingDuplicates(const QString &, const Params &) const { notYet(); }
void Database::runScript(const QString &) const { notYet(); }
void Database::runScriptFile(const QString &) const { notYet(); }
bool Database::tableExists(const QString &) const { notYet(); }
QStringList Database::tableNames() const { notYet(); }
std::vector<FieldInfo> Database::fields(const QString &) const { notYet(); }
std::vector<IndexInfo> Database::indexes(const QString &) const { notYet(); }
void Database::createTable(const QString &, const QString &) const { notYet(); }
void Database::deleteTable(const QString &) const { notYet(); }
Database Database::locate(const QString &) const { notYet(); }

Recordset::Recordset() = default;
Recordset::~Recordset() = default;
Recordset::Recordset(Recordset &&) noexcept = default;
Recordset &Recordset::operator=(Recordset &&) noexcept = default;
Recordset::Recordset(std::unique_ptr<detail::RecordsetImpl> impl) : d(std::move(impl)) {}
bool Recordset::isOpen() const { return false; }
void Recordset::close() {}
RecordsetType Recordset::type() const { return RecordsetType::Table; }
QString Recordset::source() const { return {}; }
void Recordset::setIndex(const QString &) { notYet(); }
QString Recordset::index() const { return {}; }
std::vector<IndexInfo> Recordset::indexes() const { notYet(); }
void Recordset::seek(const QString &, const std::vector<Value> &) { notYet(); }
bool Recordset::noMatch() const { return true; }
void Recordset::moveFirst() { notYet(); }
void Recordset::moveLast() { notYet(); }
void Recordset::moveNext() { notYet(); }
void Recordset::movePrevious() { notYet(); }
// Together with bof() also true this describes a recordset without rows, so a loop that runs until
// eof ends before its first pass.
bool Recordset::eof() const { return true; }
bool Recordset::bof() const { return true; }
long long Recordset::recordCount() const { return 0; }
Bookmark Recordset::bookmark() const { notYet(); }
void Recordset::setBookmark(Bookmark) { notYet(); }
Bookmark Recordset::lastModified() const { notYet(); }
int Recordset::fieldCount() const { return 0; }
const FieldInfo &Recordset::fieldInfo(int) const { notYet(); }
const FieldInfo &Recordset::fieldInfo(const QString &) const { notYet(); }
// -1 stands for no such field, in keeping with a fieldCount of 0.
int Recordset::fieldIndex(const QString &) const { return -1; }
Value Recordset::field(int) const { notYet(); }
Value Recordset::field(const QString &) const { notYet(); }
void Recordset::setField(int, const Value &) { notYet(); }
void Recordset::setField(const QString &, const Value &) { notYet(); }
void Recordset::addNew() { notYet(); }
void Recordset::edit() { notYet(); }
void Recordset::update() { notYet(); }
void Recordset::cancelUpdate() { notYet(); }
void Recordset::remove() { notYet(); }
EditMode Recordset::editMode() const { return EditMode::None; }

}  // namespace dao
