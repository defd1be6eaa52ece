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
// nothing of the program around them.
// Compare the medians of interleaved repetitions, e.g.
//   SituazioneBench --benchmark_filter='ClienteGrande' --benchmark_repetitions=15
//       --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
#include "ClienteGrande.h"
#include "LetturaGrezza.h"
#include "platform/dao/Dao.h"
#include "situation/engine/MotoreSituazione.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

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

// The extract as SQLite alone makes and reads it: in one transaction the work table emptied and
// the client's movements copied in by the statements the extraction runs (the mandates he holds,
// then those where he is the linked holder); then the columns the valuation needs read back in
// their stored types.
void BM_EstrattoGrezzoClienteGrande(benchmark::State &state)
{
    ClienteGrande &c = cliente();
    sqlite3 *db = nullptr;
    sqlite3_open_v2(c.fileDati().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                    nullptr);
    // The work file as the program keeps it: without disk syncs, its rollback journal in memory and
    // freed pages left as they are (a journal on disk, made and removed at every commit, cost this
    // floor about half a millisecond that the program does not spend).
    sqlite3_stmt *attacca = nullptr;
    sqlite3_prepare_v2(db, "ATTACH ? AS w", -1, &attacca, nullptr);
    const QByteArray lavoro = c.fileLavoro().toUtf8();
    sqlite3_bind_text(attacca, 1, lavoro.constData(), int(lavoro.size()), SQLITE_STATIC);
    sqlite3_step(attacca);
    sqlite3_finalize(attacca);
    sqlite3_exec(db, "PRAGMA w.synchronous=OFF; PRAGMA w.journal_mode=MEMORY; PRAGMA w.secure_delete=FAST",
                 nullptr, nullptr, nullptr);
    const char *copia =
        "INSERT INTO w.MovCliente SELECT Movimenti.* FROM Movimenti INNER JOIN Mandati ON "
        "Movimenti.MovMandato = Mandati.ManMandato INNER JOIN Cointestatari ON "
        "Cointestatari.CoMandato = Movimenti.MovMandato WHERE Movimenti.MovData BETWEEN ? AND "
        "? AND Cointestatari.CoCliente = ? AND ";
    sqlite3_stmt *intestatario = nullptr, *collegato = nullptr, *rilettura = nullptr;
    sqlite3_prepare_v2(db, (std::string(copia) + "Cointestatari.CoIntestato < 1").c_str(), -1, &intestatario,
                       nullptr);
    sqlite3_prepare_v2(db, (std::string(copia) + "Cointestatari.CoIntestato = ?").c_str(), -1, &collegato,
                       nullptr);
    sqlite3_prepare_v2(db,
                       "SELECT MovMandato, MovCausale, MovData, MovCodice, MovImporto, MovQuote, MovSpese, "
                       "MovCommissioni, MovTipo FROM w.MovCliente",
                       -1, &rilettura, nullptr);
    long long righe = 0;
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN; DELETE FROM w.MovCliente", nullptr, nullptr, nullptr);
        for (sqlite3_stmt *st : {intestatario, collegato}) {
            sqlite3_bind_int(st, 1, kPrimoGiorno);
            sqlite3_bind_int(st, 2, kUltimoGiorno);
            sqlite3_bind_int(st, 3, 1);
            if (st == collegato) sqlite3_bind_int(st, 4, 1);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        bench::LettiGrezzi letti;
        bench::leggiTutto(rilettura, letti);
        righe = letti.righe;
    }
    for (sqlite3_stmt *st : {intestatario, collegato, rilettura})
        sqlite3_finalize(st);
    sqlite3_close_v2(db);
    state.counters["righe"] = double(righe);
}
BENCHMARK(BM_EstrattoGrezzoClienteGrande)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
