#pragma once
// The workspace's guard over shared rows: inside a write transaction it refuses to change or delete
// a row of a guarded table that the transaction did not read again first, and to insert a row
// under a parent (a client, a mandate...), or move a row under another one, that the transaction
// did not find still there as the row it was: by its identity (its rowid, never given twice:
// platform/dao/Identita.h), since a code may have been given meanwhile to a row created again. The
// refusal is a dao::Error (err::UncheckedWrite) naming the table and the record; the transaction
// it happened in can then only be undone, so nothing of it is written.
//
// What the transaction read again is told by the statements that read it (dao_riga_letta,
// dao_chiave_letta below); a row the transaction itself inserted counts as read. Writes made outside
// any transaction are not watched. A job that reads and writes its rows at once (a bulk job, or
// rows no other operator can reach) says so with a ScritturaDichiarata, by a name its list knows.
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace dao
{

class Workspace;

// A child table's column that holds the key of a parent table's row.
struct Genitore {
    QString figlio;
    QString colonnaFiglio;
    QString tabella;
    QString colonna;
};

// A column that holds a code of another table (a causal, a currency, a product...), beside the
// table and column that own those codes and the message of the box the code is typed in.
struct Riferimento {
    QString tabella;
    QString colonna;
    QString proprietario;
    QString colonnaProprietario;
    QString messaggio;
    // A code the program takes as its own without looking (the euro code), when given.
    std::function<bool(const QString &codice)> proprio;
};

struct RegoleGuardia {
    QStringList tabelle; // rows that are changed or deleted only once read again
    std::vector<Genitore> genitori;
    // Every write in a transaction that stores in one of these columns a code the row did not hold
    // (a new row's, or a changed one) has that code looked up in the same transaction, just before
    // it is committed: a code its table does not hold refuses the whole transaction with the box's
    // message (err::CodiceInesistente), whatever route the write took. A blank code (empty, Null,
    // 0) is a box left empty; a code some row of the book held when the transaction changed or
    // deleted it is the book's own (a row written again) and is not looked up. A declared write
    // (ScritturaDichiarata: a bulk job over stored rows) stores no code the user typed.
    std::vector<Riferimento> riferimenti;
};

// Turns the guard on for the workspace's connection with these rules (empty rules: off). It stays
// on until the workspace closes or rules are set again.
void impostaGuardia(Workspace &ws, const RegoleGuardia &regole);
bool guardiaAttiva(const Workspace &ws);

// What the open write transaction read again is told in the SQL that reads it, so that it is
// the rows the statement met, whatever handle ran it (nothing is kept outside a transaction):
//   dao_riga_letta('Tabella', rowid)  the row was read again: the write may change or delete it.
//       Nothing hangs on it by this alone (a statement that compared values only meets a row
//       made again with the same values as well): it names no key, and one named is an error;
//   dao_genitore_letto('Tabella', rowid, 'Colonna', Colonna)  the parent the screen loaded was
//       found, its identity compared in the statement (WHERE ... AND rowid = ?): its key counts
//       as found, for rows written under it; with this alone the row itself is not read again
//       (nothing of it is compared), so the write may not change it;
//   dao_chiave_letta('Tabella', 'Colonna', Colonna, 'Dichiarazione')  a row with that key was
//       found, whichever: a parent found so counts only where the find names its declaration, a
//       write whose parent no screen loaded (the list of those finds says why); without it, or
//       with a blank one, it counts for nothing.
// All give 1, and are there on every connection, with the guard on or off.

// While it lives, the guard lets writes through: a bulk job in its own transaction, or rows no
// other operator can meet. `nome` is the job's name in its list. The rows it writes under a
// parent still need the parent found.
class ScritturaDichiarata
{
  public:
    explicit ScritturaDichiarata(const char *nome);
    ~ScritturaDichiarata();
    ScritturaDichiarata(const ScritturaDichiarata &) = delete;
    ScritturaDichiarata &operator=(const ScritturaDichiarata &) = delete;
    const char *nome() const { return m_nome; }

  private:
    const char *m_nome;
};

namespace err
{
// A write to a shared row its transaction did not read again first, or under a parent row it did
// not find still there: another user may have changed or removed it.
constexpr int UncheckedWrite = 3197;
// A code written in a column of RegoleGuardia::riferimenti that its table does not hold: the
// message is the box's.
constexpr int CodiceInesistente = 3198;
} // namespace err

} // namespace dao
