// Copies onto a fictitious client on a book of one client with 100 mandates of 100 movements each
// (10,000 movements), copied onto an existing client so that nobody is asked anything. The movement
// copy runs committing once per movement and once per source mandate, against one bare INSERT …
// SELECT of the same rows in one transaction; the copy of the 100 mandates with their opening
// movements runs against three bare INSERT … SELECT (mandates, holder rows, movements) in one
// transaction. The two lists the copy screens show (the mandate list: extract and walk; the movement
// list) run against one bare query reading the same rows. Every file keeps its durable commits. The copies
// are removed between iterations, outside the timing.
#include "ApriLibro.h"
#include "mandates/engine/CopiaFittizia.h"
#include "mandates/engine/ElencoCopiaMandati.h"
#include "mandates/engine/ElencoCopiaMovimenti.h"
#include "platform/dao/Dao.h"
#include "tools/lib/Installazione.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

using namespace nivaro;

namespace
{

// The constructor seeds from these two counts and pulisci() cleans by them: 100 * 100 = 10,000 is
// the last seeded MovCodice, and movements above it are deleted. kMandati has to stay within
// 10,000, because the mandate code pads to four digits and pulisci() takes a longer code for a
// copy.
constexpr int kMandati = 100;
constexpr int kMovimenti = 100;
const QString kTabella = QStringLiteral("Movimenti");

// Owns the temporary book and the two input vectors of the copies. The constructor seeds the rows
// and then reads them back into movimenti and righe, so a copy benchmark passes ready-made lists.
// Benchmarks that write have to call pulisci() after each iteration, since the same book serves
// the ones that follow.
class Libro
{
  public:
    Libro()
    {
        const auto p = tools::percorsiInstallazione(m_dir.path(), QStringLiteral("BENCH"));
        tools::creaDatabaseOperatore(tools::cartellaSchemaPredefinita(), p);
        bench::apriDaiDati(m_ws, p);
        // Declared before the transaction and therefore destroyed after it, because locals go in
        // reverse order. pulisci() keeps the same order.
        const bench::LibroInPreparazione libro(m_ws);
        const dao::Database db = m_ws.dati();
        // One transaction spans the 10,000 movements and the rows around them; SQLite would
        // otherwise commit each INSERT on its own.
        dao::Transaction t(db);
        // The two lists read back below reach TabProdotti through an INNER JOIN, so without this
        // row both would come out empty.
        db.execute(QStringLiteral("INSERT INTO TabProdotti (Codice, Descrizione) VALUES ('FONDO', 'FONDO')"));
        // Client 1 becomes the holder of the seeded mandates. Client 2 gets no holder row here,
        // which lets pulisci() delete by CoCliente = 2 without touching the source.
        db.execute(
            QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (1, 'ORIGINE'), (2, 'COPIA')"));
        // Runs on across mandates without a reset: S0000 takes codes 1 to 100, S0001 takes 101 to
        // 200, and S0099 ends at 10,000.
        long codice = 0;
        for (int m = 0; m < kMandati; ++m) {
            // Fixed width, so m = 7 gives S0007. The five characters are what pulisci() uses to
            // tell a source mandate from a copy.
            const QString mandato = QStringLiteral("S%1").arg(m, 4, 10, QLatin1Char('0'));
            db.execute(
                QStringLiteral("INSERT INTO Mandati (ManMandato, ManProdotto, ManPiano, ManTipo, "
                               "ManContraente, ManMappa) VALUES (?, 'FONDO', '00', '0', 'ORIGINE', 'F')"),
                {mandato});
            db.execute(
                QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato, CoChiuso) "
                               "VALUES (?, 1, 0, ' ')"),
                {mandato});
            // Each movement of a mandate falls on its own day, 40000 to 40099, so ordering by
            // mandate and date leaves no ties. The figures agree with each other: 10 units at an
            // index of 100 make 1000. The days also lie before 45000 and 50000, the closing dates
            // used by the list benchmarks.
            for (int i = 0; i < kMovimenti; ++i)
                db.execute(
                    QStringLiteral("INSERT INTO Movimenti (MovCodice, MovMandato, MovCausale, MovData, "
                                   "MovQuote, MovMonetaImp, MovImportoMon, MovSpese, MovCommissioni, "
                                   "MovMonetaInd, MovIndiceMon, MovIndiceCmb, MovImporto, MovIndice, "
                                   "MovTipo) VALUES (?, ?, '001', ?, 10, 'EUR', 1000, 5, 2, 'EUR', 100, "
                                   "1, 1000, 100, ' ')"),
                    {dao::Value(static_cast<long long>(++codice)), mandato, dao::Value(40000.0 + i)});
        }
        t.commit();
        // The ORDER BY keeps the 100 movements of a mandate together and in date order, and
        // movimenti inherits that sequence. The product's rowid needs its alias because the loop
        // fetches fields by name.
        dao::Recordset rs = db.openRecordset(
            QStringLiteral(
                "SELECT m.*, ma.ManProdotto, p.rowid AS RigaProdotto FROM Movimenti m INNER JOIN "
                "Mandati ma ON ma.ManMandato = m.MovMandato INNER JOIN TabProdotti p ON p.Codice = "
                "ma.ManProdotto ORDER BY m.MovMandato, m.MovData"),
            dao::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            auto f = [&rs](const char *n) { return rs.field(QLatin1String(n)); };
            // Brace initialisation goes by position, so this order has to follow the members of
            // MovimentoDaCopiare and not the columns of the query. Two neighbours of the same type
            // could be swapped without a compiler error.
            movimenti.push_back({f("MovMandato").toString(), f("ManProdotto").toString(), f("MovData"),
                                 f("MovCausale"), f("MovImporto"), f("MovIndice"), f("MovQuote"),
                                 f("MovSpese"), f("MovCommissioni"), f("MovMonetaImp"), f("MovImportoMon"),
                                 f("MovMonetaInd"), f("MovIndiceMon"), f("MovIndiceCmb"),
                                 static_cast<long long>(f("RigaProdotto").toDouble())});
        }
        rs.close();
        // The mandates' and the product's rows, as the copy screen's list reads them.
        dao::Recordset ms = db.openRecordset(
            QStringLiteral(
                "SELECT ma.ManMandato, ma.rowid, p.rowid FROM Mandati ma INNER JOIN TabProdotti p ON "
                "p.Codice = ma.ManProdotto ORDER BY ma.ManMandato"),
            dao::RecordsetType::Snapshot);
        // The totals are computed, not queried: 100 movements of 1000 give 100,000 and 100 times
        // 10 units give 1,000. BM_CopiaMandatiSQLite writes the same two figures as literals, so a
        // change to kMovimenti has to be carried over there. Columns are taken by position because
        // two of them are a rowid, the mandate's first and the product's second.
        for (; !ms.eof(); ms.moveNext())
            righe.push_back({ms.field(0).toString(), QStringLiteral("FONDO"), 1000.0 * kMovimenti,
                             10.0 * kMovimenti, 100, QStringLiteral("EUR"), false, 1,
                             static_cast<long long>(ms.field(1).toDouble()),
                             static_cast<long long>(ms.field(2).toDouble())});
        ms.close();
    }
    dao::Database dati() const { return m_ws.dati(); }
    dao::Database work() const { return m_ws.work(); }
    sqlite3 *handle() const { return m_ws.handle(); }

