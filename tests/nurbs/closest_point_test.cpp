/*
 * Searches for the nearest curve point are checked at three levels: the search over a whole curve,
 * one span item iterating from a start parameter, and Newton projections that begin where the
 * caller says. Expected values come from evaluating the curve itself, so a target is placed at a
 * known parameter or offset from one, and the answer must lead back to it. The span items pass
 * their best result through a query record that the caller sets up first. One list of curves feeds
 * the parameterized tests and, by index, several single tests, so its order matters.
 */
#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxClosestPoint.h"
#include "nurbs/QxNurbsCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

// Start value of a running minimum: the first finite distance replaces it.
constexpr double infinity = std::numeric_limits<double>::infinity();

// The name becomes part of a test name through the suite's generator, so it must be unique and
// made of letters and digits.
struct CurveCase {
    std::string name;
    QxNurbsCurve curve;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CurveCase; failure messages then show the name instead of raw bytes.
void PrintTo(const CurveCase& c, std::ostream* os) {
    *os << c.name;
}

// Control points are homogeneous, (xw, yw, zw, w). Later tests take index 0 as an open cubic on
// [0, 2] and index 4 as the closed curve, so new cases belong at the end.
std::vector<CurveCase> curveCases() {
    // The cosine of 45 degrees, the middle weight of a quarter circle. {2h, 2h, 0, h} is the
    // Cartesian point (2, 2, 0), where the tangents at (2, 0) and (0, 2) meet.
    const double h = std::sqrt(0.5);
    std::vector<CurveCase> cases;
    cases.push_back(
        {"OpenCubic",
         QxNurbsCurve(
             {0, 0, 0, 0, 0.3, 1.1, 2, 2, 2, 2}, 3,
             {{0, 0, 0, 1}, {1, 2, 0, 1}, {2, -1, 1, 1}, {3, 3, 0, 1}, {4, 0, -1, 1}, {5, 1, 0, 1}},
             false)});
    // Quarter circles of radius 2, weighted.
    cases.push_back({"RationalArc", QxNurbsCurve({0, 0, 0, 1, 1, 2, 2, 2}, 2,
                                                 {{2, 0, 0, 1},
                                                  {2 * h, 2 * h, 0, h},
                                                  {0, 2, 0, 1},
                                                  {-2 * h, 2 * h, 0, h},
                                                  {-2, 0, 0, 1}},
                                                 false)});
    // At the corners t = 1 and t = 2 the derivative jumps, so the nearest point can be a corner
    // where no leg is perpendicular to the line to the query.
    cases.push_back(
        {"Polyline",
         QxNurbsCurve({0, 0, 1, 2, 3, 3}, 1,
                      {{0, 0, 0, 1}, {1, 0, 0, 1}, {1, 1, 0, 1}, {3, 1, 1, 1}}, false)});
    // The double knot at 1 leaves a cubic only its first derivative continuous there, so the
    // second derivative may jump in mid-range.
    cases.push_back(
        {"RepeatedKnot",
         QxNurbsCurve(
             {0, 0, 0, 0, 1, 1, 2, 2, 2, 2}, 3,
             {{0, 0, 0, 1}, {1, 1, 0, 1}, {2, 1, 0, 1}, {3, 0, 0, 1}, {4, -1, 0, 1}, {5, 0, 0, 1}},
             false)});
    // A closed curve of 8 points and degree 3 has 8 + 2 * 3 + 1 = 15 knots. Its range runs from
    // knot index 3 to index 11, here [3, 11], and the points are not repeated at the seam.
    cases.push_back(
        {"ClosedCubic", QxNurbsCurve({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, 3,
                                     {{2, 0, 0, 1},
                                      {1, 1.5, 0, 1},
                                      {-1, 1.7, 0.5, 1},
                                      {-2, 0, 0, 1},
                                      {-1, -1.5, 0, 1},
                                      {1, -1.8, -0.5, 1},
                                      {2.2, -0.4, 0, 1},
                                      {2.5, 0.2, 0, 1}},
                                     true)});
    return cases;
}

class ClosestPointOnCurveTest : public ::testing::TestWithParam<CurveCase> {};

// Positions are compared rather than parameters, because one point can have two parameters: on the
// closed curve both range ends give the seam point.
TEST_P(ClosestPointOnCurveTest, PointsOnTheCurveGiveTheirOwnPosition) {
    const QxNurbsCurve& curve = GetParam().curve;
    ASSERT_FALSE(curve.isEmpty());
    double a = 0.0, b = 0.0;
    ASSERT_TRUE(curve.getParameterRange(a, b));
    for (int i = 0; i <= 20; ++i) {
        const double t = a + (b - a) * i / 20.0;
        Qx3DPoint on;
        ASSERT_TRUE(curve.getPosition3D(t, on));
        // -1 lies outside the range of each case, so a result that was not written fails the range
        // checks below.
        double found = -1.0;
        ASSERT_TRUE(closestPointOnCurve(found, on, curve)) << t;
        EXPECT_GE(found, a);
        EXPECT_LE(found, b);
        Qx3DPoint at;
        ASSERT_TRUE(curve.getPosition3D(found, at));
        EXPECT_LT((at - on).length(), 1e-6) << "t = " << t;
    }
}

// The check is one-sided: the true minimum may lie between two samples and so be smaller than the
// bound, but a result stuck in a local minimum is larger.
TEST_P(ClosestPointOnCurveTest, OffCurvePointsFindTheGlobalMinimum) {
    const QxNurbsCurve& curve = GetParam().curve;
    double a = 0.0, b = 0.0;
    ASSERT_TRUE(curve.getParameterRange(a, b));
    // Dense samples bound the true minimum from above.
    std::vector<Qx3DPoint> dense;
    for (int i = 0; i <= 20000; ++i) {
        Qx3DPoint c;
        ASSERT_TRUE(curve.getPosition3D(a + (b - a) * i / 20000.0, c));
        dense.push_back(c);
    }
    // The fixed seed repeats the same queries from run to run with the same standard library.
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> coordinate(-3.0, 6.0);
    for (int q = 0; q < 60; ++q) {
        // The scaling gives x in [-3, 6), y in [-1.8, 3.6) and z in [-0.9, 1.8), a flat box around
        // the curves.
        const Qx3DPoint p(coordinate(rng), coordinate(rng) * 0.6, coordinate(rng) * 0.3);
        double bound = infinity;
        for (const Qx3DPoint& c : dense) {
            bound = std::min(bound, (c - p).length());
        }
        double t = 0.0;
        ASSERT_TRUE(closestPointOnCurve(t, p, curve));
        Qx3DPoint at;
        ASSERT_TRUE(curve.getPosition3D(t, at));
        EXPECT_LE((at - p).length(), bound + 1e-7) << "query " << q;
    }
}

// The list is built when the tests are registered, and each curve gets its own test instance,
// ending for example in /OpenCubic.
INSTANTIATE_TEST_SUITE_P(Curves, ClosestPointOnCurveTest, ::testing::ValuesIn(curveCases()),
                         [](const auto& info) { return info.param.name; });

TEST(QxClosestPoint, BeyondAnOpenEndTheParameterIsClampedToTheEnd) {
    const QxNurbsCurve curve = curveCases()[0].curve;
    double a = 0.0, b = 0.0;
    ASSERT_TRUE(curve.getParameterRange(a, b));
    for (bool atEnd : {false, true}) {
        const double end = atEnd ? b : a;
        Qx3DPoint c, d;
        ASSERT_TRUE(curve.getPosition3D(end, c));
        ASSERT_TRUE(curve.getDerivative3D(d, end, 1));
        // The derivative points along increasing t, so it is followed past the end b and reversed
        // at the start a. Both targets lie 0.5 off the curve's end.
        const Qx3DPoint beyond = c + d.normalized() * (atEnd ? 0.5 : -0.5);
        double t = -1.0;
        ASSERT_TRUE(closestPointOnCurve(t, beyond, curve));
        EXPECT_EQ(t, end);

        // A single piece iterating from inside runs into the end and stops there.
        QxCurveQueryRecord record{infinity, 0.0};
        // The starts are 0.02 and 1.98 on the range [0, 2], close enough that the iteration has to
        // step over the end.
        const QxCurveSpanItem item(atEnd ? b - 0.02 : a + 0.02, &curve);
        const double squared = item.squaredDistance(beyond.x, beyond.y, beyond.z, &record);
        EXPECT_EQ(record.bestParameter, end);
        // The end is 0.5 away, which is 0.25 squared; the item returns squared distances.
        EXPECT_NEAR(squared, 0.25, 1e-9);
        EXPECT_EQ(record.bestSquaredDistance, squared);
    }
}

TEST(QxClosestPoint, AcrossAClosedSeamTheIterationWraps) {
    const QxNurbsCurve curve = curveCases()[4].curve;
    double a = 0.0, b = 0.0;
    ASSERT_TRUE(curve.getParameterRange(a, b));
    struct Case {
        double start;
        double target;
    };
    // From just after the seam to a point just before it, and back.
    for (const Case& c : {Case{a + 0.1, b - 0.15}, Case{b - 0.1, a + 0.15}}) {
        Qx3DPoint p;
        ASSERT_TRUE(curve.getPosition3D(c.target, p));
        QxCurveQueryRecord record{infinity, 0.0};
        const QxCurveSpanItem item(c.start, &curve);
        EXPECT_LT(item.squaredDistance(p.x, p.y, p.z, &record), 1e-12);
        // The parameter must come back wrapped into the range, so the target itself is compared
        // and not a value one period away.
        EXPECT_NEAR(record.bestParameter, c.target, 1e-6);
    }
}

// The record already holds a smaller squared distance than the item is expected to reach. The item
// still returns its own result, but must leave both fields alone; 42 is outside [0, 2], so a write
// would show.
TEST(QxClosestPoint, AnItemOnlyImprovesTheRecord) {
    const QxNurbsCurve curve = curveCases()[0].curve;
    Qx3DPoint p;
    ASSERT_TRUE(curve.getPosition3D(1.0, p));
    QxCurveQueryRecord record{1e-30, 42.0};
    const QxCurveSpanItem item(0.9, &curve);
    EXPECT_LT(item.squaredDistance(p.x, p.y, p.z, &record), 1e-12);
    EXPECT_EQ(record.bestParameter, 42.0);
    EXPECT_EQ(record.bestSquaredDistance, 1e-30);
}

TEST(QxClosestPoint, EmptyCurvesFindNothing) {
    double t = 5.0;
    EXPECT_FALSE(closestPointOnCurve(t, {0, 0, 0}, QxNurbsCurve()));
    // Two points of degree 1 need 2 + 1 + 1 = 4 knots; with three there is nothing to search.
    const QxNurbsCurve rejected({0, 0, 1}, 1, {{0, 0, 0, 1}, {1, 0, 0, 1}}, false);
    EXPECT_FALSE(closestPointOnCurve(t, {0, 0, 0}, rejected));
    // The outputs are preset so that the checks below can tell that a failed call leaves them
    // untouched.
    Qx3DPoint at(7, 7, 7);
    EXPECT_FALSE(projectPointToCurve(QxNurbsCurve(), t, at, {0, 0, 0}, 0.0));
    EXPECT_EQ(t, 5.0);
    EXPECT_EQ(at.x, 7.0);
    Qx2DVector planar(7, 7);
    EXPECT_FALSE(projectPointToBSplineCurve(QxBSplineCurve(), t, planar, {0, 0}, 0.0));
    EXPECT_EQ(t, 5.0);
}

// The Newton projections: start inside the range, converge to the foot,
// report the range end when a step leaves it, refuse starts outside.
TEST(QxClosestPoint, NewtonProjectionOfASpatialCurve) {
    const QxNurbsCurve curve = curveCases()[0].curve;
    for (double t0 : {0.2, 0.7, 1.3, 1.8}) {
        Qx3DPoint c, d;
        ASSERT_TRUE(curve.getPosition3D(t0, c));
        ASSERT_TRUE(curve.getDerivative3D(d, t0, 1));
        // Offset along a normal direction.
        Qx3DPoint normal = Qx3DPoint::cross(d, {0, 0, 1}).normalized();
        // The offset is perpendicular to the tangent, so t0 remains the foot of the target, and
        // 0.01 is small enough to keep it the nearby solution.
        const Qx3DPoint target = c + normal * 0.01;
        double t = 0.0;
        Qx3DPoint at;
        ASSERT_TRUE(projectPointToCurve(curve, t, at, target, t0 + 0.02));
        EXPECT_NEAR(t, t0, 1e-6) << t0;
        Qx3DPoint check;
        ASSERT_TRUE(curve.getPosition3D(t, check));
        EXPECT_LT((check - at).length(), 1e-6);
    }
    double t = -1.0;
    Qx3DPoint at(9, 9, 9);
    // Both starts lie just outside [0, 2]; a refusal must not touch t or the point.
    EXPECT_FALSE(projectPointToCurve(curve, t, at, {0, 0, 0}, -0.1));
    EXPECT_FALSE(projectPointToCurve(curve, t, at, {0, 0, 0}, 2.1));
    EXPECT_EQ(t, -1.0);
    EXPECT_EQ(at.x, 9.0);

    // Beyond the end: the step leaves the range and reports its end.
    Qx3DPoint end, d;
    ASSERT_TRUE(curve.getPosition3D(2.0, end));
    ASSERT_TRUE(curve.getDerivative3D(d, 2.0, 1));
    ASSERT_TRUE(projectPointToCurve(curve, t, at, end + d.normalized() * 0.3, 1.9));
    EXPECT_EQ(t, 2.0);
    EXPECT_LT((at - end).length(), 1e-12);
}

TEST(QxClosestPoint, NewtonProjectionOfAPlanarCurve) {
    // This constructor takes the points before the degree, the other way round from QxNurbsCurve,
    // and its points are (xw, yw, w).
    const QxBSplineCurve curve({0, 0, 0, 0, 1, 2, 2, 2, 2},
                               {{0, 0, 1}, {1, 2, 1}, {2, -1, 1}, {3, 3, 1}, {4, 0, 1}}, 3, false);
    ASSERT_EQ(curve.getDegree(), 3);
    for (double t0 : {0.3, 1.0, 1.6}) {
        Qx2DVector c, d;
        ASSERT_TRUE(curve.getPosition2D(t0, c));
        ASSERT_TRUE(curve.getDerivative2D(d, t0, 1));
        const Qx2DVector normal = Qx2DVector(-d.y, d.x).normalized();
        double t = 0.0;
        Qx2DVector at;
        // For t0 = 1.0 the start is 0.97, so the iteration has to cross the knot at 1.
        ASSERT_TRUE(projectPointToBSplineCurve(curve, t, at, c + normal * 0.01, t0 - 0.03));
        EXPECT_NEAR(t, t0, 1e-6) << t0;
    }
    double t = -1.0;
    Qx2DVector at;
    EXPECT_FALSE(projectPointToBSplineCurve(curve, t, at, {0, 0}, 2.5));
    // The curve leaves (0, 0) towards (1, 2), and (-1, -0.5) lies behind that direction, so the
    // step goes below 0 and the start is reported.
    ASSERT_TRUE(projectPointToBSplineCurve(curve, t, at, {-1, -0.5}, 0.1));
    EXPECT_EQ(t, 0.0);
    EXPECT_NEAR(at.x, 0.0, 1e-12);
}

} // namespace
