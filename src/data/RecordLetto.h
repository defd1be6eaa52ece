#pragma once
// A stored record as a screen read it, kept until the screen saves: the save's transaction (which
// holds the book's write lock) reads the record again and compares it whole with what was read,
// the rows' identities too (platform/dao/Identita.h: a row deleted and created again under the
// same key is another row, whatever it holds), so that a change or a deletion another operator
// made meanwhile is never written over, undone or brought back unseen. Every screen that saves a
// record it loaded asks here.
#include "platform/dao/Dao.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace nivaro
{

class RecordLetto
{
  public:
    // What the save finds against what was read.
    enum class Stato {
        Invariato, // as read (or nothing was read: nothing to compare)
        Cambiato,  // other values, or rows found where none were read, or other rows among those read
        Cancellato // rows were read and none of them is there now
    };
    struct Controllo;

    RecordLetto() = default;
    // The rows of `tabella` whose `colonne` hold `chiave`, every column (table names and columns
    // come from code, values are bound).
    static RecordLetto leggi(const dao::Database &db, const QString &tabella, const QStringList &colonne,
                             std::vector<dao::Value> chiave);
    // The record of a key being inserted, read as missing: its save expects to find no row.
    static RecordLetto mancante(const QString &tabella, const QStringList &colonne,
                                std::vector<dao::Value> chiave);

    bool letto() const { return !m_tabella.isEmpty(); }
    bool trovato() const { return !m_righe.empty(); }
    // The identity of the row read (the first, for several): 0 when none was.
    long long identita() const { return m_identita.empty() ? 0 : m_identita.front(); }
    // What the (first) row read held in `colonna`; Null when no row was read.
    dao::Value valore(const QString &colonna) const;

    // Reads the record again and compares; inside the save's transaction. Only a record found as
    // read counts as read for the guard over shared rows (platform/dao/Guardia.h): its rows are
    // told to it by a statement that compares every column with the row read, so that the save
    // may write them; a record changed or gone is not, and a write to it is refused.
    Controllo controlla(const dao::Database &db) const;

  private:
    std::vector<std::vector<dao::Value>> rileggi(const dao::Database &db, QStringList *nomi = nullptr) const;
    std::vector<long long> identitaOra(const dao::Database &db) const;
    QString tabellaBase() const;
    void segnaComeLetto(const dao::Database &db, const QStringList &nomi) const;
    // The rows by their rowid, and whether every difference between the rows read and `ora` is
    // what this process itself last wrote (platform/dao/ScrittureProprie.h).
    using RigheConRowid = std::vector<std::pair<long long, std::vector<dao::Value>>>;
    RigheConRowid righeConRowid(const dao::Database &db) const;
    bool cambioProprio(const dao::Database &db, const RigheConRowid &ora) const;

    QString m_tabella;
    QStringList m_colonne;
    QStringList m_nomi; // the columns of the rows read, in their order
    std::vector<dao::Value> m_chiave;
    std::vector<std::vector<dao::Value>> m_righe;
    RigheConRowid m_conRowid;
    std::vector<long long> m_identita; // sorted
};

struct RecordLetto::Controllo {
    Stato stato = Stato::Invariato;
    // The record as met: what an overwrite the user confirms is compared against next time.
    RecordLetto attuale;
    // Changed or gone only by this process's own committed writes (the user's own change, made
    // through another screen or route): never another operator's.
    bool proprio = false;
    // Gone, and other rows stand under the key (made since): they are not the rows read, and
    // nothing done to the record may reach them.
    bool sostituito = false;
};

// How one row read stands against the row under its key now, both known by their identities (0:
// none): a row of another identity is not the row read, whatever it holds, but its successor
// after a deletion. Only the very row read, changed, is Cambiato: the one case a save may offer
// to write over.
RecordLetto::Stato StatoRigaLetta(long long identitaLetta, long long identitaOra, bool stessiValori);

// Whether the rows of `tabella` in which what a screen read and what it meets now differ (each by
// its identity: a row read and changed or gone, a row met and not read) are all as this process
// itself last left them (platform/dao/ScrittureProprie.h): the change is then the user's own,
// through another screen, and no other operator is named for it.
bool DifferenzaPropria(const dao::Database &db, const QString &tabella,
                       const std::vector<long long> &diverse);

// How a save names a code missing now (a product typed): " E' STATO CANCELLATO" when its look-up
// had found its row `identita` of `tabella`, with another operator named unless this process
// removed that row; " INESISTENTE" when the look-up never found it (0).
QString CancellatoOInesistente(const dao::Database &db, const QString &tabella, long long identita);

// Whether two rows of one table hold the same values: the comparison every save's check makes.
bool StessaRiga(const std::vector<dao::Value> &a, const std::vector<dao::Value> &b);

// The identity of the row of `tabella` whose `colonna` holds `valore`, as a screen loads the row a
// save will write under (a client, a mandate, a product): 0 when there is none.
long long IdentitaRiga(const dao::Database &db, const QString &tabella, const QString &colonna,
                       const dao::Value &valore);
// The identity of client `codice`'s row as it is now (0: none, or no client code), taken by a
// screen as it shows the client: what a save under him is written under.
long long IdentitaCliente(const dao::Database &db, std::int32_t codice);

// Whether `tabella` still has the row the screen loaded, `identita` (IdentitaRiga, or the
// identity of a RecordLetto), under `valore` in `colonna`: a mandate or a client a save writes
// under may have been deleted by another operator, and its code given to another row. Found
// inside the save's transaction, the key counts as found for the rows the save writes under it;
// the row itself is not read again (nothing of it is compared), so the save may not change it.
bool RigaEsiste(const dao::Database &db, const QString &tabella, const QString &colonna,
                const dao::Value &valore, long long identita);

// Whether `tabella` has a row whose `colonna` holds `valore`, whichever row: for a write whose
// parent no screen loaded (a code typed and written at once, a bulk job that reads its parents in
// its own transaction). The key then counts as found for the rows written under it; `dichiarazione`
// names this find in the list of such finds (data/ScrittureTabelle.h: GenitoriPerCodice), which
// says why the code alone is enough.
bool RigaEsistePerCodice(const dao::Database &db, const QString &tabella, const QString &colonna,
                         const dao::Value &valore, const char *dichiarazione);

// A condition for the WHERE of the statement that reads a shared row again in a save's
// transaction: true for a row of `tabella` whose `colonne` hold the values the user saw
// (`mostrati`, in order; a Null as Null; a text in its case too, as the user read it), and only
// such a row is told to the guard over shared
// rows as read. A row changed since is not met, and the save may not write it. `chiavi` are
// columns of the row that other rows hang on (a client's code): found, they count as checked for
// the rows the save writes under it, but only where the comparison includes the row's identity,
// "rowid" among `colonne` with the identity the screen read (RecordLetto::identita, IdentitaRiga):
// a row deleted and made again with the same values is another row, and what is written under
// it would go under the new one. `chiavi` without that identity are refused (dao::Error).
// There is no registration without a comparison: `colonne` may not be empty.
struct CondizioneLetta {
    QString sql;
    dao::Params parametri;
};
CondizioneLetta ComeMostrata(const QString &tabella, const QStringList &colonne,
                             const std::vector<dao::Value> &mostrati, const QStringList &chiavi = {});

// Whether `tabella` has a row whose `chiave` columns hold `valori` and whose `colonne` hold the
// values the user saw, read again in the save's transaction through ComeMostrata: true when one
// was met, and the save may then write it. Its `chiave` counts as found for rows written under it
// only when `colonne` include "rowid" (the row the screen read, not any row with its values);
// a save that read no row (a code typed, a form built by its caller) finds its parent apart.
bool RigaComeMostrata(const dao::Database &db, const QString &tabella, const QStringList &chiave,
                      const std::vector<dao::Value> &valori, const QStringList &colonne,
                      const std::vector<dao::Value> &mostrati);

} // namespace nivaro
