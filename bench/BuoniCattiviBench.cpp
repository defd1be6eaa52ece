// The risk classes of a large client (100 mandates, 10,000 movements, products of every class, a
// split one among them): the situation's copy gathered into MovCliBC, the units rebuilt and valued
// per mandate, the classes written; against one plain SQLite query stepping the same rows of the
// walk (see LetturaGrezza.h). The ratio says what the computation spends beyond reading its rows.
#include "ApriLibro.h"
#include "LetturaGrezza.h"
#include "platform/dao/Dao.h"
#include "situation/engine/MotoreSituazione.h"
#include "statements/engine/BuoniCattivi.h"
#include "tools/lib/Installazione.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace nivaro;

namespace
{

// Times CalcolaBuoniCattivi on a generated book and, beside it, a bare read of the rows it leaves
// in MovCliBC. Both benchmarks draw on one ClienteClassi, built at first use: it creates a
// temporary installation, fills the tables, then extracts the client's movements once, so none of
// this falls in a timed loop. The raw read opens its own connection on the same files and needs
// one computation to have run first, which it does itself. Each reports its rows as the counter
// "righe".
constexpr int kMandati = 100;
constexpr int kMovimentiPerMandato = 100;
constexpr std::int32_t kPrimoGiorno = 44000;
// 44000 + 1095 = 45095; the quotations and movements below are spread over these days.
constexpr std::int32_t kUltimoGiorno = kPrimoGiorno + 3 * 365;

// Owns the temporary installation, the workspace opened on it and the book inside. The
// constructor's order matters: paths, database files, opening, rows, then the extraction that
// reads those rows.
class ClienteClassi
{
  public:
    ClienteClassi()
    {
        m_percorsi = tools::percorsiInstallazione(m_dir.path(), QStringLiteral("BENCH"));
        tools::creaDatabaseOperatore(tools::cartellaSchemaPredefinita(), m_percorsi);
        bench::apriDalLavoro(m_ws, m_percorsi);
        // Lives until the constructor returns, so the extraction below also runs with the guard
        // off; its destructor then restores the guard if the opening had turned it on, before
        // anything is measured.
        const bench::LibroInPreparazione libro(m_ws);
        riempi();
        // The situation's own copy, made once.
        OpzioniSituazione o;
        o.dati = m_ws.dati();
        o.work = m_ws.work();
        o.workspace = &m_ws;
        o.cliente = 1;
        o.dataInizio = o.dataInizioCopia = kPrimoGiorno;
        o.dataFine = kUltimoGiorno;
        o.tipoEC = QStringLiteral("TUTTO");
        o.oggi = kUltimoGiorno + 10;
        // The engine object is a temporary: what the benchmarks use afterwards is the extract it
        // leaves in the database. It must follow riempi().
        MotoreSituazione(o).EstraiMovimentiCliente();
    }

    // The copy's start day, statement type and current day repeat those given to the extraction in
    // the constructor; change them together.
    RichiestaBuoniCattivi richiesta() const
    {
        RichiestaBuoniCattivi r;
        r.dati = m_ws.dati();
        r.work = m_ws.work();
        r.dataInizioCopia = kPrimoGiorno;
        r.tipoEC = QStringLiteral("TUTTO");
        r.oggi = kUltimoGiorno + 10;
        return r;
    }
    static StatoSituazione situazione()
    {
        StatoSituazione s;
        s.codiceCliente = QStringLiteral("1");
        s.cliente = 1;
        s.mDataDal = kPrimoGiorno;
        s.mDataAl = kUltimoGiorno;
        return s;
    }
    QString fileWork() const { return m_percorsi.dbWork(); }
    QString fileDati() const { return m_percorsi.dbDati(); }

