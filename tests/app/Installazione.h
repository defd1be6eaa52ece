#pragma once
// A minimal installation in a temporary folder: the main INI file beside the program, the base
// folder it names, the settings store in the folder's configuration area, and the program end
// recorded instead of run.
#include "app/Globali.h"
#include "app/Servizi.h"
#include "platform/shell/System.h"
#include "support/TempDir.h"

#include <QDir>
#include <cstdint>
#include <vector>

namespace testapp {

class Installazione {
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
                        "[PATH]\nFILE=" + dir.file(QStringLiteral("base")).toUtf8() + "\n[BASE]\nOPERATORE=op1\n" +
                            altreRighe);
        nivaro::gPathIni = ini;
        nivaro::gPathIniSvr = ini;
        nivaro::Servizi() = {};
        nivaro::Servizi().terminaProcesso = [this](int codice) { uscite.push_back(codice); };
        nivaro::Servizi().codiceCliente = [this]() -> std::int32_t & { return cliente; };
        nivaro::Servizi().chiudiMotoreStampa = [this] { passi.push_back(QStringLiteral("stampa")); };
        nivaro::Servizi().chiudiDataBase = [this] { passi.push_back(QStringLiteral("database")); };
    }
    ~Installazione()
    {
        nivaro::Servizi() = {};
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

    testsupport::TempDir dir;
    QString ini;
    std::vector<int> uscite;        // each end of the process
    std::vector<QString> passi;     // the closing steps, in order
    std::int32_t cliente = 0;       // the current client's code

private:
    QByteArray m_xdgPrima;
};

}  // namespace testapp
