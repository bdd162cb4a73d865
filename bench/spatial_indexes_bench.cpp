// The planar quadtree, the box tree and the mesh builder: bulk builds serial
// against parallel, queries per second, and Boost.Geometry's rtree as a peer.

#include "geometry/QxAbstractItem.h"
#include "geometry/QxBoxTree.h"
#include "geometry/QxMeshBuilder.h"
#include "geometry/QxQuadTree.h"

#include "bench_busy_cores.h"
#include "bench_thread_count.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#ifdef KM_BENCH_WITH_BOOST_GEOMETRY
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#endif

namespace {

// Times building, filling and searching spatial indexes over seeded random data, so repeated runs
// see the same input. Boxes and query windows share one layout, maxima in entries 0 to 2 and
// minima in 3 to 5, and the rows reorder them to suit each call. The data sits in function-local
// statics or is drawn before the timed loops, so making it is not measured. The two growing caches
// have no lock and count on rows that run on one benchmark thread.
constexpr float worldSize = 1000.0f;

// Random boxes in a cube of worldSize, columns per bound. Their sizes are up
// to the mean spacing of n points in the plane, as for the edges of a planar
// mesh, so that the 2D and the 3D trees both see a realistic overlap.
struct Boxes {
    // Parallel columns: entry i of all six and ids[i] make up one box. Axis a has its maximum in
    // c[a] and its minimum in c[3 + a], so y of box i runs from c[4][i] to c[1][i].
    std::array<std::vector<float>, 6> c; // max x, y, z, min x, y, z
    std::vector<int> ids;
};

// Makes the boxes for n on the first request and finds them by a linear scan later. Callers hold
// the reference while other sizes may be added, so the cache stores pointers: growing the vector
// moves those and leaves the Boxes in place.
const Boxes& randomBoxes(int n) {
    static std::vector<std::unique_ptr<Boxes>> cache;
    for (const auto& b : cache) {
        if (static_cast<int>(b->ids.size()) == n) {
            return *b;
        }
    }
    auto b = std::make_unique<Boxes>();
    std::mt19937 rng(static_cast<unsigned>(n));
    std::uniform_real_distribution<float> pos(0.0f, worldSize);
    // n must be positive, as it divides here. The upper bound is 1000 / sqrt(n): about 3.16 for
    // 100000 boxes and 1 for 1000000.
    std::uniform_real_distribution<float> size(
        0.0f, worldSize / static_cast<float>(std::sqrt(static_cast<double>(n))));
    for (int i = 0; i < n; ++i) {
        for (int a = 0; a < 3; ++a) {
            const float lo = pos(rng);
            b->c[3 + a].push_back(lo);
            b->c[a].push_back(lo + size(rng));
        }
        b->ids.push_back(i);
    }
    cache.push_back(std::move(b));
    return *cache.back();
}

// Bulk-build rows: each size on one thread and on all.
void sizesByThreads(benchmark::internal::Benchmark* b) {
    b->ArgNames({"n", "threads"});
    for (int n : {100000, 1000000}) {
        for (const std::int64_t threads : threadCounts())
            b->Args({n, threads});
    }
}

// Makes count cubes of edge extent from a fixed seed, so rows with the same extent search the same
// places, the Boost ones included.
std::vector<std::array<float, 6>> randomQueries(int count, float extent) {
    std::mt19937 rng(77);
    // Stopping at worldSize - extent keeps the whole cube inside the world: with an extent of 50
    // the minimum goes up to 950 and the maximum up to 1000. extent must therefore be smaller than
    // worldSize.
    std::uniform_real_distribution<float> pos(0.0f, worldSize - extent);
    std::vector<std::array<float, 6>> q;
    for (int i = 0; i < count; ++i) {
        std::array<float, 6> b;
        for (int a = 0; a < 3; ++a) {
            b[3 + a] = pos(rng);
            b[a] = b[3 + a] + extent;
        }
        q.push_back(b);
    }
    return q;
}

// --- quadtree ---------------------------------------------------------------

void BM_QuadTreeBuild(benchmark::State& state) {
    const Boxes& b = randomBoxes(static_cast<int>(state.range(0)));
    // Has to be a named object: a temporary would be destroyed at the end of this statement,
    // before the first build.
    const ThreadCount threads(static_cast<int>(state.range(1)));
    for (auto _ : state) {
        // A new tree an iteration, so its destruction is timed along with the build. It starts
        // from a unit square although the boxes spread over 1000 units.
        QxQuadTree<int> tree(0, 0, 1, 1);
        tree.build(b.c[0], b.c[1], b.c[3], b.c[4], b.ids);
        benchmark::DoNotOptimize(tree.getCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_QuadTreeBuild)->Apply(sizesByThreads)->Unit(benchmark::kMillisecond);

// Feeds the boxes in one at a time, to set against the bulk build of equal n. A tree kept across
// iterations would gain another 100000 boxes in each.
void BM_QuadTreeInsert(benchmark::State& state) {
    const Boxes& b = randomBoxes(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QxQuadTree<int> tree(0, 0, worldSize, worldSize);
        for (std::size_t i = 0; i < b.ids.size(); ++i) {
            tree.insert(b.c[0][i], b.c[1][i], b.c[3][i], b.c[4][i], b.ids[i]);
        }
        benchmark::DoNotOptimize(tree.getCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_QuadTreeInsert)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_QuadTreeQuery(benchmark::State& state) {
    const Boxes& b = randomBoxes(static_cast<int>(state.range(0)));
    QxQuadTree<int> tree(0, 0, 1, 1);
    tree.build(b.c[0], b.c[1], b.c[3], b.c[4], b.ids);
    // A 10 by 10 window overlaps about 13 of 100000 boxes and about 110 of 1000000, so the larger
    // row also measures longer results. The estimate is n * (10 + mean size)^2 / 1000^2, with mean
    // sizes of 1.58 and 0.5.
    const auto queries = randomQueries(1024, 10.0f);
    std::vector<int> out;
    std::size_t k = 0;
    for (auto _ : state) {
        // Cycles through the 1024 windows, so iteration 1025 repeats the first and drawing random
        // numbers stays out of the timing.
        const auto& q = queries[k++ % queries.size()];
        out.clear();
        tree.query(out, q[0], q[1], q[3], q[4], 2);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QuadTreeQuery)->Arg(100000)->Arg(1000000);

// Reuses the query boxes as segments by joining the minimum corner to the maximum one. The ends
// differ by 50 on both axes, so the segments all run at 45 degrees and are about 70.7 long.
void BM_QuadTreeQuerySegment(benchmark::State& state) {
    const Boxes& b = randomBoxes(static_cast<int>(state.range(0)));
    QxQuadTree<int> tree(0, 0, 1, 1);
    tree.build(b.c[0], b.c[1], b.c[3], b.c[4], b.ids);
    const auto queries = randomQueries(1024, 50.0f);
    std::vector<int> out;
    std::size_t k = 0;
    for (auto _ : state) {
        const auto& q = queries[k++ % queries.size()];
        out.clear();
        tree.querySegment(out, q[3], q[4], q[0], q[1], 2);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QuadTreeQuerySegment)->Arg(100000)->Arg(1000000);

// --- box tree ---------------------------------------------------------------

void BM_BoxTreeBuild(benchmark::State& state) {
    const Boxes& b = randomBoxes(static_cast<int>(state.range(0)));
    const ThreadCount threads(static_cast<int>(state.range(1)));
    for (auto _ : state) {
        auto tree = std::make_unique<QxBoxTree<int>>(0, 0, 0, 1, 1, 1);
        tree->build(b.c[0], b.c[1], b.c[2], b.c[3], b.c[4], b.c[5], b.ids);
        benchmark::DoNotOptimize(tree->getCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BoxTreeBuild)->Apply(sizesByThreads)->Unit(benchmark::kMillisecond);

// The 20-unit windows are those of BM_BoostRtreeQueryBox. In the cube the boxes lie far sparser
// than in the plane: a window meets about 1 of 100000 boxes, or about 9 of 1000000.
void BM_BoxTreeQueryBox(benchmark::State& state) {
    const Boxes& b = randomBoxes(static_cast<int>(state.range(0)));
    auto tree = std::make_unique<QxBoxTree<int>>(0, 0, 0, 1, 1, 1);
    tree->build(b.c[0], b.c[1], b.c[2], b.c[3], b.c[4], b.c[5], b.ids);
    const auto queries = randomQueries(1024, 20.0f);
    std::vector<int> out;
    std::size_t k = 0;
    for (auto _ : state) {
        out.clear();
        tree->queryBox(out, queries[k++ % queries.size()], 2);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BoxTreeQueryBox)->Arg(100000)->Arg(1000000);

void BM_BoxTreeQuerySegment(benchmark::State& state) {
    const Boxes& b = randomBoxes(static_cast<int>(state.range(0)));
    auto tree = std::make_unique<QxBoxTree<int>>(0, 0, 0, 1, 1, 1);
    tree->build(b.c[0], b.c[1], b.c[2], b.c[3], b.c[4], b.c[5], b.ids);
    const auto queries = randomQueries(1024, 100.0f);
    std::vector<int> out;
    std::size_t k = 0;
    for (auto _ : state) {
        const auto& q = queries[k++ % queries.size()];
        out.clear();
        tree->querySegment(out, q[3], q[4], q[5], q[0], q[1], q[2], 2);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BoxTreeQuerySegment)->Arg(100000)->Arg(1000000);

// A cloud and the index over it. The tree's payloads are pointers to elements of items, so items
// must not be resized once the tree is built. Members are destroyed in reverse order, the tree
// before the items.
struct PointCloud {
    std::vector<Qx3DPoint> points;
    std::vector<QxPointItem> items;
    std::unique_ptr<QxBoxTree<QxPointItem*>> tree;
};

// Builds the cloud for n once and hands the same one to the box tree row and to Boost's nearest
// row. The order inside matters: all points first, then the items, then the tree over the items'
// addresses.
const PointCloud& pointCloud(int n) {
    static std::vector<std::unique_ptr<PointCloud>> cache;
    for (const auto& c : cache) {
        if (static_cast<int>(c->points.size()) == n) {
            return *c;
        }
    }
    auto c = std::make_unique<PointCloud>();
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> pos(0.0, worldSize);
    std::array<std::vector<float>, 6> col;
    std::vector<QxPointItem*> payloads;
    c->points.reserve(static_cast<std::size_t>(n));
    // Without this reserve a growing items would move its elements and leave the addresses already
    // put in payloads dangling.
    c->items.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        // C++ leaves the order of these three draws open, so the cloud repeats for one compiler
        // but axes may be swapped under another.
        c->points.emplace_back(pos(rng), pos(rng), pos(rng));
    }
    for (int i = 0; i < n; ++i) {
        c->items.emplace_back(c->points.data(), i);
        const Qx3DPoint& p = c->points[static_cast<std::size_t>(i)];
        const float v[3] = {static_cast<float>(p.x), static_cast<float>(p.y),
                            static_cast<float>(p.z)};
        for (int a = 0; a < 3; ++a) {
            // A point becomes a box of no size, with its maximum equal to its minimum on each
            // axis.
            col[a].push_back(v[a]);
            col[3 + a].push_back(v[a]);
        }
        payloads.push_back(&c->items.back());
    }
    c->tree = std::make_unique<QxBoxTree<QxPointItem*>>(0, 0, 0, 1, 1, 1);
    c->tree->build(col[0], col[1], col[2], col[3], col[4], col[5], payloads);
    c->tree->setSearchEnabled(true);
    cache.push_back(std::move(c));
    return *cache.back();
}

void BM_BoxTreeFindNearest(benchmark::State& state) {
    const PointCloud& cloud = pointCloud(static_cast<int>(state.range(0)));
    std::mt19937 rng(9);
    std::uniform_real_distribution<double> pos(0.0, worldSize);
    std::vector<Qx3DPoint> at;
    for (int i = 0; i < 1024; ++i) {
        at.emplace_back(pos(rng), pos(rng), pos(rng));
    }
    std::size_t k = 0;
    for (auto _ : state) {
        const Qx3DPoint& p = at[k++ % at.size()];
        // Declared in the loop so that each search starts with an unlimited radius and no item
        // found, whatever the previous one left in them.
        double radius = HUGE_VAL;
        QxPointItem* found = nullptr;
        benchmark::DoNotOptimize(
            cloud.tree->findNearest(radius, found, p.x, p.y, p.z, nullptr, -1.0));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BoxTreeFindNearest)->Arg(100000)->Arg(1000000);

// --- mesh builder -------------------------------------------------------------

const std::vector<Qx3DPoint>& builderPoints() {
    static const std::vector<Qx3DPoint> points = [] {
        std::mt19937 rng(13);
        std::uniform_real_distribution<double> pos(0.0, worldSize);
        std::vector<Qx3DPoint> p;
        p.reserve(1000000);
        for (int i = 0; i < 1000000; ++i) {
            p.emplace_back(pos(rng), pos(rng), pos(rng));
        }
        return p;
    }();
    return points;
}

void BM_MeshBuilderInsert(benchmark::State& state) {
    const auto& points = builderPoints();
    for (auto _ : state) {
        QxMeshBuilder builder;
        for (std::size_t i = 0; i < points.size(); ++i) {
            builder.insert(points[i], static_cast<int>(i));
        }
        benchmark::DoNotOptimize(builder.getCount());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(points.size()));
}
BENCHMARK(BM_MeshBuilderInsert)->Unit(benchmark::kMillisecond);

void BM_MeshBuilderFindPointsNear(benchmark::State& state) {
    const auto& points = builderPoints();
    QxMeshBuilder builder;
    for (std::size_t i = 0; i < points.size(); ++i) {
        builder.insert(points[i], static_cast<int>(i));
    }
    std::vector<int> out;
    for (auto _ : state) {
        for (const Qx3DPoint& p : points) {
            out.clear();
            // Searches around a point that was itself inserted. With 10^6 points in the cube the
            // mean spacing is about 10, so another point is hardly ever as near as 5e-5.
            builder.findPointsNear(out, 5e-5, p);
        }
        benchmark::DoNotOptimize(out.data());
    }
    // One iteration is a pass over all points, hence the product; the tree query rows do one
    // search an iteration and count just that.
    state.SetItemsProcessed(state.iterations() * static_cast<long>(points.size()));
}
BENCHMARK(BM_MeshBuilderFindPointsNear)->Unit(benchmark::kMillisecond);

// --- Boost.Geometry rtree ---------------------------------------------------

#ifdef KM_BENCH_WITH_BOOST_GEOMETRY
namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using BPoint = bg::model::point<float, 3, bg::cs::cartesian>;
using BBox = bg::model::box<BPoint>;
using BSegment = bg::model::segment<BPoint>;
using BValue = std::pair<BBox, int>;
using BTree = bgi::rtree<BValue, bgi::rstar<16>>;

std::vector<BValue> boostValues(const Boxes& b) {
    std::vector<BValue> v;
    v.reserve(b.ids.size());
    for (std::size_t i = 0; i < b.ids.size(); ++i) {
        // A Boost box takes its minimum corner first, so columns 3 to 5 go before 0 to 2. The id
        // travels with the box, as the rtree stores the pair.
        v.emplace_back(
            BBox(BPoint(b.c[3][i], b.c[4][i], b.c[5][i]), BPoint(b.c[0][i], b.c[1][i], b.c[2][i])),
            b.ids[i]);
    }
    return v;
}

// Boost's packing load is serial: the threads argument only labels the row
// (always 1), for comparison with both rows of our builds.
void BM_BoostRtreeBuild(benchmark::State& state) {
    const auto values = boostValues(randomBoxes(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        BTree tree(values.begin(), values.end()); // packing (bulk) construction
        benchmark::DoNotOptimize(tree.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BoostRtreeBuild)
    ->ArgNames({"n", "threads"})
    ->Args({100000, 1})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond);

void BM_BoostRtreeQueryBox(benchmark::State& state) {
    const auto values = boostValues(randomBoxes(static_cast<int>(state.range(0))));
    const BTree tree(values.begin(), values.end());
    const auto queries = randomQueries(1024, 20.0f);
    std::vector<BValue> out;
    std::size_t k = 0;
    for (auto _ : state) {
        const auto& q = queries[k++ % queries.size()];
        out.clear();
        tree.query(bgi::intersects(BBox(BPoint(q[3], q[4], q[5]), BPoint(q[0], q[1], q[2]))),
                   std::back_inserter(out));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BoostRtreeQueryBox)->Arg(100000)->Arg(1000000);

void BM_BoostRtreeQuerySegment(benchmark::State& state) {
    const auto values = boostValues(randomBoxes(static_cast<int>(state.range(0))));
    const BTree tree(values.begin(), values.end());
    const auto queries = randomQueries(1024, 100.0f);
    std::vector<BValue> out;
    std::size_t k = 0;
    for (auto _ : state) {
        const auto& q = queries[k++ % queries.size()];
        out.clear();
        tree.query(bgi::intersects(BSegment(BPoint(q[3], q[4], q[5]), BPoint(q[0], q[1], q[2]))),
                   std::back_inserter(out));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BoostRtreeQuerySegment)->Arg(100000)->Arg(1000000);

void BM_BoostRtreeNearest(benchmark::State& state) {
    const PointCloud& cloud = pointCloud(static_cast<int>(state.range(0)));
    std::vector<std::pair<BPoint, int>> values;
    for (std::size_t i = 0; i < cloud.points.size(); ++i) {
        const Qx3DPoint& p = cloud.points[i];
        values.emplace_back(
            BPoint(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)),
            static_cast<int>(i));
    }
    const bgi::rtree<std::pair<BPoint, int>, bgi::rstar<16>> tree(values.begin(), values.end());
    // Same seed as BM_BoxTreeFindNearest, but drawn as float instead of double, which uses up the
    // generator differently: the positions are not the same, only their distribution.
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> pos(0.0f, worldSize);
    std::vector<BPoint> at;
    for (int i = 0; i < 1024; ++i) {
        at.emplace_back(pos(rng), pos(rng), pos(rng));
    }
    std::vector<std::pair<BPoint, int>> out;
    std::size_t k = 0;
    for (auto _ : state) {
        out.clear();
        tree.query(bgi::nearest(at[k++ % at.size()], 1), std::back_inserter(out));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BoostRtreeNearest)->Arg(100000)->Arg(1000000);
#endif

} // namespace

KM_BENCHMARK_MAIN_WITH_BUSY_CORES();
