// The price sheet on the heavy book (1,000 products by about 2,000 price days): showing the prices
// of a day with the change from the previous price, and saving 1,000 typed prices, each against
// the bare SQLite work it has to do.
#include "ApriLibro.h"
#include "common/Formati.h"
#include "platform/dao/Dao.h"
#include "products/engine/PrezziData.h"
#include "tools/lib/Installazione.h"
#include "tools/lib/Libro.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace nivaro;

namespace
{

// The heavy book and what its price benchmarks share: the open price table, the program's
// parameters and the product list. The saving benchmarks write into this same book, so what one
// leaves there stays for those run after it.
class Libro
{
  public:
    Libro()
    {
        const auto p = tools::creaLibroGrande(tools::cartellaSchemaPredefinita(), m_dir.path(),
                                              tools::opzioniLibroPesante(42));
        // Opened as the program opens them.
        bench::apriDaiDati(m_ws, p);
        // Opened once and handed to PrezziIndici by both the showing and the saving benchmark, so
        // opening the table and choosing its index stay out of their times.
        indici = m_ws.indici().openRecordset(QStringLiteral("Indici"), dao::RecordsetType::Table);
        indici.setIndex(QStringLiteral("primaria"));
        parametri.formatoImporto = kFormatoImportoEuro;
        parametri.codEuro = QStringLiteral("EUR");

        // Read once, before any benchmark writes, so ultimo keeps its value when the saves add
        // prices for the day after it. Dates from 109574 on are left out of the maximum.
        dao::Recordset r = m_ws.dati().openRecordset(
            QStringLiteral("SELECT Max(IndData) FROM Indici WHERE IndData < 109574"),
            dao::RecordsetType::Snapshot);
        ultimo = long(r.field(0).toLong());
        // The same choice of products, by code and at most 1,000, as in the bare query of
        // BM_PrezziNudi_LibroPesante: change one and the two no longer cover the same rows.
        dao::Recordset prodotti = m_ws.dati().openRecordset(
            QStringLiteral(
                "SELECT Codice, Descrizione, Moneta, rowid FROM TabProdotti ORDER BY Codice LIMIT 1000"),
            dao::RecordsetType::Snapshot);
        for (; !prodotti.eof(); prodotti.moveNext())
            righe.aggiungi(prodotti.field(0).toString().trimmed(), prodotti.field(1).toString().trimmed(),
                           prodotti.field(2).isNull() ? QStringLiteral("EUR") : prodotti.field(2).toString(),
                           QStringLiteral("N"), prodotti.field(3).toLong());
    }

    dao::Workspace &ws() { return m_ws; }
    dao::Recordset indici;
    ParametriProgramma parametri = ParametriPredefiniti();
    // The benchmarks that change the list work on a copy of it; its rows count from 1.
    RigheIndici righe;
    long ultimo = 0; // the last day with prices

  private:
    // Declared before m_ws and so destroyed after it: the folder is removed once the workspace is
    // gone.
    QTemporaryDir m_dir;
    dao::Workspace m_ws;
};

Libro &pesante()
{
    // Google Benchmark may call a benchmark function several times to settle its iterations; the
    // static keeps the costly book from being generated again.
    static Libro l;
    return l;
}

// A day a week before the last prices: every product has one on or before it and one before that.
long giornoFoglio(const Libro &l)
{
    // If ultimo is 45000, the sheet shows day 44993 while the saves write day 45001, so saved
    // prices never enter the figures shown.
    return l.ultimo - 7;
}

void BM_MostraIndiciData_LibroPesante(benchmark::State &state)
{
    Libro &l = pesante();
    PrezziIndici prezzi(l.ws().work(), l.indici, l.parametri);
    RigheIndici righe = l.righe;
    righe.variazione = true;
    righe.impostaBox(giornoFoglio(l));
    for (auto _ : state)
        benchmark::DoNotOptimize(prezzi.MostraIndiciData(righe, l.ultimo + 1));
    state.counters["righe"] = double(righe.righe());
}
BENCHMARK(BM_MostraIndiciData_LibroPesante)->Unit(benchmark::kMillisecond);

// The floor: one query giving each listed product's latest price on or before the day and the
// price before it.
void BM_PrezziNudi_LibroPesante(benchmark::State &state)
{
    Libro &l = pesante();
    sqlite3 *db = l.ws().handle();
    sqlite3_stmt *s = nullptr;
    // For each product u finds the latest day on or before ?1, and the last subquery the price
    // before that day. With prices on days 10, 17 and 24 and ?1 at 20, it gives the price of day
    // 17 and, beside it, that of day 10. The LEFT JOIN keeps a product without a price, with
    // nulls.
    sqlite3_prepare_v2(db,
                       "WITH u AS (SELECT p.Codice AS c, (SELECT Max(IndData) FROM indici.Indici"
                       " WHERE IndProdotto = p.Codice AND IndData <= ?1) AS d"
                       " FROM (SELECT Codice FROM main.TabProdotti ORDER BY Codice LIMIT 1000) p)"
                       " SELECT u.c, u.d, i.IndValoreMon, i.IndMoneta,"
                       " (SELECT IndValoreMon FROM indici.Indici WHERE IndProdotto = u.c AND IndData < u.d"
                       " ORDER BY IndData DESC LIMIT 1)"
                       " FROM u LEFT JOIN indici.Indici i ON i.IndProdotto = u.c AND i.IndData = u.d",
                       -1, &s, nullptr);
    if (s == nullptr) {
        state.SkipWithError(sqlite3_errmsg(db));
        return;
    }
    long long righe = 0;
    for (auto _ : state) {
        // Started again at each pass, so the counter gives the rows of one pass and not their sum.
        righe = 0;
        sqlite3_bind_int64(s, 1, giornoFoglio(l));
        double somma = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            ++righe;
            benchmark::DoNotOptimize(sqlite3_column_text(s, 0));
            benchmark::DoNotOptimize(sqlite3_column_text(s, 3));
            somma += sqlite3_column_double(s, 1) + sqlite3_column_double(s, 2) + sqlite3_column_double(s, 4);
        }
        // SQLite refuses to bind a statement that has been stepped and not reset, so the next pass
        // depends on this.
        sqlite3_reset(s);
        benchmark::DoNotOptimize(somma);
    }
    sqlite3_finalize(s);
    state.counters["righe"] = double(righe);
}
BENCHMARK(BM_PrezziNudi_LibroPesante)->Unit(benchmark::kMillisecond);

