/*
 * Tests the construction of circular arcs as rational quadratic curves from a start vector
 * relative to the centre, an axis and a sweep in radians. Control points are compared in weighted
 * form, so x, y and z already carry the factor w. The first tests pin down points, weights and
 * knots for open arcs and the full circle; the later ones cover rejected input, a zero sweep, and
 * points sampled along the curve against the circle.
 */
#include "nurbs/QxArcCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double pi = std::numbers::pi;

// Rotates v about the unit axis u by phi (Rodrigues).
Qx3DPoint rotated(const Qx3DPoint& v, const Qx3DPoint& u, double phi) {
    // The order u x v fixes the sense: about z, x turns towards y for a positive phi. A u whose
    // length is not 1 would distort the second and third terms.
    return v * std::cos(phi) + Qx3DPoint::cross(u, v) * std::sin(phi) +
           u * (Qx3DPoint::dot(u, v) * (1.0 - std::cos(phi)));
}

void expectControlPoint(const QxNurbsCurve& curve, unsigned index, const Qx4DPoint& expected) {
    Qx4DPoint p;
    ASSERT_TRUE(curve.getControlPoint(p, index));
    EXPECT_NEAR(p.x, expected.x, 1e-8) << index;
    EXPECT_NEAR(p.y, expected.y, 1e-8) << index;
    EXPECT_NEAR(p.z, expected.z, 1e-8) << index;
    EXPECT_NEAR(p.w, expected.w, 1e-8) << index;
}

void expectKnots(const QxNurbsCurve& curve, const std::vector<double>& expected) {
    ASSERT_EQ(curve.getKnotVector().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(curve.getKnotVector()[i], expected[i], 1e-12) << i;
    }
}

TEST(MakeArcCurve, QuarterArcAboutZFromX) {
    QxNurbsCurve curve;
    ASSERT_TRUE(makeArcCurve({1, 0, 0}, curve, {0, 0, 0}, {0, 0, 1}, pi / 2));
    EXPECT_EQ(curve.getDegree(), 2);
    EXPECT_FALSE(curve.isClosed());
    ASSERT_EQ(curve.getControlPointCount(), 3u);
    expectControlPoint(curve, 0, {1, 0, 0, 1});
    // The corner of the quarter turn is (1, 1, 0); stored with its weight cos 45 degrees it
    // becomes (0.7071, 0.7071, 0).
    expectControlPoint(curve, 1, {0.70710678, 0.70710678, 0, 0.70710678});
    expectControlPoint(curve, 2, {0, 1, 0, 1});
    expectKnots(curve, {0, 0, 0, pi / 2, pi / 2, pi / 2});
}

TEST(MakeArcCurve, SegmentCountsAndWeights) {
    struct Case {
        double angle;
        int segments;
    };
    const double hundredDegrees = 100.0 * pi / 180.0;
    // A segment spans at most a quarter turn, apart from a small slack: pi / 2 + 1e-5 still fits
    // in one, while pi / 2 + 1e-4 needs two.
    for (const Case c : {Case{pi, 2}, Case{hundredDegrees, 2}, Case{pi / 2 + 1e-05, 1},
                         Case{0.3, 1}, Case{1.5 * pi, 3}, Case{pi / 2 + 1e-4, 2}}) {
        SCOPED_TRACE(c.angle);
        QxNurbsCurve curve;
        ASSERT_TRUE(makeArcCurve({2, 0, 0}, curve, {0, 0, 0}, {0, 0, 1}, c.angle));
        const int n = c.segments;
        ASSERT_EQ(curve.getControlPointCount(), static_cast<std::size_t>(2 * n + 1));
        const double t = c.angle / n;
        // Parameters are angles. Inner joints are double knots and the ends triple: with n = 2 the
        // list is 0, 0, 0, t, t, 2t, 2t, 2t, which is 2n + 4 knots for 2n + 1 points.
        std::vector<double> knots{0.0};
        for (int k = 0; k <= n; ++k) {
            knots.push_back(k * t);
            knots.push_back(k * t);
        }
        knots.push_back(n * t);
        expectKnots(curve, knots);
        for (int k = 0; k < 2 * n + 1; ++k) {
            Qx4DPoint p;
            curve.getControlPoint(p, k);
            // Odd points are the corners off the arc; even ones lie on it and have weight 1.
            EXPECT_NEAR(p.w, k % 2 == 1 ? std::cos(t / 2) : 1.0, 1e-15) << k;
        }
    }
    // The 100-degree arc: two 50-degree segments, middle weights cos 25 degrees.
    QxNurbsCurve curve;
    makeArcCurve({1, 0, 0}, curve, {0, 0, 0}, {0, 0, 1}, hundredDegrees);
    Qx4DPoint middle;
    curve.getControlPoint(middle, 3);
    EXPECT_NEAR(middle.w, std::cos(25.0 * pi / 180.0), 1e-15);
}

