#pragma once
// A test installation in a temporary folder: the program folder, the settings store in the folder's
// configuration area ("config/"), and, unless asked otherwise, the main INI file beside the program
// naming the base folder ("base/") and operator "op1", no current client, and the closing steps and
// the program end recorded instead of run. Every process-wide value comes back as it was.
#include "common/Globali.h"
#include "common/Processo.h"
#include "data/GlobaliDati.h"
#include "platform/shell/System.h"
#include "support/IstantaneaGlobali.h"
#include "support/TempDir.h"
#include "ui/ChiudiProgramma.h"

#include <QString>
#include <vector>

namespace testsupport
{

struct OpzioniInstallazione {
    QString cartellaProgramma; // under the temporary folder, "" or ending "/"
    QString nomeProgramma = QStringLiteral("NivaroPP");
    QString utente = QStringLiteral("rossimario"); // the system user; empty leaves it unset
    bool iniPrincipale = true;                     // writes "<nomeProgramma>.ini"
    QByteArray altreRighe;                         // appended to the main INI file
    bool azzeraImpostazioni = false;               // clears the settings before and after
    bool registraFine = true;                      // records the closing steps and the end

    // Only the folders, the program "Nivaro" in "prog/", no INI and every setting cleared: for the
    // tests of the start-up reading the settings from scratch.
    static OpzioniInstallazione vuota()
    {
        return {.cartellaProgramma = QStringLiteral("prog/"),
                .nomeProgramma = QStringLiteral("Nivaro"),
                .utente = {},
                .iniPrincipale = false,
                .altreRighe = {},
                .azzeraImpostazioni = true,
                .registraFine = false};
    }
};

class Installazione
{
  public:
    explicit Installazione(OpzioniInstallazione opzioni = {});
    // The ready installation with extra lines in its main INI file.
    explicit Installazione(const QByteArray &altreRighe);
    ~Installazione();
    Installazione(const Installazione &) = delete;
    Installazione &operator=(const Installazione &) = delete;

    QString cartella() const { return dir.path() + QLatin1Char('/'); }
    QString programma() const { return cartella() + m_opzioni.cartellaProgramma; }
    QString configurazione() const { return cartella() + QStringLiteral("config/"); }
    // Writes a file under the temporary folder (folders created) and returns its path.
    QString scrivi(const QString &relativo, const QByteArray &testo) const
    {
        return dir.write(relativo, testo);
    }
    // A value of the settings store's "Setting" section.
    QString impostazione(const QString &chiave) const;

    // First built and last gone: every process-wide value comes back as it was.
    IstantaneaGlobali globali;
    TempDir dir;
    QString ini;                // the main INI file, when written
    std::vector<int> uscite;    // each end of the process
    std::vector<QString> passi; // the closing steps, in order

  private:
    OpzioniInstallazione m_opzioni;
    QByteArray m_xdgPrima;
    bool m_aveaXdg;
    nivaro::FineProcesso m_finePrima;
    nivaro::PassiChiusura m_chiusuraPrima;
};

// Clears the process-wide settings the start-up fills.
void azzeraImpostazioni();

} // namespace testsupport
