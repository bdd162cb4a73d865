/*
 * Inserts knots into NURBS curves, planar B-spline curves and NURBS surfaces, and checks that the
 * shape stays the same while points and knots grow by the number of copies taken. That number can
 * be smaller than the number asked for, so the case tables carry the expected count separately.
 * The table-driven tests copy a shape, change the copy in place and compare it with the original.
 * Other tests check that refused calls return false and leave knots and point counts as they were.
 */
#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxKnotInsertion.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"

#include "knot_test_shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace knot_test;

namespace {

// An exact comparison would tell 1 + 4e-10 from the knot 1; within 1e-9 both count as copies of
// one value.
int countNear(const std::vector<double>& knots, double u) {
    return static_cast<int>(std::count_if(knots.begin(), knots.end(),
                                          [u](double k) { return std::fabs(k - u) < 1e-9; }));
}

struct CurveInsertionCase {
    std::string name;
    std::function<QxNurbsCurve()> make;
    double u;
    int times;
    int expectedCopies; // knots and points added
};

void PrintTo(const CurveInsertionCase& c, std::ostream* os) {
    *os << c.name;
}

class CurveInsertion : public ::testing::TestWithParam<CurveInsertionCase> {};

TEST_P(CurveInsertion, AddsCopiesAndKeepsTheShape) {
    const CurveInsertionCase& c = GetParam();
    const QxNurbsCurve before = c.make();
    ASSERT_FALSE(before.isEmpty());
    QxNurbsCurve after = before;
    ASSERT_TRUE(insertKnot(after, c.u, c.times));
    EXPECT_EQ(after.getControlPointCount(), before.getControlPointCount() + c.expectedCopies);
    EXPECT_EQ(after.getKnotCount(), before.getKnotCount() + c.expectedCopies);
    EXPECT_EQ(after.isClosed(), before.isClosed());
    EXPECT_TRUE(std::is_sorted(after.getKnotVector().begin(), after.getKnotVector().end()));
    // Closed vectors hold the value once per period; count in the range.
    double lo = 0, hi = 0;
    ASSERT_TRUE(after.getParameterRange(lo, hi));
    const double inRange = wrapInto(c.u, lo, hi);
    EXPECT_EQ(countNear(after.getKnotVector(), inRange),
              countNear(before.getKnotVector(), inRange) + c.expectedCopies);
    expectSameCurve(before, after);
}

// The expected copies are the smaller of times and p minus the copies already there. In a cubic,
// five copies at the single knot 2 give min(5, 3 - 1) = 2, and three at the new value 2.5 give
// min(3, 3 - 0) = 3. A closed curve also accepts the start of its range, which a clamped one
// refuses.
INSTANTIATE_TEST_SUITE_P(
    KnotInsertion, CurveInsertion,
    ::testing::Values(
        // A clamped cubic with one interior knot, refined there twice.
        CurveInsertionCase{"ClampedCubicAtItsKnotTwice",
                           [] {
                               return QxNurbsCurve({0, 0, 0, 0, 1, 2, 2, 2, 2}, 3,
                                                   {weighted(0, 0, 0, 1), weighted(1, 2, 0, 2),
                                                    weighted(2, 2, 1, 1), weighted(3, 0, 1, 0.5),
                                                    weighted(4, 1, 0, 1)},
                                                   false);
                           },
                           1.0, 2, 2},
        CurveInsertionCase{"NewValueOnce", openCubic, 1.4, 1, 1},
        CurveInsertionCase{"NewValueThreeTimes", openCubic, 2.5, 3, 3},
        CurveInsertionCase{"MoreThanTheDegreeAllowsIsCapped", openCubic, 2.0, 5, 2},
        CurveInsertionCase{"WithinToleranceOfAKnot", openCubic, 1.0 + 4e-10, 1, 1},
        CurveInsertionCase{"ClosedCubicInterior", [] { return closedCurve(6, 3); }, 5.5, 2, 2},
        CurveInsertionCase{"ClosedCubicAtAKnot", [] { return closedCurve(6, 3); }, 7.0, 3, 2},
        CurveInsertionCase{"ClosedCubicNearTheRangeEnd", [] { return closedCurve(7, 3); }, 9.75, 1,
                           1},
        CurveInsertionCase{"ClosedQuadraticAtTheRangeStart", [] { return closedCurve(5, 2); }, 2.0,
                           1, 1},
        CurveInsertionCase{"ClosedQuadraticInFirstSpan", [] { return closedCurve(4, 2); }, 2.25, 1,
                           1}),
    [](const auto& info) { return info.param.name; });

TEST(KnotInsertion, RepeatedKnotGetsTheCopiesRightAfterItsLastEqualKnot) {
    // Knot 1 starts with two copies, one short of the degree, so a single copy fills it. The
    // vectors are compared exactly, which requires the new knot to be 1.0 itself.
    QxNurbsCurve c({0, 0, 0, 0, 1, 1, 2, 2, 2, 2}, 3,
                   {weighted(0, 0, 0, 1), weighted(1, 1, 0, 1), weighted(2, 0, 0, 1),
                    weighted(3, 1, 0, 1), weighted(4, 0, 0, 1), weighted(5, 1, 0, 1)},
                   false);
    ASSERT_TRUE(insertKnot(c, 1.0, 1));
    EXPECT_EQ(c.getKnotVector(), (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2}));
}

