#pragma once
// The staging part of a report routine: empty the staging tables the report reads, open them,
// fill them in one transaction. The step that failed names the message the screen shows.
#include "platform/dao/Dao.h"

#include <QStringList>
#include <functional>
#include <map>

namespace nivaro
{

// The staging tables open for writing while a routine fills them.
class TemporaneiStampa
{
  public:
    explicit TemporaneiStampa(dao::Database db) : m_db(std::move(db)) {}
    const dao::Database &db() const { return m_db; }
    // The table recordset of a staging table the routine named; ItemNotFound otherwise.
    dao::Recordset &operator[](const QString &tabella);
    void apri(const QString &tabella);
    void chiudi();

  private:
    dao::Database m_db;
    std::map<QString, dao::Recordset> m_rs; // by upper-case name
};

enum class ModoRiempimento {
    Recordset, // empty (1), open (2), fill and commit (3)
    Sql,       // empty (1), fill by SQL statements in the transaction (2)
};

// The number of a vb::Error a fill raises to refuse the work (the client is not the one read): its
// text is what the user is told, in place of the step's message.
inline constexpr int kRiempimentoRifiutato = 30208;

struct EsitoTemporanei {
    int passo = 0; // the step that failed; 0 when all went well
    QString errore;
    int numero = 0; // the failure's error number
    bool riuscito() const { return passo == 0; }
};

// The tables are names from the routine's own fixed list; the filling runs inside one
// transaction of the workspace, rolled back when anything fails.
// `copia`, when given, runs right after the emptying and outside the transaction: a copy the
// report reads beside the staging tables; its failure is the emptying's (step 1).
EsitoTemporanei PreparaTemporanei(dao::Workspace &ws, const dao::Database &work, const QStringList &tabelle,
                                  const std::function<void(TemporaneiStampa &)> &riempi,
                                  ModoRiempimento modo = ModoRiempimento::Recordset,
                                  const std::function<void(const dao::Database &)> &copia = {});

// "ERRORE n: …" of a failed step; "" for a step that has no message.
QString MessaggioTemporanei(int passo, ModoRiempimento modo);

} // namespace nivaro
