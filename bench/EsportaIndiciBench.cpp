// The price export over a year of daily prices for 1,000 products (365,000 rows), written to a
// file, against the bare query stepping the same rows.
#include "ApriLibro.h"
#include "LetturaGrezza.h"

#include "platform/dao/Dao.h"
#include "products/engine/EsportaIndici.h"
#include "tools/lib/Installazione.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace nivaro;

namespace
{

// Fills a temporary database with a run of daily prices for each product, then times EsportaIndici
// writing them to a file against a bare SELECT that only reads the rows. Both benchmarks take the
// same Anno from anno(), built by whichever runs first and before its timed loop. They ask for the
// same range of days, from kPrimo to kPrimo + kGiorni - 1, and report the rows of a single pass.
constexpr long kPrimo = 45292; // 01/01/2024
constexpr long kGiorni = 365;
constexpr int kProdotti = 1000;

class Anno
{
  public:
    Anno()
    {
        const auto p = tools::percorsiInstallazione(m_dir.path(), QStringLiteral("BENCH"));
        tools::creaDatabaseOperatore(tools::cartellaSchemaPredefinita(), p);
        bench::apriDaiDati(m_ws, p);
        sqlite3 *db = m_ws.handle();
        // One transaction holds all 366,000 inserts; without it SQLite would commit each of them
        // separately.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt *prodotto = nullptr;
        sqlite3_stmt *prezzo = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO main.TabProdotti (Codice, Descrizione, Categoria, Moneta)"
                           " VALUES (?, ?, 'AZIONARI', 'EUR')",
                           -1, &prodotto, nullptr);
        sqlite3_prepare_v2(
            db,
            "INSERT INTO indici.Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon)"
            " VALUES (?, ?, ?, 'EUR', ?)",
            -1, &prezzo, nullptr);
        for (int i = 0; i < kProdotti; ++i) {
            // Codes run from 100000 to 100999. All have six digits, so their order as text is also
            // their order as numbers.
            const QByteArray codice = QByteArray::number(100000 + i);
            const QByteArray descrizione = "FONDO AZIONARIO EUROPA " + codice;
            sqlite3_bind_text(prodotto, 1, codice.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(prodotto, 2, descrizione.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(prodotto);
            sqlite3_reset(prodotto);
            for (long g = 0; g < kGiorni; ++g) {
                // Prices differ by product and rise by 0.013 a day: product 57 on day 10 gets 10 +
                // 7 + 0.13 = 17.13, and 18.5004 in the last column.
                const double v = 10 + i % 50 + double(g) * 0.013;
                sqlite3_bind_text(prezzo, 1, codice.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int64(prezzo, 2, kPrimo + g);
                sqlite3_bind_double(prezzo, 3, v);
                sqlite3_bind_double(prezzo, 4, v * 1.08);
                sqlite3_step(prezzo);
                // A statement must be reset before it can be bound and run again for the next day.
                sqlite3_reset(prezzo);
            }
        }
        sqlite3_finalize(prodotto);
        sqlite3_finalize(prezzo);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }

    dao::Workspace &ws() { return m_ws; }
    // The same path on each call, inside the temporary directory, so the export goes with it at
    // the end.
    QString file() const { return m_dir.filePath(QStringLiteral("ExpIndici.csv")); }

  private:
    QTemporaryDir m_dir;
    dao::Workspace m_ws;
};

Anno &anno()
{
    static Anno a;
    return a;
}

void BM_EsportaIndici_Anno(benchmark::State &state)
{
    Anno &a = anno();
    long long righe = 0;
    for (auto _ : state)
        righe = EsportaIndici(a.ws().work(), kPrimo, kPrimo + kGiorni - 1, QString(), a.file()).righe;
    state.counters["righe"] = double(righe);
}
BENCHMARK(BM_EsportaIndici_Anno)->Unit(benchmark::kMillisecond);

// The floor: the same query's rows stepped and read, nothing formatted or written.
void BM_EsportazioneNuda_Anno(benchmark::State &state)
{
    Anno &a = anno();
    sqlite3 *db = a.ws().handle();
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT TabProdotti.Codice, TabProdotti.Descrizione, Indici.IndData, Indici.IndValore,"
                       " Indici.IndMoneta, Indici.IndValoreMon FROM Indici INNER JOIN TabProdotti"
                       " ON Indici.IndProdotto = TabProdotti.Codice WHERE Indici.IndData BETWEEN ? AND ?"
                       " ORDER BY TabProdotti.Codice, Indici.IndData",
                       -1, &s, nullptr);
    // A statement that fails to compile stays null; the benchmark then reports SQLite's message
    // and ends before the loop.
    if (s == nullptr) {
        state.SkipWithError(sqlite3_errmsg(db));
        return;
    }
    bench::LettiGrezzi letti;
    for (auto _ : state) {
        // Cleared on each pass, so the counter shows one pass's rows and not the sum of them all.
        letti = {};
        sqlite3_bind_int64(s, 1, kPrimo);
        // BETWEEN includes both ends, hence the - 1: 45292 to 45656 is 365 days.
        sqlite3_bind_int64(s, 2, kPrimo + kGiorni - 1);
        while (sqlite3_step(s) == SQLITE_ROW)
            bench::leggiRiga(s, letti);
        sqlite3_reset(s);
        benchmark::DoNotOptimize(letti);
    }
    sqlite3_finalize(s);
    state.counters["righe"] = double(letti.righe);
}
BENCHMARK(BM_EsportazioneNuda_Anno)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
