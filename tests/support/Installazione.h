#pragma once
// A test installation in a temporary folder: the program folder, the settings store in the folder's
// configuration area ("config/"), and, unless asked otherwise, the main INI file beside the program
// naming the base folder ("base/") and operator "op1", no current client, and the closing steps and
// the program end recorded instead of run. Every process-wide value comes back as it was.
#include "common/Globali.h"
#include "common/Processo.h"
#include "data/GlobaliDati.h"
#include "platform/dao/Dao.h"
#include "platform/shell/System.h"
#include "support/IstantaneaGlobali.h"
#include "support/TempDir.h"
#include "ui/ChiudiProgramma.h"

#include <QString>
#include <memory>
#include <optional>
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
    bool programma = true;    // points the program folder, its name and the settings store here
    bool istantanea = true;   // puts every process-wide value back at the end
    bool database = false;    // creates and opens the four databases of operator "PROVA"
    bool altriUtenti = false; // made under a folder every user may cross (cases run as another user)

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

    // Only the four databases, nothing of the program touched: for the tests of the data layer
    // and the engines.
    static OpzioniInstallazione soloDatabase()
    {
        return {.cartellaProgramma = {},
                .nomeProgramma = QStringLiteral("NivaroPP"),
                .utente = {},
                .iniPrincipale = false,
                .altreRighe = {},
                .azzeraImpostazioni = false,
                .registraFine = false,
                .programma = false,
                .istantanea = false,
                .database = true};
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

    // The databases: operational and visits in the operator's folder under the base folder, the
    // shared indices file directly in the base folder, the work database in the operator's work
    // folder, opened together in one workspace of the fixture's own.
    QString operatore() const { return QStringLiteral("PROVA"); }
    QString pathBase() const; // ends with "/"
    QString pathDati() const;
    QString pathVisite() const;
    QString pathIndici() const;
    QString pathWork() const;
    dao::Workspace &workspace() { return *m_ws; }
    dao::Database dati() const { return m_ws->dati(); }
    dao::Database work() const { return m_ws->work(); }
    dao::Database visite() const { return m_ws->visite(); }
    dao::Database indici() const { return m_ws->indici(); }
    // Runs one statement through the work handle (every table is reachable from it).
    void esegui(const QString &sql, const dao::Params &params = {}) const;
    // Closes the fixture's workspace, e.g. before the program's own opening takes the files.
    void chiudi();
    void riapri();
    bool aperto() const { return m_ws && m_ws->isOpen(); }
    // Points the process-wide paths (gPathBase, gPathDbDati, gPathDbVisite, gPathDbWork,
    // gNomeDbIndici, gOperatore) at the databases.
    void impostaPercorsiGlobali() const;
    // When the installation closes, its book is checked for rows that name a client or a mandate
    // deleted meanwhile (ControlloOrfani.h): any fails the test. A test that plants such rows on
    // purpose, to show another fault, says so here, with why.
    void ammettiOrfani(const char *perche) { m_orfaniAmmessi = perche; }

  private:
    // First built and last gone.
    std::optional<IstantaneaGlobali> m_globali;

  public:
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
    std::unique_ptr<dao::Workspace> m_ws;
    const char *m_orfaniAmmessi = nullptr;
};

// Clears the process-wide settings the start-up fills.
void azzeraImpostazioni();

} // namespace testsupport