void BM_SalvaPrezzi_LibroPesante(benchmark::State &state)
{
    Libro &l = pesante();
    PrezziIndici prezzi(l.ws().work(), l.indici, l.parametri);
    RigheIndici righe = l.righe;
    righe.giorno = l.ultimo + 1;
    for (auto _ : state) {
        // Filling the cells is the user's typing, not part of the save, so it is left out of the
        // time.
        state.PauseTiming();
        for (int r = 1; r <= righe.righe(); ++r) {
            // Typed text with a decimal comma: row 1 gets 11,25 and row 1000 gets 1010,25. Value
            // and mark are set before each save, so a pass doesn't depend on what the previous one
            // left in the sheet.
            righe.imposta(r, kColValore, QStringLiteral("%1,25").arg(10 + r));
            righe.imposta(r, kColModifica, kMarcaModifica);
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(prezzi.SalvaPrezzi(righe, l.ultimo + 1));
    }
    state.counters["righe"] = double(righe.righe());
    // Proof that the rows reached the file, not just the grid.
    dao::Recordset scritte = l.ws().dati().openRecordset(
        QStringLiteral("SELECT COUNT(*) FROM indici.Indici WHERE IndData = %1").arg(l.ultimo + 1),
        dao::RecordsetType::Snapshot);
    state.counters["nel_file"] = double(scritte.field(0).toLong());
}
BENCHMARK(BM_SalvaPrezzi_LibroPesante)->Unit(benchmark::kMillisecond);

// The floor: the same rows written by one prepared insert-or-replace in one transaction.
void BM_ScritturaNuda_LibroPesante(benchmark::State &state)
{
    Libro &l = pesante();
    sqlite3 *db = l.ws().handle();
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT OR REPLACE INTO indici.Indici (IndProdotto, IndData, IndValore, IndMoneta,"
                       " IndValoreMon) VALUES (?, ?, ?, ?, ?)",
                       -1, &s, nullptr);
    if (s == nullptr) {
        state.SkipWithError(sqlite3_errmsg(db));
        return;
    }
    // Converted before the timed loop, and kept until the statement is finalized: SQLITE_STATIC
    // makes SQLite use these bytes where they are, without a copy.
    std::vector<QByteArray> codici, monete;
    for (int r = 1; r <= l.righe.righe(); ++r) {
        codici.push_back(l.righe.cella(r, kColCodice).toUtf8());
        monete.push_back(l.righe.cella(r, kColMoneta).toUtf8());
    }
    for (auto _ : state) {
        // One transaction around all the rows means one commit per pass; without it each row would
        // commit on its own, and the floor would mostly measure commits.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (std::size_t i = 0; i < codici.size(); ++i) {
            // The index starts at 0, so the first price is 10.25 and the thousandth 1009.25. The
            // same number goes into IndValore and IndValoreMon.
            const double v = 10 + double(i) + 0.25;
            sqlite3_bind_text(s, 1, codici[i].constData(), -1, SQLITE_STATIC);
            sqlite3_bind_int64(s, 2, l.ultimo + 1);
            sqlite3_bind_double(s, 3, v);
            sqlite3_bind_text(s, 4, monete[i].constData(), -1, SQLITE_STATIC);
            sqlite3_bind_double(s, 5, v);
            sqlite3_step(s);
            sqlite3_reset(s);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(s);
    state.counters["righe"] = double(codici.size());
}
BENCHMARK(BM_ScritturaNuda_LibroPesante)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
