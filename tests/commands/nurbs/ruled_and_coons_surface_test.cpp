// Surfaces between two curves and inside four curves, on kernel shapes.

#include "nurbs/QxCoonsPatch.h"
#include "nurbs/QxRuledSurface.h"
#include "tests/commands/nurbs/nurbs_edit_test_shapes.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace net = nurbs_edit_test;

namespace {

// The evaluated point of a curve or a surface (the test fails without one).
Qx3DPoint ruledCurvePoint(const QxNurbsCurve& curve, double t) {
    Qx3DPoint p;
    // EXPECT_TRUE is used because the ASSERT macros cannot stand in a function that returns a
    // value. After a failure the caller goes on with the default point, and the printed parameter
    // tells which sample it was.
    EXPECT_TRUE(curve.getPosition3D(t, p)) << t;
    return p;
}

Qx3DPoint ruledSurfacePoint(const QxNurbsSurface& surface, double u, double v) {
    Qx3DPoint p;
    EXPECT_TRUE(surface.getPosition3D(u, v, p)) << u << ", " << v;
    return p;
}

} // namespace

TEST(RuledSurfaceTest, OpenCubicsWithDifferentKnotsShareTheUnionOfTheirKnots) {
    const QxNurbsCurve a = net::openCurve(net::along({0, 0, 0}, {4, 0, 0}, 5), 3,
                                          {0, 0, 0, 0, 1, 2, 2, 2, 2});
    const QxNurbsCurve b = net::openCurve(
        {{0, 3, 0}, {1, 3, 1}, {2, 3, 0}, {3, 3, 1}, {4, 3, 0}}, 3, {0, 0, 0, 0, 0.5, 2, 2, 2, 2});
    // Both curves run from 0 to 2 but have different inner knots. Inserting 0.5 into the first and
    // 1 into the second gives them the same ten knots, and each grows from 5 to 10 - 3 - 1 = 6
    // control points, so the rows can be paired point by point.
    const QxNurbsSurface s = makeRuledSurface(a, b, 3);
    ASSERT_FALSE(s.isEmpty());
    net::expectKnots(s.getKnotVector(1), {0, 0, 0, 0, 0.5, 1, 2, 2, 2, 2});
    net::expectKnots(s.getKnotVector(2), {0, 0, 0, 0, 1, 1, 1, 1});
    EXPECT_EQ(s.getDegree(1), 3);
    EXPECT_EQ(s.getDegree(2), 3);
    ASSERT_EQ(s.getControlPointCount(1), 6);
    ASSERT_EQ(s.getControlPointCount(2), 4);
    EXPECT_FALSE(s.isClosed(1));
    EXPECT_FALSE(s.isClosed(2));
    // The grid is stored row by row with u running fastest: point (i, j) is at 6 * j + i, so the
    // last row, which belongs to the second curve, starts at 18.
    const std::vector<Qx4DPoint>& grid = s.getControlPoints();
    for (int i = 0; i < 6; ++i) {
        // Row 1 a third, row 2 two thirds of the way from row 0 to row 3.
        const Qx3DPoint p0 = net::cartesian(grid[i]);
        const Qx3DPoint p3 = net::cartesian(grid[18 + i]);
        // Rows at exactly one and two thirds make the cubic in v move linearly. The sampling below
        // depends on this: at v = 0.25 the point is three quarters of the first curve plus one
        // quarter of the second.
        net::expectNear(net::cartesian(grid[6 + i]), p0 + (p3 - p0) * (1.0 / 3.0));
        net::expectNear(net::cartesian(grid[12 + i]), p0 + (p3 - p0) * (2.0 / 3.0));
    }
    // Straight rulings between the curves' points at the same parameter.
    for (const double u : {0.0, 0.3, 0.5, 1.2, 2.0})
        for (const double v : {0.0, 0.25, 0.7, 1.0})
            net::expectNear(ruledSurfacePoint(s, u, v),
                            ruledCurvePoint(a, u) * (1 - v) + ruledCurvePoint(b, u) * v);
}

