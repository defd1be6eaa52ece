// A client's figures on a large generated book (2,000 clients): the extract of his movements into
// a work table and the return of his whole portfolio, as the client screens ask for them.
#include "data/Transitorio.h"
#include "platform/dao/Dao.h"
#include "tools/lib/Installazione.h"
#include "tools/lib/Libro.h"
#include "valuation/TirCliente.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace nivaro;

namespace
{

class LibroGrande
{
  public:
    static constexpr int kClienti = 2000;

    LibroGrande()
    {
        const auto p = tools::creaLibroGrande(tools::cartellaSchemaPredefinita(), m_dir.path(), kClienti, 42);
        m_ws.open(dao::Role::Dati, p.dbDati());
        m_ws.attach(dao::Role::Work, p.dbWork());
        m_ws.attach(dao::Role::Visite, p.dbVisite());
        m_ws.attach(dao::Role::Indici, p.dbIndici());
        dao::Recordset r = m_ws.dati().openRecordset(
            QStringLiteral("SELECT Min(MovData) AS Dal, Max(MovData) AS Al FROM Movimenti"),
            dao::RecordsetType::Snapshot);
        dal = std::int32_t(r.field(QStringLiteral("Dal")).toLong());
        al = std::int32_t(r.field(QStringLiteral("Al")).toLong());
    }

    dao::Workspace &ws() { return m_ws; }
    std::int32_t dal = 0;
    std::int32_t al = 0;

  private:
    QTemporaryDir m_dir;
    dao::Workspace m_ws;
};

LibroGrande &libro()
{
    static LibroGrande l;
    return l;
}

// Clients taken in turn, so no one client's rows stay hot in the cache.
std::int32_t clienteDiTurno(int i)
{
    return std::int32_t(1 + (i * 7919) % LibroGrande::kClienti);
}

void BM_EstrattoCliente(benchmark::State &state)
{
    LibroGrande &l = libro();
    RichiestaTransitorio r;
    r.tabella = QStringLiteral("MovCliente");
    r.tabMovimenti = QStringLiteral("Movimenti");
    r.dal = l.dal;
    r.al = l.al;
    int i = 0;
    long long righe = 0;
    for (auto _ : state) {
        r.cliente = clienteDiTurno(i++);
        SvuotaTransitorio(l.ws().work(), r.tabella);
        righe += CopiaTransitorio(l.ws().work(), r).inserted;
    }
    state.counters["righe"] = benchmark::Counter(double(righe), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EstrattoCliente)->Unit(benchmark::kMillisecond);

void BM_TirClienteLibroGrande(benchmark::State &state)
{
    LibroGrande &l = libro();
    ParametriTirCliente p;
    p.dati = l.ws().dati();
    p.tabMovimenti = QStringLiteral("Movimenti");
    p.dal = l.dal;
    p.al = l.al;
    p.oggi = l.al + 1;
    int i = 0;
    for (auto _ : state) {
        p.codCliente = clienteDiTurno(i++);
        benchmark::DoNotOptimize(calcolaTirCliente(p));
    }
}
BENCHMARK(BM_TirClienteLibroGrande)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
