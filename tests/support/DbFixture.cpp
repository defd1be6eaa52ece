/*
 * Builds the four databases of a test installation under m_dir and keeps them open on one
 * workspace. The constructor creates the files, connects them with riapri and only then runs each
 * schema script, since the scripts go through the open workspace. A test can call chiudi and later
 * riapri to work on the same files over a new connection. The path methods are the one source of
 * file locations, for the databases and for the program's globals alike.
 */
#include "support/DbFixture.h"

#include "common/Globali.h"
#include "data/Schema.h"

#include <QDir>
#include <QFileInfo>

namespace testsupport
{

QString DbFixture::pathBase() const
{
    return m_dir.path() + QStringLiteral("/base/");
}
QString DbFixture::pathDati() const
{
    return pathBase() + operatore() + QStringLiteral("/DezuVU.mdb");
}
QString DbFixture::pathVisite() const
{
    return pathBase() + operatore() + QStringLiteral("/VisiteDV.mdb");
}
QString DbFixture::pathIndici() const
{
    // Directly under the base folder, while the other three files sit in a folder named after the
    // operator.
    return pathBase() + QStringLiteral("IndiciDV.mdb");
}
QString DbFixture::pathWork() const
{
    return m_dir.path() + QStringLiteral("/work/") + operatore() + QStringLiteral("/WorkDV.mdb");
}

DbFixture::DbFixture()
{
    const struct {
        QString file;
        QString script;
    } files[] = {{pathWork(), QStringLiteral("WorkDV.sql")},
                 {pathDati(), QStringLiteral("DezuVU.sql")},
                 {pathVisite(), QStringLiteral("VisiteDV.sql")},
                 {pathIndici(), QStringLiteral("IndiciDV.sql")}};
    for (const auto &f : files) {
        // SQLite creates a missing file but not the folders above it.
        QDir().mkpath(QFileInfo(f.file).absolutePath());
        dao::Workspace::createDatabase(f.file);
    }
    riapri();
    work().runScript(nivaro::TestoSchema(QStringLiteral("WorkDV.sql")));
    dati().runScript(nivaro::TestoSchema(QStringLiteral("DezuVU.sql")));
    visite().runScript(nivaro::TestoSchema(QStringLiteral("VisiteDV.sql")));
    indici().runScript(nivaro::TestoSchema(QStringLiteral("IndiciDV.sql")));
}

DbFixture::~DbFixture()
{
    chiudi();
}

void DbFixture::riapri()
{
    // Calling it while open changes nothing. Otherwise the data file is opened first and the other
    // three are attached to that workspace.
    if (aperto()) return;
    m_ws = std::make_unique<dao::Workspace>();
    m_ws->open(dao::Role::Dati, pathDati());
    m_ws->attach(dao::Role::Work, pathWork());
    m_ws->attach(dao::Role::Visite, pathVisite());
    m_ws->attach(dao::Role::Indici, pathIndici());
}

void DbFixture::chiudi()
{
    // Can be called when already closed, so the destructor may follow a test's own chiudi.
    if (m_ws) m_ws->close();
    m_ws.reset();
}

void DbFixture::esegui(const QString &sql, const dao::Params &params) const
{
    work().execute(sql, params, true);
}

void DbFixture::impostaPercorsiGlobali() const
{
    // The index database is given by bare name, the others by full path; pathBase() ends with "/",
    // so gPathBase followed by gNomeDbIndici equals pathIndici().
    nivaro::gOperatore = operatore();
    nivaro::gPathBase = pathBase();
    nivaro::gPathDbDati = pathDati();
    nivaro::gPathDbVisite = pathVisite();
    nivaro::gPathDbWork = pathWork();
    nivaro::gNomeDbIndici = QStringLiteral("IndiciDV.mdb");
}

} // namespace testsupport
