// Rounding the corners of a cubic with 10^4 selected part points and of a
// 200 x 200 net with every interior line selected (no peer), and the bicubic
// patches of a 10^5-quad subdivision surface, against OpenSubdiv's patch
// table of the same quads.

#include "nurbs/QxCurveCorners.h"
#include "commands/nurbs/QxSurfacesFromSDivCommand.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#ifdef KM_BENCH_WITH_OSD
#include <opensubdiv/far/patchTableFactory.h>
#include <opensubdiv/far/topologyDescriptor.h>
#include <opensubdiv/far/topologyRefinerFactory.h>
#endif

namespace {

// A clamped knot vector of `spans` unit spans for degree 3.
std::vector<double> shapingBenchKnots(int spans) {
    // Three zeros plus the 0 that the loop adds make the start knot fourfold, and the end is built
    // alike. Two spans give 0 0 0 0 1 2 2 2 2: nine knots for five control points, or spans + 7
    // knots for spans + 3 points in general.
    std::vector<double> knots(3, 0.0);
    for (int i = 0; i <= spans; ++i)
        knots.push_back(i);
    knots.insert(knots.end(), 3, static_cast<double>(spans));
    return knots;
}

void BM_RoundCubicCorners(benchmark::State& state) {
    const int spans = static_cast<int>(state.range(0));
    std::vector<Qx4DPoint> points;
    // The count must be spans + 3 to fit the knots. The y value alternates between 0 and 3, so the
    // control polygon zigzags instead of running straight.
    for (int i = 0; i < spans + 3; ++i)
        points.emplace_back(i, (i % 2) * 3.0, std::sin(i * 0.1), 1.0);
    const QxNurbsCurve curve(shapingBenchKnots(spans), 3, points, false);
    // One flag for each span boundary, ends included. An open curve has no corner at its two ends,
    // so these are cleared; 10000 spans leave 9999 selected.
    std::vector<bool> selected(static_cast<std::size_t>(spans) + 1, true);
    selected.front() = false;
    selected.back() = false;
    for (auto _ : state) {
        const QxNurbsCurve rounded = cornerCurve(curve, selected, 0.2, QxCornerKind::round);
        benchmark::DoNotOptimize(rounded.getControlPointCount());
    }
    // Counts the selected interior points, not the spans.
    state.SetItemsProcessed(state.iterations() * (spans - 1));
}
BENCHMARK(BM_RoundCubicCorners)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_RoundSurfaceCorners(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    // A cubic direction with n control points has n - 3 spans: 200 points give 197 spans, and the
    // knot helper returns the matching 204 knots.
    const int spans = n - 3;
    std::vector<Qx4DPoint> grid;
    // The first direction runs fastest, giving n * n points in rows of n.
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            grid.emplace_back(i, j, std::sin(i * 0.3) * std::cos(j * 0.2), 1.0);
    const std::vector<double> knots = shapingBenchKnots(spans);
    const QxNurbsSurface surface(knots, knots, n, n, grid, 3, 3, false, false);
    // Both directions have the same size, so one flag list serves for both: 198 flags, of which
    // the 196 interior ones stay set.
    std::vector<bool> selected(static_cast<std::size_t>(spans) + 1, true);
    selected.front() = false;
    selected.back() = false;
    for (auto _ : state) {
        const QxNurbsSurface rounded =
            cornerSurface(surface, selected, selected, 0.1, QxCornerKind::round);
        benchmark::DoNotOptimize(rounded.getControlPointCount(1));
    }
}
BENCHMARK(BM_RoundSurfaceCorners)->Arg(200)->Unit(benchmark::kMillisecond);

// A closed torus-like grid of n x n quads (no border, every vertex of valence 4).
void shapingBenchQuadGrid(int n, std::vector<Qx3DPoint>& positions,
                          std::vector<std::vector<std::int32_t>>& faces) {
    const double pi = 3.14159265358979323846;
    // The torus has a main radius of 3 and a tube radius of 1. Angles are divided by n, not n - 1,
    // so the last row and column stop one step short of the first and no vertex is doubled.
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const double a = 2 * pi * i / n;
            const double b = 2 * pi * j / n;
            positions.push_back({(3 + std::cos(b)) * std::cos(a), (3 + std::cos(b)) * std::sin(a),
                                 std::sin(b)});
        }
    // Gives the index in the order the positions were pushed, j * n + i, and wraps at both edges.
    // With n = 4, at(4, 3) is 12, the first vertex of the last row. This wrapping closes the grid
    // and gives n * n faces for n * n vertices.
    const auto at = [n](int i, int j) { return static_cast<std::int32_t>((j % n) * n + (i % n)); };
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            faces.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
}

