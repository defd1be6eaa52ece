// The whole situation of a large client (100 mandates, 10,000 movements) as its screen runs it:
// extraction (the copy into the work table left for when the table is first used), valuation of the
// client's movements read from the book into MovimentiFinti with every mandate's rate, and the
// portfolio's subtotal rate; against the raw read of the rows it works on: the client's movements of
// the period, every column, straight from SQLite in their stored types (see LetturaGrezza.h). The
// ratio situation / read says how much the situation spends beyond reading the client's movements
// once before its figures show. It should stay at most 2.0. BM_SituazioneConCopiaClienteGrande adds
// the copy the screen makes once the figures show: all the work, the copy included.
// BM_EstrattoGrezzoClienteGrande is what SQLite alone spends on the extract when it is copied first
// and its rows read back: the same copy into the work table and the valuation's columns, with
// nothing of the program around them. BM_LetturaECopiaGrezzeClienteGrande is the floor of the
// situation with its copy as the screen runs it: the raw read, then SQLite's own copy.
// Compare the medians of interleaved repetitions, e.g.
//   SituazioneBench --benchmark_filter='ClienteGrande' --benchmark_repetitions=15
//       --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
#include "ClienteGrande.h"
#include "LetturaGrezza.h"
#include "platform/dao/Dao.h"
#include "situation/engine/MotoreSituazione.h"

#include <benchmark/benchmark.h>

using namespace nivaro;

namespace
{

using bench::ClienteGrande;
using bench::kPrimoGiorno;
using bench::kUltimoGiorno;

ClienteGrande &cliente()
{
    static ClienteGrande c;
    return c;
}

void BM_SituazioneClienteGrande(benchmark::State &state)
{
    ClienteGrande &c = cliente();
    int righe = 0;
    for (auto _ : state) {
        MotoreSituazione m(c.opzioni());
        m.EstraiMovimentiCliente();
        righe = m.ValutaMandati().righe;
        m.TirSubtotale(QString(), QString(), 3);
        benchmark::DoNotOptimize(m.tirCalcolato());
    }
    state.counters["mandati"] = righe;
}
BENCHMARK(BM_SituazioneClienteGrande)->Unit(benchmark::kMillisecond);

// The same with the work table then written, as the screen does once the figures show: all the
// work the situation costs, the copy included.
void BM_SituazioneConCopiaClienteGrande(benchmark::State &state)
{
    ClienteGrande &c = cliente();
    for (auto _ : state) {
        MotoreSituazione m(c.opzioni());
        m.EstraiMovimentiCliente();
        m.ValutaMandati();
        m.TirSubtotale(QString(), QString(), 3);
        benchmark::DoNotOptimize(m.CompletaEstratto());
    }
}
BENCHMARK(BM_SituazioneConCopiaClienteGrande)->Unit(benchmark::kMillisecond);

// The three steps apart, to see where the time goes.
void BM_SituazioneEstrazione(benchmark::State &state)
{
    MotoreSituazione m(cliente().opzioni());
    for (auto _ : state)
        m.EstraiMovimentiCliente();
}
BENCHMARK(BM_SituazioneEstrazione)->Unit(benchmark::kMillisecond);

void BM_SituazioneValutazione(benchmark::State &state)
{
    MotoreSituazione m(cliente().opzioni());
    m.EstraiMovimentiCliente();
    for (auto _ : state)
        benchmark::DoNotOptimize(m.ValutaMandati().righe);
}
BENCHMARK(BM_SituazioneValutazione)->Unit(benchmark::kMillisecond);

void BM_SituazioneTirPortafoglio(benchmark::State &state)
{
    MotoreSituazione m(cliente().opzioni());
    m.EstraiMovimentiCliente();
    for (auto _ : state) {
        m.TirSubtotale(QString(), QString(), 3);
        benchmark::DoNotOptimize(m.tirCalcolato());
    }
}
BENCHMARK(BM_SituazioneTirPortafoglio)->Unit(benchmark::kMillisecond);

// The floor: the client's movements of the period (those of the mandates he holds), every column,
// read once. The engine needs no more of each row; what it needs of a mandate, a product or a
// causal it reads once for all of their rows.
void BM_QueryGrezzaClienteGrande(benchmark::State &state)
{
    bench::LetturaGrezzaCliente lettura(cliente().fileDati());
    long long righe = 0;
    for (auto _ : state)
        righe = lettura.leggi();
    state.counters["righe"] = double(righe);
}
BENCHMARK(BM_QueryGrezzaClienteGrande)->Unit(benchmark::kMillisecond);

// The extract as SQLite alone makes and reads it: the copy into the work table, then the
// valuation's columns read back.
void BM_EstrattoGrezzoClienteGrande(benchmark::State &state)
{
    ClienteGrande &c = cliente();
    bench::EstrattoGrezzoCliente estratto(c.fileDati(), c.fileLavoro());
    long long righe = 0;
    for (auto _ : state) {
        estratto.copia();
        righe = estratto.rileggi();
    }
    state.counters["righe"] = double(righe);
}
BENCHMARK(BM_EstrattoGrezzoClienteGrande)->Unit(benchmark::kMillisecond);

// The rows read once for the figures, then copied by SQLite alone: what the situation with its
// copy cannot spend less than, the valuation's own work left out.
void BM_LetturaECopiaGrezzeClienteGrande(benchmark::State &state)
{
    ClienteGrande &c = cliente();
    bench::LetturaGrezzaCliente lettura(c.fileDati());
    bench::EstrattoGrezzoCliente estratto(c.fileDati(), c.fileLavoro());
    long long righe = 0;
    for (auto _ : state) {
        lettura.leggi();
        righe = estratto.copia();
    }
    state.counters["righe"] = double(righe);
}
BENCHMARK(BM_LetturaECopiaGrezzeClienteGrande)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
