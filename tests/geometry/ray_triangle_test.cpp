/*
 * Checks intersectRayTriangle against worked answers, then checks that its form on plain
 * coordinates agrees with its form on points. Except in the corner-swapping test, outputs start at
 * -99, so a value still at -99 afterwards was left alone. That is how a ray parallel to the plane,
 * with t untouched, is told from a plane behind the origin, where t is written but u and v are
 * not. The table of same-bits cases and the random rays both go through testBothForms, which runs
 * the two forms, and expectSameBits, which compares them.
 */
#include "geometry/QxRayTriangle.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace {

// A right triangle with unit legs in the plane z = 0. With its corner kA at zero, u and v are
// simply the x and y of the hit point, so expected values can be read off a vertical ray's origin.
const Qx3DPoint kA(0, 0, 0);
const Qx3DPoint kB(1, 0, 0);
const Qx3DPoint kC(0, 1, 0);

struct RayCase {
    const char* name;
    Qx3DPoint origin;
    Qx3DPoint direction;
    bool hit;
    // t is compared in every case, so a miss must state it too: the negative distance for a plane
    // behind the origin, -99 for a parallel ray. u and v are compared on a hit alone, and misses
    // just fill them with 0.
    double t, u, v;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of RayCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const RayCase& c, std::ostream* os) {
    *os << c.name;
}

class RayTriangleCases : public ::testing::TestWithParam<RayCase> {};

TEST_P(RayTriangleCases, HitParametersAndBarycentrics) {
    const RayCase& c = GetParam();
    double t = -99, u = -99, v = -99;
    // The function takes the direction before the origin, the reverse of the field order in
    // RayCase. Both are Qx3DPoint, so a swap would still compile.
    EXPECT_EQ(intersectRayTriangle(kA, kB, kC, c.direction, c.origin, t, u, v), c.hit);
    EXPECT_NEAR(t, c.t, 1e-12);
    if (c.hit) {
        EXPECT_NEAR(u, c.u, 1e-12);
        EXPECT_NEAR(v, c.v, 1e-12);
        // The defining identity O + tD = A + u(B - A) + v(C - A).
        const Qx3DPoint lhs = c.origin + t * c.direction;
        // For ScaledDirection the left side is z = 5 + 2.5 * -2 = 0 at x = 0.2, y = 0.3, and the
        // right side is 0.2 * (1, 0, 0) + 0.3 * (0, 1, 0), the same point. It also holds for hits
        // outside the triangle, such as u = 2.
        const Qx3DPoint rhs = kA + u * (kB - kA) + v * (kC - kA);
        EXPECT_NEAR((lhs - rhs).length(), 0.0, 1e-12);
    } else {
        EXPECT_EQ(u, -99); // the barycentrics are not written on a miss
        EXPECT_EQ(v, -99);
    }
}

// The last argument turns each case's name into the test's suffix. GoogleTest accepts only
// letters, digits and underscores there, and the names within one suite must differ.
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

