// The movements between two visits on the heavy book (seed 42), for a client who reaches 10,000
// movements: his own ten mandates, the mandates of further clients he co-holds and those of further
// clients whose holder rows link him. The extract (MovCliInd emptied, both copies, one write) runs
// against one bare DELETE and INSERT … SELECT of the same rows in one transaction; the ratio of the
// two says what the extract costs beyond the copy itself.
#include "ApriLibro.h"
#include "movements/engine/MovimentiTraVisite.h"
#include "platform/dao/Dao.h"
#include "tools/lib/Installazione.h"
#include "tools/lib/Libro.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <stdexcept>
#include <string>

using namespace nivaro;

namespace
{

constexpr long long kMovimenti = 10000;
constexpr long long kCliente = 1;

void Esegui(sqlite3 *db, const std::string &sql)
{
    char *errore = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &errore) != SQLITE_OK) {
        const std::string testo = errore ? errore : "?";
        sqlite3_free(errore);
        throw std::runtime_error(testo);
    }
}

long long Conta(const dao::Database &db, const QString &sql, const dao::Params &p = {})
{
    dao::Recordset r = db.openRecordset(sql, dao::RecordsetType::Snapshot, p);
    return static_cast<long long>(r.field(0).toDouble());
}

class Libro
{
  public:
    Libro()
    {
        const auto p = tools::creaLibroGrande(tools::cartellaSchemaPredefinita(), m_dir.path(),
                                              tools::opzioniLibroPesante(42));
        bench::apriDaiDati(m_ws, p);
        const bench::LibroInPreparazione libro(m_ws);
        const dao::Database db = m_ws.dati();
        dal = Conta(db, QStringLiteral("SELECT Min(MovData) FROM Movimenti"));
        al = Conta(db, QStringLiteral("SELECT Max(MovData) FROM Movimenti"));
        // Further clients in turn: even ones are co-held by the client, odd ones link him. Mandates he
        // already reaches are left alone, so no movement is reached twice.
        const QString suoi = QStringLiteral(
            "SELECT Count(*) FROM Movimenti WHERE MovMandato IN (SELECT CoMandato FROM Cointestatari "
            "WHERE CoCliente = ? OR CoIntestato = ?)");
        dao::Transaction t(db);
        for (long long altro = kCliente + 1;
             Conta(db, suoi, {dao::Value(kCliente), dao::Value(kCliente)}) < kMovimenti; ++altro) {
            if (altro % 2 == 0)
                db.execute(
                    QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato, "
                                   "CoChiuso) SELECT CoMandato, ?, 0, ' ' FROM Cointestatari WHERE "
                                   "CoCliente = ? AND CoMandato NOT IN (SELECT CoMandato FROM "
                                   "Cointestatari WHERE CoCliente = ? OR CoIntestato = ?)"),
                    {dao::Value(kCliente), dao::Value(altro), dao::Value(kCliente), dao::Value(kCliente)});
            else
                db.execute(
                    QStringLiteral("UPDATE Cointestatari SET CoIntestato = ? WHERE CoCliente = ? AND "
                                   "CoMandato NOT IN (SELECT CoMandato FROM Cointestatari WHERE "
                                   "CoCliente = ? OR CoIntestato = ?)"),
                    {dao::Value(kCliente), dao::Value(altro), dao::Value(kCliente), dao::Value(kCliente)});
        }
        t.commit();
        movimenti = Conta(db, suoi, {dao::Value(kCliente), dao::Value(kCliente)});
    }
    dao::Database work() const { return m_ws.work(); }
    sqlite3 *handle() const { return m_ws.handle(); }
    long long dal = 0;
    long long al = 0;
    long long movimenti = 0;

  private:
    QTemporaryDir m_dir;
    dao::Workspace m_ws;
};

Libro &libro()
{
    static std::unique_ptr<Libro> l = std::make_unique<Libro>();
    return *l;
}

void BM_GeneraElencoMovimenti(benchmark::State &state)
{
    Libro &l = libro();
    long long righe = 0;
    for (auto _ : state)
        righe +=
            movimenti::GeneraElencoMovimenti(l.work(), QStringLiteral("Movimenti"), kCliente, l.dal, l.al)
                .inserted;
    state.counters["righe"] = benchmark::Counter(double(righe), benchmark::Counter::kAvgIterations);
    state.counters["movimenti"] = double(l.movimenti);
}
BENCHMARK(BM_GeneraElencoMovimenti)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_GeneraElencoMovimentiSQLite(benchmark::State &state)
{
    Libro &l = libro();
    const std::string sql =
        "BEGIN; DELETE FROM MovCliInd; INSERT INTO MovCliInd SELECT m.* FROM Movimenti m WHERE "
        "m.MovData BETWEEN " +
        std::to_string(l.dal) + " AND " + std::to_string(l.al) +
        " AND m.MovMandato IN (SELECT CoMandato FROM Cointestatari WHERE CoCliente = " +
        std::to_string(kCliente) + " OR CoIntestato = " + std::to_string(kCliente) + "); COMMIT";
    for (auto _ : state)
        Esegui(l.handle(), sql);
    state.counters["movimenti"] = double(l.movimenti);
}
BENCHMARK(BM_GeneraElencoMovimentiSQLite)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
