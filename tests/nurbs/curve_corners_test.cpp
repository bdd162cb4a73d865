// Corners of curves and surfaces: the corner geometry of rounding and
// chamfer, the flags, knots and control points around a corner, straight
// spans between neighbouring corners, and the seam of closed curves.

#include "nurbs/QxCurveCorners.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A quadratic path (0,0) → (10,0) → (10,10) → (0,10) with a sharp corner at
// knots 1 and 2 (double knots) and midpoints between the corners.
QxNurbsCurve cornersSquarePath() {
    // Seven points of degree 2 need 7 + 2 + 1 = 10 knots. A double knot makes a quadratic pass
    // through a control point, here point 2 at t = 1 and point 4 at t = 2.
    return QxNurbsCurve({0, 0, 0, 1, 1, 2, 2, 3, 3, 3}, 2,
                        {{0, 0, 0, 1},
                         {5, 0, 0, 1},
                         {10, 0, 0, 1},
                         {10, 5, 0, 1},
                         {10, 10, 0, 1},
                         {5, 10, 0, 1},
                         {0, 10, 0, 1}},
                        false);
}

// ASSERT macros need a function returning void, so a failed evaluation is recorded with EXPECT and
// the default point is returned.
Qx3DPoint cornersAt(const QxNurbsCurve& curve, double t) {
    Qx3DPoint p;
    EXPECT_TRUE(curve.getPosition3D(t, p));
    return p;
}

} // namespace

// The tangent points lie at radius / tan(half the corner angle) from the corner, 1 / tan 45° = 1
// here. The weight of the arc's middle point is the sine of that half angle, sqrt(0.5).
TEST(CurveCornersTest, RoundingARightAngleGivesAQuarterCircle) {
    const QxCornerShape shape = roundCorner({5, 0, 0}, {0, 0, 0}, {0, 5, 0}, 1.0);
    EXPECT_TRUE(shape.t1 == Qx3DPoint(1, 0, 0));
    EXPECT_TRUE(shape.t2 == Qx3DPoint(0, 1, 0));
    EXPECT_NEAR(shape.weight, std::sqrt(0.5), 1e-12);
}

