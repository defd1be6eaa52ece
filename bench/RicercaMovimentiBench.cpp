// The movement search on the heavy book (2,000 clients with 10 mandates each, seed 42): a
// three-character mandate prefix (every code of the book begins "100", so the last month of
// movements bounds it) and one client in turn over the whole history, each against its floor, the same
// statement with the same values stepped through bare SQLite and its columns read into strings. The plans of
// both statements are printed once, so that a full scan of the movements table shows.
#include "ApriLibro.h"
#include "movements/engine/RicercaMovimenti.h"
#include "platform/dao/Dao.h"
#include "tools/lib/Installazione.h"
#include "tools/lib/Libro.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>

using namespace nivaro;
using namespace nivaro::movimenti;

namespace
{

constexpr long kOggi = 47000;

// Owns the generated book and the workspace open on it. The constructor must finish before the
// filters are used, since it sets the client count and the last movement's day that they depend
// on.
class Libro
{
  public:
    Libro()
    {
        const tools::OpzioniLibro o = tools::opzioniLibroPesante(42);
        const auto p = tools::creaLibroGrande(tools::cartellaSchemaPredefinita(), m_dir.path(), o);
        bench::apriDaiDati(m_ws, p);
        clienti = o.clienti;
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(m_ws.handle(), "SELECT Max(MovData) FROM Movimenti", -1, &st, nullptr);
        // Max gives one row even for an empty table, with a NULL that reads as 0; kOggi stays only
        // if the step returns no row.
        if (sqlite3_step(st) == SQLITE_ROW) ultimo = long(sqlite3_column_double(st, 0));
        sqlite3_finalize(st);
        // The plans come after the query above because filtroPrefisso takes its days from ultimo.
        piano(filtroPrefisso());
        piano(filtroCliente(1));
    }
    dao::Workspace &ws() { return m_ws; }
    int clienti = 0;
    // Static so that the static filtroPrefisso can read it without an instance.
    static inline long ultimo = kOggi; // the last movement's day
    // Spreads the turns over the book instead of walking neighbouring clients. With 2,000 clients,
    // turns 0, 1 and 2 give clients 1, 1920 and 1839; 7919 shares no factor with 2,000, so no
    // client comes back before all have had a turn. A client count of zero would divide by zero.
    long clienteDiTurno(long long i) const { return long(1 + (i * 7919LL) % clienti); }
    static FiltroRicerca filtroPrefisso()
    {
        FiltroRicerca f;
        f.mandato = QStringLiteral("100");
        f.dal = ultimo - 30;
        f.al = ultimo;
        f.colonnaOrdine = 3;
        return f;
    }
    // No first day is set here, unlike in filtroPrefisso; only the end of the period is given.
    static FiltroRicerca filtroCliente(long cliente)
    {
        FiltroRicerca f;
        f.cliente = cliente;
        f.al = kOggi;
        f.colonnaOrdine = 3;
        return f;
    }
    // The statement prepared on the bare handle, its values bound.
    sqlite3_stmt *prepara(const Statement &s)
    {
        sqlite3_stmt *st = nullptr;
        // The UTF-8 text is a temporary, which is enough because SQLite keeps no pointer to it
        // after preparing. The caller owns the returned statement and must finalize it.
        sqlite3_prepare_v2(m_ws.handle(), s.sql.toUtf8().constData(), -1, &st, nullptr);
        lega(st, s);
        return st;
    }
    // SQLite numbers parameters from 1, so valori[0] goes to parameter 1. Values that are not text
    // are bound as doubles, days and codes included. SQLITE_TRANSIENT makes SQLite copy the text,
    // whose buffer dies at the end of the call.
    static void lega(sqlite3_stmt *st, const Statement &s)
    {
        for (std::size_t i = 0; i < s.valori.size(); ++i) {
            const vb::Variant &v = s.valori[i];
            if (v.isText())
                sqlite3_bind_text(st, int(i + 1), v.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
            else
                sqlite3_bind_double(st, int(i + 1), v.toDouble());
        }
    }

  private:
    void piano(const FiltroRicerca &f)
    {
        const Statement s = StatementRicerca(f);
        // The prefix leaves the parameters as they were, so the same values bind to the explained
        // statement. Column 3 of its rows is the readable detail. Output goes to stderr, apart
        // from the results on stdout.
        Statement e{QStringLiteral("EXPLAIN QUERY PLAN ") + s.sql, s.valori};
        sqlite3_stmt *st = prepara(e);
        std::fprintf(stderr, "-- %s\n", qPrintable(s.sql));
        while (sqlite3_step(st) == SQLITE_ROW)
            std::fprintf(stderr, "   %s\n", reinterpret_cast<const char *>(sqlite3_column_text(st, 3)));
        sqlite3_finalize(st);
    }
    // Must stay before m_ws: members are destroyed in reverse order, so the workspace goes before
    // its folder.
    QTemporaryDir m_dir;
    dao::Workspace m_ws;
};

// Built on the first call, which each benchmark makes before its timed loop, then shared by all
// four.
Libro &libro()
{
    static std::unique_ptr<Libro> l = std::make_unique<Libro>();
    return *l;
}

// Answers yes to whatever the search asks, so that it runs unattended.
const Chiedi &avanti()
{
    static const Chiedi c = [](const Avviso &) { return vb::vbYes; };
    return c;
}

long long Leggi(sqlite3_stmt *s)
{
    long long righe = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        ++righe;
        // The count must not exceed the columns the statement selects, as SQLite leaves reading
        // past the last one undefined. A NULL takes the second branch and reads as 0.
        for (int k = 0; k < 13; ++k) {
            if (sqlite3_column_type(s, k) == SQLITE_TEXT)
                benchmark::DoNotOptimize(QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(s, k)), sqlite3_column_bytes(s, k)));
            else
                benchmark::DoNotOptimize(sqlite3_column_double(s, k));
        }
    }
    // A reset keeps the bound values, so the same statement can be stepped again without binding.
    sqlite3_reset(s);
    return righe;
}

