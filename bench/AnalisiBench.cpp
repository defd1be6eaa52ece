// The product and fee analyses on the heavy book (generator seed 42: 2,000 clients, 20,000
// mandates, about a million movements, 1,000 products), each against one pass of bare SQLite
// reading the same movements with the same joins (see LetturaGrezza.h): the ratio run / pass says
// what the analysis costs beyond that one read.
#include "LetturaGrezza.h"
#include "analyses/engine/ElencoFee.h"
#include "platform/dao/Dao.h"
#include "tools/lib/Installazione.h"
#include "tools/lib/Libro.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace nivaro;

namespace
{

class Libro
{
  public:
    Libro()
    {
        const auto p = tools::creaLibroGrande(tools::cartellaSchemaPredefinita(), m_dir.path(),
                                              tools::opzioniLibroPesante(42));
        m_ws.open(dao::Role::Dati, p.dbDati());
        m_ws.attach(dao::Role::Work, p.dbWork());
        m_ws.attach(dao::Role::Visite, p.dbVisite());
        m_ws.attach(dao::Role::Indici, p.dbIndici());
        dao::Recordset r = m_ws.dati().openRecordset(
            QStringLiteral("SELECT Min(MovData) AS Dal, Max(MovData) AS Al FROM Movimenti"),
            dao::RecordsetType::Snapshot);
        dal = std::int32_t(r.field(QStringLiteral("Dal")).toLong());
        al = std::int32_t(r.field(QStringLiteral("Al")).toLong()) + 1;
        // What the fee screen does when it loads.
        PreparaElencoFee(m_ws.dati(), 0.5f);
    }

    dao::Workspace &ws() { return m_ws; }
    std::int32_t dal = 0;
    std::int32_t al = 0;

  private:
    QTemporaryDir m_dir;
    dao::Workspace m_ws;
};

Libro &pesante()
{
    static Libro l;
    return l;
}

// Every client's mandates, one row per product and mandate, over the whole history.
void BM_ElencoFeePerProdotto_LibroPesante(benchmark::State &state)
{
    Libro &l = pesante();
    RichiestaFee r;
    r.dati = l.ws().dati();
    r.work = l.ws().work();
    r.dal = l.dal + 365;
    r.al = l.al;
    r.raggruppamento = RaggruppamentoFee::PerProdotto;
    r.esponiMandati = true;
    r.percCommissioni = 0.5f;
    r.oggi = l.al;
    long long righe = 0;
    for (auto _ : state) {
        const EsitoFee e = CaricaElencoFee(r);
        if (!e.riuscito) state.SkipWithError(e.testoErrore.toStdString().c_str());
        righe += e.righe;
    }
    state.counters["righe"] = benchmark::Counter(double(righe), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ElencoFeePerProdotto_LibroPesante)->Unit(benchmark::kMillisecond)->Iterations(2);

// The floor: the same movements joined to holders, mandates, products and causals, in one pass.
void BM_PassataFeeSQLite_LibroPesante(benchmark::State &state)
{
    Libro &l = pesante();
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(
        l.ws().handle(),
        "SELECT co.CoCliente, d.ManMandato, p.Codice, p.Perc1, p.Perc2, p.Perc3, p.Perc4, p.PercSpese, "
        "p.Moneta,"
        " m.MovData, m.MovImporto, m.MovQuote, m.MovCommissioni, m.MovPerc1, m.MovPerc2, c.Segno"
        " FROM Cointestatari co JOIN Mandati d ON d.ManMandato = co.CoMandato"
        " JOIN TabProdotti p ON p.Codice = d.ManProdotto JOIN Movimenti m ON m.MovMandato = d.ManMandato"
        " JOIN TabCausali c ON c.Codice = m.MovCausale WHERE m.MovData < ? ORDER BY p.Codice, d.ManMandato",
        -1, &s, nullptr);
    bench::LettiGrezzi letti;
    for (auto _ : state) {
        sqlite3_bind_int64(s, 1, l.al);
        bench::leggiTutto(s, letti);
    }
    sqlite3_finalize(s);
    state.counters["righe"] = benchmark::Counter(double(letti.righe), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PassataFeeSQLite_LibroPesante)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

BENCHMARK_MAIN();
