// The commit of a triangle mesh placed point by point: a strip ("交互") of
// 10^5 points is connected side by side as the points come, then its
// triangles enter one mesh through addTriangle with the tolerance 1e-5 and
// buildTopology. Reported as points per second.
#include "figures/trimesh/QxTriangleMesh.h"
#include "interaction/QxAddTriangleMeshForm.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// A zigzag band along x, gently waving in z.
std::vector<Qx3DPoint> stripPoints(int count) {
    std::vector<Qx3DPoint> points;
    points.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        points.emplace_back(0.5 * i, i % 2, 0.2 * std::sin(0.01 * i));
    return points;
}

void BM_PlacedStripCommit(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::vector<Qx3DPoint> points = stripPoints(count);
    for (auto _ : state) {
        std::vector<int> sideA;
        std::vector<int> sideB;
        for (int n = 1; n < count; ++n)
            appendFanSides(sideA, sideB, n, QxAddTriangleMeshForm::alternate);
        std::unique_ptr<QxTriangleMesh> mesh(makePlacedMesh(fanTriangles(points, sideA, sideB)));
        if (mesh->getFaceCount() != count - 2)
            state.SkipWithError("the strip lost triangles");
        benchmark::DoNotOptimize(mesh.get());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

} // namespace

BENCHMARK(BM_PlacedStripCommit)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
