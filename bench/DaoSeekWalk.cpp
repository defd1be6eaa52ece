// Table recordset seek and walk against the bare SQLite statement doing the same work.
#include "platform/dao/Dao.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace
{

constexpr int kProducts = 200;
constexpr int kDates = 500; // 100,000 price rows

// Zero padding makes text order equal numeric order, P0009 before P0010, so the index walks
// products in the order of i.
QString productCode(int i)
{
    return QStringLiteral("P%1").arg(i, 4, 10, QLatin1Char('0'));
}

// One indices file with the price table, built once for every benchmark.
struct Book {
    // Declared before ws, so the workspace is destroyed before the directory its files lie in is
    // removed.
    QTemporaryDir dir;
    dao::Workspace ws;

    Book()
    {
        const QString work = dir.filePath(QStringLiteral("WorkDV.mdb"));
        const QString indici = dir.filePath(QStringLiteral("IndiciDV.mdb"));
        dao::Workspace::createDatabase(work);
        dao::Workspace::createDatabase(indici);
        // The work file is opened first and the indices file attached to the same connection. That
        // is why the bare statements can reach the table through ws.handle(), either as
        // indici.Indici or by its plain name.
        ws.openWork(work);
        ws.attach(dao::Role::Indici, indici);
        // setIndex() asks for these indexes by the part after "Indici_", so renaming one here
        // means changing the benchmarks too. The first is unique on product and date, which is why
        // an exact lookup finds at most one row.
        ws.indici().runScript(
            QStringLiteral("CREATE TABLE Indici (IndProdotto TEXT(10) COLLATE NOCASE NOT NULL, IndData REAL "
                           "NOT NULL, IndValore REAL, "
                           "IndMoneta TEXT(3) COLLATE NOCASE, IndValoreMon REAL);"
                           "CREATE UNIQUE INDEX Indici_primaria ON Indici (IndProdotto, IndData);"
                           "CREATE INDEX Indici_perdata ON Indici (IndData, IndProdotto);"));
        dao::Transaction t(ws);
        // Each product gets the same 500 dates, every second day from 40000 to 40998, with prices
        // rising from 10.00 to 14.99. The INSERT goes through the work database, where the
        // unqualified name resolves to the attached table because the work file has none of that
        // name.
        for (int p = 0; p < kProducts; ++p)
            for (int d = 0; d < kDates; ++d)
                ws.work().execute(QStringLiteral("INSERT INTO Indici VALUES (?, ?, ?, 'EUR', ?)"),
                                  {productCode(p), 40000 + d * 2, 10.0 + d * 0.01, 10.0 + d * 0.01});
        t.commit();
    }
};

// Built on the first call and shared afterwards; the benchmarks only read it, so their order does
// not change the data.
Book &book()
{
    static Book b;
    return b;
}

// Seek to a product's first price at or after a date, then read `rows` rows in index order.
void BM_RecordsetSeekWalk(benchmark::State &state)
{
    const int rows = int(state.range(0));
    dao::Recordset rs = book().ws.indici().openRecordset(QStringLiteral("Indici"));
    rs.setIndex(QStringLiteral("primaria"));
    int p = 0;
    for (auto _ : state) {
        // 40100 is an existing date, number 50 of the 500 counted from zero, so 450 rows of the
        // product remain. Even the 400-row walk therefore ends inside the product, at 40898, and
        // the item count equals the rows read.
        rs.seek(QStringLiteral(">="), productCode(p), 40100);
        double sum = 0;
        for (int i = 0; i < rows && !rs.eof(); ++i, rs.moveNext()) {
            sum += rs.field(2).toDouble();
            benchmark::DoNotOptimize(rs.field(0));
            benchmark::DoNotOptimize(rs.field(1));
        }
        benchmark::DoNotOptimize(sum);
        // 7 and 200 share no factor, so the steps 0, 7, ... 196, 3, ... visit all 200 products
        // before one repeats.
        p = (p + 7) % kProducts;
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

void BM_BareSeekWalk(benchmark::State &state)
{
    const int rows = int(state.range(0));
    sqlite3 *db = book().ws.handle();
    sqlite3_stmt *st = nullptr;
    // The row-value comparison is lexicographic: later dates of the same product first, then the
    // following products, as in a walk along the index. rowid takes column 0, so IndValore is
    // column 3 here but field 2 in the recordset.
    sqlite3_prepare_v2(
        db,
        "SELECT rowid, IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon FROM indici.Indici "
        "WHERE (IndProdotto, IndData) >= (?, ?) ORDER BY IndProdotto, IndData, rowid",
        -1, &st, nullptr);
    int p = 0;
    for (auto _ : state) {
        const QByteArray code = productCode(p).toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since code dies at the end of the
        // iteration while the binding stays.
        sqlite3_bind_text(st, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 2, 40100);
        double sum = 0;
        for (int i = 0; i < rows && sqlite3_step(st) == SQLITE_ROW; ++i) {
            sum += sqlite3_column_double(st, 3);
            // Read every column as the recordset does, the texts as QString.
            benchmark::DoNotOptimize(QString::fromUtf8(
                reinterpret_cast<const char *>(sqlite3_column_text(st, 1)), sqlite3_column_bytes(st, 1)));
            benchmark::DoNotOptimize(sqlite3_column_double(st, 2));
            benchmark::DoNotOptimize(QString::fromUtf8(
                reinterpret_cast<const char *>(sqlite3_column_text(st, 4)), sqlite3_column_bytes(st, 4)));
            benchmark::DoNotOptimize(sqlite3_column_double(st, 5));
        }
        // The walk usually stops before the statement is done, and SQLite refuses new bindings on
        // a running statement until it is reset.
        sqlite3_reset(st);
        benchmark::DoNotOptimize(sum);
        p = (p + 7) % kProducts;
    }
    sqlite3_finalize(st);
    state.SetItemsProcessed(state.iterations() * rows);
}

// The lookup of a price: the last row at or before a date, on the date-first index.
void BM_RecordsetSeekLastBefore(benchmark::State &state)
{
    dao::Recordset rs = book().ws.indici().openRecordset(QStringLiteral("Indici"));
    rs.setIndex(QStringLiteral("perdata"));
    int d = 0;
    for (auto _ : state) {
        // "zzzz" sorts after each product code, so a whole day counts as at or before the key.
        // With d = 0 the date 40001 has no prices and the seek lands on 40000, P0199; with d = 13
        // it lands on 40014 itself.
        rs.seek(QStringLiteral("<="), 40001 + d, QStringLiteral("zzzz"));
        benchmark::DoNotOptimize(rs.field(2).toDouble());
        // 13 and 1000 share no factor, so all 1000 offsets occur, alternating between days with
        // prices and days without.
        d = (d + 13) % (kDates * 2);
    }
}

void BM_BareSeekLastBefore(benchmark::State &state)
{
    sqlite3 *db = book().ws.handle();
    sqlite3_stmt *st = nullptr;
    // Both keys descend, so the index is read backwards and the first row is already the answer;
    // LIMIT 1 ends the search there.
    sqlite3_prepare_v2(
        db,
        "SELECT rowid, IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon FROM indici.Indici "
        "WHERE (IndData, IndProdotto) <= (?, ?) ORDER BY IndData DESC, IndProdotto DESC, rowid DESC LIMIT 1",
        -1, &st, nullptr);
    int d = 0;
    for (auto _ : state) {
        sqlite3_bind_double(st, 1, 40001 + d);
        // A literal outlives the statement, so SQLITE_STATIC spares the copy that the product
        // codes need.
        sqlite3_bind_text(st, 2, "zzzz", 4, SQLITE_STATIC);
        if (sqlite3_step(st) == SQLITE_ROW) {
            benchmark::DoNotOptimize(
                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1))));
            benchmark::DoNotOptimize(sqlite3_column_double(st, 3));
            benchmark::DoNotOptimize(
                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 4))));
        }
        sqlite3_reset(st);
        d = (d + 13) % (kDates * 2);
    }
    sqlite3_finalize(st);
}

