// The searches behind the line commands: the pairing of crossing segments
// (交差計算), the cut of polyline segments by a large mesh (面で切断) and the
// snapping of nearby vertices (頂点の位置を合わせる), each beside a peer
// library doing the same search when that library is installed.

#include "commands/document/QxFaceCuts.h"
#include "commands/document/QxLineCrossings.h"
#include "commands/document/QxVertexSnapping.h"
#include "geometry/Qx3DSegment.h"
#include "geometry/Qx3DTriangle.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#if defined(KM_BENCH_WITH_CGAL) && __has_include(<CGAL/Surface_sweep_2_algorithms.h>)
#include <CGAL/AABB_traits.h>
#include <CGAL/AABB_tree.h>
#include <CGAL/AABB_triangle_primitive.h>
#include <CGAL/Arr_segment_traits_2.h>
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Simple_cartesian.h>
#include <CGAL/Surface_sweep_2_algorithms.h>
// Defined only when the build asks for CGAL and the sweep header is present, so a missing header
// drops both CGAL benchmarks instead of stopping the build.
#define KM_LINE_BENCH_CGAL 1
#endif

#if defined(KM_BENCH_WITH_BOOST_GEOMETRY) && __has_include(<boost/geometry/index/rtree.hpp>)
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#define KM_LINE_BENCH_BOOST 1
#endif

namespace {

// n segments of length about 1 in the plane z = 0, spread over a square
// whose side grows with √n so that each crosses a few others.
std::vector<Qx3DSegment> randomPlanarSegments(int n) {
    // The fixed seed hands the same segments to both crossing benchmarks, so their times and their
    // "crossings" counters can be set side by side.
    std::mt19937_64 random(12345);
    // The area equals n, which keeps the density at one start point per unit square: n = 10000
    // gives a side of 100. The number of crossings therefore grows about linearly with n and not
    // with n².
    const double side = std::sqrt(static_cast<double>(n));
    std::uniform_real_distribution<double> where(0.0, side);
    std::uniform_real_distribution<double> turn(0.0, 6.283185307179586);
    std::vector<Qx3DSegment> segments;
    segments.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Each draw has its own statement, which fixes the order x, y, angle. As arguments of one
        // call the draws could be evaluated in any order.
        const double x = where(random);
        const double y = where(random);
        const double a = turn(random);
        segments.emplace_back(Qx3DPoint(x, y, 0.0),
                              Qx3DPoint(x + std::cos(a), y + std::sin(a), 0.0));
    }
    return segments;
}

// Times the pairing together with the making of its items; the random segments are prepared before
// the loop.
void BM_LineCrossingPairs(benchmark::State& state) {
    const std::vector<Qx3DSegment> segments = randomPlanarSegments(static_cast<int>(state.range(0)));
    std::size_t found = 0;
    for (auto _ : state) {
        // findLineCrossings leaves the crossing points in the items themselves, so every iteration
        // starts from newly made ones.
        std::vector<QxLineCrossingItem> items;
        items.reserve(segments.size());
        for (std::size_t i = 0; i < segments.size(); ++i)
            items.push_back(QxLineCrossingItem::straightItem(static_cast<int>(i), 0, segments[i]));
        findLineCrossings(items);
        found = 0;
        for (const QxLineCrossingItem& item : items)
            found += item.points.size();
        benchmark::DoNotOptimize(found);
    }
    // A crossing is stored in both of the items that meet there, so the sum is halved: two
    // segments crossing once give found = 2 and a counter of 1.
    state.counters["crossings"] = static_cast<double>(found / 2);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LineCrossingPairs)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

