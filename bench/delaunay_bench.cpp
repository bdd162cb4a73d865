// Delaunay triangulation of random points (10^4 to 10^6) and of lattices,
// whose co-circular quadruples send many orientation tests to the exact
// integer fallback. The point-set triangulation rotates its input by an angle
// of 0.1 ... 0.728 before this step, so the large lattice is rotated as well;
// an axis-parallel lattice puts whole columns on one sort coordinate and
// grows the visible regions with its side, so it is measured at smaller sides.
// Points on a circle (all co-circular) and on a wavy closed outline, as the
// polygon filling passes them, are the cases where a sweep-ordered insertion
// turns quadratic.

#include "geometry/QxDelaunayTriangulation.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#ifdef KM_BENCH_WITH_CGAL
#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#endif

namespace {

std::vector<Qx2DVector> randomPoints(int n) {
    std::mt19937 rng(2024);
    std::uniform_real_distribution<double> d(0.0, 1.0);
    std::vector<Qx2DVector> p(static_cast<std::size_t>(n));
    for (Qx2DVector& q : p) {
        q = {d(rng), d(rng)};
    }
    return p;
}

std::vector<Qx2DVector> lattice(int side, double angle) {
    std::vector<Qx2DVector> p;
    p.reserve(static_cast<std::size_t>(side) * side);
    const double c = std::cos(angle), s = std::sin(angle);
    for (int i = 0; i < side; ++i) {
        for (int j = 0; j < side; ++j) {
            p.push_back({i * c - j * s, i * s + j * c});
        }
    }
    return p;
}

// n points on a circle, or on a ring whose radius waves seven times round
// (the outline of the polygon-filling benchmark), rotated like the
// point-set triangulation's input.
std::vector<Qx2DVector> ring(int n, bool wavy) {
    constexpr double pi = 3.14159265358979;
    const double c = std::cos(0.3), s = std::sin(0.3);
    std::vector<Qx2DVector> p;
    p.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * pi * i / n;
        const double r = wavy ? 100.0 + 10.0 * std::sin(7.0 * a) : 100.0;
        const double x = r * std::cos(a), y = r * std::sin(a);
        p.push_back({x * c - y * s, x * s + y * c});
    }
    return p;
}

void runKalven(benchmark::State& state, const std::vector<Qx2DVector>& points) {
    std::vector<std::array<std::int32_t, 3>> triangles;
    for (auto _ : state) {
        QxDelaunayContext context;
        triangles.clear();
        const bool ok = triangulateDelaunay(context, triangles, points);
        benchmark::DoNotOptimize(ok);
    }
    state.counters["triangles"] = static_cast<double>(triangles.size());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points.size()));
}

void BM_DelaunayRandom(benchmark::State& state) {
    runKalven(state, randomPoints(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_DelaunayRandom)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_DelaunayRotatedLattice(benchmark::State& state) {
    runKalven(state, lattice(static_cast<int>(state.range(0)), 0.3));
}
BENCHMARK(BM_DelaunayRotatedLattice)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_DelaunayAxisParallelLattice(benchmark::State& state) {
    runKalven(state, lattice(static_cast<int>(state.range(0)), 0.0));
}
BENCHMARK(BM_DelaunayAxisParallelLattice)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Unit(benchmark::kMillisecond);

void BM_DelaunayCircle(benchmark::State& state) {
    runKalven(state, ring(static_cast<int>(state.range(0)), false));
}
BENCHMARK(BM_DelaunayCircle)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_DelaunayOutline(benchmark::State& state) {
    runKalven(state, ring(static_cast<int>(state.range(0)), true));
}
BENCHMARK(BM_DelaunayOutline)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

#ifdef KM_BENCH_WITH_CGAL
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using CgalDelaunay = CGAL::Delaunay_triangulation_2<Kernel>;

void runCgal(benchmark::State& state, const std::vector<Qx2DVector>& points) {
    std::vector<Kernel::Point_2> in;
    in.reserve(points.size());
    for (const Qx2DVector& p : points) {
        in.emplace_back(p.x, p.y);
    }
    std::size_t faces = 0;
    for (auto _ : state) {
        CgalDelaunay dt(in.begin(), in.end());
        faces = dt.number_of_faces();
        benchmark::DoNotOptimize(faces);
    }
    state.counters["triangles"] = static_cast<double>(faces);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points.size()));
}

void BM_CgalDelaunayRandom(benchmark::State& state) {
    runCgal(state, randomPoints(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_CgalDelaunayRandom)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

void BM_CgalDelaunayRotatedLattice(benchmark::State& state) {
    runCgal(state, lattice(static_cast<int>(state.range(0)), 0.3));
}
BENCHMARK(BM_CgalDelaunayRotatedLattice)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_CgalDelaunayAxisParallelLattice(benchmark::State& state) {
    runCgal(state, lattice(static_cast<int>(state.range(0)), 0.0));
}
BENCHMARK(BM_CgalDelaunayAxisParallelLattice)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Unit(benchmark::kMillisecond);

void BM_CgalDelaunayCircle(benchmark::State& state) {
    runCgal(state, ring(static_cast<int>(state.range(0)), false));
}
BENCHMARK(BM_CgalDelaunayCircle)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_CgalDelaunayOutline(benchmark::State& state) {
    runCgal(state, ring(static_cast<int>(state.range(0)), true));
}
BENCHMARK(BM_CgalDelaunayOutline)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
#endif

} // namespace

BENCHMARK_MAIN();
