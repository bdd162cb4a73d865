// Smoothing creases: the two neighbours of a crease point on one line through
// it with their distances kept, the cases left alone, curves and the
// crossings of smoothed surface lines.

#include "nurbs/QxCreaseSmoothing.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// The cross product of the two legs from b vanishes when they are parallel. That also holds when
// both point the same way or one is zero, so callers check lengths and sides separately where
// these matter.
bool creaseSmoothingCollinear(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c) {
    return Qx3DPoint::cross(a - b, c - b).length() < 1e-9;
}

} // namespace

// P is only read, while the neighbours are updated in place. The legs (-1, 0) and (0, 2) have
// lengths 1 and 2, and the new common line runs along (1, 1) through P.
TEST(CreaseSmoothingTest, TheNeighboursTurnOntoOneLineKeepingTheirDistances) {
    const Qx3DPoint p{1, 1, 0};
    Qx3DPoint q{0, 1, 0};
    Qx3DPoint r{1, 3, 0};
    ASSERT_TRUE(smoothCreasePoint(p, q, r));
    EXPECT_TRUE(creaseSmoothingCollinear(q, p, r));
    EXPECT_NEAR((q - p).length(), 1.0, 1e-12);
    EXPECT_NEAR((r - p).length(), 2.0, 1e-12);
    EXPECT_LT(Qx3DPoint::dot(q - p, r - p), 0.0) << "on opposite sides of P";
    // Perpendicular to the bisector of the old legs (-1,0) and (0,1).
    EXPECT_NEAR(Qx3DPoint::dot((r - p).normalized(), Qx3DPoint(-1, 1, 0).normalized()), 0.0, 1e-12);
}

// With both legs along x their cross product is zero and gives no plane to turn in. The result
// lies on the y axis; either sign is accepted.
TEST(CreaseSmoothingTest, LegsPointingTheSameWayTurnAboutZ) {
    const Qx3DPoint p{0, 0, 0};
    Qx3DPoint q{1, 0, 0};
    Qx3DPoint r{2, 0, 0};
    ASSERT_TRUE(smoothCreasePoint(p, q, r));
    EXPECT_TRUE(q == Qx3DPoint(0, 1, 0) || q == Qx3DPoint(0, -1, 0));
    // The factor -2 puts r on the other side of P at its old distance of 2.
    EXPECT_TRUE(r == q * -2.0);
}

