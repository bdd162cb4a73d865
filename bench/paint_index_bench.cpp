// The index 3D painting builds over the painted faces, on a wavy grid mesh of
// about 10^6 textured triangles: the session start (both indexes built), a
// pick under the mouse (a vertical ray, nearest textured point) and the faces
// a painted pixel box shows on, on a 4096 x 4096 texture. The same boxes go
// into Boost.Geometry's rtree and libspatialindex's R*-tree, both bulk
// loaded; their pick queries the ray's candidates and runs the same
// triangle test, their pixel query collects the same texture rectangles.
// Peers are built only when found (scripts/install-bench-peers.sh).

#include "bench/bench_grid_mesh.h"
#include "bench/bench_view_manager.h"
#include "document/CMy3DViewDoc.h"
#include "figures/materials/QxTexture.h"
#include "geometry/Qx3DTriangle.h"
#include "geometry/QxImageBuffer.h"
#include "geometry/QxRayTriangle.h"
#include "materials/paint/QxPaintIndex.h"
#include "materials/paint/QxPaintSessionHandler.h"
#include "materials/paint/QxPaintUvRects.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#ifdef KM_BENCH_WITH_BOOST_GEOMETRY
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#endif
#ifdef KM_BENCH_WITH_SPATIALINDEX
#include <spatialindex/SpatialIndex.h>
#endif

namespace {

// Also the grid's extent in x and y as the scene uses it: texture coordinates are a corner's x and
// y divided by this, so one grid step covers 4096 / 708, about 5.8 texture pixels.
constexpr int paintIndexBenchSide = 708; // 2 × 708² ≈ 10^6 triangles
constexpr int paintIndexBenchTexture = 4096;
// Rays and pixel boxes prepared per scene. The timed loops walk them in order and wrap round with
// a modulo, so a long run repeats the same 4096 queries.
constexpr int paintIndexBenchQueries = 4096;

// The document, the textured mesh and every face's boxes, made once.
struct PaintIndexBenchScene {
    // Builds the inputs that the program's index and the peers share, so they work on the same
    // triangles, rectangles, rays and boxes. The triangles keep a raw pointer to the texture
    // member, so a scene must stay at the address where it was constructed.
    PaintIndexBenchScene()
        : document((std::filesystem::temp_directory_path() / "km-bench-paint-index").string()),
          views(&document),
          texture(QxImageBuffer(paintIndexBenchTexture, paintIndexBenchTexture), nullptr) {
        mesh = benchGridMeshFigure(paintIndexBenchSide);
        const int count = mesh->getTriangleCount();
        corners.resize(static_cast<std::size_t>(count));
        for (int t = 0; t < count; ++t) {
            Qx3DTriangle triangle;
            mesh->getMesh()->getTriangle(t, triangle);
            // The slot number is the face number. The peers store t as the entry's id and come
            // back here with it for the triangle test.
            auto& c = corners[static_cast<std::size_t>(t)];
            c = {triangle.getVertex0(), triangle.getVertex1(), triangle.getVertex2()};
            auto coords = std::make_unique<QxTriangleTexCoords>();
            coords->texture = &texture;
            for (int k = 0; k < 3; ++k) {
                coords->u[k] = static_cast<float>(c[k].x / paintIndexBenchSide);
                coords->v[k] = static_cast<float>(c[k].y / paintIndexBenchSide);
            }
            // One triangle may give several rectangles, or none; each is stored with its face
            // number. This has to happen before coords is moved into the mesh below, since the
            // pointer is null after the move.
            std::vector<QxPaintUvRect> rects;
            appendPaintTriangleRects(coords->u, coords->v, rects);
            for (const QxPaintUvRect& r : rects)
                uvRects.push_back({r, t});
            mesh->setTriangleTextureCoords(std::move(coords), t, 0);
        }
        document.addFigure(mesh);
        mesh->select(true);
        // The fixed seed gives each run the same queries, so figures from two runs can be
        // compared.
        std::mt19937 rng(11);
        // Keeps the rays one grid unit away from the mesh border on each side, in 1 to 707.
        std::uniform_real_distribution<double> at(1.0, paintIndexBenchSide - 1.0);
        // The upper bound is inclusive: the largest start is 4096 - 13 = 4083, and 4083 + 12 =
        // 4095 is the last pixel, so no box leaves the texture.
        std::uniform_int_distribution<int> pixel(0, paintIndexBenchTexture - 13);
        for (int k = 0; k < paintIndexBenchQueries; ++k) {
            rays.push_back({at(rng), at(rng)});
            // Drawn in two statements so that x takes the first number; the box below lists the
            // maxima first and needs both values twice.
            const int x = pixel(rng);
            const int y = pixel(rng);
            // A size-10 dab's refresh box.
            pixelBoxes.push_back({x + 12, y + 12, x, y});
        }
    }

