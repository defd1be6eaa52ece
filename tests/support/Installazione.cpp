#include "support/Installazione.h"

#include "common/Globali.h"
#include "data/GlobaliDati.h"
#include "platform/shell/System.h"

#include <QDir>

namespace testsupport
{

using namespace nivaro;

Installazione::Installazione(OpzioniInstallazione opzioni)
    : m_opzioni(std::move(opzioni)), m_xdgPrima(qgetenv("XDG_CONFIG_HOME")),
      m_aveaXdg(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
{
    QDir().mkpath(programma());
    QDir().mkpath(configurazione());
    qputenv("XDG_CONFIG_HOME", dir.file(QStringLiteral("config")).toUtf8());
    shell::setProgramFolder(programma());
    shell::setProgramName(m_opzioni.nomeProgramma);
    if (!m_opzioni.utente.isEmpty()) shell::setUserName(m_opzioni.utente);
    if (m_opzioni.azzeraImpostazioni) azzeraImpostazioni();
    if (m_opzioni.iniPrincipale) {
        QDir().mkpath(dir.file(QStringLiteral("base")));
        ini = dir.write(m_opzioni.cartellaProgramma + m_opzioni.nomeProgramma + QStringLiteral(".ini"),
                        "[PATH]\nFILE=" + dir.file(QStringLiteral("base")).toUtf8() +
                            "\n[BASE]\nOPERATORE=op1\n" + m_opzioni.altreRighe);
        gPathIni = ini;
        gPathIniSvr = ini;
    }
    if (m_opzioni.registraFine) {
        m_finePrima = ImpostaFineProcesso([this](int codice) { uscite.push_back(codice); });
        m_chiusuraPrima = Chiusura();
        Chiusura() = {[this] { passi.push_back(QStringLiteral("stampa")); },
                      [this] { passi.push_back(QStringLiteral("database")); }};
        gCodCliente = 0;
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
    shell::setProgramFolder({});
    shell::setProgramName({});
    if (!m_opzioni.utente.isEmpty()) shell::setUserName({});
    if (m_aveaXdg)
        qputenv("XDG_CONFIG_HOME", m_xdgPrima);
    else
        qunsetenv("XDG_CONFIG_HOME");
    if (m_opzioni.iniPrincipale) {
        gPathIni.clear();
        gPathIniSvr.clear();
    }
    if (m_opzioni.azzeraImpostazioni) azzeraImpostazioni();
}

QString Installazione::impostazione(const QString &chiave) const
{
    return shell::getSetting(m_opzioni.nomeProgramma, QStringLiteral("Setting"), chiave);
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

} // namespace testsupport