#ifdef KM_LINE_BENCH_CGAL
// Finds the crossings of the same segments with CGAL's plane sweep. The kernel constructs the
// intersection points exactly, since the sweep orders its later events by them and rounded
// coordinates could break that order.
void BM_LineCrossingPairsCgalSweep(benchmark::State& state) {
    using Kernel = CGAL::Exact_predicates_exact_constructions_kernel;
    using Traits = CGAL::Arr_segment_traits_2<Kernel>;
    const std::vector<Qx3DSegment> segments = randomPlanarSegments(static_cast<int>(state.range(0)));
    // The conversion to exact coordinates is done once here, so the loop times the sweep alone.
    std::vector<Traits::Curve_2> curves;
    curves.reserve(segments.size());
    for (const Qx3DSegment& s : segments)
        curves.emplace_back(Traits::Point_2(s.getStart().x, s.getStart().y),
                            Traits::Point_2(s.getEnd().x, s.getEnd().y));
    std::size_t found = 0;
    for (auto _ : state) {
        std::vector<Traits::Point_2> points;
        // By default the sweep leaves out the segments' own end points and gives each intersection
        // point once, so found needs no halving below.
        CGAL::compute_intersection_points(curves.begin(), curves.end(), std::back_inserter(points));
        found = points.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["crossings"] = static_cast<double>(found);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LineCrossingPairsCgalSweep)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
#endif

// A wavy height field over [0, 100]² of about 10⁶ triangles, and 10⁵
// vertical polyline segments through it at random places.
constexpr int faceCutGrid = 708;

// The height stays within ±0.1, well inside the z range of -1 to 1 that the cutting segments span.
double faceCutHeight(double x, double y) {
    return 0.1 * std::sin(x) * std::cos(y);
}

// Splits each of the 708 × 708 squares into two triangles, 1,002,528 in all.
std::vector<Qx3DTriangle> faceCutTriangles() {
    std::vector<Qx3DTriangle> triangles;
    triangles.reserve(2u * faceCutGrid * faceCutGrid);
    const double step = 100.0 / faceCutGrid;
    // Neighbouring squares compute a shared corner from the same i and j, so its coordinates agree
    // to the last bit and the mesh has no cracks for a segment to slip through.
    const auto corner = [step](int i, int j) {
        return Qx3DPoint(i * step, j * step, faceCutHeight(i * step, j * step));
    };
    for (int j = 0; j < faceCutGrid; ++j)
        for (int i = 0; i < faceCutGrid; ++i) {
            // Both halves share the diagonal from (i, j) to (i + 1, j + 1) and run
            // counter-clockwise seen from +z.
            triangles.emplace_back(corner(i, j), corner(i + 1, j), corner(i + 1, j + 1));
            triangles.emplace_back(corner(i, j), corner(i + 1, j + 1), corner(i, j + 1));
        }
    return triangles;
}

std::vector<Qx3DSegment> faceCutSegments() {
    std::mt19937_64 random(777);
    // The margin of 0.5 keeps a segment over the mesh along its whole length, also after its lean
    // in x: the largest end is 99.5 + 0.01 = 99.51, below 100.
    std::uniform_real_distribution<double> where(0.5, 99.5);
    std::vector<Qx3DSegment> segments;
    segments.reserve(100000);
    for (int k = 0; k < 100000; ++k) {
        const double x = where(random);
        const double y = where(random);
        // Starting below the field and ending above it, each segment has to pass through the
        // surface. The lean of 0.01 keeps it from being exactly parallel to z.
        segments.emplace_back(Qx3DPoint(x, y, -1.0), Qx3DPoint(x + 0.01, y, 1.0));
    }
    return segments;
}

// Times filling, building and dropping the index; the triangles themselves are made once before
// the loop.
void BM_FaceCutIndexBuild(benchmark::State& state) {
    const std::vector<Qx3DTriangle> triangles = faceCutTriangles();
    for (auto _ : state) {
        QxFaceCutIndex index;
        for (const Qx3DTriangle& t : triangles)
            index.addTriangle(t);
        index.build();
        benchmark::DoNotOptimize(index.getItemCount());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(triangles.size()));
}
BENCHMARK(BM_FaceCutIndexBuild)->Unit(benchmark::kMillisecond);

// Times the queries alone, against an index filled and built once before the loop.
void BM_FaceCutSegments(benchmark::State& state) {
    QxFaceCutIndex index;
    for (const Qx3DTriangle& t : faceCutTriangles())
        index.addTriangle(t);
    // Comes after the last addTriangle and before the first cutFractions, the order in which the
    // index is used here.
    index.build();
    const std::vector<Qx3DSegment> segments = faceCutSegments();
    std::size_t cuts = 0;
    for (auto _ : state) {
        // Starting again from zero makes the counter show the cuts of one pass over the segments,
        // not a sum that grows with the number of iterations.
        cuts = 0;
        for (const Qx3DSegment& s : segments)
            cuts += index.cutFractions(s).size();
        benchmark::DoNotOptimize(cuts);
    }
    state.counters["cuts"] = static_cast<double>(cuts);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(segments.size()));
}
BENCHMARK(BM_FaceCutSegments)->Unit(benchmark::kMillisecond);

