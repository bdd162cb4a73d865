// Moving a document to an animation position: 200 animated rotate joints and
// 50 materials with an animated diffuse colour, each frame of 100 in turn.
// The curve parameter of a time (findParameterAtTime) on cubics of 4, 50 and
// 500 knots; with SISL, its planar curve-line intersection (s1850) on the
// same curves.

#include "document/CMy3DViewDoc.h"
#include "figures/groups/QxAnimationCurve.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxMaterialUndoRecords.h"
#include "nurbs/QxBSplineCurve.h"

#include "bench_sine_cubic.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Times a whole document moving through animation positions, and apart from that the search for
// the curve parameter at a time. The document's joints and materials carry the straight ramps
// built here; the search rows use sine cubics and share positionBenchTime, so both solve for the
// same times. A ramp's control points are spaced evenly in time and value, so the cubic is a
// straight line whose time equals its parameter: from 0 to 3 gives the values 0, 1, 2, 3 at times
// 0, 1/3, 2/3, 1.
std::unique_ptr<QxBSplineCurve> positionBenchRamp(double from, double to) {
    std::vector<Qx3DVector> points;
    for (int k = 0; k < 4; ++k) {
        points.emplace_back(k / 3.0, from + (to - from) * k / 3.0, 1.0);
    }
    auto curve = std::make_unique<QxBSplineCurve>();
    curve->init(3, std::move(points), {0, 0, 0, 0, 1, 1, 1, 1}, false);
    return curve;
}

void BM_SetAnimationPosition(benchmark::State& state) {
    const std::string folder =
        (std::filesystem::temp_directory_path() / "km-bench-animation-position").string();
    auto document = std::make_unique<CMy3DViewDoc>(folder);
    for (int j = 0; j < state.range(0); ++j) {
        // The letters repeat after 26 joints, so names are not unique: j = 26 is "ja" again.
        auto* node =
            new QxGroupNode(u"j" + std::u16string(1, static_cast<char16_t>(u'a' + j % 26)), 2);
        std::vector<std::unique_ptr<QxBSplineCurve>> curves;
        curves.push_back(positionBenchRamp(0.0, 3.0));
        node->setAnimationCurves(std::move(curves), {3.2f}, {0.0f});
        document->getGroupList().push_back(node);
    }
    for (int m = 0; m < state.range(1); ++m) {
        auto* material = new QxMaterial(u"m");
        std::vector<std::unique_ptr<QxBSplineCurve>> curves;
        // One curve for each of the three colour components, matched by three entries in both
        // float lists below.
        for (int c = 0; c < 3; ++c) {
            curves.push_back(positionBenchRamp(0.0, 1.0));
        }
        material->setParameterAnimationCurves(std::move(curves), {1, 1, 1}, {0, 0, 0},
                                              materialDiffuse);
        document->getMaterialList().push_back(material);
    }
    int frame = 0;
    for (auto _ : state) {
        // Frame 0 gives 0 and frame 99 gives exactly 1; frame 100 jumps back to 0. Successive
        // iterations therefore ask for different positions.
        const float t = static_cast<float>(frame % 100) / 99.0f;
        benchmark::DoNotOptimize(document->setAnimationPosition(t, false));
        ++frame;
    }
    // The document was given this folder, so it goes before the folder is removed.
    document.reset();
    std::error_code ignored;
    // With the error code this overload reports a failed removal instead of throwing, and the
    // benchmark still ends normally.
    std::filesystem::remove_all(folder, ignored);
}
// The two arguments are the joint count, range(0), and the material count, range(1).
BENCHMARK(BM_SetAnimationPosition)->Args({200, 50})->Unit(benchmark::kMicrosecond);

// 97 times spread over the curve, visited in turn.
float positionBenchTime(int i) {
    // Stays clear of both ends: i = 0 gives 1/98, i = 96 gives 97/98, and i = 97 starts over.
    return static_cast<float>((i % 97) + 1) / 98.0f;
}

void BM_FindParameterAtTime(benchmark::State& state) {
    const QxBSplineCurve curve = benchSineCubic(static_cast<int>(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        // Reset in each iteration, so no search starts from the previous result.
        double parameter = 0.0;
        benchmark::DoNotOptimize(findParameterAtTime(curve, parameter, positionBenchTime(i++)));
        benchmark::DoNotOptimize(parameter);
    }
}
BENCHMARK(BM_FindParameterAtTime)->Arg(4)->Arg(50)->Arg(500);

#ifdef KM_BENCH_WITH_SISL
// SISL's planar curve-line intersection: the line x = time.
void BM_SislCurveLineIntersection(benchmark::State& state) {
    const QxBSplineCurve source = benchSineCubic(static_cast<int>(state.range(0)));
    SISLCurve* curve = benchSislCurve(source);
    double normal[2] = {1.0, 0.0};
    int i = 0;
    for (auto _ : state) {
        // With the normal (1, 0), a point at (time, 0) fixes the vertical line x = time.
        double point[2] = {static_cast<double>(positionBenchTime(i++)), 0.0};
        int found = 0;
        double* parameters = nullptr;
        int curveCount = 0;
        SISLIntcurve** curves = nullptr;
        int status = 0;
        s1850(curve, point, normal, 2, 1e-9, 1e-7, &found, &parameters, &curveCount, &curves,
              &status);
        // The parameter array is read only when an intersection was found.
        benchmark::DoNotOptimize(found > 0 ? parameters[0] : 0.0);
        // SISL allocates the array with the C allocator, hence free, which also accepts null.
        std::free(parameters);
        if (curves != nullptr)
            freeIntcrvlist(curves, curveCount);
    }
    freeCurve(curve);
}
BENCHMARK(BM_SislCurveLineIntersection)->Arg(4)->Arg(50)->Arg(500);
#endif

} // namespace

BENCHMARK_MAIN();
