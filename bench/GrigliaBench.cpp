// The grids under load: filling the text grid in bulk, and a data grid opening a large table
// (it must show its first screenful without reading every row).
#include "MainWidget.h"
#include "platform/dao/Dao.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/DataGridModel.h"
#include "platform/grid/TextGrid.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace
{

void BM_TextGridBulkFill(benchmark::State &state)
{
    const int rows = static_cast<int>(state.range(0)), cols = 20;
    for (auto _ : state) {
        grid::TextGrid g;
        g.resize(1000, 700);
        g.show();
        g.setRedraw(false);
        g.setRows(rows + 1);
        g.setCols(cols);
        // Every cell gets a text of its own, as a screen filling the grid gives it.
        for (int r = 1; r <= rows; ++r)
            for (int c = 0; c < cols; ++c)
                g.setTextMatrix(r, c, QString::number(r * 100.25 + c, 'f', 2).rightJustified(14));
        g.setRedraw(true);
        g.repaint();
        benchmark::DoNotOptimize(g.TextMatrix(rows, cols - 1));
    }
    state.SetItemsProcessed(state.iterations() * rows * cols);
}
BENCHMARK(BM_TextGridBulkFill)->Arg(10000)->Unit(benchmark::kMillisecond);

// One work file with a table of 100,000 rows, built once.
struct Archivio {
    QTemporaryDir dir;
    dao::Workspace ws;
    dao::Database db;
    static constexpr int kRighe = 100000;
    Archivio()
    {
        const QString path = dir.filePath(QStringLiteral("bench.mdb"));
        dao::Workspace::createDatabase(path);
        db = ws.openWork(path);
        db.execute(
            QStringLiteral("CREATE TABLE Movimenti (Numero INTEGER NOT NULL, Descrizione TEXT(40) COLLATE "
                           "NOCASE, Importo REAL, Data DATE, Causale TEXT(4) COLLATE NOCASE)"));
        db.execute(QStringLiteral("CREATE UNIQUE INDEX Movimenti_primaria ON Movimenti(Numero)"));
        db.execute(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                           "INSERT INTO Movimenti SELECT i, 'Movimento ' || i, i * 1.5, 40000 + i % 5000, "
                           "'VER' FROM n"),
            {kRighe});
    }
    static Archivio &uno()
    {
        static Archivio a;
        return a;
    }
    grid::DataSource sorgente() const
    {
        grid::DataSource s;
        s.db = db;
        s.source = QStringLiteral("Movimenti");
        s.index = QStringLiteral("primaria");
        s.keyFields = {QStringLiteral("Numero")};
        return s;
    }
};

std::vector<grid::GridColumn> colonne()
{
    std::vector<grid::GridColumn> c(5);
    const char *nomi[] = {"Numero", "Descrizione", "Importo", "Data", "Causale"};
    for (int i = 0; i < 5; ++i) {
        c[size_t(i)].caption = QString::fromLatin1(nomi[i]);
        c[size_t(i)].field = c[size_t(i)].caption;
    }
    c[2].format = QStringLiteral("Standard");
    return c;
}

// Open the table and show the grid's first screenful, painted.
void BM_DataGridOpen100k(benchmark::State &state)
{
    Archivio &a = Archivio::uno();
    int letti = 0;
    for (auto _ : state) {
        grid::DataGridModel m(colonne());
        m.open(a.sorgente());
        grid::DataGrid g;
        g.setModel(&m);
        g.resize(1000, 700);
        g.show();
        g.repaint();
        QApplication::processEvents();
        letti = m.rowCount();
    }
    state.counters["righe_lette"] = letti;
}
BENCHMARK(BM_DataGridOpen100k)->Unit(benchmark::kMillisecond);

// For comparison: the same grid made to read every row.
void BM_DataGridReadAll100k(benchmark::State &state)
{
    Archivio &a = Archivio::uno();
    for (auto _ : state) {
        grid::DataGridModel m(colonne());
        m.open(a.sorgente());
        m.fetchAll();
        benchmark::DoNotOptimize(m.rowCount());
    }
}
BENCHMARK(BM_DataGridReadAll100k)->Unit(benchmark::kMillisecond);

// Scrolling to the end of the table reads the rest in batches as the view asks.
void BM_DataGridScrollToEnd100k(benchmark::State &state)
{
    Archivio &a = Archivio::uno();
    for (auto _ : state) {
        grid::DataGridModel m(colonne());
        m.open(a.sorgente());
        grid::DataGrid g;
        g.setModel(&m);
        g.resize(1000, 700);
        g.show();
        while (m.canFetchMore({}))
            m.fetchMore({});
        g.setCurrentCell(m.rowCount() - 1, 0);
        g.repaint();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_DataGridScrollToEnd100k)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return EseguiConWidget(argc, argv);
}