TEST(KnotInsertion, RefusesWithoutChange) {
    const QxNurbsCurve clamped = openCubic();
    // The ends are matched with a tolerance, so 3 - 5e-10 is refused like the end 3 itself. In the
    // last case knot 1 already has three copies in a cubic, which leaves room for none, although
    // the value lies well inside the range.
    struct Case {
        const char* name;
        QxNurbsCurve curve;
        double u;
        int times;
    } cases[] = {
        {"range start of a clamped vector", clamped, 0.0, 1},
        {"range end of a clamped vector", clamped, 3.0, 1},
        {"within 1e-9 of the clamped end", clamped, 3.0 - 5e-10, 1},
        {"beyond the range", clamped, 3.1, 1},
        {"before the range", clamped, -1e-6, 1},
        {"times zero", clamped, 1.5, 0},
        {"negative times", clamped, 1.5, -2},
        {"not finite", clamped, std::nan(""), 1},
        {"empty curve", QxNurbsCurve(), 0.5, 1},
        {"multiplicity already p",
         QxNurbsCurve({0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2}, 3,
                      std::vector<Qx4DPoint>(7, weighted(1, 2, 3, 1)), false),
         1.0, 1},
    };
    for (Case& c : cases) {
        // Copies are taken before the call, since insertKnot works on the case's own curve. For
        // the points only the number is compared, not the coordinates.
        const std::vector<double> knots = c.curve.getKnotVector();
        const std::vector<Qx4DPoint> points = c.curve.getControlPoints();
        EXPECT_FALSE(insertKnot(c.curve, c.u, c.times)) << c.name;
        EXPECT_EQ(c.curve.getKnotVector(), knots) << c.name;
        EXPECT_EQ(c.curve.getControlPoints().size(), points.size()) << c.name;
    }
}

QxBSplineCurve planarCurve(bool closed) {
    std::vector<Qx3DVector> points;
    const int n = closed ? 5 : 6;
    for (int i = 0; i < n; ++i) {
        // The points are homogeneous: x and y are multiplied by the weight, and the weight is
        // stored as the third coordinate. It alternates between 1 and 1.5, so the curve is truly
        // rational.
        const double w = 1.0 + 0.5 * (i % 2);
        const double a = 2 * M_PI * i / n;
        const double x = closed ? 2 * std::cos(a) : i;
        const double y = closed ? std::sin(a) : std::sin(1.3 * i);
        points.push_back({x * w, y * w, w});
    }
    // A closed cubic takes n + 2 * 3 + 1 = n + 7 knots, here 12 for 5 points; the open one takes n
    // + 3 + 1 = 10 for 6 points.
    std::vector<double> knots =
        closed ? uniformKnots(n + 7) : std::vector<double>{0, 0, 0, 0, 0.5, 1.5, 2, 2, 2, 2};
    return QxBSplineCurve(knots, points, 3, closed);
}