    // Leaves the book as it was built.
    void pulisci()
    {
        const bench::LibroInPreparazione libro(m_ws);
        const dao::Database db = dati();
        dao::Transaction t(db);
        // Depends on copies being numbered above 10,000. The bare INSERT adds 1,000,000, so its
        // copy of movement 1 is 1,000,001 and goes, while movement 10,000 stays.
        db.execute(QStringLiteral("DELETE FROM Movimenti WHERE MovCodice > ?"),
                   {dao::Value(static_cast<long long>(kMandati * kMovimenti))});
        db.execute(QStringLiteral("DELETE FROM Cointestatari WHERE CoCliente = 2"));
        // A copied code is longer than its source: the bare statements turn S0007 into S0007A, six
        // characters against five.
        db.execute(QStringLiteral("DELETE FROM Mandati WHERE length(ManMandato) > 5"));
        t.commit();
    }

    std::vector<MovimentoDaCopiare> movimenti;
    std::vector<RigaCopiaMandato> righe;

  private:
    // Declared before m_ws so that the workspace is destroyed first, while the directory holding
    // its database files still exists.
    QTemporaryDir m_dir;
    dao::Workspace m_ws;
};

// The book is built on the first call and then shared by the benchmarks of the process, so rows
// left behind by one of them would be seen by the next.
Libro &libro()
{
    static std::unique_ptr<Libro> l = std::make_unique<Libro>();
    return *l;
}

