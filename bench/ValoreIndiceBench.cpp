// The price-index lookup against the bare indexed SQLite queries it has to make, on an indices
// table of 1,000 products by 2,000 days.
#include "data/GuardiaLibro.h"
#include "data/ValoreIndice.h"
#include "platform/dao/Dao.h"
#include "tools/lib/Installazione.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <random>
#include <vector>

namespace
{

// The fill writes 1,000 × 2,000 = 2,000,000 prices, on days 38000 to 39999.
constexpr int kProdotti = 1000;
constexpr int kGiorni = 2000;
constexpr long kPrimoGiorno = 38000;

// Padded to four digits, P0000 to P0999. The fill and the requests both take their codes from
// here, so a requested product exists.
QString codice(int i)
{
    return QStringLiteral("P%1").arg(i, 4, 10, QLatin1Char('0'));
}

// Member order matters on destruction: the recordset and the database go before the workspace, and
// the workspace before the directory holding its files.
struct Libro {
    QTemporaryDir cartella;
    dao::Workspace ws;
    dao::Database dati;
    dao::Recordset indici;

    Libro()
    {
        const auto percorsi = nivaro::tools::percorsiInstallazione(cartella.path(), QStringLiteral("BENCH"));
        nivaro::tools::creaDatabaseOperatore(nivaro::tools::cartellaSchemaPredefinita(), percorsi);
        ws.openWork(percorsi.dbWork());
        dati = ws.attach(dao::Role::Dati, percorsi.dbDati());
        ws.attach(dao::Role::Visite, percorsi.dbVisite());
        ws.attach(dao::Role::Indici, percorsi.dbIndici());

        // The rows are written through the raw connection, with schema-qualified names for the
        // attached files, which is much lighter than going through the database layer two million
        // times.
        sqlite3 *db = ws.handle();
        // Without one enclosing transaction SQLite would commit at each insert.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        // The single category to which the products below refer, so the join on it finds a row.
        sqlite3_exec(db, "INSERT INTO dati.TabCategorie (Codice, Tipo) VALUES ('AZ', 'N')", nullptr, nullptr,
                     nullptr);
        sqlite3_stmt *prod = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO dati.TabProdotti (Codice, Categoria, NoIndici) VALUES (?, 'AZ', 0)",
                           -1, &prod, nullptr);
        sqlite3_stmt *ind = nullptr;
        sqlite3_prepare_v2(
            db,
            "INSERT INTO indici.Indici (IndProdotto, IndData, IndValore, IndValoreMon) VALUES (?, ?, ?, ?)",
            -1, &ind, nullptr);
        for (int p = 0; p < kProdotti; ++p) {
            const QByteArray c = codice(p).toUtf8();
            // SQLITE_TRANSIENT makes SQLite take its own copy of the code, so the binding does not
            // depend on the life of the byte array.
            sqlite3_bind_text(prod, 1, c.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(prod);
            sqlite3_reset(prod);
            for (int g = 0; g < kGiorni; ++g) {
                sqlite3_bind_text(ind, 1, c.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_double(ind, 2, kPrimoGiorno + g);
                // The price tells product and day apart: product 3 on day offset 250 gets 10 + 3 +
                // 2.5 = 15.5. Both value columns receive the same number.
                sqlite3_bind_double(ind, 3, 10.0 + p + g / 100.0);
                sqlite3_bind_double(ind, 4, 10.0 + p + g / 100.0);
                sqlite3_step(ind);
                // A statement must be reset before its parameters can be bound again for the next
                // day.
                sqlite3_reset(ind);
            }
        }
        sqlite3_finalize(prod);
        sqlite3_finalize(ind);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        // As the program's opening leaves it, once the benchmark's rows are there.
        nivaro::AccendiGuardia(ws);

        indici = ws.indici().openRecordset(QStringLiteral("Indici"), dao::RecordsetType::Table);
        // The seeks in the benchmarks pass product and then date, and work on the index chosen
        // here.
        indici.setIndex(QStringLiteral("primaria"));
    }
};

Libro &libro()
{
    static auto l = std::make_unique<Libro>();
    return *l;
}

// The same sequence of (product, date) for both benchmarks.
std::vector<std::pair<int, long>> richieste()
{
    // The fixed seed gives the same requests at each call within a build, so the benchmarks answer
    // the same questions in the same order.
    std::mt19937 gen(7);
    std::uniform_int_distribution<int> p(0, kProdotti - 1);
    // Offsets 2000 to 2050 fall after the last stored day and must step back to 39999. Starting
    // from 1 leaves at least one price on or before the date asked for.
    std::uniform_int_distribution<int> g(1, kGiorni + 50);
    std::vector<std::pair<int, long>> r;
    for (int i = 0; i < 4096; ++i)
        r.emplace_back(p(gen), kPrimoGiorno + g(gen));
    return r;
}

// The page cache of every file of the connection, in KiB; the lookup and the bare queries share the
// connection, so a size holds for both sides.
class Cache
{
  public:
    // SQLite reads a negative cache_size as KiB and a positive one as pages, hence the sign: 65536
    // is passed on as -65536.
    Cache(sqlite3 *db, int kib) : m_db(db) { imposta(-kib); }
    ~Cache() { imposta(-2000); } // SQLite's default
    // A copy would put the default size back when destroyed, while the first object was still in
    // use.
    Cache(const Cache &) = delete;
    Cache &operator=(const Cache &) = delete;

