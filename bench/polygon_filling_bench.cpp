// Filling closed outlines of 10 to 10^6 vertices, without holes and with one
// small square hole per 100 outline vertices, through the constrained
// triangulation path. The peer is CGAL's constrained Delaunay triangulation
// (the points inserted as one range, which CGAL sorts spatially, then the
// outline's segments as constraints) with the faces inside the outline found
// by nesting depth. Both sides must give the n + 2h - 2 triangles of the
// region; a run that does not is an error, and the program then exits with 1.

#include "figures/trimesh/QxPolygonFilling.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#ifdef KM_BENCH_WITH_CGAL
#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include "tests/geometry/triangulation_cgal/cgal_nesting_depth.h"
#endif

namespace {

constexpr double pi = 3.14159265358979;

// Set when a run could not produce its result.
bool anyRunFailed = false;

void fail(benchmark::State& state, const char* message) {
    anyRunFailed = true;
    state.SkipWithError(message);
}

// Triangles of a region with n corners in all and h holes.
std::size_t expectedTriangles(std::size_t corners, std::size_t loops) {
    return corners + 2 * (loops - 1) - 2;
}

// A wavy ring of n vertices (counter-clockwise) and, with holes, n / 100
// clockwise squares on a circle inside it.
std::vector<std::vector<Qx3DPoint>> outline(int n, bool holes) {
    std::vector<std::vector<Qx3DPoint>> loops(1);
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * pi * i / n;
        const double r = 100.0 + 10.0 * std::sin(7.0 * a);
        loops[0].emplace_back(r * std::cos(a), r * std::sin(a), 0.0);
    }
    const int count = holes ? std::max(1, n / 100) : 0;
    const double side = std::min(5.0, 150.0 / count);
    for (int h = 0; h < count; ++h) {
        const double a = 2.0 * pi * h / count;
        const double x = 50.0 * std::cos(a);
        const double y = 50.0 * std::sin(a);
        loops.push_back({Qx3DPoint(x, y, 0), Qx3DPoint(x, y + side, 0),
                         Qx3DPoint(x + side, y + side, 0), Qx3DPoint(x + side, y, 0)});
    }
    return loops;
}

void fillBenchmark(benchmark::State& state, bool holes) {
    QxPointList list;
    const auto loops = outline(static_cast<int>(state.range(0)), holes);
    for (const auto& loop : loops) {
        for (std::size_t i = 0; i < loop.size(); ++i) {
            list.addSegment(Qx3DSegment(loop[i], loop[(i + 1) % loop.size()]), nullptr);
        }
    }
    const std::size_t expected =
        expectedTriangles(static_cast<std::size_t>(list.getVertexCount()), loops.size());
    std::vector<std::int32_t> c0, c1, c2;
    for (auto _ : state) {
        c0.clear();
        c1.clear();
        c2.clear();
        if (!fillPolygonsWithTriangles(list, c0, c1, c2)) {
            fail(state, "filling failed");
            break;
        }
        if (c0.size() != expected) {
            fail(state, "wrong number of triangles");
            break;
        }
        benchmark::DoNotOptimize(c0.data());
    }
    state.counters["triangles"] = static_cast<double>(c0.size());
    state.SetItemsProcessed(state.iterations() * list.getVertexCount());
}

void BM_FillOutline(benchmark::State& state) {
    fillBenchmark(state, false);
}
BENCHMARK(BM_FillOutline)->RangeMultiplier(10)->Range(10, 1000000)->Unit(benchmark::kMillisecond);

void BM_FillOutlineWithHoles(benchmark::State& state) {
    fillBenchmark(state, true);
}
BENCHMARK(BM_FillOutlineWithHoles)
    ->RangeMultiplier(10)
    ->Range(10, 1000000)
    ->Unit(benchmark::kMillisecond);

#ifdef KM_BENCH_WITH_CGAL
struct FaceInfo {
    int depth = -1;
};
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Vb = CGAL::Triangulation_vertex_base_with_info_2<std::size_t, Kernel>;
using Fb0 = CGAL::Triangulation_face_base_with_info_2<FaceInfo, Kernel>;
using Fb = CGAL::Constrained_triangulation_face_base_2<Kernel, Fb0>;
using Tds = CGAL::Triangulation_data_structure_2<Vb, Fb>;
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel, Tds, CGAL::Exact_predicates_tag>;

// Nesting depth by flood fill across unconstrained edges; odd depth is inside.
std::size_t countInside(Cdt& cdt) {
    markNestingDepths(cdt);
    std::size_t inside = 0;
    for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f) {
        inside += f->info().depth % 2 == 1 ? 1 : 0;
    }
    return inside;
}

void cgalBenchmark(benchmark::State& state, bool holes) {
    const auto loops = outline(static_cast<int>(state.range(0)), holes);
    std::size_t vertices = 0;
    for (const auto& loop : loops) {
        vertices += loop.size();
    }
    // Every point with its index, and the segments as index pairs.
    std::vector<std::pair<Kernel::Point_2, std::size_t>> points;
    std::vector<std::pair<std::size_t, std::size_t>> segments;
    for (const auto& loop : loops) {
        const std::size_t base = points.size();
        for (std::size_t i = 0; i < loop.size(); ++i) {
            points.emplace_back(Kernel::Point_2(loop[i].x, loop[i].y), base + i);
            segments.emplace_back(base + i, base + (i + 1) % loop.size());
        }
    }
    const std::size_t expected = expectedTriangles(vertices, loops.size());
    std::size_t inside = 0;
    std::vector<Cdt::Vertex_handle> handles(points.size());
    for (auto _ : state) {
        Cdt cdt;
        cdt.insert(points.begin(), points.end());
        for (auto v = cdt.finite_vertices_begin(); v != cdt.finite_vertices_end(); ++v) {
            handles[v->info()] = v;
        }
        for (const auto& [a, b] : segments) {
            cdt.insert_constraint(handles[a], handles[b]);
        }
        inside = countInside(cdt);
        if (inside != expected) {
            fail(state, "wrong number of triangles");
            break;
        }
        benchmark::DoNotOptimize(inside);
    }
    state.counters["triangles"] = static_cast<double>(inside);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(vertices));
}

void BM_CgalConstrainedOutline(benchmark::State& state) {
    cgalBenchmark(state, false);
}
BENCHMARK(BM_CgalConstrainedOutline)
    ->RangeMultiplier(10)
    ->Range(10, 1000000)
    ->Unit(benchmark::kMillisecond);

void BM_CgalConstrainedOutlineWithHoles(benchmark::State& state) {
    cgalBenchmark(state, true);
}
BENCHMARK(BM_CgalConstrainedOutlineWithHoles)
    ->RangeMultiplier(10)
    ->Range(10, 1000000)
    ->Unit(benchmark::kMillisecond);
#endif

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return anyRunFailed ? 1 : 0;
}
