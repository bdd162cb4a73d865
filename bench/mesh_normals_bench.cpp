// Per-corner shading normals of a closed, gently curved mesh of about 10^6
// triangles (a torus) at the default smoothing angle of 60 degrees, on 1 to N
// threads. With OpenMesh installed, its per-corner (halfedge) normals at the
// same feature angle, after its face normals, run for comparison.

#include "figures/trimesh/QxMeshNormals.h"
#include "figures/trimesh/QxTriangleMesh.h"

#include "bench_busy_cores.h"
#include "bench_small_torus.h"
#include "bench_thread_count.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#ifdef KM_BENCH_WITH_OPENMESH
#include <OpenMesh/Core/Mesh/TriMesh_ArrayKernelT.hh>
#endif

namespace {

constexpr int ringCount = 1000; // around the torus
constexpr int tubeCount = 500;  // around the tube: 2 x 1000 x 500 = 10^6 triangles

const BenchTorusLists& torusLists() {
    static const BenchTorusLists lists = benchTorusLists(ringCount, tubeCount);
    return lists;
}

const QxTriangleMesh& torus() {
    static const std::unique_ptr<QxTriangleMesh> mesh = [] {
        auto m = std::make_unique<QxTriangleMesh>();
        const BenchTorusLists& t = torusLists();
        std::vector<bool> accepted;
        m->build(accepted, t.points, t.c0, t.c1, t.c2);
        return m;
    }();
    return *mesh;
}

void BM_ComputeMeshNormals(benchmark::State& state) {
    const QxTriangleMesh& mesh = torus();
    const ThreadCount threads(static_cast<int>(state.range(0)));
    std::unique_ptr<float[]> normals;
    std::uint32_t count = 0;
    for (auto _ : state) {
        computeMeshNormals(mesh, normals, count, 60.0);
        benchmark::DoNotOptimize(normals.get());
    }
    state.counters["triangles"] = static_cast<double>(mesh.getFaceCount());
}
// 1, 2, 4 ... threads and always a row on every thread of the machine.
void threadRows(benchmark::internal::Benchmark* b) {
    const int most = allThreads();
    for (int t = 1; t < most; t *= 2)
        b->Arg(t);
    b->Arg(most);
}
BENCHMARK(BM_ComputeMeshNormals)
    ->Apply(threadRows)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A document's worth of small meshes, as a load computes them one after
// another on one thread: 100 tori of 2 x 50 x 50 = 5000 triangles.
void BM_ComputeSmallMeshNormals(benchmark::State& state) {
    constexpr int meshCount = 100;
    static const std::vector<std::unique_ptr<QxTriangleMesh>> meshes = [] {
        std::vector<std::unique_ptr<QxTriangleMesh>> list;
        for (int n = 0; n < meshCount; ++n)
            list.emplace_back(benchSmallTorus(10.0 * n));
        return list;
    }();
    const ThreadCount threads(1);
    std::vector<std::unique_ptr<float[]>> normals(meshes.size());
    std::uint32_t count = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < meshes.size(); ++i)
            computeMeshNormals(*meshes[i], normals[i], count, 60.0);
        benchmark::DoNotOptimize(normals.data());
    }
    state.counters["triangles"] = static_cast<double>(meshCount) * meshes.front()->getFaceCount();
}
BENCHMARK(BM_ComputeSmallMeshNormals)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef KM_BENCH_WITH_OPENMESH
// Face normals, then one normal per corner from the faces around its vertex up
// to edges sharper than 60 degrees, as computeMeshNormals does. OpenMesh sums
// the face normals unweighted (ours weights them by corner angle) and runs
// serially, so compare it with the 1-thread row.
void BM_OpenMeshHalfedgeNormalsSerial(benchmark::State& state) {
    using Mesh = OpenMesh::TriMesh_ArrayKernelT<>;
    Mesh mesh;
    const BenchTorusLists& t = torusLists();
    std::vector<Mesh::VertexHandle> vertices;
    vertices.reserve(t.points.size());
    for (const Qx3DPoint& p : t.points)
        vertices.push_back(mesh.add_vertex(Mesh::Point(
            static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z))));
    for (std::size_t i = 0; i < t.c0.size(); ++i)
        mesh.add_face(vertices[static_cast<std::size_t>(t.c0[i])],
                      vertices[static_cast<std::size_t>(t.c1[i])],
                      vertices[static_cast<std::size_t>(t.c2[i])]);
    mesh.request_face_normals();
    mesh.request_halfedge_normals();
    const double featureAngle = 60.0 * 3.14159265358979 / 180.0;
    for (auto _ : state) {
        mesh.update_face_normals();
        mesh.update_halfedge_normals(featureAngle);
        benchmark::ClobberMemory();
    }
    state.counters["triangles"] = static_cast<double>(mesh.n_faces());
}
BENCHMARK(BM_OpenMeshHalfedgeNormalsSerial)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

} // namespace

KM_BENCHMARK_MAIN_WITH_BUSY_CORES();
