#pragma once
// The four files of a benchmark's installation opened in one workspace, as the program opens them.
#include "platform/dao/Dao.h"
#include "tools/lib/Installazione.h"

namespace bench
{

// The operational file first, the others attached to it.
inline void apriDaiDati(dao::Workspace &ws, const nivaro::tools::PercorsiInstallazione &p)
{
    ws.open(dao::Role::Dati, p.dbDati());
    ws.attach(dao::Role::Work, p.dbWork());
    ws.attach(dao::Role::Visite, p.dbVisite());
    ws.attach(dao::Role::Indici, p.dbIndici());
}

// The work file first, the others attached to it.
inline void apriDalLavoro(dao::Workspace &ws, const nivaro::tools::PercorsiInstallazione &p)
{
    ws.openWork(p.dbWork());
    ws.attach(dao::Role::Dati, p.dbDati());
    ws.attach(dao::Role::Visite, p.dbVisite());
    ws.attach(dao::Role::Indici, p.dbIndici());
}

} // namespace bench
