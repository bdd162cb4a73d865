/*
 * Checks that a curve's knots are moved to a new interval in which each piece between
 * full-multiplicity joints gets a share proportional to the length of its control polygon. One
 * table of cases runs through both the planar B-spline and the spatial NURBS function, which must
 * yield the same knots. Further tests show that the shape of a piece survives and that closed,
 * zero-length and empty curves are refused, with the knots of refused curves compared where there
 * are any.
 */
#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxReparameterisation.h"

#include "knot_test_shapes.h"

#include <gtest/gtest.h>

#include <vector>

using namespace knot_test;

namespace {

using ReparameterisationKnots = std::vector<double>;

// Two cubic Bezier pieces whose polygons are 1 and 3 long.
std::vector<Qx3DVector> twoPiecePolygon() {
    // The third value is the weight. The points never turn back along x, so each polygon's length
    // is the distance between its ends, 1 - 0 and 4 - 1, and the weight of 2 does not alter the
    // shares.
    return {{0, 0, 1}, {0.5, 0, 1}, {0.75, 0, 1}, {1, 0, 1}, {2, 0, 2}, {3, 0, 1}, {4, 0, 1}};
}

void reparameterisationExpectKnots(const ReparameterisationKnots& actual, const ReparameterisationKnots& expected, const char* name) {
    // A fatal failure leaves only this helper, not the calling test; it keeps the loop from
    // reading past the shorter vector.
    ASSERT_EQ(actual.size(), expected.size()) << name;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-12) << name << " [" << i << "]";
    }
}

// A joint is an inner knot repeated as often as the degree. Knots between joints do not start a
// piece of their own; they keep their relative place within it.
TEST(Reparameterisation, SharesTheIntervalByPolygonLength) {
    struct Case {
        const char* name;
        ReparameterisationKnots knots;
        std::vector<Qx3DVector> points;
        double a;
        double b;
        // In the first case the lengths 1 and 3 put the joint at 1/4. In the third the same shares
        // of 8 give 2 and 6, so the joint lands at 2 and the knot halfway to it at 1. Lengths 3, 0
        // and 3 over 6 bring two triple knots together at 3. The degree one polygon has sides 5
        // and 1, so its knots already fit.
        ReparameterisationKnots expected;
    } cases[] = {
        {"two Bezier pieces 1 and 3 long",
         {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2},
         twoPiecePolygon(),
         0,
         1,
         {0, 0, 0, 0, 0.25, 0.25, 0.25, 1, 1, 1, 1}},
        {"single piece takes the whole interval",
         {3, 3, 3, 3, 7, 7, 7, 7},
         {{0, 0, 1}, {5, 1, 1}, {2, 9, 1}, {1, 1, 1}},
         -2,
         5,
         {-2, -2, -2, -2, 5, 5, 5, 5}},
        {"simple knots inside a piece are mapped linearly",
         {0, 0, 0, 0, 0.5, 1, 1, 1, 2, 2, 2, 2},
         {{0, 0, 1},
          {0.25, 0, 1},
          {0.5, 0, 1},
          {0.75, 0, 1},
          {1, 0, 1},
          {2, 0, 1},
          {3, 0, 1},
          {4, 0, 1}},
         0,
         8,
         {0, 0, 0, 0, 1, 2, 2, 2, 8, 8, 8, 8}},
        {"a piece of zero length collapses to a multiple knot",
         {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3},
         {{0, 0, 1},
          {1, 0, 1},
          {2, 0, 1},
          {3, 0, 1},
          {3, 0, 1},
          {3, 0, 1},
          {3, 0, 1},
          {3, 1, 1},
          {3, 2, 1},
          {3, 3, 1}},
         0,
         6,
         {0, 0, 0, 0, 3, 3, 3, 3, 3, 3, 6, 6, 6, 6}},
        {"degree one: every knot is a joint",
         {0, 0, 5, 6, 6},
         {{0, 0, 1}, {3, 4, 1}, {3, 5, 1}},
         0,
         6,
         {0, 0, 5, 6, 6}},
    };
    for (const Case& c : cases) {
        // Holds for open curves, where knots = points + degree + 1: 11 knots and 7 points give
        // degree 3, 5 knots and 3 points give degree 1.
        const int p = static_cast<int>(c.knots.size() - c.points.size()) - 1;
        QxBSplineCurve planar(c.knots, c.points, p, false);
        // Confirms that the constructor took the data, so a later failure belongs to the
        // reparameterisation.
        ASSERT_GT(planar.getDegree(), 0) << c.name;
        ASSERT_TRUE(reparameterizeBSplineByPolygonLength(planar, c.a, c.b)) << c.name;
        reparameterisationExpectKnots(planar.getKnotVector(), c.expected, c.name);
        // Only knots may move; no point is added or removed, even where two joints fall together.
        EXPECT_EQ(planar.getControlPoints().size(), c.points.size());

        std::vector<Qx4DPoint> spatial;
        for (const Qx3DVector& v : c.points) {
            // The same polygon turned into the xz plane.
            spatial.emplace_back(v.x, 0.0, v.y, v.z);
        }
        // Turning the polygon keeps its side lengths, so the planar result is also the expected
        // one here, and a length that left out z would be noticed.
        QxNurbsCurve curve(c.knots, p, spatial, false);
        ASSERT_TRUE(reparameterizeCurveByPolygonLength(curve, c.a, c.b)) << c.name;
        reparameterisationExpectKnots(curve.getKnotVector(), c.expected, c.name);
    }
}

