// One Catmull-Clark step (QxSDivMesh::subdivide) on large control meshes of
// mixed polygons, with 1..N threads; the Loop and Doo-Sabin steps on the
// triangle mesh of the same grid for scale. Peers, when installed: OpenSubdiv's
// uniform refinement and OpenMesh's uniform Catmull-Clark and Loop
// subdividers on the same grids (all serial).
#include "figures/sdiv/QxSDivMesh.h"
#include "tests/figures/sdiv_mixed_grid.h"

#include "bench_busy_cores.h"
#include "bench_heap_bytes.h"
#include "bench_thread_count.h"

#include "geometry/QxLargeBlockCache.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include <cstdint>
#include <memory>
#include <vector>

#ifdef KM_BENCH_WITH_OPENMESH
#include <OpenMesh/Core/Mesh/PolyMesh_ArrayKernelT.hh>
#include <OpenMesh/Core/Mesh/TriMesh_ArrayKernelT.hh>
#include <OpenMesh/Tools/Subdivider/Uniform/CatmullClarkT.hh>
#include <OpenMesh/Tools/Subdivider/Uniform/LoopT.hh>
#endif

#ifdef KM_BENCH_WITH_OSD
#include <opensubdiv/far/primvarRefiner.h>
#include <opensubdiv/far/topologyDescriptor.h>
#include <opensubdiv/far/topologyRefinerFactory.h>
#endif

namespace {

using IndexLists = std::vector<std::vector<std::int32_t>>;

// A size x size grid over a height field: mostly quads, every fifth cell two
// triangles, every seventh row of cells merged pairwise into hexagons.
void buildMixedGrid(QxSDivMesh& mesh, int size, bool trianglesOnly) {
    std::vector<Qx3DPoint> p;
    for (int y = 0; y <= size; ++y) {
        for (int x = 0; x <= size; ++x) {
            p.emplace_back(x, y, 0.1 * ((x * 7 + y * 3) % 5));
        }
    }
    IndexLists faces = mixedGridFaces(size, trianglesOnly);
    std::vector<std::int32_t> counts;
    for (const auto& f : faces) {
        counts.push_back(static_cast<std::int32_t>(f.size()));
    }
    mesh.build(p, faces, counts, {}, {});
}

void BM_CatmullClarkStep(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const ThreadCount threads(static_cast<int>(state.range(1)));
    QxSDivMesh source(7);
    buildMixedGrid(source, size, false);
    QxSDivMesh mesh(7);
    for (auto _ : state) {
        state.PauseTiming();
        mesh.copyFrom(source);
        state.ResumeTiming();
        mesh.subdivide();
        benchmark::DoNotOptimize(mesh.faceCount);
    }
    state.counters["faces"] = source.faceCount;
    state.SetItemsProcessed(state.iterations() * source.faceCount);
}

long minorFaultsNow() {
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The process's user and system time so far (all threads), in milliseconds:
// a cold step's system time is the kernel's first touch of its pages.
struct ProcessTimes {
    static ProcessTimes now() {
        struct rusage usage {};
        ::getrusage(RUSAGE_SELF, &usage);
        const auto ms = [](const timeval& t) { return 1e3 * t.tv_sec + 1e-3 * t.tv_usec; };
        return {ms(usage.ru_utime), ms(usage.ru_stime)};
    }
    double userMs = 0.0;
    double systemMs = 0.0;
};

// The step read from the control mesh into a mesh that keeps its storage
// from the previous iteration (its records end in place and are carved
// again from the start).
void BM_CatmullClarkStepFrom(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const ThreadCount threads(static_cast<int>(state.range(1)));
    QxSDivMesh source(7);
    buildMixedGrid(source, size, false);
    QxSDivMesh mesh(7);
    for (auto _ : state) {
        mesh.subdivideFrom(source);
        benchmark::DoNotOptimize(mesh.faceCount);
    }
    state.counters["faces"] = source.faceCount;
    state.SetItemsProcessed(state.iterations() * source.faceCount);
}

// What a user's first step costs: the step of a control mesh into a mesh
// that has never held records, with no freed storage kept from an earlier
// run (the kept large blocks and the heap's free memory go back first), one
// step an iteration. bytes_per_face: heap bytes the result holds per new
// face; faults_per_kface: the pages first touched per 1000 new faces;
// user_ms and sys_ms: the process's user and system time (all threads).
void BM_CatmullClarkStepCold(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const ThreadCount threads(static_cast<int>(state.range(1)));
    QxSDivMesh source(7);
    buildMixedGrid(source, size, false);
    double bytes = 0.0;
    double faults = 0.0;
    double faces = 0.0;
    double userMs = 0.0;
    double systemMs = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        qx_large_blocks::releaseKept();
        ::malloc_trim(0);
        auto mesh = std::make_unique<QxSDivMesh>(7);
        const std::int64_t heapBefore = benchHeapBytesInUse();
        const long faultsBefore = minorFaultsNow();
        const ProcessTimes timesBefore = ProcessTimes::now();
        state.ResumeTiming();
        mesh->subdivideFrom(source);
        state.PauseTiming();
        const ProcessTimes timesAfter = ProcessTimes::now();
        userMs += timesAfter.userMs - timesBefore.userMs;
        systemMs += timesAfter.systemMs - timesBefore.systemMs;
        faults += static_cast<double>(minorFaultsNow() - faultsBefore);
        bytes += static_cast<double>(benchHeapBytesInUse() - heapBefore);
        faces += mesh->faceCount;
        benchmark::DoNotOptimize(mesh->faceCount);
        mesh.reset();
        state.ResumeTiming();
    }
    state.counters["faces"] = source.faceCount;
    state.counters["bytes_per_face"] = faces > 0.0 ? bytes / faces : 0.0;
    state.counters["faults_per_kface"] = faces > 0.0 ? 1000.0 * faults / faces : 0.0;
    state.counters["user_ms"] = userMs / static_cast<double>(state.iterations());
    state.counters["sys_ms"] = systemMs / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * source.faceCount);
}

