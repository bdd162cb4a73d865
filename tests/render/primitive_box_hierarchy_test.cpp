// The render scene's hierarchy of primitive boxes: every box a ray meets is
// handed out once (none missed, with either box test of the walk), the
// ordered walk goes by box entry and then by descending index, boxes that
// float cannot hold go to every walk, and an occlusion walk ends at its
// first yes.

#include "render/accel/QxTriangleBvh.h"
#include "render/accel/QxPrimitiveBoxHierarchy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <vector>

namespace {

// The parameter at which the ray enters the box within [0, bound], or -1.
double boxEntry(const double box[6], const Qx3DPoint& o, const Qx3DPoint& d, double bound) {
    const double origin[3] = {o.x, o.y, o.z}, direction[3] = {d.x, d.y, d.z};
    double near = 0.0, far = bound;
    for (int k = 0; k < 3; ++k) {
        if (direction[k] == 0.0) {
            if (origin[k] < box[k + 3] || origin[k] > box[k])
                return -1.0;
            continue;
        }
        double t0 = (box[k + 3] - origin[k]) / direction[k];
        double t1 = (box[k] - origin[k]) / direction[k];
        if (t0 > t1)
            std::swap(t0, t1);
        near = std::max(near, t0);
        far = std::min(far, t1);
    }
    return near <= far ? near : -1.0;
}

std::vector<QxPrimitiveBoxHierarchy::Item> boxSoup(std::mt19937& random, int count) {
    std::uniform_real_distribution<double> at(-5.0, 5.0), size(0.0, 0.6);
    std::vector<QxPrimitiveBoxHierarchy::Item> items;
    for (int i = 0; i < count; ++i) {
        QxPrimitiveBoxHierarchy::Item item{};
        for (int k = 0; k < 3; ++k) {
            item.box[k + 3] = at(random);
            item.box[k] = item.box[k + 3] + (i % 7 == 0 ? 0.0 : size(random));
        }
        item.index = 3 * i + 1;
        items.push_back(item);
    }
    return items;
}

struct BoxRay {
    Qx3DPoint origin, direction;
};

std::vector<BoxRay> boxRays(std::mt19937& random, int count) {
    std::uniform_real_distribution<double> at(-7.0, 7.0), unit(-1.0, 1.0);
    std::vector<BoxRay> rays;
    for (int i = 0; i < count; ++i) {
        Qx3DPoint d(unit(random), unit(random), unit(random));
        // Some along an axis or a plane.
        if (i % 5 == 0)
            d.y = 0.0;
        if (i % 11 == 0)
            d.x = d.z = 0.0;
        if (d.length() == 0.0)
            d = Qx3DPoint(0, 0, 1);
        rays.push_back({Qx3DPoint(at(random), at(random), at(random)), d * 4.0});
    }
    return rays;
}

TEST(QxPrimitiveBoxHierarchy, EveryBoxARayMeetsIsHandedOutOnce) {
    std::mt19937 random(7u);
    const auto items = boxSoup(random, 3000);
    const QxPrimitiveBoxHierarchy boxes(items, 5e-5);
    ASSERT_EQ(boxes.getCount(), items.size());
    const bool saved = QxTriangleBvh::usesAvx2();
    for (const bool avx2 : {false, true}) {
        QxTriangleBvh::useAvx2(avx2);
        int met = 0;
        for (const BoxRay& ray : boxRays(random, 400)) {
            const double bound = 1.0;
            std::map<std::int32_t, int> handed;
            boxes.walk(ray.origin, ray.direction, bound,
                       [&](std::int32_t index) { ++handed[index]; });
            std::vector<std::pair<double, std::int32_t>> ordered;
            std::vector<QxTriangleBvh::OrderedHit> pending;
            EXPECT_TRUE(boxes.walkInOrder(ray.origin, ray.direction, bound, pending,
                                          [&](std::int32_t index) {
                                              ordered.push_back({0.0, index});
                                              return true;
                                          }));
            for (const auto& [index, times] : handed)
                EXPECT_EQ(times, 1) << index;
            EXPECT_EQ(ordered.size(), handed.size());
            for (const auto& item : items) {
                // Met well inside the box grown by the margin: never missed.
                double shrunk[6];
                for (int k = 0; k < 3; ++k) {
                    shrunk[k] = item.box[k] + 4e-5;
                    shrunk[k + 3] = item.box[k + 3] - 4e-5;
                }
                const double entry = boxEntry(shrunk, ray.origin, ray.direction, bound);
                if (entry >= 0.0) {
                    ++met;
                    EXPECT_EQ(handed.count(item.index), 1u) << item.index;
                }
                // Far from the grown box: never handed out.
                double wide[6];
                for (int k = 0; k < 3; ++k) {
                    wide[k] = item.box[k] + 1e-3;
                    wide[k + 3] = item.box[k + 3] - 1e-3;
                }
                if (boxEntry(wide, ray.origin, ray.direction, bound) < 0.0) {
                    EXPECT_EQ(handed.count(item.index), 0u) << item.index;
                }
            }
        }
        EXPECT_GT(met, 150);
    }
    QxTriangleBvh::useAvx2(saved);
}

TEST(QxPrimitiveBoxHierarchy, OrderedWalkGoesByBoxEntryThenDescendingIndex) {
    std::mt19937 random(9u);
    auto items = boxSoup(random, 1500);
    // Two more copies of some boxes: equal entries.
    for (std::size_t i = 0; i < 1500; i += 10) {
        for (int copy = 1; copy <= 2; ++copy) {
            QxPrimitiveBoxHierarchy::Item twin = items[i];
            twin.index = 10000 + 10 * static_cast<std::int32_t>(i) + copy;
            items.push_back(twin);
        }
    }
    std::sort(items.begin(), items.end(),
              [](const auto& a, const auto& b) { return a.index < b.index; });
    std::map<std::int32_t, const QxPrimitiveBoxHierarchy::Item*> byIndex;
    for (const auto& item : items)
        byIndex[item.index] = &item;
    const QxPrimitiveBoxHierarchy boxes(items, 0.0);
    int ties = 0;
    for (const BoxRay& ray : boxRays(random, 300)) {
        std::vector<std::pair<double, std::int32_t>> ordered;
        std::vector<QxTriangleBvh::OrderedHit> pending;
        boxes.walkInOrder(ray.origin, ray.direction, 1.0, pending, [&](std::int32_t index) {
            double box[6];
            std::copy(byIndex.at(index)->box, byIndex.at(index)->box + 6, box);
            // The hierarchy's boxes are the float ones, rounded outward.
            for (int k = 0; k < 3; ++k) {
                float high = static_cast<float>(box[k]), low = static_cast<float>(box[k + 3]);
                if (high < box[k])
                    high = std::nextafter(high, 1e30f);
                if (low > box[k + 3])
                    low = std::nextafter(low, -1e30f);
                box[k] = high;
                box[k + 3] = low;
            }
            ordered.push_back({boxEntry(box, ray.origin, ray.direction, 1.0), index});
            return true;
        });
        for (std::size_t i = 1; i < ordered.size(); ++i) {
            const auto& a = ordered[i - 1];
            const auto& b = ordered[i];
            const bool sameBox = std::equal(byIndex.at(a.second)->box, byIndex.at(a.second)->box + 6,
                                            byIndex.at(b.second)->box);
            if (sameBox) {
                ++ties;
                EXPECT_GT(a.second, b.second);
            } else {
                EXPECT_LE(a.first, b.first + 1e-6);
            }
        }
    }
    EXPECT_GT(ties, 20);
}

// Rays that only touch boxes (along a shared face, through an edge or a
// corner, starting or ending on a face) meet them: the walks' box tests
// keep every box a ray meets at all, not only those it meets inside.
TEST(QxPrimitiveBoxHierarchy, BoxesARayOnlyTouchesAreHandedOut) {
    // A lattice of unit cubes side by side, exact in float, without margin.
    std::vector<QxPrimitiveBoxHierarchy::Item> items;
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y)
            for (int z = 0; z < 5; ++z)
                items.push_back({{x + 1.0, y + 1.0, z + 1.0, double(x), double(y), double(z)},
                                 static_cast<std::int32_t>(items.size())});
    const QxPrimitiveBoxHierarchy boxes(items, 0.0);
    const std::vector<BoxRay> rays = {
        {{-1, 2, 3}, {8, 0, 0}},     // along the edge of four cubes
        {{2, -1, 2.5}, {0, 8, 0}},   // along a shared face
        {{0, 0, 0}, {1, 1, 1}},      // through the cubes' corners
        {{-1, -1, 3}, {7, 7, 0}},    // through edges, diagonally
        {{5, 2.5, 2.5}, {1, 0, 0}},  // starting on the lattice's last face
        {{-2, 2.5, 2.5}, {2, 0, 0}}, // ending on its first face
        {{5, 5, 5}, {-1, -1, -1}},   // starting on its far corner
        {{2.5, 6, 0}, {0, -1, 0}},   // along its bottom face, ending on it
        {{-3, 1, 5}, {3, 0, 0}},     // its top edge, ending at its corner
    };
    const bool saved = QxTriangleBvh::usesAvx2();
    for (const bool avx2 : {false, true}) {
        QxTriangleBvh::useAvx2(avx2);
        for (const BoxRay& ray : rays) {
            const double bound = 1.0;
            std::vector<std::int32_t> walked, ordered, searched;
            boxes.walk(ray.origin, ray.direction, bound,
                       [&](std::int32_t index) { walked.push_back(index); });
            std::vector<QxTriangleBvh::OrderedHit> pending;
            boxes.walkInOrder(ray.origin, ray.direction, bound, pending, [&](std::int32_t index) {
                ordered.push_back(index);
                return true;
            });
            boxes.search(ray.origin, ray.direction, bound, [&](std::int32_t index) {
                searched.push_back(index);
                return false;
            });
            int met = 0;
            for (const auto& item : items) {
                if (boxEntry(item.box, ray.origin, ray.direction, bound) < 0.0)
                    continue;
                ++met;
                const auto has = [&](const std::vector<std::int32_t>& list) {
                    return std::count(list.begin(), list.end(), item.index) == 1;
                };
                EXPECT_TRUE(has(walked)) << item.index << " avx2 " << avx2;
                EXPECT_TRUE(has(ordered)) << item.index << " avx2 " << avx2;
                EXPECT_TRUE(has(searched)) << item.index << " avx2 " << avx2;
            }
            EXPECT_GT(met, 0);
        }
    }
    QxTriangleBvh::useAvx2(saved);
}

