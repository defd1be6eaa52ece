// The index variation list on the heavy book: a whole rebuild (emptying, insert, two price
// lookups per product, one update per row) against one bare SQLite statement that gives each
// listed product its two prices.
#include "common/Formati.h"
#include "platform/dao/Dao.h"
#include "products/engine/VariazioniIndici.h"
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
        // Opened as the program opens them.
        m_ws.open(dao::Role::Dati, p.dbDati());
        m_ws.attach(dao::Role::Work, p.dbWork());
        m_ws.attach(dao::Role::Visite, p.dbVisite());
        m_ws.attach(dao::Role::Indici, p.dbIndici());
        indici = m_ws.indici().openRecordset(QStringLiteral("Indici"), dao::RecordsetType::Table);
        indici.setIndex(QStringLiteral("primaria"));
        parametri.formatoImporto = kFormatoImportoEuro;
        parametri.codEuro = QStringLiteral("EUR");
        al = UltimaDataIndici(m_ws.work(), 109573);
        dal = al - 365;
    }

    dao::Workspace &ws() { return m_ws; }
    dao::Recordset indici;
    ParametriProgramma parametri = ParametriPredefiniti();
    long dal = 0, al = 0;

  private:
    QTemporaryDir m_dir;
    dao::Workspace m_ws;
};

Libro &pesante()
{
    static Libro l;
    return l;
}

void BM_CaricaVariazioni_LibroPesante(benchmark::State &state)
{
    Libro &l = pesante();
    const RichiestaVariazioni r{false, false, l.dal, l.al};
    for (auto _ : state) {
        const EsitoVariazioni e = CaricaVariazioni(l.ws().work(), l.indici, l.parametri, r);
        if (!e.mostra) state.SkipWithError(e.errore.toUtf8().constData());
    }
    const auto n = l.ws().work().firstRow(QStringLiteral("SELECT Count(*) FROM WVarIndici"));
    state.counters["righe"] = n ? (*n)[0].toDouble() : 0;
}
BENCHMARK(BM_CaricaVariazioni_LibroPesante)->Unit(benchmark::kMillisecond);

// The floor: the listed products with the latest price on or before each of the two days.
void BM_VariazioniNude_LibroPesante(benchmark::State &state)
{
    Libro &l = pesante();
    sqlite3 *db = l.ws().handle();
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(
        db,
        "SELECT p.Codice, p.Descrizione, p.Categoria, p.Moneta,"
        " (SELECT IndValoreMon FROM indici.Indici WHERE IndProdotto = p.Codice AND IndData <= ?1"
        " AND IndData > 2 ORDER BY IndData DESC LIMIT 1),"
        " (SELECT IndValoreMon FROM indici.Indici WHERE IndProdotto = p.Codice AND IndData <= ?2"
        " AND IndData > 2 ORDER BY IndData DESC LIMIT 1)"
        " FROM main.TabProdotti p JOIN main.TabCategorie c ON c.Codice = p.Categoria"
        " WHERE c.Tipo = 'N' AND p.NoIndici = 0"
        " AND EXISTS (SELECT 1 FROM indici.Indici WHERE IndProdotto = p.Codice)",
        -1, &s, nullptr);
    if (s == nullptr) {
        state.SkipWithError(sqlite3_errmsg(db));
        return;
    }
    long long righe = 0;
    for (auto _ : state) {
        righe = 0;
        sqlite3_bind_int64(s, 1, l.dal);
        sqlite3_bind_int64(s, 2, l.al);
        double somma = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            ++righe;
            benchmark::DoNotOptimize(sqlite3_column_text(s, 0));
            somma += sqlite3_column_double(s, 4) + sqlite3_column_double(s, 5);
        }
        sqlite3_reset(s);
        benchmark::DoNotOptimize(somma);
    }
    sqlite3_finalize(s);
    state.counters["righe"] = double(righe);
}
BENCHMARK(BM_VariazioniNude_LibroPesante)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
