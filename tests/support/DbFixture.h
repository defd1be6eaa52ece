#pragma once
// A temporary installation for tests: the four databases created from the schema scripts the
// program carries (operational and visits in the operator's folder under the base folder, the shared
// indices file directly in the base folder, the work database in the operator's work folder),
// opened together in one workspace of the fixture's own.
#include "platform/dao/Dao.h"
#include "support/TempDir.h"

#include <QString>
#include <memory>

namespace testsupport
{

class DbFixture
{
  public:
    // Creates the four files and opens them.
    DbFixture();
    ~DbFixture();
    DbFixture(const DbFixture &) = delete;
    DbFixture &operator=(const DbFixture &) = delete;

    QString operatore() const { return QStringLiteral("PROVA"); }
    QString pathBase() const; // ends with "/"
    QString pathDati() const;
    QString pathVisite() const;
    QString pathIndici() const;
    QString pathWork() const;
    const TempDir &cartella() const { return m_dir; }

    // The fixture's own workspace and handles (valid while open).
    dao::Workspace &workspace() { return *m_ws; }
    dao::Database dati() const { return m_ws->dati(); }
    dao::Database work() const { return m_ws->work(); }
    dao::Database visite() const { return m_ws->visite(); }
    dao::Database indici() const { return m_ws->indici(); }

    // Runs one statement through the work handle (every table is reachable from it).
    void esegui(const QString &sql, const dao::Params &params = {}) const;

    // Closes the fixture's workspace, e.g. before the program's own opening takes the files.
    void chiudi();
    void riapri();
    bool aperto() const { return m_ws && m_ws->isOpen(); }

    // Points the process-wide paths (gPathBase, gPathDbDati, gPathDbVisite, gPathDbWork,
    // gNomeDbIndici, gOperatore) at this installation.
    void impostaPercorsiGlobali() const;

  private:
    TempDir m_dir;
    std::unique_ptr<dao::Workspace> m_ws;
};

} // namespace testsupport
