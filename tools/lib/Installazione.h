#pragma once
#include "Errore.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace nivaro::tools
{

// Where the files of one operator lie inside an installation folder, composed as the program
// composes them from the main INI file: base folder (FILE) with the operator's sub-folder for the
// operational and visits databases and the shared indices database directly in it; work folder
// (WORK) with the operator's sub-folder for the work database; report folder (MODULI).
struct PercorsiInstallazione {
    QString cartella;  // the installation folder
    QString operatore; // upper case
    QString pathBase;  // each folder ends with "/"
    QString pathWork;
    QString pathReport;

    QString dbDati() const { return pathBase + operatore + "/DezuVU.mdb"; }
    QString dbVisite() const { return pathBase + operatore + "/VisiteDV.mdb"; }
    QString dbIndici() const { return pathBase + "IndiciDV.mdb"; }
    QString dbWork() const { return pathWork + operatore + "/WorkDV.mdb"; }
};

PercorsiInstallazione percorsiInstallazione(const QString &cartella, const QString &operatore);

// The schema files, one per database: the scripts of schema/ built into the program.
QString cartellaSchemaPredefinita();
inline const QStringList kFileSchema = {"DezuVU.sql", "VisiteDV.sql", "IndiciDV.sql", "WorkDV.sql"};

// The report layouts shipped with the program (layouts/ of the sources; NIVARO_LAYOUT_DIR overrides)
// and their installation into a report folder: each "X.json" as "X.rpt", the pictures beside them.
// Files already there are kept, so a layout edited on site is never overwritten.
QString cartellaLayoutPredefinita();
void installaLayout(const QString &cartellaLayout, const QString &pathReport);

// Creates a new database file from one schema script, all or nothing: an existing file is
// refused, and a script that fails leaves no file behind.
void creaDatabase(const QString &fileSchema, const QString &fileDb);

// Creates the operator's folders and his three databases, and the shared indices database when
// the base folder has none yet. Refuses (changing nothing) when the operator already has any of
// his databases.
void creaDatabaseOperatore(const QString &cartellaSchema, const PercorsiInstallazione &percorsi);

// Writes a starter main INI file: the folders, the operator, the profile (default database
// names) and the parameters the program reads, with the causal codes the schema ships. An
// existing file is refused.
void scriviIniPrincipale(const QString &fileIni, const PercorsiInstallazione &percorsi);
// Adds to a main INI file the keys that show, on the demo, what a new file keeps hidden.
void scriviIniDemo(const QString &fileIni);

// Empty installation: folders, the four databases and the main INI file.
void creaInstallazione(const QString &cartellaSchema, const PercorsiInstallazione &percorsi,
                       const QString &fileIni);

// Creates the installation (the main INI file only when `fileIni` is not empty) and fills it with
// `riempi`; when filling fails, what this call created is removed again, so the same call can be
// run once more. A shared indices database that was already there is kept.
void creaInstallazioneCon(const QString &cartellaSchema, const PercorsiInstallazione &percorsi,
                          const QString &fileIni,
                          const std::function<void(const PercorsiInstallazione &)> &riempi);

} // namespace nivaro::tools
