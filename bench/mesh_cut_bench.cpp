// Cutting closed meshes along drawn strokes: cutMeshByLines on tori of 10^5
// and 10^6 triangles with strokes of 2, 10 and 50 points on 1..N threads (the
// re-triangulation of the cut faces is the parallel part), and the edge cut's
// search for crossed edges, whose cost grows with edges x stroke length.

#include "figures/trimesh/QxTriangleMeshCut.h"
#include "figures/trimesh/QxTriangleMeshEdgeCut.h"

#include "bench_busy_cores.h"
#include "bench_thread_count.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr double pi = 3.14159265358979;

// A torus in the xy plane (radii 2 and 0.5) of 2 * around * across triangles,
// counter-clockwise seen from outside.
std::unique_ptr<QxTriangleMesh> makeTorus(int around, int across) {
    std::vector<Qx3DPoint> points;
    points.reserve(static_cast<std::size_t>(around) * static_cast<std::size_t>(across));
    for (int i = 0; i < around; ++i) {
        const double a = 2.0 * pi * i / around;
        for (int j = 0; j < across; ++j) {
            const double b = 2.0 * pi * j / across;
            const double r = 2.0 + 0.5 * std::cos(b);
            points.emplace_back(r * std::cos(a), r * std::sin(a), 0.5 * std::sin(b));
        }
    }
    std::vector<std::int32_t> c0, c1, c2;
    auto id = [&](int i, int j) { return (i % around) * across + (j % across); };
    for (int i = 0; i < around; ++i) {
        for (int j = 0; j < across; ++j) {
            c0.push_back(id(i, j));
            c1.push_back(id(i + 1, j));
            c2.push_back(id(i + 1, j + 1));
            c0.push_back(id(i, j));
            c1.push_back(id(i + 1, j + 1));
            c2.push_back(id(i, j + 1));
        }
    }
    auto mesh = std::make_unique<QxTriangleMesh>();
    std::vector<bool> accepted;
    mesh->build(accepted, points, c0, c1, c2);
    return mesh;
}

const QxTriangleMesh& torus(int triangles) {
    static std::map<int, std::unique_ptr<QxTriangleMesh>> cache;
    auto& mesh = cache[triangles];
    if (!mesh) {
        mesh = triangles >= 1000000 ? makeTorus(1000, 500) : makeTorus(250, 200);
    }
    return *mesh;
}

// A zigzag stroke of n points across the torus, seen from above.
std::vector<Qx3DSegment> zigzag(int n) {
    std::vector<Qx3DSegment> lines;
    for (int i = 0; i < n; ++i) {
        const double x = -3.0 + 6.0 * i / (n - 1);
        const double y = (i % 2 == 0 ? -0.4 : 0.4) + 0.1 * i / n;
        lines.emplace_back(Qx3DPoint(x, y, 10.0), Qx3DPoint(x, y, -10.0));
    }
    return lines;
}

void BM_CutMeshByLines(benchmark::State& state) {
    const QxTriangleMesh& mesh = torus(static_cast<int>(state.range(0)));
    const auto lines = zigzag(static_cast<int>(state.range(1)));
    const int threads = static_cast<int>(state.range(2));
    const ThreadCount guard(threads);
    std::size_t pieces = 0;
    for (auto _ : state) {
        std::vector<std::unique_ptr<QxTriangleMesh>> out;
        cutMeshByLines(out, mesh, lines, false);
        pieces = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["pieces"] = static_cast<double>(pieces);
}

void cutArguments(benchmark::internal::Benchmark* b) {
    const int maxThreads = allThreads();
    for (int triangles : {100000, 1000000}) {
        for (int points : {2, 10, 50}) {
            for (int threads = 1; threads <= maxThreads; threads *= 2) {
                b->Args({triangles, points, threads});
            }
            if ((maxThreads & (maxThreads - 1)) != 0) {
                b->Args({triangles, points, maxThreads});
            }
        }
    }
}

BENCHMARK(BM_CutMeshByLines)
    ->Apply(cutArguments)
    ->ArgNames({"triangles", "points", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Every edge against every triangle of the cutting surface.
void BM_FindCrossedEdges(benchmark::State& state) {
    const QxTriangleMesh& mesh = torus(100000);
    const auto lines = zigzag(static_cast<int>(state.range(0)));
    const double m[16] = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const Qx3DTMatrix topView(m);
    std::size_t found = 0;
    for (auto _ : state) {
        const auto crossings = findCrossedMeshEdges(mesh, lines, true, topView);
        found = crossings.size();
        benchmark::DoNotOptimize(crossings.data());
    }
    state.counters["crossed"] = static_cast<double>(found);
    state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_FindCrossedEdges)
    ->ArgName("points")
    ->Arg(2)
    ->Arg(10)
    ->Arg(50)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

KM_BENCHMARK_MAIN_WITH_BUSY_CORES();
