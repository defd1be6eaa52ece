/*
 * Times the rate-of-return solver twice on flow lists held in memory, then times the whole
 * calculation for one client, which reads its flows from databases. The first two benchmarks build
 * their list before the timed loop and call risolviTir directly. The third needs ClienteGrande,
 * which creates four database files in a temporary directory, fills them and turns the guard on
 * before calcolaTirCliente may read them. The counters published after each loop come from the
 * last result, so a change in the answer shows up beside the time.
 */
#include "data/GuardiaLibro.h"
#include "platform/dao/Dao.h"
#include "tools/lib/Installazione.h"
#include "valuation/RisolutoreTir.h"
#include "valuation/TirCliente.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace nivaro;

namespace
{

// Ten years of small payments and one closing value: about 5 % a year.
void BM_RisolutoreTir10000Flussi(benchmark::State &state)
{
    ListaFlussi flussi;
    const int n = 10000;
    // Stops at n - 1 so that the closing value brings the list to exactly n flows. The days are
    // 0.365 apart: k = 9998 falls on day 3650.27, just before the closing value on day 3651.
    for (int k = 0; k < n - 1; ++k)
        flussi.aggiungi(100, 1 + k * 3650.0 / n);
    // The sign is opposite to the payments'. 9,999 payments of 100 make 999,900 against 1,300,000
    // coming back, so a positive rate exists.
    flussi.aggiungi(-1'300'000, 3651);
    // Declared outside the loop because the counters read the last result after it ends.
    RisultatoTir r;
    for (auto _ : state) {
        r = risolviTir(flussi.importiUsati(), flussi.giorniUsati(), 1);
        benchmark::DoNotOptimize(r);
    }
    state.counters["iterazioni"] = r.iterazioni;
    state.counters["tasso"] = r.tasso;
}
BENCHMARK(BM_RisolutoreTir10000Flussi)->Unit(benchmark::kMillisecond);

// The slowest solve: ten years of small payments, one small withdrawal and no closing value, so
// the sum never changes sign; every variant runs out of iterations and then searches the whole
// range of rates for a root that is not there.
void BM_RisolutoreTirSenzaRadice10000Flussi(benchmark::State &state)
{
    ListaFlussi flussi;
    const int n = 10000;
    // The one negative flow is at k = 5000, on day 1826: 10 out against 999,900 paid in.
    for (int k = 0; k < n; ++k)
        flussi.aggiungi(k == n / 2 ? -10 : 100, 1 + k * 3650.0 / n);
    const OpzioniTir varianti[] = {OpzioniTir::portafoglio(), OpzioniTir::situazione(),
                                   OpzioniTir::controllo()};
    // The benchmark argument picks the variant. DenseRange(0, 2) includes both ends, so it must
    // match the three entries of the array.
    const OpzioniTir &opzioni = varianti[state.range(0)];
    RisultatoTir r;
    for (auto _ : state) {
        r = risolviTir(flussi.importiUsati(), flussi.giorniUsati(), 1, opzioni);
        benchmark::DoNotOptimize(r);
    }
    // Recorded as 1 or 0; with no root to find, 0 is the expected value.
    state.counters["risolto"] = r.esito == EsitoTir::Risolto;
}
BENCHMARK(BM_RisolutoreTirSenzaRadice10000Flussi)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// One client with 100 mandates of 100 movements each over four years, a price a week per product.
class ClienteGrande
{
  public:
    static constexpr long kInizio = 44000;
    static constexpr long kFine = kInizio + 4 * 365;

    // Creates the files from their schema scripts, then opens DezuVU as the main data and attaches
    // the other three. The rows go in before the guard is turned on.
    ClienteGrande()
    {
        const QString schema = tools::cartellaSchemaPredefinita();
        const QString base = m_dir.path() + QStringLiteral("/");
        const struct {
            const char *file;
            const char *script;
        } files[] = {{"WorkDV.mdb", "WorkDV.sql"},
                     {"DezuVU.mdb", "DezuVU.sql"},
                     {"VisiteDV.mdb", "VisiteDV.sql"},
                     {"IndiciDV.mdb", "IndiciDV.sql"}};
        for (const auto &f : files)
            tools::creaDatabase(schema + QLatin1Char('/') + QLatin1String(f.script),
                                base + QLatin1String(f.file));
        m_ws.open(dao::Role::Dati, base + QStringLiteral("DezuVU.mdb"));
        m_ws.attach(dao::Role::Work, base + QStringLiteral("WorkDV.mdb"));
        m_ws.attach(dao::Role::Visite, base + QStringLiteral("VisiteDV.mdb"));
        m_ws.attach(dao::Role::Indici, base + QStringLiteral("IndiciDV.mdb"));
        riempi();
        // As the program's opening leaves it, once the benchmark's rows are there.
        nivaro::AccendiGuardia(m_ws);
    }

