#include "valuation/RisolutoreTir.h"

#include <benchmark/benchmark.h>

using namespace nivaro;

namespace
{

// Ten years of small payments and one closing value: about 5 % a year.
void BM_RisolutoreTir10000Flussi(benchmark::State &state)
{
    ListaFlussi flussi;
    const int n = 10000;
    for (int k = 0; k < n - 1; ++k)
        flussi.aggiungi(100, 1 + k * 3650.0 / n);
    flussi.aggiungi(-1'300'000, 3651);
    RisultatoTir r;
    for (auto _ : state) {
        r = risolviTir(flussi.importiUsati(), flussi.giorniUsati(), 1);
        benchmark::DoNotOptimize(r);
    }
    state.counters["iterazioni"] = r.iterazioni;
    state.counters["tasso"] = r.tasso;
}
BENCHMARK(BM_RisolutoreTir10000Flussi)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