#ifdef KM_LINE_BENCH_CGAL
// The same cuts with CGAL's box tree, in plain double arithmetic. Triangles, tree and segments are
// all prepared before the timing, as in BM_FaceCutSegments.
void BM_FaceCutSegmentsCgalAabbTree(benchmark::State& state) {
    using Kernel = CGAL::Simple_cartesian<double>;
    using Triangles = std::vector<Kernel::Triangle_3>;
    using Primitive = CGAL::AABB_triangle_primitive<Kernel, Triangles::const_iterator>;
    using Tree = CGAL::AABB_tree<CGAL::AABB_traits<Kernel, Primitive>>;
    // The tree's primitives keep iterators into this vector, so it must outlive the tree and must
    // not grow once the tree has been made.
    Triangles triangles;
    for (const Qx3DTriangle& t : faceCutTriangles()) {
        const auto p = [](const Qx3DPoint& q) { return Kernel::Point_3(q.x, q.y, q.z); };
        triangles.emplace_back(p(t.getVertex0()), p(t.getVertex1()), p(t.getVertex2()));
    }
    Tree tree(triangles.begin(), triangles.end());
    // The tree would otherwise be built by the first query, which would put the build into the
    // timed loop.
    tree.build();
    std::vector<Kernel::Segment_3> segments;
    for (const Qx3DSegment& s : faceCutSegments())
        segments.emplace_back(Kernel::Point_3(s.getStart().x, s.getStart().y, s.getStart().z),
                              Kernel::Point_3(s.getEnd().x, s.getEnd().y, s.getEnd().z));
    std::size_t cuts = 0;
    for (auto _ : state) {
        cuts = 0;
        // Shared by all segments of a pass: clear() keeps the capacity, so the queries do not
        // allocate anew each time.
        std::vector<Tree::Intersection_and_primitive_id<Kernel::Segment_3>::Type> hits;
        for (const Kernel::Segment_3& s : segments) {
            hits.clear();
            tree.all_intersections(s, std::back_inserter(hits));
            // Hits are counted per triangle, so a segment through a shared edge can add two.
            cuts += hits.size();
        }
        benchmark::DoNotOptimize(cuts);
    }
    state.counters["cuts"] = static_cast<double>(cuts);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(segments.size()));
}
BENCHMARK(BM_FaceCutSegmentsCgalAabbTree)->Unit(benchmark::kMillisecond);
#endif

// 10⁶ points in a cube of side 10: some pairs closer than 0.01.
std::vector<Qx3DPoint> snappingPoints() {
    std::mt19937_64 random(4242);
    std::uniform_real_distribution<double> where(0.0, 10.0);
    std::vector<Qx3DPoint> points;
    // With 10⁶ points in a volume of 1000, about 2,100 pairs are expected within 0.01: 5·10¹¹
    // pairs, each with a chance of about 4.19·10⁻⁹.
    points.reserve(1000000);
    for (int k = 0; k < 1000000; ++k)
        points.emplace_back(where(random), where(random), where(random));
    return points;
}

void BM_VertexSnapping(benchmark::State& state) {
    const std::vector<Qx3DPoint> points = snappingPoints();
    std::size_t moved = 0;
    for (auto _ : state) {
        const std::vector<int> targets = snapNearbyPoints(points, 0.01f);
        moved = 0;
        // An entry of zero or more counts as a point that moves; a negative one counts as a point
        // that stays.
        for (int t : targets)
            moved += t >= 0 ? 1 : 0;
        benchmark::DoNotOptimize(moved);
    }
    state.counters["moved"] = static_cast<double>(moved);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points.size()));
}
BENCHMARK(BM_VertexSnapping)->Unit(benchmark::kMillisecond);

#ifdef KM_LINE_BENCH_BOOST
// The same snapping with Boost.Geometry's rtree: each point looks for a
// staying point within the distance and otherwise stays itself.
void BM_VertexSnappingBoostRtree(benchmark::State& state) {
    namespace bg = boost::geometry;
    namespace bgi = boost::geometry::index;
    using Point = bg::model::point<double, 3, bg::cs::cartesian>;
    using Box = bg::model::box<Point>;
    using Value = std::pair<Point, int>;
    const std::vector<Qx3DPoint> points = snappingPoints();
    const double d = 0.01;
    std::size_t moved = 0;
    for (auto _ : state) {
        // The tree starts empty in every iteration and takes in points as they are decided, so the
        // time covers both insertions and queries.
        bgi::rtree<Value, bgi::quadratic<16>> tree;
        std::vector<Value> near;
        moved = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Qx3DPoint& p = points[i];
            near.clear();
            // The query box is the cube around the sphere of radius d. Its corners lie about
            // 0.0173 from the point, so a hit may still be too far away and needs the distance
            // test below.
            tree.query(bgi::intersects(Box(Point(p.x - d, p.y - d, p.z - d),
                                           Point(p.x + d, p.y + d, p.z + d))),
                       std::back_inserter(near));
            bool matched = false;
            for (const Value& v : near) {
                const double dx = bg::get<0>(v.first) - p.x;
                const double dy = bg::get<1>(v.first) - p.y;
                const double dz = bg::get<2>(v.first) - p.z;
                if (dx * dx + dy * dy + dz * dz <= d * d) {
                    matched = true;
                    // Only whether the point moves is counted, not where to, so the first staying
                    // point within reach is enough.
                    break;
                }
            }
            // Moved points never enter the tree, so later ones cannot snap to them, and the result
            // depends on the order. With points at 0, 0.008 and 0.016 on a line, the first stays,
            // the second moves, and the third stays because the first is 0.016 away: moved = 1.
            if (matched)
                ++moved;
            else
                tree.insert(Value(Point(p.x, p.y, p.z), static_cast<int>(i)));
        }
        benchmark::DoNotOptimize(moved);
    }
    state.counters["moved"] = static_cast<double>(moved);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points.size()));
}
BENCHMARK(BM_VertexSnappingBoostRtree)->Unit(benchmark::kMillisecond);
#endif

} // namespace

BENCHMARK_MAIN();
