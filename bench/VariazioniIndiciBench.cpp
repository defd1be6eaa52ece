// The index variation list on the heavy book: a whole rebuild (emptying, insert, two price
// lookups per product, the computed values written back) against one bare SQLite statement that
// gives each listed product its two prices. The rebuild's "rapporto" counter is its time over the
// bare statement's, both measured in the same run.
#include "ApriLibro.h"
#include "common/Formati.h"
#include "platform/dao/Dao.h"
#include "products/engine/VariazioniIndici.h"
#include "tools/lib/Installazione.h"
#include "tools/lib/Libro.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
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
        // Opened as the program opens them.
        bench::apriDaiDati(m_ws, p);
        indici = m_ws.indici().openRecordset(QStringLiteral("Indici"), dao::RecordsetType::Table);
        indici.setIndex(QStringLiteral("primaria"));
        parametri.formatoImporto = kFormatoImportoEuro;
        parametri.codEuro = QStringLiteral("EUR");
        al = UltimaDataIndici(m_ws.work(), 109573);
        dal = al - 365;
    }

    dao::Workspace &ws() { return m_ws; }
    dao::Recordset indici;
    ParametriProgramma parametri = ParametriPredefiniti();
    long dal = 0, al = 0;

  private:
    QTemporaryDir m_dir;
    dao::Workspace m_ws;
};

Libro &pesante()
{
    static Libro l;
    return l;
}

// The floor: the listed products with the latest price on or before each of the two days.
class Nuda
{
  public:
    explicit Nuda(Libro &l) : m_l(l)
    {
        sqlite3_prepare_v2(
            l.ws().handle(),
            "SELECT p.Codice, p.Descrizione, p.Categoria, p.Moneta,"
            " (SELECT IndValoreMon FROM indici.Indici WHERE IndProdotto = p.Codice AND IndData <= ?1"
            " AND IndData > 2 ORDER BY IndData DESC LIMIT 1),"
            " (SELECT IndValoreMon FROM indici.Indici WHERE IndProdotto = p.Codice AND IndData <= ?2"
            " AND IndData > 2 ORDER BY IndData DESC LIMIT 1)"
            " FROM main.TabProdotti p JOIN main.TabCategorie c ON c.Codice = p.Categoria"
            " WHERE c.Tipo = 'N' AND p.NoIndici = 0"
            " AND EXISTS (SELECT 1 FROM indici.Indici WHERE IndProdotto = p.Codice)",
            -1, &m_s, nullptr);
    }
    ~Nuda() { sqlite3_finalize(m_s); }
    Nuda(const Nuda &) = delete;
    Nuda &operator=(const Nuda &) = delete;

    const char *errore() const { return m_s == nullptr ? sqlite3_errmsg(m_l.ws().handle()) : nullptr; }

    // One run; the number of rows.
    long long esegui()
    {
        long long righe = 0;
        sqlite3_bind_int64(m_s, 1, m_l.dal);
        sqlite3_bind_int64(m_s, 2, m_l.al);
        double somma = 0;
        while (sqlite3_step(m_s) == SQLITE_ROW) {
            ++righe;
            benchmark::DoNotOptimize(sqlite3_column_text(m_s, 0));
            somma += sqlite3_column_double(m_s, 4) + sqlite3_column_double(m_s, 5);
        }
        sqlite3_reset(m_s);
        benchmark::DoNotOptimize(somma);
        return righe;
    }

  private:
    Libro &m_l;
    sqlite3_stmt *m_s = nullptr;
};

void BM_CaricaVariazioni_LibroPesante(benchmark::State &state)
{
    using Orologio = std::chrono::steady_clock;
    Libro &l = pesante();
    const RichiestaVariazioni r{false, false, l.dal, l.al};
    const auto t0 = Orologio::now();
    for (auto _ : state) {
        const EsitoVariazioni e = CaricaVariazioni(l.ws().work(), l.indici, l.parametri, r);
        if (!e.mostra) state.SkipWithError(e.errore.toUtf8().constData());
    }
    const auto ricostruzione = Orologio::now() - t0;
    const auto n = l.ws().work().firstRow(QStringLiteral("SELECT Count(*) FROM WVarIndici"));
    state.counters["righe"] = n ? (*n)[0].toDouble() : 0;
    // The bare statement as many times, right after, for the ratio.
    Nuda nuda(l);
    if (nuda.errore() != nullptr || state.iterations() == 0) return;
    const auto t1 = Orologio::now();
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i)
        nuda.esegui();
    const auto minimo = Orologio::now() - t1;
    state.counters["rapporto"] =
        std::chrono::duration<double>(ricostruzione).count() / std::chrono::duration<double>(minimo).count();
}
BENCHMARK(BM_CaricaVariazioni_LibroPesante)->Unit(benchmark::kMillisecond);

void BM_VariazioniNude_LibroPesante(benchmark::State &state)
{
    Nuda nuda(pesante());
    if (nuda.errore() != nullptr) {
        state.SkipWithError(nuda.errore());
        return;
    }
    long long righe = 0;
    for (auto _ : state)
        righe = nuda.esegui();
    state.counters["righe"] = double(righe);
}
BENCHMARK(BM_VariazioniNude_LibroPesante)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