// 1 and 2 are the client codes seeded in Libro. The target has to remain 2, since pulisci() finds
// the copied holder rows by that number.
const ClienteCopia kVersoCliente2{1, 2, QString()};

// Runs a whole script of several statements on the workspace's own connection; sqlite3_exec stops
// at the first one that fails, and the failure becomes an exception.
void Esegui(const char *sql)
{
    char *errore = nullptr;
    if (sqlite3_exec(libro().handle(), sql, nullptr, nullptr, &errore) != SQLITE_OK) {
        // The message belongs to SQLite's allocator, so it is copied into a string before being
        // freed and the exception carries the copy. The pointer can still be null after an error,
        // hence the fallback text.
        const std::string testo = errore ? errore : "?";
        sqlite3_free(errore);
        throw std::runtime_error(testo);
    }
}

// Shared body of the two movement benchmarks, which differ in the commit mode they pass and in
// their iteration count.
void CopiaMovimentiCon(benchmark::State &state, CommitCopia commit)
{
    long long scritti = 0;
    for (auto _ : state) {
        const EsitoCopia e = CopiaMovimenti(libro().dati(), kTabella, kVersoCliente2, libro().movimenti,
                                            QString(), {}, commit);
        if (e.stato != StatoCopia::Fatta) state.SkipWithError(e.errore.toStdString().c_str());
        scritti += e.movimenti;
        state.PauseTiming();
        libro().pulisci();
        state.ResumeTiming();
    }
    // scritti adds up over the iterations and kAvgIterations divides it again: five complete
    // copies sum to 50,000 and are reported as 10,000.
    state.counters["movimenti"] = benchmark::Counter(double(scritti), benchmark::Counter::kAvgIterations);
}