// Raising the two-point line to degree 3 must keep its shape and parameter, which puts the four
// new points at even steps: x = 0, 1, 2, 3.
TEST(RuledSurfaceTest, LineIsRaisedToTheCubic) {
    const QxNurbsCurve line = net::openCurve({{0, 0, 0}, {3, 0, 0}}, 1);
    const QxNurbsCurve cubic = net::openCurve(net::along({0, 1, 0}, {3, 1, 0}, 4), 3);
    const QxNurbsSurface s = makeRuledSurface(line, cubic, 3);
    ASSERT_FALSE(s.isEmpty());
    EXPECT_EQ(s.getDegree(1), 3);
    ASSERT_EQ(s.getControlPointCount(1), 4);
    for (int i = 0; i < 4; ++i)
        net::expectNear(net::cartesian(s.getControlPoints()[i]), {static_cast<double>(i), 0, 0});
}

TEST(RuledSurfaceTest, HigherDegreeOfAThirdCurveCounts) {
    const QxNurbsCurve a = net::openCurve(net::along({0, 0, 0}, {3, 0, 0}, 4), 3);
    const QxNurbsCurve b = net::openCurve(net::along({0, 1, 0}, {3, 1, 0}, 4), 3);
    // The third argument takes part in the choice of the u degree. Both curves are cubic, yet 5
    // wins, and a single span of degree 5 has 6 control points.
    const QxNurbsSurface s = makeRuledSurface(a, b, 5);
    ASSERT_FALSE(s.isEmpty());
    EXPECT_EQ(s.getDegree(1), 5);
    EXPECT_EQ(s.getControlPointCount(1), 6);
}

// The curve is changed in place: it loses its closed flag and gets clamped ends, so its first and
// last control points both sit on the old start point (2,0,0).
TEST(RuledSurfaceTest, ClosedCurveOpensAtItsStartWithItsShape) {
    QxNurbsCurve c = net::circle(2.0);
    ASSERT_TRUE(c.isClosed());
    openClosedCurveAtStart(c);
    ASSERT_FALSE(c.isClosed());
    ASSERT_FALSE(c.isEmpty());
    EXPECT_EQ(c.getKnotVector().front(), 0.0);
    Qx3DPoint first;
    Qx3DPoint last;
    ASSERT_TRUE(c.getControlPoint3D(0, first));
    ASSERT_TRUE(c.getControlPoint3D(static_cast<unsigned>(c.getControlPointCount() - 1), last));
    net::expectNear(first, {2, 0, 0});
    net::expectNear(last, {2, 0, 0});
    double t0 = 0;
    double t1 = 0;
    ASSERT_TRUE(c.getParameterRange(t0, t1));
    // Seventeen samples cover the range with both ends included. The circle is rational, so a
    // weight changed wrongly while opening would show up as a radius other than 2.
    for (int k = 0; k <= 16; ++k) {
        const Qx3DPoint p = ruledCurvePoint(c, t0 + (t1 - t0) * k / 16.0);
        EXPECT_NEAR(std::hypot(p.x, p.y), 2.0, 1e-9);
    }
    // An open curve is left alone.
    QxNurbsCurve open = net::openCurve(net::along({0, 0, 0}, {1, 0, 0}, 4), 3);
    // The knots are copied, not referenced, because the call works on the same object; a reference
    // would compare the vector with itself.
    const std::vector<double> knots = open.getKnotVector();
    openClosedCurveAtStart(open);
    EXPECT_EQ(open.getKnotVector(), knots);
}

