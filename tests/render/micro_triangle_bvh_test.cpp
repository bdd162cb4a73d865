// The four-wide triangle hierarchy against brute force: on random triangle
// soups (with degenerate, tiny and huge triangles, near the origin and far
// from it) its nearest hit must be the nearest of all triangles, and its
// occlusion query must find a hit exactly when one lies within the bound.

#include "geometry/QxRayTriangle.h"
#include "render/accel/QxMicroTriangleBvh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// Exact inside rule: no tolerance, so that a hit near an edge is not made
// up by the test itself.
bool bvhTestHit(const QxMicroTriangleBvh::Triangle& triangle, const Qx3DPoint& origin,
                const Qx3DPoint& direction, double& t) {
    const float* c = triangle.corners;
    const Qx3DPoint a(c[0], c[1], c[2]), b(c[3], c[4], c[5]), d(c[6], c[7], c[8]);
    double u = 0.0, v = 0.0;
    return intersectRayTriangle(a, b, d, direction, origin, t, u, v) && u >= 0.0 && v >= 0.0 &&
           u + v <= 1.0;
}

struct SoupCase {
    const char* name;
    double centre;   // the soup's centre on every axis
    double size;     // the soup's half extent
    double triangle; // a typical triangle's extent
};

void PrintTo(const SoupCase& c, std::ostream* os) {
    *os << c.name;
}

struct Soup {
    std::vector<QxMicroTriangleBvh::Triangle> triangles;
    QxMicroTriangleBvh bvh;
};

Soup bvhTestSoup(const SoupCase& c, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    Soup soup;
    auto point = [&](double spread) {
        return Qx3DPoint(unit(random), unit(random), unit(random)) * spread;
    };
    for (int i = 0; i < 3000; ++i) {
        const Qx3DPoint at(c.centre + c.size * unit(random), c.centre + c.size * unit(random),
                           c.centre + c.size * unit(random));
        Qx3DPoint p[3];
        switch (i % 6) {
        case 0: // tiny
            for (auto& q : p)
                q = at + point(c.triangle * 1e-4);
            break;
        case 1: // huge
            for (auto& q : p)
                q = at + point(c.size);
            break;
        case 2: // degenerate: collinear corners
            p[0] = at;
            p[1] = at + point(c.triangle);
            p[2] = p[0] + (p[1] - p[0]) * 0.5;
            break;
        case 3: // degenerate: one point
            p[0] = p[1] = p[2] = at;
            break;
        default:
            for (auto& q : p)
                q = at + point(c.triangle);
        }
        QxMicroTriangleBvh::Triangle t;
        for (int k = 0; k < 3; ++k) {
            t.corners[3 * k] = static_cast<float>(p[k].x);
            t.corners[3 * k + 1] = static_cast<float>(p[k].y);
            t.corners[3 * k + 2] = static_cast<float>(p[k].z);
        }
        t.payload = i;
        soup.triangles.push_back(t);
    }
    soup.bvh = QxMicroTriangleBvh(soup.triangles);
    return soup;
}

// Rays from inside and far outside, random, axis-parallel and aimed at
// corners (grazing edges shared by nothing but hitting their ends).
std::vector<std::pair<Qx3DPoint, Qx3DPoint>> bvhTestRays(const SoupCase& c, const Soup& soup,
                                                         unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::vector<std::pair<Qx3DPoint, Qx3DPoint>> rays;
    for (int i = 0; i < 1500; ++i) {
        const double reach = i % 3 == 0 ? 1.0 : i % 3 == 1 ? 4.0 : 1000.0;
        const Qx3DPoint origin(c.centre + reach * c.size * unit(random),
                               c.centre + reach * c.size * unit(random),
                               c.centre + reach * c.size * unit(random));
        Qx3DPoint direction;
        if (i % 5 == 0) {
            direction = Qx3DPoint(0, 0, 0);
            const int axis = i % 3;
            (axis == 0 ? direction.x : axis == 1 ? direction.y : direction.z) =
                unit(random) < 0.0 ? -1.0 : 1.0;
        } else if (i % 5 == 1) {
            const auto& t = soup.triangles[static_cast<std::size_t>(i) % soup.triangles.size()];
            const int k = i % 3;
            direction = Qx3DPoint(t.corners[3 * k], t.corners[3 * k + 1], t.corners[3 * k + 2]) -
                        origin;
        } else {
            direction = Qx3DPoint(unit(random), unit(random), unit(random));
        }
        // Directions of any length: the parameter is along the given vector.
        rays.emplace_back(origin, direction * (i % 2 == 0 ? 1.0 : 1e-3));
    }
    return rays;
}