void BM_CopiaMovimentiPerMovimento(benchmark::State &state)
{
    CopiaMovimentiCon(state, CommitCopia::PerMovimento);
}
// A fixed count replaces the library's own search for a long enough run, which would repeat the
// 10,000 single commits.
BENCHMARK(BM_CopiaMovimentiPerMovimento)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CopiaMovimentiTutta(benchmark::State &state)
{
    CopiaMovimentiCon(state, CommitCopia::Tutta);
}
BENCHMARK(BM_CopiaMovimentiTutta)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CopiaMovimentiSQLite(benchmark::State &state)
{
    // Builds the book before the loop, so that its construction is not timed.
    libro();
    for (auto _ : state) {
        // BEGIN IMMEDIATE takes the write lock at the start instead of at the first INSERT. The
        // source is picked through client 1's holder rows. This writes movements alone: S0000A
        // gets its rows here without a row in Mandati.
        Esegui(
            "BEGIN IMMEDIATE; INSERT INTO Movimenti (MovCodice, MovMandato, MovData, MovCausale, MovImporto, "
            "MovIndice, MovQuote, MovSpese, MovCommissioni, MovTipo, MovMonetaImp, MovImportoMon, "
            "MovMonetaInd, MovIndiceMon, MovIndiceCmb) SELECT MovCodice + 1000000, MovMandato || 'A', "
            "MovData, MovCausale, MovImporto, MovIndice, MovQuote, MovSpese, MovCommissioni, 'I', "
            "MovMonetaImp, MovImportoMon, MovMonetaInd, MovIndiceMon, MovIndiceCmb FROM Movimenti WHERE "
            "MovMandato IN (SELECT CoMandato FROM Cointestatari WHERE CoCliente = 1) ORDER BY MovMandato, "
            "MovData; COMMIT");
        state.PauseTiming();
        libro().pulisci();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CopiaMovimentiSQLite)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CopiaMandati(benchmark::State &state)
{
    // Just these two parameters are set; the others keep the defaults of ParametriProgramma.
    const ParametriProgramma parametri = [] {
        ParametriProgramma p;
        p.codEuro = QStringLiteral("EUR");
        p.formatoImporto = QStringLiteral("#,###,###,##0.00");
        return p;
    }();
    long long copiati = 0;
    for (auto _ : state) {
        const EsitoCopia e =
            CopiaMandati(libro().dati(), parametri, kTabella, kVersoCliente2, libro().righe, 45000, {});
        if (e.stato != StatoCopia::Fatta) state.SkipWithError(e.errore.toStdString().c_str());
        // Counts the mandates reported as copied, not the rows written, so a complete run averages
        // 100.
        copiati += static_cast<long long>(e.copiati.size());
        state.PauseTiming();
        libro().pulisci();
        state.ResumeTiming();
    }
    state.counters["mandati"] = benchmark::Counter(double(copiati), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CopiaMandati)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CopiaMandatiSQLite(benchmark::State &state)
{
    libro();
    for (auto _ : state) {
        // The first two INSERTs name no target columns, so their values have to match the column
        // order of Mandati and Cointestatari exactly; a schema change breaks them. The holder rows
        // added by the second belong to client 2, so the third, which filters on client 1, still
        // sees 100 rows and writes one opening movement for each.
        Esegui(
            "BEGIN IMMEDIATE; "
            "INSERT INTO Mandati SELECT ManMandato || 'A', ManProdotto, ManPiano, ManTipo, ManScadenza, "
            "ManScadenzaImp, ManRata, ManRataImp, ManPeriodo, ManTipoPeriodo, ManStato, ManISIN, "
            "ManEmissioneDat, ManEmissioneImp, ManAcquistoDat, ManAcquistoImp, ManCedola, ManCommissioni, "
            "ManTassazione, ManContraente, ManAssicurato, ManNote, ManSito, ManUId, ' ', ManFrazionamento, "
            "ManPercorso, ManDAS, ManMappa, ManChiuso FROM Mandati WHERE ManMandato IN (SELECT CoMandato "
            "FROM Cointestatari WHERE CoCliente = 1); "
            "INSERT INTO Cointestatari SELECT CoMandato || 'A', 2, 0, ' ' FROM Cointestatari WHERE "
            "CoCliente = 1; "
            "INSERT INTO Movimenti (MovCodice, MovMandato, MovCausale, MovData, MovQuote, MovMonetaImp, "
            "MovImportoMon, MovSpese, MovCommissioni, MovMonetaInd, MovIndiceMon, MovIndiceCmb, MovImporto, "
            "MovIndice, MovTipo) SELECT 1000000 + rowid, CoMandato || 'A', '001', 45000, 1000, 'EUR', "
            "100000, 0, 0, 'EUR', 100, 1, 100000, 100, 'I' FROM Cointestatari WHERE CoCliente = 1; "
            "COMMIT");
        state.PauseTiming();
        libro().pulisci();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CopiaMandatiSQLite)->Unit(benchmark::kMillisecond)->Iterations(5);

// Steps a statement to its end, every column read in its stored type.
long long LeggiTutto(const char *sql, long long cliente)
{
    sqlite3_stmt *s = nullptr;
    // Both queries passed in use ?1 for the client, which is the one parameter bound below.
    sqlite3_prepare_v2(libro().handle(), sql, -1, &s, nullptr);
    sqlite3_bind_int64(s, 1, cliente);
    long long righe = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        ++righe;
        // Text becomes a QString and other types are read as double, a NULL giving 0.0.
        // DoNotOptimize keeps the compiler from dropping reads whose result is unused.
        for (int k = 0; k < sqlite3_column_count(s); ++k)
            if (sqlite3_column_type(s, k) == SQLITE_TEXT)
                benchmark::DoNotOptimize(QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(s, k)), sqlite3_column_bytes(s, k)));
            else
                benchmark::DoNotOptimize(sqlite3_column_double(s, k));
    }
    sqlite3_finalize(s);
    return righe;
}

