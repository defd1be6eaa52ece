// The all-clients personalisation check over a large generated book (2,000 clients, every one
// personalised) against one bare SQLite pass reading the same movements joined to their mandates
// and products: the check should cost at most twice the pass.
#include "check/engine/ControlloPersonalizzazione.h"
#include "platform/dao/Dao.h"
#include "tools/lib/Installazione.h"
#include "tools/lib/Libro.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace nivaro;

namespace
{

class LibroPersonalizzato
{
  public:
    static constexpr int kClienti = 2000;

    LibroPersonalizzato()
    {
        const auto p = tools::creaLibroGrande(tools::cartellaSchemaPredefinita(), m_dir.path(), kClienti, 42);
        m_ws.openWork(p.dbWork());
        m_ws.attach(dao::Role::Dati, p.dbDati());
        m_ws.attach(dao::Role::Visite, p.dbVisite());
        m_ws.attach(dao::Role::Indici, p.dbIndici());
        const dao::Database dati = m_ws.dati();
        dati.execute(QStringLiteral(
            "INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax, PpPercAlcMin, "
            "PpPercAlcMax, PpOut) SELECT CoCliente, CoMandato, -(rowid % 7), rowid % 11, 0, 10 + rowid % 50, "
            "' ' "
            "FROM Cointestatari"));
        dati.execute(
            QStringLiteral("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax, "
                           "PpOut) SELECT CliCodice, '   z', -2, 6, ' ' FROM Clienti"));
        dao::Recordset r = dati.openRecordset(QStringLiteral("SELECT Max(MovData) AS Al FROM Movimenti"),
                                              dao::RecordsetType::Snapshot);
        al = std::int32_t(r.field(0).toLong());
    }

    dao::Workspace &ws() { return m_ws; }
    std::int32_t al = 0;

  private:
    QTemporaryDir m_dir;
    dao::Workspace m_ws;
};

LibroPersonalizzato &libro()
{
    static LibroPersonalizzato l;
    return l;
}

void BM_PassataSQLite(benchmark::State &state)
{
    LibroPersonalizzato &l = libro();
    sqlite3 *db = l.ws().handle();
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(
        db,
        "SELECT Movimenti.MovCodice, MovMandato, MovData, MovImporto, MovQuote, MovSpese, "
        "MovCommissioni, MovCausale, TabProdotti.Codice, TabProdotti.Gruppo, TabProdotti.Moneta, "
        "TabProdotti.BuoniCattivi FROM Movimenti INNER JOIN Mandati ON Mandati.ManMandato = "
        "Movimenti.MovMandato INNER JOIN TabProdotti ON TabProdotti.Codice = Mandati.ManProdotto "
        "WHERE MovData <= ? ORDER BY MovMandato, MovData, Movimenti.MovCodice",
        -1, &st, nullptr);
    long long righe = 0;
    for (auto _ : state) {
        sqlite3_bind_int(st, 1, l.al);
        double somma = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++righe;
            somma += sqlite3_column_double(st, 3) + sqlite3_column_double(st, 4);
            benchmark::DoNotOptimize(sqlite3_column_text(st, 1));
            benchmark::DoNotOptimize(sqlite3_column_text(st, 8));
        }
        benchmark::DoNotOptimize(somma);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    state.counters["righe"] = benchmark::Counter(double(righe), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PassataSQLite)->Unit(benchmark::kMillisecond);

void BM_AnalisiAutomatica(benchmark::State &state)
{
    LibroPersonalizzato &l = libro();
    check::OpzioniControllo o;
    o.oggi = l.al + 1;
    check::ControlloPersonalizzazione c(l.ws(), o);
    int clienti = 0;
    for (auto _ : state) {
        const check::EsitoElenco e = c.AnalisiAutomatica(l.al, {}, {});
        clienti = e.analizzati;
    }
    state.counters["clienti"] = clienti;
}
BENCHMARK(BM_AnalisiAutomatica)->Unit(benchmark::kMillisecond);

// For comparison: one client at a time through the per-client path (extract into the work table,
// then the analysis), as the screen analyses the client in hand.
void BM_AnalisiPerCliente(benchmark::State &state)
{
    LibroPersonalizzato &l = libro();
    check::OpzioniControllo o;
    o.oggi = l.al + 1;
    check::ControlloPersonalizzazione c(l.ws(), o);
    int i = 0;
    for (auto _ : state) {
        const std::int32_t cliente = std::int32_t(1 + (i++ * 7919) % LibroPersonalizzato::kClienti);
        benchmark::DoNotOptimize(c.AnalizzaCliente(cliente, QString(), check::kPrimoGiorno, l.al, true));
    }
}
BENCHMARK(BM_AnalisiPerCliente)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
