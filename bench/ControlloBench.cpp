// The all-clients personalisation check over generated books, every client personalised, against
// one bare SQLite pass over the same movements joined to their mandates and products, reading
// every column the check reads of them, each in its stored type (see LetturaGrezza.h), in the
// table's own order as the check reads them. The ratio check / pass says how much the check spends
// beyond the one read it cannot avoid: the analysis, the rate solver, the results written
// (committed in short batches). The files are opened as the program opens them, so the results
// reach the operator's own work file with its full syncs. The ratio should stay at most 2.0 on the
// 2,000-client book. Compare the medians of interleaved repetitions, e.g.
//   ControlloBench --benchmark_filter='PassataSQLite$|AnalisiAutomatica$' --benchmark_repetitions=9
//       --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
//
// The heavy book (2,000 clients, 20,000 mandates, about a million movements) takes minutes to
// generate: with NIVARO_LIBRO_PESANTE naming a folder the book is generated there once and
// reused by later runs. Its case reports the peak resident memory of the run ("picco_MB", the
// process's high-water mark reset just before the run); its "Processo" case runs it in a process
// started for it, which opens the files as the program does, and reports that process's whole
// high-water mark (its own memory and the run's, without the program's windows), which should stay
// well under 120 MB.
#include "ApriLibro.h"
#include "LetturaGrezza.h"
#include "LibroPersonalizzato.h"
#include "check/engine/ControlloPersonalizzazione.h"
#include "platform/dao/Dao.h"
#include "tools/lib/Installazione.h"
#include "tools/lib/Libro.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

using namespace nivaro;

