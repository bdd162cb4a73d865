// Triangle-mesh assembly and transform.
//
// Assembly: a height-field grid of 10^5 and 10^6 triangles, welded at 5e-5
// and with exact keys (as ASCII STL files are), once as loose
// triangles through addTriangle (shared edges found in the open-edge index)
// plus buildTopology, once welded at once through addTriangleSoup (parallel,
// so timed by the wall clock), once through the indexed build; with OpenMesh's add_face
// as the peer when it is installed. The indexed build also takes a fan of
// 10^4 and 10^5 triangles around one point (a polygon filled from its
// centre), whose every side meets the centre's many edges. Transform: 10^6
// vertices at 1..N threads.
// (Point-index queries on 10^6 points are in point_index_bench.cpp.)
#include "figures/trimesh/QxTriangleMesh.h"

#include "bench_busy_cores.h"
#include "bench_thread_count.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#if defined(KM_BENCH_WITH_OPENMESH)
#include <OpenMesh/Core/Mesh/TriMesh_ArrayKernelT.hh>
#endif

namespace {

struct Grid {
    std::vector<Qx3DPoint> points;
    std::vector<std::int32_t> c0, c1, c2;
    std::vector<Qx3DTriangle> triangles;
};

// About `triangles` triangles over a square grid with a gentle height field.
Grid makeGrid(std::int64_t triangles) {
    const int side = static_cast<int>(std::sqrt(static_cast<double>(triangles) / 2.0)) + 1;
    Grid g;
    for (int j = 0; j <= side; ++j) {
        for (int i = 0; i <= side; ++i) {
            g.points.emplace_back(i, j, 0.3 * std::sin(0.1 * i) * std::cos(0.13 * j));
        }
    }
    auto at = [side](int i, int j) { return j * (side + 1) + i; };
    for (int j = 0; j < side; ++j) {
        for (int i = 0; i < side; ++i) {
            const int q[4] = {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
            for (const auto& t :
                 {std::array<int, 3>{q[0], q[1], q[2]}, std::array<int, 3>{q[0], q[2], q[3]}}) {
                g.c0.push_back(t[0]);
                g.c1.push_back(t[1]);
                g.c2.push_back(t[2]);
                g.triangles.emplace_back(g.points[t[0]], g.points[t[1]], g.points[t[2]]);
            }
        }
    }
    return g;
}

// The weld's tolerance: 1 is 5e-5, 0 exact keys (as the ASCII STL reader
// welds).
double weldTolerance(const benchmark::State& state) {
    return state.range(1) != 0 ? 0.00005 : 0.0;
}

void BM_AssembleByAddTriangle(benchmark::State& state) {
    const Grid g = makeGrid(state.range(0));
    const double tolerance = weldTolerance(state);
    for (auto _ : state) {
        QxTriangleMesh mesh;
        for (const Qx3DTriangle& t : g.triangles) {
            mesh.addTriangle(t, tolerance);
        }
        mesh.buildTopology();
        benchmark::DoNotOptimize(mesh.getVertexCount());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(g.triangles.size()));
}

// The same loose triangles welded at once (sides matched in parallel).
void BM_AssembleByTriangleSoup(benchmark::State& state) {
    const Grid g = makeGrid(state.range(0));
    const double tolerance = weldTolerance(state);
    for (auto _ : state) {
        QxTriangleMesh mesh;
        mesh.addTriangleSoup(g.triangles, tolerance);
        mesh.buildTopology();
        benchmark::DoNotOptimize(mesh.getVertexCount());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(g.triangles.size()));
}

void BM_AssembleByIndexedBuild(benchmark::State& state) {
    const Grid g = makeGrid(state.range(0));
    std::vector<bool> accepted;
    for (auto _ : state) {
        QxTriangleMesh mesh;
        mesh.build(accepted, g.points, g.c0, g.c1, g.c2);
        benchmark::DoNotOptimize(mesh.getVertexCount());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(g.triangles.size()));
}

// A disc of `triangles` triangles around point 0, its rim points 1..n.
void BM_AssembleFanByIndexedBuild(benchmark::State& state) {
    const auto n = static_cast<std::int32_t>(state.range(0));
    std::vector<Qx3DPoint> points{Qx3DPoint(0.0, 0.0, 0.0)};
    std::vector<std::int32_t> c0, c1, c2;
    for (std::int32_t i = 0; i < n; ++i) {
        const double a = 6.283185307179586 * i / n;
        points.emplace_back(std::cos(a), std::sin(a), 0.0);
        c0.push_back(0);
        c1.push_back(1 + i);
        c2.push_back(1 + (i + 1) % n);
    }
    std::vector<bool> accepted;
    for (auto _ : state) {
        QxTriangleMesh mesh;
        mesh.build(accepted, points, c0, c1, c2);
        benchmark::DoNotOptimize(mesh.getVertexCount());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AssembleFanByIndexedBuild)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

#if defined(KM_BENCH_WITH_OPENMESH)
void BM_AssembleOpenMeshAddFace(benchmark::State& state) {
    using PeerMesh = OpenMesh::TriMesh_ArrayKernelT<>;
    const Grid g = makeGrid(state.range(0));
    for (auto _ : state) {
        PeerMesh mesh;
        std::vector<PeerMesh::VertexHandle> handles;
        handles.reserve(g.points.size());
        for (const Qx3DPoint& p : g.points) {
            handles.push_back(mesh.add_vertex(PeerMesh::Point(
                static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z))));
        }
        for (std::size_t t = 0; t < g.c0.size(); ++t) {
            mesh.add_face(handles[g.c0[t]], handles[g.c1[t]], handles[g.c2[t]]);
        }
        benchmark::DoNotOptimize(mesh.n_faces());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(g.triangles.size()));
}
BENCHMARK(BM_AssembleOpenMeshAddFace)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
#endif

void BM_TransformMillionVertices(benchmark::State& state) {
    const Grid g = makeGrid(2000000); // about 10^6 vertices
    QxTriangleMesh mesh;
    std::vector<bool> accepted;
    mesh.build(accepted, g.points, g.c0, g.c1, g.c2);
    const double values[16] = {0.8, -0.6, 0, 1, 0.6, 0.8, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1};
    const Qx3DTMatrix m(values);
    const ThreadCount threads(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        mesh.transform(m);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * mesh.getVertexCount());
}

void threadCounts(benchmark::internal::Benchmark* b) {
    const int most = allThreads();
    for (int t = 1; t < most; t *= 2) {
        b->Arg(t);
    }
    b->Arg(most);
}

BENCHMARK(BM_AssembleByAddTriangle)
    ->ArgsProduct({{100000, 1000000}, {1, 0}})
    ->ArgNames({"", "tolerance"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssembleByTriangleSoup)
    ->ArgsProduct({{100000, 1000000}, {1, 0}})
    ->ArgNames({"", "tolerance"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_AssembleByIndexedBuild)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TransformMillionVertices)
    ->Apply(threadCounts)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
KM_BENCHMARK_MAIN_WITH_BUSY_CORES();
