#pragma once
// The main of the benchmarks that need a Qt application (views, GL windows,
// the main frame): an `Application` (QGuiApplication, or QApplication where
// widgets are made) around the runs, and `beforeQuit` run while it still
// lives (the views, their drawing threads and the program end before it).

#include <benchmark/benchmark.h>

template <class Application, class BeforeQuit>
int runQtBenchmarks(int argc, char** argv, BeforeQuit&& beforeQuit) {
    Application application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    beforeQuit();
    return 0;
}

template <class Application> int runQtBenchmarks(int argc, char** argv) {
    return runQtBenchmarks<Application>(argc, argv, [] {});
}
