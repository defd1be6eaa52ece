// The movement list of one mandate over a work table holding 10,000 of its movements (and as many
// of another mandate): the whole fill (query, figures, cells, the table model) in the date order
// and re-sorted by amount, each against its floor, the same rows read by one bare SQLite statement
// joined to causals, mandates and products. The list's print stages the same 10,000 rows (both
// staging tables emptied, opened and filled in one transaction) against one bare DELETE and
// multi-row INSERT of the same values into PrtCorpo.
#include "data/GuardiaLibro.h"
#include "movements/ModelloElencoMovimenti.h"
#include "movements/StampaElencoMovimenti.h"
#include "movements/engine/ElencoMovimenti.h"
#include "platform/dao/Dao.h"
#include "tools/lib/Installazione.h"

#include "LetturaGrezza.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <stdexcept>

using namespace nivaro;

namespace
{

// Times the filling of a mandate's movement list and the staging of its print, each beside a bare
// SQLite equivalent. main builds the shared database before the benchmarks run. riempi and grezzo
// hold the common loops of the list benchmarks, which differ only in column and button, or in the
// ORDER BY text. The print side computes the list once in elencoPerData(), turns it into a staging
// routine and runs it through stampa(); the bare print statement is then generated from the rows
// that stampa() left in PrtCorpo.
constexpr int kMovimenti = 10000;

struct Libro {
    // First member, so destroyed last: the workspace and the database handle go before the
    // directory is removed.
    QTemporaryDir cartella;
    dao::Workspace ws;
    dao::Database dati;

