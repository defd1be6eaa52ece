/*
 * Redirects the program folder, its name and XDG_CONFIG_HOME into a temporary folder for the life
 * of one object, and clears the process-wide settings at both ends. The old environment value is
 * read in the initializer list, before the body overwrites it. The snapshot member is declared
 * first, so it is destroyed last and its values replace the cleared ones.
 */
#include "support/InstallazioneProva.h"

#include "common/Globali.h"
#include "platform/shell/System.h"

#include <QDir>

namespace provaapp
{

using namespace nivaro;

InstallazioneProva::InstallazioneProva()
    : m_xdg(qgetenv("XDG_CONFIG_HOME")), m_aveaXdg(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
{
    QDir().mkpath(programma());
    QDir().mkpath(configurazione());
    qputenv("XDG_CONFIG_HOME", configurazione().toUtf8());
    shell::setProgramFolder(programma());
    shell::setProgramName(QStringLiteral("Nivaro"));
    azzeraImpostazioni();
}

InstallazioneProva::~InstallazioneProva()
{
    // A variable that was not set is removed again, not left behind empty.
    if (m_aveaXdg)
        qputenv("XDG_CONFIG_HOME", m_xdg);
    else
        qunsetenv("XDG_CONFIG_HOME");
    shell::setProgramFolder(QString());
    shell::setProgramName(QString());
    azzeraImpostazioni();
}

void azzeraImpostazioni()
{
    gDiagnostica = false;
    gOperatore.clear();
    gUtenteWindows.clear();
    gCodClienteCmd = 0;
    gLeftMdi = gTopMdi = 0;
    gPathIni.clear();
    gPathIniSvr.clear();
    gPosiz.clear();
    gSezPath.clear();
    for (QString *p :
         {&gPathBase, &gPathWork, &gPathReport, &gPathWorkOper, &gPathReportOper, &gPathSave, &gPathTemp,
          &gPathTesti, &gPathFogli, &gPathImpExp, &gPathDbDati, &gPathDbVisite, &gPathDbWork})
        p->clear();
    gFinanziaria.clear();
    gSuffissoSoc.clear();
    gTabMovimenti.clear();
    gNomeDbDati = gNomeDbVisite = gNomeDbIndici = gNomeDbWork = QString();
    gMessaggio.clear();
    gRisposta = 0;
}

} // namespace provaapp
