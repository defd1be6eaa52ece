// The movement list of one mandate over a work table holding 10,000 of its movements (and as many
// of another mandate): the whole fill (query, figures, cells, the table model) in the date order
// and re-sorted by amount, each against its floor, the same rows read by one bare SQLite statement
// joined to causals, mandates and products.
#include "movements/ModelloElencoMovimenti.h"
#include "movements/engine/ElencoMovimenti.h"
#include "platform/dao/Dao.h"
#include "tools/lib/Installazione.h"

#include "LetturaGrezza.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

using namespace nivaro;

namespace
{

constexpr int kMovimenti = 10000;

struct Libro {
    QTemporaryDir cartella;
    dao::Workspace ws;
    dao::Database dati;

    Libro()
    {
        const auto percorsi = tools::percorsiInstallazione(cartella.path(), QStringLiteral("BENCH"));
        tools::creaDatabaseOperatore(tools::cartellaSchemaPredefinita(), percorsi);
        ws.openWork(percorsi.dbWork());
        dati = ws.attach(dao::Role::Dati, percorsi.dbDati());
        ws.attach(dao::Role::Visite, percorsi.dbVisite());
        ws.attach(dao::Role::Indici, percorsi.dbIndici());
        sqlite3 *db = ws.handle();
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
    const Chiedi continua = [](const Avviso &) { return vb::vbYes; };
    ModelloElencoMovimenti modello;
    long long righe = 0;
    for (auto _ : state) {
        auto e = movimenti::RiempiElencoMovimenti(libro().dati, r, opzioni, continua);
        righe += static_cast<long long>(e.figure.righe.size());
        modello.impostaRighe(std::move(e.figure.righe));
        benchmark::DoNotOptimize(modello.rowCount());
    }
    state.counters["righe"] = benchmark::Counter(double(righe), benchmark::Counter::kAvgIterations);
}

void grezzo(benchmark::State &state, const char *ordine)
{
    sqlite3_stmt *s = nullptr;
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
    state.counters["righe"] = benchmark::Counter(double(l.righe), benchmark::Counter::kAvgIterations);
}

void BM_ElencoPerData(benchmark::State &state)
{
    riempi(state, int(movimenti::ColonnaElenco::Data), movimenti::kBottoneSinistro);
}
BENCHMARK(BM_ElencoPerData)->Unit(benchmark::kMillisecond);

void BM_PerDataSQLite(benchmark::State &state)
{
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    libro(); // built before anything is timed
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
