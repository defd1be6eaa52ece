// The product catalogue's list on a generated catalogue of 10,000 products: from a keystroke in
// the search box to the first screenful in the grid's model (query composed, the answer read,
// every cell of 30 rows as the grid shows it), against its floor: one bare SQLite query of the
// same rows, every row of the answer read, as the list holds them all.
#include "ApriLibro.h"
#include "data/RicercaDigitata.h"
#include "platform/dao/Dao.h"
#include "products/ModelloProdotti.h"
#include "products/engine/ElencoProdotti.h"
#include "tools/lib/Installazione.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

using namespace nivaro;

namespace
{

constexpr int kProdotti = 10000;
constexpr int kSchermata = 30;

class Catalogo
{
  public:
    Catalogo()
    {
        const auto p = tools::percorsiInstallazione(m_dir.path(), QStringLiteral("BENCH"));
        tools::creaDatabaseOperatore(tools::cartellaSchemaPredefinita(), p);
        bench::apriDaiDati(m_ws, p);
        const bench::LibroInPreparazione libro(m_ws);
        dao::Database dati = m_ws.dati();
        dao::Transaction t(dati);
        dati.execute(QStringLiteral("DELETE FROM TabCategorie"));
        const char *categorie[] = {"AZIONARI", "OBBLIGAZIONARI", "BILANCIATI", "MONETARI", "POLIZZE"};
        for (int i = 0; i < 5; ++i)
            dati.execute(QStringLiteral("INSERT INTO TabCategorie (Codice, Tipo, BuoniCattivi, Colore) "
                                        "VALUES (?, 'N', ?, ?)"),
                         {QString::fromLatin1(categorie[i]), QString::number(i + 1), i * 4000});
        for (int i = 0; i < kProdotti; ++i)
            dati.execute(
                QStringLiteral("INSERT INTO TabProdotti (Codice, Descrizione, Categoria, Gruppo, Moneta, "
                               "BuoniCattivi, NoIndici, Finanziaria, Perc1, Perc2, Perc3, Perc4, PercSpese) "
                               "VALUES (?, ?, ?, 'A', 'EUR', '3', ?, 'R', 1.5, 40, 0.5, 30, 1)"),
                {QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0')),
                 QStringLiteral("FONDO %1 %2").arg(QLatin1String(categorie[i % 5])).arg(i),
                 QString::fromLatin1(categorie[i % 5]), i % 10 == 0 ? 2 : 0});
        t.commit();
    }
    dao::Workspace &ws() { return m_ws; }

  private:
    QTemporaryDir m_dir;
    dao::Workspace m_ws;
};

Catalogo &catalogo()
{
    static std::unique_ptr<Catalogo> c = std::make_unique<Catalogo>();
    return *c;
}

// Keystrokes taken in turn: the first digit after "P0", a hundred to a thousand products each.
FiltriProdotti ricerca(long long i)
{
    FiltriProdotti f;
    f.testo = QStringLiteral("P0%1").arg(i % 10);
    return f;
}

void BM_TastoPrimaSchermata(benchmark::State &state)
{
    ModelloProdotti modello;
    dao::Database dati = catalogo().ws().dati();
    long long i = 0, righe = 0;
    for (auto _ : state) {
        const IstruzioneProdotti q = ComponiElencoProdotti(ricerca(i++), {});
        modello.apri(dati, q);
        righe = std::min(kSchermata, modello.rowCount());
        for (int r = 0; r < righe; ++r)
            for (int c = 0; c < kColonneProdotti; ++c) {
                benchmark::DoNotOptimize(modello.index(r, c).data(Qt::DisplayRole));
                benchmark::DoNotOptimize(modello.index(r, c).data(Qt::ForegroundRole));
            }
    }
    state.counters["righe"] = double(righe);
}
BENCHMARK(BM_TastoPrimaSchermata)->Unit(benchmark::kMicrosecond);

// The floor: the same query by hand, every row read.
void BM_QueryNuda(benchmark::State &state)
{
    sqlite3 *db = catalogo().ws().handle();
    const IstruzioneProdotti q = ComponiElencoProdotti(ricerca(0), {});
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, q.sql.toUtf8().constData(), -1, &s, nullptr);
    long long i = 0, righe = 0;
    for (auto _ : state) {
        const QByteArray modello = ModelloRicercaDigitata(ricerca(i++).testo).toUtf8();
        sqlite3_bind_text(s, 1, modello.constData(), -1, SQLITE_TRANSIENT);
        righe = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            ++righe;
            for (int c = 0; c < sqlite3_column_count(s); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(s, c));
        }
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    state.counters["righe"] = double(righe);
}
BENCHMARK(BM_QueryNuda)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
