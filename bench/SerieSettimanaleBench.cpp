// The weekly series of the balance CSV export for a large client (100 mandates on 20 products,
// 10,000 movements from 2000, prices every 30 days) over a period from 01/01/1900: the one pass over
// MovWeek against the two queries per week (value and money of the week) it replaces.
#include "ApriLibro.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Date.h"
#include "statements/engine/SerieSaldi.h"
#include "tools/lib/Installazione.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace nivaro;

namespace
{

constexpr int kMandati = 100;
constexpr int kMovimentiPerMandato = 100;
const std::int32_t kPrimoMovimento = std::int32_t(vb::DateSerial(2000, 1, 1).day());
// A century ahead of the first movement, so most weeks of the period come before any movement.
const std::int32_t kDal = std::int32_t(vb::DateSerial(1900, 1, 1).day());
const std::int32_t kAl = std::int32_t(vb::DateSerial(2025, 12, 31).day());

// Builds the client's database once and keeps the context both benchmarks read. The order matters:
// files created, workspace opened, rows written, context set, and MovWeek filled last from the
// finished context.
class ClienteSettimane
{
  public:
    ClienteSettimane()
    {
        m_percorsi = tools::percorsiInstallazione(m_dir.path(), QStringLiteral("BENCH"));
        tools::creaDatabaseOperatore(tools::cartellaSchemaPredefinita(), m_percorsi);
        bench::apriDalLavoro(m_ws, m_percorsi);
        {
            // Lives only while riempi writes; the inner block ends it before the context is set.
            const bench::LibroInPreparazione libro(m_ws);
            riempi();
        }
        m_c.dati = m_ws.dati();
        m_c.work = m_ws.work();
        m_c.cliente = 1;
        m_c.dataDal = kDal;
        m_c.dataAl = kAl;
        m_c.lordo = true;
        m_c.parametri.codEuro = QStringLiteral("EUR");
        // Runs once here, so filling the table counts in neither benchmark's time.
        RiempiMovWeek(m_c);
    }
    const ContestoSaldi &contesto() const { return m_c; }

