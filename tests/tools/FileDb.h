#pragma once
#include "tools/lib/Errore.h"

#include <QString>
#include <QVariant>
#include <initializer_list>

struct sqlite3;
struct sqlite3_stmt;

namespace testtools
{

using nivaro::tools::ErroreStrumenti;

// A bare SQLite connection: the tests read the files apart from the program's database layer,
// down to declared types and collations.
class FileDb
{
  public:
    // Opens an existing file, or creates it when `crea` is set (an existing file is refused then).
    FileDb(const QString &path, bool crea);
    ~FileDb();
    FileDb(const FileDb &) = delete;
    FileDb &operator=(const FileDb &) = delete;

    // Runs a script of statements.
    void esegui(const QString &sql);
    // Attaches another existing file under a schema name.
    void allega(const QString &path, const QString &nome);
    // The first column of the first row of a query (an invalid QVariant when there is no row).
    QVariant valore(const QString &sql, std::initializer_list<QVariant> parametri = {});
    sqlite3 *handle() const { return m_db; }

  private:
    sqlite3 *m_db = nullptr;
};

// A prepared statement run many times with new parameters.
class Istruzione
{
  public:
    Istruzione(FileDb &db, const QString &sql);
    ~Istruzione();
    Istruzione(const Istruzione &) = delete;
    Istruzione &operator=(const Istruzione &) = delete;

    // Binds the values in order (a null QVariant binds Null) and runs the statement once.
    void esegui(std::initializer_list<QVariant> valori);
    // Binds and steps: true while a row is there; read it with colonna().
    void apri(std::initializer_list<QVariant> valori = {});
    bool prossima();
    QVariant colonna(int i) const;
    int numeroColonne() const;

  private:
    void lega(std::initializer_list<QVariant> valori);
    FileDb &m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

// Runs a transaction on the connection; rolls back unless commit() ran.
class TransazioneDb
{
  public:
    explicit TransazioneDb(FileDb &db);
    ~TransazioneDb();
    void commit();

  private:
    FileDb &m_db;
    bool m_fatta = false;
};

} // namespace testtools
