// The photon map: the left-balanced kd-tree, its parallel balance, the
// k-nearest search and the irradiance estimate.

#include "geometry/QxParallelTeam.h"
#include "render/engine/QxPhotonMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

namespace {

// The power is the same in the three channels. The default direction points down, so against the
// normal (0, 0, 1) used in these tests the photon arrives from above.
QxPhoton photonMapTestPhoton(float x, float y, float z, float power = 1.0f,
                             const Qx3DPoint& direction = {0, 0, -1}) {
    QxPhoton p;
    p.position[0] = x;
    p.position[1] = y;
    p.position[2] = z;
    p.power[0] = p.power[1] = p.power[2] = power;
    p.direction[0] = static_cast<float>(direction.x);
    p.direction[1] = static_cast<float>(direction.y);
    p.direction[2] = static_cast<float>(direction.z);
    return p;
}

// Balances on a team of the given size.
void photonMapTestBalance(QxPhotonMap& map, int threads) {
    // The limit holds as long as this object lives, so it needs a name to last until balance() has
    // returned.
    const QxParallelTeam::ScopedLimit limit(threads);
    map.balance();
}

std::vector<QxPhoton> photonMapTestRandom(int count, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> place(-10.0f, 10.0f);
    std::vector<QxPhoton> photons;
    for (int i = 0; i < count; ++i) {
        // The index serves as the power, which gives each photon a mark of its own to be
        // recognised by after balancing. The z range is half as wide as the others, -5 to 5.
        photons.push_back(photonMapTestPhoton(place(random), place(random), 0.5f * place(random),
                                              static_cast<float>(i)));
    }
    return photons;
}

void photonMapTestFill(QxPhotonMap& map, const std::vector<QxPhoton>& photons) {
    // addPhotons gets a copy, so the caller can go on using its photons as a reference.
    QxPhotonList list(photons.begin(), photons.end());
    map.addPhotons(list);
}

// Every photon of the subtree below node a lies on its side of each split above.
void photonMapTestCheckSubtree(const QxPhotonMap& map, std::int64_t a, int& failures) {
    const std::int64_t count = map.getCount();
    // Photons are stored from index 1, with the children of a at 2a and 2a + 1. Nodes past the
    // last internal one have no children and so nothing to check.
    if (a > map.getLastInternalNode()) {
        return;
    }
    const QxPhoton& split = map.getPhoton(a);
    const int axis = split.axis;
    // Walks the whole left subtree with its own stack, not just the direct child, because a photon
    // deep down must still respect this split. Indices above count are empty places and are
    // skipped.
    std::vector<std::int64_t> work{2 * a};
    while (!work.empty()) {
        const std::int64_t b = work.back();
        work.pop_back();
        if (b > count) {
            continue;
        }
        // The comparison is strict, here and on the right side, because photons with the same
        // coordinate as the split may lie on either side.
        failures += map.getPhoton(b).position[axis] > split.position[axis] ? 1 : 0;
        work.push_back(2 * b);
        work.push_back(2 * b + 1);
    }
    work = {2 * a + 1};
    while (!work.empty()) {
        const std::int64_t b = work.back();
        work.pop_back();
        if (b > count) {
            continue;
        }
        failures += map.getPhoton(b).position[axis] < split.position[axis] ? 1 : 0;
        work.push_back(2 * b);
        work.push_back(2 * b + 1);
    }
    photonMapTestCheckSubtree(map, 2 * a, failures);
    photonMapTestCheckSubtree(map, 2 * a + 1, failures);
}

} // namespace

// With a single photon there is nothing to split, so balance() leaves the map unbalanced with no
// internal node. The search still has to work in that state.
TEST(QxPhotonMap, OneStoredPhotonIsNotBalancedAndGivesBlack) {
    QxPhotonMap map(4);
    map.setMaximumRadius(1.0f);
    photonMapTestFill(map, {photonMapTestPhoton(0.5f, 0, 0)});
    map.balance();
    EXPECT_FALSE(map.isBalanced());
    EXPECT_EQ(map.getLastInternalNode(), 0);
    std::vector<QxPhotonCandidate> found;
    const float near[3] = {0, 0, 0};
    const float far[3] = {2, 0, 0};
    // The photon is 0.5 from the first point and 1.5 from the second, with a search radius of 1.
    // The empty result of the second search shows that found is replaced, not extended.
    map.findNearest(50, near, found);
    EXPECT_EQ(found.size(), 1u);
    map.findNearest(50, far, found);
    EXPECT_TRUE(found.empty());
    // The 9s make sure that black is written and not merely left over.
    float rgb[3] = {9, 9, 9};
    map.estimateIrradiance(50, {0, 0, 0}, {0, 0, 1}, rgb);
    EXPECT_EQ((std::vector<float>(rgb, rgb + 3)), (std::vector<float>{0, 0, 0}));
}

