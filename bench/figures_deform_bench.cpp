// The figure framework's bulk paths: the per-control-point deformation (one
// thread against all) and taking many figures out of the document's list and
// putting them back through the delete record.

#include "bench/bench_document.h"
#include "figures/core/QxControlPoint.h"
#include "figures/core/QxDeleteFiguresUndoRecord.h"
#include "figures/core/QxFigureServices.h"
#include "figures/core/QxModelFigure.h"
#include "figures/core/QxPointwiseTransform.h"
#include "geometry/QxTransforms.h"

#include "bench_busy_cores.h"
#include "bench_point_cloud_figure.h"
#include "bench_thread_count.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Times two bulk operations of the figure framework on synthetic figures. PointsFigure supplies
// control points held in a BenchPoints shape and Twist a matrix for each index; deform passes both
// through the figure's deform call. The list benchmark fills a BenchDocument with one-point
// figures, brings list and delete record into the state after a deletion, then alternates undo and
// redo.
class PointsFigure : public QxModelFigure {
public:
    explicit PointsFigure(int n) : QxModelFigure(nullptr, new BenchPoints({})) {
        auto& pts = static_cast<BenchPoints*>(getShape())->points;
        pts.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            pts.emplace_back(std::sin(i * 0.01), std::cos(i * 0.01), i * 1e-4);
    }
    std::vector<Qx3DPoint>& pts() { return static_cast<BenchPoints*>(getShape())->points; }

    int getType() const override { return kFigurePolyline; }
    void getVertices(std::vector<Qx3DPoint>&) const override {}
    Qx3DFigure* newShapeCopy() const override {
        return new BenchPoints(*static_cast<BenchPoints*>(getShape()));
    }
    QxDrawer* getDrawer() override { return nullptr; }
    QxDrawer* getDrawerForMode(int, int) override { return nullptr; }
    void move(const Qx3DPoint&) override {}
    void turnAbout(const Qx3DTMatrix&, const Qx3DPoint&) override {}
    QxUndoRecord* transformWithUndo(const Qx3DTMatrix&) override { return nullptr; }
    void collectControlPoints(std::vector<QxControlPoint*>& out, bool) override {
        auto& p = pts();
        out.reserve(out.size() + p.size());
        // Each control point holds the address of a vector element, so the vector must not grow or
        // shrink while these objects are in use. They are created with new and handed over through
        // out; nothing here deletes them.
        for (std::size_t i = 0; i < p.size(); ++i)
            out.push_back(new QxControlPoint(static_cast<int>(i), &p[i], this, 0));
    }
    void offsetControlPoints(const std::vector<Qx3DPoint>& d, const std::vector<int>& idx,
                             bool) override {
        // d[k] belongs to point idx[k], so d needs at least as many entries as idx, and no index
        // is range-checked. An index listed twice is shifted twice; unmoveControlPoints subtracts
        // the same amounts and so restores the points up to rounding.
        for (std::size_t k = 0; k < idx.size(); ++k)
            pts()[static_cast<std::size_t>(idx[k])] += d[k];
    }
    void unmoveControlPoints(const std::vector<Qx3DPoint>& d,
                             const std::vector<int>& idx) override {
        for (std::size_t k = 0; k < idx.size(); ++k)
            pts()[static_cast<std::size_t>(idx[k])] -= d[k];
    }
    void moveControlPoints(std::vector<Qx3DPoint>&, std::vector<int>&,
                           const QxInfluenceFunction&) override {}
    QxModelFigure* clone() const override { return nullptr; }
    void assign(const QxModelFigure& s) override { assignBase(s); }
    void reverse() override {}
};

// A twist about z whose angle grows with the index.
class Twist : public QxPointwiseTransform {
public:
    void getMatrix(Qx3DTMatrix& m, int index) const override {
        // Adding 1 gives point 0 a turn as well: index 0 gets the angle 1e-6, index 999999 the
        // angle 1.
        makeRotationMatrix(m, 0.0, 0.0, 1e-6 * (index + 1));
    }
};

void deform(benchmark::State& state, bool all) {
    const int n = static_cast<int>(state.range(0));
    const ThreadCount threads(all ? allThreads() : 1);
    PointsFigure figure(n);
    const Twist twist;
    for (auto _ : state) {
        // Freeing the undo record falls inside the timed iteration. Nothing restores the figure in
        // between, so each call starts from the points the last one left.
        std::unique_ptr<QxUndoRecord> record(figure.deform(twist));
        benchmark::DoNotOptimize(record.get());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_DeformOneThread(benchmark::State& state) {
    deform(state, false);
}
void BM_DeformAllThreads(benchmark::State& state) {
    deform(state, true);
}
BENCHMARK(BM_DeformOneThread)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeformAllThreads)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

// Every other figure of the list is deleted and restored by undo and redo.
void BM_FigureListOutAndBack(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    BenchDocument doc;
    for (int i = 0; i < 2 * n; ++i)
        doc.figures.push_back(new PointsFigure(1));
    QxDeleteFiguresUndoRecord record(&doc);
    // The record takes the even positions with their index in the full list, so this must run
    // before the swap below. With n = 100000, figures 0, 2, ... 199998 go to the record and 1, 3,
    // ... 199999 stay.
    for (int i = 0; i < 2 * n; i += 2)
        record.addFigure(doc.figures[static_cast<std::size_t>(i)], i);
    std::vector<QxModelFigure*> kept;
    for (int i = 1; i < 2 * n; i += 2)
        kept.push_back(doc.figures[static_cast<std::size_t>(i)]);
    doc.figures.swap(kept);
    for (auto _ : state) {
        // The list is already in its deleted state, so undo has to come first; redo then leaves it
        // ready for the next iteration.
        record.undo();
        record.redo();
    }
    state.SetItemsProcessed(state.iterations() * n * 2);
}
BENCHMARK(BM_FigureListOutAndBack)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

KM_BENCHMARK_MAIN_WITH_BUSY_CORES();
