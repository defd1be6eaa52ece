// A client's figures on generated books, as the client screens and the all-clients runs ask for
// them. Every book comes from the generator with seed 42 and is named in the benchmark's name:
// "clienti:N" is the generator's default book of N clients, "LibroPesante" the heavy book (2,000
// clients, 20,000 mandates, about a million movements, 1,000 products by about 2,000 price days).
#include "ApriLibro.h"
#include "LetturaGrezza.h"
#include "data/Transitorio.h"
#include "platform/dao/Dao.h"
#include "tools/lib/Installazione.h"
#include "tools/lib/Libro.h"
#include "valuation/TirCliente.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <map>
#include <memory>

using namespace nivaro;

namespace
{

constexpr quint64 kSeme = 42;

class Libro
{
  public:
    explicit Libro(const tools::OpzioniLibro &o) : clienti(o.clienti)
    {
        const auto p = tools::creaLibroGrande(tools::cartellaSchemaPredefinita(), m_dir.path(), o);
        // Opened as the program opens them.
        bench::apriDaiDati(m_ws, p);
        dao::Recordset r = m_ws.dati().openRecordset(
            QStringLiteral("SELECT Min(MovData) AS Dal, Max(MovData) AS Al FROM Movimenti"),
            dao::RecordsetType::Snapshot);
        dal = std::int32_t(r.field(QStringLiteral("Dal")).toLong());
        al = std::int32_t(r.field(QStringLiteral("Al")).toLong());
    }

    dao::Workspace &ws() { return m_ws; }
    const int clienti;
    std::int32_t dal = 0;
    std::int32_t al = 0;

    // Clients taken in turn, so no one client's rows stay hot in the cache.
    std::int32_t clienteDiTurno(int i) const { return std::int32_t(1 + (i * 7919LL) % clienti); }

    ParametriTirCliente parametriTir()
    {
        ParametriTirCliente p;
        p.dati = m_ws.dati();
        p.tabMovimenti = QStringLiteral("Movimenti");
        p.dal = dal;
        p.al = al;
        p.oggi = al + 1;
        return p;
    }

  private:
    QTemporaryDir m_dir;
    dao::Workspace m_ws;
};

Libro &scala(int clienti)
{
    static std::map<int, std::unique_ptr<Libro>> libri;
    auto &l = libri[clienti];
    if (!l) {
        tools::OpzioniLibro o;
        o.clienti = clienti;
        o.seme = kSeme;
        l = std::make_unique<Libro>(o);
    }
    return *l;
}

Libro &pesante()
{
    static Libro l(tools::opzioniLibroPesante(kSeme));
    return l;
}

// The extract of a client's movements into a work table, emptied first: one operation.
void BM_EstrattoCliente(benchmark::State &state)
{
    Libro &l = scala(int(state.range(0)));
    RichiestaTransitorio r;
    r.tabella = QStringLiteral("MovCliente");
    r.tabMovimenti = QStringLiteral("Movimenti");
    r.dal = l.dal;
    r.al = l.al;
    int i = 0;
    long long righe = 0;
    for (auto _ : state) {
        r.cliente = l.clienteDiTurno(i++);
        righe += EstraiTransitorio(l.ws().work(), r, true).inserted;
    }
    state.counters["righe"] = benchmark::Counter(double(righe), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EstrattoCliente)->ArgName("clienti")->Arg(2000)->Unit(benchmark::kMillisecond);

// The whole-portfolio return of one client: the same cost whatever the size of the book.
void BM_TirCliente(benchmark::State &state)
{
    Libro &l = scala(int(state.range(0)));
    ParametriTirCliente p = l.parametriTir();
    int i = 0;
    for (auto _ : state) {
        p.codCliente = l.clienteDiTurno(i++);
        benchmark::DoNotOptimize(calcolaTirCliente(p));
    }
}
BENCHMARK(BM_TirCliente)->ArgName("clienti")->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Every client's whole-portfolio return on the heavy book, one after the other.
void BM_TirTuttiClienti_LibroPesante(benchmark::State &state)
{
    Libro &l = pesante();
    ParametriTirCliente p = l.parametriTir();
    long long flussi = 0;
    for (auto _ : state) {
        for (int c = 1; c <= l.clienti; ++c) {
            p.codCliente = c;
            flussi += calcolaTirCliente(p).flussi.num;
        }
    }
    state.counters["flussi"] = benchmark::Counter(double(flussi), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TirTuttiClienti_LibroPesante)->Unit(benchmark::kMillisecond)->Iterations(2);

// The floor for the run above: one pass of bare SQLite reading the same movements joined to their
// mandates, causals and products, every column the return reads in its stored type (see
// LetturaGrezza.h). The ratio run / pass says what the returns cost beyond that one read.
void BM_PassataSQLite_LibroPesante(benchmark::State &state)
{
    Libro &l = pesante();
    sqlite3 *db = l.ws().handle();
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(
        db,
        "SELECT m.MovMandato, m.MovData, m.MovImporto, m.MovQuote, m.MovSpese, m.MovCommissioni,"
        " c.Segno, c.Tipo, d.ManProdotto, p.BuoniCattivi, p.Moneta"
        " FROM Movimenti m JOIN Mandati d ON d.ManMandato = m.MovMandato"
        " JOIN TabCausali c ON c.Codice = m.MovCausale"
        " JOIN TabProdotti p ON p.Codice = d.ManProdotto"
        " WHERE m.MovData <= ? AND p.BuoniCattivi > '0' ORDER BY m.MovMandato, m.MovData",
        -1, &s, nullptr);
    bench::LettiGrezzi letti;
    for (auto _ : state) {
        sqlite3_bind_int64(s, 1, l.al);
        bench::leggiTutto(s, letti);
    }
    sqlite3_finalize(s);
    state.counters["righe"] = benchmark::Counter(double(letti.righe), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PassataSQLite_LibroPesante)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

BENCHMARK_MAIN();