TEST(QxPhotonMap, EmptyMapGivesBlack) {
    QxPhotonMap map(0);
    map.setMaximumRadius(1.0f);
    map.balance();
    float rgb[3] = {9, 9, 9};
    map.estimateIrradiance(50, {0, 0, 0}, {0, 0, 1}, rgb);
    EXPECT_EQ((std::vector<float>(rgb, rgb + 3)), (std::vector<float>{0, 0, 0}));
}

TEST(QxPhotonMap, EstimateFromTheCandidatesWithinTheRadius) {
    // Eight photons within the radius 1 of the origin (one exactly on it),
    // one arriving along the surface, and photons outside the radius.
    struct Case {
        const char* what;
        int extraSideways; // photons perpendicular to the normal, inside
        int inside;        // photons arriving from above, inside
        float expectedSum;
    };
    const Case cases[] = {
        {"eight facing, largest distance 0.7", 0, 8, 8.0f},
        {"seven facing and one sideways", 1, 7, 7.0f},
        {"seven: too few", 0, 7, 0.0f},
    };
    // Distance of the farthest of eight photons placed at 0, 0.1 and so on up to 0.7.
    const float far = 0.1f * 7.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<QxPhoton> photons;
        for (int i = 0; i < c.inside; ++i) {
            photons.push_back(photonMapTestPhoton(0.1f * static_cast<float>(i), 0, 0));
        }
        for (int i = 0; i < c.extraSideways; ++i) {
            // Lies at 0.7 like the eighth photon it replaces. It counts towards the eight photons
            // an estimate needs and sets the radius, but adds no power, since it travels at a
            // right angle to the normal.
            photons.push_back(photonMapTestPhoton(0, far, 0, 1.0f, {1, 0, 0}));
        }
        for (int i = 0; i < 5; ++i) {
            // These are at least 2 away from the origin, outside the search radius, and must not
            // affect the estimate.
            photons.push_back(photonMapTestPhoton(2.0f + static_cast<float>(i), 1, 0));
        }
        QxPhotonMap map(64);
        map.setMaximumRadius(1.0f);
        photonMapTestFill(map, photons);
        map.balance();
        float rgb[3];
        map.estimateIrradiance(50, {0, 0, 0}, {0, 0, 1}, rgb);
        // The power sum divided by pi times the squared radius. Eight photons give 8 * 0.3183 /
        // 0.49 = 5.197, seven give 4.547. The radius is that of the farthest candidate, not the
        // maximum of 1.
        const float expected = c.expectedSum * (0.31830988618379f / (far * far));
        for (float channel : rgb) {
            EXPECT_FLOAT_EQ(channel, expected);
        }
    }
}

TEST(QxPhotonMap, FullHeapTakesItsTopAsTheRadius) {
    // k = 8 of twenty photons: the eight nearest, r2 their largest distance.
    std::vector<QxPhoton> photons;
    for (int i = 0; i < 20; ++i) {
        photons.push_back(photonMapTestPhoton(0.05f * static_cast<float>(i), 0, 0));
    }
    QxPhotonMap map(32);
    map.setMaximumRadius(5.0f);
    photonMapTestFill(map, photons);
    map.balance();
    float rgb[3];
    map.estimateIrradiance(8, {0, 0, 0}, {0, 0, 1}, rgb);
    // The eight nearest lie at 0 to 0.35, so r * r is 0.1225 and the estimate about 20.79. The
    // search radius of 5 has no part in it.
    const float r = 0.05f * 7.0f;
    EXPECT_FLOAT_EQ(rgb[0], 8.0f * 0.31830988618379f / (r * r));
}