namespace
{

constexpr quint64 kSeme = 42;

using bench::LibroPersonalizzato;

LibroPersonalizzato &libro()
{
    static LibroPersonalizzato l([] {
        tools::OpzioniLibro o;
        o.clienti = 2000;
        o.seme = kSeme;
        return o;
    }());
    return l;
}

LibroPersonalizzato &pesante()
{
    static LibroPersonalizzato l(tools::opzioniLibroPesante(kSeme),
                                 qEnvironmentVariable("NIVARO_LIBRO_PESANTE"));
    return l;
}

// The process's resident high-water mark restarts from what it holds now (Linux).
void azzeraPicco()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

double piccoMB()
{
    std::ifstream f("/proc/self/status");
    std::string riga;
    while (std::getline(f, riga))
        if (riga.rfind("VmHWM:", 0) == 0) return std::stod(riga.substr(6)) / 1024;
    return 0;
}

// The movements scanned in the table's order, each row's mandate and product found by their keys:
// left to itself SQLite walks the mandates and reaches every movement through the mandate index.
void passata(benchmark::State &state, LibroPersonalizzato &l)
{
    sqlite3 *db = l.ws().handle();
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(
        db,
        "SELECT Movimenti.MovCodice, MovMandato, MovData, MovImporto, MovQuote, MovSpese, MovCommissioni, "
        "MovCausale, Mandati.ManProdotto, TabProdotti.Codice, TabProdotti.Descrizione, TabProdotti.Gruppo, "
        "TabProdotti.Moneta, TabProdotti.BuoniCattivi, TabProdotti.Categoria FROM Movimenti CROSS JOIN "
        "Mandati ON Mandati.ManMandato = Movimenti.MovMandato CROSS JOIN TabProdotti ON TabProdotti.Codice = "
        "Mandati.ManProdotto WHERE MovData <= ?",
        -1, &st, nullptr);
    bench::LettiGrezzi letti;
    for (auto _ : state) {
        sqlite3_bind_int(st, 1, l.al);
        bench::leggiTutto(st, letti);
    }
    sqlite3_finalize(st);
    state.counters["righe"] = benchmark::Counter(double(letti.righe), benchmark::Counter::kAvgIterations);
}

void analisiAutomatica(benchmark::State &state, LibroPersonalizzato &l)
{
    check::OpzioniControllo o;
    o.oggi = l.al + 1;
    std::optional<check::ControlloPersonalizzazione> c(std::in_place, l.ws(), o);
    int clienti = 0;
    double picco = 0;
    for (auto _ : state) {
        azzeraPicco();
        const check::EsitoElenco e = c->AnalisiAutomatica(l.al, {}, {});
        clienti = e.analizzati;
        picco = std::max(picco, piccoMB());
    }
    state.counters["clienti"] = clienti;
    state.counters["picco_MB"] = picco;
}

// The floor of the check's cost on the 2,000-client book.
void BM_PassataSQLite(benchmark::State &state)
{
    passata(state, libro());
}
BENCHMARK(BM_PassataSQLite)->Unit(benchmark::kMillisecond);

void BM_AnalisiAutomatica(benchmark::State &state)
{
    analisiAutomatica(state, libro());
}
BENCHMARK(BM_AnalisiAutomatica)->Unit(benchmark::kMillisecond);

// For comparison: one client at a time through the per-client path (extract into the work table,
// then the analysis), as the screen analyses the client in hand.
void BM_AnalisiPerCliente(benchmark::State &state)
{
    LibroPersonalizzato &l = libro();
    check::OpzioniControllo o;
    o.oggi = l.al + 1;
    check::ControlloPersonalizzazione c(l.ws(), o);
    int i = 0;
    for (auto _ : state) {
        const std::int32_t cliente = std::int32_t(1 + (i++ * 7919) % l.clienti);
        benchmark::DoNotOptimize(c.AnalizzaCliente(cliente, QString(), check::kPrimoGiorno, l.al, true));
    }
}
BENCHMARK(BM_AnalisiPerCliente)->Unit(benchmark::kMillisecond);

// The same two on the heavy book: the pass, and the run with its peak memory.
void BM_PassataSQLite_LibroPesante(benchmark::State &state)
{
    passata(state, pesante());
}
BENCHMARK(BM_PassataSQLite_LibroPesante)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_AnalisiAutomatica_LibroPesante(benchmark::State &state)
{
    analisiAutomatica(state, pesante());
}
BENCHMARK(BM_AnalisiAutomatica_LibroPesante)->Unit(benchmark::kMillisecond)->Iterations(1);

constexpr const char *kGiro = "--giro";

// The run in this process alone: the installation in `cartella` opened as the program opens it,
// every client analysed up to the last movement; writes "picco_MB <MB> ms <run> clienti <n>".
int giro(const QString &cartella)
{
    QTemporaryDir privato;
    dao::Workspace ws;
    bench::apriComeProgramma(ws, tools::percorsiInstallazione(cartella, "BENCH"),
                             privato.filePath(QStringLiteral("WorkDV.mdb")));
    dao::Recordset r = ws.dati().openRecordset(QStringLiteral("SELECT Max(MovData) AS Al FROM Movimenti"),
                                               dao::RecordsetType::Snapshot);
    const std::int32_t al = std::int32_t(r.field(0).toLong());
    r.close();
    check::OpzioniControllo o;
    o.oggi = al + 1;
    check::ControlloPersonalizzazione c(ws, o);
    QElapsedTimer tempo;
    tempo.start();
    const check::EsitoElenco e = c.AnalisiAutomatica(al, {}, {});
    std::cout << "picco_MB " << piccoMB() << " ms " << tempo.elapsed() << " clienti " << e.analizzati
              << std::endl;
    return 0;
}

void BM_AnalisiAutomatica_LibroPesante_Processo(benchmark::State &state)
{
    const QString cartella = pesante().dove;
    double picco = 0, clienti = 0;
    for (auto _ : state) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kGiro), cartella});
        p.waitForFinished(-1);
        const QStringList campi =
            QString::fromUtf8(p.readAllStandardOutput()).simplified().split(QLatin1Char(' '));
        if (campi.size() < 6 || campi[0] != QLatin1String("picco_MB")) {
            state.SkipWithError("il giro non è finito");
            break;
        }
        picco = std::max(picco, campi[1].toDouble());
        clienti = campi[5].toDouble();
        state.SetIterationTime(campi[3].toDouble() / 1000);
    }
    state.counters["picco_MB"] = picco;
    state.counters["clienti"] = clienti;
}
BENCHMARK(BM_AnalisiAutomatica_LibroPesante_Processo)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], kGiro) == 0) return giro(QString::fromLocal8Bit(argv[2]));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
