// The animation editor's curve tools: the curve window's drawing list for 20
// curves of 200 knots at 800 pixels, the results of both reshaping dialogs for
// 20 curves, and knot insertion and removal on a curve of 500 knots; with
// SISL, its knot insertion (s1017) on the same curve.

#include "animation/QxAnimationCurveRangeForms.h"
#include "animation/QxAnimationCurveReshaping.h"
#include "animation/QxAnimationCurveWindow.h"
#include "animation/QxAnimationCurveWindowSource.h"
#include "animation/QxAnimationKnotOperations.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxKnotInsertion.h"
#include "nurbs/QxKnotRemoval.h"
#include "nurbs/QxNurbsCurve.h"

#include "bench_sine_cubic.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// One selected item per curve, every curve animated.
class CurveBenchEditor : public QxAnimationCurveWindowSource {
public:
    // Builds one separately owned curve per item, all of the same shape, and the selection flags
    // that knotSelection hands out.
    CurveBenchEditor(int curves, int knots) {
        for (int i = 0; i < curves; ++i) {
            curves_.push_back(std::make_unique<QxBSplineCurve>(benchSineCubic(knots)));
        }
        // All six component lists get an entry per item, so knotSelection can index any of them;
        // those of components 1 to 5 stay empty.
        for (auto& list : bits_) {
            list.resize(static_cast<std::size_t>(curves));
        }
        for (int i = 0; i < curves; ++i) {
            // Only component 0 gets flags, matching componentCount. They all start false, so
            // nothing is selected; 200 knots give 202 flags.
            bits_[0][static_cast<std::size_t>(i)].assign(static_cast<std::size_t>(knots + 2), false);
        }
    }
    int selectedItemCount() const override { return static_cast<int>(curves_.size()); }
    // Items and records coincide: item s is record s.
    int itemRecordIndex(int s) const override { return s; }
    QxCurveItemKind itemKind(int) const override { return QxCurveItemKind::scalarParameter; }
    int itemJointKind(int) const override { return 0; }
    int componentCount(int) const override { return 1; }
    bool itemIsAnimated(int) const override { return true; }
    // The view holds a plain pointer into curves_, which stays the owner. It is good only until
    // setItemCurves replaces that item's curve.
    QxCurveComponentView componentCurve(int s, int) const override {
        return {curves_[static_cast<std::size_t>(s)].get(), 1.0f, -1.0f};
    }
    // Returns the same object that componentCurve shows, so an edit made through it appears in the
    // next view and in later iterations.
    QxBSplineCurve* editableCurve(int s, int) override {
        return curves_[static_cast<std::size_t>(s)].get();
    }
    // Every item already owns a curve, so no default is offered and the output arguments are left
    // untouched.
    bool makeDefaultCurve(int, int, QxBSplineCurve&, float&, float&) const override {
        return false;
    }
    // Keeps the first curve only, since items have one component, and ignores both float lists.
    // The list must not be empty. The item's former curve is destroyed here, which ends the
    // pointers handed out for it.
    void setItemCurves(int s, std::vector<std::unique_ptr<QxBSplineCurve>> curves,
                       std::vector<float>, std::vector<float>) override {
        curves_[static_cast<std::size_t>(s)] = std::move(curves[0]);
    }
    // The component comes first and the item second, the reverse of componentCurve. Callers get a
    // reference and write the flags in place.
    std::vector<bool>& knotSelection(int c, int s) override {
        return bits_[static_cast<std::size_t>(c)][static_cast<std::size_t>(s)];
    }
    int editMode() const override { return 0; }
    int frameCount() const override { return 101; }
    float animationPosition() const override { return 0.5f; }
    bool hasViewManager() const override { return true; }
    bool refreshPending() const override { return false; }
    unsigned selectedKnotColour() const override { return 0xFF; }
    unsigned controlPointColour() const override { return 0xFF00; }
    void setCurveDragging(bool) override {}
    // No undo record is made, and addUndoRecord drops whatever it is given, so undo storage adds
    // nothing to the times.
    std::unique_ptr<QxUndoRecord> makeCurveUndoRecord(int) override { return nullptr; }
    void addUndoRecord(std::unique_ptr<QxUndoRecord>) override {}
    // This and the notifications below do nothing, so the rows measure the curve work without any
    // view or button updates.
    void applyCurveChange(int, QxCompoundUndoRecord&) override {}
    void updateItemMark(int) override {}
    void updateButtons() override {}
    void refreshCurveWindow() override {}
    void fitRangeOfItem(int) override {}
    void redrawViews() override {}
    void showMessage(const std::u16string&) override {}

private:
    // Held by pointer so that each curve keeps its address when the vector grows.
    std::vector<std::unique_ptr<QxBSplineCurve>> curves_;
    // Indexed by component, then item, then flag.
    std::array<std::vector<std::vector<bool>>, 6> bits_;
};

void BM_CurveWindowDrawList(benchmark::State& state) {
    // Declared before the window, which is given a pointer to it, so that it is destroyed after
    // the window.
    CurveBenchEditor editor(20, 200);
    QxAnimationCurveWindow window;
    window.setEditor(&editor);
    window.setSize(800, 300, 802, 302);
    for (auto _ : state) {
        benchmark::DoNotOptimize(window.paint());
    }
}
BENCHMARK(BM_CurveWindowDrawList)->Unit(benchmark::kMillisecond);