TEST(QxPhotonMap, SmallMapsBalanceAroundTheLeftBalancedMedian) {
    for (const int threads : {1, 2}) {
        SCOPED_TRACE(threads);
        // The tree fills from the left, so of two photons the larger becomes the root and the
        // smaller its left child. Three photons give the middle one as the root with a child on
        // each side.
        QxPhotonMap two(2);
        photonMapTestFill(two, {photonMapTestPhoton(1, 0, 0), photonMapTestPhoton(0, 0, 0)});
        photonMapTestBalance(two, threads);
        EXPECT_EQ(two.getPhoton(1).position[0], 1.0f); // the root is position 2
        EXPECT_EQ(two.getPhoton(2).position[0], 0.0f); // left: src[1]
        EXPECT_EQ(two.getLastInternalNode(), 1);       // the root has a left child

        QxPhotonMap three(3);
        photonMapTestFill(three, {photonMapTestPhoton(2, 0, 0), photonMapTestPhoton(0, 0, 0),
                                  photonMapTestPhoton(1, 0, 0)});
        photonMapTestBalance(three, threads);
        EXPECT_EQ(three.getPhoton(1).position[0], 1.0f); // m = 2
        EXPECT_EQ(three.getPhoton(2).position[0], 0.0f); // src[1]
        EXPECT_EQ(three.getPhoton(3).position[0], 2.0f); // src[3]
        EXPECT_EQ(three.getLastInternalNode(), 1);
    }
}

TEST(QxPhotonMap, RandomPhotonsSearchLikeBruteForceAndSplitCleanly) {
    const std::vector<QxPhoton> photons = photonMapTestRandom(10000, 11);
    QxPhotonMap map(10000);
    map.setMaximumRadius(3.0f);
    photonMapTestFill(map, photons);
    map.balance();
    ASSERT_TRUE(map.isBalanced());
    int failures = 0;
    photonMapTestCheckSubtree(map, 1, failures);
    EXPECT_EQ(failures, 0);

    std::mt19937 random(5);
    // The query points reach 1 beyond the photons in x and y and 0.5 in z, so some searches see
    // the rim of the cloud, where fewer photons are in reach.
    std::uniform_real_distribution<float> place(-11.0f, 11.0f);
    std::vector<QxPhotonCandidate> found;
    for (int query = 0; query < 200; ++query) {
        const float p[3] = {place(random), place(random), place(random) * 0.5f};
        map.findNearest(50, p, found);
        std::vector<float> brute;
        for (const QxPhoton& q : photons) {
            // The distances are compared exactly below, so they are computed in single precision
            // and summed in the order x, y, z.
            const float dx = p[0] - q.position[0];
            const float dy = p[1] - q.position[1];
            const float dz = p[2] - q.position[2];
            const float s = dx * dx + dy * dy + dz * dz;
            // Squared search radius of 3; a photon exactly at that distance does not count.
            if (s < 9.0f) {
                brute.push_back(s);
            }
        }
        std::sort(brute.begin(), brute.end());
        // Takes the smaller of the two sizes, so the list is cut to 50 but never filled up with
        // zeros.
        brute.resize(std::min<std::size_t>(brute.size(), 50));
        std::vector<float> mine;
        for (const QxPhotonCandidate& c : found) {
            mine.push_back(c.distanceSquared);
            // The candidate's index names a photon at that distance.
            const QxPhoton& q = map.getPhoton(c.index);
            const float dx = p[0] - q.position[0];
            const float dy = p[1] - q.position[1];
            const float dz = p[2] - q.position[2];
            EXPECT_EQ(dx * dx + dy * dy + dz * dz, c.distanceSquared);
        }
        // The candidates come in no promised order, so they are sorted before the comparison.
        std::sort(mine.begin(), mine.end());
        EXPECT_EQ(mine, brute);
    }
}