TEST(MakeArcCurve, FullCircleIsClosedWithFixedKnots) {
    QxNurbsCurve curve;
    ASSERT_TRUE(makeArcCurve({1, 0, 0}, curve, {0, 0, 0}, {0, 0, 1}, 2 * pi));
    EXPECT_TRUE(curve.isClosed());
    ASSERT_EQ(curve.getControlPointCount(), 8u);
    // The closed form stores 8 points without a repeat and begins with the corner before the start
    // point, so here the points on the arc have the odd indices.
    const double w = std::cos(pi / 4);
    // M4, P0, M1, P1, M2, P2, M3, P3.
    const Qx4DPoint expected[] = {{w, -w, 0, w}, {1, 0, 0, 1},  {w, w, 0, w},   {0, 1, 0, 1},
                                  {-w, w, 0, w}, {-1, 0, 0, 1}, {-w, -w, 0, w}, {0, -1, 0, 1}};
    for (unsigned i = 0; i < 8; ++i) {
        expectControlPoint(curve, i, expected[i]);
    }
    // A quarter turn takes a knot step of pi / 4 here, so on the closed curve the parameter is not
    // the sweep angle.
    const double q = pi / 4;
    expectKnots(curve, {0, 0, q, q, 2 * q, 2 * q, 3 * q, 3 * q, 4 * q, 4 * q, 5 * q, 5 * q, 6 * q});
}

TEST(MakeArcCurve, ZeroAxisOrStartVectorLeavesTheCurveUnchanged) {
    QxNurbsCurve curve;
    ASSERT_TRUE(makeArcCurve({1, 0, 0}, curve, {0, 0, 0}, {0, 0, 1}, pi / 2));
    const std::vector<Qx4DPoint> points = curve.getControlPoints();
    const std::vector<double> knots = curve.getKnotVector();
    struct Case {
        Qx3DPoint start;
        Qx3DPoint axis;
        double angle;
    };
    // Lengths of 5e-8 and 3e-8 count as zero, and a NaN sweep is refused as well.
    const std::vector<Case> cases{Case{{1, 0, 0}, {0, 0, 0}, pi}, Case{{0, 0, 0}, {0, 0, 1}, pi},
                                  Case{{1, 0, 0}, {0, 5e-8, 0}, pi},
                                  Case{{3e-8, 0, 0}, {0, 0, 1}, 1.0},
                                  Case{{1, 0, 0}, {0, 0, 1}, std::nan("")}};
    for (const Case& c : cases) {
        EXPECT_FALSE(makeArcCurve(c.start, curve, {4, 5, 6}, c.axis, c.angle));
        EXPECT_EQ(curve.getKnotVector(), knots);
        ASSERT_EQ(curve.getControlPointCount(), points.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(curve.getControlPoints()[i].x, points[i].x);
            EXPECT_EQ(curve.getControlPoints()[i].w, points[i].w);
        }
    }
}

