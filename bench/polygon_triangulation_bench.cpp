// Constrained triangulation of a square holding a grid of small octagonal
// holes (10^3 to 10^5 segments): the recovery of the segments and the
// even-odd removal of the outside, whose ray casting dominates with many
// small holes.

#include "geometry/QxPointSetTriangulation.h"
#include "geometry/QxPolygonTriangulation.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#ifdef KM_BENCH_WITH_CGAL
#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>

#include <list>
#endif

namespace {

// Segments as parallel arrays: segment i runs from points[starts[i]] to points[ends[i]] and
// carries ids[i]. The three index arrays must stay equally long.
struct Loops {
    std::vector<Qx2DVector> points;
    std::vector<std::int32_t> starts;
    std::vector<std::int32_t> ends;
    std::vector<std::int32_t> ids;

    void addLoop(const std::vector<Qx2DVector>& loop) {
        // Taken before the points are appended, so it is the index of the loop's first point.
        const auto base = static_cast<std::int32_t>(points.size());
        const auto n = static_cast<std::int32_t>(loop.size());
        points.insert(points.end(), loop.begin(), loop.end());
        for (std::int32_t k = 0; k < n; ++k) {
            starts.push_back(base + k);
            // The modulo closes the loop. For the first hole, base is 4 and n is 8, so k = 7 gives
            // the segment from point 11 back to point 4.
            ends.push_back(base + (k + 1) % n);
            // Numbered on across loops, so an id equals the segment's position in the arrays.
            ids.push_back(static_cast<std::int32_t>(ids.size()));
        }
    }
};

// rows x rows holes of eight segments each inside a square of side rows.
Loops squareWithHoles(int rows) {
    Loops in;
    const double side = rows;
    in.addLoop({{0, 0}, {side, 0}, {side, side}, {0, side}});
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < rows; ++j) {
            std::vector<Qx2DVector> hole;
            for (int k = 0; k < 8; ++k) {
                // Each hole is turned by 0.1 radian more than its neighbour in either direction,
                // so the edges of the holes do not line up across the grid.
                const double a = k * 3.14159265358979 / 4.0 + 0.1 * (i + j);
                // The corners lie 0.3 from the centre of a unit cell, which leaves at least 0.2 to
                // the cell's border. Holes therefore touch neither each other nor the outer
                // square.
                hole.emplace_back(i + 0.5 + 0.3 * std::cos(a), j + 0.5 + 0.3 * std::sin(a));
            }
            in.addLoop(hole);
        }
    }
    return in;
}

// Hole rows for about 10^3, 10^4 and 10^5 segments.
void holeRows(benchmark::internal::Benchmark* b) {
    // The segment count is 4 + 8 * rows * rows, which gives 972, 9804 and 100356.
    for (int rows : {11, 35, 112}) {
        b->Arg(rows);
    }
}

void BM_TriangulatePolygons(benchmark::State& state, bool addFrame) {
    const Loops in = squareWithHoles(static_cast<int>(state.range(0)));
    // Called once per run with a fixed value, ahead of the timed loop and not again for each pass.
    seedTriangulationRandom(1);
    for (auto _ : state) {
        // Each pass fills a new topology; making and freeing it is part of the measured time.
        QxMeshTopology2D topology;
        const bool ok =
            triangulatePolygons(in.points, topology, in.starts, in.ends, in.ids, true, addFrame);
        if (!ok) {
            // Google Benchmark does not leave the loop by itself after SkipWithError, hence the
            // break.
            state.SkipWithError("the triangulation failed");
            break;
        }
        benchmark::DoNotOptimize(topology.faceCount);
    }
    state.counters["segments"] = static_cast<double>(in.starts.size());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(in.starts.size()));
}
BENCHMARK_CAPTURE(BM_TriangulatePolygons, withFrame, true)
    ->Apply(holeRows)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TriangulatePolygons, withoutFrame, false)
    ->Apply(holeRows)
    ->Unit(benchmark::kMillisecond);

