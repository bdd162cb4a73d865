// The eight-wide triangle hierarchy against brute force: on random triangle
// soups (with degenerate, tiny and huge triangles, near the origin and far
// from it) its nearest hit must be the nearest of all triangles, and its
// occlusion query must find a hit exactly when one lies within the bound.

#include "geometry/QxRayTriangle.h"
#include "render/accel/QxTriangleBvh.h"
#include "tests/render/micro_triangle_bvh_test_hit.h"
#include "render/primitives/QxTriangleMeshRayPrimitive.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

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
    std::vector<QxTriangleBvh::Triangle> triangles;
    QxTriangleBvh bvh;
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
        QxTriangleBvh::Triangle t;
        for (int k = 0; k < 3; ++k) {
            t.corners[3 * k] = static_cast<float>(p[k].x);
            t.corners[3 * k + 1] = static_cast<float>(p[k].y);
            t.corners[3 * k + 2] = static_cast<float>(p[k].z);
        }
        t.payload = i;
        soup.triangles.push_back(t);
    }
    soup.bvh = QxTriangleBvh(soup.triangles);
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

class TriangleBvhSoups : public ::testing::TestWithParam<SoupCase> {};

TEST_P(TriangleBvhSoups, NearestHitIsTheBruteForceNearest) {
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

TEST_P(TriangleBvhSoups, OcclusionFindsAHitExactlyWhenOneIsWithinTheBound) {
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

// The walks drop a triangle only where no owner's test hits it: every
// triangle that the exact test or the double test with the largest owner
// tolerance (on double corners that round to the stored floats) hits within
// the bound is handed out, for rays aimed just inside and just outside edges
// and corners, grazing rays and rays of any length.
TEST_P(TriangleBvhSoups, WalksHandOutEveryTriangleAnOwnerTestHits) {
    const SoupCase& c = GetParam();
    const Soup soup = bvhTestSoup(c, 12u);
    std::mt19937 random(21u);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    // Corners as an owner may hold them: within half a float step of the
    // stored ones.
    std::vector<std::array<Qx3DPoint, 3>> corners(soup.triangles.size());
    for (std::size_t i = 0; i < soup.triangles.size(); ++i) {
        for (int k = 0; k < 3; ++k) {
            double p[3];
            for (int j = 0; j < 3; ++j) {
                const float f = soup.triangles[i].corners[3 * k + j];
                const double step = static_cast<double>(std::nextafter(std::fabs(f), 1e38f)) -
                                    static_cast<double>(std::fabs(f));
                p[j] = static_cast<double>(f) + 0.49 * step * unit(random);
            }
            corners[i][static_cast<std::size_t>(k)] = Qx3DPoint(p[0], p[1], p[2]);
        }
    }
    int aimed = 0;
    for (int r = 0; r < 3000; ++r) {
        const auto& target = corners[static_cast<std::size_t>(r) % corners.size()];
        // Weights with one or two of them near zero (edges, corners), on
        // either side.
        double w[3] = {std::fabs(unit(random)), std::fabs(unit(random)), 0.0};
        const double near = 3e-4 * unit(random);
        w[r % 3] = near;
        if (r % 4 == 0)
            w[(r + 1) % 3] = 3e-4 * unit(random);
        const double rest = 1.0 - w[r % 3] - (r % 4 == 0 ? w[(r + 1) % 3] : 0.0);
        const double others = w[(r + 1) % 3] + w[(r + 2) % 3];
        if (r % 4 != 0 && others > 0.0) {
            w[(r + 1) % 3] *= rest / others;
            w[(r + 2) % 3] *= rest / others;
        } else if (r % 4 == 0) {
            w[(r + 2) % 3] = rest;
        }
        const Qx3DPoint aim = target[0] * w[0] + target[1] * w[1] + target[2] * w[2];
        const Qx3DPoint normal = Qx3DPoint::cross(target[1] - target[0], target[2] - target[0]);
        const double reach = (r % 3 == 0 ? 1.0 : r % 3 == 1 ? 10.0 : 1000.0) * c.size;
        Qx3DPoint origin = aim + Qx3DPoint(unit(random), unit(random), unit(random)) * reach;
        if (r % 5 == 0 && normal.length() > 0.0) {
            // Grazing: nearly in the plane.
            const Qx3DPoint n = normal.normalized();
            Qx3DPoint inPlane = origin - aim;
            inPlane = inPlane - n * Qx3DPoint::dot(inPlane, n);
            origin = aim + inPlane + n * (inPlane.length() * 1e-5 * unit(random));
        }
        const Qx3DPoint direction = (aim - origin) * (r % 2 == 0 ? 1.0 : 1e-3);
        const double bound = r % 3 == 2 ? 1e30 : (r % 2 == 0 ? 1.0 : 1e3) * (0.5 + unit(random));
        std::vector<char> visited(soup.triangles.size(), 0);
        soup.bvh.walk(origin, direction, bound, [&](std::size_t i) {
            ++visited[static_cast<std::size_t>(soup.bvh.getPayload(i))];
        });
        for (std::size_t i = 0; i < corners.size(); ++i) {
            double t = 0.0, u = 0.0, v = 0.0, weights[3];
            Qx3DPoint n;
            const bool owner = intersectRayTriangleWeights(corners[i].data(), origin, direction,
                                                           5e-5, t, weights, n) &&
                               t <= bound;
            const auto& f = soup.triangles[i].corners;
            const bool exact = intersectRayTriangle(Qx3DPoint(f[0], f[1], f[2]),
                                                    Qx3DPoint(f[3], f[4], f[5]),
                                                    Qx3DPoint(f[6], f[7], f[8]), direction, origin,
                                                    t, u, v) &&
                               u >= 0.0 && v >= 0.0 && u + v <= 1.0 && t <= bound;
            if (owner || exact) {
                EXPECT_EQ(visited[i], 1) << "ray " << r << " triangle " << i;
                aimed += i == static_cast<std::size_t>(r) % corners.size() ? 1 : 0;
            }
        }
    }
    // Many aimed rays hit their triangle (a third of the triangles are
    // degenerate, half the rays aim just outside).
    EXPECT_GT(aimed, 500);
}

INSTANTIATE_TEST_SUITE_P(
    Soups, TriangleBvhSoups,
    ::testing::Values(SoupCase{"UnitNearOrigin", 0.0, 1.0, 0.1},
                      SoupCase{"SmallFarFromOrigin", 1000.0, 0.01, 0.002},
                      SoupCase{"Huge", -5e4, 1e5, 1e4},
                      SoupCase{"TinyTriangles", 0.5, 1.0, 0.005}),
    [](const ::testing::TestParamInfo<SoupCase>& info) { return std::string(info.param.name); });

} // namespace
