// The client name search of every name box on the generated book of 10,000 clients (seed 42),
// against its floor: one bare SQLite range query on the name index returning the same rows.
#include "ApriLibro.h"
#include "clients/engine/RicercaNomi.h"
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

constexpr int kClienti = 10000;

class Libro
{
  public:
    Libro()
    {
        tools::OpzioniLibro o;
        o.clienti = kClienti;
        o.seme = 42;
        o.anni = 1; // the search reads clients only
        const auto p = tools::creaLibroGrande(tools::cartellaSchemaPredefinita(), m_dir.path(), o);
        bench::apriDaiDati(m_ws, p);
    }
    dao::Workspace &ws() { return m_ws; }

  private:
    QTemporaryDir m_dir;
    dao::Workspace m_ws;
};

Libro &libro()
{
    static std::unique_ptr<Libro> l = std::make_unique<Libro>();
    return *l;
}

// Prefixes taken in turn: ten clients each ("CLIENTE 0001" .. "CLIENTE 0999").
QString prefisso(long long i)
{
    return QStringLiteral("CLIENTE %1").arg(1 + (i * 7919) % 999, 4, 10, QLatin1Char('0'));
}

void BM_CercaNomi(benchmark::State &state)
{
    dao::Database db = libro().ws().dati();
    long long i = 0, righe = 0;
    for (auto _ : state) {
        const clienti::EsitoRicercaNomi e = clienti::CercaNomi(db, prefisso(i++), false, {1, 1});
        righe += static_cast<long long>(e.clienti.size());
        benchmark::DoNotOptimize(e);
    }
    state.counters["righe"] = benchmark::Counter(double(righe), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CercaNomi)->Unit(benchmark::kMicrosecond);

// The floor: the same statement as one range on the name index, bare SQLite, its texts read into
// strings as any caller must.
void BM_IntervalloSQLite(benchmark::State &state)
{
    sqlite3 *db = libro().ws().handle();
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(
        db,
        "SELECT CliCodice, CliRagSoc, CliRagSocEstesa, CliIndirizzo, CliLocalita, CliCategoria, "
        "CliAbbinamento FROM Clienti WHERE CliRagsoc >= ?1 AND CliRagsoc < ?1 || 'z' "
        "AND IFNULL(CliCategoria, '') <> 'ZZZZZ' ORDER BY CliRagSoc",
        -1, &s, nullptr);
    // The plan, to show the range does use the index.
    sqlite3_stmt *piano = nullptr;
    sqlite3_prepare_v2(
        db,
        "EXPLAIN QUERY PLAN SELECT CliCodice FROM Clienti WHERE CliRagsoc LIKE 'CLIENTE 0001%' "
        "ESCAPE '\\' ORDER BY CliRagSoc",
        -1, &piano, nullptr);
    std::string dettaglio;
    while (sqlite3_step(piano) == SQLITE_ROW)
        dettaglio = reinterpret_cast<const char *>(sqlite3_column_text(piano, 3));
    sqlite3_finalize(piano);
    state.SetLabel("LIKE: " + dettaglio);
    long long i = 0, righe = 0;
    for (auto _ : state) {
        const QByteArray p = prefisso(i++).toUtf8();
        sqlite3_bind_text(s, 1, p.constData(), int(p.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(s) == SQLITE_ROW) {
            ++righe;
            benchmark::DoNotOptimize(sqlite3_column_int64(s, 0));
            for (int k = 1; k < 6; ++k)
                benchmark::DoNotOptimize(QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(s, k)), sqlite3_column_bytes(s, k)));
            benchmark::DoNotOptimize(sqlite3_column_int64(s, 6));
        }
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    state.counters["righe"] = benchmark::Counter(double(righe), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_IntervalloSQLite)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
