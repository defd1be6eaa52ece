/*
 * Times a report over a generated work database, once from query to PDF file and once for the page
 * building alone. Both benchmarks have prepara write the database into a temporary folder, then
 * open it through a workspace of their own, so only committed rows reach them. The setup stays
 * outside the timed loops. The main function is written out because the Qt application object has
 * to exist before the first benchmark runs.
 */
#include "platform/dao/Dao.h"
#include "platform/report/Engine.h"
#include "platform/report/Painter.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace
{

// A work database holding the three staging tables and `righe` body rows in five categories.
void prepara(const QString &file, int righe)
{
    dao::Workspace::createDatabase(file);
    dao::Workspace ws;
    const dao::Database db = ws.openWork(file);
    const QString schema = QStringLiteral(NIVARO_SOURCE_DIR "/schema/WorkDV.sql");
    for (const char *t : {"PrtTesta", "PrtCorpo", "PrtPiede"})
        db.createTable(t, schema);
    // One transaction holds all the inserts, so that the body rows do not each pay for a commit of
    // their own.
    dao::Transaction tr(ws);
    db.execute("INSERT INTO PrtTesta (TCampo1, TCampo2, TCampo3, TNumero1) VALUES (?, ?, ?, ?)",
               {"Situazione del cliente", "Movimenti per categoria", "ROSSI MARIO", 46022.0});
    db.execute("INSERT INTO PrtPiede (PCampo1) VALUES ('Fine')");
    const char *categorie[] = {"AZIONARI", "BILANCIATI", "FLESSIBILI", "LIQUIDITA", "OBBLIGAZIONARI"};
    // Categories rotate row by row, so 2,000 rows give 400 to each, interleaved rather than
    // grouped. The code is padded to six digits (row 7 is M000007), which keeps text order equal
    // to insertion order. The last number starts again at 45000 every 900 rows.
    for (int i = 0; i < righe; ++i)
        db.execute("INSERT INTO PrtCorpo (CCampo1, CCampo2, CCampo3, CNumero1, CNumero2, CNumero3) "
                   "VALUES (?, ?, ?, ?, ?, ?)",
                   {categorie[i % 5], QStringLiteral("M%1").arg(i, 6, 10, QLatin1Char('0')),
                    QStringLiteral("Fondo numero %1 comparto globale").arg(i), 1000.0 + i * 3.17, 10.5 + i,
                    45000.0 + i % 900});
    tr.commit();
}

// The whole road of a 2,000-row report: query, page layout, PDF file.
void BM_Report2000RighePdf(benchmark::State &state)
{
    // Declared first and so destroyed last: the workspace is gone before the folder is removed.
    QTemporaryDir dir;
    const QString db = dir.filePath("WorkDV.mdb");
    prepara(db, 2000);
    dao::Workspace ws;
    const dao::Database work = ws.openWork(db);
    const QString layout = QStringLiteral(NIVARO_SOURCE_DIR "/layouts/ProvaStampa.json");
    const QString pdf = dir.filePath("prova.pdf");
    int pagine = 0;
    for (auto _ : state) {
        const report::PageModel m = report::renderReport(layout, work);
        report::writePdf(m, pdf);
        pagine = int(m.pages.size());
    }
    state.counters["pagine"] = pagine;
    state.counters["kB"] = double(QFileInfo(pdf).size()) / 1024;
}
BENCHMARK(BM_Report2000RighePdf)->Unit(benchmark::kMillisecond);

// The page layout alone, rows already read.
void BM_Report2000RighePagine(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString db = dir.filePath("WorkDV.mdb");
    prepara(db, 2000);
    dao::Workspace ws;
    const report::Layout l = report::loadLayout(NIVARO_SOURCE_DIR "/layouts/ProvaStampa.json");
    // Layout and rows are loaded here, before the loop, so neither the JSON nor the query counts
    // in the time.
    const report::DataSet d = report::fetchData(l, ws.openWork(db));
    for (auto _ : state)
        benchmark::DoNotOptimize(report::buildPages(l, d));
}
BENCHMARK(BM_Report2000RighePagine)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Fonts need a GUI application; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The constructor reads the platform variable, so it must be set by now. Qt takes its own
    // options out of argc and argv, then the benchmark library takes its own.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