// The surface is closed in u only when both curves are. With one open curve the closed one is
// opened at its start, whichever of the two comes first, and v stays open in all the cases.
TEST(RuledSurfaceTest, ClosednessOfTheCurves) {
    const QxNurbsCurve ring = net::circle(1.0);
    const QxNurbsCurve open = net::openCurve(net::along({0, 0, 1}, {3, 0, 1}, 3), 2);
    struct Case {
        const char* name;
        const QxNurbsCurve* a;
        const QxNurbsCurve* b;
        bool closedU;
    };
    const QxNurbsCurve upper = net::circle(1.0, 2.0);
    const Case cases[] = {
        {"circle and open curve", &ring, &open, false},
        {"open curve and circle", &open, &ring, false},
        {"two circles", &ring, &upper, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QxNurbsSurface s = makeRuledSurface(*c.a, *c.b, 2);
        ASSERT_FALSE(s.isEmpty());
        EXPECT_EQ(s.isClosed(1), c.closedU);
        EXPECT_FALSE(s.isClosed(2));
    }
    // The opened circle's row runs from its start point back to it.
    const QxNurbsSurface s = makeRuledSurface(ring, open, 2);
    // The circle was given first, so it fills row 0, and indices 0 and n - 1 are the two ends of
    // that row.
    const int n = s.getControlPointCount(1);
    net::expectNear(net::cartesian(s.getControlPoints()[0]), {1, 0, 0});
    net::expectNear(net::cartesian(s.getControlPoints()[static_cast<std::size_t>(n - 1)]),
                    {1, 0, 0});
    // Two circles: the rulings are vertical.
    const QxNurbsSurface tube = makeRuledSurface(ring, upper, 2);
    // The u range is asked for instead of assumed, and the samples are taken as fractions inside
    // it.
    double u0 = 0;
    double u1 = 0;
    ASSERT_TRUE(tube.getParameterRange(u0, u1, 1));
    for (const double f : {0.1, 0.45, 0.8}) {
        const double u = u0 + (u1 - u0) * f;
        const Qx3DPoint low = ruledSurfacePoint(tube, u, 0);
        const Qx3DPoint mid = ruledSurfacePoint(tube, u, 0.5);
        // Both circles come from the same helper with equal radii, so they agree in x and y at
        // equal u. Halfway between z = 0 and z = 2 the height must be 1.
        net::expectNear(mid, {low.x, low.y, 1.0});
    }
}

TEST(RuledSurfaceTest, WeightsAreInterpolatedAcross) {
    QxNurbsCurve a(net::clampedKnots(3, 2), 2,
                   {{0, 0, 0, 1}, {2, 2, 0, 2}, {2, 0, 0, 1}}, false);
    const QxNurbsCurve b = net::openCurve({{0, 0, 3}, {1, 1, 3}, {2, 0, 3}}, 2);
    const QxNurbsSurface s = makeRuledSurface(a, b, 2);
    ASSERT_FALSE(s.isEmpty());
    EXPECT_NEAR(s.getControlPoints()[1].w, 2.0, 1e-15);
    // The middle weight steps evenly from 2 on the first curve to 1 on the second: 2, 5/3, 4/3, 1.
    // Rows have three points here, so index 3 * j + 1 is the middle of row j.
    EXPECT_NEAR(s.getControlPoints()[3 + 1].w, (2 * 2.0 + 1.0) * 0.3333333333333333, 1e-15);
    EXPECT_NEAR(s.getControlPoints()[6 + 1].w, (2.0 + 2 * 1.0) * 0.3333333333333333, 1e-15);
    EXPECT_NEAR(s.getControlPoints()[9 + 1].w, 1.0, 1e-15);
}

// ---- four curves ---------------------------------------------------------------

namespace {

// A straight cubic side from a to b with evenly spaced control points.
QxNurbsCurve coonsSide(const Qx3DPoint& a, const Qx3DPoint& b) {
    // Four points of degree 3 make a single span, so a patch built from such sides has a 4 by 4
    // grid without any knot insertion.
    return net::openCurve(net::along(a, b, 4), 3);
}

// The reference surface for straight sides. The four factors add up to 1, for instance 0.25 each
// at u = v = 0.5. Mind the corner order: index 1 is the end of u and index 2 the end of v.
Qx3DPoint coonsBilinear(const std::array<Qx3DPoint, 4>& c, double u, double v) {
    // c: c00, c10, c01, c11.
    return c[0] * ((1 - u) * (1 - v)) + c[1] * (u * (1 - v)) + c[2] * ((1 - u) * v) +
           c[3] * (u * v);
}

} // namespace

// The bottom curve comes first and keeps its direction in all four cases, which fixes u and lets
// one reference serve them all. The other three change place and direction, so they have to be
// recognised by their end points. The corners do not lie in one plane, so a swapped or reversed
// side would show.
TEST(CoonsPatchTest, QuadrilateralInAnyOrderAndDirectionIsBilinear) {
    const std::array<Qx3DPoint, 4> corners{Qx3DPoint{0, 0, 0}, Qx3DPoint{2, 0, 0},
                                           Qx3DPoint{0, 3, 1}, Qx3DPoint{3, 2, 0}};
    const QxNurbsCurve bottom = coonsSide(corners[0], corners[1]);
    const QxNurbsCurve top = coonsSide(corners[2], corners[3]);
    const QxNurbsCurve left = coonsSide(corners[0], corners[2]);
    const QxNurbsCurve right = coonsSide(corners[1], corners[3]);
    const QxNurbsCurve topBack = coonsSide(corners[3], corners[2]);
    const QxNurbsCurve leftBack = coonsSide(corners[2], corners[0]);
    const QxNurbsCurve rightBack = coonsSide(corners[3], corners[1]);
    struct Case {
        const char* name;
        std::array<const QxNurbsCurve*, 4> curves;
    };
    const Case cases[] = {
        {"in order", {&bottom, &top, &left, &right}},
        {"other order", {&bottom, &right, &left, &top}},
        {"all reversed", {&bottom, &rightBack, &topBack, &leftBack}},
        {"mixed", {&bottom, &leftBack, &right, &topBack}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QxFourSides sides;
        // The sides have to be placed before the patch is built, since makeCoonsPatch works from
        // the sorted sides and not from the loose curves.
        ASSERT_TRUE(placeFourSides(c.curves, sides));
        const QxNurbsSurface s = makeCoonsPatch(sides);
        ASSERT_FALSE(s.isEmpty());
        EXPECT_EQ(s.getControlPointCount(1), 4);
        EXPECT_EQ(s.getControlPointCount(2), 4);
        for (const double u : {0.0, 0.2, 0.5, 1.0})
            for (const double v : {0.0, 0.4, 0.9, 1.0})
                net::expectNear(ruledSurfacePoint(s, u, v), coonsBilinear(corners, u, v));
    }
}

// Each refused case breaks the outline at a different spot. A gap of 1e-6 at the upper left corner
// is already too wide. In the last case the bottom's end (2,0,0) touches none of the other three
// curves, so no right side can be found.
TEST(CoonsPatchTest, SidesThatDoNotMeetAreRefused) {
    const QxNurbsCurve bottom = coonsSide({0, 0, 0}, {2, 0, 0});
    const QxNurbsCurve left = coonsSide({0, 0, 0}, {0, 2, 0});
    const QxNurbsCurve right = coonsSide({2, 0, 0}, {2, 2, 0});
    const QxNurbsCurve top = coonsSide({0, 2, 0}, {2, 2, 0});
    const QxNurbsCurve nearlyTop = coonsSide({0, 2, 1e-6}, {2, 2, 0});
    const QxNurbsCurve apart = coonsSide({5, 5, 0}, {6, 5, 0});
    struct Case {
        const char* name;
        std::array<const QxNurbsCurve*, 4> curves;
        bool placed;
    };
    const Case cases[] = {
        {"closed quadrilateral", {&bottom, &left, &right, &top}, true},
        {"ends 1e-6 apart", {&bottom, &left, &right, &nearlyTop}, false},
        {"fourth does not touch", {&bottom, &left, &right, &apart}, false},
        {"no second corner", {&bottom, &left, &top, &apart}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QxFourSides sides;
        EXPECT_EQ(placeFourSides(c.curves, sides), c.placed);
    }
}

TEST(CoonsPatchTest, DegreesAndKnotsPairUp) {
    // Bottom quadratic, top cubic; left and right lines of two points.
    const QxNurbsCurve bottom = net::openCurve(net::along({0, 0, 0}, {2, 0, 0}, 3), 2);
    const QxNurbsCurve top = net::openCurve(net::along({0, 1, 0}, {2, 1, 0}, 4), 3);
    const QxNurbsCurve left = net::openCurve({{0, 0, 0}, {0, 1, 0}}, 1);
    const QxNurbsCurve right = net::openCurve({{2, 0, 0}, {2, 1, 0}}, 1);
    QxFourSides sides;
    ASSERT_TRUE(placeFourSides({&bottom, &top, &left, &right}, sides));
    const QxNurbsSurface s = makeCoonsPatch(sides);
    ASSERT_FALSE(s.isEmpty());
    // Each direction takes the higher degree of its own pair: 3 from the quadratic and the cubic,
    // 1 from the two lines. Raising the bottom takes it from 3 to 4 points to match the top.
    EXPECT_EQ(s.getDegree(1), 3);
    EXPECT_EQ(s.getDegree(2), 1);
    const int nu = s.getControlPointCount(1);
    ASSERT_EQ(nu, 4);
    // Two rows only: the bottom (raised) and the top.
    ASSERT_EQ(s.getControlPointCount(2), 2);
    // With two rows there are no inner points to blend, so the grid is just the two curves. The
    // top's points lie at x = 0, 2/3, 4/3 and 2.
    for (int k = 0; k < nu; ++k) {
        EXPECT_NEAR(net::cartesian(s.getControlPoints()[static_cast<std::size_t>(k)]).y, 0.0, 1e-12);
        net::expectNear(net::cartesian(s.getControlPoints()[static_cast<std::size_t>(nu + k)]),
                        {2.0 * k / 3.0, 1, 0});
    }
}

// The bottom's middle point is stored multiplied by its weight: (2, 0, 0) with weight 2 is the
// position (1, 0, 0). The other sides and all corners have weight 1.
TEST(CoonsPatchTest, InnerWeightsSubtractTheCornerWeight) {
    // Weighted inner control points of the bottom: W = blend of weights - 1.
    QxNurbsCurve bottom(net::clampedKnots(3, 2), 2, {{0, 0, 0, 1}, {2, 0, 0, 2}, {2, 0, 0, 1}},
                        false);
    const QxNurbsCurve top = net::openCurve(net::along({0, 2, 0}, {2, 2, 0}, 3), 2);
    const QxNurbsCurve left = net::openCurve(net::along({0, 0, 0}, {0, 2, 0}, 3), 2);
    const QxNurbsCurve right = net::openCurve(net::along({2, 0, 0}, {2, 2, 0}, 3), 2);
    QxFourSides sides;
    ASSERT_TRUE(placeFourSides({&bottom, &top, &left, &right}, sides));
    const QxNurbsSurface s = makeCoonsPatch(sides);
    ASSERT_FALSE(s.isEmpty());
    // Point (1, 1): v = u = 1/2: W = 0.5 * 2 + 0.5 * 1 + 0.5 + 0.5 - 1 = 1.5.
    const Qx4DPoint& inner = s.getControlPoints()[3 + 1];
    // Weights and positions are blended separately. Blending the stored coordinates instead would
    // give (1.5, 1) with weight 1.5, that is y = 2/3, so the expected y = 1 below tells the two
    // ways apart.
    EXPECT_NEAR(inner.w, 1.5, 1e-12);
    // P = 0.5 (1, 0) + 0.5 (1, 2) + 0.5 (0, 1) + 0.5 (2, 1) - (1, 1) = (1, 1).
    net::expectNear(net::cartesian(inner), {1, 1, 0}, 1e-12);
}
