// One keystroke of the locality search (the query and its 99 rows formatted for the list) on a
// generated LOCALITA of 8,000 rows, against its floor: the bare SQLite range on the key index
// returning the same rows read into strings.
#include "clients/engine/Localita.h"
#include "data/GuardiaLibro.h"
#include "platform/dao/Dao.h"
#include "tools/lib/Installazione.h"
#include "tools/lib/Libro.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

using namespace nivaro;

namespace
{

constexpr int kLocalita = 8000;

class Archivio
{
  public:
    Archivio()
    {
        tools::OpzioniLibro o;
        o.clienti = 1;
        o.seme = 42;
        o.anni = 1;
        const auto p = tools::creaLibroGrande(tools::cartellaSchemaPredefinita(), m_dir.path(), o);
        m_ws.open(dao::Role::Dati, p.dbDati());
        // 26 names per prefix letter and a few postal codes each: "PAESE A" matches about 300.
        m_ws.dati().execute(QStringLiteral("DELETE FROM LOCALITA"), {}, true);
        m_ws.dati().execute(
            QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
                "INSERT INTO LOCALITA (LocLocalita, LocCAP, LocRegione, LocProvincia, LocPrefisso) "
                "SELECT 'PAESE ' || char(65 + i % 26) || printf('%04d', i / 3), "
                "printf('%05d', 10000 + i), 'LOM', 'MI', CASE WHEN i % 7 = 0 THEN NULL ELSE '02' END "
                "FROM n"),
            {kLocalita}, true);
        // As the program's opening leaves it, once the benchmark's rows are there.
        nivaro::AccendiGuardia(m_ws);
    }
    dao::Workspace &ws() { return m_ws; }

  private:
    QTemporaryDir m_dir;
    dao::Workspace m_ws;
};

Archivio &archivio()
{
    static std::unique_ptr<Archivio> a = std::make_unique<Archivio>();
    return *a;
}

// Prefixes taken in turn, each listing the full 99 rows.
QString prefisso(long long i)
{
    return QStringLiteral("PAESE ") + QChar(u'A' + char16_t(i % 26));
}

void BM_ElencoLocalita(benchmark::State &state)
{
    dao::Database db = archivio().ws().dati();
    long long i = 0, righe = 0;
    for (auto _ : state) {
        const auto elenco = clienti::ElencoLocalita(db, prefisso(i++));
        righe += static_cast<long long>(elenco->size());
        benchmark::DoNotOptimize(elenco);
    }
    state.counters["righe"] = benchmark::Counter(double(righe), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ElencoLocalita)->Unit(benchmark::kMicrosecond);

// The floor: a range on the key index, bare SQLite, its texts read into strings.
void BM_IntervalloSQLite(benchmark::State &state)
{
    sqlite3 *db = archivio().ws().handle();
    // The plan of the search's own statement, to show its prefix uses the key index.
    const QByteArray piano =
        "EXPLAIN QUERY PLAN " + clienti::ComponiRicercaLocalita(prefisso(0)).sql.toUtf8();
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, piano.constData(), -1, &s, nullptr);
    std::string dettaglio;
    while (sqlite3_step(s) == SQLITE_ROW)
        dettaglio += reinterpret_cast<const char *>(sqlite3_column_text(s, 3));
    sqlite3_finalize(s);
    state.SetLabel(dettaglio);
    sqlite3_prepare_v2(db,
                       "SELECT LocLocalita, LocCAP, LocRegione, LocProvincia, LocPrefisso FROM LOCALITA "
                       "WHERE LocLocalita >= ?1 AND LocLocalita < ?1 || 'z' ORDER BY LocLocalita LIMIT 99",
                       -1, &s, nullptr);
    long long i = 0, righe = 0;
    for (auto _ : state) {
        const QByteArray p = prefisso(i++).toUtf8();
        sqlite3_bind_text(s, 1, p.constData(), int(p.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(s) == SQLITE_ROW) {
            ++righe;
            for (int k = 0; k < 5; ++k)
                benchmark::DoNotOptimize(QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(s, k)), sqlite3_column_bytes(s, k)));
        }
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    state.counters["righe"] = benchmark::Counter(double(righe), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_IntervalloSQLite)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