void BM_LoopStep(benchmark::State& state) {
    QxSDivMesh source(7);
    buildMixedGrid(source, static_cast<int>(state.range(0)), true);
    QxSDivMesh mesh(7);
    std::vector<bool> selection;
    for (auto _ : state) {
        state.PauseTiming();
        mesh.copyFrom(source);
        selection.assign(static_cast<std::size_t>(source.faceCount), true);
        state.ResumeTiming();
        mesh.loopSubdivideSelection(selection);
    }
    state.SetItemsProcessed(state.iterations() * source.faceCount);
}

void BM_DooSabinStep(benchmark::State& state) {
    QxSDivMesh source(7);
    buildMixedGrid(source, static_cast<int>(state.range(0)), false);
    QxSDivMesh mesh(7);
    for (auto _ : state) {
        state.PauseTiming();
        mesh.copyFrom(source);
        state.ResumeTiming();
        mesh.dooSabinSubdivide();
    }
    state.SetItemsProcessed(state.iterations() * source.faceCount);
}

void threadArguments(benchmark::internal::Benchmark* b) {
    const int maxThreads = allThreads();
    for (int size : {320, 1000}) { // about 10^5 and 10^6 faces
        for (int t = 1; t <= maxThreads; t *= 2) {
            b->Args({size, t});
        }
        if ((maxThreads & (maxThreads - 1)) != 0) {
            b->Args({size, maxThreads});
        }
    }
}

#ifdef KM_BENCH_WITH_OSD
// OpenSubdiv's uniform refinement to level 1 of the same grid: the topology
// refinement and the interpolation of double positions, per iteration. Its
// Far refiner is serial: compare it with the 1-thread rows.
struct OsdPoint {
    void Clear(void* = nullptr) { x = y = z = 0.0; }
    void AddWithWeight(const OsdPoint& p, float w) {
        x += w * p.x;
        y += w * p.y;
        z += w * p.z;
    }
    double x = 0.0, y = 0.0, z = 0.0;
};

// The grid of size n as OpenSubdiv's topology descriptor, with its points.
struct OsdGrid {
    using Factory = OpenSubdiv::Far::TopologyRefinerFactory<OpenSubdiv::Far::TopologyDescriptor>;

