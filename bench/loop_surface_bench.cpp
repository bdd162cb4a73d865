// The Loop surface of a wavy grid mesh: construction with the fit (masks and
// the three solves) at 10^4 and 10^5 vertices, the three solves alone (the
// Jacobi-preconditioned solver of the fit and the plain solveSparse), 1 to 4
// refinement steps of a
// 10^4-triangle mesh, and the patches and the displacement per about 10^6
// grid points. With Eigen, its least-squares conjugate gradient solves the
// same mask systems for comparison. With OpenSubdiv, its uniform Loop
// refinement of the same mesh to the same levels (serial: compare it with
// the 1-thread rows), and its limit positions of the mesh vertices against
// the masks' (the largest difference reported, inner vertices and all).
#include "subdivision/QxLoopSurface.h"
#include "subdivision/QxSDivFitSolve.h"

#include "figures/materials/QxMaterial.h"

#include "bench_grid_mesh.h"
#include "bench_busy_cores.h"
#include "bench_thread_count.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#ifdef KM_BENCH_WITH_EIGEN
#include <Eigen/IterativeLinearSolvers>
#include <Eigen/SparseCore>
#endif

#ifdef KM_BENCH_WITH_OSD
#include <opensubdiv/far/primvarRefiner.h>
#include <opensubdiv/far/topologyDescriptor.h>
#include <opensubdiv/far/topologyRefinerFactory.h>

#include <algorithm>
#include <cmath>
#endif