// u weighs the second corner and v the third, so exchanging those corners must exchange u and v.
// It also reverses the normal, which must leave t alone, since both faces count as hits.
TEST(RayTriangle, SwappingCornersSwapsWeightsAndKeepsDistance) {
    const Qx3DPoint a(0.1, -0.2, 0.3), b(1.3, 0.4, -0.5), c(-0.2, 1.1, 0.7);
    const Qx3DPoint origin(0.3, 0.2, 4), direction(0.05, -0.1, -1);
    // These start without values, so the calls below use ASSERT_TRUE: a miss ends the test before
    // an unwritten output is read.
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
    // Length of the triangle's two legs; its normal, a cross product of two edges, shrinks or
    // grows with the square of this.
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
    // The origin stays at height 1 whatever the triangle's size, while x and y follow the scale so
    // that u and v stay 0.2 and 0.3.
    const Qx3DPoint origin(0.2 * s, 0.3 * s, 1.0);
    double t = -99, u = -99, v = -99;
    ASSERT_TRUE(intersectRayTriangle(a, b, cc, Qx3DPoint(0, 0, -c.directionScale), origin, t, u, v));
    // t counts in lengths of the direction, so it is 1e-3 for a direction of length 1e3 and 1e8
    // for one of 1e-8. Multiplying by that length gives the height 1 again, and one tolerance
    // serves all cases.
    EXPECT_NEAR(t * c.directionScale, 1.0, 1e-12);
    EXPECT_NEAR(u, 0.2, 1e-9);
    EXPECT_NEAR(v, 0.3, 1e-9);
    // Tilted to a cosine of 4e-7 with the normal: parallel at any size.
    t = u = v = -99;
    EXPECT_FALSE(intersectRayTriangle(
        a, b, cc, Qx3DPoint(c.directionScale, 0, -4e-7 * c.directionScale), origin, t, u, v));
    // An untouched t shows the ray was turned away as parallel. The plane lies ahead of it, so
    // without the angle limit this would be a hit.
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

// Three corners on the x axis give a zero normal, and a NaN makes comparisons false, so both must
// end as misses. The outputs are not reset between the calls, so the closing check on u covers all
// three. t is left out of it: a NaN origin does not enter the angle test, and the distance
// computed from it is NaN.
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

// The form on plain coordinates gives the point form's results to the bit:
// the verdict, and t, u and v each written or left alone alike.
struct SameBitsCase {
    const char* name;
    Qx3DPoint a, b, c;
    Qx3DPoint origin;
    Qx3DPoint direction;
};

void PrintTo(const SameBitsCase& c, std::ostream* os) {
    *os << c.name;
}

// Both arrays hold t, u and v in that order and start from the same -99, so an output that just
// one form writes shows up as a difference.
struct BothForms {
    bool pointHit = false;
    bool arrayHit = false;
    double point[3] = {-99, -99, -99};
    double array[3] = {-99, -99, -99};
};

BothForms testBothForms(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c,
                        const Qx3DPoint& direction, const Qx3DPoint& origin) {
    BothForms r;
    r.pointHit =
        intersectRayTriangle(a, b, c, direction, origin, r.point[0], r.point[1], r.point[2]);
    // Three corners packed as x, y, z triples, so the second starts at offset 3 and the third at
    // 6.
    const double corners[9] = {a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z};
    r.arrayHit = intersectRayTriangle(corners, corners + 3, corners + 6, direction, origin,
                                      r.array[0], r.array[1], r.array[2]);
    return r;
}

// Comparing bits is stricter than == for zeros, where 0.0 and -0.0 differ, and lets two NaNs match
// if their bits are the same, which == would never do.
void expectSameBits(const BothForms& r) {
    EXPECT_EQ(r.pointHit, r.arrayHit);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(std::bit_cast<std::uint64_t>(r.point[k]),
                  std::bit_cast<std::uint64_t>(r.array[k]))
            << "output " << k << ": " << r.point[k] << " against " << r.array[k];
}

class RayTriangleSameBits : public ::testing::TestWithParam<SameBitsCase> {};

TEST_P(RayTriangleSameBits, CoordinateFormMatchesPointForm) {
    const SameBitsCase& c = GetParam();
    expectSameBits(testBothForms(c.a, c.b, c.c, c.direction, c.origin));
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The cases carry no expected result, just agreement between the forms, so a new one needs inputs
// alone. They seek places where a different order of operations would show: cosines of 4.999e-7
// and 5.001e-7 on either side of the parallel limit, edges near 1e300 whose products overflow a
// double, and edges of 4e-320 whose products underflow to zero.
INSTANTIATE_TEST_SUITE_P(
    RayTriangle, RayTriangleSameBits,
    ::testing::Values(
        SameBitsCase{"Inside", kA, kB, kC, {0.2, 0.3, 5}, {0, 0, -1}},
        SameBitsCase{"Tilted",
                     {0.1, -0.2, 0.3},
                     {1.3, 0.4, -0.5},
                     {-0.2, 1.1, 0.7},
                     {0.3, 0.2, 4},
                     {0.05, -0.1, -1}},
        SameBitsCase{"ThroughCorner",
                     {0.1, -0.2, 0.3},
                     {1.3, 0.4, -0.5},
                     {-0.2, 1.1, 0.7},
                     {1.3, 0.4, 3},
                     {0, 0, -1}},
        SameBitsCase{"OnEdge",
                     {0.1, -0.2, 0.3},
                     {1.3, 0.4, -0.5},
                     {-0.2, 1.1, 0.7},
                     {0.55, 0.45, 3},
                     {0, 0, -1}},
        SameBitsCase{"OnHypotenuse", kA, kB, kC, {1.0 / 3, 2.0 / 3, 1}, {0, 0, -1}},
        SameBitsCase{"JustOutsideEdge", kA, kB, kC, {-1e-17, 0.5, 1}, {0, 0, -1}},
        SameBitsCase{"BehindOrigin", kA, kB, kC, {0.2, 0.3, -5}, {0, 0, -1}},
        SameBitsCase{"StartsOnSurface", kA, kB, kC, {0.2, 0.3, 0}, {0, 0, 1}},
        SameBitsCase{"Parallel", kA, kB, kC, {0.2, 0.3, 5}, {1, 0, 0}},
        SameBitsCase{"InPlane", kA, kB, kC, {-1, 0.3, 0}, {1, 0, 0}},
        SameBitsCase{"GrazingBelowLimit", kA, kB, kC, {0.2, 0.3, 5}, {1, 0, -4.999e-7}},
        SameBitsCase{"GrazingAboveLimit", kA, kB, kC, {0.2, 0.3, 5}, {1, 0, -5.001e-7}},
        SameBitsCase{"DegenerateTriangle", kA, kB, {2, 0, 0}, {0.5, 0, 1}, {0, 0, -1}},
        SameBitsCase{"SliverTriangle",
                     {0, 0, 0},
                     {1e6, 1e-9, 0},
                     {1e6, 2e-9, 1e-12},
                     {5e5, 1e-9, 1},
                     {1e-7, 3e-9, -1}},
        SameBitsCase{"TinyTriangle",
                     {1e-150, 0, 0},
                     {2e-150, 0, 0},
                     {1e-150, 1e-150, 0},
                     {1.2e-150, 0.3e-150, 1},
                     {0, 0, -1}},
        SameBitsCase{"SubnormalTriangle",
                     {0, 0, 0},
                     {4e-320, 0, 0},
                     {0, 4e-320, 0},
                     {1e-320, 1e-320, 1},
                     {0, 0, -1}},
        SameBitsCase{"HugeTriangle",
                     {-1e300, -1e300, 1e299},
                     {1e300, -1e300, 0},
                     {0, 1e300, -1e299},
                     {1e299, 0, 1e300},
                     {1e-3, 2e-3, -1}},
        SameBitsCase{"FarOrigin", kA, kB, kC, {0.25, 0.25, 1e17}, {1e-18, 0, -1}},
        SameBitsCase{"ShortDirection", kA, kB, kC, {0.2, 0.3, -5}, {0, 0, 4.9e-7}},
        SameBitsCase{"NaNDirection", kA, kB, kC, {0.2, 0.2, 1}, {kNaN, 0, -1}},
        SameBitsCase{"NaNCorner", kA, {kNaN, 0, 0}, kC, {0.2, 0.2, 1}, {0, 0, -1}},
        SameBitsCase{"InfiniteCorner", kA, {kInf, 0, 0}, kC, {0.2, 0.2, 1}, {0, 0, -1}},
        SameBitsCase{"InfiniteOrigin", kA, kB, kC, {0.2, 0.2, kInf}, {0, 0, -1}},
        SameBitsCase{"NegativeZeros", {-0.0, -0.0, -0.0}, kB, kC, {-0.0, -0.0, 1}, {0, 0, -1}}),
    [](const ::testing::TestParamInfo<SameBitsCase>& info) {
        return std::string(info.param.name);
    });

// Random triangles and rays at scales from 1e-12 to 1e12, many aimed at a
// corner or an edge: the two forms never differ.
TEST(RayTriangle, CoordinateFormMatchesPointFormOnRandomRays) {
    // The fixed seed repeats the same rays on a given standard library. The distributions may
    // yield other numbers on another library, so the counts at the end are checked against loose
    // bounds.
    std::mt19937_64 random(20270103);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-12, 12);
    int hits = 0;
    int behind = 0;
    for (int n = 0; n < 20000; ++n) {
        const double s = std::pow(10.0, exponent(random));
        const auto point = [&] { return Qx3DPoint(unit(random), unit(random), unit(random)) * s; };
        const Qx3DPoint a = point(), b = point(), c = point();
        const Qx3DPoint origin = point() * 4.0;
        // A target on the triangle's corners and edges a third of the time.
        const double w1 = n % 3 == 0 ? std::round(unit(random)) : unit(random);
        // Here w1 rounds to -1, 0 or 1. With 0 the weight w2 is 1 and the target is c; with 1 it
        // is 0 and the target is b; with -1 it is also 0 and the target is b mirrored through a,
        // on the line of that edge.
        const double w2 = n % 3 == 0 ? 1.0 - std::fabs(w1) : unit(random);
        const Qx3DPoint target = a + (b - a) * w1 + (c - a) * w2;
        // Some rays head away from the plane, some run along an edge.
        Qx3DPoint direction = target - origin;
        // Reversing the ray puts the target at t near -1, behind the origin. This branch wins when
        // both conditions hold, as for n = 17, so of 20000 rays 5000 are reversed, 3000 run along
        // b - a, parallel to the plane, and 12000 head for their target.
        if (n % 4 == 1)
            direction = origin - target;
        else if (n % 5 == 2)
            direction = (b - a) * unit(random);
        const BothForms r = testBothForms(a, b, c, direction, origin);
        hits += r.pointHit ? 1 : 0;
        // A miss that changed t met the plane behind the origin; a miss with t still -99 was
        // parallel.
        behind += !r.pointHit && r.point[0] != -99 ? 1 : 0;
        expectSameBits(r);
        // expectSameBits records a failure without stopping, so the loop ends here at the first
        // differing ray and names its index.
        if (::testing::Test::HasFailure())
            FAIL() << "ray " << n;
    }
    // Every outcome was exercised: hits, planes behind, parallel rays.
    EXPECT_GT(hits, 10000);
    EXPECT_GT(behind, 3000);
    // What remains are the misses that left t alone. The three bounds sit below the 12000, 5000
    // and 3000 rays built for each outcome, and guard against a change to the generator that would
    // quietly stop covering one.
    EXPECT_GT(20000 - hits - behind, 1000);
}

} // namespace