  private:
    // Writes products with their prices, one exchange rate, then the mandates with their
    // movements, all in a single transaction.
    void riempi()
    {
        const dao::Database d = m_ws.dati();
        dao::Transaction t(m_ws);
        d.execute(QStringLiteral("INSERT INTO TabCategorie (Codice, Totale, Tipo) VALUES ('CAT', '1', 'N')"));
        for (int p = 0; p < 20; ++p) {
            const QString codice = QStringLiteral("P%1").arg(p);
            // One product in five is in dollars (P4, P9, P14 and P19), so 20 of the 100 mandates
            // need the exchange rate.
            d.execute(
                QStringLiteral("INSERT INTO TabProdotti (Codice, Descrizione, Categoria, Gruppo, Moneta) "
                               "VALUES (?, ?, 'CAT', 'A', ?)"),
                {codice, codice, p % 5 == 4 ? QStringLiteral("USD") : QStringLiteral("EUR")});
            // From 01/01/2000 to 31/12/2025 this gives 317 prices per product. The remainder by 7
            // makes the value vary between 10 + p and 16 + p.
            for (std::int32_t g = kPrimoMovimento; g <= kAl; g += 30)
                d.execute(QStringLiteral("INSERT INTO Indici (IndProdotto, IndData, IndValore, IndMoneta, "
                                         "IndValoreMon) VALUES (?, ?, ?, 'EUR', ?)"),
                          {codice, g, 10.0 + p + (g % 7), 10.0 + p + (g % 7)});
        }
        // Dated on the earliest day a movement can have, so none comes before the rate.
        d.execute(
            QStringLiteral("INSERT INTO TabCambi (CmbMoneta, CmbData, CmbValore) VALUES ('USD', ?, 1.1)"),
            {kPrimoMovimento});
        const char *causali[] = {"001", "002", "005", "007", "008", "009", "010", "011", "012", "006"};
        long long codice = 0;
        for (int m = 0; m < kMandati; ++m) {
            const QString mandato = QStringLiteral("M%1").arg(m);
            d.execute(
                QStringLiteral("INSERT INTO Mandati (ManMandato, ManProdotto, ManPiano, ManTipo, ManChiuso) "
                               "VALUES (?, ?, '00', '0', ' ')"),
                {mandato, QStringLiteral("P%1").arg(m % 20)});
            // Every mandate goes to client 1, the one set in the context.
            d.execute(
                QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato, CoChiuso) "
                               "VALUES (?, 1, 0, 'N')"),
                {mandato});
            for (int k = 0; k < kMovimentiPerMandato; ++k) {
                // Each mandate opens with 001 and 1,000 units. After that, 7 shares no factor with
                // 10, so ten movements in a row go through all ten codes, and m shifts the
                // starting point: for mandate 0, k = 1 picks 011 and k = 2 picks 008.
                const char *causale = k == 0 ? "001" : causali[(k * 7 + m) % 10];
                // The 99 later movements total 299 units, so the opening 1,000 would cover them
                // even if all were subtracted.
                const double quote = k == 0 ? 1000 : 1 + (k % 5);
                // Multiplying before dividing spreads the movements over the whole 9,496 days: k =
                // 1 falls 94 days after the first, k = 2 falls 189 after. Adding m moves each
                // mandate one day on from the previous one. The code keeps growing across
                // mandates, so it is never repeated.
                d.execute(
                    QStringLiteral("INSERT INTO Movimenti (MovCodice, MovMandato, MovCausale, MovData, "
                                   "MovQuote, MovImporto, MovSpese, MovCommissioni, MovMonetaImp, MovTipo) "
                                   "VALUES (?, ?, ?, ?, ?, ?, 1, 2, 'EUR', ' ')"),
                    {++codice, mandato, QString::fromLatin1(causale),
                     kPrimoMovimento + k * (kAl - kPrimoMovimento) / kMovimentiPerMandato + m, quote,
                     quote * 11});
            }
        }
        t.commit();
    }

    // First among the members, so the folder outlives the workspace that has files open in it.
    QTemporaryDir m_dir;
    tools::PercorsiInstallazione m_percorsi;
    dao::Workspace m_ws;
    ContestoSaldi m_c;
};

// Both benchmarks share this one instance, built on the first call and outside the timed loops.
ClienteSettimane &cliente()
{
    static ClienteSettimane c;
    return c;
}

void BM_SerieSettimanaleUnaPassata(benchmark::State &state)
{
    const ContestoSaldi &c = cliente().contesto();
    std::size_t settimane = 0;
    for (auto _ : state) {
        const std::vector<SettimanaSaldi> s = SerieSettimanale(c);
        settimane = s.size();
        // Calling back() needs a series with at least one week, so the period must not be made
        // empty.
        benchmark::DoNotOptimize(s.back().saldo);
    }
    state.counters["settimane"] = double(settimane);
}
BENCHMARK(BM_SerieSettimanaleUnaPassata)->Unit(benchmark::kMillisecond);

// The same weeks, each by its two queries.
void BM_SerieSettimanaleDueQuerySettimana(benchmark::State &state)
{
    const ContestoSaldi &c = cliente().contesto();
    int settimane = 0;
    for (auto _ : state) {
        double somma = 0;
        settimane = 0;
        // Steps from the first day of the period in sevens: 6,575 weeks for these dates, hence
        // 13,150 calls per iteration. The counter should agree with that of the single pass.
        for (std::int32_t g = c.dataDal; g <= c.dataAl; g += 7, ++settimane)
            somma += SaldoSettimanale(c, g) + MovimentatoSettimanale(c, g);
        benchmark::DoNotOptimize(somma);
    }
    state.counters["settimane"] = settimane;
}
// Fixed at one iteration, since a single one already runs through all the weeks; the figure is
// therefore one sample, not an average.
BENCHMARK(BM_SerieSettimanaleDueQuerySettimana)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
