#pragma once
// The demo installation, made for one day in a folder and opened as the engines work on it: the work
// file first, then the data, visits and prices files. For the tests that link the tools library; with
// `ini` the main INI file is written there too, as the run command writes it.
#include "platform/dao/Workspace.h"
#include "tools/lib/Installazione.h"
#include "tools/lib/Libro.h"

#include <QString>

namespace testsupport
{

inline nivaro::tools::PercorsiInstallazione ApriInstallazioneDemo(dao::Workspace &ws, const QString &cartella,
                                                                  long oggi, const QString &ini = QString())
{
    namespace tools = nivaro::tools;
    const auto p = tools::percorsiInstallazione(cartella, "DEMO");
    tools::creaInstallazioneCon(
        tools::cartellaSchemaPredefinita(), p, ini,
        [oggi](const tools::PercorsiInstallazione &x) { tools::caricaDemo(x, oggi); });
    ws.openWork(p.dbWork());
    ws.attach(dao::Role::Dati, p.dbDati());
    ws.attach(dao::Role::Visite, p.dbVisite());
    ws.attach(dao::Role::Indici, p.dbIndici());
    return p;
}

} // namespace testsupport