TEST(QxPrimitiveBoxHierarchy, UnboundedBoxesGoToEveryWalkFirst) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<QxPrimitiveBoxHierarchy::Item> items = {
        {{1, 1, 1, 0, 0, 0}, 0},
        {{inf, inf, inf, -inf, -inf, -inf}, 1},
        {{1e39, 1, 1, 0, 0, 0}, 2},
        {{3, 1, 1, 2, 0, 0}, 3}};
    const QxPrimitiveBoxHierarchy boxes(items, 5e-5);
    EXPECT_EQ(boxes.getCount(), 4u);
    // Along +x through boxes 0 and 3.
    const Qx3DPoint origin(-1, 0.5, 0.5), direction(10, 0, 0);
    std::vector<std::int32_t> walked, ordered, searched;
    boxes.walk(origin, direction, 1.0, [&](std::int32_t i) { walked.push_back(i); });
    std::vector<QxTriangleBvh::OrderedHit> pending;
    boxes.walkInOrder(origin, direction, 1.0, pending, [&](std::int32_t i) {
        ordered.push_back(i);
        return true;
    });
    EXPECT_EQ(ordered, (std::vector<std::int32_t>{1, 2, 0, 3}));
    ASSERT_EQ(walked.size(), 4u);
    EXPECT_EQ(walked[0], 1);
    EXPECT_EQ(walked[1], 2);
    // Off every finite box, only the unbounded ones.
    walked.clear();
    boxes.walk({-1, 5, 5}, direction, 1.0, [&](std::int32_t i) { walked.push_back(i); });
    EXPECT_EQ(walked, (std::vector<std::int32_t>{1, 2}));
    // The occlusion walk ends at its first yes.
    EXPECT_TRUE(boxes.search(origin, direction, 1.0, [&](std::int32_t i) {
        searched.push_back(i);
        return i == 0;
    }));
    EXPECT_EQ(searched.back(), 0);
    searched.clear();
    EXPECT_FALSE(boxes.search(origin, direction, 1.0, [&](std::int32_t i) {
        searched.push_back(i);
        return false;
    }));
    EXPECT_EQ(searched.size(), 4u);
}

} // namespace
