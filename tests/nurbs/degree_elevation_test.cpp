/*
 * Raises the degree of Bezier polygons, NURBS curves and NURBS surfaces, and checks that the shape
 * stays put while degree, point count and knot vector change by fixed rules. Elevation works in
 * place, so the curve and surface tests elevate a copy and compare it with the untouched original.
 * The parameterised suites send tables of shapes and increments through one test body each. Other
 * tests cover refusals, which must leave the argument as it was, and the limit set by 64-bit
 * binomials, which rational derivatives share.
 */
#include "nurbs/QxDegreeElevation.h"
#include "nurbs/QxKnotRules.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"

#include "knot_test_shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

using namespace knot_test;

namespace {

// The homogeneous Bezier point at t by de Casteljau.
Qx4DPoint bezierPoint(std::vector<Qx4DPoint> p, double t) {
    // Works in place on its own copy of the points. Pass k leaves p.size() - k valid entries, and
    // i must run upwards so that p[i + 1] still holds the value of the previous pass when it is
    // read. The weights are blended along with the coordinates, so the caller projects only at the
    // end.
    for (std::size_t k = 1; k < p.size(); ++k) {
        for (std::size_t i = 0; i + k < p.size(); ++i) {
            p[i] = (1 - t) * p[i] + t * p[i + 1];
        }
    }
    return p[0];
}

TEST(DegreeElevation, BezierPolygonKeepsItsCurve) {
    const std::vector<Qx4DPoint> cubic = {weighted(0, 0, 0, 1), weighted(1, 2, 0, 2),
                                          weighted(3, 2, 1, 0.5), weighted(4, 0, 0, 1)};
    for (int target : {4, 5, 7}) {
        std::vector<Qx4DPoint> out{weighted(9, 9, 9, 1)};
        ASSERT_TRUE(elevateBezierDegree(target, cubic, out)) << target;
        ASSERT_EQ(out.size(), static_cast<std::size_t>(target) + 1);
        for (double t : {0.0, 0.2, 0.5, 0.9, 1.0}) {
            const Qx3DPoint a = bezierPoint(cubic, t).to3DPoint();
            const Qx3DPoint b = bezierPoint(out, t).to3DPoint();
            EXPECT_LT(distance(a, b), 1e-12) << target << " at " << t;
        }
    }
    std::vector<Qx4DPoint> out{weighted(9, 9, 9, 1)};
    // The target is a degree, not an increment, and has to exceed the current one: a cubic given 3
    // is refused, as is an empty polygon.
    EXPECT_FALSE(elevateBezierDegree(3, cubic, out));
    EXPECT_FALSE(elevateBezierDegree(2, cubic, out));
    EXPECT_FALSE(elevateBezierDegree(4, {}, out));
    EXPECT_EQ(out.size(), 1u); // untouched on failure
}

TEST(DegreeElevation, ClampedCubicByOne) {
    // Two spans raised to degree 4 give 2 * 4 + 1 = 9 points and 9 + 4 + 1 = 14 knots. The
    // interior knot 1 goes from one copy to four, so the result stays split into Bezier segments.
    const QxNurbsCurve before({0, 0, 0, 0, 1, 2, 2, 2, 2}, 3,
                              {weighted(0, 0, 0, 1), weighted(1, 2, 0, 2), weighted(2, 2, 1, 1),
                               weighted(3, 0, 1, 0.5), weighted(4, 1, 0, 1)},
                              false);
    QxNurbsCurve after = before;
    ASSERT_TRUE(elevateCurveDegree(after, 1));
    EXPECT_EQ(after.getDegree(), 4);
    EXPECT_EQ(after.getControlPointCount(), 9u);
    EXPECT_EQ(after.getKnotVector(),
              (std::vector<double>{0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 2}));
    expectSameCurve(before, after, 1e-12);
}

struct CurveElevationCase {
    const char* name;
    QxNurbsCurve (*make)();
    int t;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Failures then show the case name instead of a byte dump.
void PrintTo(const CurveElevationCase& c, std::ostream* os) {
    *os << c.name;
}

class CurveElevation : public ::testing::TestWithParam<CurveElevationCase> {};

TEST_P(CurveElevation, RaisesTheDegreeWithoutChangingTheShape) {
    const CurveElevationCase& c = GetParam();
    const QxNurbsCurve before = c.make();
    ASSERT_FALSE(before.isEmpty());
    const int p = before.getDegree();
    const int ph = p + c.t;
    QxNurbsCurve after = before;
    ASSERT_TRUE(elevateCurveDegree(after, c.t));
    EXPECT_EQ(after.getDegree(), ph);
    EXPECT_EQ(after.isClosed(), before.isClosed());
    expectSameCurve(before, after, 1e-9);
    // Every break of the result has multiplicity ph: N Bezier segments.
    const std::size_t points = after.getControlPointCount();
    // N joined segments of degree ph take N * ph + 1 points when open but N * ph when closed,
    // where no separate end point is stored. The knots outnumber the points by ph + 1 when open
    // and by 2 * ph + 1 when closed.
    if (before.isClosed()) {
        EXPECT_EQ(points % ph, 0u);
        EXPECT_EQ(after.getKnotCount(), points + 2 * ph + 1);
    } else {
        EXPECT_EQ((points - 1) % ph, 0u);
        EXPECT_EQ(after.getKnotCount(), points + ph + 1);
    }
    double lo = 0, hi = 0;
    ASSERT_TRUE(after.getParameterRange(lo, hi));
    const std::vector<double>& K = after.getKnotVector();
    // The end knots are skipped, ph + 1 on either side, and the size is cast to int so that the
    // bound is computed with signed numbers. The test against lo and hi drops knots of a closed
    // vector that lie outside the parameter range.
    for (int k = ph + 1; k < static_cast<int>(K.size()) - ph - 1; ++k) {
        if (K[k] > lo && K[k] < hi) {
            EXPECT_EQ(knotMultiplicity(K, ph, K[k]), ph) << "knot " << K[k];
        }
    }
}

// The interior knots have multiplicities 2, 3 and 1, so one of them already stands at the degree.
// Elevated by 2, the four spans become quintic segments: 4 * 5 + 1 = 21 points and 27 knots.
QxNurbsCurve repeatedKnots() {
    std::vector<Qx4DPoint> points;
    for (int i = 0; i < 10; ++i) {
        points.push_back(weighted(i, std::sin(i), std::cos(2.0 * i), 1.0 + 0.3 * (i % 2)));
    }
    return QxNurbsCurve({0, 0, 0, 0, 1, 1, 2, 2, 2, 2.5, 3, 3, 3, 3}, 3, points, false);
}
QxNurbsCurve degreeElevationClosedQuadratic() {
    return closedCurve(5, 2);
}
QxNurbsCurve degreeElevationClosedCubic() {
    return closedCurve(6, 3);
}
QxNurbsCurve singleBezier() {
    return QxNurbsCurve({0, 0, 0, 1, 1, 1}, 2,
                        {weighted(0, 0, 0, 1), weighted(1, 1, 0, 0.6), weighted(2, 0, 1, 1)},
                        false);
}

// An increment of 0 is accepted for curves, and the test body still demands multiplicity p at the
// interior breaks of the result.
INSTANTIATE_TEST_SUITE_P(
    DegreeElevation, CurveElevation,
    ::testing::Values(CurveElevationCase{"OpenRationalCubicByOne", openCubic, 1},
                      CurveElevationCase{"OpenRationalCubicByThree", openCubic, 3},
                      CurveElevationCase{"OpenByZero", openCubic, 0},
                      CurveElevationCase{"SingleBezierByTwo", singleBezier, 2},
                      CurveElevationCase{"OpenWithRepeatedKnots", repeatedKnots, 2},
                      CurveElevationCase{"ClosedQuadraticToCubic", degreeElevationClosedQuadratic, 1},
                      CurveElevationCase{"ClosedCubicByTwo", degreeElevationClosedCubic, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DegreeElevation, ClosedQuadraticToCubicLayout) {
    const QxNurbsCurve before = closedCurve(5, 2);
    QxNurbsCurve after = before;
    ASSERT_TRUE(elevateCurveDegree(after, 1));
    ASSERT_TRUE(after.isClosed());
    // Five spans become five Bezier segments of three points each.
    EXPECT_EQ(after.getControlPointCount(), 15u);
    EXPECT_EQ(after.getKnotCount(), 15u + 7u);
}

TEST(DegreeElevation, RefusesEmptyCurvesAndNegativeElevations) {
    QxNurbsCurve empty;
    EXPECT_FALSE(elevateCurveDegree(empty, 1));
    EXPECT_EQ(empty.getDegree(), 0);
    QxNurbsCurve c = openCubic();
    EXPECT_FALSE(elevateCurveDegree(c, -1));
    EXPECT_EQ(c.getDegree(), 3);
    EXPECT_EQ(c.getKnotVector(), openCubic().getKnotVector());

    QxNurbsSurface s = testSurface(5, 4, 3, 2, false, false);
    const std::vector<Qx4DPoint> grid = s.getControlPoints();
    // Unlike the curve function, the surface function refuses an increment of 0.
    EXPECT_FALSE(elevateSurfaceDegree(s, 0, 1));
    EXPECT_FALSE(elevateSurfaceDegree(s, -2, 2));
    EXPECT_EQ(s.getDegree(1), 3);
    EXPECT_EQ(s.getControlPoints().size(), grid.size());
    QxNurbsSurface emptySurface;
    EXPECT_FALSE(elevateSurfaceDegree(emptySurface, 1, 1));
}

// The table of degree p + t needs every C(p + t, i) exactly: 66 is the last
// degree whose binomials fit in 64 bits, and p + t must not overflow int.
TEST(DegreeElevation, RefusesDegreesWhoseCoefficientsExceed64Bits) {
    const QxNurbsCurve before = openCubic();
    QxNurbsCurve highest = before;
    // The curve function takes an increment: 3 + 63 = 66 is accepted, 64 is one too many, and
    // adding the largest int to 3 would overflow.
    ASSERT_TRUE(elevateCurveDegree(highest, 63));
    EXPECT_EQ(highest.getDegree(), 66);
    expectSameCurve(before, highest, 1e-9);

    for (int t : {64, 1000, std::numeric_limits<int>::max()}) {
        QxNurbsCurve c = before;
        EXPECT_FALSE(elevateCurveDegree(c, t)) << t;
        EXPECT_EQ(c.getDegree(), 3) << t;
        EXPECT_EQ(c.getKnotVector(), before.getKnotVector()) << t;
        expectSameCurve(before, c, 1e-15);
    }

    const QxNurbsSurface surface = testSurface(5, 4, 3, 2, false, false);
    for (int t : {64, std::numeric_limits<int>::max()}) {
        QxNurbsSurface s = surface;
        EXPECT_FALSE(elevateSurfaceDegree(s, t, 1)) << t;
        EXPECT_EQ(s.getDegree(1), 3);
        EXPECT_EQ(s.getControlPoints().size(), surface.getControlPoints().size());
        expectSameSurface(surface, s, 1e-15);
    }

    const std::vector<Qx4DPoint> cubic = {weighted(0, 0, 0, 1), weighted(1, 2, 0, 2),
                                          weighted(3, 2, 1, 0.5), weighted(4, 0, 0, 1)};
    std::vector<Qx4DPoint> out;
    // Here 66 is the target degree itself, so the limit shows up as 66 against 67 rather than 63
    // against 64.
    EXPECT_TRUE(elevateBezierDegree(66, cubic, out));
    out = {weighted(9, 9, 9, 1)};
    EXPECT_FALSE(elevateBezierDegree(67, cubic, out));
    EXPECT_EQ(out.size(), 1u);
}

// A degree-67 curve: its 67th derivative would need C(67, 33), which does not
// fit in 64 bits, so the rational rule refuses instead of using -1.
TEST(DegreeElevation, RationalDerivativesRefuseOrdersBeyond64BitBinomials) {
    const int degree = 67;
    std::vector<Qx4DPoint> points;
    for (int i = 0; i <= degree; ++i) {
        points.push_back(weighted(i, (i % 3) - 1.0, 0.5 * i, 1.0 + 0.5 * (i % 2)));
    }
    // 68 zeros and 68 ones make 136 knots, which equals 68 points + degree 67 + 1: a single
    // clamped Bezier segment.
    std::vector<double> knots(degree + 1, 0.0);
    knots.insert(knots.end(), degree + 1, 1.0);
    const QxNurbsCurve curve(knots, degree, points, false);
    ASSERT_FALSE(curve.isEmpty());
    Qx3DPoint d;
    EXPECT_TRUE(curve.getDerivative3D(d, 0.5, 66));
    EXPECT_FALSE(curve.getDerivative3D(d, 0.5, 67));

    const QxNurbsSurface surface = testSurface(5, 4, 3, 2, false, false);
    // 68 * 68 entries cover each pair of orders from 0 to 67. The surface has degrees 3 and 2
    // only, so the refusal depends on the order asked for and not on the degree.
    std::vector<Qx3DPoint> ders(68 * 68);
    EXPECT_TRUE(surface.getDerivatives3D(ders.data(), 0.5, 0.5, 66));
    EXPECT_FALSE(surface.getDerivatives3D(ders.data(), 0.5, 0.5, 67));
}

struct SurfaceElevationCase {
    const char* name;
    bool closedU;
    bool closedV;
    int direction;
    int t;
};

void PrintTo(const SurfaceElevationCase& c, std::ostream* os) {
    *os << c.name;
}

class SurfaceElevation : public ::testing::TestWithParam<SurfaceElevationCase> {};

TEST_P(SurfaceElevation, RaisesOneDirectionWithoutChangingTheShape) {
    const SurfaceElevationCase& c = GetParam();
    const QxNurbsSurface before = testSurface(6, 5, 3, 2, c.closedU, c.closedV);
    ASSERT_FALSE(before.isEmpty());
    QxNurbsSurface after = before;
    ASSERT_TRUE(elevateSurfaceDegree(after, c.t, c.direction));
    const int d = c.direction == 1 ? 1 : 2;
    // Elevating one direction must leave the degree and point count of the other alone, and
    // neither closed flag may change.
    const int other = d == 1 ? 2 : 1;
    EXPECT_EQ(after.getDegree(d), before.getDegree(d) + c.t);
    EXPECT_EQ(after.getDegree(other), before.getDegree(other));
    EXPECT_EQ(after.getControlPointCount(other), before.getControlPointCount(other));
    EXPECT_EQ(after.isClosed(1), c.closedU);
    EXPECT_EQ(after.isClosed(2), c.closedV);
    expectSameSurface(before, after, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(DegreeElevation, SurfaceElevation,
                         ::testing::Values(SurfaceElevationCase{"OpenU", false, false, 1, 1},
                                           SurfaceElevationCase{"OpenV", false, false, 2, 2},
                                           SurfaceElevationCase{"ClosedU", true, false, 1, 1},
                                           SurfaceElevationCase{"ClosedUAlongV", true, false, 2, 1},
                                           SurfaceElevationCase{"ClosedV", false, true, 2, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
