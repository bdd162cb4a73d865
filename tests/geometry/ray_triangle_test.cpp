#include "geometry/QxRayTriangle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const Qx3DPoint kA(0, 0, 0);
const Qx3DPoint kB(1, 0, 0);
const Qx3DPoint kC(0, 1, 0);

struct RayCase {
    const char* name;
    Qx3DPoint origin;
    Qx3DPoint direction;
    bool hit;
    double t, u, v;
};

void PrintTo(const RayCase& c, std::ostream* os) {
    *os << c.name;
}

class RayTriangleCases : public ::testing::TestWithParam<RayCase> {};

TEST_P(RayTriangleCases, HitParametersAndBarycentrics) {
    const RayCase& c = GetParam();
    double t = -99, u = -99, v = -99;
    EXPECT_EQ(intersectRayTriangle(kA, kB, kC, c.direction, c.origin, t, u, v), c.hit);
    EXPECT_NEAR(t, c.t, 1e-12);
    if (c.hit) {
        EXPECT_NEAR(u, c.u, 1e-12);
        EXPECT_NEAR(v, c.v, 1e-12);
        // The defining identity O + tD = A + u(B - A) + v(C - A).
        const Qx3DPoint lhs = c.origin + t * c.direction;
        const Qx3DPoint rhs = kA + u * (kB - kA) + v * (kC - kA);
        EXPECT_NEAR((lhs - rhs).length(), 0.0, 1e-12);
    } else {
        EXPECT_EQ(u, -99); // the barycentrics are not written on a miss
        EXPECT_EQ(v, -99);
    }
}

INSTANTIATE_TEST_SUITE_P(
    RayTriangle, RayTriangleCases,
    ::testing::Values(
        RayCase{"UnitDown", {0.2, 0.3, 5}, {0, 0, -1}, true, 5, 0.2, 0.3},
        RayCase{"ScaledDirection", {0.2, 0.3, 5}, {0, 0, -2}, true, 2.5, 0.2, 0.3},
        // The function does not test inside; the caller rejects u = 2.
        RayCase{"OutsideStillHits", {2, 0.3, 5}, {0, 0, -1}, true, 5, 2, 0.3},
        // Behind the origin: false, but t is written.
        RayCase{"BehindOrigin", {0.2, 0.3, -5}, {0, 0, -1}, false, -5, 0, 0},
        RayCase{"StartsOnSurface", {0.2, 0.3, 0}, {0, 0, 1}, true, 0, 0.2, 0.3},
        // Back faces are hit too.
        RayCase{"FromBelow", {0.25, 0.25, -2}, {0, 0, 1}, true, 2, 0.25, 0.25},
        // A short direction is no reason to miss: only the angle counts.
        RayCase{"ShortDirection", {0.2, 0.3, -5}, {0, 0, 5e-7}, true, 1e7, 0.2, 0.3},
        RayCase{"ShorterDirection", {0.2, 0.3, -5}, {0, 0, 4.9e-7}, true, 5 / 4.9e-7, 0.2, 0.3},
        RayCase{"NegativeShortDirection", {0.2, 0.3, 5}, {0, 0, -5e-7}, true, 1e7, 0.2, 0.3},
        // Grazing: the cosine with the normal 4e-7 counts as parallel.
        RayCase{"Grazing", {0.2, 0.3, 5}, {1, 0, -4e-7}, false, -99, 0, 0},
        RayCase{"Parallel", {0.2, 0.3, 5}, {1, 0, 0}, false, -99, 0, 0}),
    [](const ::testing::TestParamInfo<RayCase>& info) { return std::string(info.param.name); });

TEST(RayTriangle, SwappingCornersSwapsWeightsAndKeepsDistance) {
    const Qx3DPoint a(0.1, -0.2, 0.3), b(1.3, 0.4, -0.5), c(-0.2, 1.1, 0.7);
    const Qx3DPoint origin(0.3, 0.2, 4), direction(0.05, -0.1, -1);
    double t1, u1, v1, t2, u2, v2;
    ASSERT_TRUE(intersectRayTriangle(a, b, c, direction, origin, t1, u1, v1));
    ASSERT_TRUE(intersectRayTriangle(a, c, b, direction, origin, t2, u2, v2));
    EXPECT_NEAR(t1, t2, 1e-12);
    EXPECT_NEAR(u1, v2, 1e-12);
    EXPECT_NEAR(v1, u2, 1e-12);
}

// The parallel test is scale-free: a triangle and a direction of any size
// give the hit of the unit case, and a grazing ray misses at every size.
struct ScaleCase {
    const char* name;
    double triangleScale;
    double directionScale;
};

void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << c.name;
}

class RayTriangleScales : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(RayTriangleScales, HitDoesNotDependOnSize) {
    const ScaleCase& c = GetParam();
    const double s = c.triangleScale;
    const Qx3DPoint a(0, 0, 0), b(s, 0, 0), cc(0, s, 0);
    const Qx3DPoint origin(0.2 * s, 0.3 * s, 1.0);
    double t = -99, u = -99, v = -99;
    ASSERT_TRUE(intersectRayTriangle(a, b, cc, Qx3DPoint(0, 0, -c.directionScale), origin, t, u, v));
    EXPECT_NEAR(t * c.directionScale, 1.0, 1e-12);
    EXPECT_NEAR(u, 0.2, 1e-9);
    EXPECT_NEAR(v, 0.3, 1e-9);
    // Tilted to a cosine of 4e-7 with the normal: parallel at any size.
    t = u = v = -99;
    EXPECT_FALSE(intersectRayTriangle(
        a, b, cc, Qx3DPoint(c.directionScale, 0, -4e-7 * c.directionScale), origin, t, u, v));
    EXPECT_EQ(t, -99);
}

INSTANTIATE_TEST_SUITE_P(
    RayTriangle, RayTriangleScales,
    ::testing::Values(ScaleCase{"Unit", 1.0, 1.0},
                      // Legs of 5e-4 against a unit camera ray.
                      ScaleCase{"SmallTriangle", 5e-4, 1.0}, ScaleCase{"TinyTriangle", 1e-9, 1.0},
                      ScaleCase{"HugeTriangle", 1e6, 1.0},
                      ScaleCase{"SmallTriangleLongSegment", 5e-4, 1e3},
                      ScaleCase{"UnitTriangleShortDirection", 1.0, 1e-8}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

TEST(RayTriangle, DegenerateTriangleAndNaNMiss) {
    double t = -99, u = -99, v = -99;
    EXPECT_FALSE(intersectRayTriangle(kA, kB, Qx3DPoint(2, 0, 0), Qx3DPoint(0, 0, -1),
                                      Qx3DPoint(0.5, 0, 1), t, u, v));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(
        intersectRayTriangle(kA, kB, kC, Qx3DPoint(nan, 0, -1), Qx3DPoint(0.2, 0.2, 1), t, u, v));
    EXPECT_FALSE(
        intersectRayTriangle(kA, kB, kC, Qx3DPoint(0, 0, -1), Qx3DPoint(0.2, nan, 1), t, u, v));
    EXPECT_EQ(u, -99);
}

} // namespace