TEST(QxPhotonMap, BalanceOnOneAndTwoThreadsGivesIdenticalArrays) {
    const std::vector<QxPhoton> photons = photonMapTestRandom(5000, 3);
    QxPhotonMap one(5000);
    QxPhotonMap two(5000);
    photonMapTestFill(one, photons);
    photonMapTestFill(two, photons);
    photonMapTestBalance(one, 1);
    photonMapTestBalance(two, 2);
    ASSERT_EQ(one.getCount(), two.getCount());
    // The whole array is compared place by place, because the same photons in another valid
    // arrangement would not be enough.
    for (std::int64_t i = 1; i <= one.getCount(); ++i) {
        const QxPhoton& a = one.getPhoton(i);
        const QxPhoton& b = two.getPhoton(i);
        ASSERT_EQ(std::vector<float>(a.position, a.position + 3),
                  std::vector<float>(b.position, b.position + 3))
            << i;
        // The power is the photon's number in the random list, so this tells apart even photons at
        // equal positions.
        ASSERT_EQ(a.power[0], b.power[0]) << i;
        ASSERT_EQ(a.axis, b.axis) << i;
    }
}

TEST(QxPhotonMap, ConcurrentAddsKeepEveryPhotonAndScalingTouchesOnlyTheEarlierOnes) {
    // Room for 16 photons at first, while 400 are added, so the map has to grow while several
    // threads add to it.
    QxPhotonMap map(16);
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&map, t] {
            QxPhotonList list;
            for (int i = 0; i < 100; ++i) {
                list.push_back(
                    photonMapTestPhoton(static_cast<float>(t), static_cast<float>(i), 0, 2.0f));
            }
            map.addPhotons(list);
        });
    }
    for (std::thread& w : workers) {
        w.join();
    }
    ASSERT_EQ(map.getCount(), 400);
    // The box lists upper bounds before lower ones: entry 0 is the largest x, from thread 3, and
    // entry 4 the smallest y.
    EXPECT_EQ(map.getBox()[0], 3.0f);
    EXPECT_EQ(map.getBox()[4], 0.0f);
    map.scalePower(0.5f);
    photonMapTestFill(map, {photonMapTestPhoton(0, 0, 0, 2.0f)});
    // Applies to what was added since the last scaling. The first 400 went from 2 to 1 and stay
    // there; the new photon goes from 2 to 0.5.
    map.scalePower(0.25f);
    // The threads may have added their lists in any order, which does not matter here because the
    // 400 photons share one power.
    for (std::int64_t i = 1; i <= 400; ++i) {
        ASSERT_EQ(map.getPhoton(i).power[0], 1.0f) << i;
    }
    EXPECT_EQ(map.getPhoton(401).power[0], 0.5f);
}

TEST(QxPhotonMap, CapacityBeyondTheIndexRangeIsRefused) {
    EXPECT_THROW(QxPhotonMap(QxPhotonMap::maximumCount + 1), std::bad_alloc);
}

// Ten photons at distance 0 would give a radius of 0 and a division by it. The estimate therefore
// uses a smallest radius, the larger of a share of the search radius and a share of the box. In
// the first case it is 0.02, which gives about 7958.
TEST(QxPhotonMap, PhotonsOnThePointGiveAFiniteEstimate) {
    struct Case {
        const char* what;
        float maximumRadius;
        float spread;    // the other photons lie on a line this long
        float expected;  // irradiance of the ten photons on the point
    };
    const float onePi = 0.31830988618379f;
    const Case cases[] = {
        // A hundredth of the search radius: 0.02.
        {"radius 2", 2.0f, 0.0f, 10.0f * onePi / (0.02f * 0.02f)},
        // A tiny search radius in a large map: a millionth of the box's
        // diagonal (1000 long).
        {"box", 1e-6f, 1000.0f, 10.0f * onePi / (1e-3f * 1e-3f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<QxPhoton> photons(10, photonMapTestPhoton(0, 0, 0));
        if (c.spread > 0.0f) {
            // Stretches the box to a length of 1000 but lies far outside the search radius, so it
            // adds no power. A hundredth of the search radius would be 1e-8; the box's share,
            // 1e-3, is larger and decides.
            photons.push_back(photonMapTestPhoton(c.spread, 0, 0));
        }
        QxPhotonMap map(16);
        map.setMaximumRadius(c.maximumRadius);
        photonMapTestFill(map, photons);
        map.balance();
        float rgb[3];
        map.estimateIrradiance(10, {0, 0, 0}, {0, 0, 1}, rgb);
        for (float channel : rgb) {
            EXPECT_TRUE(std::isfinite(channel));
            // The tolerance is relative, since the two expected values are about 8e3 and 3.2e6.
            EXPECT_NEAR(channel, c.expected, 1e-3f * c.expected);
        }
    }
}