  private:
    void riempi()
    {
        const dao::Database d = m_ws.dati();
        // One transaction around more than ten thousand inserts, which would otherwise each commit
        // on their own.
        dao::Transaction t(m_ws);
        for (int c = 1; c <= 7; ++c)
            d.execute(
                QStringLiteral("INSERT INTO TabCategorie (Codice, Totale, Tipo, BuoniCattivi) VALUES (?, "
                               "'1', 'N', ?)"),
                {QStringLiteral("CAT%1").arg(c), QString::number(c)});
        // Class runs modulo 9 and category modulo 7, so the two drift apart: P0 has class 1 and
        // CAT1, P7 class 8 and again CAT1, P9 class 1 and CAT3.
        for (int p = 0; p < 20; ++p) {
            const QString codice = QStringLiteral("P%1").arg(p);
            const int classe = 1 + p % 9;
            d.execute(
                QStringLiteral("INSERT INTO TabProdotti (Codice, Descrizione, Categoria, Gruppo, Moneta, "
                               "BuoniCattivi) VALUES (?, ?, ?, 'A', ?, ?)"),
                {codice, codice, QStringLiteral("CAT%1").arg(1 + p % 7),
                 p % 5 == 4 ? QStringLiteral("USD") : QStringLiteral("EUR"), QString::number(classe)});
            // Class 9 falls on P8 and P17. Their shares go to CAT2, CAT4 and CAT6 at 10, 20 and 30
            // percent, the categories whose own class is 2, 4 and 6.
            if (classe == 9)
                for (int c = 1; c <= 3; ++c)
                    d.execute(
                        QStringLiteral("INSERT INTO TabMultiPartner (MpProdotto, MpCategoria, MpPercentuale) "
                                       "VALUES (?, ?, ?)"),
                        {codice, QStringLiteral("CAT%1").arg(c * 2), c * 10.0});
            // 37 quotations for each product, the last on day 45080, at a constant value: 10 for
            // P0, 29 for P19.
            for (std::int32_t g = kPrimoGiorno; g <= kUltimoGiorno; g += 30)
                d.execute(QStringLiteral("INSERT INTO Indici (IndProdotto, IndData, IndValore, IndMoneta, "
                                         "IndValoreMon) VALUES (?, ?, ?, 'EUR', ?)"),
                          {codice, g, 10.0 + p, 10.0 + p});
        }
        // A single rate, dated on the first day so that no movement comes before it; it concerns
        // P4, P9, P14 and P19.
        d.execute(
            QStringLiteral("INSERT INTO TabCambi (CmbMoneta, CmbData, CmbValore) VALUES ('USD', ?, 1.1)"),
            {kPrimoGiorno});
        const char *causali[] = {"001", "002", "005", "007", "008", "009", "010", "011", "012", "006"};
        // Runs on across the mandates, giving movement codes 1 to 10,000 without repeats.
        long long codice = 0;
        for (int m = 0; m < kMandati; ++m) {
            const QString mandato = QStringLiteral("M%1").arg(m);
            d.execute(
                QStringLiteral("INSERT INTO Mandati (ManMandato, ManProdotto, ManPiano, ManTipo, ManChiuso) "
                               "VALUES (?, ?, '00', '0', ' ')"),
                {mandato, QStringLiteral("P%1").arg(m % 20)});
            d.execute(
                QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato, CoChiuso) "
                               "VALUES (?, 1, 0, 'N')"),
                {mandato});
            // Every fourth mandate has a second holder: its rows come twice.
            if (m % 4 == 0)
                d.execute(QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato, "
                                         "CoChiuso) VALUES (?, 2, 1, 'N')"),
                          {mandato});
            for (int k = 0; k < kMovimentiPerMandato; ++k) {
                // 7 and 10 share no factor, so any ten consecutive k after the first go through
                // all ten causals; m shifts the starting point. For m = 0, k = 1 gives index 7,
                // "011".
                const char *causale = k == 0 ? "001" : causali[(k * 7 + m) % 10];
                // The later movements are of 1 to 5 units and total 299 in a mandate, so even all
                // together they cannot use up the 1,000 of the first.
                const double quote = k == 0 ? 1000 : 1 + (k % 5);
                // The day multiplies before it divides, to keep the integer steps even: k = 1
                // gives day 44010, k = 99 day 45084, inside the period.
                d.execute(
                    QStringLiteral("INSERT INTO Movimenti (MovCodice, MovMandato, MovCausale, MovData, "
                                   "MovQuote, MovImporto, MovSpese, MovCommissioni, MovMonetaImp, MovTipo) "
                                   "VALUES (?, ?, ?, ?, ?, ?, 0, 0, 'EUR', ' ')"),
                    {++codice, mandato, QString::fromLatin1(causale),
                     kPrimoGiorno + k * (kUltimoGiorno - kPrimoGiorno) / kMovimentiPerMandato, quote,
                     quote * 11});
            }
        }
        t.commit();
    }

    // Declared before the workspace so that it is destroyed after it: the files are closed before
    // their folder is removed.
    QTemporaryDir m_dir;
    tools::PercorsiInstallazione m_percorsi;
    dao::Workspace m_ws;
};

