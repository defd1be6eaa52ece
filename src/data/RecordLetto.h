#pragma once
// A stored record as a screen read it, kept until the screen saves: the save's transaction (which
// holds the book's write lock) reads the record again and compares it whole with what was read, so
// that a change or a deletion another operator made meanwhile is never written over, undone or
// brought back unseen. Every screen that saves a record it loaded asks here.
#include "platform/dao/Dao.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace nivaro
{

class RecordLetto
{
  public:
    // What the save finds against what was read.
    enum class Stato {
        Invariato, // as read (or nothing was read: nothing to compare)
        Cambiato,  // other values, or rows found where none were read
        Cancellato // rows were read and none is there now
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

    // Reads the record again and compares; inside the save's transaction.
    Controllo controlla(const dao::Database &db) const;

  private:
    std::vector<std::vector<dao::Value>> rileggi(const dao::Database &db) const;

    QString m_tabella;
    QStringList m_colonne;
    std::vector<dao::Value> m_chiave;
    std::vector<std::vector<dao::Value>> m_righe;
};

struct RecordLetto::Controllo {
    Stato stato = Stato::Invariato;
    // The record as met: what an overwrite the user confirms is compared against next time.
    RecordLetto attuale;
};

// Whether two rows of one table hold the same values: the comparison every save's check makes.
bool StessaRiga(const std::vector<dao::Value> &a, const std::vector<dao::Value> &b);

// Whether `tabella` still has a row whose `colonna` holds `valore`: a mandate or a client a save
// writes under may have been deleted by another operator.
bool RigaEsiste(const dao::Database &db, const QString &tabella, const QString &colonna,
                const dao::Value &valore);

} // namespace nivaro
