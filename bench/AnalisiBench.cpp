// The product and fee analyses on the heavy book (generator seed 42: 2,000 clients, 20,000
// mandates, about a million movements, 1,000 products; one product given a mandate of every client),
// each against one pass of bare SQLite
// reading the same movements with the same joins (see LetturaGrezza.h): the ratio run / pass says
// what the analysis costs beyond that one read.
#include "ApriLibro.h"
#include "LetturaGrezza.h"
#include "analyses/engine/CostoMedio.h"
#include "analyses/engine/ElencoFee.h"
#include "analyses/engine/MovimentiProdotto.h"
#include "platform/dao/Dao.h"
#include "tools/lib/Installazione.h"
#include "tools/lib/Libro.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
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
        bench::apriDaiDati(m_ws, p);
        dao::Recordset r = m_ws.dati().openRecordset(
            QStringLiteral("SELECT Min(MovData) AS Dal, Max(MovData) AS Al FROM Movimenti"),
            dao::RecordsetType::Snapshot);
        dal = std::int32_t(r.field(QStringLiteral("Dal")).toLong());
        al = std::int32_t(r.field(QStringLiteral("Al")).toLong()) + 1;
        // What the fee screen does when it loads.
        PreparaElencoFee(m_ws.dati(), 0.5f);
        // One product held by every client: the first mandate of each moves to it.
        prodotto =
            m_ws.dati().firstRow(QStringLiteral("SELECT Min(Codice) FROM TabProdotti"))->at(0).toString();
        m_ws.dati().execute(QStringLiteral("UPDATE Mandati SET ManProdotto = ? WHERE ManMandato IN "
                                           "(SELECT Min(CoMandato) FROM Cointestatari GROUP BY CoCliente)"),
                            {prodotto});
    }

    dao::Workspace &ws() { return m_ws; }
    std::int32_t dal = 0;
    std::int32_t al = 0;
    QString prodotto;

  private:
    QTemporaryDir m_dir;
    dao::Workspace m_ws;
};

Libro &pesante()
{
    static Libro l;
    return l;
}

