#pragma once
// A minimal installation in a temporary folder: the main INI file beside the program, the base
// folder it names, the settings store in the folder's configuration area, no current client, and
// the closing steps and the program end recorded instead of run.
#include "common/Globali.h"
#include "common/Processo.h"
#include "data/GlobaliDati.h"
#include "platform/shell/System.h"
#include "support/IstantaneaGlobali.h"
#include "support/TempDir.h"
#include "ui/ChiudiProgramma.h"

#include <QDir>
#include <cstdint>
#include <vector>

namespace testapp
{

class Installazione
{
  public:
    explicit Installazione(const QByteArray &altreRighe = {})
    {
        m_xdgPrima = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", dir.file(QStringLiteral("config")).toUtf8());
        QDir().mkpath(dir.file(QStringLiteral("base")));
        shell::setProgramFolder(dir.path() + QStringLiteral("/"));
        shell::setProgramName(QStringLiteral("NivaroPP"));
        shell::setUserName(QStringLiteral("rossimario"));
        ini = dir.write(QStringLiteral("NivaroPP.ini"),
                        "[PATH]\nFILE=" + dir.file(QStringLiteral("base")).toUtf8() +
                            "\n[BASE]\nOPERATORE=op1\n" + altreRighe);
        nivaro::gPathIni = ini;
        nivaro::gPathIniSvr = ini;
        m_finePrima = nivaro::ImpostaFineProcesso([this](int codice) { uscite.push_back(codice); });
        m_chiusuraPrima = nivaro::Chiusura();
        nivaro::Chiusura() = {[this] { passi.push_back(QStringLiteral("stampa")); },
                              [this] { passi.push_back(QStringLiteral("database")); }};
        nivaro::gCodCliente = 0;
    }
    ~Installazione()
    {
        nivaro::ImpostaFineProcesso(std::move(m_finePrima));
        nivaro::Chiusura() = std::move(m_chiusuraPrima);
        nivaro::gCodCliente = 0;
        shell::setProgramFolder({});
        shell::setProgramName({});
        shell::setUserName({});
        if (m_xdgPrima.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_xdgPrima);
        nivaro::gPathIni.clear();
        nivaro::gPathIniSvr.clear();
    }

    QString impostazione(const QString &chiave) const
    {
        return shell::getSetting(QStringLiteral("NivaroPP"), QStringLiteral("Setting"), chiave);
    }

    // First built and last gone: every process-wide value comes back as it was.
    testsupport::IstantaneaGlobali globali;
    testsupport::TempDir dir;
    QString ini;
    std::vector<int> uscite;    // each end of the process
    std::vector<QString> passi; // the closing steps, in order

  private:
    QByteArray m_xdgPrima;
    nivaro::FineProcesso m_finePrima;
    nivaro::PassiChiusura m_chiusuraPrima;
};

} // namespace testapp