void BM_ElencoMandati(benchmark::State &state)
{
    OpzioniElencoCopia o;
    o.cliente = 1;
    // 45000 lies after the last seeded movement, 40099, so the closing date cuts nothing off.
    o.fine = 45000;
    o.registrazione = 45000;
    o.investito = true;
    o.oggi = 45000;
    o.tabMovimenti = kTabella;
    long long righe = 0;
    for (auto _ : state) {
        // Extraction comes before the calculation, with the same options and the same pair of
        // databases, and both are timed as one list.
        EstraiMovimentiCopia(libro().dati(), libro().work(), o);
        const ElencoCopia e = CalcolaElencoCopia(libro().dati(), libro().work(), o);
        righe += static_cast<long long>(e.righe.size());
    }
    state.counters["mandati"] = benchmark::Counter(double(righe), benchmark::Counter::kAvgIterations);
}
// No fixed iteration count here: the source rows are not changed, so there is nothing to clean and
// the library may choose how often to repeat.
BENCHMARK(BM_ElencoMandati)->Unit(benchmark::kMillisecond);

void BM_ElencoMandatiSQLite(benchmark::State &state)
{
    libro();
    long long righe = 0;
    // The INNER JOIN on TabCausali drops movements whose cause has no row there. The constructor
    // inserts no causes, so the row for '001' has to come with the created database.
    for (auto _ : state)
        righe += LeggiTutto(
            "SELECT w.MovMandato, w.MovImporto, w.MovQuote, w.MovSpese, w.MovCommissioni, "
            "w.MovMonetaInd, c.Segno, p.Codice, p.Descrizione, p.Gruppo, c.Tipo FROM Cointestatari "
            "co INNER JOIN Movimenti w ON w.MovMandato = co.CoMandato INNER JOIN Mandati m ON "
            "m.ManMandato = w.MovMandato INNER JOIN TabCausali c ON c.Codice = w.MovCausale INNER "
            "JOIN TabProdotti p ON p.Codice = m.ManProdotto WHERE co.CoCliente = ?1 ORDER BY "
            "p.Gruppo, w.MovMandato, w.MovData",
            1);
    // Counts movement rows, whereas BM_ElencoMandati counts mandates, so the two counters are not
    // comparable.
    state.counters["righe"] = benchmark::Counter(double(righe), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ElencoMandatiSQLite)->Unit(benchmark::kMillisecond);

void BM_ElencoMovimenti(benchmark::State &state)
{
    // Client 1 and the dates 0 to 50000 are the same limits the bare query below spells out in its
    // WHERE clause; change them together.
    const CriteriCopiaMovimenti c{1, 0, 50000, QString(), kTabella};
    long long righe = 0;
    for (auto _ : state)
        righe += static_cast<long long>(ElencoCopiaMovimenti(libro().dati(), c).size());
    state.counters["righe"] = benchmark::Counter(double(righe), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ElencoMovimenti)->Unit(benchmark::kMillisecond);

void BM_ElencoMovimentiSQLite(benchmark::State &state)
{
    libro();
    long long righe = 0;
    // With the seeded book this yields 100 holder rows times 100 movements, 10,000 rows; the
    // seeded CoIntestato of 0 passes the < 1 test.
    for (auto _ : state)
        righe += LeggiTutto(
            "SELECT w.MovMandato, w.MovData, w.MovCausale, w.MovImporto, w.MovIndice, w.MovQuote, "
            "w.MovSpese, w.MovCommissioni, w.MovMonetaImp, w.MovImportoMon, w.MovMonetaInd, "
            "w.MovIndiceMon, w.MovIndiceCmb, p.Codice, p.Descrizione, p.Gruppo FROM Cointestatari co "
            "INNER JOIN Mandati m ON m.ManMandato = co.CoMandato INNER JOIN Movimenti w ON "
            "w.MovMandato = m.ManMandato INNER JOIN TabProdotti p ON p.Codice = m.ManProdotto WHERE "
            "co.CoCliente = ?1 AND w.MovData BETWEEN 0 AND 50000 AND co.CoIntestato < 1 ORDER BY "
            "p.Gruppo, w.MovMandato, w.MovData",
            1);
    state.counters["righe"] = benchmark::Counter(double(righe), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ElencoMovimentiSQLite)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