    explicit OsdGrid(int size) : source(7) {
        buildMixedGrid(source, size, false);
        IndexLists corners;
        getMeshFaceIndices(source, corners, counts);
        for (const auto& f : corners) {
            flat.insert(flat.end(), f.begin(), f.end());
        }
        std::vector<Qx3DPoint> positions;
        source.getVertexPositions(positions);
        for (const Qx3DPoint& p : positions) {
            points.push_back({p.x, p.y, p.z});
        }
        desc.numVertices = static_cast<int>(points.size());
        desc.numFaces = static_cast<int>(counts.size());
        desc.numVertsPerFace = counts.data();
        desc.vertIndicesPerFace = flat.data();
        sdc.SetVtxBoundaryInterpolation(OpenSubdiv::Sdc::Options::VTX_BOUNDARY_EDGE_AND_CORNER);
    }
    OsdGrid(const OsdGrid&) = delete;
    OsdGrid& operator=(const OsdGrid&) = delete;

    // A refiner of the grid refined uniformly to level 1.
    std::unique_ptr<OpenSubdiv::Far::TopologyRefiner> refineToLevel1() const {
        std::unique_ptr<OpenSubdiv::Far::TopologyRefiner> refiner(
            Factory::Create(desc, Factory::Options(OpenSubdiv::Sdc::SCHEME_CATMARK, sdc)));
        refiner->RefineUniform(OpenSubdiv::Far::TopologyRefiner::UniformOptions(1));
        return refiner;
    }
    // The level-1 points of the refiner into `refined` (sized to them).
    void interpolate(const OpenSubdiv::Far::TopologyRefiner& refiner,
                     std::vector<OsdPoint>& refined) const {
        refined.resize(static_cast<std::size_t>(refiner.GetLevel(1).GetNumVertices()));
        OsdPoint* target = refined.data();
        OpenSubdiv::Far::PrimvarRefiner(refiner).Interpolate(1, points.data(), target);
    }

    QxSDivMesh source;
    std::vector<std::int32_t> counts;
    std::vector<int> flat;
    std::vector<OsdPoint> points;
    OpenSubdiv::Far::TopologyDescriptor desc;
    OpenSubdiv::Sdc::Options sdc;
};

void BM_OpenSubdivUniformLevel1(benchmark::State& state) {
    const OsdGrid grid(static_cast<int>(state.range(0)));
    std::vector<OsdPoint> refined;
    for (auto _ : state) {
        const auto refiner = grid.refineToLevel1();
        grid.interpolate(*refiner, refined);
        benchmark::DoNotOptimize(refined.data());
    }
    state.SetItemsProcessed(state.iterations() * grid.source.faceCount);
}
BENCHMARK(BM_OpenSubdivUniformLevel1)->Arg(320)->Arg(1000)->Unit(benchmark::kMillisecond);

