// Evaluation per million points of the metaball kinds against the ball's,
// each with softness 1 (the 2/3-power path) and 0.7 (the cube root path),
// without and with a warp (a twist), over points spread through and around
// the element's field box. Arguments: softness index, warp flag.

#include "geometry/Qx3DSegment.h"
#include "metaball/QxMetaBallElement.h"
#include "metaball/QxMetaBoxElement.h"
#include "metaball/QxMetaEllipsoidElement.h"
#include "metaball/QxMetaLineElement.h"
#include "metaball/QxMetaPyramidElement.h"
#include "metaball/QxMetaTorusElement.h"
#include "metaball/QxMetaWarp.h"

#include "bench/bench_metaball_points.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Compares what one field evaluation costs across the metaball shapes. Each benchmark builds its
// element from fixed dimensions, and evaluateAll attaches the warp when asked and then hands the
// element and the shared points to the common timing loop. Since the points and the warp are the
// same for all shapes, a difference between rows comes from the element itself.
constexpr int pointCount = 1000000;

const std::vector<double>& samplePoints() {
    // Generated on the first call and reused, so the cost falls outside the later benchmarks.
    static const std::vector<double> points = benchUniformPoints(17, pointCount, 3.0);
    return points;
}

const QxMetaWarp& twistWarp() {
    // Static because elements receive its address: it has to outlive each of them, and one
    // instance serves all.
    static const QxMetaWarp warp = [] {
        QxMetaWarp w;
        w.twist = {0.0f, 0.0f, 40.0f};
        w.setSize(4.0f, 4.0f, 4.0f);
        return w;
    }();
    return warp;
}

// The element is taken by non-const reference because the warp is set on it here, before timing
// starts. With flag 0 setWarp is not called at all, which gives the unwarped baseline.
template <class Element> void evaluateAll(benchmark::State& state, Element& element) {
    if (state.range(1) != 0)
        element.setWarp(&twistWarp());
    benchEvaluateAll(state, element, samplePoints());
}

void BM_Ball(benchmark::State& state) {
    QxMetaBallElement ball({Qx3DPoint(0, 0, 0), 2.0, 1.0, benchMetaSoftness(state)},
                           {255, 255, 255}, nullptr);
    evaluateAll(state, ball);
}

void BM_Ellipsoid(benchmark::State& state) {
    QxMetaEllipsoidElement ellipsoid(
        QxMetaEllipsoidShape{benchMetaTurned(state), {2.5, 2.0, 1.5}, {2, 2, 2}}, {255, 255, 255},
        nullptr);
    evaluateAll(state, ellipsoid);
}

void BM_RoundedEllipsoid(benchmark::State& state) {
    // Differs from BM_Ellipsoid only in the last triple, {4, 2, 6} in place of {2, 2, 2}, so the
    // gap between the two rows is the price of unequal exponents.
    QxMetaEllipsoidElement ellipsoid(
        QxMetaEllipsoidShape{benchMetaTurned(state), {2.5, 2.0, 1.5}, {4, 2, 6}}, {255, 255, 255},
        nullptr);
    evaluateAll(state, ellipsoid);
}

void BM_Box(benchmark::State& state) {
    QxMetaBoxElement box(QxMetaBlockShape{benchMetaTurned(state), {4.0, 3.0, 5.0}, 1.0},
                         {255, 255, 255}, nullptr);
    evaluateAll(state, box);
}

void BM_Pyramid(benchmark::State& state) {
    // Same block dimensions as BM_Box, which keeps the two rows comparable.
    QxMetaPyramidElement pyramid(QxMetaBlockShape{benchMetaTurned(state), {4.0, 3.0, 5.0}, 1.0},
                                 {255, 255, 255}, nullptr);
    evaluateAll(state, pyramid);
}

void BM_Torus(benchmark::State& state) {
    QxMetaTorusElement torus(QxMetaTorusShape{benchMetaTurned(state), 2.5, 1.0}, {255, 255, 255},
                             nullptr);
    evaluateAll(state, torus);
}

void BM_Segment(benchmark::State& state) {
    // A slanted segment of length 4.5, aligned with no axis.
    QxMetaLineElement segment(
        {Qx3DPoint(-2, -1, 0), Qx3DPoint(2, 1, 0.5), 1.0, 1.5, 1.0, benchMetaSoftness(state)},
        {255, 255, 255}, nullptr);
    evaluateAll(state, segment);
}

} // namespace

// Registers four rows per shape, (0,0), (1,0), (0,1) and (1,1), as softness index and warp flag.
// The closing semicolon is left to the place of use.
#define KM_META_KIND_BENCHMARK(name)                                                              \
    BENCHMARK(name)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond)
KM_META_KIND_BENCHMARK(BM_Ball);
KM_META_KIND_BENCHMARK(BM_Ellipsoid);
KM_META_KIND_BENCHMARK(BM_RoundedEllipsoid);
KM_META_KIND_BENCHMARK(BM_Box);
KM_META_KIND_BENCHMARK(BM_Pyramid);
KM_META_KIND_BENCHMARK(BM_Torus);
KM_META_KIND_BENCHMARK(BM_Segment);

BENCHMARK_MAIN();
