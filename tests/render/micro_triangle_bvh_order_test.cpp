// The order in which the triangle hierarchy's walks open leaves, against a
// reference walk written from the nodes and the box test alone: the
// nearest-hit walk takes a node's children nearest first (the later slot on
// a tie, as when the origin lies inside several boxes), the occlusion walk a
// node's leaves before its inner children, each kind from the last slot
// down. Every triangle a walk hands out must come in the reference's order
// of leaves, and every triangle the ray truly meets must be handed out; on
// every box test the processor runs (SSE2, AVX2, AVX-512), and for the
// nearest walk with visitors told of leaves as without.

#include "geometry/QxRayTriangle.h"
#include "render/accel/QxTriangleBvh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <random>
#include <utility>
#include <vector>

namespace {

class OrderBoxTestChoice {
public:
    OrderBoxTestChoice()
        : saved(QxTriangleBvh::usesAvx2()), savedAvx512(QxTriangleBvh::usesAvx512()) {}
    ~OrderBoxTestChoice() {
        QxTriangleBvh::useAvx2(saved);
        QxTriangleBvh::useAvx512(savedAvx512);
    }
    OrderBoxTestChoice(const OrderBoxTestChoice&) = delete;
    OrderBoxTestChoice& operator=(const OrderBoxTestChoice&) = delete;

private:
    bool saved, savedAvx512;
};

// The walks' box tests: SSE2, AVX2, AVX-512.
constexpr int orderPaths[] = {0, 1, 2};
const char* const orderPathNames[] = {"SSE2", "AVX2", "AVX-512"};

// Makes the walks take path; false (and says so) for one the processor
// lacks.
bool orderUsePath(int path) {
    const bool supported = path == 0 || (path == 1 && QxTriangleBvh::avx2Supported()) ||
                           (path == 2 && QxTriangleBvh::avx512Supported());
    if (!supported) {
        std::printf("the %s walks are not run: this processor lacks %s\n", orderPathNames[path],
                    orderPathNames[path]);
        return false;
    }
    QxTriangleBvh::useAvx2(path > 0);
    QxTriangleBvh::useAvx512(path > 1);
    return true;
}

// Random triangles in [-1, 1]^3, some of them in clusters of boxes that
// share corners (children with equal entries).
QxTriangleBvh orderSoup() {
    std::mt19937 random(41u);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::vector<QxTriangleBvh::Triangle> triangles;
    for (int i = 0; i < 6000; ++i) {
        QxTriangleBvh::Triangle t;
        float centre[3];
        for (float& c : centre)
            c = static_cast<float>(unit(random));
        for (int k = 0; k < 9; ++k)
            t.corners[k] = centre[k % 3] + static_cast<float>(0.06 * unit(random));
        t.payload = static_cast<std::int32_t>(i);
        triangles.push_back(t);
    }
    return QxTriangleBvh(triangles);
}

enum class Order { nearestFirst, leavesFirst };

// The triangles of the leaves the walk opens, in the order it opens them,
// for a bound the visitor leaves alone.
std::vector<std::size_t> referenceTriangles(const QxTriangleBvh& bvh, const Qx3DPoint& origin,
                                            const Qx3DPoint& direction, float bound, Order order) {
    std::vector<std::size_t> out;
    const QxTriangleBvh::Ray ray = QxTriangleBvh::prepare(origin, direction);
    if (!ray.valid)
        return out;
    // The nearest child is taken at once; only those that wait on the
    // stack are checked against the bound again.
    struct Child {
        std::uint32_t child, count;
        float entry;
        bool waited;
    };
    std::vector<Child> stack{{0u, 0u, 0.0f, false}};
    while (!stack.empty()) {
        const Child e = stack.back();
        stack.pop_back();
        if (order == Order::nearestFirst && e.waited && !(e.entry <= bound))
            continue;
        if (e.count != 0) {
            for (std::uint32_t i = e.child; i < e.child + e.count; ++i)
                if (bvh.holds(i))
                    out.push_back(i);
            continue;
        }
        const QxTriangleBvh::Node& node = bvh.getNodes()[e.child];
        float entry[QxTriangleBvh::width];
        const int mask = QxTriangleBvh::meet(node, ray, bound, entry);
        std::vector<Child> met;
        for (int slot = 0; slot < QxTriangleBvh::width; ++slot)
            if ((mask >> slot & 1) != 0)
                met.push_back({node.child[slot], node.count[slot], entry[slot], true});
        // Pushed so that the one taken first is last.
        if (order == Order::nearestFirst)
            std::stable_sort(met.begin(), met.end(),
                             [](const Child& a, const Child& b) { return a.entry > b.entry; });
        else
            std::stable_partition(met.begin(), met.end(),
                                  [](const Child& c) { return c.count == 0; });
        if (!met.empty())
            met.back().waited = false;
        stack.insert(stack.end(), met.begin(), met.end());
    }
    return out;
}

bool orderHit(const QxTriangleBvh& bvh, std::size_t i, const Qx3DPoint& origin,
              const Qx3DPoint& direction, double bound) {
    Qx3DPoint c[3];
    bvh.getCorners(i, c);
    double t = 0.0, u = 0.0, v = 0.0;
    return intersectRayTriangle(c[0], c[1], c[2], direction, origin, t, u, v) && u >= 0.0 &&
           v >= 0.0 && u + v <= 1.0 && t >= 0.0 && t <= bound;
}

// walked is in the order of reference, and holds every triangle of
// reference that the ray meets within the bound; counts those.
void expectInOrder(const QxTriangleBvh& bvh, const std::vector<std::size_t>& walked,
                   const std::vector<std::size_t>& reference, const Qx3DPoint& origin,
                   const Qx3DPoint& direction, double bound, int& met) {
    std::size_t at = 0;
    for (const std::size_t i : walked) {
        while (at < reference.size() && reference[at] != i) {
            EXPECT_FALSE(orderHit(bvh, reference[at], origin, direction, bound))
                << "triangle " << reference[at] << " met but not handed out";
            ++at;
        }
        ASSERT_LT(at, reference.size()) << "triangle " << i << " out of order";
        ++at;
        met += orderHit(bvh, i, origin, direction, bound) ? 1 : 0;
    }
    for (; at < reference.size(); ++at)
        EXPECT_FALSE(orderHit(bvh, reference[at], origin, direction, bound))
            << "triangle " << reference[at] << " met but not handed out";
}

// Ray r of a walk test: its origin drawn within `reach` of the centre on
// each axis, its direction drawn too, or along an axis for every fifth.
std::pair<Qx3DPoint, Qx3DPoint> orderRay(std::mt19937& random, int r, double reach) {
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    const Qx3DPoint origin(reach * unit(random), reach * unit(random), reach * unit(random));
    Qx3DPoint direction(unit(random), unit(random), unit(random));
    if (r % 5 == 0)
        direction = Qx3DPoint(r % 15 == 0 ? 1.0 : 0.0, r % 15 == 5 ? -1.0 : 0.0,
                              r % 15 == 10 ? 1.0 : 0.0);
    return {origin, direction};
}

TEST(TriangleBvhOrder, WalksOpenLeavesInTheOrderOfTheirRule) {
    const OrderBoxTestChoice restore;
    const QxTriangleBvh bvh = orderSoup();
    // A float bound, so that the walks' bound is the reference's.
    const double bound = 4.0;
    int met = 0, inside = 0;
    for (const int path : orderPaths) {
        if (!orderUsePath(path))
            continue;
        std::mt19937 random(43u);
        for (int r = 0; r < 1500; ++r) {
            // Inside the soup (the origin in several boxes at once) and
            // outside it.
            const double reach = r % 3 == 0 ? 2.5 : 0.9;
            const auto [origin, direction] = orderRay(random, r, reach);
            std::vector<std::size_t> nearest, blocking;
            bvh.walk(origin, direction, bound, [&](std::size_t i) { nearest.push_back(i); });
            bvh.search(origin, direction, bound, [&](std::size_t i) {
                blocking.push_back(i);
                return false;
            });
            expectInOrder(bvh, nearest,
                          referenceTriangles(bvh, origin, direction, static_cast<float>(bound),
                                             Order::nearestFirst),
                          origin, direction, bound, met);
            expectInOrder(bvh, blocking,
                          referenceTriangles(bvh, origin, direction, static_cast<float>(bound),
                                             Order::leavesFirst),
                          origin, direction, bound, met);
            inside += reach < 1.0 && !nearest.empty() ? 1 : 0;
            if (HasFatalFailure())
                return;
        }
    }
    // The rays met the soup, many from inside it.
    EXPECT_GT(met, 1000);
    EXPECT_GT(inside, 500);
}

// 400 large triangles with corners drawn from `random` in [-1, 1]^3,
// payloads their numbers.
QxTriangleBvh crowdedTriangles(std::mt19937& random) {
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::vector<QxTriangleBvh::Triangle> triangles;
    for (int i = 0; i < 400; ++i) {
        QxTriangleBvh::Triangle t;
        for (int k = 0; k < 9; ++k)
            t.corners[k] = static_cast<float>(unit(random));
        t.payload = static_cast<std::int32_t>(i);
        triangles.push_back(t);
    }
    return QxTriangleBvh(triangles);
}

// Large triangles crowded together, so that rays from inside meet most
// boxes at their origin (children with equal entries, in nodes of any
// number of children met) and cross most triangles (which the filter
// keeps): the nearest walk opens them in the order of its rule, equal
// entries by slot.
TEST(TriangleBvhOrder, WalksOpenChildrenWithEqualEntriesInTheOrderOfTheirRule) {
    const OrderBoxTestChoice restore;
    std::mt19937 random(53u);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    const QxTriangleBvh bvh = crowdedTriangles(random);
    const double bound = 4.0;
    int met = 0;
    for (const int path : orderPaths) {
        if (!orderUsePath(path))
            continue;
        for (int r = 0; r < 600; ++r) {
            const Qx3DPoint origin(0.3 * unit(random), 0.3 * unit(random), 0.3 * unit(random));
            const Qx3DPoint direction(unit(random), unit(random), unit(random));
            std::vector<std::size_t> nearest;
            bvh.walk(origin, direction, bound, [&](std::size_t i) { nearest.push_back(i); });
            expectInOrder(bvh, nearest,
                          referenceTriangles(bvh, origin, direction, static_cast<float>(bound),
                                             Order::nearestFirst),
                          origin, direction, bound, met);
            if (HasFatalFailure())
                return;
        }
    }
    EXPECT_GT(met, 10000);
}

// The walk in order of t on a tree deep enough for long stacks: every
// crossing handed out, in the order sorting them all gives (t, then
// payload), whether the taker goes on to the end or stops at the first or
// third crossing as an opaque or a partly clear blocker makes the tracer
// stop; on both box tests.
TEST(TriangleBvhOrder, OrderedWalkHandsOutEveryCrossingAsSortingThemGives) {
    const OrderBoxTestChoice restore;
    const QxTriangleBvh bvh = orderSoup();
    const double bound = 1.0;
    int crossed = 0, long_ = 0;
    for (const int path : orderPaths) {
        if (!orderUsePath(path))
            continue;
        std::mt19937 random(47u);
        std::uniform_real_distribution<double> unit(-1.0, 1.0);
        std::vector<QxTriangleBvh::OrderedHit> pending;
        for (int r = 0; r < 1200; ++r) {
            // Segments from inside and outside the soup, across it and
            // towards a far light; every fifth along an axis.
            const double reach = r % 3 == 0 ? 2.5 : 0.9;
            const Qx3DPoint origin(reach * unit(random), reach * unit(random),
                                   reach * unit(random));
            Qx3DPoint segment(3.0 * unit(random), 3.0 * unit(random), 3.0 * unit(random));
            if (r % 5 == 0)
                segment = Qx3DPoint(r % 15 == 0 ? 4.0 : 0.0, r % 15 == 5 ? -4.0 : 0.0,
                                    r % 15 == 10 ? 4.0 : 0.0);
            const auto hit = [&](std::size_t i, double& t) {
                Qx3DPoint c[3];
                bvh.getCorners(i, c);
                double u = 0.0, v = 0.0;
                return intersectRayTriangle(c[0], c[1], c[2], segment, origin, t, u, v) &&
                       u >= 0.0 && v >= 0.0 && u + v <= 1.0 && t >= 0.0 && t <= bound;
            };
            std::vector<QxTriangleBvh::OrderedHit> all;
            for (std::size_t i = 0; i < bvh.getSlotCount(); ++i) {
                double t = 0.0;
                if (bvh.holds(i) && hit(i, t))
                    all.emplace_back(t, bvh.getPayload(i));
            }
            std::sort(all.begin(), all.end());
            crossed += all.empty() ? 0 : 1;
            long_ += all.size() >= 4 ? 1 : 0;
            for (const std::size_t stop : {std::size_t{1}, std::size_t{3}, all.size() + 1}) {
                std::vector<QxTriangleBvh::OrderedHit> taken;
                const bool whole = bvh.walkInOrder(origin, segment, bound, pending, hit,
                                                   [&](double t, std::int32_t payload) {
                                                       taken.emplace_back(t, payload);
                                                       return taken.size() < stop;
                                                   });
                const std::size_t expected = std::min(stop, all.size());
                EXPECT_EQ(whole, all.size() < stop)
                    << "ray " << r << " path " << orderPathNames[path];
                ASSERT_EQ(taken.size(), expected)
                    << "ray " << r << " path " << orderPathNames[path];
                EXPECT_TRUE(std::equal(taken.begin(), taken.end(), all.begin()))
                    << "ray " << r << " stop " << stop << " path " << orderPathNames[path];
            }
        }
    }
    // Many segments cross the soup, some of them four triangles or more.
    EXPECT_GT(crossed, 600);
    EXPECT_GT(long_, 20);
}

// A nearest-hit visitor told of the leaves about to be opened, as the
// scene's are: Loads says whether its touchLeaf returns true (it has loaded
// the leaf itself) or nothing.
template <bool Loads>
struct OrderTouchingVisit {
    std::vector<std::size_t>& out;
    int& told;
    auto touchLeaf(std::uint32_t, std::uint32_t) {
        ++told;
        if constexpr (Loads)
            return true;
    }
    void operator()(std::size_t i) { out.push_back(i); }
};

// The nearest walk with a visitor told of leaves opens them in the order of
// its rule too (nearest first, equal entries by slot), whichever kind of
// touchLeaf it has: on the soup's rays and on crowded boxes met at the
// origin.
TEST(TriangleBvhOrder, WalksTellingLeavesOpenThemInTheOrderOfTheirRule) {
    const OrderBoxTestChoice restore;
    const QxTriangleBvh soup = orderSoup();
    std::mt19937 crowdRandom(59u);
    const QxTriangleBvh crowd = crowdedTriangles(crowdRandom);
    const double bound = 4.0;
    int met = 0, told = 0;
    for (const int path : orderPaths) {
        if (!orderUsePath(path))
            continue;
        std::mt19937 random(61u);
        for (int r = 0; r < 1200; ++r) {
            const bool crowded = r % 2 == 1;
            const QxTriangleBvh& bvh = crowded ? crowd : soup;
            const auto [origin, direction] =
                orderRay(random, r, crowded ? 0.3 : r % 3 == 0 ? 2.5 : 0.9);
            const std::vector<std::size_t> reference = referenceTriangles(
                bvh, origin, direction, static_cast<float>(bound), Order::nearestFirst);
            std::vector<std::size_t> plain, loading;
            bvh.walk(origin, direction, bound, OrderTouchingVisit<false>{plain, told});
            bvh.walk(origin, direction, bound, OrderTouchingVisit<true>{loading, told});
            expectInOrder(bvh, plain, reference, origin, direction, bound, met);
            expectInOrder(bvh, loading, reference, origin, direction, bound, met);
            if (HasFatalFailure())
                return;
        }
    }
    EXPECT_GT(met, 10000);
    EXPECT_GT(told, 10000);
}

} // namespace