TEST(KnotInsertion, PlanarCurveKeepsItsShapeAndCapsTheCount) {
    // Asking for 7 copies at the open knot 1.5 gives 2, because one is there already and a cubic
    // takes three. Three copies at the closed value 4.5 all fit, since no knot lies there yet.
    struct Case {
        bool closed;
        double u;
        int times;
        int expected;
    } cases[] = {
        {false, 1.0, 1, 1}, {false, 0.5, 2, 2}, {false, 1.5, 7, 2},
        {true, 4.5, 3, 3},  {true, 6.0, 9, 2},
    };
    for (const Case& c : cases) {
        const QxBSplineCurve before = planarCurve(c.closed);
        ASSERT_GT(before.getDegree(), 0);
        QxBSplineCurve after = before;
        ASSERT_TRUE(insertBSplineKnot(after, c.u, c.times)) << c.u;
        EXPECT_EQ(after.getControlPointCount(), before.getControlPointCount() + c.expected) << c.u;
        EXPECT_EQ(after.getKnotCount(), before.getKnotCount() + c.expected) << c.u;
        expectSameCurve(before, after);
    }
    QxBSplineCurve open = planarCurve(false);
    EXPECT_FALSE(insertBSplineKnot(open, 0.0, 1));
    EXPECT_FALSE(insertBSplineKnot(open, 1.0, 0));
    QxBSplineCurve empty;
    EXPECT_FALSE(insertBSplineKnot(empty, 0.0, 1));
}

struct SurfaceInsertionCase {
    const char* name;
    bool closedU;
    bool closedV;
    int direction;
    double value;
    int times;
    int expected;
};

void PrintTo(const SurfaceInsertionCase& c, std::ostream* os) {
    *os << c.name;
}

class SurfaceInsertion : public ::testing::TestWithParam<SurfaceInsertionCase> {};

TEST_P(SurfaceInsertion, RefinesEveryLineAndKeepsTheShape) {
    const SurfaceInsertionCase& c = GetParam();
    const QxNurbsSurface before = testSurface(6, 5, 3, 2, c.closedU, c.closedV);
    ASSERT_FALSE(before.isEmpty());
    QxNurbsSurface after = before;
    ASSERT_TRUE(insertSurfaceKnot(after, c.value, c.times, c.direction));
    // Any direction code other than 1 means the second direction, so the case with code 7 has to
    // be mapped to 2 before the counts are read.
    const int d = c.direction == 1 ? 1 : 2;
    const int other = d == 1 ? 2 : 1;
    EXPECT_EQ(after.getControlPointCount(d), before.getControlPointCount(d) + c.expected);
    EXPECT_EQ(after.getControlPointCount(other), before.getControlPointCount(other));
    EXPECT_EQ(after.getKnotVector(d).size(), before.getKnotVector(d).size() + c.expected);
    EXPECT_EQ(after.isClosed(1), c.closedU);
    EXPECT_EQ(after.isClosed(2), c.closedV);
    expectSameSurface(before, after);
}

// The cap follows the degree of the chosen direction, 3 for U and 2 for V: four copies at the knot
// 2 in V give 2 - 1 = 1, while three copies at 0.5 in U all fit.
INSTANTIATE_TEST_SUITE_P(
    KnotInsertion, SurfaceInsertion,
    ::testing::Values(SurfaceInsertionCase{"OpenU", false, false, 1, 1.5, 2, 2},
                      SurfaceInsertionCase{"OpenV", false, false, 2, 2.5, 1, 1},
                      SurfaceInsertionCase{"AnyOtherCodeIsV", false, false, 7, 1.0, 1, 1},
                      SurfaceInsertionCase{"CappedAtTheDegree", false, false, 2, 2.0, 4, 1},
                      SurfaceInsertionCase{"ClosedU", true, false, 1, 5.5, 2, 2},
                      SurfaceInsertionCase{"ClosedUAtAKnot", true, false, 1, 6.0, 3, 2},
                      SurfaceInsertionCase{"ClosedVAlongV", false, true, 2, 3.5, 1, 1},
                      SurfaceInsertionCase{"ClosedVAlongU", false, true, 1, 0.5, 3, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KnotInsertion, SurfaceRefusesWithoutChange) {
    // Five points of degree 3 need 9 knots, so the 8 clamped ones leave a single interior knot.
    // 1.5 lies inside the range, so the third refusal below comes from the count of 0 alone.
    QxNurbsSurface s = testSurface(5, 4, 3, 2, false, false);
    const std::vector<double> knotsU = s.getKnotVector(1);
    EXPECT_FALSE(insertSurfaceKnot(s, 0.0, 1, 1)); // clamped start
    EXPECT_FALSE(insertSurfaceKnot(s, 2.5, 1, 1)); // beyond [0, 2]
    EXPECT_FALSE(insertSurfaceKnot(s, 1.5, 0, 1)); // nothing asked
    EXPECT_EQ(s.getKnotVector(1), knotsU);
    EXPECT_EQ(s.getControlPointCount(1), 5);
    QxNurbsSurface empty;
    EXPECT_FALSE(insertSurfaceKnot(empty, 0.5, 1, 1));
}

} // namespace
