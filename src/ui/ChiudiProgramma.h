#pragma once
#include <QString>
#include <functional>

namespace nivaro
{

// The one orderly end of the program: warns when the reminder program still runs, closes the
// report engine and the databases, records the program's folder, run time and version in the
// program settings (section "Setting": ExePath, ExeRun, ExeVersion) and ends the process. Every
// step goes on when the one before fails.
void ChiudiProgramma();

// The closing of the parts the end reaches: the report engine (none yet) and the databases.
// Tests put recorders here; an empty step is skipped.
struct PassiChiusura {
    std::function<void()> chiudiMotoreStampa;
    std::function<void()> chiudiDataBase;
};
PassiChiusura &Chiusura();

// The reminder program recorded under HANDLE of section RIKODA: its program file and whether it
// still runs (a stored id counts only when that process exists and runs that program).
QString ProgrammaPromemoria();
bool PromemoriaAttivo();

// The version as major.minor.revision, from the build.
QString VersioneProgramma();

} // namespace nivaro