class MicroTriangleBvhSoups : public ::testing::TestWithParam<SoupCase> {};

TEST_P(MicroTriangleBvhSoups, NearestHitIsTheBruteForceNearest) {
    const SoupCase& c = GetParam();
    const Soup soup = bvhTestSoup(c, 5u);
    ASSERT_EQ(soup.bvh.getTriangleCount(), soup.triangles.size());
    int hits = 0;
    for (const auto& [origin, direction] : bvhTestRays(c, soup, 9u)) {
        double expected = std::numeric_limits<double>::infinity();
        for (const auto& t : soup.triangles) {
            double d = 0.0;
            if (bvhTestHit(t, origin, direction, d) && d < expected)
                expected = d;
        }
        double best = std::numeric_limits<double>::infinity();
        soup.bvh.walk(origin, direction, best, [&](std::size_t i) {
            double d = 0.0;
            if (bvhTestHit(soup.bvh.getTriangle(i), origin, direction, d) && d < best)
                best = d;
        });
        EXPECT_EQ(best, expected) << origin.x << " " << origin.y << " " << origin.z << " / "
                                  << direction.x << " " << direction.y << " " << direction.z;
        hits += std::isfinite(expected) ? 1 : 0;
    }
    // The rays are no mere misses.
    EXPECT_GT(hits, 300);
}

TEST_P(MicroTriangleBvhSoups, OcclusionFindsAHitExactlyWhenOneIsWithinTheBound) {
    const SoupCase& c = GetParam();
    const Soup soup = bvhTestSoup(c, 6u);
    std::mt19937 random(3u);
    std::uniform_real_distribution<double> fraction(0.0, 1.5);
    int blocked = 0, free = 0;
    for (const auto& [origin, direction] : bvhTestRays(c, soup, 10u)) {
        double nearest = std::numeric_limits<double>::infinity();
        soup.bvh.walk(origin, direction, nearest, [&](std::size_t i) {
            double d = 0.0;
            if (bvhTestHit(soup.bvh.getTriangle(i), origin, direction, d) && d < nearest)
                nearest = d;
        });
        // A bound around the nearest hit, and exactly at it.
        const double far = 4.0 * c.size * 1000.0 * std::sqrt(3.0) / direction.length();
        for (const double bound :
             {std::isfinite(nearest) ? nearest * fraction(random) : far, nearest}) {
            if (!std::isfinite(bound))
                continue;
            int tested = 0;
            const bool found = soup.bvh.search(origin, direction, bound, [&](std::size_t i) {
                ++tested;
                double d = 0.0;
                return bvhTestHit(soup.bvh.getTriangle(i), origin, direction, d) && d <= bound;
            });
            EXPECT_EQ(found, nearest <= bound) << bound << " " << nearest;
            (found ? blocked : free) += 1;
        }
    }
    EXPECT_GT(blocked, 300);
    EXPECT_GT(free, 100);
}

INSTANTIATE_TEST_SUITE_P(
    Soups, MicroTriangleBvhSoups,
    ::testing::Values(SoupCase{"UnitNearOrigin", 0.0, 1.0, 0.1},
                      SoupCase{"SmallFarFromOrigin", 1000.0, 0.01, 0.002},
                      SoupCase{"Huge", -5e4, 1e5, 1e4},
                      SoupCase{"TinyTriangles", 0.5, 1.0, 0.005}),
    [](const ::testing::TestParamInfo<SoupCase>& info) { return std::string(info.param.name); });

} // namespace