void BM_CutRepeatResults(benchmark::State& state) {
    CurveBenchEditor editor(20, 50);
    QxCutRepeatCurveForm form(editor);
    // The range lies inside the 101 frames with room on both sides, so the before mode and the
    // after mode both have a stretch to fill.
    form.startFrame = 21;
    form.endFrame = 41;
    form.beforeMode = extendMirrorRepeat;
    form.afterMode = extendRepeat;
    for (auto _ : state) {
        // The same form is computed again with unchanged settings, each time leaving its results
        // in resultCurves; nothing here applies them to the editor's curves.
        form.computeResults();
        benchmark::DoNotOptimize(form.resultCurves.data());
    }
}
BENCHMARK(BM_CutRepeatResults)->Unit(benchmark::kMillisecond);

void BM_ExpandShrinkResults(benchmark::State& state) {
    CurveBenchEditor editor(20, 50);
    QxExpandShrinkCurveForm form(editor);
    form.startFrame = 26;
    form.endFrame = 76;
    // The benchmark argument is the mode itself, so Arg(0) and Arg(1) give one row for each.
    form.scaleMode = static_cast<int>(state.range(0));
    for (auto _ : state) {
        form.computeResults();
        benchmark::DoNotOptimize(form.resultCurves.data());
    }
}
BENCHMARK(BM_ExpandShrinkResults)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_KnotCreaseAndDelete(benchmark::State& state) {
    const QxBSplineCurve source = benchSineCubic(500);
    const QxNurbsCurve base = animationCurveToNurbs(source);
    std::vector<double> entries;
    for (int i = 10; i < 500; i += 10) {
        // The offset of 3 skips the repeats of the start knot in a cubic's knot vector: i = 10
        // reads entry 13. The loop takes every tenth knot up to 490, 49 in all.
        entries.push_back(source.getKnotVector()[static_cast<std::size_t>(i + 3)]);
    }
    for (auto _ : state) {
        // Both operations change the curve, so each iteration needs a fresh copy, and its cost is
        // in the time.
        QxNurbsCurve work = base;
        creaseCurveKnots(work, entries);
        // Takes the same entries just creased, so the order matters: deletion works on the knots
        // as creasing left them.
        deleteCurveKnots(work, entries);
        benchmark::DoNotOptimize(work.getKnotCount());
    }
}
BENCHMARK(BM_KnotCreaseAndDelete)->Unit(benchmark::kMillisecond);

// One knot inserted into a curve of 500 knots, then removed again, at 97
// places in turn (the insertion line's and the delete button's work).
double curveBenchInsertionParameter(int i) {
    // The half step keeps the parameter strictly inside 0 to 1: i = 0 gives about 0.005, i = 96
    // about 0.995, and i = 97 starts over.
    return (static_cast<double>(i % 97) + 0.5) / 97.0;
}

// The copy of the curve each insertion below starts from, on its own.
void BM_CopyCurve500(benchmark::State& state) {
    const QxNurbsCurve base = animationCurveToNurbs(benchSineCubic(500));
    for (auto _ : state) {
        QxNurbsCurve work = base;
        benchmark::DoNotOptimize(work.getKnotCount());
    }
}
BENCHMARK(BM_CopyCurve500)->Unit(benchmark::kMicrosecond);

void BM_InsertKnot500(benchmark::State& state) {
    const QxNurbsCurve base = animationCurveToNurbs(benchSineCubic(500));
    int i = 0;
    for (auto _ : state) {
        // Starting from the base each time keeps the curve from growing by a knot per iteration.
        // BM_CopyCurve500 gives the share of this copy.
        QxNurbsCurve work = base;
        benchmark::DoNotOptimize(insertKnot(work, curveBenchInsertionParameter(i++), 1));
        benchmark::DoNotOptimize(work.getKnotCount());
    }
}
BENCHMARK(BM_InsertKnot500)->Unit(benchmark::kMicrosecond);

void BM_InsertAndRemoveKnot500(benchmark::State& state) {
    const QxNurbsCurve base = animationCurveToNurbs(benchSineCubic(500));
    int i = 0;
    for (auto _ : state) {
        QxNurbsCurve work = base;
        // Kept in a variable because removal must name exactly the inserted value, while the
        // counter may advance only once per iteration.
        const double u = curveBenchInsertionParameter(i++);
        insertKnot(work, u, 1);
        int count = 1;
        benchmark::DoNotOptimize(removeKnot(work, u, count));
        benchmark::DoNotOptimize(work.getKnotCount());
    }
}
BENCHMARK(BM_InsertAndRemoveKnot500)->Unit(benchmark::kMicrosecond);

#ifdef KM_BENCH_WITH_SISL
// SISL's knot insertion into the same curve (a new curve each time, as the
// copy above).
void BM_SislInsertKnot500(benchmark::State& state) {
    const QxBSplineCurve source = benchSineCubic(500);
    SISLCurve* curve = benchSislCurve(source);
    int i = 0;
    for (auto _ : state) {
        // s1017 allocates its result, so the pointer starts null and is freed in every iteration,
        // inside the timing like the release of the copies above.
        SISLCurve* result = nullptr;
        int status = 0;
        // Uses the same sequence of parameters as BM_InsertKnot500, so the two rows insert at the
        // same places.
        s1017(curve, &result, curveBenchInsertionParameter(i++), &status);
        benchmark::DoNotOptimize(result);
        if (result != nullptr)
            freeCurve(result);
    }
    // The source curve serves all iterations and is released only after the loop.
    freeCurve(curve);
}
BENCHMARK(BM_SislInsertKnot500)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK_MAIN();
