/*
 * Ends the program in a fixed order: a notice if the RIKODA program still answers, the print
 * engine, the database and work files, the saved settings, then the process itself. The closing
 * work is reached through the replaceable functions in Chiusura, and each step before the last
 * runs in its own passo, so a failed one does not stop the next.
 */
#include "ui/ChiudiProgramma.h"

#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "common/Processo.h"
#include "common/Versione.h"
#include "data/DataBase.h"
#include "platform/forms/Dialogs.h"
#include "platform/shell/Launcher.h"
#include "platform/shell/System.h"
#include "platform/vb/Error.h"

#include <QDateTime>
#include <QLocale>
#include <exception>

namespace nivaro
{

namespace
{

// Every step of the end is tried; a failure must not keep the program alive.
template <class F> void passo(F &&f)
{
    vb::ResumeNext(std::forward<F>(f));
}

} // namespace

// The print engine's function starts empty and is skipped until one is assigned. Whoever replaces
// the database function takes over both of its calls, the database first and then the work files.
PassiChiusura &Chiusura()
{
    static PassiChiusura passi{{}, [] {
                                   ChiudiDataBase();
                                   LasciaFileLavoro();
                               }};
    return passi;
}

QString ProgrammaPromemoria()
{
    const QString configurato =
        LeggiIni(gPathIni, QStringLiteral("APPLICATIVI"), QStringLiteral("RIKODA")).trimmed();
    if (!configurato.isEmpty()) return shell::localPath(configurato);
    // Named as the companion modules are when no program is configured for them.
    return shell::programFolder() + QStringLiteral("RIKODA.exe");
}

// Not a pure query: a usable process number makes the launcher activate that program. The path
// goes along because a system can reuse process numbers. Empty text, "abc", 0 or -5 give false
// without reaching the launcher.
bool PromemoriaAttivo()
{
    const QString testo = LeggiIni(gPathIni, QStringLiteral("RIKODA"), QStringLiteral("HANDLE")).trimmed();
    if (testo.isEmpty()) return false;
    bool ok = false;
    const qint64 pid = testo.toLongLong(&ok);
    if (!ok || pid <= 0) return false;
    return shell::launcher().activate(pid, ProgrammaPromemoria());
}

QString VersioneProgramma()
{
    return QStringLiteral("%1.%2.%3").arg(kVersioneMaggiore).arg(kVersioneMinore).arg(kVersioneRevisione);
}

void ChiudiProgramma()
{
    passo([] {
        if (PromemoriaAttivo()) forms::MsgBox(QStringLiteral("RARIZAORIA ANCORA ATTIVO"));
    });
    passo([] {
        if (Chiusura().chiudiMotoreStampa) Chiusura().chiudiMotoreStampa();
    });
    passo([] {
        if (Chiusura().chiudiDataBase) Chiusura().chiudiDataBase();
    });
    passo([] {
        const QString app = shell::programName();
        const QString sezione = QStringLiteral("Setting");
        shell::saveSetting(app, sezione, QStringLiteral("ExePath"), shell::programFolder());
        // Written in the system's short regional format, so its text differs between machines and
        // cannot be read back with one fixed pattern.
        shell::saveSetting(app, sezione, QStringLiteral("ExeRun"),
                           QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
        shell::saveSetting(app, sezione, QStringLiteral("ExeVersion"), VersioneProgramma());
    });
    // Exit code 0 is passed even when an earlier step failed.
    TerminaProcesso(0);
}

} // namespace nivaro
