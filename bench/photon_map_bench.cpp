// The photon map and its pre-pass: photons traced per second through a closed
// grey room of 10^4 triangles (10^5 and 10^6 photons, 1 thread and all
// threads); the balance of 5 * 10^5 and 5 * 10^6 photons on 1 and 2
// threads; irradiance estimates (k 50) per second at 1 thread and all
// threads, against nanoflann's k-nearest search on the same points when it is
// installed (scripts/install-bench-peers.sh); and the irradiance-cache octree
// filing and asking from 8 threads at once.

#include "bench_busy_cores.h"
#include "bench_thread_count.h"
#include "geometry/QxRayTriangle.h"
#include "render/accel/QxOctree.h"
#include "render/engine/QxPhotonMap.h"
#include "render/engine/QxPhotonPrePass.h"
#include "render/primitives/QxRenderRandom.h"
#include "render/engine/QxRenderScene.h"
#include "render/engine/QxRenderState.h"
#include "render/primitives/QxAbstractRenderLight.h"
#include "render/primitives/QxRayPrimitive.h"
#include "render/primitives/QxSurfaceSample.h"
#include "tests/support/render_fixtures/fixture_triangle.h"

#include <benchmark/benchmark.h>

#ifdef KM_BENCH_WITH_NANOFLANN
#include <nanoflann.hpp>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace {

// A grey diffuse triangle.
QxSurfaceSample photonBenchGrey() {
    // Only the diffuse colour is set; everything else in the sample keeps its default.
    QxSurfaceSample look;
    look.diffuse[0] = look.diffuse[1] = look.diffuse[2] = 0.7f;
    return look;
}

// A point light sending photons in uniformly random directions.
class PhotonBenchLight : public QxAbstractRenderLight {
public:
    bool getIllumination(float[3], double&, const Qx3DPoint&, const Qx3DPoint&,
                         int) const override {
        return false;
    }
    bool getDirectionTo(bool& atInfinity, Qx3DPoint& toLight,
                        const Qx3DPoint& point) const override {
        atInfinity = false;
        // The vector is not normalized, so it carries the distance too. The lamp position must
        // match the one emitPhoton() starts from.
        toLight = Qx3DPoint(0, 0, 0.5) - point;
        return true;
    }
    double getPhotonWeight() const override { return 1.0; }
    void emitPhoton(Qx3DPoint& position, Qx3DPoint& direction, float power[3]) const override {
        // Points are drawn in a cube and kept only inside the unit ball, because normalizing
        // points from the whole cube would favour its corners. Those with a squared length below
        // 0.01 are drawn again, which keeps the normalization away from zero. A draw of 0 maps to
        // -1 and one of 32767 to 1.
        double x = 0.0, y = 0.0, z = 0.0;
        do {
            x = nextRenderRandom() * 6.103701895199438e-05 - 1.0;
            y = nextRenderRandom() * 6.103701895199438e-05 - 1.0;
            z = nextRenderRandom() * 6.103701895199438e-05 - 1.0;
        } while (x * x + y * y + z * z > 1.0 || x * x + y * y + z * z < 0.01);
        position = {0, 0, 0.5};
        direction = Qx3DPoint(x, y, z).normalized();
        power[0] = power[1] = power[2] = 1000.0f;
    }
    double getPhotonDistanceFactor(const Qx3DPoint& hit, const Qx3DPoint& origin) const override {
        // This is the squared distance: a hit 2 units from the origin gives 4.
        return (hit - origin).squaredLength();
    }
};

// A render state with no window behind it: it never asks for a stop, never holds at the pause gate
// and drops the progress text.
class PhotonBenchState : public QxRenderState {
public:
    bool isStopRequested() const override { return false; }
    void requestStop() override {}
    void passPauseGate() override {}
    void setPrePass(bool) override {}
    void setProgressText(const std::u16string&) override {}
};

