/*
 * Builds a throwaway installation in a temporary folder and takes it apart when the object dies.
 * The options decide which parts exist, and the destructor tests the same flags, so a part that
 * was not set up is not undone. The constructor works from the snapshot of the globals through
 * folders, settings and INI file to the databases. The four database files share one workspace,
 * which riapri opens and chiudi drops, and the handles can be asked for only while that workspace
 * exists.
 */
#include "support/Installazione.h"
#include "support/ControlloOrfani.h"

#include "common/Globali.h"
#include "data/GlobaliDati.h"
#include "data/GuardiaLibro.h"
#include "data/IdentitaRighe.h"
#include "data/Schema.h"
#include "platform/shell/System.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace testsupport
{

using namespace nivaro;

// dir is declared before m_opzioni, so it reads opzioni before that is moved from. The old
// XDG_CONFIG_HOME is read here, ahead of the qputenv below.
Installazione::Installazione(OpzioniInstallazione opzioni)
    : dir(opzioni.altriUtenti ? TempDir::Portata::AltriUtenti : TempDir::Portata::SoloQui),
      m_opzioni(std::move(opzioni)), m_xdgPrima(qgetenv("XDG_CONFIG_HOME")),
      m_aveaXdg(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
{
    // Must come before the first change to a global, or the changed values would be the ones put
    // back.
    if (m_opzioni.istantanea) m_globali.emplace();
    if (m_opzioni.programma) {
        QDir().mkpath(programma());
        QDir().mkpath(configurazione());
        qputenv("XDG_CONFIG_HOME", dir.file(QStringLiteral("config")).toUtf8());
        shell::setProgramFolder(programma());
        shell::setProgramName(m_opzioni.nomeProgramma);
    }
    if (!m_opzioni.utente.isEmpty()) shell::setUserName(m_opzioni.utente);
    // Goes before the INI step, since it empties gPathIni and gPathIniSvr, which that step fills.
    if (m_opzioni.azzeraImpostazioni) azzeraImpostazioni();
    if (m_opzioni.iniPrincipale) {
        QDir().mkpath(dir.file(QStringLiteral("base")));
        // altreRighe follows OPERATORE, so its lines belong to [BASE] until they open a section of
        // their own.
        ini = dir.write(m_opzioni.cartellaProgramma + m_opzioni.nomeProgramma + QStringLiteral(".ini"),
                        "[PATH]\nFILE=" + dir.file(QStringLiteral("base")).toUtf8() +
                            "\n[BASE]\nOPERATORE=op1\n" + m_opzioni.altreRighe);
        gPathIni = ini;
        gPathIniSvr = ini;
    }
    if (m_opzioni.registraFine) {
        // The callbacks capture this, so the destructor has to put the old ones back before the
        // object goes.
        m_finePrima = ImpostaFineProcesso([this](int codice) { uscite.push_back(codice); });
        m_chiusuraPrima = Chiusura();
        Chiusura() = {[this] { passi.push_back(QStringLiteral("stampa")); },
                      [this] { passi.push_back(QStringLiteral("database")); }};
        gCodCliente = 0;
    }
    if (m_opzioni.database) {
        const struct {
            QString file;
            QString script;
        } files[] = {{pathWork(), QStringLiteral("WorkDV.sql")},
                     {pathDati(), QStringLiteral("DezuVU.sql")},
                     {pathVisite(), QStringLiteral("VisiteDV.sql")},
                     {pathIndici(), QStringLiteral("IndiciDV.sql")}};
        for (const auto &f : files) {
            QDir().mkpath(QFileInfo(f.file).absolutePath());
            dao::Workspace::createDatabase(f.file);
        }
        // The files must exist by now, and the handles that run the scripts come from the
        // workspace opened here.
        riapri();
        work().runScript(nivaro::TestoSchema(QStringLiteral("WorkDV.sql")));
        dati().runScript(nivaro::TestoSchema(QStringLiteral("DezuVU.sql")));
        visite().runScript(nivaro::TestoSchema(QStringLiteral("VisiteDV.sql")));
        indici().runScript(nivaro::TestoSchema(QStringLiteral("IndiciDV.sql")));
        for (const dao::Database &db : {work(), dati(), visite(), indici()})
            nivaro::GarantisciIdentitaRighe(db);
        RegistraTolti(dati());
    }
}

Installazione::Installazione(const QByteArray &altreRighe)
    : Installazione(OpzioniInstallazione{.altreRighe = altreRighe})
{
}

Installazione::~Installazione()
{
    if (m_opzioni.registraFine) {
        ImpostaFineProcesso(std::move(m_finePrima));
        Chiusura() = std::move(m_chiusuraPrima);
        gCodCliente = 0;
    }
    // The workspace is closed before RigheOrfane is given the paths of the files. ADD_FAILURE does
    // not leave the destructor, so the steps below still run.
    chiudi();
    if (m_opzioni.database && !m_orfaniAmmessi) {
        const QStringList orfane = RigheOrfane(pathDati(), pathVisite(), pathWork(), pathIndici());
        if (!orfane.isEmpty())
            ADD_FAILURE() << "I file tengono righe di codici cancellati:\n"
                          << orfane.join(QLatin1Char('\n')).toStdString();
    }
    if (m_opzioni.programma) {
        shell::setProgramFolder({});
        shell::setProgramName({});
        if (m_aveaXdg)
            qputenv("XDG_CONFIG_HOME", m_xdgPrima);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    if (!m_opzioni.utente.isEmpty()) shell::setUserName({});
    if (m_opzioni.iniPrincipale) {
        gPathIni.clear();
        gPathIniSvr.clear();
    }
    // The snapshot, if taken, is restored after this body, because m_globali is the first member
    // and so the last destroyed.
    if (m_opzioni.azzeraImpostazioni) azzeraImpostazioni();
}

QString Installazione::impostazione(const QString &chiave) const
{
    return shell::getSetting(m_opzioni.nomeProgramma, QStringLiteral("Setting"), chiave);
}

QString Installazione::pathBase() const
{
    return cartella() + QStringLiteral("base/");
}
// For example base/PROVA/DezuVU.mdb under the temporary folder. PROVA is separate from the op1
// written in the INI file.
QString Installazione::pathDati() const
{
    return pathBase() + operatore() + QStringLiteral("/DezuVU.mdb");
}
QString Installazione::pathVisite() const
{
    return pathBase() + operatore() + QStringLiteral("/VisiteDV.mdb");
}
QString Installazione::pathIndici() const
{
    return pathBase() + QStringLiteral("IndiciDV.mdb");
}
QString Installazione::pathWork() const
{
    return cartella() + QStringLiteral("work/") + operatore() + QStringLiteral("/WorkDV.mdb");
}

// Does nothing when the workspace is already open. The data file opens it, and the other three are
// attached afterwards.
void Installazione::riapri()
{
    if (aperto()) return;
    m_ws = std::make_unique<dao::Workspace>();
    m_ws->open(dao::Role::Dati, pathDati());
    m_ws->attach(dao::Role::Work, pathWork());
    m_ws->attach(dao::Role::Visite, pathVisite());
    m_ws->attach(dao::Role::Indici, pathIndici());
    // As in the program: a write to a shared row its transaction did not read again fails the test.
    nivaro::AccendiGuardia(*m_ws);
}

// Can be called twice. Afterwards m_ws is null, so dati, work, visite, indici and esegui must wait
// for riapri.
void Installazione::chiudi()
{
    if (m_ws) m_ws->close();
    m_ws.reset();
}

void Installazione::esegui(const QString &sql, const dao::Params &params) const
{
    work().execute(sql, params, true);
}

// gNomeDbIndici takes a bare file name, unlike the full paths of the other three databases; its
// folder is gPathBase.
void Installazione::impostaPercorsiGlobali() const
{
    gOperatore = operatore();
    gPathBase = pathBase();
    gPathDbDati = pathDati();
    gPathDbVisite = pathVisite();
    gPathDbWork = pathWork();
    gNomeDbIndici = QStringLiteral("IndiciDV.mdb");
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
          &gPathTesti, &gPathFogli, &gPathImpExp, &gPathDbDati, &gPathDbVisite, &gPathDbWork,
          &gImpostazioneTesti, &gImpostazioneFogli, &gImpostazioneTemp, &gImpostazioneImpExp})
        p->clear();
    gFinanziaria.clear();
    gSuffissoSoc.clear();
    gTabMovimenti.clear();
    gNomeDbDati = gNomeDbVisite = gNomeDbIndici = gNomeDbWork = QString();
    gMessaggio.clear();
    gRisposta = 0;
}

} // namespace testsupport