TEST(MakeArcCurve, ZeroSweepGivesThreeCoincidentPoints) {
    QxNurbsCurve curve;
    // A sweep of 0 still builds one segment: centre plus start, (1, 4, 1), three times, on a knot
    // vector without length.
    ASSERT_TRUE(makeArcCurve({0, 3, 0}, curve, {1, 1, 1}, {1, 0, 0}, 0.0));
    ASSERT_EQ(curve.getControlPointCount(), 3u);
    for (unsigned i = 0; i < 3; ++i) {
        Qx3DPoint p;
        ASSERT_TRUE(curve.getControlPoint3D(i, p));
        EXPECT_NEAR(p.x, 1.0, 1e-15);
        EXPECT_NEAR(p.y, 4.0, 1e-15);
        EXPECT_NEAR(p.z, 1.0, 1e-15);
    }
    expectKnots(curve, {0, 0, 0, 0, 0, 0});
}

// Every curve point lies on the circle (the weights make the conic exact) and
// the curve runs from the start point to the start point turned by the sweep.
TEST(MakeArcCurve, PointsLieExactlyOnTheArc) {
    const Qx3DPoint centre{1.5, -2.0, 0.25};
    const Qx3DPoint axisDirection{1.0, 2.0, -0.5};
    const Qx3DPoint u = axisDirection.normalized();
    // A start vector perpendicular to the axis, radius 3.
    Qx3DPoint start = Qx3DPoint::cross(u, Qx3DPoint{0.0, 0.0, 1.0});
    start.setLength(3.0);
    for (const double angle : {0.4, pi / 2, 2.0, pi, 4.0, 1.5 * pi, 6.0, 2 * pi, -1.0, -pi}) {
        SCOPED_TRACE(angle);
        QxNurbsCurve curve;
        ASSERT_TRUE(makeArcCurve(start, curve, centre, axisDirection * 7.0, angle));
        double t0 = 0.0;
        double t1 = 0.0;
        ASSERT_TRUE(curve.getParameterRange(t0, t1));
        EXPECT_LT(t0, t1);
        Qx3DPoint first;
        Qx3DPoint last;
        curve.getPosition3D(t0, first);
        curve.getPosition3D(t1, last);
        const Qx3DPoint expectedEnd = centre + rotated(start, u, angle);
        EXPECT_NEAR((first - (centre + start)).length(), 0.0, 1e-12);
        EXPECT_NEAR((last - expectedEnd).length(), 0.0, 1e-12);
        // The turning angle from the start, unwrapped, moves monotonically in
        // the sweep's direction and ends at the sweep.
        double previousRaw = 0.0;
        double turned = 0.0;
        for (int i = 0; i <= 200; ++i) {
            Qx3DPoint p;
            ASSERT_TRUE(curve.getPosition3D(t0 + (t1 - t0) * i / 200.0, p));
            const Qx3DPoint r = p - centre;
            EXPECT_NEAR(r.length(), 3.0, 1e-12) << i;
            EXPECT_NEAR(Qx3DPoint::dot(r, u), 0.0, 1e-12) << i;
            // Both arguments carry the same factor 3 * 3, so atan2 gives the signed angle about u
            // from the start vector, between -pi and pi.
            const double raw =
                std::atan2(Qx3DPoint::dot(Qx3DPoint::cross(start, r), u), Qx3DPoint::dot(start, r));
            double step = raw - previousRaw;
            // When the raw angle jumps from 3.13 to -3.13, the step of -6.26 becomes about 0.023
            // after adding 2 pi. This needs true steps well under pi, which the 200 samples
            // provide.
            if (step > pi) {
                step -= 2 * pi;
            } else if (step < -pi) {
                step += 2 * pi;
            }
            EXPECT_GE(step * (angle < 0 ? -1.0 : 1.0), -1e-12) << i;
            turned += step;
            previousRaw = raw;
        }
        // For a sweep of 4.0 the last raw angle is 4 - 2 pi, about -2.28; only the sum of the
        // steps shows that the curve took the long way round.
        EXPECT_NEAR(turned, angle, 1e-9);
    }
}

} // namespace
