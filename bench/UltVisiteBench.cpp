// The clients-by-last-visit fill with the current balance of every visited client, on the heavy
// book (2,000 clients with 10 mandates each, up to twenty visits each; two years of history to
// keep the set-up short), against its floor: one pass of bare SQLite reading the same visits and
// the movements joined to holders and causals, with each mandate's product price at the date.
#include "ApriLibro.h"
#include "platform/dao/Dao.h"
#include "tools/lib/Installazione.h"
#include "tools/lib/Libro.h"
#include "visits/engine/UltVisite.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

using namespace nivaro;

namespace
{

// The book both benchmarks read, together with the two facts they need from it: its closing date
// and the number of visit groups.
class Libro
{
  public:
    Libro()
    {
        // The options are shortened before the book is created, and the closing date is taken from
        // the same options, so the queries ask for balances at the date the book was built to.
        tools::OpzioniLibro o = tools::opzioniLibroPesante(42);
        o.anni = 2;
        o.anniPianoMensile = 1;
        dataFine = std::int32_t(o.dataFine);
        const auto p = tools::creaLibroGrande(tools::cartellaSchemaPredefinita(), m_dir.path(), o);
        bench::apriDaiDati(m_ws, p);
        // The group count is read from the visits just opened, and the work table is created with
        // it. The benchmark must pass the same count to the fill.
        gruppi = visite::GruppiVisite(m_ws.visite());
        visite::CreaUltVisite(m_ws.work(), gruppi);
    }
    dao::Workspace &ws() { return m_ws; }
    std::int32_t dataFine = 0;
    int gruppi = 1;

  private:
    // The directory outlives the workspace, since members are destroyed in reverse order; the
    // files are closed before they are removed.
    QTemporaryDir m_dir;
    dao::Workspace m_ws;
};

Libro &libro()
{
    // Built on the first call and then shared. Both benchmarks call libro() before their loops, so
    // the long set-up is not timed.
    static std::unique_ptr<Libro> l = std::make_unique<Libro>();
    return *l;
}

void BM_CaricaUltVisite(benchmark::State &state)
{
    visite::OpzioniUltVisite o;
    o.work = libro().ws().work();
    o.tabMovimenti = QStringLiteral("Movimenti");
    o.saldoAttuale = true;
    o.gruppi = libro().gruppi;
    o.al = libro().dataFine;
    long long righe = 0;
    for (auto _ : state) {
        const auto e = visite::CaricaUltVisite(o, libro().dataFine);
        // Summed over the iterations and divided again by kAvgIterations: three runs of 2,000 rows
        // add up to 6,000 and are reported as 2,000.
        righe += e.righe;
        benchmark::DoNotOptimize(e);
    }
    state.counters["clienti"] = benchmark::Counter(double(righe), benchmark::Counter::kAvgIterations);
    state.counters["gruppi"] = libro().gruppi;
}
BENCHMARK(BM_CaricaUltVisite)->Unit(benchmark::kMillisecond);

// Runs a prepared statement to its end and returns the number of rows. Reading each column makes
// the pass pay for fetching the values as well as for stepping. The final reset allows the next
// run and keeps the bound parameters.
long long Passa(sqlite3_stmt *s)
{
    long long righe = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        ++righe;
        for (int k = 0; k < sqlite3_column_count(s); ++k)
            benchmark::DoNotOptimize(sqlite3_column_double(s, k));
    }
    sqlite3_reset(s);
    return righe;
}

void BM_UltVisiteSQLite(benchmark::State &state)
{
    sqlite3 *h = libro().ws().handle();
    // Both statements are prepared before the loop, so parsing and planning stay out of the
    // measured floor.
    sqlite3_stmt *visite = nullptr, *saldi = nullptr;
    sqlite3_prepare_v2(h,
                       "SELECT VsCliente, VsData, VsSaldo, VsPercAss, VsPercTir FROM VisiteN "
                       "ORDER BY VsCliente, VsData DESC",
                       -1, &visite, nullptr);
    // Sums the signed quantities by client and mandate: +10, -4 and an 'R' movement of 3 give 6. A
    // null quantity counts as zero. The price is the latest on or before ?1, the same parameter
    // that limits the movements, so one bind sets both dates.
    sqlite3_prepare_v2(
        h,
        "SELECT co.CoCliente, m.MovMandato, "
        "SUM(CASE WHEN c.Tipo = 'R' OR m.MovQuote IS NULL THEN 0 WHEN c.Segno = '+' THEN m.MovQuote "
        "WHEN c.Segno = '-' THEN -m.MovQuote ELSE 0 END), "
        "(SELECT i.IndValore FROM Indici i WHERE i.IndProdotto = p.Codice AND i.IndData <= ?1 "
        "ORDER BY i.IndData DESC LIMIT 1) "
        "FROM Movimenti m INNER JOIN Cointestatari co ON co.CoMandato = m.MovMandato "
        "AND co.CoIntestato < 1 INNER JOIN Mandati ON Mandati.ManMandato = m.MovMandato "
        "INNER JOIN TabProdotti p ON p.Codice = Mandati.ManProdotto "
        "INNER JOIN TabCausali c ON c.Codice = m.MovCausale WHERE m.MovData <= ?1 "
        "GROUP BY co.CoCliente, m.MovMandato",
        -1, &saldi, nullptr);
    long long righe = 0;
    for (auto _ : state) {
        righe += Passa(visite);
        // Safe to repeat here because Passa has reset the statement; SQLite refuses a bind on one
        // that is still running.
        sqlite3_bind_int64(saldi, 1, libro().dataFine);
        righe += Passa(saldi);
    }
    sqlite3_finalize(visite);
    sqlite3_finalize(saldi);
    // Adds visit rows to client-and-mandate rows, so it is not comparable with the "clienti"
    // counter of the fill.
    state.counters["righe"] = benchmark::Counter(double(righe), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_UltVisiteSQLite)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