void BM_SDivSurfacePatches(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<Qx3DPoint> positions;
    std::vector<std::vector<std::int32_t>> faces;
    shapingBenchQuadGrid(n, positions, faces);
    QxSDivSurfaceMesh mesh(7);
    const std::vector<std::int32_t> counts(faces.size(), 4);
    // Building the mesh and its arrays comes once, ahead of the loop, so the time covers only the
    // making of the patches.
    mesh.build(positions, faces, counts, {}, {});
    mesh.rebuildArrays();
    for (auto _ : state) {
        const std::vector<QxBezierPatch> patches = sdivSurfacePatches(mesh);
        benchmark::DoNotOptimize(patches.size());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(faces.size()));
}
// 316^2 ≈ 10^5 quads.
BENCHMARK(BM_SDivSurfacePatches)->Arg(316)->Unit(benchmark::kMillisecond);

#ifdef KM_BENCH_WITH_OSD
void BM_OpenSubdivPatchTable(benchmark::State& state) {
    using namespace OpenSubdiv;
    const int n = static_cast<int>(state.range(0));
    std::vector<Qx3DPoint> positions;
    std::vector<std::vector<std::int32_t>> faces;
    shapingBenchQuadGrid(n, positions, faces);
    // The descriptor takes one flat list of vertex indices, so the four corners of each face are
    // laid end to end.
    std::vector<int> corners;
    for (const auto& face : faces)
        corners.insert(corners.end(), face.begin(), face.end());
    const std::vector<int> counts(faces.size(), 4);
    // The descriptor stores bare pointers into `counts` and `corners`; both must stay alive and
    // unresized until the last Create call. Of the positions only their number is passed on, so
    // this measures topology work without coordinates.
    Far::TopologyDescriptor desc;
    desc.numVertices = static_cast<int>(positions.size());
    desc.numFaces = static_cast<int>(counts.size());
    desc.numVertsPerFace = counts.data();
    desc.vertIndicesPerFace = corners.data();
    using Factory = Far::TopologyRefinerFactory<Far::TopologyDescriptor>;
    for (auto _ : state) {
        // Create returns an object that the caller owns. Refiner and table are rebuilt in each
        // pass, so topology setup counts here, whereas the mesh in BM_SDivSurfacePatches is built
        // beforehand.
        std::unique_ptr<Far::TopologyRefiner> refiner(
            Factory::Create(desc, Factory::Options(Sdc::SCHEME_CATMARK)));
        // Refinement has to come before the patch table, which is made from the refined levels.
        // Isolation is limited to level 1; the grid has no extraordinary vertices that would need
        // more.
        refiner->RefineAdaptive(Far::TopologyRefiner::AdaptiveOptions(1));
        std::unique_ptr<Far::PatchTable> table(Far::PatchTableFactory::Create(*refiner));
        benchmark::DoNotOptimize(table->GetNumPatchesTotal());
    }
    // Counts base faces, the same unit as BM_SDivSurfacePatches, so the two rates can be compared
    // directly.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(faces.size()));
}
BENCHMARK(BM_OpenSubdivPatchTable)->Arg(316)->Unit(benchmark::kMillisecond);
#endif

} // namespace

BENCHMARK_MAIN();