ClienteClassi &cliente()
{
    static ClienteClassi c;
    return c;
}

void BM_BuoniCattiviClienteGrande(benchmark::State &state)
{
    ClienteClassi &c = cliente();
    const RichiestaBuoniCattivi r = c.richiesta();
    const StatoSituazione s = ClienteClassi::situazione();
    int righe = 0;
    for (auto _ : state) {
        const EsitoBuoniCattivi e = CalcolaBuoniCattivi(r, s);
        // Overwritten at each run, not summed: the counter shows the rows of one run.
        righe = e.righe;
        benchmark::DoNotOptimize(e.valori.saldoTotale);
    }
    state.counters["righe"] = righe;
}
BENCHMARK(BM_BuoniCattiviClienteGrande)->Unit(benchmark::kMillisecond);

// The floor: the walk's rows stepped once, straight from SQLite, over the copy the computation
// makes (MovCliBC holds it after the first run).
void BM_QueryGrezzaBuoniCattivi(benchmark::State &state)
{
    ClienteClassi &c = cliente();
    // Fills MovCliBC even when a filter selects this benchmark alone.
    CalcolaBuoniCattivi(c.richiesta(), ClienteClassi::situazione());
    sqlite3 *db = nullptr;
    // Without a lock around every call, as the program opens its own files.
    sqlite3_open_v2(c.fileWork().toUtf8().constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                    nullptr);
    // The work file is the main database here and the operational one is attached, so the query's
    // unqualified table names resolve across both.
    const QByteArray attach = QStringLiteral("ATTACH DATABASE '%1' AS dati").arg(c.fileDati()).toUtf8();
    sqlite3_exec(db, attach.constData(), nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    // Cointestatari is joined without a client condition, so a mandate with two holders yields
    // each movement twice. The order keeps a mandate's rows together, by day and then by code.
    sqlite3_prepare_v2(
        db,
        "SELECT TabProdotti.Codice, TabProdotti.BuoniCattivi, TabProdotti.Moneta, MovCliBC.MovCodice, "
        "MovCliBC.MovMandato, MovCliBC.MovQuote, TabCausali.Segno, TabCausali.Tipo FROM MovCliBC "
        "INNER JOIN TabCausali ON TabCausali.Codice = MovCliBC.MovCausale "
        "INNER JOIN Cointestatari ON Cointestatari.CoMandato = MovCliBC.MovMandato "
        "INNER JOIN Mandati ON Mandati.ManMandato = MovCliBC.MovMandato "
        "INNER JOIN TabProdotti ON TabProdotti.Codice = Mandati.ManProdotto "
        "INNER JOIN TabCategorie ON TabCategorie.Codice = TabProdotti.Categoria "
        "WHERE TabProdotti.BuoniCattivi > '0' "
        "ORDER BY MovCliBC.MovMandato, MovCliBC.MovData, MovCliBC.MovCodice",
        -1, &st, nullptr);
    long long righe = 0;
    for (auto _ : state) {
        // New at each pass, so righe is the count of a single pass.
        bench::LettiGrezzi letti;
        bench::leggiTutto(st, letti);
        righe = letti.righe;
    }
    // The statement goes first: sqlite3_close_v2 would otherwise keep the connection alive until
    // it is finalized.
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
    state.counters["righe"] = double(righe);
}
BENCHMARK(BM_QueryGrezzaBuoniCattivi)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
