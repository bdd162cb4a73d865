// Assembling one polyline from 10^6 segments ("ポリライン作成", 32874): the
// segment set alone on shuffled, randomly turned pieces of one long chain,
// and the whole command on a document holding them as one polyline.

#include "commands/document/QxPolylineCommands.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/basic/QxSegmentSet.h"
#include "geometry/QxPointList.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// The pieces of a helix, shuffled, each turned with probability 1/2.
const std::vector<Qx3DSegment>& shuffledHelixPieces(std::size_t count) {
    // Holds the pieces for the last count asked for. A call with another count refills the same
    // vector, so a reference from an earlier call then shows the new pieces.
    static std::vector<Qx3DSegment> pieces;
    if (pieces.size() == count)
        return pieces;
    pieces.clear();
    pieces.reserve(count);
    // A point depends on its index alone, so the end of piece i and the start of piece i + 1 are
    // computed identically and match exactly, with no tolerance needed to join them.
    const auto at = [](std::size_t i) {
        const double t = 0.001 * static_cast<double>(i);
        return Qx3DPoint(100.0 * std::cos(t), 100.0 * std::sin(t), 0.01 * static_cast<double>(i));
    };
    // The fixed seed repeats the same turns and the same order on every run of the program.
    std::mt19937_64 random(42);
    for (std::size_t i = 0; i < count; ++i) {
        if (random() & 1u)
            pieces.emplace_back(at(i + 1), at(i));
        else
            pieces.emplace_back(at(i), at(i + 1));
    }
    std::shuffle(pieces.begin(), pieces.end(), random);
    return pieces;
}

void segmentSetAssembly(benchmark::State& state) {
    const std::size_t count = static_cast<std::size_t>(state.range(0));
    const std::vector<Qx3DSegment>& pieces = shuffledHelixPieces(count);
    for (auto _ : state) {
        // A new set for each pass; reserving, filling and freeing it are all timed.
        QxSegmentSet set;
        set.reserve(count);
        for (const Qx3DSegment& s : pieces)
            set.addSegment(s.getStart(), s.getEnd());
        // Runs after the last addSegment, when the whole chain is known.
        set.orientStrands();
        benchmark::DoNotOptimize(set.getSegment(0));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(count));
}
BENCHMARK(segmentSetAssembly)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void makePolylineCommand(benchmark::State& state) {
    const std::size_t count = static_cast<std::size_t>(state.range(0));
    // The same helix as above, but in order and as one point list: count segments need count + 1
    // points. Built once, and it outlives the documents made from it in the loop.
    QxPointListShape chain;
    std::vector<Qx3DPoint> points;
    points.reserve(count + 1);
    for (std::size_t i = 0; i <= count; ++i) {
        const double t = 0.001 * static_cast<double>(i);
        points.emplace_back(100.0 * std::cos(t), 100.0 * std::sin(t), 0.01 * static_cast<double>(i));
    }
    chain.setPoints(points);
    const std::string folder =
        (std::filesystem::temp_directory_path() / "km-bench-polyline-commands").string();
    for (auto _ : state) {
        state.PauseTiming();
        auto document = std::make_unique<CMy3DViewDoc>(folder);
        auto* source = new QxPolylineFigure(chain, document->getMaterialList()[0]);
        // The command is handed the document alone, so the figure has to be in it, and selected,
        // before timing resumes.
        document->addFigure(source);
        source->select(true);
        state.ResumeTiming();
        onMakePolyline(*document);
        state.PauseTiming();
        // Freed while the clock is stopped; otherwise the teardown of a document with 10^6
        // segments would count as part of the command.
        document.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(count));
}
BENCHMARK(makePolylineCommand)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
