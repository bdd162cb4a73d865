// A select-all property edit of 10^5 points or segments: the dialog's scan
// for values that differ between the figures, and the OK apply (one undo
// record per figure, the unmixed values written).

#include "figures/basic/QxLineSegmentAttributes.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointAttributes.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/core/QxCompoundUndoRecord.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int figureCount = 100000;

// owned keeps the figures alive; figures lists the same ones in the same order as plain pointers,
// the form the scan and edit functions take. Moving a Scene leaves the pointers valid, since the
// figures themselves stay on the heap.
template <typename Figure> struct Scene {
    std::vector<std::unique_ptr<Figure>> owned;
    std::vector<Figure*> figures;
};

Scene<QxPointFigure> makePoints() {
    Scene<QxPointFigure> scene;
    for (int i = 0; i < figureCount; ++i) {
        // x and z are the same for all points while y runs 0, 0.01, 0.02 and so on, so y is the
        // one coordinate that differs.
        scene.owned.push_back(std::make_unique<QxPointFigure>(Qx3DPoint(1.0, i * 0.01, 2.0)));
        scene.figures.push_back(scene.owned.back().get());
    }
    return scene;
}

Scene<QxLineSegmentFigure> makeSegments() {
    Scene<QxLineSegmentFigure> scene;
    for (int i = 0; i < figureCount; ++i) {
        // Of the six end coordinates, just the start's y varies from figure to figure.
        scene.owned.push_back(std::make_unique<QxLineSegmentFigure>(
            Qx3DSegment(Qx3DPoint(0.0, i * 0.01, 0.0), Qx3DPoint(1.0, 1.0, 1.0))));
        scene.figures.push_back(scene.owned.back().get());
    }
    return scene;
}

// OK with the values as shown: the unmixed ones apply.
class ShownPointValues : public QxPointAttributeDialog {
public:
    // Stands in for a user who presses OK without typing. A mixed value is marked unchanged, so it
    // is left alone; the rest are written. For makePoints, y is mixed and keeps its separate
    // values, while x and z are applied to every point.
    bool run(QxPointAttributeValues& v) override {
        v.xUnchanged = v.mixed.x;
        v.yUnchanged = v.mixed.y;
        v.zUnchanged = v.mixed.z;
        v.radiusUnchanged = v.mixed.radius;
        v.materialUnchanged = v.mixed.material;
        return true;
    }
};

class ShownSegmentValues : public QxLineSegmentAttributeDialog {
public:
    bool run(QxLineSegmentAttributeValues& v) override {
        // One flag per coordinate at each end. With makeSegments, start[1] is mixed and stays as
        // it is; the other five coordinates are written.
        for (int k = 0; k < 3; ++k) {
            v.startUnchanged[k] = v.mixed.start[k];
            v.endUnchanged[k] = v.mixed.end[k];
        }
        v.radiusUnchanged = v.mixed.radius;
        v.materialUnchanged = v.mixed.material;
        return true;
    }
};

void BM_PointMixedScan(benchmark::State& state) {
    const auto scene = makePoints();
    const QxUserCoordinates ucs;
    for (auto _ : state)
        benchmark::DoNotOptimize(getPointMixedFlags(scene.figures, ucs));
    state.SetItemsProcessed(state.iterations() * figureCount);
}
BENCHMARK(BM_PointMixedScan)->Unit(benchmark::kMillisecond);

void BM_SegmentMixedScan(benchmark::State& state) {
    const auto scene = makeSegments();
    const QxUserCoordinates ucs;
    for (auto _ : state)
        benchmark::DoNotOptimize(getLineSegmentMixedFlags(scene.figures, ucs));
    state.SetItemsProcessed(state.iterations() * figureCount);
}
BENCHMARK(BM_SegmentMixedScan)->Unit(benchmark::kMillisecond);

void BM_PointApply(benchmark::State& state) {
    // The const covers the lists, not the figures behind the pointers, so the edit can still write
    // to them. The scene is reused from pass to pass, which works because the dialog changes no
    // value.
    const auto scene = makePoints();
    ShownPointValues dialog;
    for (auto _ : state) {
        // A new compound for each pass, so records do not pile up; freeing them is inside the
        // timed body.
        QxCompoundUndoRecord compound;
        editPointAttributes(compound, scene.figures, nullptr, dialog);
        benchmark::DoNotOptimize(compound.getRecordCount());
    }
    state.SetItemsProcessed(state.iterations() * figureCount);
}
BENCHMARK(BM_PointApply)->Unit(benchmark::kMillisecond);

// The same steps as BM_PointApply, on segments, with two points to write per figure instead of
// one.
void BM_SegmentApply(benchmark::State& state) {
    const auto scene = makeSegments();
    ShownSegmentValues dialog;
    for (auto _ : state) {
        QxCompoundUndoRecord compound;
        editLineSegmentAttributes(compound, scene.figures, nullptr, dialog);
        benchmark::DoNotOptimize(compound.getRecordCount());
    }
    // Items are figures, not records or coordinates, so the rate compares directly with the point
    // benchmarks.
    state.SetItemsProcessed(state.iterations() * figureCount);
}
BENCHMARK(BM_SegmentApply)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
