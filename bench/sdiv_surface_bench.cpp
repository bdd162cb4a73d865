// The refined-surface cache of subdivision surfaces: the figure's update
// sequence (build, refine L - 1 times, face array, normals) on control meshes
// of about 1,000 and 10,000 faces at levels 1-5 with 1..N threads, reporting
// the cache's bytes; OpenSubdiv's uniform refinement with the same creases to
// the same level for comparison when it is installed. The displacement of a
// level-4 cache for a render (the point call on every grid point, shared
// points kept together, normals recomputed) on the same control meshes.
#include "figures/materials/QxMaterial.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "subdivision/QxSDivSurfaceCache.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include "bench_busy_cores.h"
#include "bench_thread_count.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#ifdef KM_BENCH_WITH_OSD
#include <opensubdiv/far/primvarRefiner.h>
#include <opensubdiv/far/topologyDescriptor.h>
#include <opensubdiv/far/topologyRefinerFactory.h>
#endif

namespace {

using IndexLists = std::vector<std::vector<std::int32_t>>;

// A size x size grid of quads over a height field, every fifth cell split
// into two triangles, every ninth grid line creased along x.
struct ControlData {
    // Stored row by row, so grid point (x, y) sits at index y * (size + 1) + x; the faces and the
    // creases both use these indices.
    std::vector<Qx3DPoint> positions;
    IndexLists faces;
    std::vector<std::pair<int, int>> creases; // vertex pairs
};

ControlData makeControl(int size) {
    ControlData d;
    const int row = size + 1;
    for (int y = 0; y <= size; ++y)
        for (int x = 0; x <= size; ++x)
            d.positions.emplace_back(x, y, 0.1 * ((x * 7 + y * 3) % 5));
    // Both kinds of cell keep the same winding, and the two triangles share the diagonal from a to
    // a + row + 1. With size 29 a row holds 30 points, so cell (0, 0) becomes triangles 0, 1, 31
    // and 0, 31, 30.
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int a = y * row + x;
            if ((x + y) % 5 == 0) {
                d.faces.push_back({a, a + 1, a + row + 1});
                d.faces.push_back({a, a + row + 1, a + row});
            } else {
                d.faces.push_back({a, a + 1, a + row + 1, a + row});
            }
        }
    }
    for (int y = 9; y < size; y += 9)
        for (int x = 0; x < size; ++x)
            d.creases.emplace_back(y * row + x, y * row + x + 1);
    return d;
}

// Builds the control mesh from the lists, then finds each crease again by comparing vertex
// pointers, since the creases are given as index pairs and not as edges.
void buildControl(QxSDivSurfaceMesh& mesh, const ControlData& d) {
    std::vector<std::int32_t> counts;
    for (const auto& f : d.faces)
        counts.push_back(static_cast<std::int32_t>(f.size()));
    mesh.build(d.positions, d.faces, counts, {}, {});
    mesh.rebuildArrays();
    // Turns the linked vertex list into an index lookup. The crease pass holds only while the list
    // runs in the order of d.positions; in another order the pairs would name other vertices.
    std::vector<QxMeshVertex*> vertices;
    for (QxMeshVertex* v = mesh.firstVertex; v; v = v->next)
        vertices.push_back(v);
    // Edges without a twin are passed over, which loses no crease because the creased lines are
    // interior. The origin of e->next is the far end of e, and both directions are compared
    // because the listed edge may run either way along the pair. The cost is edges times creases,
    // so this belongs outside timed code.
    for (QxMeshEdge* e = mesh.firstEdge; e; e = e->listNext) {
        if (!e->twin)
            continue;
        for (const auto& [a, b] : d.creases) {
            const QxMeshVertex* from = e->origin;
            const QxMeshVertex* to = e->next->origin;
            if ((from == vertices[a] && to == vertices[b]) ||
                (from == vertices[b] && to == vertices[a]))
                QxSDivMesh::sdivEdge(e)->crease = true;
        }
    }
}

// Grid sizes giving about 1,000 and 10,000 control faces.
int sizeFor(std::int64_t faces) {
    // A 29 x 29 grid has 841 cells, 168 of them split, which gives 1,009 faces; 91 x 91 has 8,281
    // cells with 1,657 split, which gives 9,938.
    return faces >= 10000 ? 91 : 29;
}