TEST(Reparameterisation, KeepsEachPieceShape) {
    const QxNurbsCurve before = openCubic(); // single knots: one piece
    QxNurbsCurve after = before;
    ASSERT_TRUE(reparameterizeCurveByPolygonLength(after, 10, 20));
    for (int i = 0; i <= 10; ++i) {
        // With a single piece the map is linear, from 0..3 to 10..20: t = 1.5 corresponds to 15.
        // Equal positions at eleven such pairs show that only the parameter changed.
        const double t = 3.0 * i / 10.0;
        EXPECT_LT(distance(position(before, t), position(after, 10 + t * 10 / 3.0)), 1e-12);
    }
}

TEST(Reparameterisation, RefusesWithoutChange) {
    QxNurbsCurve closed = closedCurve(6, 3);
    // Copied beforehand, because the call works on the curve in place.
    const ReparameterisationKnots closedKnots = closed.getKnotVector();
    EXPECT_FALSE(reparameterizeCurveByPolygonLength(closed, 0, 1));
    EXPECT_EQ(closed.getKnotVector(), closedKnots);

    const ReparameterisationKnots knots = {0, 0, 0, 0, 1, 2, 2, 2, 2};
    // Five equal points make a polygon of length zero, which leaves no proportions to share the
    // interval by. The knot count fits, 9 = 5 + 3 + 1, so the length is the reason for the
    // refusal.
    QxNurbsCurve point(knots, 3, std::vector<Qx4DPoint>(5, weighted(1, 2, 3, 2)), false);
    EXPECT_FALSE(reparameterizeCurveByPolygonLength(point, 0, 1));
    EXPECT_EQ(point.getKnotVector(), knots);
    QxBSplineCurve planarPoint(knots, std::vector<Qx3DVector>(5, Qx3DVector(1, 1, 1)), 3, false);
    EXPECT_FALSE(reparameterizeBSplineByPolygonLength(planarPoint, 0, 1));
    EXPECT_EQ(planarPoint.getKnotVector(), knots);

    QxNurbsCurve empty;
    EXPECT_FALSE(reparameterizeCurveByPolygonLength(empty, 0, 1));
    QxBSplineCurve emptyPlanar;
    EXPECT_FALSE(reparameterizeBSplineByPolygonLength(emptyPlanar, 0, 1));
    // A closed cubic repeats three points, hence 5 + 3 + 3 + 1 = 12 knots.
    QxBSplineCurve closedPlanar(uniformKnots(12), std::vector<Qx3DVector>(5, {1, 2, 1}), 3, true);
    // Rules out that the refusal below is merely that of a curve without data.
    ASSERT_GT(closedPlanar.getDegree(), 0);
    EXPECT_FALSE(reparameterizeBSplineByPolygonLength(closedPlanar, 0, 1));
}

} // namespace
