#pragma once
// A program folder and a configuration folder in a temporary folder, the program named "Nivaro"
// (product "NivaroPP"), and the process-wide settings cleared, for the start-up and settings
// tests. Restores the real folders at the end.
#include "support/IstantaneaGlobali.h"
#include "support/TempDir.h"

#include <QString>

namespace provaapp
{

class InstallazioneProva
{
  public:
    InstallazioneProva();
    ~InstallazioneProva();

    QString cartella() const { return m_dir.path() + QLatin1Char('/'); }
    QString programma() const { return cartella() + QStringLiteral("prog/"); }
    QString configurazione() const { return cartella() + QStringLiteral("config/"); }
    // Writes a file under the temporary folder (folders created) and returns its path.
    QString scrivi(const QString &relativo, const QByteArray &testo) const
    {
        return m_dir.write(relativo, testo);
    }

  private:
    testsupport::IstantaneaGlobali m_globali;
    testsupport::TempDir m_dir;
    QByteArray m_xdg;
    bool m_aveaXdg;
};

void azzeraImpostazioni();

} // namespace provaapp