    Libro()
    {
        const auto percorsi = tools::percorsiInstallazione(cartella.path(), QStringLiteral("BENCH"));
        tools::creaDatabaseOperatore(tools::cartellaSchemaPredefinita(), percorsi);
        // The work database has to be open first, since the other three are attached to it.
        ws.openWork(percorsi.dbWork());
        dati = ws.attach(dao::Role::Dati, percorsi.dbDati());
        ws.attach(dao::Role::Visite, percorsi.dbVisite());
        ws.attach(dao::Role::Indici, percorsi.dbIndici());
        sqlite3 *db = ws.handle();
        // Run in order on one connection, with BEGIN and COMMIT around them so that the 20,000
        // movements are not committed one by one. Even numbers go to M1 and odd ones to M2, 10,000
        // each. For i = 4: causal 005, date 38001, 14 units at 14 USD, so 196 USD, which at 1.25
        // is 156.8. The last date is 43000, before the valuation date of 45000 used below.
        const char *righe[] = {
            "BEGIN",
            "INSERT INTO dati.TabCategorie (Codice, Tipo) VALUES ('AZ', 'N')",
            "INSERT INTO dati.TabProdotti (Codice, Descrizione, Categoria, Moneta) VALUES ('USAF', 'FONDO "
            "USA', "
            "'AZ', 'USD')",
            "INSERT INTO dati.TabCambi (CmbMoneta, CmbData, CmbValore) VALUES ('USD', 40000, 1.25)",
            "INSERT INTO indici.Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon) VALUES "
            "('USAF', 40000, 25, 'USD', 25)",
            "INSERT INTO dati.Mandati (ManMandato, ManProdotto) VALUES ('M1', 'USAF'), ('M2', 'USAF')",
            // Payments and withdrawals in turn, on different days, amounts not in date order.
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
            "INSERT INTO MovCliente (MovCodice, MovMandato, MovCausale, MovData, MovQuote, MovMonetaImp, "
            "MovImportoMon, MovSpese, MovCommissioni, MovMonetaInd, MovIndiceMon, MovIndiceCmb, MovImporto, "
            "MovIndice, MovTipo, MovPerc1, MovPerc2) SELECT i, CASE WHEN i % 2 = 0 THEN 'M1' ELSE 'M2' END, "
            "CASE WHEN i % 4 = 0 THEN '005' ELSE '001' END, 38000 + i / 4, 10 + i % 7, 'USD', "
            "(10 + i % 7) * (10 + i % 13), 2, 3, 'USD', 10 + i % 13, 1.25, (10 + i % 7) * (10 + i % 13) / "
            "1.25, "
            "(10 + i % 13) / 1.25, ' ', 1, 0 FROM n",
            "COMMIT",
        };
        for (const char *sql : righe)
            sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        // As the program's opening leaves it, once the benchmark's rows are there.
        nivaro::AccendiGuardia(ws);
    }
};

Libro &libro()
{
    static std::unique_ptr<Libro> l = std::make_unique<Libro>();
    return *l;
}

void riempi(benchmark::State &state, int colonna, int bottone)
{
    movimenti::RichiestaElenco r;
    r.tabella = QStringLiteral("MovCliente");
    r.mandato = QStringLiteral("M1");
    r.dataValutazione = 45000;
    r.colonnaOrdine = colonna;
    r.bottoneOrdine = bottone;
    const auto opzioni = movimenti::OpzioniDi(ParametriPredefiniti(), false, QStringLiteral("N"));
    // Answers yes to whatever the fill asks, so that a question never stops the run.
    const Chiedi continua = [](const Avviso &) { return vb::vbYes; };
    ModelloElencoMovimenti modello;
    long long righe = 0;
    for (auto _ : state) {
        auto e = movimenti::RiempiElencoMovimenti(libro().dati, r, opzioni, continua);
        // Counted before the next line moves the rows out of e into the model; after the move
        // their size could no longer be relied on. This is also why e is not const.
        righe += static_cast<long long>(e.figure.righe.size());
        modello.impostaRighe(std::move(e.figure.righe));
        benchmark::DoNotOptimize(modello.rowCount());
    }
    state.counters["righe"] = benchmark::Counter(double(righe), benchmark::Counter::kAvgIterations);
}

void grezzo(benchmark::State &state, const char *ordine)
{
    sqlite3_stmt *s = nullptr;
    // The ordering is joined on as text because SQLite parameters can stand only for values, not
    // for an ORDER BY clause.
    const std::string sql =
        std::string(
            "SELECT DISTINCT MovCliente.*, TabProdotti.Descrizione AS MerDescrizione, TabProdotti.Moneta, "
            "TabCausali.Descrizione AS CauDescrizione, TabCausali.Tipo, TabCausali.Segno FROM ((TabCausali "
            "INNER JOIN MovCliente ON TabCausali.Codice = MovCliente.MovCausale) INNER JOIN Mandati ON "
            "MovCliente.MovMandato = Mandati.ManMandato) INNER JOIN TabProdotti ON Mandati.ManProdotto = "
            "TabProdotti.Codice WHERE MovMandato = ?1") +
        ordine;
    sqlite3_prepare_v2(libro().ws.handle(), sql.c_str(), -1, &s, nullptr);
    bench::LettiGrezzi l;
    for (auto _ : state) {
        sqlite3_bind_text(s, 1, "M1", -1, SQLITE_STATIC);
        bench::leggiTutto(s, l);
    }
    sqlite3_finalize(s);
    // l is declared outside the loop and not cleared between passes, so its count is divided by
    // the iterations.
    state.counters["righe"] = benchmark::Counter(double(l.righe), benchmark::Counter::kAvgIterations);
}

void BM_ElencoPerData(benchmark::State &state)
{
    riempi(state, int(movimenti::ColonnaElenco::Data), movimenti::kBottoneSinistro);
}
BENCHMARK(BM_ElencoPerData)->Unit(benchmark::kMillisecond);

void BM_PerDataSQLite(benchmark::State &state)
{
    // Two movements of M1 can share a date (i = 4 and i = 6 both fall on 38001), so MovCodice
    // settles their order.
    grezzo(state, " ORDER BY MovData, MovCodice");
}
BENCHMARK(BM_PerDataSQLite)->Unit(benchmark::kMillisecond);

void BM_ElencoPerImporto(benchmark::State &state)
{
    riempi(state, int(movimenti::ColonnaElenco::Importo), movimenti::kBottoneCentrale);
}
BENCHMARK(BM_ElencoPerImporto)->Unit(benchmark::kMillisecond);

void BM_PerImportoSQLite(benchmark::State &state)
{
    grezzo(state, " ORDER BY MovImporto DESC");
}
BENCHMARK(BM_PerImportoSQLite)->Unit(benchmark::kMillisecond);

// The list as the print receives it, computed once.
const movimenti::ElencoMovimenti &elencoPerData()
{
    // The lambda runs on the first call only; later calls return the same object. It lives until
    // the program ends, so the pointer that routineStampa() takes to it stays valid.
    static const movimenti::ElencoMovimenti e = [] {
        movimenti::RichiestaElenco r;
        r.tabella = QStringLiteral("MovCliente");
        r.mandato = QStringLiteral("M1");
        r.dataValutazione = 45000;
        r.colonnaOrdine = int(movimenti::ColonnaElenco::Data);
        r.bottoneOrdine = movimenti::kBottoneSinistro;
        return movimenti::RiempiElencoMovimenti(
            libro().dati, r, movimenti::OpzioniDi(ParametriPredefiniti(), false, QStringLiteral("N")),
            [](const Avviso &) { return vb::vbYes; });
    }();
    return e;
}

RoutineStampa routineStampa()
{
    DatiStampaElenco d;
    d.cliente = 1;
    d.nome = QStringLiteral("ROSSI MARIO");
    d.mandato = QStringLiteral("M1");
    d.dataValutazione = 45000;
    d.formatoImporto = QStringLiteral("#,###,###,##0.00");
    d.video = {QStringLiteral("EUR")};
    // Only a pointer is stored: d ends with this function, but the list it points to does not.
    d.elenco = &elencoPerData();
    return RoutineElencoMovimenti(d);
}

void stampa()
{
    const RoutineStampa r = routineStampa();
    const EsitoTemporanei e = PreparaTemporanei(libro().ws, libro().ws.work(), r.tabelle, r.riempi);
    // A failed staging throws, so no time is reported for rows that were not staged.
    if (!e.riuscito()) throw std::runtime_error(e.errore.toStdString());
}

void BM_StampaElenco(benchmark::State &state)
{
    for (auto _ : state)
        stampa();
    state.counters["righe"] = double(elencoPerData().figure.righe.size());
}
BENCHMARK(BM_StampaElenco)->Unit(benchmark::kMillisecond);

void BM_StampaElencoSQLite(benchmark::State &state)
{
    // The statement is written from what the print staged: the same values, literal.
    stampa();
    sqlite3 *db = libro().ws.handle();
    sqlite3_stmt *s = nullptr;
    // Lets SQLite write the INSERT: quote() turns each value into a literal (L'A becomes 'L''A', a
    // NULL becomes NULL), group_concat joins the rows with commas, and the inner ORDER BY feeds
    // them in staged order. PrtCorpo must hold rows by now: over an empty table group_concat gives
    // NULL, and so does the whole concatenation.
    sqlite3_prepare_v2(
        db,
        "SELECT 'BEGIN; DELETE FROM PrtCorpo; INSERT INTO PrtCorpo (CCampo1, CCampo2, CCampo3, "
        "CCampo4, CCampo5, CNumero1, CNumero2, CNumero3, CNumero4, CNumero5, CNumero6, CNumero7, "
        "CNumero8, CNumero9, CNumero10) VALUES ' || group_concat('(' || quote(CCampo1) || ',' || "
        "quote(CCampo2) || ',' || quote(CCampo3) || ',' || quote(CCampo4) || ',' || "
        "quote(CCampo5) || ',' || quote(CNumero1) || ',' || quote(CNumero2) || ',' || "
        "quote(CNumero3) || ',' || quote(CNumero4) || ',' || quote(CNumero5) || ',' || "
        "quote(CNumero6) || ',' || quote(CNumero7) || ',' || quote(CNumero8) || ',' || "
        "quote(CNumero9) || ',' || quote(CNumero10) || ')', ',') || '; COMMIT' FROM (SELECT * "
        "FROM PrtCorpo ORDER BY rowid)",
        -1, &s, nullptr);
    sqlite3_step(s);
    // Copied into a string before the finalize, which frees the text that sqlite3_column_text
    // points to.
    const std::string sql(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    // The script empties PrtCorpo before it inserts, so each pass starts from the same rows and
    // leaves the same rows behind.
    for (auto _ : state) {
        char *errore = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &errore) != SQLITE_OK) {
            // SQLite may leave no message, hence the "?". The message is freed only after the
            // benchmark has taken its copy, and the loop must be left once the run is marked as
            // failed.
            state.SkipWithError(errore ? errore : "?");
            sqlite3_free(errore);
            break;
        }
    }
    // A plain value, not an average: the list is the same on each pass.
    state.counters["righe"] = double(elencoPerData().figure.righe.size());
}
BENCHMARK(BM_StampaElencoSQLite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Created before the book and the benchmarks, so that the application object exists for all
    // the Qt code they run.
    QCoreApplication app(argc, argv);
    libro(); // built before anything is timed
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