// The room [-1, 1]^3 (two triangles a side) and a cloud of small triangles
// inside, 10^4 triangles in all.
struct PhotonBenchRoom {
    // This vector owns the triangles, and list points at the same objects. Each triangle has its
    // own heap allocation, so the pointers in list stay valid when the vector grows.
    std::vector<std::unique_ptr<FixtureTriangle>> triangles;
    std::vector<QxRayPrimitive*> list;

    PhotonBenchRoom() {
        auto add = [&](const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c) {
            triangles.push_back(std::make_unique<FixtureTriangle>(a, b, c, photonBenchGrey()));
            list.push_back(triangles.back().get());
        };
        // The bits of an index choose the corner: bit 0 is x, bit 1 is y, bit 2 is z. Index 5 is
        // thus (1, -1, 1).
        const Qx3DPoint p[8] = {{-1, -1, -1}, {1, -1, -1}, {-1, 1, -1}, {1, 1, -1},
                                {-1, -1, 1},  {1, -1, 1},  {-1, 1, 1},  {1, 1, 1}};
        // Each row goes around the edge of its face, so the corners 0, 1, 2 and 0, 2, 3 of a row
        // cover it without overlap.
        const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                 {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
        for (const auto& f : faces) {
            add(p[f[0]], p[f[1]], p[f[2]]);
            add(p[f[0]], p[f[2]], p[f[3]]);
        }
        // The fixed seed gives the same cloud in each run, which keeps results comparable.
        std::mt19937 random(5);
        std::uniform_real_distribution<double> place(-0.9, 0.9);
        std::uniform_real_distribution<double> offset(-0.03, 0.03);
        // The walls have already put 12 triangles in the list, so 9,988 small ones follow.
        while (list.size() < 10000) {
            const Qx3DPoint c(place(random), place(random), place(random) - 0.3);
            add(c + Qx3DPoint(offset(random), offset(random), offset(random)),
                c + Qx3DPoint(offset(random), offset(random), offset(random)),
                c + Qx3DPoint(offset(random), offset(random), offset(random)));
        }
    }
};

void BM_PhotonPrePass(benchmark::State& state) {
    // Static, so the room is built once and shared by all argument combinations.
    static PhotonBenchRoom room;
    const auto photons = state.range(0);
    const int threads = static_cast<int>(state.range(1));
    PhotonBenchLight light;
    PhotonBenchState window;
    std::int64_t traced = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The pre-pass fills the scene's photon map, so each iteration needs a new scene. Building
        // and destroying it happens while the timer is paused.
        auto scene = std::make_unique<QxRenderScene>();
        scene->photonGlobalIllumination = true;
        scene->photonCount = static_cast<int>(photons);
        scene->lights.push_back(&light);
        scene->computeBounds(room.list);
        QxRenderCameraValues camera;
        scene->build(camera, false);
        state.ResumeTiming();
        runPhotonPrePass(*scene, window, threads, 1);
        benchmark::DoNotOptimize(scene->globalPhotonMap->getCount());
        // Counts the photons requested. The counter is a rate, so the sum over all iterations is
        // divided by the elapsed time.
        traced += photons;
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["photons/s"] =
        benchmark::Counter(static_cast<double>(traced), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PhotonPrePass)
    ->ArgsProduct({{100000, 1000000}, threadCounts()})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The points fill a box of 2 x 2 x 0.5 about the origin. The seed is fixed, so calls with the same
// count return the same cloud, and both search benchmarks work on equal points.
std::vector<QxPhoton> photonBenchCloud(std::int64_t count) {
    std::mt19937 random(3);
    std::uniform_real_distribution<float> place(-1.0f, 1.0f);
    std::vector<QxPhoton> photons(static_cast<std::size_t>(count));
    for (QxPhoton& p : photons) {
        for (float& c : p.position) {
            c = place(random);
        }
        p.position[2] *= 0.25f; // a thick floor
        p.power[0] = p.power[1] = p.power[2] = 1.0f;
        p.direction[2] = -1.0f;
    }
    return photons;
}

void BM_PhotonBalance(benchmark::State& state) {
    const std::int64_t count = state.range(0);
    const std::vector<QxPhoton> cloud = photonBenchCloud(count);
    const QxPhotonList list(cloud.begin(), cloud.end());
    // A named object lasts until the function returns; a temporary would be gone before the loop
    // starts.
    ThreadCount threads(static_cast<int>(state.range(1)));
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration balances a freshly filled map, because the one before has already been
        // balanced. Filling and freeing are left out of the time.
        auto map = std::make_unique<QxPhotonMap>(count);
        map->addPhotons(list);
        state.ResumeTiming();
        map->balance();
        benchmark::DoNotOptimize(map->getLastInternalNode());
        state.PauseTiming();
        map.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PhotonBalance)
    ->ArgsProduct({{500000, 5000000}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

constexpr std::int64_t estimateCloud = 1000000;
constexpr int estimateQueries = 100000;

// The seed differs from that of the cloud, so the queries are not simply photon positions, but
// they fill the same flat box. Braced initializers are evaluated left to right, so the order of
// the draws is fixed.
std::vector<std::array<float, 3>> photonBenchQueries() {
    std::mt19937 random(9);
    std::uniform_real_distribution<float> place(-1.0f, 1.0f);
    std::vector<std::array<float, 3>> queries(estimateQueries);
    for (auto& q : queries) {
        q = {place(random), place(random), 0.25f * place(random)};
    }
    return queries;
}

// Built on the first call and then shared. Photons are added before balance(), and callers get the
// map only as const, after it is balanced.
const QxPhotonMap& photonBenchBalancedMap() {
    static const std::unique_ptr<QxPhotonMap> map = [] {
        const std::vector<QxPhoton> cloud = photonBenchCloud(estimateCloud);
        auto m = std::make_unique<QxPhotonMap>(estimateCloud);
        // The box of the cloud has a diagonal of about 2.87, so a radius of 10 reaches every
        // photon from any query.
        m->setMaximumRadius(10.0f); // every query finds its k nearest, as nanoflann's
        m->addPhotons(QxPhotonList(cloud.begin(), cloud.end()));
        m->balance();
        return m;
    }();
    return *map;
}

void BM_PhotonEstimate(benchmark::State& state) {
    const QxPhotonMap& map = photonBenchBalancedMap();
    const auto queries = photonBenchQueries();
    ThreadCount threads(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const float total =
            countInPieces<float>(estimateQueries, [&](std::size_t first, std::size_t last) {
                // Each piece sums into its own local variable and returns it, so the threads do
                // not write to a shared total.
                float pieceTotal = 0.0f;
                for (std::size_t i = first; i < last; ++i) {
                    float rgb[3];
                    const auto& q = queries[i];
                    map.estimateIrradiance(50, {q[0], q[1], q[2]}, {0, 0, 1}, rgb);
                    // One channel is enough, since the photons carry the same power in all three.
                    pieceTotal += rgb[0];
                }
                return pieceTotal;
            });
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * estimateQueries);
}
BENCHMARK(BM_PhotonEstimate)
    ->ArgsProduct({threadCounts()})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

#ifdef KM_BENCH_WITH_NANOFLANN
// nanoflann reads the points through these members instead of keeping its own copy, so the adaptor
// must outlive the tree.
struct PhotonBenchCloudAdaptor {
    std::vector<QxPhoton> photons;
    std::size_t kdtree_get_point_count() const { return photons.size(); }
    float kdtree_get_pt(std::size_t i, std::size_t dim) const { return photons[i].position[dim]; }
    // Returning false tells nanoflann to compute the bounding box itself.
    template <class Box> bool kdtree_get_bbox(Box&) const { return false; }
};
using PhotonBenchKdTree = nanoflann::KDTreeSingleIndexAdaptor<
    nanoflann::L2_Simple_Adaptor<float, PhotonBenchCloudAdaptor>, PhotonBenchCloudAdaptor, 3,
    std::size_t>;

void BM_NanoflannKnn(benchmark::State& state) {
    // Declared before the tree, which refers to it. Statics are destroyed in reverse order, so the
    // tree goes first.
    static const PhotonBenchCloudAdaptor cloud{photonBenchCloud(estimateCloud)};
    static const std::unique_ptr<PhotonBenchKdTree> tree = [] {
        auto t = std::make_unique<PhotonBenchKdTree>(3, cloud,
                                                     nanoflann::KDTreeSingleIndexAdaptorParams(10));
        t->buildIndex();
        return t;
    }();
    const auto queries = photonBenchQueries();
    ThreadCount threads(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const float total =
            countInPieces<float>(estimateQueries, [&](std::size_t first, std::size_t last) {
                float pieceTotal = 0.0f;
                for (std::size_t i = first; i < last; ++i) {
                    std::size_t indices[50];
                    float distances[50];
                    const auto& q = queries[i];
                    // Only the first found entries of both arrays are filled, so the loop below
                    // stops there and not at 50.
                    const std::size_t found = tree->knnSearch(q.data(), 50, indices, distances);
                    // The same estimate from the found photons.
                    float sum = 0.0f;
                    // The L2 adaptor reports squared distances, so the largest one is already the
                    // squared radius.
                    float r2 = 0.0f;
                    for (std::size_t j = 0; j < found; ++j) {
                        sum += cloud.photons[indices[j]].power[0];
                        r2 = std::max(r2, distances[j]);
                    }
                    // Total power over the area of the disc, pi * r2. For 50 photons of power 1
                    // and r2 = 0.01 this is about 1592.
                    pieceTotal += sum * 0.31830988618379f / r2;
                }
                return pieceTotal;
            });
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * estimateQueries);
}
BENCHMARK(BM_NanoflannKnn)->ArgsProduct({threadCounts()})->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

// 8 threads, each filing 10^4 cache boxes and asking at a point after each.
void BM_OctreeInsertQuery(benchmark::State& state) {
    constexpr int threads = 8;
    constexpr int perThread = 10000;
    for (auto _ : state) {
        // A new tree each round means that filing starts from an empty one; creating the tree and
        // the threads is part of the measured time.
        QxOctree tree(-1, -1, -1, 1, 1, 1);
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t) {
            // t is captured by value because the loop changes it while the workers run; the tree
            // is shared by reference on purpose.
            workers.emplace_back([&tree, t] {
                std::mt19937 random(static_cast<unsigned>(t));
                std::uniform_real_distribution<float> place(-1.0f, 1.0f);
                std::vector<int> found;
                std::int64_t seen = 0;
                for (int i = 0; i < perThread; ++i) {
                    const float x = place(random), y = place(random), z = place(random);
                    const float h = 0.02f;
                    // The box is 0.04 wide, given as maxima and then minima. The ids of different
                    // threads never collide: thread 2 at i = 5 files 20005.
                    tree.insert({x + h, y + h, z + h, x - h, y - h, z - h}, t * perThread + i);
                    seen += tree.queryPoint(place(random), place(random), place(random), found);
                }
                benchmark::DoNotOptimize(seen);
            });
        }
        // All workers must be joined before the iteration ends, since they use the tree, and
        // destroying a joinable std::thread terminates the program.
        for (std::thread& w : workers) {
            w.join();
        }
    }
    // The factor 2 counts the insertion and the query separately, 160,000 operations per round.
    state.SetItemsProcessed(state.iterations() * threads * perThread * 2);
}
BENCHMARK(BM_OctreeInsertQuery)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

KM_BENCHMARK_MAIN_WITH_BUSY_CORES();