namespace {

// A grid of about `vertices` vertices.
std::unique_ptr<QxTriangleMeshFigure> loopBenchMesh(int vertices) {
    int side = 1;
    while ((side + 1) * (side + 1) < vertices)
        ++side;
    return std::unique_ptr<QxTriangleMeshFigure>(benchGridMeshFigure(side));
}

void BM_LoopSurfaceFit(benchmark::State& state) {
    const auto figure = loopBenchMesh(static_cast<int>(state.range(0)));
    const ThreadCount threads(static_cast<int>(state.range(1)));
    for (auto _ : state) {
        QxLoopSurface surface(*figure);
        benchmark::DoNotOptimize(surface.faces().data());
    }
}

// The fit's right-hand sides: the control positions' x, y and z.
std::array<std::vector<double>, 3> loopBenchSides(const QxLoopSurface::ControlAnalysis& control) {
    std::array<std::vector<double>, 3> sides;
    for (const Qx3DPoint& p : control.positions) {
        sides[0].push_back(p.x);
        sides[1].push_back(p.y);
        sides[2].push_back(p.z);
    }
    return sides;
}

// The fit's three solves alone, on the masks in compressed rows: the part
// that Eigen's least-squares conjugate gradient below also does.
void BM_LoopFitSolve(benchmark::State& state) {
    const auto figure = loopBenchMesh(static_cast<int>(state.range(0)));
    const ThreadCount threads(static_cast<int>(state.range(1)));
    const QxLoopSurface::ControlAnalysis control = QxLoopSurface::analyseControlMesh(*figure);
    const int n = static_cast<int>(control.positions.size());
    QxCompressedMatrix masks;
    masks.reset(n, n, 0);
    for (int i = 0; i < n; ++i) {
        masks.startRow();
        for (const QxLoopMaskEntry& e : control.masks[static_cast<std::size_t>(i)])
            masks.add(e.vertex, e.weight);
    }
    masks.finish();
    const std::array<std::vector<double>, 3> sides = loopBenchSides(control);
    for (auto _ : state) {
        std::array<std::vector<double>, 3> results = sides;
        solveFitCoordinates(masks, sides, results);
        benchmark::DoNotOptimize(results[2].data());
    }
}

// The same three systems by the plain conjugate gradient on the normal
// equations (solveSparse, no preconditioner), one after the other.
void BM_LoopFitSolveSparse(benchmark::State& state) {
    const auto figure = loopBenchMesh(static_cast<int>(state.range(0)));
    const ThreadCount threads(static_cast<int>(state.range(1)));
    const QxLoopSurface::ControlAnalysis control = QxLoopSurface::analyseControlMesh(*figure);
    const int n = static_cast<int>(control.positions.size());
    QxSparseMatrix masks(n, n);
    for (int i = 0; i < n; ++i)
        for (const QxLoopMaskEntry& e : control.masks[static_cast<std::size_t>(i)])
            masks.setValue(i, e.vertex, e.weight);
    const std::array<std::vector<double>, 3> sides = loopBenchSides(control);
    for (auto _ : state) {
        std::array<std::vector<double>, 3> results = sides;
        for (int c = 0; c < 3; ++c)
            solveSparse(results[c].data(), masks, sides[c].data(), 1e-8);
        benchmark::DoNotOptimize(results[2].data());
    }
}

void BM_LoopSurfaceRefine(benchmark::State& state) {
    const auto figure = loopBenchMesh(5100); // about 10^4 triangles
    figure->roundInward = true;
    const ThreadCount threads(static_cast<int>(state.range(1)));
    for (auto _ : state) {
        state.PauseTiming();
        QxLoopSurface surface(*figure);
        state.ResumeTiming();
        for (int i = 0; i < state.range(0); ++i)
            surface.refine();
        benchmark::DoNotOptimize(surface.faces().front()->grid[0].data());
    }
}

// 10^4 triangles at 17 points per edge: 153 points each, 1.5 10^6 in all.
void BM_LoopSurfacePatches(benchmark::State& state) {
    const auto figure = loopBenchMesh(5100);
    figure->roundInward = true;
    for (auto _ : state) {
        state.PauseTiming();
        QxLoopSurface surface(*figure);
        for (int i = 0; i < 4; ++i)
            surface.refine();
        std::vector<std::unique_ptr<QxLoopSurfacePatch>> patches;
        state.ResumeTiming();
        surface.makePatches(patches);
        benchmark::DoNotOptimize(patches.data());
    }
}

void loopBenchShift(const QxModelFigure&, const Qx3DPoint& normal, const Qx3DPoint&,
                    const QxMaterial&, Qx3DPoint& displacement) {
    displacement += normal * 0.01;
}

void BM_LoopSurfaceDisplacement(benchmark::State& state) {
    const auto figure = loopBenchMesh(5100);
    figure->roundInward = true;
    QxMaterial material;
    figure->setMaterial(&material);
    for (auto _ : state) {
        state.PauseTiming();
        QxLoopSurface surface(*figure);
        for (int i = 0; i < 4; ++i)
            surface.refine();
        state.ResumeTiming();
        surface.applyDisplacement(&loopBenchShift);
        benchmark::DoNotOptimize(surface.faces().front()->grid[0].data());
    }
}

#ifdef KM_BENCH_WITH_EIGEN
// The same mask systems solved by Eigen's least-squares conjugate gradient.
void BM_LoopFitEigen(benchmark::State& state) {
    const auto figure = loopBenchMesh(static_cast<int>(state.range(0)));
    const ThreadCount threads(static_cast<int>(state.range(1)));
    const QxLoopSurface::ControlAnalysis control = QxLoopSurface::analyseControlMesh(*figure);
    const int n = static_cast<int>(control.positions.size());
    std::vector<Eigen::Triplet<double>> entries;
    for (int i = 0; i < n; ++i)
        for (const QxLoopMaskEntry& e : control.masks[static_cast<std::size_t>(i)])
            entries.emplace_back(i, e.vertex, e.weight);
    Eigen::SparseMatrix<double> a(n, n);
    a.setFromTriplets(entries.begin(), entries.end());
    Eigen::MatrixXd b(n, 3);
    for (int i = 0; i < n; ++i) {
        const Qx3DPoint& p = control.positions[static_cast<std::size_t>(i)];
        b(i, 0) = p.x;
        b(i, 1) = p.y;
        b(i, 2) = p.z;
    }
    for (auto _ : state) {
        Eigen::LeastSquaresConjugateGradient<Eigen::SparseMatrix<double>> solver;
        solver.setTolerance(1e-8);
        solver.compute(a);
        Eigen::MatrixXd x = solver.solveWithGuess(b, b);
        benchmark::DoNotOptimize(x.data());
    }
}
BENCHMARK(BM_LoopFitEigen)
    ->ArgsProduct({{10000, 100000}, threadCounts()})
    ->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

#ifdef KM_BENCH_WITH_OSD
struct LoopOsdPoint {
    void Clear(void* = nullptr) { x = y = z = 0.0; }
    void AddWithWeight(const LoopOsdPoint& p, float w) {
        x += w * p.x;
        y += w * p.y;
        z += w * p.z;
    }
    double x = 0.0, y = 0.0, z = 0.0;
};

// The mesh's triangles for OpenSubdiv: its control analysis (the same
// vertex numbering as the masks), no creases but the border (edges only).
struct LoopOsdInput {
    QxLoopSurface::ControlAnalysis control;
    std::vector<int> counts;
    std::vector<int> flat;
    std::vector<LoopOsdPoint> points;
    OpenSubdiv::Far::TopologyDescriptor descriptor;
};

void loopOsdInput(const QxTriangleMeshFigure& figure, LoopOsdInput& in) {
    in.control = QxLoopSurface::analyseControlMesh(figure);
    for (const auto& t : in.control.triangles) {
        in.counts.push_back(3);
        in.flat.insert(in.flat.end(), t.begin(), t.end());
    }
    for (const Qx3DPoint& p : in.control.positions)
        in.points.push_back({p.x, p.y, p.z});
    in.descriptor.numVertices = static_cast<int>(in.points.size());
    in.descriptor.numFaces = static_cast<int>(in.counts.size());
    in.descriptor.numVertsPerFace = in.counts.data();
    in.descriptor.vertIndicesPerFace = in.flat.data();
}

std::unique_ptr<OpenSubdiv::Far::TopologyRefiner> loopOsdRefiner(const LoopOsdInput& in) {
    using namespace OpenSubdiv;
    using Factory = Far::TopologyRefinerFactory<Far::TopologyDescriptor>;
    Sdc::Options sdc;
    sdc.SetVtxBoundaryInterpolation(Sdc::Options::VTX_BOUNDARY_EDGE_ONLY);
    return std::unique_ptr<Far::TopologyRefiner>(
        Factory::Create(in.descriptor, Factory::Options(Sdc::SCHEME_LOOP, sdc)));
}

// Topology refinement and position interpolation to `steps` levels; the
// first row also compares the limit positions once (untimed).
void BM_OpenSubdivLoop(benchmark::State& state) {
    using namespace OpenSubdiv;
    const auto figure = loopBenchMesh(5100);
    figure->roundInward = true; // the mesh vertices are the control points
    LoopOsdInput in;
    loopOsdInput(*figure, in);
    const int steps = static_cast<int>(state.range(0));
    std::vector<LoopOsdPoint> refined;
    for (auto _ : state) {
        const auto refiner = loopOsdRefiner(in);
        refiner->RefineUniform(Far::TopologyRefiner::UniformOptions(steps));
        refined.resize(static_cast<std::size_t>(refiner->GetNumVerticesTotal()));
        std::copy(in.points.begin(), in.points.end(), refined.begin());
        LoopOsdPoint* source = refined.data();
        Far::PrimvarRefiner primvar(*refiner);
        for (int l = 1; l <= steps; ++l) {
            LoopOsdPoint* target = source + refiner->GetLevel(l - 1).GetNumVertices();
            primvar.Interpolate(l, source, target);
            source = target;
        }
        benchmark::DoNotOptimize(refined.data());
    }
    state.counters["controlTriangles"] = static_cast<double>(in.counts.size());

    // Limit positions: one step refined (with the full topology the limit
    // needs), the children of the mesh vertices come first and share their
    // parents' limit positions.
    const auto refiner = loopOsdRefiner(in);
    Far::TopologyRefiner::UniformOptions one(1);
    one.fullTopologyInLastLevel = true;
    refiner->RefineUniform(one);
    std::vector<LoopOsdPoint> levelOne(static_cast<std::size_t>(refiner->GetLevel(1).GetNumVertices()));
    Far::PrimvarRefiner primvar(*refiner);
    const LoopOsdPoint* basePoints = in.points.data();
    LoopOsdPoint* levelOnePoints = levelOne.data();
    primvar.Interpolate(1, basePoints, levelOnePoints);
    std::vector<LoopOsdPoint> limit(levelOne.size());
    LoopOsdPoint* limitPoints = limit.data();
    primvar.Limit(levelOnePoints, limitPoints);
    double largestInner = 0.0;
    double largest = 0.0;
    const Far::TopologyLevel& base = refiner->GetLevel(0);
    for (std::size_t v = 0; v < in.points.size(); ++v) {
        Qx3DPoint masked(0, 0, 0);
        for (const QxLoopMaskEntry& e : in.control.masks[v])
            masked += in.control.positions[static_cast<std::size_t>(e.vertex)] * e.weight;
        const LoopOsdPoint& theirs = limit[v];
        const double difference =
            (masked - Qx3DPoint(theirs.x, theirs.y, theirs.z)).length();
        largest = std::max(largest, difference);
        if (!base.IsVertexBoundary(static_cast<Far::Index>(v)))
            largestInner = std::max(largestInner, difference);
    }
    state.counters["largestLimitDifference"] = largest;
    state.counters["largestInnerLimitDifference"] = largestInner;
}
BENCHMARK(BM_OpenSubdivLoop)->DenseRange(1, 4)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

} // namespace

BENCHMARK(BM_LoopSurfaceFit)
    ->ArgsProduct({{10000, 100000}, threadCounts()})
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoopFitSolve)
    ->ArgsProduct({{10000, 100000}, threadCounts()})
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoopFitSolveSparse)
    ->ArgsProduct({{10000, 100000}, {1}})
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoopSurfaceRefine)
    ->ArgsProduct({{1, 2, 3, 4}, threadCounts()})
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoopSurfacePatches)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoopSurfaceDisplacement)->Unit(benchmark::kMillisecond)->UseRealTime();
KM_BENCHMARK_MAIN_WITH_BUSY_CORES();