  private:
    void imposta(int valore)
    {
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(m_db, "SELECT name FROM pragma_database_list", -1, &s, nullptr);
        QStringList nomi;
        while (sqlite3_step(s) == SQLITE_ROW)
            nomi << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
        for (const QString &n : nomi)
            sqlite3_exec(
                m_db, QStringLiteral("PRAGMA \"%1\".cache_size=%2").arg(n).arg(valore).toUtf8().constData(),
                nullptr, nullptr, nullptr);
    }
    sqlite3 *m_db;
};

// The cache the benchmark runs with: SQLite's default, or 64 MB on both sides.
int cacheKib(const benchmark::State &state)
{
    // Argument 0 gives 2000 KiB and argument 64 gives 65536 KiB.
    return state.range(0) > 0 ? int(state.range(0)) * 1024 : 2000;
}

void BM_ValoreIndice(benchmark::State &state)
{
    Libro &l = libro();
    // Needs a name: a temporary would be destroyed at once and restore the default before the loop
    // began.
    const Cache cache(l.ws.handle(), cacheKib(state));
    const auto req = richieste();
    // The codes are built ahead so that formatting strings is not part of the measured time.
    std::vector<QString> codici;
    for (int i = 0; i < kProdotti; ++i)
        codici.push_back(codice(i));
    std::size_t i = 0;
    double euro = 0;
    for (auto _ : state) {
        // The counter wraps over the 4,096 requests, so a run may last for more iterations than
        // there are requests.
        const auto &[p, d] = req[i++ % req.size()];
        benchmark::DoNotOptimize(nivaro::CalcolaValoreIndice(l.dati, l.indici, codici[p], d, 2, euro));
    }
}
BENCHMARK(BM_ValoreIndice)->ArgName("cacheMB")->Arg(0)->Arg(64);

// The same reads through the database layer alone (the product snapshot and the two seeks), to
// tell the layer's share of the time from the lookup's own.
void BM_OperazioniDao(benchmark::State &state)
{
    Libro &l = libro();
    const Cache cache(l.ws.handle(), cacheKib(state));
    const auto req = richieste();
    std::vector<QString> codici;
    for (int i = 0; i < kProdotti; ++i)
        codici.push_back(codice(i));
    const QString sql =
        QStringLiteral("SELECT TabProdotti.NoIndici, TabProdotti.Categoria, TabCategorie.Tipo FROM "
                       "TabProdotti LEFT JOIN TabCategorie ON TabCategorie.Codice = "
                       "TabProdotti.Categoria WHERE TabProdotti.Codice=?");
    std::size_t i = 0;
    for (auto _ : state) {
        const auto &[p, d] = req[i++ % req.size()];
        {
            // The inner block closes the snapshot before the seeks; opening and closing it are
            // both part of the measured cost.
            dao::Recordset rs = l.dati.openRecordset(sql, dao::RecordsetType::Snapshot, {codici[p]});
            benchmark::DoNotOptimize(rs.field(2));
        }
        // The fill stores nothing on day 109574, so this seek measures a miss. It has to come
        // first, because the field read below belongs to the row found by the second seek.
        l.indici.seek(QStringLiteral("="), codici[p], 109574L);
        l.indici.seek(QStringLiteral("<="), codici[p], d);
        benchmark::DoNotOptimize(l.indici.field(QStringLiteral("IndValoreMon")));
    }
}
BENCHMARK(BM_OperazioniDao)->ArgName("cacheMB")->Arg(0)->Arg(64);

// The queries the lookup has to make, prepared once: the product with its category, the manual
// price and the latest price on or before the date.
void BM_QueryNude(benchmark::State &state)
{
    Libro &l = libro();
    sqlite3 *db = l.ws.handle();
    const Cache cache(db, cacheKib(state));
    const auto req = richieste();
    // Kept as UTF-8 so the loop does no conversion. The vector outlives the loop, which is what
    // allows SQLITE_STATIC in the binds: SQLite keeps the pointer and makes no copy.
    std::vector<QByteArray> codici;
    for (int i = 0; i < kProdotti; ++i)
        codici.push_back(codice(i).toUtf8());
    sqlite3_stmt *prod = nullptr, *man = nullptr, *prima = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT p.NoIndici, p.Categoria, c.Tipo FROM dati.TabProdotti p"
                       " LEFT JOIN dati.TabCategorie c ON c.Codice = p.Categoria WHERE p.Codice=?",
                       -1, &prod, nullptr);
    sqlite3_prepare_v2(
        db, "SELECT IndValoreMon, IndValore FROM indici.Indici WHERE IndProdotto=? AND IndData=109574", -1,
        &man, nullptr);
    // Descending order with a limit of one stops at the nearest earlier price. Product 3 on day
    // 40010 gets the row of day 39999, with 13 + 19.99 = 32.99.
    sqlite3_prepare_v2(db,
                       "SELECT IndProdotto, IndData, IndValoreMon, IndValore FROM indici.Indici"
                       " WHERE IndProdotto=? AND IndData<=? ORDER BY IndData DESC LIMIT 1",
                       -1, &prima, nullptr);
    std::size_t i = 0;
    for (auto _ : state) {
        const auto &[p, d] = req[i++ % req.size()];
        const QByteArray &c = codici[p];
        double v = 0;
        sqlite3_bind_text(prod, 1, c.constData(), -1, SQLITE_STATIC);
        if (sqlite3_step(prod) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_text(prod, 2));
        sqlite3_reset(prod);
        sqlite3_bind_text(man, 1, c.constData(), -1, SQLITE_STATIC);
        // No row is expected, as no price is stored on that day; the step is there for the cost of
        // looking.
        sqlite3_step(man);
        sqlite3_reset(man);
        sqlite3_bind_text(prima, 1, c.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_int64(prima, 2, d);
        // Column 2 is IndValoreMon, the same field the database-layer benchmark reads.
        if (sqlite3_step(prima) == SQLITE_ROW) v = sqlite3_column_double(prima, 2);
        sqlite3_reset(prima);
        benchmark::DoNotOptimize(v);
    }
    for (sqlite3_stmt *s : {prod, man, prima})
        sqlite3_finalize(s);
}
BENCHMARK(BM_QueryNude)->ArgName("cacheMB")->Arg(0)->Arg(64);

} // namespace

BENCHMARK_MAIN();