// Repeated small reads that open a recordset each time, as screens and lookups do: a table
// recordset positioned with one seek, and a one-row query.
void BM_RecordsetOpenTableSeek(benchmark::State &state)
{
    int p = 0;
    for (auto _ : state) {
        // Opened inside the loop on purpose of the measure: the time includes opening and choosing
        // the index, which the seek benchmarks above do once beforehand.
        dao::Recordset rs = book().ws.indici().openRecordset(QStringLiteral("Indici"));
        rs.setIndex(QStringLiteral("primaria"));
        rs.seek(QStringLiteral("="), productCode(p), 40100);
        benchmark::DoNotOptimize(rs.field(2).toDouble());
        p = (p + 7) % kProducts;
    }
}

void BM_RecordsetOpenQuery(benchmark::State &state)
{
    const QString sql = QStringLiteral("SELECT IndValore FROM Indici WHERE IndProdotto = ? AND IndData = ?");
    int p = 0;
    for (auto _ : state) {
        dao::Recordset rs =
            book().ws.work().openRecordset(sql, dao::RecordsetType::Snapshot, {productCode(p), 40100});
        // Product and date match exactly one row, since each product has a price on 40100, so no
        // eof() test is needed.
        benchmark::DoNotOptimize(rs.field(0).toDouble());
        p = (p + 7) % kProducts;
    }
}

void BM_BareQuery(benchmark::State &state)
{
    sqlite3 *db = book().ws.handle();
    sqlite3_stmt *st = nullptr;
    // Prepared once outside the loop, so it measures binding and stepping alone, while the query
    // above also pays for opening a recordset each time.
    sqlite3_prepare_v2(db, "SELECT IndValore FROM Indici WHERE IndProdotto = ? AND IndData = ?", -1, &st,
                       nullptr);
    int p = 0;
    for (auto _ : state) {
        const QByteArray code = productCode(p).toUtf8();
        sqlite3_bind_text(st, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 2, 40100);
        if (sqlite3_step(st) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_double(st, 0));
        sqlite3_reset(st);
        p = (p + 7) % kProducts;
    }
    sqlite3_finalize(st);
}

} // namespace

BENCHMARK(BM_RecordsetOpenTableSeek);
BENCHMARK(BM_RecordsetOpenQuery);
BENCHMARK(BM_BareQuery);
// The argument is the number of rows read per seek: with 1 the seek dominates, with 400 the walk
// does.
BENCHMARK(BM_RecordsetSeekWalk)->Arg(1)->Arg(20)->Arg(400);
BENCHMARK(BM_BareSeekWalk)->Arg(1)->Arg(20)->Arg(400);
BENCHMARK(BM_RecordsetSeekLastBefore);
BENCHMARK(BM_BareSeekLastBefore);

BENCHMARK_MAIN();
