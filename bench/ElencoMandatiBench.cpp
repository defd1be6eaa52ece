// The mandate list's three queries on the heavy book's mandates (2,000 clients with 10 mandates
// each, seed 42; one year of history, since the list reads no movements): a two-character code
// prefix (every code of the book begins "10"), one client in turn, and the co-held mandates. Each
// runs against its floor: the same statement stepped through bare SQLite, its columns read into
// strings as any caller must.
#include "ApriLibro.h"
#include "mandates/engine/ElencoMandati.h"
#include "platform/dao/Dao.h"
#include "tools/lib/Installazione.h"
#include "tools/lib/Libro.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

using namespace nivaro;

namespace
{

// Times three searches over mandates through the engine and again as bare SQLite, in pairs that
// share one generated book. The book is built in a temporary directory the first time libro() is
// called, which each benchmark does before its timed loop, and it stays open until the program
// ends. The engine side calls CercaMandati or MandatiCointestati; the bare side prepares one
// statement and hands it to Leggi on each pass. Both add up the rows they get and report the
// average per iteration beside the time.
class Libro
{
  public:
    Libro()
    {
        tools::OpzioniLibro o = tools::opzioniLibroPesante(42);
        o.anni = 1;
        o.anniPianoMensile = 0;
        const auto p = tools::creaLibroGrande(tools::cartellaSchemaPredefinita(), m_dir.path(), o);
        bench::apriDaiDati(m_ws, p);
        clienti = o.clienti;
    }
    dao::Workspace &ws() { return m_ws; }
    int clienti = 0;
    // 7919 shares no factor with 2,000, so the turn reaches all the clients before it repeats one,
    // in scattered order: i = 0, 1, 2 gives clients 1, 1920 and 1839. The LL keeps the product in
    // 64 bits.
    std::int32_t clienteDiTurno(long long i) const { return std::int32_t(1 + (i * 7919LL) % clienti); }

  private:
    // Declared before m_ws and so destroyed after it: the workspace goes first, then the directory
    // that holds its files.
    QTemporaryDir m_dir;
    dao::Workspace m_ws;
};

Libro &libro()
{
    static std::unique_ptr<Libro> l = std::make_unique<Libro>();
    return *l;
}

// Stops at WHERE so that each bare statement can append its own condition. The LEFT JOINs keep a
// row whose code has no match in Clienti, with a NULL name. Its seven columns are the 7 passed to
// Leggi.
constexpr const char *kElenco = "SELECT co.CoMandato, co.CoCliente, co.CoIntestato, m.ManProdotto, "
                                "m.ManScadenza, c1.CliRagsoc, c2.CliRagsoc "
                                "FROM Cointestatari co INNER JOIN Mandati m ON co.CoMandato = m.ManMandato "
                                "LEFT JOIN Clienti c1 ON c1.CliCodice = co.CoCliente LEFT JOIN Clienti c2 ON "
                                "c2.CliCodice = co.CoIntestato "
                                "WHERE ";

// Steps the statement and reads its columns as the engine's rows need them.
long long Leggi(sqlite3_stmt *s, int colonne)
{
    long long righe = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        ++righe;
        for (int k = 0; k < colonne; ++k) {
            // Text pays for building a QString; the other types are read as double, where a NULL
            // comes out as 0.0.
            if (sqlite3_column_type(s, k) == SQLITE_TEXT)
                benchmark::DoNotOptimize(QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(s, k)), sqlite3_column_bytes(s, k)));
            else
                benchmark::DoNotOptimize(sqlite3_column_double(s, k));
        }
    }
    // Rewinds the statement and keeps its bound values. Without it SQLite would refuse the
    // caller's next bind with SQLITE_MISUSE.
    sqlite3_reset(s);
    return righe;
}