// No circle fits between parallel legs. Opposed legs give the corner itself for both points, while
// legs that point the same way or have zero length give back the neighbours. The weight stays 1 in
// each case.
TEST(CurveCornersTest, CollinearLegsKeepTheCorner) {
    struct Case {
        const char* name;
        Qx3DPoint a;
        Qx3DPoint c;
        Qx3DPoint t1;
        Qx3DPoint t2;
    };
    const Case cases[] = {
        {"opposed", {-1, 0, 0}, {2, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {"same way", {1, 0, 0}, {2, 0, 0}, {1, 0, 0}, {2, 0, 0}},
        {"zero leg", {0, 0, 0}, {2, 0, 0}, {0, 0, 0}, {2, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QxCornerShape shape = roundCorner(c.a, {0, 0, 0}, c.c, 0.5);
        EXPECT_TRUE(shape.t1 == c.t1);
        EXPECT_TRUE(shape.t2 == c.t2);
        EXPECT_EQ(shape.weight, 1.0);
    }
}

TEST(CurveCornersTest, TheChamferCutsAtTheDistanceAlongBothLegs) {
    const QxCornerShape shape = chamferCorner({5, 0, 0}, {0, 0, 0}, {0, 5, 0}, 2.0);
    EXPECT_TRUE(shape.t1 == Qx3DPoint(2, 0, 0));
    EXPECT_TRUE(shape.t2 == Qx3DPoint(0, 2, 0));
    // A zero leg has no direction to cut along, so its cut point stays on the corner.
    const QxCornerShape zero = chamferCorner({0, 0, 0}, {0, 0, 0}, {0, 5, 0}, 2.0);
    EXPECT_TRUE(zero.t1 == Qx3DPoint(0, 0, 0));
    // Longer than the leg: beyond the neighbouring point.
    const QxCornerShape far = chamferCorner({1, 0, 0}, {0, 0, 0}, {0, 1, 0}, 3.0);
    EXPECT_TRUE(far.t1 == Qx3DPoint(3, 0, 0));
}

// A corner marks itself and the entry on either side, since the control points there take part in
// the change.
TEST(CurveCornersTest, FlagsSpreadToTheNeighboursAndAroundTheSeam) {
    EXPECT_EQ(cornerFlags({false, false, true, false, false}, false),
              (std::vector<bool>{false, true, true, true, false}));
    // An open curve's end is never a corner.
    EXPECT_EQ(cornerFlags({false, false, false, true}, false),
              (std::vector<bool>{false, false, true, false}));
    // On a closed curve entry 0 has the last entry as its neighbour, so the marks wrap to index 3.
    EXPECT_EQ(cornerFlags({true, false, false, false}, true),
              (std::vector<bool>{true, true, false, true}));
}

TEST(CurveCornersTest, EachCornerKnotBecomesTwoKnotsAtThirds) {
    // The corner parameters 1 and 2 lead to control points 2 and 4, the ones the path passes
    // through at these knots.
    EXPECT_EQ(cornerControlIndices({0, 0, 0, 1, 1, 2, 2, 3, 3, 3}, 2, false, 7, {1.0, 2.0}),
              (std::vector<int>{2, 4}));
    // The new knots sit a third of the way into the adjoining spans: 1 - 1/3 and 1 + 1/3. Each
    // keeps the multiplicity 2, so the vector grows from 10 to 12 knots, enough for 9 points.
    const std::vector<double> knots = cornerKnotVector({0, 0, 0, 1, 1, 2, 2, 3, 3, 3}, 2, {2});
    const std::vector<double> expected{0, 0, 0, 2.0 / 3, 2.0 / 3, 4.0 / 3, 4.0 / 3, 2, 2, 3, 3, 3};
    ASSERT_EQ(knots.size(), expected.size());
    for (std::size_t i = 0; i < knots.size(); ++i)
        EXPECT_NEAR(knots[i], expected[i], 1e-12) << i;
}

// The six flags follow the knots 0, 1, 1, 2, 2, 3, so only the corner at t = 1 is selected.
TEST(CurveCornersTest, ARoundedCornerIsAnArcWithStraightLegs) {
    const QxNurbsCurve rounded = cornerCurve(cornersSquarePath(), {false, true, true, false, false, false},
                                             1.0, QxCornerKind::round);
    // A corner adds as many points as the degree: 7 + 2 = 9.
    ASSERT_EQ(rounded.getControlPointCount(), 9u);
    EXPECT_TRUE(cornersAt(rounded, 2.0 / 3) == Qx3DPoint(9, 0, 0));
    EXPECT_TRUE(cornersAt(rounded, 4.0 / 3) == Qx3DPoint(10, 1, 0));
    // The centre (9, 1) is one radius inside both legs, so each point on the arc has distance 1
    // from it.
    for (const double t : {0.7, 0.8, 1.0, 1.2, 1.3})
        EXPECT_NEAR((cornersAt(rounded, t) - Qx3DPoint(9, 1, 0)).length(), 1.0, 1e-9) << t;
    // The legs beside the arc are straight.
    for (const double t : {0.2, 0.5})
        EXPECT_NEAR(cornersAt(rounded, t).y, 0.0, 1e-9) << t;
    // These parameters lie between the arc's end at 4/3 and the untouched corner at 2.
    for (const double t : {1.5, 1.8})
        EXPECT_NEAR(cornersAt(rounded, t).x, 10.0, 1e-9) << t;
}

// Both corners are selected, so the leg between them is shortened from both sides and the points
// grow to 7 + 2 * 2 = 11.
TEST(CurveCornersTest, TwoNeighbouringCornersShareOneStraightSpan) {
    const QxNurbsCurve rounded = cornerCurve(cornersSquarePath(), {false, true, true, true, true, false},
                                             1.0, QxCornerKind::round);
    ASSERT_EQ(rounded.getControlPointCount(), 11u);
    // Between the first arc's end (10,1) and the second arc's start (10,9).
    EXPECT_TRUE(cornersAt(rounded, 4.0 / 3) == Qx3DPoint(10, 1, 0));
    // The second corner's first knot is 2 - 1/3 = 5/3, which leaves [4/3, 5/3] for the straight
    // span.
    EXPECT_TRUE(cornersAt(rounded, 5.0 / 3) == Qx3DPoint(10, 9, 0));
    for (const double t : {1.4, 1.5, 1.6})
        EXPECT_NEAR(cornersAt(rounded, t).x, 10.0, 1e-9) << t;
}

// At degree 1 there is no inner point to carry a weight, so the corner (4, 0) simply gives way to
// (3, 0) and (4, 1), each one unit along its leg.
TEST(CurveCornersTest, ADegreeOneCornerIsReplacedByTwoCutPoints) {
    const QxNurbsCurve line({0, 0, 1, 2, 2}, 1, {{0, 0, 0, 1}, {4, 0, 0, 1}, {4, 4, 0, 1}}, false);
    const QxNurbsCurve cut = cornerCurve(line, {false, true, false}, 1.0, QxCornerKind::chamfer);
    ASSERT_EQ(cut.getControlPointCount(), 4u);
    const std::vector<Qx3DPoint> expected{{0, 0, 0}, {3, 0, 0}, {4, 1, 0}, {4, 4, 0}};
    for (unsigned i = 0; i < 4; ++i) {
        Qx3DPoint p;
        ASSERT_TRUE(cut.getControlPoint3D(i, p));
        EXPECT_TRUE(p == expected[i]) << i;
    }
    // The single knot 1 splits into 2/3 and 4/3, giving 4 + 1 + 1 = 6 knots.
    const std::vector<double> knots{0, 0, 2.0 / 3, 4.0 / 3, 2, 2};
    ASSERT_EQ(cut.getKnotCount(), knots.size());
    for (std::size_t i = 0; i < knots.size(); ++i)
        EXPECT_NEAR(cut.getKnotVector()[i], knots[i], 1e-12) << i;
}

TEST(CurveCornersTest, AChamferOfACubicIsOneEvenlySpacedStraightPiece) {
    // The square path raised to a cubic with triple knots at its corners.
    const QxNurbsCurve cubic({0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2}, 3,
                             {{0, 0, 0, 1}, {3, 0, 0, 1}, {7, 1, 0, 1}, {10, 0, 0, 1},
                              {10, 4, 0, 1}, {11, 7, 0, 1}, {10, 10, 0, 1}},
                             false);
    // Stops here if the constructor did not accept the data, as the checks below would then say
    // nothing about the chamfer.
    ASSERT_FALSE(cubic.isEmpty());
    const QxNurbsCurve cut = cornerCurve(cubic, {false, true, true, true, false}, 2.0,
                                         QxCornerKind::chamfer);
    // The corner point is replaced by the four points of a cubic piece: 7 - 1 + 4 = 10.
    ASSERT_EQ(cut.getControlPointCount(), 10u);
    std::vector<Qx3DPoint> points(10);
    for (unsigned i = 0; i < 10; ++i)
        ASSERT_TRUE(cut.getControlPoint3D(i, points[i]));
    // The cut from (8,0) to (10,2) in four evenly spaced points.
    EXPECT_TRUE(points[3] == Qx3DPoint(8, 0, 0));
    // From (8, 0) to (10, 2) in three equal steps of (2/3, 2/3), so the cut is also run through at
    // constant speed.
    EXPECT_TRUE(points[6] == Qx3DPoint(10, 2, 0));
    EXPECT_TRUE(points[4] == Qx3DPoint(8 + 2.0 / 3, 2.0 / 3, 0));
    // Both legs are straight: (0,0)→(8,0) and (10,2)→(10,10).
    EXPECT_NEAR(points[1].y, 0.0, 1e-12);
    // This point came from (7, 1), so the leg was really straightened and not just shortened.
    EXPECT_NEAR(points[2].y, 0.0, 1e-12);
    EXPECT_NEAR(points[7].x, 10.0, 1e-12);
    EXPECT_NEAR(points[8].x, 10.0, 1e-12);
}

// The first flag belongs to the start of the range, which is also its end, so the change has to
// reach control points on both sides of the seam.
TEST(CurveCornersTest, AClosedCurveIsRoundedAtItsSeam) {
    // A closed quadratic through a square's control polygon, uniform knots.
    const QxNurbsCurve closed({0, 1, 2, 3, 4, 5, 6, 7, 8}, 2,
                              {{0, 0, 0, 1}, {10, 0, 0, 1}, {10, 10, 0, 1}, {0, 10, 0, 1}}, true);
    ASSERT_FALSE(closed.isEmpty());
    ASSERT_TRUE(closed.isClosed());
    const QxNurbsCurve rounded =
        cornerCurve(closed, {true, false, false, false}, 1.0, QxCornerKind::round);
    EXPECT_TRUE(rounded.isClosed());
    EXPECT_GT(rounded.getControlPointCount(), closed.getControlPointCount());
    // The arc's middle point carries a weight below 1.
    bool rational = false;
    for (const Qx4DPoint& p : rounded.getControlPoints())
        rational = rational || std::fabs(p.w - 1.0) > 1e-9;
    EXPECT_TRUE(rational);
}

TEST(CurveCornersTest, OnlyTheRoundedDirectionOfASurfaceChanges) {
    // The square path in u, linear in v between z = 0 and z = 1.
    std::vector<Qx4DPoint> grid;
    const QxNurbsCurve path = cornersSquarePath();
    // The path is laid down twice, at z = 0 and z = 1, with the u index running fastest: 7 points
    // in u and 2 in v.
    for (int j = 0; j < 2; ++j)
        for (const Qx4DPoint& p : path.getControlPoints())
            grid.emplace_back(p.x, p.y, j, 1.0);
    const QxNurbsSurface surface(path.getKnotVector(), {0, 0, 1, 1}, 7, 2, grid, 2, 1, false, false);
    ASSERT_FALSE(surface.isEmpty());
    // The v flags are all false, so the v knots and the point count in that direction have to come
    // through unchanged.
    const QxNurbsSurface rounded = cornerSurface(surface, {false, true, true, false, false, false},
                                                 {false, false}, 1.0, QxCornerKind::round);
    // Direction 1 is u and grows from 7 to 9 points, as the curve did; direction 2 is v.
    EXPECT_EQ(rounded.getControlPointCount(1), 9);
    EXPECT_EQ(rounded.getControlPointCount(2), 2);
    EXPECT_EQ(rounded.getKnotVector(2), surface.getKnotVector(2));
    for (const double v : {0.0, 0.5, 1.0}) {
        Qx3DPoint p;
        // u = 1 is the middle of the arc's interval [2/3, 4/3]. The arc is swept along z, so its
        // distance is measured in the xy plane from the axis through (9, 1), and z equals v.
        ASSERT_TRUE(rounded.getPosition3D(1.0, v, p));
        EXPECT_NEAR(std::hypot(p.x - 9, p.y - 1), 1.0, 1e-9) << v;
        EXPECT_NEAR(p.z, v, 1e-9);
    }
}
