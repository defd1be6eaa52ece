#pragma once
// The workspace's guard over shared rows: inside a write transaction it refuses to change or delete
// a row of a guarded table that the transaction did not read again first, and to insert a row
// under a parent (a client, a mandate...) that the transaction did not find still there. The
// refusal is a dao::Error (err::UncheckedWrite) naming the table and the record; the transaction
// it happened in can then only be undone, so nothing of it is written.
//
// What the transaction read again is told by those who read it (rigaControllata,
// chiaveControllata); a row the transaction itself inserted counts as read. Writes made outside
// any transaction are not watched. A job that reads and writes its rows at once (a bulk job, or
// rows no other operator can reach) says so with a ScritturaDichiarata, by a name its list knows.
#include "platform/dao/Types.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace dao
{

class Database;
class Workspace;
namespace detail
{
struct StatoGuardia;
}

// A child table's column that holds the key of a parent table's row.
struct Genitore {
    QString figlio;
    QString colonnaFiglio;
    QString tabella;
    QString colonna;
};

struct RegoleGuardia {
    QStringList tabelle; // rows that are changed or deleted only once read again
    std::vector<Genitore> genitori;
};

// Turns the guard on for the workspace's connection with these rules (empty rules: off). It stays
// on until the workspace closes or rules are set again.
void impostaGuardia(Workspace &ws, const RegoleGuardia &regole);
bool guardiaAttiva(const Workspace &ws);

// The open write transaction read again the row `rowid` of `tabella`, with these columns and
// values (a parent's key among them then counts as checked too). Nothing outside a transaction.
void rigaControllata(const Database &db, const QString &tabella, long long rowid,
                     const QStringList &colonne = {}, const std::vector<Value> &valori = {});
// The open write transaction found a row of `tabella` whose `colonna` holds `valore`.
void chiaveControllata(const Database &db, const QString &tabella, const QString &colonna,
                       const Value &valore);

// While it lives, the guard of the handle's workspace lets writes through: a bulk job in its own
// transaction, or rows no other operator can meet. `nome` is the job's name in its list.
class ScritturaDichiarata
{
  public:
    ScritturaDichiarata(const Database &db, const char *nome);
    ~ScritturaDichiarata();
    ScritturaDichiarata(const ScritturaDichiarata &) = delete;
    ScritturaDichiarata &operator=(const ScritturaDichiarata &) = delete;
    const char *nome() const { return m_nome; }

  private:
    std::shared_ptr<detail::StatoGuardia> m_guardia;
    const char *m_nome;
};

} // namespace dao