void BM_ElencoPrefisso(benchmark::State &state)
{
    const dao::Database db = libro().ws().dati();
    long long righe = 0;
    for (auto _ : state) {
        const auto r = CercaMandati(db, {QStringLiteral("10"), 0, {}});
        righe += static_cast<long long>(r.size());
        benchmark::DoNotOptimize(r);
    }
    state.counters["righe"] = benchmark::Counter(double(righe), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ElencoPrefisso)->Unit(benchmark::kMillisecond);

void BM_PrefissoSQLite(benchmark::State &state)
{
    sqlite3_stmt *s = nullptr;
    // Prepared once, outside the loop, so the floor does not include compiling the SQL.
    sqlite3_prepare_v2(libro().ws().handle(),
                       (std::string(kElenco) + "co.CoMandato LIKE ?1 ESCAPE '\\'").c_str(), -1, &s, nullptr);
    long long righe = 0;
    for (auto _ : state) {
        sqlite3_bind_text(s, 1, "10%", -1, SQLITE_STATIC);
        righe += Leggi(s, 7);
    }
    sqlite3_finalize(s);
    state.counters["righe"] = benchmark::Counter(double(righe), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PrefissoSQLite)->Unit(benchmark::kMillisecond);

void BM_ElencoCliente(benchmark::State &state)
{
    const dao::Database db = libro().ws().dati();
    long long i = 0, righe = 0;
    for (auto _ : state) {
        // i starts from 0 here and in BM_ClienteSQLite, so both walk the same sequence of clients.
        const auto r = CercaMandati(db, {{}, libro().clienteDiTurno(i++), {}});
        righe += static_cast<long long>(r.size());
        benchmark::DoNotOptimize(r);
    }
    state.counters["righe"] = benchmark::Counter(double(righe), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ElencoCliente)->Unit(benchmark::kMicrosecond);

void BM_ClienteSQLite(benchmark::State &state)
{
    sqlite3_stmt *s = nullptr;
    // ?1 stands in both conditions, so a single bind per pass covers the client in either column.
    sqlite3_prepare_v2(libro().ws().handle(),
                       (std::string(kElenco) + "(co.CoCliente = ?1 OR co.CoIntestato = ?1)").c_str(), -1, &s,
                       nullptr);
    long long i = 0, righe = 0;
    for (auto _ : state) {
        sqlite3_bind_int64(s, 1, libro().clienteDiTurno(i++));
        righe += Leggi(s, 7);
    }
    sqlite3_finalize(s);
    state.counters["righe"] = benchmark::Counter(double(righe), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ClienteSQLite)->Unit(benchmark::kMicrosecond);

void BM_Cointestati(benchmark::State &state)
{
    const dao::Database db = libro().ws().dati();
    long long righe = 0;
    for (auto _ : state) {
        const auto r = MandatiCointestati(db);
        righe += static_cast<long long>(r.size());
        benchmark::DoNotOptimize(r);
    }
    state.counters["mandati"] = benchmark::Counter(double(righe), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Cointestati)->Unit(benchmark::kMillisecond);

void BM_CointestatiSQLite(benchmark::State &state)
{
    sqlite3_stmt *s = nullptr;
    // The subquery keeps the mandates with more than one row in Cointestatari, and the outer query
    // returns all their rows: a mandate with two holders counts 2 in righe, one with a single
    // holder counts nothing.
    sqlite3_prepare_v2(libro().ws().handle(),
                       "SELECT co.CoMandato, co.CoCliente, c.CliRagsoc FROM Cointestatari co "
                       "LEFT JOIN Clienti c ON c.CliCodice = co.CoCliente WHERE co.CoMandato IN "
                       "(SELECT CoMandato FROM Cointestatari GROUP BY CoMandato HAVING Count(*) > 1) "
                       "ORDER BY co.CoMandato, co.CoCliente",
                       -1, &s, nullptr);
    long long righe = 0;
    for (auto _ : state)
        righe += Leggi(s, 3);
    sqlite3_finalize(s);
    state.counters["righe"] = benchmark::Counter(double(righe), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CointestatiSQLite)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
