/*
 * Checks the planar and spatial triangle predicates against hand-worked cases, plus one randomised
 * comparison of segment intersections. Most tests walk a local table and put the row's name in the
 * trace, so a failure names its case. Output arguments start from marker values, which shows
 * whether a call wrote to them. The tables also pin the tolerances: changing one in the predicates
 * can flip the rows placed close to a limit.
 */
#include "geometry/QxTrianglePredicates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

TEST(TrianglePredicates, IntersectSegmentsGivesLineParameters) {
    struct Case {
        const char* name;
        Qx2DVector s1, e1, s2, e2;
        bool ok;
        // Fractions along the first and second segment, measured from their start points; rows
        // with ok false never read them.
        double t, u;
    };
    // Parameters may leave 0 ... 1, since the lines are intersected and not just the segments: in
    // CrossingBeyondTheEnds the second line is x = 3, three lengths along the first, so t = 3,
    // while u = 0.5 is its midpoint.
    const Case cases[] = {
        {"Crossing", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true, 0.5, 0.5},
        {"CrossingBeyondTheEnds", {0, 0}, {1, 0}, {3, -1}, {3, 1}, true, 3.0, 0.5},
        {"TouchingAtAnEnd", {0, 0}, {1, 0}, {1, 0}, {1, 5}, true, 1.0, 0.0},
        {"Parallel", {0, 0}, {1, 0}, {0, 1}, {1, 1}, false, 0, 0},
        {"Collinear", {0, 0}, {1, 1}, {2, 2}, {3, 3}, false, 0, 0},
        {"Degenerate", {0, 0}, {0, 0}, {0, 1}, {1, 0}, false, 0, 0},
        // They cross, but the determinant is only 1e-10.
        {"VeryShort", {0, 0}, {1e-5, 0}, {5e-6, -5e-6}, {5e-6, 5e-6}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double t = -99, u = -99;
        EXPECT_EQ(intersectSegments2D(c.s1, c.e1, c.s2, c.e2, t, u), c.ok);
        if (c.ok) {
            EXPECT_NEAR(t, c.t, 1e-12);
            EXPECT_NEAR(u, c.u, 1e-12);
        } else {
            // Exact comparison is right here: a refused pair must leave both outputs as they were.
            EXPECT_EQ(t, -99);
            EXPECT_EQ(u, -99);
        }
    }
}

TEST(TrianglePredicates, IntersectSegmentsMeetsAtTheSamePoint) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> d(-10, 10);
    for (int i = 0; i < 1000; ++i) {
        // Braces evaluate their initialisers left to right, so the fixed seed gives x before y in
        // a defined order.
        const Qx2DVector s1{d(rng), d(rng)}, e1{d(rng), d(rng)}, s2{d(rng), d(rng)},
            e2{d(rng), d(rng)};
        double t = 0, u = 0;
        if (!intersectSegments2D(s1, e1, s2, e2, t, u)) {
            continue;
        }
        const Qx2DVector p = s1 + t * (e1 - s1);
        const Qx2DVector q = s2 + u * (e2 - s2);
        // Nearly parallel lines meet far away, where rounding in t and u is magnified, so the
        // allowance grows with them. With t = u = 0.5 the scale is 2 and the tolerance 4e-8.
        const double scale = 1 + std::fabs(t) + std::fabs(u);
        ASSERT_NEAR(p.x, q.x, 1e-9 * scale * 20);
        ASSERT_NEAR(p.y, q.y, 1e-9 * scale * 20);
    }
}

TEST(TrianglePredicates, LocatePointInTriangle) {
    const Qx2DVector a{0, 0}, b{1, 0}, c{0, 1};
    struct Case {
        const char* name;
        Qx2DVector p;
        bool inside;
        // Kind is 2 for a corner, 1 for an edge, 0 for the interior and -1 outside.
        int kind, index; // index 99: left untouched
    };
    // Two rows bracket the edge tolerance: 5e-7 from AB still counts as the edge, 2e-6 is already
    // interior.
    const Case cases[] = {
        // Corner indices name C, A, B; edge indices the edge opposite A, B, C.
        {"AtA", {0, 0}, true, 2, 2},
        {"AtB", {1, 0}, true, 2, 3},
        {"AtC", {0, 1}, true, 2, 1},
        {"MidAB", {0.5, 0}, true, 1, 3},
        {"MidBC", {0.5, 0.5}, true, 1, 1},
        {"MidCA", {0, 0.5}, true, 1, 2},
        {"WithinEdgeTolerance", {0.3, 5e-7}, true, 1, 3},
        {"TwoMicronsInside", {0.25, 2e-6}, true, 0, 99},
        {"Centroid", {1.0 / 3, 1.0 / 3}, true, 0, 99},
        {"Outside", {1, 1}, false, -1, -1},
        {"JustOutsideAnEdge", {0.5, -1e-3}, false, -1, -1},
        // Within 1e-6 of the line through A and B, but beyond B.
        {"OnAnEdgeExtension", {2, 0}, false, -1, -1},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        int kind = -1, index = 99;
        EXPECT_EQ(locatePointInTriangle(a, b, c, cs.p, kind, index), cs.inside);
        EXPECT_EQ(kind, cs.kind);
        // Outside rows ignore their table index and require the initial 99 to survive.
        EXPECT_EQ(index, cs.inside ? cs.index : 99);
    }
}

TEST(TrianglePredicates, LocateDoesNotDependOnOrientation) {
    // Clockwise corners give the same answers.
    const Qx2DVector a{0, 0}, b{0, 1}, c{1, 0};
    int kind = -1, index = 0;
    ASSERT_TRUE(locatePointInTriangle(a, b, c, {0, 0.5}, kind, index));
    EXPECT_EQ(kind, 1);
    // Indices follow the argument order: (0, 0.5) now lies on AB, opposite C, hence 3; the same
    // point was on CA in the table above and gave 2.
    EXPECT_EQ(index, 3);
    ASSERT_TRUE(locatePointInTriangle(a, b, c, {0.2, 0.2}, kind, index));
    EXPECT_EQ(kind, 0);
    EXPECT_FALSE(locatePointInTriangle(a, b, c, {-0.1, 0.5}, kind, index));
}

TEST(TrianglePredicates, PointInTriangle3D) {
    const Qx3DTriangle tri({0, 0, 1}, {2, 0, 1}, {0, 2, 1});
    struct Case {
        const char* name;
        Qx3DPoint p;
        bool inside;
    };
    // The slanted edge is x + y = 2, so (1.0003, 1.0003) lies about 4.2e-4 beyond it and must
    // still be accepted.
    const Case cases[] = {
        {"Inside", {0.5, 0.5, 1}, true},
        {"Corner", {0, 0, 1}, true},
        {"OnEdge", {1, 1, 1}, true},
        {"SlightlyOffThePlane", {0.5, 0.5, 1.0001}, true},
        {"AboveThePlane", {0.5, 0.5, 1.5}, false},
        {"OutsideInThePlane", {2, 2, 1}, false},
        {"BeyondAnEdgeWithinTolerance", {1.0003, 1.0003, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isPointInTriangle3D(tri, c.p), c.inside);
    }
    // A degenerate triangle contains nothing, not even its own corner.
    const Qx3DTriangle flat({0, 0, 0}, {1, 1, 1}, {2, 2, 2});
    EXPECT_FALSE(isPointInTriangle3D(flat, {1, 1, 1}));
    EXPECT_FALSE(isPointInTriangle3D(flat, {0, 0, 0}));
}

} // namespace
