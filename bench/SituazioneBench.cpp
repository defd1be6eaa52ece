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
#include "ApriLibro.h"
#include "LetturaGrezza.h"
#include "platform/dao/Dao.h"
#include "platform/dao/Scratch.h"
#include "situation/engine/MotoreSituazione.h"
#include "tools/lib/Installazione.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

using namespace nivaro;

namespace
{

constexpr int kMandati = 100;
constexpr int kMovimentiPerMandato = 100;
constexpr int kAltriClienti = 50; // their movements share the table
constexpr std::int32_t kPrimoGiorno = 44000;
constexpr std::int32_t kUltimoGiorno = kPrimoGiorno + 3 * 365;

class ClienteGrande
{
  public:
    ClienteGrande()
    {
        m_percorsi = tools::percorsiInstallazione(m_dir.path(), QStringLiteral("BENCH"));
        tools::creaDatabaseOperatore(tools::cartellaSchemaPredefinita(), m_percorsi);
        bench::apriComeProgramma(m_ws, m_percorsi, fileLavoro());
        riempi();
    }

    OpzioniSituazione opzioni()
    {
        OpzioniSituazione o;
        o.dati = m_ws.dati();
        o.work = m_ws.work();
        o.workspace = &m_ws;
        o.cliente = 1;
        o.dataInizio = o.dataInizioCopia = kPrimoGiorno;
        o.dataFine = kUltimoGiorno;
        o.tipoEC = QStringLiteral("TUTTO");
        o.oggi = kUltimoGiorno + 10;
        o.lordo = true;
        o.tipoPeriodo = 1;
        // As the situation's screen runs it: the work table written after the figures.
        o.copiaRinviata = true;
        return o;
    }

    QString fileDati() const { return m_percorsi.dbDati(); }
    // This copy's own work file, where the situation writes its extract.
    QString fileLavoro() const { return m_privato.filePath(QStringLiteral("WorkDV.mdb")); }

  private:
    void riempi()
    {
        const dao::Database d = m_ws.dati();
        dao::Transaction t(m_ws);
        const QStringList categorie{QStringLiteral("AZIONARI"), QStringLiteral("OBBLIGAZ"),
                                    QStringLiteral("LIQUIDITA")};
        for (int c = 0; c < categorie.size(); ++c)
            d.execute(QStringLiteral("INSERT INTO TabCategorie (Codice, Totale, Tipo) VALUES (?, ?, 'N')"),
                      {categorie[c], QString::number(c + 1)});
        for (int p = 0; p < 20; ++p) {
            const QString codice = QStringLiteral("P%1").arg(p);
            d.execute(
                QStringLiteral("INSERT INTO TabProdotti (Codice, Descrizione, Categoria, Gruppo, Moneta, "
                               "BuoniCattivi) VALUES (?, ?, ?, ?, ?, '5')"),
                {codice, codice, categorie[p % 3], QString(QChar(u'A' + p % 4)),
                 p % 5 == 4 ? QStringLiteral("USD") : QStringLiteral("EUR")});
            for (std::int32_t g = kPrimoGiorno; g <= kUltimoGiorno; g += 30)
                d.execute(QStringLiteral("INSERT INTO Indici (IndProdotto, IndData, IndValore, IndMoneta, "
                                         "IndValoreMon) VALUES (?, ?, ?, 'EUR', ?)"),
                          {codice, g, 10.0 + p + (g - kPrimoGiorno) / 365.0,
                           10.0 + p + (g - kPrimoGiorno) / 365.0});
        }
        d.execute(
            QStringLiteral("INSERT INTO TabCambi (CmbMoneta, CmbData, CmbValore) VALUES ('USD', ?, 1.1)"),
            {kPrimoGiorno});
        const char *causali[] = {"001", "002", "005", "007", "008", "009", "010", "012", "013", "006"};
        long long codice = 0;
        for (int cliente = 1; cliente <= 1 + kAltriClienti; ++cliente) {
            const int mandati = cliente == 1 ? kMandati : 4;
            for (int m = 0; m < mandati; ++m) {
                const QString mandato = QStringLiteral("C%1M%2").arg(cliente).arg(m);
                d.execute(QStringLiteral("INSERT INTO Mandati (ManMandato, ManProdotto, ManPiano, ManTipo, "
                                         "ManChiuso) VALUES (?, ?, '00', '0', ' ')"),
                          {mandato, QStringLiteral("P%1").arg((m + cliente) % 20)});
                d.execute(
                    QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato, CoChiuso) "
                                   "VALUES (?, ?, 0, 'N')"),
                    {mandato, cliente});
                for (int k = 0; k < kMovimentiPerMandato; ++k) {
                    // The first movement pays in; the others move a little in and out.
                    const char *causale = k == 0 ? "001" : causali[(k * 7 + m) % 10];
                    const double quote = k == 0 ? 1000 : 1 + (k % 5);
                    d.execute(
                        QStringLiteral("INSERT INTO Movimenti (MovCodice, MovMandato, MovCausale, MovData, "
                                       "MovQuote, MovImporto, MovSpese, MovCommissioni, MovMonetaImp, "
                                       "MovTipo) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 'EUR', ' ')"),
                        {++codice, mandato, QString::fromLatin1(causale),
                         kPrimoGiorno + k * (kUltimoGiorno - kPrimoGiorno) / kMovimentiPerMandato, quote,
                         quote * 11, k % 3});
                }
            }
        }
        t.commit();
    }

    QTemporaryDir m_dir, m_privato;
    tools::PercorsiInstallazione m_percorsi;
    dao::Workspace m_ws;
};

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
    ClienteGrande &c = cliente();
    sqlite3 *db = nullptr;
    // Without a lock around every call, as the program opens its own files.
    sqlite3_open_v2(c.fileDati().toUtf8().constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                    nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(
        db,
        "SELECT Movimenti.* FROM Movimenti INNER JOIN Cointestatari ON Cointestatari.CoMandato = "
        "Movimenti.MovMandato WHERE Movimenti.MovData BETWEEN ? AND ? AND "
        "Cointestatari.CoCliente = ? AND Cointestatari.CoIntestato < 1",
        -1, &st, nullptr);
    long long righe = 0;
    for (auto _ : state) {
        sqlite3_bind_int(st, 1, kPrimoGiorno);
        sqlite3_bind_int(st, 2, kUltimoGiorno);
        sqlite3_bind_int(st, 3, 1);
        bench::LettiGrezzi letti;
        bench::leggiTutto(st, letti);
        righe = letti.righe;
    }
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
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