void BM_CacheUpdate(benchmark::State& state) {
    const int level = static_cast<int>(state.range(1));
    // A named object, so that it lives until the function returns; an unnamed temporary would be
    // destroyed before the loop starts.
    const ThreadCount threads(static_cast<int>(state.range(2)));
    const ControlData data = makeControl(sizeFor(state.range(0)));
    QxSDivSurfaceMesh control(7);
    buildControl(control, data);
    QxSDivSurfaceCache cache;
    for (auto _ : state) {
        // The build counts as the first level, so level 5 means one build and four refine calls.
        // The face array and the normals come after the last refinement and are made once per
        // pass.
        cache.build(control, false, Qx3DPoint(), Qx3DVector(1, 0, 0), true, level > 0);
        for (int i = 1; i < level; ++i)
            cache.refine();
        cache.rebuildFaceArray();
        if (level > 0)
            cache.computeNormals();
        benchmark::DoNotOptimize(cache.getFaceGrids(0).grid[0]);
    }
    // Read after the loop, so these describe the cache as the last pass left it.
    state.counters["controlFaces"] = control.faceCount;
    state.counters["cacheBytes"] = static_cast<double>(cache.memoryBytes());
    state.counters["triangles"] = static_cast<double>(cache.subdividedTriangleCount());
}

// Doubles the thread count from 1 and adds the maximum itself only when it is not a power of two:
// 12 threads give 1, 2, 4, 8, 12, while 8 give 1, 2, 4, 8 with no repeated row. The argument order
// must match range(0), range(1) and range(2) in BM_CacheUpdate.
void cacheArguments(benchmark::internal::Benchmark* b) {
    const int maxThreads = allThreads();
    for (const int faces : {1000, 10000}) {
        for (int level = 1; level <= 5; ++level) {
            for (int t = 1; t <= maxThreads; t *= 2)
                b->Args({faces, level, t});
            if ((maxThreads & (maxThreads - 1)) != 0)
                b->Args({faces, level, maxThreads});
        }
    }
}

void sdivBenchShift(const QxModelFigure&, const Qx3DPoint& normal, const Qx3DPoint&,
                    const QxMaterial&, Qx3DPoint& displacement) {
    // Added to the value passed in, not assigned over it.
    displacement += normal * 0.01;
}

// displaceForRendering on a level-4 cache; the cache is rebuilt (untimed)
// before every run, as a render finds it.
void BM_DisplaceForRendering(benchmark::State& state) {
    const ThreadCount threads(static_cast<int>(state.range(1)));
    const ControlData data = makeControl(sizeFor(state.range(0)));
    auto control = std::make_unique<QxSDivSurfaceMesh>(QxSDivSurfaceFigure::kTextureKindCount);
    buildControl(*control, data);
    QxSDivSurfaceFigure figure;
    QxMaterial material;
    figure.setMaterial(&material);
    // release() gives up ownership here, so the mesh must be filled before this call and is
    // reached through figure.controlMesh() afterwards.
    figure.setShape(control.release());
    figure.level = 4;
    // This first update runs after the level is set and shows that a cache exists, since the loop
    // and the counters dereference it.
    if (!figure.updateSubdivision() || figure.subdivisionCache == nullptr) {
        state.SkipWithError("no level-4 cache");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        figure.updateSubdivision();
        state.ResumeTiming();
        // The cache pointer is read from the figure again in each pass and not held in a local, so
        // an update that replaces the cache leaves no stale pointer here.
        figure.subdivisionCache->displaceForRendering(figure, &sdivBenchShift);
        benchmark::DoNotOptimize(figure.subdivisionCache->getFaceGrids(0).grid[0]);
    }
    state.counters["controlFaces"] = static_cast<double>(figure.controlMesh()->faceCount);
    state.counters["triangles"] =
        static_cast<double>(figure.subdivisionCache->subdividedTriangleCount());
}
// Wall time, because the CPU time of the calling thread leaves out work done on other threads.
BENCHMARK(BM_DisplaceForRendering)
    ->ArgsProduct({{1000, 10000}, threadCounts()})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