#ifdef KM_BENCH_WITH_CGAL
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using FaceBase =
    CGAL::Triangulation_face_base_with_info_2<int, Kernel,
                                              CGAL::Constrained_triangulation_face_base_2<Kernel>>;
using Tds =
    CGAL::Triangulation_data_structure_2<CGAL::Triangulation_vertex_base_2<Kernel>, FaceBase>;
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel, Tds, CGAL::Exact_predicates_tag>;

// Nesting level of every face by a flood across unconstrained edges; odd
// levels are inside.
void markDomains(Cdt& cdt) {
    // -1 marks a face not yet reached. The infinite faces need the mark too, since the flood
    // starts from one of them, and all_faces covers them where finite_faces would not.
    for (auto f = cdt.all_faces_begin(); f != cdt.all_faces_end(); ++f) {
        f->info() = -1;
    }
    // Constrained edges met by the flood, each stored with the face on the side already levelled.
    // The level beyond the edge can then be worked out from e.first.
    std::list<Cdt::Edge> border;
    auto flood = [&](Cdt::Face_handle start, int level) {
        if (start->info() != -1) {
            return;
        }
        std::list<Cdt::Face_handle> queue{start};
        while (!queue.empty()) {
            Cdt::Face_handle f = queue.front();
            queue.pop_front();
            // A face can be queued by more than one neighbour before its turn comes; the first
            // visit sets the level and later ones are dropped.
            if (f->info() != -1) {
                continue;
            }
            f->info() = level;
            for (int i = 0; i < 3; ++i) {
                Cdt::Face_handle n = f->neighbor(i);
                if (n->info() == -1) {
                    // Constrained edges stop the flood at the current level; what lies behind them
                    // is left for the loop over border.
                    if (cdt.is_constrained(Cdt::Edge(f, i))) {
                        border.push_back(Cdt::Edge(f, i));
                    } else {
                        queue.push_back(n);
                    }
                }
            }
        }
    };
    // The infinite face is outside by definition, so its whole region, up to the first constrained
    // edges, gets level 0.
    flood(cdt.infinite_face(), 0);
    while (!border.empty()) {
        const Cdt::Edge e = border.front();
        border.pop_front();
        Cdt::Face_handle n = e.first->neighbor(e.second);
        // The far face may have been reached over another edge of the same loop in the meantime,
        // and then keeps its level.
        if (n->info() == -1) {
            // One loop further in. Crossing the outer square goes from 0 to 1, which counts as
            // inside; crossing an octagon goes from 1 to 2, which is even and so a hole.
            flood(n, e.first->info() + 1);
        }
    }
}

void BM_CgalConstrainedDelaunay(benchmark::State& state) {
    const Loops in = squareWithHoles(static_cast<int>(state.range(0)));
    std::vector<Kernel::Point_2> points;
    for (const Qx2DVector& p : in.points) {
        points.emplace_back(p.x, p.y);
    }
    for (auto _ : state) {
        Cdt cdt;
        std::vector<Cdt::Vertex_handle> vertices;
        vertices.reserve(points.size());
        for (const auto& p : points) {
            // Points go in one at a time and the handles are kept in input order, so starts and
            // ends can index them directly in the constraint loop.
            vertices.push_back(cdt.insert(p));
        }
        for (std::size_t i = 0; i < in.starts.size(); ++i) {
            cdt.insert_constraint(vertices[in.starts[i]], vertices[in.ends[i]]);
        }
        // Needs all constraints in place, because the flood relies on them to stop. Marking and
        // counting are timed together with the triangulation.
        markDomains(cdt);
        std::size_t inside = 0;
        for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f) {
            inside += f->info() % 2 == 1 ? 1 : 0;
        }
        benchmark::DoNotOptimize(inside);
    }
    state.counters["segments"] = static_cast<double>(in.starts.size());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(in.starts.size()));
}
BENCHMARK(BM_CgalConstrainedDelaunay)->Apply(holeRows)->Unit(benchmark::kMillisecond);
#endif

} // namespace

BENCHMARK_MAIN();