    // Declared before views, which is constructed with this object's address. Members are
    // initialised in declaration order, so the order here matters.
    CMy3DViewDoc document;
    BenchViewManager views;
    // Its address is stored in each triangle's coordinates and passed again as the key of the
    // pixel query.
    QxTexture texture;
    QxTriangleMeshFigure* mesh = nullptr;
    std::vector<std::array<Qx3DPoint, 3>> corners;
    // A face appears once per rectangle, so a query can return it more than once and the peers
    // have to remove duplicates.
    std::vector<std::pair<QxPaintUvRect, int>> uvRects;
    std::vector<std::array<double, 2>> rays;
    std::vector<std::array<int, 4>> pixelBoxes; // max x, max y, min x, min y
};

PaintIndexBenchScene& paintIndexBenchScene() {
    // Constructed on the first call and then shared. The benchmarks call this before their timed
    // loop, which keeps the setup of about a million triangles out of the measurements.
    static PaintIndexBenchScene scene;
    return scene;
}

// With the bottom point this makes a segment 20 units long, running down through z = 0.
Qx3DPoint paintIndexBenchRayTop(const std::array<double, 2>& at) {
    return {at[0], at[1], 10.0};
}
Qx3DPoint paintIndexBenchRayBottom(const std::array<double, 2>& at) {
    return {at[0], at[1], -10.0};
}

// The nearest hit among candidates, as the index tests a face.
bool paintIndexBenchNearest(const PaintIndexBenchScene& scene, const std::vector<int>& candidates,
                            const Qx3DPoint& p0, const Qx3DPoint& p1, double& bestT) {
    const Qx3DPoint d = p1 - p0;
    bool found = false;
    // Since d spans the whole segment, t is measured in segment lengths and 1 is its end; 2.0
    // therefore lies beyond a hit on the segment.
    bestT = 2.0;
    for (const int face : candidates) {
        const auto& c = scene.corners[static_cast<std::size_t>(face)];
        double t = 0.0;
        double w1 = 0.0;
        double w2 = 0.0;
        if (!intersectRayTriangle(c[0], c[1], c[2], d, p0, t, w1, w2))
            continue;
        // The three weights sum to 1 and a negative one means the point is outside. With w1 = 0.7
        // and w2 = 0.5, w0 is -0.2 and the face is skipped. A weight of exactly 0 passes, so a ray
        // through an edge still hits, and on equal t the earlier candidate stays.
        const double w0 = 1.0 - w1 - w2;
        if (w0 < 0.0 || w1 < 0.0 || w2 < 0.0 || t >= bestT)
            continue;
        bestT = t;
        found = true;
    }
    return found;
}

// Pixel box → texture rectangle, as the index converts it.
QxPaintUvRect paintIndexBenchUvOf(const std::array<int, 4>& box) {
    // A double, so that the divisions below are not integer divisions, which would turn each pixel
    // below 4096 into 0. The box {112, 62, 100, 50} becomes maxU 0.02734375, maxV 0.01513671875,
    // minU 0.0244140625 and minV 0.01220703125; the maxima come first on both sides.
    const double n = paintIndexBenchTexture;
    return {static_cast<float>(box[0] / n), static_cast<float>(box[1] / n),
            static_cast<float>(box[2] / n), static_cast<float>(box[3] / n)};
}

// --- the program's index ----------------------------------------------------

void BM_PaintSessionStart(benchmark::State& state) {
    PaintIndexBenchScene& scene = paintIndexBenchScene();
    for (auto _ : state) {
        // Made afresh in each iteration, so the time covers constructing the handler, starting the
        // session and destroying it all again.
        QxPaintSessionHandler handler(scene.views, scene.document);
        startPaintSession(handler, {0});
        benchmark::DoNotOptimize(handler.index().faces().size());
    }
    state.counters["triangles"] = static_cast<double>(scene.corners.size());
}
// A fixed count of three replaces the library's own search for an iteration count, which suits a
// step this long.
BENCHMARK(BM_PaintSessionStart)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PaintPickTexturePoint(benchmark::State& state) {
    PaintIndexBenchScene& scene = paintIndexBenchScene();
    QxPaintIndex index(scene.document.getFigureList(), 0);
    // Built ahead of the loop, so only the pick itself is timed.
    index.build({0});
    std::size_t k = 0;
    std::int64_t hits = 0;
    for (auto _ : state) {
        const auto& at = scene.rays[k++ % scene.rays.size()];
        QxPaintTextureHit hit;
        // The result is added as 0 or 1. The sum gives hit_rate, which can be held against the
        // peers' rates to see that they find the same hits.
        hits += index.pickTexturePoint(paintIndexBenchRayTop(at), paintIndexBenchRayBottom(at), hit);
        benchmark::DoNotOptimize(hit.u);
    }
    state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    // The boxes the tree hands the triangle test per ray (the peers' pick
    // tests only the boxes the ray meets).
    std::vector<int> candidates;
    // Runs after the timed loop and visits each ray once, so this count costs the benchmark
    // nothing and its average doesn't depend on the number of iterations.
    double candidateCount = 0.0;
    for (const auto& at : scene.rays) {
        const Qx3DPoint p0 = paintIndexBenchRayTop(at);
        const Qx3DPoint p1 = paintIndexBenchRayBottom(at);
        index.spaceIndex().querySegment(candidates, static_cast<float>(p0.x), static_cast<float>(p0.y),
                                        static_cast<float>(p0.z), static_cast<float>(p1.x),
                                        static_cast<float>(p1.y), static_cast<float>(p1.z), 2);
        candidateCount += static_cast<double>(candidates.size());
    }
    state.counters["candidates"] = candidateCount / static_cast<double>(scene.rays.size());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PaintPickTexturePoint);

void BM_PaintCollectFacesInPixelRect(benchmark::State& state) {
    PaintIndexBenchScene& scene = paintIndexBenchScene();
    QxPaintIndex index(scene.document.getFigureList(), 0);
    index.build({0});
    std::vector<int> figures;
    std::vector<int> faces;
    std::size_t k = 0;
    std::int64_t found = 0;
    for (auto _ : state) {
        const auto& box = scene.pixelBoxes[k++ % scene.pixelBoxes.size()];
        // Emptied per query so that faces.size() counts this box alone; the vectors keep their
        // capacity, which spares later rounds the allocation.
        figures.clear();
        faces.clear();
        // The box is stored maxima first, so the arguments are max x, max y, min x, min y.
        index.collectFacesInPixelRect(&scene.texture, box[0], box[1], box[2], box[3], figures, faces);
        found += static_cast<std::int64_t>(faces.size());
    }
    state.counters["faces"] = static_cast<double>(found) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PaintCollectFacesInPixelRect);

// --- Boost.Geometry ----------------------------------------------------------

#ifdef KM_BENCH_WITH_BOOST_GEOMETRY
namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using PaintBoostPoint3 = bg::model::point<float, 3, bg::cs::cartesian>;
using PaintBoostBox3 = bg::model::box<PaintBoostPoint3>;
using PaintBoostSegment3 = bg::model::segment<PaintBoostPoint3>;
using PaintBoostPoint2 = bg::model::point<float, 2, bg::cs::cartesian>;
using PaintBoostBox2 = bg::model::box<PaintBoostPoint2>;
using PaintBoostTree3 = bgi::rtree<std::pair<PaintBoostBox3, int>, bgi::rstar<16>>;
using PaintBoostTree2 = bgi::rtree<std::pair<PaintBoostBox2, int>, bgi::rstar<16>>;

// The space tree holds one box per face and answers picks; the uv tree holds one entry per texture
// rectangle and answers pixel boxes. Both carry the face number as the value.
struct PaintBoostTrees {
    PaintBoostTree3 space;
    PaintBoostTree2 uv;
};

// Computes the boxes and fills both trees. The build benchmark therefore also times the work of
// deriving boxes from corners, not just the loading.
std::unique_ptr<PaintBoostTrees> paintBoostBuild(const PaintIndexBenchScene& scene) {
    std::vector<std::pair<PaintBoostBox3, int>> boxes;
    boxes.reserve(scene.corners.size());
    for (std::size_t t = 0; t < scene.corners.size(); ++t) {
        const auto& c = scene.corners[t];
        PaintBoostPoint3 lo(static_cast<float>(std::min({c[0].x, c[1].x, c[2].x})),
                            static_cast<float>(std::min({c[0].y, c[1].y, c[2].y})),
                            static_cast<float>(std::min({c[0].z, c[1].z, c[2].z})));
        PaintBoostPoint3 hi(static_cast<float>(std::max({c[0].x, c[1].x, c[2].x})),
                            static_cast<float>(std::max({c[0].y, c[1].y, c[2].y})),
                            static_cast<float>(std::max({c[0].z, c[1].z, c[2].z})));
        // The value must be the index into corners, because paintIndexBenchNearest looks the
        // triangle up by it.
        boxes.emplace_back(PaintBoostBox3(lo, hi), static_cast<int>(t));
    }
    std::vector<std::pair<PaintBoostBox2, int>> rects;
    rects.reserve(scene.uvRects.size());
    for (const auto& [r, t] : scene.uvRects)
        rects.emplace_back(PaintBoostBox2({r.minU, r.minV}, {r.maxU, r.maxV}), t);
    // The iterator range constructor is what makes Boost pack the tree in one go; inserting
    // entries one by one would build a different tree and take longer.
    return std::make_unique<PaintBoostTrees>(
        PaintBoostTrees{PaintBoostTree3(boxes.begin(), boxes.end()),
                        PaintBoostTree2(rects.begin(), rects.end())});
}

void BM_PaintBoostRtreeBuild(benchmark::State& state) {
    PaintIndexBenchScene& scene = paintIndexBenchScene();
    for (auto _ : state) {
        // The trees are destroyed at the end of each iteration, so freeing them is part of the
        // measured time.
        auto trees = paintBoostBuild(scene);
        benchmark::DoNotOptimize(trees->space.size());
    }
}
BENCHMARK(BM_PaintBoostRtreeBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PaintBoostRtreePick(benchmark::State& state) {
    PaintIndexBenchScene& scene = paintIndexBenchScene();
    const auto trees = paintBoostBuild(scene);
    std::vector<std::pair<PaintBoostBox3, int>> found;
    std::vector<int> candidates;
    std::size_t k = 0;
    std::int64_t hits = 0;
    for (auto _ : state) {
        const auto& at = scene.rays[k++ % scene.rays.size()];
        const Qx3DPoint p0 = paintIndexBenchRayTop(at);
        const Qx3DPoint p1 = paintIndexBenchRayBottom(at);
        const PaintBoostSegment3 ray(
            PaintBoostPoint3(static_cast<float>(p0.x), static_cast<float>(p0.y), static_cast<float>(p0.z)),
            PaintBoostPoint3(static_cast<float>(p1.x), static_cast<float>(p1.y), static_cast<float>(p1.z)));
        // The query appends through a back_inserter, so without this the boxes of earlier rays
        // would be tested again and the work would grow with each iteration.
        found.clear();
        // Only a test of boxes against the segment. A ray can cross a box and still miss its
        // triangle, which paintIndexBenchNearest settles below.
        trees->space.query(bgi::intersects(ray), std::back_inserter(found));
        candidates.clear();
        for (const auto& entry : found)
            candidates.push_back(entry.second);
        double t = 0.0;
        hits += paintIndexBenchNearest(scene, candidates, p0, p1, t);
        benchmark::DoNotOptimize(t);
    }
    state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PaintBoostRtreePick);

void BM_PaintBoostRtreePixelRect(benchmark::State& state) {
    PaintIndexBenchScene& scene = paintIndexBenchScene();
    const auto trees = paintBoostBuild(scene);
    std::vector<std::pair<PaintBoostBox2, int>> found;
    std::vector<int> faces;
    std::size_t k = 0;
    std::int64_t count = 0;
    for (auto _ : state) {
        const QxPaintUvRect r = paintIndexBenchUvOf(scene.pixelBoxes[k++ % scene.pixelBoxes.size()]);
        found.clear();
        // Rectangles that merely touch the box at an edge count as intersecting.
        trees->uv.query(bgi::intersects(PaintBoostBox2({r.minU, r.minV}, {r.maxU, r.maxV})),
                        std::back_inserter(found));
        faces.clear();
        for (const auto& entry : found)
            faces.push_back(entry.second);
        // std::unique removes neighbouring duplicates only, hence the sort first: {7, 3, 7}
        // becomes {3, 7, 7}, then {3, 7}, and counts as two faces. This step is timed, since a
        // caller needs each face once.
        std::sort(faces.begin(), faces.end());
        faces.erase(std::unique(faces.begin(), faces.end()), faces.end());
        count += static_cast<std::int64_t>(faces.size());
    }
    state.counters["faces"] = static_cast<double>(count) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PaintBoostRtreePixelRect);
#endif

// --- libspatialindex ---------------------------------------------------------

#ifdef KM_BENCH_WITH_SPATIALINDEX
namespace si = SpatialIndex;

// Feeds the boxes to the bulk loader.
class PaintSidxStream : public si::IDataStream {
public:
    // Takes the list by value and moves it in, so a caller that passes an rvalue avoids copying
    // about a million boxes.
    explicit PaintSidxStream(std::vector<std::pair<std::array<double, 6>, int>> boxes, int dims)
        : boxes_(std::move(boxes)), dims_(dims) {}
    // Returns a new object that the bulk loader takes over and frees, or null once the list is
    // used up.
    si::IData* getNext() override {
        if (next_ >= boxes_.size())
            return nullptr;
        const auto& [b, id] = boxes_[next_++];
        // The high corner starts at slot 3 whatever the dimension. With dims_ = 2 the region reads
        // slots 0 and 1 for the low corner and 3 and 4 for the high one, and skips the z slots 2
        // and 5.
        si::Region region(b.data(), b.data() + 3, static_cast<std::uint32_t>(dims_));
        // Length 0 and a null pointer mean no payload: the id is all that a query needs to get
        // back to the face.
        return new si::RTree::Data(0, nullptr, region, id);
    }
    bool hasNext() override { return next_ < boxes_.size(); }
    // Counts the whole list, not what is left after next_.
    std::uint32_t size() override { return static_cast<std::uint32_t>(boxes_.size()); }
    void rewind() override { next_ = 0; }

private:
    std::vector<std::pair<std::array<double, 6>, int>> boxes_; // low xyz, high xyz
    int dims_;
    std::size_t next_ = 0;
};

// A vertical ray as a query shape: a box meets it when it holds its (x, y)
// and its z range overlaps the ray's.
class PaintSidxRay : public si::IShape {
public:
    // Expects z0 to be the lower end. With z0 = 10 and z1 = -10, a box from -0.5 to 0.5 would fail
    // the test -0.5 <= z1 and be missed.
    PaintSidxRay(double x, double y, double z0, double z1) : x_(x), y_(y), z0_(z0), z1_(z1) {}
    // The tree asks this of node boxes as well as of entries, so a false for a node drops all that
    // lies below it. Borders count as inside, so a ray along the edge shared by two boxes meets
    // both.
    bool intersectsShape(const si::IShape& in) const override {
        si::Region box;
        in.getMBR(box);
        return box.m_pLow[0] <= x_ && x_ <= box.m_pHigh[0] && box.m_pLow[1] <= y_ &&
               y_ <= box.m_pHigh[1] && box.m_pLow[2] <= z1_ && z0_ <= box.m_pHigh[2];
    }
    // An intersection query decides by intersectsShape alone, so this and touchesShape only
    // satisfy the interface with a constant.
    bool containsShape(const si::IShape&) const override { return false; }
    bool touchesShape(const si::IShape&) const override { return false; }
    void getCenter(si::Point& out) const override {
        const double c[3] = {x_, y_, (z0_ + z1_) / 2};
        out = si::Point(c, 3);
    }
    // Must equal the dimension of the tree searched, as libspatialindex rejects a query shape of
    // another dimension. This shape therefore fits the space tree and not the uv tree.
    std::uint32_t getDimension() const override { return 3; }
    // The box has no width in x and y and spans only the ray's z range.
    void getMBR(si::Region& out) const override {
        const double lo[3] = {x_, y_, z0_};
        const double hi[3] = {x_, y_, z1_};
        out = si::Region(lo, hi, 3);
    }
    double getArea() const override { return 0.0; }
    double getMinimumDistance(const si::IShape&) const override { return 0.0; }
    std::uint32_t getByteArraySize() override { return 0; }
    void loadFromByteArray(const std::uint8_t*) override {}
    // There is nothing to serialise, so the caller gets a null buffer of length zero, in line with
    // getByteArraySize.
    void storeToByteArray(std::uint8_t** data, std::uint32_t& length) override {
        *data = nullptr;
        length = 0;
    }

private:
    double x_, y_, z0_, z1_;
};

// Gathers the ids of the entries found into the caller's vector. It appends and never clears, and
// it holds only a reference, so the vector must outlive the visitor and be emptied between
// queries.
class PaintSidxCollect : public si::IVisitor {
public:
    explicit PaintSidxCollect(std::vector<int>& out) : out_(out) {}
    void visitNode(const si::INode&) override {}
    // Called once per matching entry, so a face with two matching rectangles is added twice. The
    // narrowing to int loses nothing, as the ids were ints when the tree was loaded.
    void visitData(const si::IData& in) override { out_.push_back(static_cast<int>(in.getIdentifier())); }
    void visitData(std::vector<const si::IData*>&) override {}

private:
    std::vector<int>& out_;
};

// Each storage manager is declared before the tree that uses it. Members are destroyed in reverse
// order, so a tree goes first and its storage is still there while it closes; swapping a pair
// would break that.
struct PaintSidxTrees {
    std::unique_ptr<si::IStorageManager> spaceStorage;
    std::unique_ptr<si::ISpatialIndex> space;
    std::unique_ptr<si::IStorageManager> uvStorage;
    std::unique_ptr<si::ISpatialIndex> uv;
};

// Fills the same two kinds of tree as the Boost build, from the same corners and rectangles, again
// with the face number as id.
std::unique_ptr<PaintSidxTrees> paintSidxBuild(const PaintIndexBenchScene& scene) {
    std::vector<std::pair<std::array<double, 6>, int>> boxes;
    boxes.reserve(scene.corners.size());
    for (std::size_t t = 0; t < scene.corners.size(); ++t) {
        const auto& c = scene.corners[t];
        boxes.push_back({{std::min({c[0].x, c[1].x, c[2].x}), std::min({c[0].y, c[1].y, c[2].y}),
                          std::min({c[0].z, c[1].z, c[2].z}), std::max({c[0].x, c[1].x, c[2].x}),
                          std::max({c[0].y, c[1].y, c[2].y}), std::max({c[0].z, c[1].z, c[2].z})},
                         static_cast<int>(t)});
    }
    std::vector<std::pair<std::array<double, 6>, int>> rects;
    rects.reserve(scene.uvRects.size());
    // The rectangles use the six-slot layout of the 3D boxes with z set to 0; the 2D stream never
    // reads those slots.
    for (const auto& [r, t] : scene.uvRects)
        rects.push_back({{r.minU, r.minV, 0.0, r.maxU, r.maxV, 0.0}, t});
    auto trees = std::make_unique<PaintSidxTrees>();
    // The loader writes the new index's identifier here. The second load overwrites the first,
    // which does no harm because each tree has its own storage and is never reopened by id.
    si::id_type id = 0;
    trees->spaceStorage.reset(si::StorageManager::createNewMemoryStorageManager());
    // boxes is moved from and must not be used after this. The stream is needed only during the
    // load, since the tree keeps its entries in the storage manager.
    PaintSidxStream spaceStream(std::move(boxes), 3);
    // Sort-tile-recursive loading with a fill factor of 0.7 and room for 100 entries in index and
    // leaf nodes, so a packed node holds about 70.
    trees->space.reset(si::RTree::createAndBulkLoadNewRTree(
        si::RTree::BLM_STR, spaceStream, *trees->spaceStorage, 0.7, 100, 100, 3, si::RTree::RV_RSTAR, id));
    trees->uvStorage.reset(si::StorageManager::createNewMemoryStorageManager());
    PaintSidxStream uvStream(std::move(rects), 2);
    trees->uv.reset(si::RTree::createAndBulkLoadNewRTree(
        si::RTree::BLM_STR, uvStream, *trees->uvStorage, 0.7, 100, 100, 2, si::RTree::RV_RSTAR, id));
    return trees;
}

void BM_PaintSpatialIndexBuild(benchmark::State& state) {
    PaintIndexBenchScene& scene = paintIndexBenchScene();
    for (auto _ : state) {
        auto trees = paintSidxBuild(scene);
        benchmark::DoNotOptimize(trees.get());
    }
}
BENCHMARK(BM_PaintSpatialIndexBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PaintSpatialIndexPick(benchmark::State& state) {
    PaintIndexBenchScene& scene = paintIndexBenchScene();
    const auto trees = paintSidxBuild(scene);
    std::vector<int> candidates;
    std::size_t k = 0;
    std::int64_t hits = 0;
    for (auto _ : state) {
        const auto& at = scene.rays[k++ % scene.rays.size()];
        candidates.clear();
        PaintSidxCollect collect(candidates);
        // The z range is given low end first, the reverse of the top to bottom direction used for
        // the triangle test below.
        trees->space->intersectsWithQuery(PaintSidxRay(at[0], at[1], -10.0, 10.0), collect);
        double t = 0.0;
        hits += paintIndexBenchNearest(scene, candidates, paintIndexBenchRayTop(at),
                                       paintIndexBenchRayBottom(at), t);
        benchmark::DoNotOptimize(t);
    }
    state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PaintSpatialIndexPick);

void BM_PaintSpatialIndexPixelRect(benchmark::State& state) {
    PaintIndexBenchScene& scene = paintIndexBenchScene();
    const auto trees = paintSidxBuild(scene);
    std::vector<int> faces;
    std::size_t k = 0;
    std::int64_t count = 0;
    for (auto _ : state) {
        const QxPaintUvRect r = paintIndexBenchUvOf(scene.pixelBoxes[k++ % scene.pixelBoxes.size()]);
        // Floats widen to double without rounding, and the stored rectangles came from floats too,
        // so edge comparisons come out as they do in the Boost tree.
        const double lo[2] = {r.minU, r.minV};
        const double hi[2] = {r.maxU, r.maxV};
        faces.clear();
        PaintSidxCollect collect(faces);
        trees->uv->intersectsWithQuery(si::Region(lo, hi, 2), collect);
        // Same reduction to distinct faces as in the Boost benchmark, so that the faces counters
        // mean the same thing.
        std::sort(faces.begin(), faces.end());
        faces.erase(std::unique(faces.begin(), faces.end()), faces.end());
        count += static_cast<std::int64_t>(faces.size());
    }
    state.counters["faces"] = static_cast<double>(count) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PaintSpatialIndexPixelRect);
#endif

} // namespace

BENCHMARK_MAIN();