#ifdef KM_BENCH_WITH_OSD
// The value type for PrimvarRefiner, which clears a target point and then sums weighted source
// points into it. The order x, y, z matters to the brace initialisation that fills the control
// points.
struct OsdPoint {
    void Clear(void* = nullptr) { x = y = z = 0.0f; }
    void AddWithWeight(const OsdPoint& p, float w) {
        x += w * p.x;
        y += w * p.y;
        z += w * p.z;
    }
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

// Topology refinement and float position interpolation to the same level,
// with the same creases as infinitely sharp edges. Serial (OpenSubdiv's Far
// refiner): compare it with the 1-thread rows.
void BM_OpenSubdivUniform(benchmark::State& state) {
    using namespace OpenSubdiv;
    const int level = static_cast<int>(state.range(1));
    const ControlData data = makeControl(sizeFor(state.range(0)));
    // The face lists in flattened form: a face's indices start in flat at the sum of the counts
    // before it.
    std::vector<int> counts;
    std::vector<int> flat;
    for (const auto& f : data.faces) {
        counts.push_back(static_cast<int>(f.size()));
        flat.insert(flat.end(), f.begin(), f.end());
    }
    std::vector<int> creasePairs;
    std::vector<float> weights;
    for (const auto& [a, b] : data.creases) {
        creasePairs.push_back(a);
        creasePairs.push_back(b);
        weights.push_back(Sdc::Crease::SHARPNESS_INFINITE);
    }
    std::vector<OsdPoint> points;
    for (const Qx3DPoint& p : data.positions)
        points.push_back(
            {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)});
    // The descriptor stores plain pointers into the vectors above, so they must stay alive and
    // unresized while the loop calls Create.
    Far::TopologyDescriptor desc;
    desc.numVertices = static_cast<int>(points.size());
    desc.numFaces = static_cast<int>(counts.size());
    desc.numVertsPerFace = counts.data();
    desc.vertIndicesPerFace = flat.data();
    desc.numCreases = static_cast<int>(weights.size());
    desc.creaseVertexIndexPairs = creasePairs.data();
    desc.creaseWeights = weights.data();
    Sdc::Options sdc;
    sdc.SetVtxBoundaryInterpolation(Sdc::Options::VTX_BOUNDARY_EDGE_AND_CORNER);
    using Factory = Far::TopologyRefinerFactory<Far::TopologyDescriptor>;
    std::vector<OsdPoint> refined;
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::unique_ptr<Far::TopologyRefiner> refiner(
            Factory::Create(desc, Factory::Options(Sdc::SCHEME_CATMARK, sdc)));
        refiner->RefineUniform(Far::TopologyRefiner::UniformOptions(level));
        // The total covers the control points and all refined levels, so it can be read only after
        // RefineUniform.
        refined.resize(static_cast<std::size_t>(refiner->GetNumVerticesTotal()));
        std::copy(points.begin(), points.end(), refined.begin());
        OsdPoint* source = refined.data();
        Far::PrimvarRefiner primvar(*refiner);
        // The levels lie one after another in refined, and each is interpolated from the one
        // before. At size 29 level 0 has 900 points, so level 1 is written from refined + 900 and
        // then becomes the source for level 2.
        for (int l = 1; l <= level; ++l) {
            OsdPoint* target = source + refiner->GetLevel(l - 1).GetNumVertices();
            primvar.Interpolate(l, source, target);
            source = target;
        }
        // Positions of all levels at three floats a point; the refiner's own topology tables are
        // not counted.
        bytes = refined.size() * sizeof(OsdPoint);
        benchmark::DoNotOptimize(refined.data());
    }
    state.counters["controlFaces"] = static_cast<double>(counts.size());
    state.counters["pointBytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_OpenSubdivUniform)
    ->ArgsProduct({{1000, 10000}, {1, 2, 3, 4, 5}})
    ->Unit(benchmark::kMillisecond);
#endif

} // namespace

BENCHMARK(BM_CacheUpdate)->Apply(cacheArguments)->Unit(benchmark::kMillisecond)->UseRealTime();
KM_BENCHMARK_MAIN_WITH_BUSY_CORES();
