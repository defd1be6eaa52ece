#pragma once
// The four open databases of the run and their opening, relinking check and release.
#include "common/Avviso.h"
#include "platform/dao/Dao.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace nivaro
{

// The four workspace handles denote one and the same workspace (the process's default one), so a
// transaction begun through any of them covers the writes made through every database handle.
inline dao::Workspace *gWsDati = nullptr;
inline dao::Workspace *gWsWork = nullptr;
inline dao::Workspace *gWsVisite = nullptr;
inline dao::Workspace *gWsIndici = nullptr;
inline dao::Database gDbDati;
inline dao::Database gDbWork;
inline dao::Database gDbVisite;
inline dao::Database gDbIndici;

// The process's default workspace, created on first use.
dao::Workspace &WorkspacePredefinito();

// Full paths of the four files, in the order they are opened.
struct PercorsiDataBase {
    QString dati;
    QString work;
    QString visite;
    QString indici;
};

// Shows the step under way (the start-up window's caption); may be empty.
using Didascalia = std::function<void(const QString &)>;

// Opens the four databases named by gPathDbDati, gPathDbWork, gPathDbVisite and gPathBase +
// gNomeDbIndici (which it stores in gPathDbIndici), opens the shared Indici recordset and checks
// that every linked table resolves. On a failure everything is released and `chiedi` asks Retry or
// Cancel; Retry starts over from the first file. Returns true when everything is open, false when
// the user cancelled (or nobody was asked): the caller then ends the program. Files that cannot be
// written are told through `chiedi` once everything is open.
bool ApriDataBase(const Chiedi &chiedi, const Didascalia &etichetta = {});

// Releases the eight handles (the workspace is closed). Shared recordsets and open flags are left
// as they are, as the program end expects.
void ChiudiDataBase();

// At the end of the program, after ChiudiDataBase: this running copy's own work file, where its
// work tables are, goes with the mark it holds on it. (The program ends without running static
// destructors, so nothing else would remove them.)
void LasciaFileLavoro();

// This running copy's own work file made at `file`: the work tables, empty.
void CreaFileLavoroCopia(const QString &file);
// The operator's work file `file`, where the state tables are, attached to the workspace of `dati`
// after this copy's own work file, under the name "stato".
void AgganciaStato(const dao::Database &dati, const QString &file);

// Checks that each table the work database reaches in the other three files (the fixed list and
// Indici) resolves there through gDbWork. True when one does not: its message, shown through
// `chiedi`, is left in gMessaggio.
bool RiconnettiTabelle(const Chiedi &chiedi, const Didascalia &etichetta = {});

// The tables the work database reaches in the operational (first 45) and visits (next 4) files.
const QStringList &TabelleCollegateDati();
const QStringList &TabelleCollegateVisite();

} // namespace nivaro
