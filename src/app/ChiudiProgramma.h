#pragma once
#include <QString>

namespace nivaro {

// The one orderly end of the program: warns when the reminder program still runs, closes the
// report engine and the databases, records the program's folder, run time and version in the
// program settings (section "Setting": ExePath, ExeRun, ExeVersion) and ends the process. Every
// step goes on when the one before fails.
void ChiudiProgramma();

// The reminder program recorded under HANDLE of section RIKODA: its program file and whether it
// still runs (a stored id counts only when that process exists and runs that program).
QString ProgrammaPromemoria();
bool PromemoriaAttivo();

// The version as major.minor.revision, from the build.
QString VersioneProgramma();

}  // namespace nivaro