    dao::Database dati() const { return m_ws.dati(); }

  private:
    void riempi()
    {
        const dao::Database db = m_ws.dati();
        // One transaction spans the whole fill, so the more than 36,000 inserts are not committed
        // one by one.
        dao::Transaction t(m_ws);
        long codice = 0;
        for (int m = 0; m < 100; ++m) {
            const QString prodotto = QStringLiteral("P%1").arg(m, 3, 10, QLatin1Char('0'));
            const QString mandato = QStringLiteral("M%1").arg(m, 3, 10, QLatin1Char('0'));
            // Products 0, 10, 20 and so on up to 90 are in USD, so a tenth of the mandates involve
            // the exchange rate stored below.
            const QString moneta = m % 10 == 0 ? QStringLiteral("USD") : QStringLiteral("EUR");
            db.execute(QStringLiteral("INSERT INTO TabProdotti (Codice, Categoria, Moneta, BuoniCattivi) "
                                      "VALUES (?, 'AZIONARI', ?, '5')"),
                       {prodotto, moneta});
            db.execute(
                QStringLiteral("INSERT INTO Mandati (ManMandato, ManProdotto, ManTipo) VALUES (?, ?, '0')"),
                {mandato, prodotto});
            db.execute(QStringLiteral(
                           "INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES (?, 1, 0)"),
                       {mandato});
            // Prices start at day 43600, ahead of the first movement at 43635, so a movement date
            // has an earlier price to fall back on. The series has 266 weekly rows, from 9.2 up to
            // 12.91 on day 45455.
            for (long d = kInizio - 400; d <= kFine; d += 7)
                db.execute(
                    QStringLiteral(
                        "INSERT INTO Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon) "
                        "VALUES (?, ?, ?, ?, ?)"),
                    {prodotto, double(d), 10 + (d - kInizio) / 500.0, moneta, 10 + (d - kInizio) / 500.0});
            for (int k = 0; k < 100; ++k) {
                // Payments, with a withdrawal every fifth movement; a quarter of them before the period.
                const bool prelievo = k % 5 == 4;
                // Movements run from day 43635 to 45417, inside the end of the period at 45460.
                // Those with k from 0 to 20 precede kInizio.
                const double data = kInizio - 365 + k * 18;
                // Quantity and amount are positive for withdrawals too; the causal code, 005 or
                // 001, is what tells the two apart. The movement code keeps counting across
                // mandates, from 1 to 10,000, so it stays unique.
                db.execute(QStringLiteral(
                               "INSERT INTO Movimenti (MovCodice, MovMandato, MovCausale, MovData, MovQuote, "
                               "MovImporto, MovSpese, MovCommissioni) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                           {dao::Value(static_cast<long long>(++codice)), mandato,
                            prelievo ? QStringLiteral("005") : QStringLiteral("001"), data, 10.0, 100.0, 1.0,
                            0.5});
            }
        }
        db.execute(
            QStringLiteral("INSERT INTO TabCambi (CmbMoneta, CmbData, CmbValore) VALUES ('USD', ?, 1.1)"),
            {double(kInizio - 1000)});
        t.commit();
    }

    // Declared before the workspace, hence destroyed after it: the databases are closed before the
    // directory is removed.
    QTemporaryDir m_dir;
    dao::Workspace m_ws;
};

void BM_TirClienteMandati100x100(benchmark::State &state)
{
    // The library may call this function several times while it settles the iteration count. The
    // static keeps one client for those calls and builds it outside the timed loop.
    static ClienteGrande cliente;
    ParametriTirCliente p;
    p.dati = cliente.dati();
    p.tabMovimenti = QStringLiteral("Movimenti");
    // Must match the CoCliente value that riempi gives to the holders of the 100 mandates.
    p.codCliente = 1;
    p.dal = ClienteGrande::kInizio;
    p.al = ClienteGrande::kFine;
    p.tipoElenco = QStringLiteral("TUTTO");
    p.oggi = ClienteGrande::kFine + 30;
    RisultatoTirCliente r;
    for (auto _ : state) {
        r = calcolaTirCliente(p);
        benchmark::DoNotOptimize(r);
    }
    state.counters["flussi"] = r.flussi.num;
    state.counters["tasso"] = r.tasso;
}
BENCHMARK(BM_TirClienteMandati100x100)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