// A return of false means that nothing moved, so the points are compared exactly. In the second
// case the legs are only about 0.005 radians off a straight line, which counts as straight.
TEST(CreaseSmoothingTest, StraightOrDegenerateCreasesStay) {
    struct Case {
        const char* name;
        Qx3DPoint q;
        Qx3DPoint r;
    };
    const Case cases[] = {
        {"already straight", {-1, 0, 0}, {2, 0, 0}},
        {"within the tolerance", {-1, 0.005, 0}, {1, 0, 0}},
        {"zero leg", {0, 0, 0}, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        Qx3DPoint q = c.q;
        Qx3DPoint r = c.r;
        EXPECT_FALSE(smoothCreasePoint({0, 0, 0}, q, r)) << c.name;
        EXPECT_TRUE(q == c.q && r == c.r) << c.name;
    }
}

TEST(CreaseSmoothingTest, ACubicCreaseKeepsItsKnotsAndLosesItsCorner) {
    // Triple knot 1: the curve passes through control point 3 sharply.
    QxNurbsCurve curve({0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2}, 3,
                       {{0, 0, 0, 1}, {1, 0, 0, 1}, {4, 0, 0, 2}, {3, 0, 0, 1},
                        {3, 1, 0, 1}, {3, 2, 0, 1}, {3, 3, 0, 1}},
                       false);
    ASSERT_FALSE(curve.isEmpty());
    const std::vector<double> knots = curve.getKnotVector();
    // The five flags line up with the knots from range start to range end, 0, 1, 1, 1, 2; the
    // three that are set belong to the triple knot.
    std::vector<bool> selected{false, true, true, true, false};
    std::vector<bool> creased{true, true, true, true, true};
    smoothCurveCreases(curve, selected, creased);
    EXPECT_EQ(curve.getKnotVector(), knots);
    Qx3DPoint q, p, r;
    ASSERT_TRUE(curve.getControlPoint3D(2, q));
    ASSERT_TRUE(curve.getControlPoint3D(3, p));
    ASSERT_TRUE(curve.getControlPoint3D(4, r));
    // The crease point stays where it is; only its two neighbours turn about it.
    EXPECT_TRUE(p == Qx3DPoint(3, 0, 0));
    EXPECT_TRUE(creaseSmoothingCollinear(q, p, r));
    // Control point 2 is stored as (4, 0, 0, 2), the Cartesian point (2, 0, 0), so its distance to
    // (3, 0, 0) is 1 and not the 1 of a raw difference by chance.
    EXPECT_NEAR((q - p).length(), 1.0, 1e-12);
    EXPECT_NEAR((r - p).length(), 1.0, 1e-12);
    Qx4DPoint weightedQ;
    ASSERT_TRUE(curve.getControlPoint(weightedQ, 2));
    EXPECT_EQ(weightedQ.w, 2.0) << "a moved point keeps its weight";
    // Without crease bits for every part point nothing moves.
    QxNurbsCurve again({0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2}, 3,
                       {{0, 0, 0, 1}, {1, 0, 0, 1}, {2, 0, 0, 1}, {3, 0, 0, 1},
                        {3, 1, 0, 1}, {3, 2, 0, 1}, {3, 3, 0, 1}},
                       false);
    // Two crease flags do not cover the five knots, so the call has to leave the points exactly as
    // they are.
    const std::vector<Qx4DPoint> before = again.getControlPoints();
    smoothCurveCreases(again, selected, {true, true});
    EXPECT_EQ(again.getControlPoints(), before);
}

TEST(CreaseSmoothingTest, TheCrossingOfTwoSmoothedLinesBecomesAParallelogramCorner) {
    // A 7 x 7 bicubic net, flat, with triple knots at 1 in u and v. Point
    // (2,2) lies diagonally next to the crossing (3,3).
    const std::vector<double> knots{0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2};
    std::vector<Qx4DPoint> grid;
    // The u index runs fastest. Points on row 3 or column 3 are raised to z = 1 and the others
    // stay at 0, which makes a ridge along both knot lines.
    for (int j = 0; j < 7; ++j)
        for (int i = 0; i < 7; ++i)
            grid.emplace_back(i, j, (i == 3 || j == 3) ? 1.0 : 0.0, 1.0);
    QxNurbsSurface surface(knots, knots, 7, 7, grid, 3, 3, false, false);
    ASSERT_FALSE(surface.isEmpty());
    const std::vector<bool> selected{false, true, true, true, false};
    const std::vector<bool> creased{true, true, true, true, true};
    const std::vector<std::uint8_t> rows{1, 0, 0, 1, 0, 0, 1};
    smoothSurfaceCreases(surface, selected, selected, creased, creased, rows, rows);
    Qx3DPoint a, b, c, g;
    ASSERT_TRUE(surface.getControlPoint3D(3, 2, a));
    ASSERT_TRUE(surface.getControlPoint3D(2, 3, b));
    ASSERT_TRUE(surface.getControlPoint3D(3, 3, c));
    ASSERT_TRUE(surface.getControlPoint3D(2, 2, g));
    // Point (2,2) starts at z = 0. While a, b and c are at z = 1, the sum gives 1 + 1 - 1 = 1, so
    // the point is lifted level with the crossing.
    EXPECT_TRUE(g == a + b - c);
    // The u line through column 3 now passes the crease straight.
    Qx3DPoint q, r;
    // Before smoothing these points were (2, 0, 0), (3, 0, 1) and (4, 0, 0), a peak at the crease.
    ASSERT_TRUE(surface.getControlPoint3D(2, 0, q));
    ASSERT_TRUE(surface.getControlPoint3D(4, 0, r));
    ASSERT_TRUE(surface.getControlPoint3D(3, 0, c));
    EXPECT_TRUE(creaseSmoothingCollinear(q, c, r));
}
