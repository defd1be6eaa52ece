#pragma once
// The main of a benchmark that drives widgets: offscreen unless the environment names a platform,
// one widget application around every run.
#include <QApplication>
#include <benchmark/benchmark.h>

inline int EseguiConWidget(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