void BM_RicercaPrefisso(benchmark::State &state)
{
    const dao::Database db = libro().ws().dati();
    long long righe = 0;
    for (auto _ : state) {
        const auto r =
            CercaMovimenti(db, Libro::filtroPrefisso(), QStringLiteral("#,###,###,##0.00"), avanti());
        righe += static_cast<long long>(r.righe.size());
        benchmark::DoNotOptimize(r);
    }
    // kAvgIterations divides the total by the iterations, giving rows per search; it should match
    // the counter of the bare SQLite run.
    state.counters["righe"] = benchmark::Counter(double(righe), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RicercaPrefisso)->Unit(benchmark::kMillisecond);

void BM_PrefissoSQLite(benchmark::State &state)
{
    // Prepared once, so the loop times only stepping and reading. The call to libro() is sequenced
    // before its argument, so ultimo is already set when the filter is built.
    sqlite3_stmt *s = libro().prepara(StatementRicerca(Libro::filtroPrefisso()));
    long long righe = 0;
    for (auto _ : state)
        righe += Leggi(s);
    sqlite3_finalize(s);
    state.counters["righe"] = benchmark::Counter(double(righe), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PrefissoSQLite)->Unit(benchmark::kMillisecond);

void BM_RicercaCliente(benchmark::State &state)
{
    const dao::Database db = libro().ws().dati();
    // Starts from 0 as in BM_ClienteSQLite, so both go through the same sequence of clients.
    long long i = 0, righe = 0;
    for (auto _ : state) {
        const auto r = CercaMovimenti(db, Libro::filtroCliente(libro().clienteDiTurno(i++)),
                                      QStringLiteral("#,###,###,##0.00"), avanti());
        righe += static_cast<long long>(r.righe.size());
        benchmark::DoNotOptimize(r);
    }
    state.counters["righe"] = benchmark::Counter(double(righe), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RicercaCliente)->Unit(benchmark::kMicrosecond);

void BM_ClienteSQLite(benchmark::State &state)
{
    long long i = 0, righe = 0;
    for (auto _ : state) {
        // Each turn has another client to bind, so preparing and finalizing fall inside the
        // measured time, unlike in BM_PrefissoSQLite.
        sqlite3_stmt *s =
            libro().prepara(StatementRicerca(Libro::filtroCliente(libro().clienteDiTurno(i++))));
        righe += Leggi(s);
        sqlite3_finalize(s);
    }
    state.counters["righe"] = benchmark::Counter(double(righe), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ClienteSQLite)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
