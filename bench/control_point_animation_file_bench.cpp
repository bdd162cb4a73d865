// Writing and reading the control-point animation file (.kpa) of 10^5
// points: the XML text, the atomic write and the parse with the count check;
// the text and the parse alone show what the file system adds.

#include "operations/QxControlPointAnimationFile.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Makes one outer entry holding `points` values, built before the timed loops so that its cost
// stays out of the results.
QxControlPointAnimationValues kpaBenchValues(std::size_t points) {
    QxControlPointAnimationValues values(1);
    values[0].reserve(points);
    for (std::size_t i = 0; i < points; ++i) {
        const double t = static_cast<double>(i);
        // Thirds and reciprocals give long decimals, so the text is not made of short numbers: i =
        // 2 gives (0.002, -0.666..., 0.333...). The + 1 keeps the first point, i = 0, from
        // dividing by zero.
        values[0].emplace_back(t * 0.001, -t / 3.0, 1.0 / (t + 1.0));
    }
    return values;
}

// The process id keeps two runs at the same time from sharing a file. Within one process the path
// is the same on each call, so the write and read benchmarks each remove it when done.
std::filesystem::path kpaBenchPath() {
    return std::filesystem::temp_directory_path() /
           ("kpa-bench-" + std::to_string(::getpid()) + ".kpa");
}

void BM_KpaWrite(benchmark::State& state) {
    const QxControlPointAnimationValues values =
        kpaBenchValues(static_cast<std::size_t>(state.range(0)));
    const std::filesystem::path path = kpaBenchPath();
    // The path stays the same, so from the second iteration on the write meets the file left by
    // the one before.
    for (auto _ : state)
        benchmark::DoNotOptimize(writeControlPointAnimationFile(path, values));
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_KpaWrite)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_KpaRead(benchmark::State& state) {
    const QxControlPointAnimationValues values =
        kpaBenchValues(static_cast<std::size_t>(state.range(0)));
    const std::filesystem::path path = kpaBenchPath();
    // One write before the loop supplies the file, so only reading is timed.
    writeControlPointAnimationFile(path, values);
    // The expected count for each outer entry; here the list has the single element 100000.
    const std::vector<std::size_t> counts{values[0].size()};
    for (auto _ : state) {
        // A fresh result in each iteration keeps one pass from reusing the memory of the last; its
        // destruction is part of the measured time.
        QxControlPointAnimationValues read;
        benchmark::DoNotOptimize(readControlPointAnimationFile(path, counts, read));
    }
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_KpaRead)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_KpaFormat(benchmark::State& state) {
    const QxControlPointAnimationValues values =
        kpaBenchValues(static_cast<std::size_t>(state.range(0)));
    // The whole text is built and dropped in each iteration; taking its size gives the benchmark a
    // value to keep.
    for (auto _ : state)
        benchmark::DoNotOptimize(formatControlPointAnimation(values).size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_KpaFormat)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_KpaParse(benchmark::State& state) {
    const QxControlPointAnimationValues values =
        kpaBenchValues(static_cast<std::size_t>(state.range(0)));
    // Formatted once outside the loop, so the timed part starts from text in memory and touches no
    // file.
    const std::string text = formatControlPointAnimation(values);
    const std::vector<std::size_t> counts{values[0].size()};
    for (auto _ : state) {
        QxControlPointAnimationValues read;
        benchmark::DoNotOptimize(parseControlPointAnimation(text, counts, read));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_KpaParse)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
