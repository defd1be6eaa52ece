/*
 * Wraps SQLite connections, prepared statements and transactions in objects that release them on
 * destruction and report failures as ErroreStrumenti. A statement is bound first and then stepped,
 * once for a write or row by row for a read, and values cross over as QVariant. Statements and
 * transactions keep a reference to their connection, so the FileDb has to outlive their use.
 */
#include "FileDb.h"

#include <QFileInfo>
#include <sqlite3.h>

namespace testtools
{

namespace
{

// sqlite3_errmsg describes the latest call on the connection, so this must run before any other
// call on it.
[[noreturn]] void errore(sqlite3 *db, const QString &cosa)
{
    throw ErroreStrumenti(cosa + ": " + QString::fromUtf8(sqlite3_errmsg(db)));
}

} // namespace

FileDb::FileDb(const QString &path, bool crea)
{
    const bool esiste = QFileInfo::exists(path);
    if (crea && esiste) throw ErroreStrumenti("Il file " + path + " esiste già: non viene sovrascritto");
    if (!crea && !esiste) throw ErroreStrumenti("DATABASE " + path + " INESISTENTE");
    const int flags = SQLITE_OPEN_READWRITE | (crea ? SQLITE_OPEN_CREATE : 0);
    // SQLite usually hands back a handle even when opening fails. The message is read from it
    // before it is closed here, since the destructor does not run after a throwing constructor.
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags, nullptr) != SQLITE_OK) {
        const QString testo = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_close(m_db);
        m_db = nullptr;
        throw ErroreStrumenti("Impossibile aprire " + path + ": " + testo);
    }
    sqlite3_busy_timeout(m_db, 5000);
}

FileDb::~FileDb()
{
    sqlite3_close_v2(m_db);
}

void FileDb::esegui(const QString &sql)
{
    char *messaggio = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &messaggio) != SQLITE_OK) {
        const QString testo = QString::fromUtf8(messaggio ? messaggio : "");
        // SQLite allocated the message, so it is copied and freed before the throw.
        sqlite3_free(messaggio);
        throw ErroreStrumenti("Errore SQL: " + testo);
    }
}

void FileDb::allega(const QString &path, const QString &nome)
{
    if (!QFileInfo::exists(path)) throw ErroreStrumenti("DATABASE " + path + " INESISTENTE");
    Istruzione(*this, "ATTACH DATABASE ? AS " + nome).esegui({path});
}

QVariant FileDb::valore(const QString &sql, std::initializer_list<QVariant> parametri)
{
    Istruzione q(*this, sql);
    q.apri(parametri);
    // No row and a NULL in the first row both come back as an invalid QVariant.
    return q.prossima() ? q.colonna(0) : QVariant();
}

Istruzione::Istruzione(FileDb &db, const QString &sql) : m_db(db)
{
    if (sqlite3_prepare_v2(db.handle(), sql.toUtf8().constData(), -1, &m_stmt, nullptr) != SQLITE_OK)
        errore(db.handle(), "Errore SQL in \"" + sql + "\"");
}

Istruzione::~Istruzione()
{
    sqlite3_finalize(m_stmt);
}

void Istruzione::lega(std::initializer_list<QVariant> valori)
{
    // Binding to a statement still in progress is refused, hence the reset; clearing makes a
    // parameter left out of the list NULL instead of its previous value.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    int i = 1;
    for (const QVariant &v : valori) {
        int rc = SQLITE_OK;
        if (!v.isValid() || v.isNull()) {
            rc = sqlite3_bind_null(m_stmt, i);
        } else {
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::UInt:
            case QMetaType::ULongLong:
            case QMetaType::Bool:
                rc = sqlite3_bind_int64(m_stmt, i, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(m_stmt, i, v.toDouble());
                break;
            default: {
                const QByteArray testo = v.toString().toUtf8();
                // SQLITE_TRANSIENT makes SQLite copy the bytes, as testo is gone before the step.
                rc = sqlite3_bind_text(m_stmt, i, testo.constData(), int(testo.size()), SQLITE_TRANSIENT);
            }
            }
        }
        if (rc != SQLITE_OK) errore(m_db.handle(), "Parametro " + QString::number(i));
        ++i;
    }
}

void Istruzione::esegui(std::initializer_list<QVariant> valori)
{
    lega(valori);
    const int rc = sqlite3_step(m_stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) errore(m_db.handle(), "Scrittura non riuscita");
    sqlite3_reset(m_stmt);
}

void Istruzione::apri(std::initializer_list<QVariant> valori)
{
    lega(valori);
}

bool Istruzione::prossima()
{
    // After a false, apri must come before another read, since a further step would start the
    // query again.
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) errore(m_db.handle(), "Lettura non riuscita");
    return false;
}

QVariant Istruzione::colonna(int i) const
{
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_stmt, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, i));
    case SQLITE_NULL:
        return QVariant();
    default:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, i))));
    }
}

int Istruzione::numeroColonne() const
{
    return sqlite3_column_count(m_stmt);
}

TransazioneDb::TransazioneDb(FileDb &db) : m_db(db)
{
    m_db.esegui("BEGIN");
}

TransazioneDb::~TransazioneDb()
{
    // Uses the raw call because esegui may throw, and an exception leaving a destructor ends the
    // program.
    if (!m_fatta) sqlite3_exec(m_db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void TransazioneDb::commit()
{
    m_db.esegui("COMMIT");
    // Set only after COMMIT succeeds, so a failed one still leads to the rollback.
    m_fatta = true;
}

} // namespace testtools