// The same refinement as a user's first one, measured as BM_CatmullClarkStepCold
// is: one iteration a repetition, the heap's free memory given back before
// it, the refined points a new array. Its counters are those of our cold row:
// heap bytes the refiner and the points hold once refined, per new face, the
// page faults taken and the user and system time.
void BM_OpenSubdivUniformLevel1Cold(benchmark::State& state) {
    const OsdGrid grid(static_cast<int>(state.range(0)));
    double bytes = 0.0;
    double faults = 0.0;
    double faces = 0.0;
    double userMs = 0.0;
    double systemMs = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        ::malloc_trim(0);
        const std::int64_t heapBefore = benchHeapBytesInUse();
        const long faultsBefore = minorFaultsNow();
        const ProcessTimes timesBefore = ProcessTimes::now();
        state.ResumeTiming();
        auto refiner = grid.refineToLevel1();
        std::vector<OsdPoint> refined;
        grid.interpolate(*refiner, refined);
        benchmark::DoNotOptimize(refined.data());
        state.PauseTiming();
        const ProcessTimes timesAfter = ProcessTimes::now();
        userMs += timesAfter.userMs - timesBefore.userMs;
        systemMs += timesAfter.systemMs - timesBefore.systemMs;
        faults += static_cast<double>(minorFaultsNow() - faultsBefore);
        bytes += static_cast<double>(benchHeapBytesInUse() - heapBefore);
        faces += refiner->GetLevel(1).GetNumFaces();
        refiner.reset();
        refined = {};
        state.ResumeTiming();
    }
    state.counters["faces"] = grid.source.faceCount;
    state.counters["bytes_per_face"] = faces > 0.0 ? bytes / faces : 0.0;
    state.counters["faults_per_kface"] = faces > 0.0 ? 1000.0 * faults / faces : 0.0;
    state.counters["user_ms"] = userMs / static_cast<double>(state.iterations());
    state.counters["sys_ms"] = systemMs / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * grid.source.faceCount);
}
BENCHMARK(BM_OpenSubdivUniformLevel1Cold)
    ->Arg(1000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
#endif

#ifdef KM_BENCH_WITH_OPENMESH
// Double positions, as ours.
struct OpenMeshTraits : OpenMesh::DefaultTraits {
    using Point = OpenMesh::Vec3d;
    using Normal = OpenMesh::Vec3d;
};
using OpenMeshPolygons = OpenMesh::PolyMesh_ArrayKernelT<OpenMeshTraits>;
using OpenMeshTriangles = OpenMesh::TriMesh_ArrayKernelT<OpenMeshTraits>;

template <typename Mesh> void copyIntoOpenMesh(QxSDivMesh& source, Mesh& mesh) {
    IndexLists corners;
    std::vector<std::int32_t> counts;
    getMeshFaceIndices(source, corners, counts);
    std::vector<Qx3DPoint> positions;
    source.getVertexPositions(positions);
    std::vector<typename Mesh::VertexHandle> handles;
    for (const Qx3DPoint& p : positions) {
        handles.push_back(mesh.add_vertex(typename Mesh::Point(p.x, p.y, p.z)));
    }
    std::vector<typename Mesh::VertexHandle> face;
    for (const auto& f : corners) {
        face.clear();
        for (const std::int32_t i : f) {
            face.push_back(handles[static_cast<std::size_t>(i)]);
        }
        mesh.add_face(face);
    }
}

// One uniform step of an OpenMesh subdivider on a copy of the grid (the copy
// is not timed).
template <typename Mesh, typename Subdivider>
void runOpenMeshStep(benchmark::State& state, bool trianglesOnly) {
    QxSDivMesh source(7);
    buildMixedGrid(source, static_cast<int>(state.range(0)), trianglesOnly);
    Mesh original;
    copyIntoOpenMesh(source, original);
    Mesh mesh;
    for (auto _ : state) {
        state.PauseTiming();
        mesh = original;
        state.ResumeTiming();
        Subdivider subdivider;
        subdivider.attach(mesh);
        subdivider(1);
        subdivider.detach();
        benchmark::DoNotOptimize(mesh.n_faces());
    }
    state.counters["faces"] = static_cast<double>(original.n_faces());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(original.n_faces()));
}

void BM_OpenMeshCatmullClarkStep(benchmark::State& state) {
    runOpenMeshStep<OpenMeshPolygons,
                    OpenMesh::Subdivider::Uniform::CatmullClarkT<OpenMeshPolygons>>(state, false);
}
BENCHMARK(BM_OpenMeshCatmullClarkStep)->Arg(320)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_OpenMeshLoopStep(benchmark::State& state) {
    runOpenMeshStep<OpenMeshTriangles, OpenMesh::Subdivider::Uniform::LoopT<OpenMeshTriangles>>(
        state, true);
}
BENCHMARK(BM_OpenMeshLoopStep)->Arg(320)->Unit(benchmark::kMillisecond);
#endif

} // namespace

BENCHMARK(BM_CatmullClarkStep)
    ->Apply(threadArguments)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_CatmullClarkStepFrom)
    ->Apply(threadArguments)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_CatmullClarkStepCold)
    ->Apply(threadArguments)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_LoopStep)->Arg(320)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DooSabinStep)->Arg(320)->Unit(benchmark::kMillisecond);
KM_BENCHMARK_MAIN_WITH_BUSY_CORES();
