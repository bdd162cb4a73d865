// Delaunay triangulation of random points (10^4 to 10^6) and of lattices,
// whose co-circular quadruples send many orientation tests to the exact
// integer fallback. The point-set triangulation rotates its input by an angle
// of 0.1 ... 0.728 before this step, so the large lattice is rotated as well;
// an axis-parallel lattice puts whole columns on one sort coordinate and
// grows the visible regions with its side, so it is measured at smaller sides.
// Points on a circle (all co-circular) and on a wavy closed outline, as the
// polygon filling passes them, are the cases where a sweep-ordered insertion
// turns quadratic.
//
// Each side's result is checked once before timing (indices in range, every
// triangle counter-clockwise with non-zero area by an exact test on the input
// coordinates); its triangle count, the number of distinct points it uses
// and its slivers (area zero up to rounding) are reported. Ours snaps the lifted points to a 31-bit grid, so
// on clustered input it may use fewer points than CGAL: the counters show
// that, it is not an error.

#include "geometry/QxDelaunayTriangulation.h"
#include "geometry/QxExactOrientation.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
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

// Clusters of 100 points on a 0.01 grid (41 x 41 steps) around random
// centres in a 200-unit box.
std::vector<Qx2DVector> clusteredPoints(int n) {
    std::mt19937 rng(77);
    std::uniform_real_distribution<double> centre(-100.0, 100.0);
    std::uniform_int_distribution<int> step(-20, 20);
    std::vector<Qx2DVector> p;
    p.reserve(static_cast<std::size_t>(n));
    while (static_cast<int>(p.size()) < n) {
        const double cx = centre(rng), cy = centre(rng);
        for (int i = 0; i < 100 && static_cast<int>(p.size()) < n; ++i) {
            p.push_back({cx + 0.01 * step(rng), cy + 0.01 * step(rng)});
        }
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

// Orientation tallies of a triangulation's output, on the input coordinates,
// decided by the library's exact orientation test (the same for CGAL's faces).
// Slivers (area zero up to rounding, as along a rotated lattice's border) are
// counted as well: they are valid when counter-clockwise.
struct Orientations {
    std::size_t slivers = 0;
    std::size_t degenerate = 0; // zero area
    std::size_t clockwise = 0;
    std::string firstFault;

    // True when the triangle is degenerate or clockwise.
    bool add(const Qx2DVector& a, const Qx2DVector& b, const Qx2DVector& c) {
        const long double abx = static_cast<long double>(b.x) - a.x;
        const long double aby = static_cast<long double>(b.y) - a.y;
        const long double acx = static_cast<long double>(c.x) - a.x;
        const long double acy = static_cast<long double>(c.y) - a.y;
        const long double twiceArea = abx * acy - aby * acx;
        const long double rounding = 1e-12L * (std::fabs(abx * acy) + std::fabs(aby * acx));
        if (std::fabs(twiceArea) <= rounding)
            ++slivers;
        const int sign = orientation2DExact(a, b, c);
        if (sign > 0)
            return false;
        ++(sign == 0 ? degenerate : clockwise);
        return true;
    }

    // Empty when no triangle is degenerate or clockwise.
    std::string fault(std::size_t triangleCount) const {
        if (degenerate == 0 && clockwise == 0)
            return {};
        return std::to_string(degenerate) + " degenerate and " + std::to_string(clockwise) +
               " clockwise of " + std::to_string(triangleCount) + " triangles (first: " +
               firstFault + ")";
    }
};

// Empty when every corner index is in range and every triangle is
// counter-clockwise with non-zero area; otherwise what is wrong.
std::string checkTriangles(const std::vector<Qx2DVector>& points,
                           const std::vector<std::array<std::int32_t, 3>>& triangles,
                           std::size_t& slivers) {
    const auto n = static_cast<std::int64_t>(points.size());
    Orientations tally;
    for (const auto& t : triangles) {
        for (const std::int32_t i : t) {
            if (i < 0 || i >= n)
                return "corner index " + std::to_string(i) + " out of range";
        }
        if (tally.add(points[static_cast<std::size_t>(t[0])],
                      points[static_cast<std::size_t>(t[1])],
                      points[static_cast<std::size_t>(t[2])]) &&
            tally.firstFault.empty()) {
            tally.firstFault = std::to_string(t[0]) + " " + std::to_string(t[1]) + " " +
                               std::to_string(t[2]);
        }
    }
    slivers = tally.slivers;
    return tally.fault(triangles.size());
}

std::size_t distinctCorners(std::size_t pointCount,
                            const std::vector<std::array<std::int32_t, 3>>& triangles) {
    std::vector<bool> used(pointCount, false);
    std::size_t count = 0;
    for (const auto& t : triangles) {
        for (const std::int32_t i : t) {
            if (!used[static_cast<std::size_t>(i)]) {
                used[static_cast<std::size_t>(i)] = true;
                ++count;
            }
        }
    }
    return count;
}

void runKalven(benchmark::State& state, const std::vector<Qx2DVector>& points) {
    std::vector<std::array<std::int32_t, 3>> triangles;
    {
        QxDelaunayContext context;
        if (!triangulateDelaunay(context, triangles, points)) {
            state.SkipWithError("triangulateDelaunay gave no triangulation");
            return;
        }
        std::size_t slivers = 0;
        const std::string fault = checkTriangles(points, triangles, slivers);
        if (!fault.empty()) {
            state.SkipWithError(fault.c_str());
            return;
        }
        state.counters["slivers"] = static_cast<double>(slivers);
    }
    state.counters["triangles"] = static_cast<double>(triangles.size());
    state.counters["points_used"] =
        static_cast<double>(distinctCorners(points.size(), triangles));
    for (auto _ : state) {
        QxDelaunayContext context;
        triangles.clear();
        const bool ok = triangulateDelaunay(context, triangles, points);
        benchmark::DoNotOptimize(ok);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points.size()));
}

void BM_DelaunayRandom(benchmark::State& state) {
    runKalven(state, randomPoints(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_DelaunayRandom)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_DelaunayClustered(benchmark::State& state) {
    runKalven(state, clusteredPoints(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_DelaunayClustered)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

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
    {
        const CgalDelaunay dt(in.begin(), in.end());
        if (dt.dimension() != 2) {
            state.SkipWithError("CGAL gave no two-dimensional triangulation");
            return;
        }
        Orientations tally;
        for (auto f = dt.finite_faces_begin(); f != dt.finite_faces_end(); ++f) {
            Qx2DVector corner[3];
            for (int k = 0; k < 3; ++k)
                corner[k] = {f->vertex(k)->point().x(), f->vertex(k)->point().y()};
            if (tally.add(corner[0], corner[1], corner[2]) && tally.firstFault.empty())
                tally.firstFault = "a face at " + std::to_string(corner[0].x) + ", " +
                                   std::to_string(corner[0].y);
        }
        const std::string fault = tally.fault(dt.number_of_faces());
        if (!fault.empty()) {
            state.SkipWithError(fault.c_str());
            return;
        }
        state.counters["slivers"] = static_cast<double>(tally.slivers);
        // A finite face's corners are vertices of the triangulation, and every
        // finite vertex is a corner of a finite face in two dimensions.
        state.counters["triangles"] = static_cast<double>(dt.number_of_faces());
        state.counters["points_used"] = static_cast<double>(dt.number_of_vertices());
    }
    for (auto _ : state) {
        CgalDelaunay dt(in.begin(), in.end());
        benchmark::DoNotOptimize(dt.number_of_faces());
    }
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

void BM_CgalDelaunayClustered(benchmark::State& state) {
    runCgal(state, clusteredPoints(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_CgalDelaunayClustered)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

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