// Every client's mandates, one row per product and mandate, over the whole history.
void BM_ElencoFeePerProdotto_LibroPesante(benchmark::State &state)
{
    Libro &l = pesante();
    RichiestaFee r;
    r.dati = l.ws().dati();
    r.work = l.ws().work();
    r.dal = l.dal + 365;
    r.al = l.al;
    r.raggruppamento = RaggruppamentoFee::PerProdotto;
    r.esponiMandati = true;
    r.percCommissioni = 0.5f;
    r.oggi = l.al;
    long long righe = 0;
    for (auto _ : state) {
        const EsitoFee e = CaricaElencoFee(r);
        if (!e.riuscito) state.SkipWithError(e.testoErrore.toStdString().c_str());
        righe += e.righe;
    }
    state.counters["righe"] = benchmark::Counter(double(righe), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ElencoFeePerProdotto_LibroPesante)->Unit(benchmark::kMillisecond)->Iterations(2);

// The floor: the same movements joined to holders, mandates, products and causals, in one pass.
void BM_PassataFeeSQLite_LibroPesante(benchmark::State &state)
{
    Libro &l = pesante();
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(
        l.ws().handle(),
        "SELECT co.CoCliente, d.ManMandato, p.Codice, p.Perc1, p.Perc2, p.Perc3, p.Perc4, p.PercSpese, "
        "p.Moneta,"
        " m.MovData, m.MovImporto, m.MovQuote, m.MovCommissioni, m.MovPerc1, m.MovPerc2, c.Segno"
        " FROM Cointestatari co JOIN Mandati d ON d.ManMandato = co.CoMandato"
        " JOIN TabProdotti p ON p.Codice = d.ManProdotto JOIN Movimenti m ON m.MovMandato = d.ManMandato"
        " JOIN TabCausali c ON c.Codice = m.MovCausale WHERE m.MovData < ? ORDER BY p.Codice, d.ManMandato",
        -1, &s, nullptr);
    bench::LettiGrezzi letti;
    for (auto _ : state) {
        sqlite3_bind_int64(s, 1, l.al);
        bench::leggiTutto(s, letti);
    }
    sqlite3_finalize(s);
    state.counters["righe"] = benchmark::Counter(double(letti.righe), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PassataFeeSQLite_LibroPesante)->Unit(benchmark::kMillisecond)->Iterations(2);

// The holders of the product every client holds, with each mandate's figures of the last year.
void BM_MovimentiProdotto_LibroPesante(benchmark::State &state)
{
    Libro &l = pesante();
    RichiestaMovimentiProdotto r;
    r.dati = l.ws().dati();
    r.work = l.ws().work();
    r.prodotto = l.prodotto;
    r.dal = l.al - 365;
    r.al = l.al;
    r.indiceAttuale = 10;
    long long righe = 0;
    for (auto _ : state) {
        const EsitoMovimentiProdotto e = EstraiMovimentiProdotto(r);
        if (!e.riuscito) state.SkipWithError(e.testoErrore.toStdString().c_str());
        righe += e.righe;
    }
    state.counters["righe"] = benchmark::Counter(double(righe), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MovimentiProdotto_LibroPesante)->Unit(benchmark::kMillisecond)->Iterations(5);

// The floor: the product's movements joined to mandates, holders, clients and causals, in one pass.
void BM_PassataProdottoSQLite_LibroPesante(benchmark::State &state)
{
    Libro &l = pesante();
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(
        l.ws().handle(),
        "SELECT co.CoCliente, cl.CliRagsoc, cl.CliRagsocEstesa, cl.CliIndirizzo, cl.CliLocalita,"
        " cl.CliCap, cl.CliProvincia, m.MovMandato, m.MovData, m.MovQuote, m.MovSpese,"
        " m.MovCommissioni, c.Codice, c.Tipo, c.Segno"
        " FROM Movimenti m JOIN Mandati d ON d.ManMandato = m.MovMandato"
        " JOIN Cointestatari co ON co.CoMandato = m.MovMandato"
        " JOIN Clienti cl ON cl.CliCodice = co.CoCliente JOIN TabCausali c ON c.Codice = m.MovCausale"
        " WHERE d.ManProdotto = ? ORDER BY m.MovMandato, m.MovData",
        -1, &s, nullptr);
    const QByteArray prodotto = l.prodotto.toUtf8();
    bench::LettiGrezzi letti;
    for (auto _ : state) {
        sqlite3_bind_text(s, 1, prodotto.constData(), -1, SQLITE_STATIC);
        bench::leggiTutto(s, letti);
    }
    sqlite3_finalize(s);
    state.counters["righe"] = benchmark::Counter(double(letti.righe), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PassataProdottoSQLite_LibroPesante)->Unit(benchmark::kMillisecond)->Iterations(5);

// The average cost of every holder of the product every client holds, over its whole history.
void BM_CostoMedio_LibroPesante(benchmark::State &state)
{
    Libro &l = pesante();
    RichiestaCostoMedio r;
    r.dati = l.ws().dati();
    r.prodotto = l.prodotto;
    r.indiceAttuale = 10;
    r.riferimento = 10;
    r.scostamento = 1e9; // every mandate in the band: each listed row costs its cells
    long long righe = 0;
    for (auto _ : state)
        righe += (long long)ElencoCostoMedio(r).size();
    state.counters["righe"] = benchmark::Counter(double(righe), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CostoMedio_LibroPesante)->Unit(benchmark::kMillisecond)->Iterations(5);

// The floor: the same rows with the same joins and order, in one pass.
void BM_PassataCostoMedioSQLite_LibroPesante(benchmark::State &state)
{
    Libro &l = pesante();
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(
        l.ws().handle(),
        "SELECT m.MovMandato, m.MovImporto, m.MovQuote, m.MovSpese, m.MovCommissioni, cl.CliRagsoc,"
        " cl.CliCodice, c.Tipo, c.Segno FROM Movimenti m JOIN Mandati d ON d.ManMandato = m.MovMandato"
        " JOIN TabCausali c ON c.Codice = m.MovCausale JOIN Cointestatari co ON co.CoMandato = "
        "d.ManMandato JOIN Clienti cl ON cl.CliCodice = co.CoCliente WHERE d.ManProdotto = ?"
        " ORDER BY cl.CliRagsoc, m.MovMandato",
        -1, &s, nullptr);
    const QByteArray prodotto = l.prodotto.toUtf8();
    bench::LettiGrezzi letti;
    for (auto _ : state) {
        sqlite3_bind_text(s, 1, prodotto.constData(), -1, SQLITE_STATIC);
        bench::leggiTutto(s, letti);
    }
    sqlite3_finalize(s);
    state.counters["righe"] = benchmark::Counter(double(letti.righe), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PassataCostoMedioSQLite_LibroPesante)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
