// What a screen's opening and closing cost in the main INI file: the opening reads its placement
// (state, size, place) the way every screen restores it, the closing saves it, once after a move
// and once with everything as stored. The file is a starter main INI file with the placement of
// sixty screens, as a program in use holds it. Each rewrite goes through the disk's flush, so on a
// slow disk the closings measure the flushes; count them with
//   strace -f -c -e trace=fsync,rename ImpostazioniBench --benchmark_filter=Chiusura
//          --benchmark_min_time=100x
#include "common/Globali.h"
#include "tools/lib/Installazione.h"
#include "ui/Posizionamento.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>

using namespace nivaro;

namespace
{

constexpr int kSchermi = 60;

class FileImpostazioni
{
  public:
    FileImpostazioni()
    {
        const auto percorsi = tools::percorsiInstallazione(m_dir.path(), QStringLiteral("BENCH"));
        gPathIni = m_dir.filePath(QStringLiteral("NivaroPP.ini"));
        tools::scriviIniPrincipale(gPathIni, percorsi);
        QFile f(gPathIni);
        f.open(QIODevice::Append);
        for (int i = 0; i < kSchermi; ++i)
            f.write(
                QStringLiteral("[Schermo%1]\r\nDIMX=9000\r\nDIMY=6000\r\nPOSX=%2\r\nPOSY=300\r\nWSTATE=0\r\n")
                    .arg(i)
                    .arg(100 * i)
                    .toLatin1());
    }

  private:
    QTemporaryDir m_dir;
};

QApplication &applicazione()
{
    static int argc = 1;
    static char nome[] = "ImpostazioniBench";
    static char *argv[] = {nome, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// A screen half-way down the file.
QWidget &schermo()
{
    static QWidget w;
    w.setObjectName(QStringLiteral("Schermo%1").arg(kSchermi / 2));
    return w;
}

void BM_Apertura(benchmark::State &state)
{
    applicazione();
    FileImpostazioni file;
    QWidget &w = schermo();
    for (auto _ : state) {
        RipristinaForm(w, 1);
        benchmark::DoNotOptimize(DimensioneSalvata(w));
    }
}
BENCHMARK(BM_Apertura)->Unit(benchmark::kMicrosecond);

void BM_ChiusuraSpostata(benchmark::State &state)
{
    applicazione();
    FileImpostazioni file;
    QWidget &w = schermo();
    int passo = 0;
    for (auto _ : state) {
        w.move(10 + passo % 2, 20);
        ++passo;
        SalvaForm(w);
    }
}
BENCHMARK(BM_ChiusuraSpostata)->Unit(benchmark::kMicrosecond);

void BM_ChiusuraFerma(benchmark::State &state)
{
    applicazione();
    FileImpostazioni file;
    QWidget &w = schermo();
    w.move(10, 20);
    SalvaForm(w);
    for (auto _ : state)
        SalvaForm(w);
}
BENCHMARK(BM_ChiusuraFerma)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
