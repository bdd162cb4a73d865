/*
 * Checks Newton refinement and the searches built on it, for curves against lines, planes,
 * surfaces and other curves. The refine functions improve parameters passed by reference from one
 * start, while the intersect functions fill caller-owned lists and return whether they found
 * anything. Expected counts come from dense sampling of sign changes or from a table, and the
 * parameters found are evaluated again to see that the points really meet. Line and curve pairs
 * are matched in x and y only; planes and surfaces are matched in space.
 */
#include "geometry/Qx3DSegment.h"
#include "geometry/Qx3DTriangle.h"
#include "nurbs/QxNewtonIntersections.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"
#include "tests/nurbs/clamped_curve_support.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// A curve winding up and down around z = 0 in x direction.
QxNurbsCurve newtonIntersectionsWave(int count, double amplitude, const std::vector<double>& weights = {}) {
    std::vector<Qx3DPoint> points;
    for (int i = 0; i < count; ++i) {
        // Steps of 1.9 radians turn the cosine's sign after every one or two points, which gives
        // several crossings. A weight list, where given, holds one weight per point.
        points.emplace_back(i, 0.3 * std::sin(i), amplitude * std::cos(1.9 * i));
    }
    return openClampedCurve(points, 3, weights);
}

// Sign changes of f along the curve's parameter range, sampled densely.
int signChanges(const QxNurbsCurve& curve, const std::function<double(const Qx3DPoint&)>& f) {
    // Serves as a reference count that is independent of the solver. It samples the parameters 0
    // to 1, so it suits only curves with that range, and two roots inside one step of 1/20000
    // cancel out and go unseen.
    int changes = 0;
    double previous = 0.0;
    for (int k = 0; k <= 20000; ++k) {
        Qx3DPoint p;
        curve.getPosition3D(k / 20000.0, p);
        const double value = f(p);
        // The first sample has no predecessor, hence k > 0. Zero counts as not negative, so the
        // values -1, 0, 1 give one change, not two.
        if (k > 0 && (value < 0) != (previous < 0)) {
            ++changes;
        }
        previous = value;
    }
    return changes;
}

// A determinant is the same for a matrix and its transpose, so the table does not depend on
// whether the 16 entries are read by rows or by columns. The entries are small integers whose
// products are exact in double, so even the repeated row can be expected to give 0.
TEST(NewtonIntersections, DeterminantByCofactors) {
    struct Case {
        const char* name;
        std::array<double, 16> m;
        double det;
    };
    const Case cases[] = {
        {"identity", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 1},
        {"two rows swapped", {0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, -1},
        {"diagonal", {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 5}, 120},
        {"repeated row", {1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 9, 1, 2, 3}, 0},
        {"general", {1, 2, 3, 4, 5, 6, 7, 8, 2, 6, 4, 8, 3, 1, 1, 2}, 72},
        {"general with signs", {2, -1, 0, 3, 1, 4, 2, -2, 0, 5, -3, 1, 7, 0, 1, 1}, 343},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(determinant4x4(c.m), c.det) << c.name;
    }
}

TEST(NewtonIntersections, CurveMeetsAVerticalLineInXY) {
    // An animation-like curve: x grows with t, slowly at first.
    const QxNurbsCurve curve =
        openClampedCurve({{0, 0, 9}, {0.1, 1, 9}, {0.2, -1, 9}, {2, 0.5, 9}, {3, 2, 9}}, 3);
    struct Case {
        const char* name;
        double x;
        double start;
    };
    // From start 0 the curve grows slowly in x, so the first step towards 2.95 overshoots the
    // range and has to be pulled back. The start -3 tests the same rule for the input value.
    const Case cases[] = {
        {"interior crossing", 1.2, 0.5},
        {"first step leaves the range and is clamped", 2.95, 0.0},
        {"start before the range", 0.4, -3.0},
    };
    for (const Case& c : cases) {
        // The line climbs from z = 0 to 100 while the curve stays at z = 9, so the search succeeds
        // only if z is ignored.
        const Qx3DSegment line({c.x, -5, 0}, {c.x, 5, 100});
        double t = c.start;
        ASSERT_TRUE(refineCurveLineIntersection(line, curve, t)) << c.name;
        Qx3DPoint p;
        ASSERT_TRUE(curve.getPosition3D(t, p));
        EXPECT_NEAR(p.x, c.x, 1e-10) << c.name;
        EXPECT_GE(t, 0.0);
        EXPECT_LE(t, 1.0);
    }

    // A start that already is the root returns at once, unchanged.
    Qx3DPoint root;
    ASSERT_TRUE(curve.getPosition3D(0.625, root));
    double t = 0.625;
    EXPECT_TRUE(refineCurveLineIntersection(Qx3DSegment({root.x, 0, 0}, {root.x, 1, 0}), curve, t));
    // Exact equality requires the root test to come before any step, since even a tiny correction
    // would alter t.
    EXPECT_EQ(t, 0.625);

    // A line parallel to a straight curve has no crossing.
    const QxNurbsCurve straight = openClampedCurve({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, 3);
    t = 0.5;
    // The curve keeps the distance 1 from the line at every t, so the derivative of that distance
    // is zero and there is no step to take. The result has to be false, not a division by zero.
    EXPECT_FALSE(refineCurveLineIntersection(Qx3DSegment({0, 1, 0}, {1, 1, 0}), straight, t));

    const QxNurbsCurve empty;
    t = 0.5;
    EXPECT_FALSE(refineCurveLineIntersection(Qx3DSegment({0, 1, 0}, {1, 0, 0}), empty, t));
}

TEST(NewtonIntersections, CurveMeetsAPlane) {
    // The plane lies at z = 0.1 and not at 0, so a solver that left out the plane's offset from
    // the origin would find the wrong points.
    const Qx3DTriangle groundPlane({0, 0, 0.1}, {1, 0, 0.1}, {0, 1, 0.1});
    const Qx3DTriangle tilted({0, 0, 0}, {1, 0, 0.3}, {0, 1, -0.2});
    // Returns a signed height above the plane, scaled by the normal's length. The scale does not
    // matter for counting signs, and the check further down divides it out to get a distance. The
    // normal and the vertex are captured by value, so the returned function does not depend on the
    // triangle staying alive.
    auto below = [](const Qx3DTriangle& tri) {
        const Qx3DPoint n = tri.getNormal();
        const Qx3DPoint a = tri.getVertex0();
        return [n, a](const Qx3DPoint& p) { return Qx3DPoint::dot(n, p - a); };
    };
    struct Case {
        const char* name;
        QxNurbsCurve curve;
        Qx3DTriangle plane;
    };
    const Case cases[] = {
        {"newtonIntersectionsWave across a horizontal plane", newtonIntersectionsWave(12, 1.0), groundPlane},
        {"rational newtonIntersectionsWave across a tilted plane", newtonIntersectionsWave(9, 0.8, {1, 2, 0.5, 1, 3, 1, 0.7, 1, 1}),
         tilted},
        // Every start converges to the one crossing.
        {"straight line with many spans",
         openClampedCurve({{0, 0, -1}, {1, 0, -0.6}, {2, 0, -0.2}, {3, 0, 0.2}, {4, 0, 0.6}, {5, 0, 1}},
                   3),
         groundPlane},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stale entry 42 shows that the list is cleared before it is filled; otherwise the
        // size would be one too large.
        std::vector<double> ts{42};
        const int expected = signChanges(c.curve, below(c.plane));
        ASSERT_GT(expected, 0);
        EXPECT_TRUE(intersectCurveWithPlane(ts, c.curve, c.plane));
        ASSERT_EQ(static_cast<int>(ts.size()), expected);
        for (std::size_t k = 0; k < ts.size(); ++k) {
            Qx3DPoint p;
            ASSERT_TRUE(c.curve.getPosition3D(ts[k], p));
            EXPECT_NEAR(below(c.plane)(p) / c.plane.getNormal().length(), 0.0, 1e-9);
            if (k > 0) {
                // Parameters must rise by more than 1e-9, which requires the list to be sorted and
                // starts that converge to the same root to be merged into one entry.
                EXPECT_GT(ts[k], ts[k - 1] + 1e-9);
            }
        }
    }
}

TEST(NewtonIntersections, PlaneWithoutCrossingOrContainingTheCurve) {
    const Qx3DTriangle plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    std::vector<double> ts{1, 2};
    // In the plane: the derivative term vanishes.
    const QxNurbsCurve flat = openClampedCurve({{0, 0, 0}, {1, 2, 0}, {2, -1, 0}, {3, 0, 0}}, 3);
    EXPECT_FALSE(intersectCurveWithPlane(ts, flat, plane));
    EXPECT_TRUE(ts.empty());
    // Above it.
    ts = {1};
    // All control points have z of at least 1, and the curve stays within their hull, so it cannot
    // reach the plane. Starts that fail to converge must leave no entry behind.
    const QxNurbsCurve above = openClampedCurve({{0, 0, 1}, {1, 0, 2}, {2, 0, 1}, {3, 0, 3}}, 3);
    EXPECT_FALSE(intersectCurveWithPlane(ts, above, plane));
    EXPECT_TRUE(ts.empty());
    // Empty curve.
    ts = {1};
    EXPECT_FALSE(intersectCurveWithPlane(ts, QxNurbsCurve(), plane));
    EXPECT_TRUE(ts.empty());

    // A root at the very end of the range is found from the end start value.
    const QxNurbsCurve endsOnPlane = openClampedCurve({{0, 0, 2}, {1, 0, 1}, {2, 0, 1.5}, {3, 0, 0}}, 3);
    EXPECT_TRUE(intersectCurveWithPlane(ts, endsOnPlane, plane));
    ASSERT_EQ(ts.size(), 1u);
    // Only the last control point lies on the plane, and the clamped curve ends in it. The
    // comparison is exact, so the end parameter has to come back as 1.0 itself, not as a value
    // just below it.
    EXPECT_EQ(ts[0], 1.0);
}

TEST(NewtonIntersections, TwoCurvesCrossInXY) {
    const QxNurbsCurve a = openClampedCurve({{0, 0, 0}, {1, 2, 0}, {2, 2, 0}, {3, 0, 0}}, 3);
    const QxNurbsCurve b =
        openClampedCurve({{0, 1.5, 5}, {1, 0.5, 5}, {2, 0.2, 5}, {3, 2, 5}}, 3, {1, 2, 1, 1});
    // Newton may fail from some of the nine starts, so a failure is skipped. The test asks that at
    // least one start converges and that each success is a real crossing in x and y; the curves
    // lie at z = 0 and z = 5.
    int converged = 0;
    for (double sa : {0.2, 0.5, 0.8}) {
        for (double sb : {0.2, 0.5, 0.8}) {
            double ta = sa;
            double tb = sb;
            if (!refineCurveCurveIntersection(a, ta, b, tb)) {
                continue;
            }
            ++converged;
            Qx3DPoint pa, pb;
            ASSERT_TRUE(a.getPosition3D(ta, pa));
            ASSERT_TRUE(b.getPosition3D(tb, pb));
            EXPECT_NEAR(pa.x, pb.x, 1e-9);
            EXPECT_NEAR(pa.y, pb.y, 1e-9);
        }
    }
    EXPECT_GT(converged, 0);

    // Parallel straight curves never meet.
    const QxNurbsCurve c = openClampedCurve({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, 3);
    const QxNurbsCurve d = openClampedCurve({{0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {3, 1, 0}}, 3);
    double tc = 0.5;
    double td = 0.5;
    // With parallel tangents the two equations for the parameter steps have no unique solution, so
    // the refinement has to give up.
    EXPECT_FALSE(refineCurveCurveIntersection(c, tc, d, td));
}

// A bicubic height field of spans x spans patches over [0, size] x [0, size]
// (by default 3 x 3 over [0, 3] x [0, 3]).
QxNurbsSurface newtonIntersectionsHeightField(const std::function<double(double, double)>& z, double weightWave,
                           int spans = 3, double size = 3.0) {
    // A clamped cubic with this many spans needs spans + 3 control points per direction. In the
    // grid the first direction runs fastest.
    const int count = spans + 3;
    std::vector<Qx4DPoint> grid;
    for (int j = 0; j < count; ++j) {
        for (int i = 0; i < count; ++i) {
            const double x = size * i / (count - 1);
            const double y = size * j / (count - 1);
            // A weightWave below 1 in size keeps the weights positive; 0.3 gives values between
            // 0.7 and 1.3.
            const double w = 1.0 + weightWave * std::cos(i + 2.0 * j);
            // The function z is sampled at the control points, so the surface in general only
            // follows it roughly. A height linear in x is reproduced exactly, because each surface
            // point is a weighted average of control points that all satisfy z = 0.1 x. The plane
            // cases rely on this, with unequal weights too.
            grid.emplace_back(x * w, y * w, z(x, y) * w, w);
        }
    }
    return QxNurbsSurface(clampedUniformKnots(3, spans), clampedUniformKnots(3, spans), count, count, grid, 3, 3,
                          false, false);
}

TEST(NewtonIntersections, CurveMeetsASurface) {
    // A tilted plane, written as a rational bicubic, and a bumpy one.
    const QxNurbsSurface plane = newtonIntersectionsHeightField([](double x, double) { return 0.1 * x; }, 0.3);
    const QxNurbsSurface bumpy =
        newtonIntersectionsHeightField([](double x, double y) { return 0.2 * std::sin(2 * x) * std::cos(y); }, 0.0);
    struct Case {
        const char* name;
        const QxNurbsSurface* surface;
        QxNurbsCurve curve;
        int expected; // -1: count the crossings with the plane z = 0.1 x
    };
    const Case cases[] = {
        {"vertical line, every start converging to one point", &bumpy,
         openClampedCurve({{1.3, 1.7, -2}, {1.3, 1.7, -1}, {1.3, 1.7, 0}, {1.3, 1.7, 1}, {1.3, 1.7, 2}},
                   3),
         1},
        {"newtonIntersectionsWave across a rational plane", &plane,
         openClampedCurve({{0.1, 0.5, 0.3},
                    {0.7, 1.2, -0.4},
                    {1.3, 1.0, 0.6},
                    {1.9, 2.1, -0.5},
                    {2.5, 2.4, 0.7},
                    {2.9, 2.8, -0.3}},
                   3),
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> us{1}, vs{2}, ts{3};
        // Counting crossings with the unbounded plane is valid because the curve's control points
        // lie within [0, 3] in x and y, so the curve never leaves the area the surface covers.
        const int expected =
            c.expected >= 0
                ? c.expected
                : signChanges(c.curve, [](const Qx3DPoint& p) { return p.z - 0.1 * p.x; });
        ASSERT_GT(expected, 0);
        EXPECT_TRUE(intersectCurveWithSurface(us, vs, ts, *c.surface, c.curve));
        ASSERT_EQ(static_cast<int>(us.size()), expected);
        ASSERT_EQ(vs.size(), us.size());
        ASSERT_EQ(ts.size(), us.size());
        for (std::size_t k = 0; k < us.size(); ++k) {
            Qx3DPoint ps, pc;
            ASSERT_TRUE(c.surface->getPosition3D(us[k], vs[k], ps));
            ASSERT_TRUE(c.curve.getPosition3D(ts[k], pc));
            // The three lists run in parallel: entry k of us, vs and ts describes one crossing.
            EXPECT_LT((ps - pc).length(), 1e-8) << "entry " << k;
        }
    }

    // No crossing, and empty inputs: false with the lists cleared.
    const QxNurbsCurve above = openClampedCurve({{0, 0, 3}, {1, 1, 3}, {2, 2, 3}, {3, 3, 3}}, 3);
    // Old entries in the lists show that they are emptied on failure as well. The bumps reach at
    // most 0.2, far below the curve at z = 3.
    std::vector<double> us{1}, vs{2}, ts{3};
    EXPECT_FALSE(intersectCurveWithSurface(us, vs, ts, bumpy, above));
    EXPECT_TRUE(us.empty() && vs.empty() && ts.empty());
    us = {1};
    EXPECT_FALSE(intersectCurveWithSurface(us, vs, ts, QxNurbsSurface(), above));
    EXPECT_TRUE(us.empty());
    us = {1};
    EXPECT_FALSE(intersectCurveWithSurface(us, vs, ts, bumpy, QxNurbsCurve()));
    EXPECT_TRUE(us.empty());
    double u = 0.5, v = 0.5, t = 0.5;
    EXPECT_FALSE(refineCurveSurfaceIntersection(QxNurbsSurface(), u, v, above, t));
}

// Starts whose curve span and surface patch lie apart are skipped; the
// crossings found must be those that running every start finds. The expected
// values were taken from the driver running every start.
TEST(NewtonIntersections, CurveSurfaceCrossingsAsFoundFromEveryStart) {
    const auto bumpyHeight = [](double x, double y) { return 0.2 * std::sin(2 * x) * std::cos(y); };
    const auto rippleHeight = [](double x, double y) {
        return 0.15 * std::sin(7 * x) * std::cos(5 * y);
    };
    const QxNurbsSurface bumpy = newtonIntersectionsHeightField(bumpyHeight, 0.0);
    const QxNurbsSurface rationalPlane = newtonIntersectionsHeightField([](double x, double) { return 0.1 * x; }, 0.3);
    const QxNurbsSurface flat = newtonIntersectionsHeightField([](double, double) { return 0.0; }, 0.0);
    const QxNurbsSurface ripples8 = newtonIntersectionsHeightField(rippleHeight, 0.0, 8, 1.0);
    const QxNurbsSurface ripples20 = newtonIntersectionsHeightField(rippleHeight, 0.0, 20, 1.0);

    std::vector<Qx3DPoint> diagonal;
    // The last point is (2.85, 2.62), so the whole curve stays over the 3 x 3 surfaces.
    for (int i = 0; i < 12; ++i) {
        diagonal.emplace_back(0.1 + 0.25 * i, 0.2 + 0.22 * i, 0.4 * std::cos(1.3 * i));
    }
    auto rippleCurve = [](int count) {
        std::vector<Qx3DPoint> points;
        for (int i = 0; i < count; ++i) {
            // Here s runs from 0.05 to 0.95, which keeps the curve over the unit square. Its
            // height swings by up to 0.4 against ripples of 0.15, so it passes through them again
            // and again.
            const double s = 0.05 + 0.9 * i / (count - 1);
            points.emplace_back(s, 0.3 + 0.4 * s, 0.4 * std::cos(1.3 * i));
        }
        return openClampedCurve(points, 3);
    };
    // A vertical line through the surface point on the knot lines u = 1/3, v = 2/3.
    Qx3DPoint onKnots;
    ASSERT_TRUE(bumpy.getPosition3D(1.0 / 3.0, 2.0 / 3.0, onKnots));
    std::vector<Qx3DPoint> vertical;
    for (int i = 0; i < 5; ++i) {
        // The heights run from 1 below the surface point to 1 above it, so the crossing is at t =
        // 0.5. That is also a knot of the curve: two curve spans and four patches meet there, and
        // the point must be neither skipped nor reported twice.
        vertical.emplace_back(onKnots.x, onKnots.y, onKnots.z - 1.0 + 0.5 * i);
    }
    // A quadratic arch over the flat surface: touching z = 0 at its middle,
    // lifted 1e-7 above it, or dipping just below it.
    auto arch = [](double lift, double dip) {
        // At t = 0.5 the height is 0.25 * 0.2 - 0.5 * 0.2 + 0.25 * 0.2 + lift - dip / 2, which is
        // lift - dip / 2. A dip of 0.004 puts the middle at -0.002 and gives two crossings close
        // together, near t = 0.45 and 0.55.
        return openClampedCurve(
            {{0.3, 1.4, 0.2 + lift}, {1.5, 1.4, -0.2 + lift - dip}, {2.7, 1.4, 0.2 + lift}}, 2);
    };

    // A closed (periodic) cubic loop standing across the bumpy surface.
    std::vector<Qx4DPoint> loopPoints;
    for (int i = 0; i < 8; ++i) {
        const double a = 2.0 * M_PI * i / 8;
        loopPoints.emplace_back(1.5 + 1.1 * std::cos(a), 1.2 + 0.4 * std::cos(a), 0.6 * std::sin(a),
                                1.0);
    }
    // Eight points of degree 3 take 8 + 2 * 3 + 1 = 15 knots, and the range is [3, 11]. The
    // expected parameters 5.82 and 10.0 are therefore in the loop's own range, not between 0 and
    // 1.
    std::vector<double> loopKnots;
    for (int k = 0; k < 15; ++k) {
        loopKnots.push_back(k);
    }
    const QxNurbsCurve loop(loopKnots, 3, loopPoints, true);
    ASSERT_TRUE(loop.isClosed() && !loop.isEmpty());

    struct Case {
        const char* name;
        const QxNurbsSurface* surface;
        QxNurbsCurve curve;
        std::vector<std::array<double, 3>> expected; // u, v, t
    };
    // Both the arch that touches the surface and the one that misses it by 1e-7 expect an empty
    // list, so a mere contact is not reported as a crossing.
    const Case cases[] = {
        {"newtonIntersectionsWave along the diagonal of a bumpy surface",
         &bumpy,
         openClampedCurve(diagonal, 3),
         {{0.072264521423031261, 0.088810820599910328, 0.045294248059307575},
          {0.55453400096656469, 0.51459582128236991, 0.56038633012682171},
          {0.28828420486915529, 0.28274550901719414, 0.30901450136202246},
          {0.82346859354529467, 0.76934907008726527, 0.84749881381698211},
          {0.95156007401990172, 0.90090612971942119, 0.98522644702325091}}},
        {"rational newtonIntersectionsWave across a rational plane",
         &rationalPlane,
         openClampedCurve(diagonal, 3, {1, 0.5, 2, 1, 0.7, 1.5, 1, 0.8, 1.2, 1, 2, 1}),
         {{0.08024724049750466, 0.10396055778859292, 0.039792490687798297},
          {0.29734227652504563, 0.27751903352337065, 0.32249551481404709},
          {0.51689368095529586, 0.49870121713053484, 0.52893015702289037},
          {0.92254670610975087, 0.87095809100670596, 0.9652937016948151},
          {0.8657476180289323, 0.8029317794281412, 0.8948225789737837}}},
        {"arch touching the surface", &flat, arch(0.0, 0.0), {}},
        {"arch missing the surface by 1e-7", &flat, arch(1e-7, 0.0), {}},
        {"arch grazing through the surface",
         &flat,
         arch(0.0, 0.004),
         {{0.44130445445340444, 0.45077630744964625, 0.45024814048950051},
          {0.55869554554659506, 0.4507763074496462, 0.54975185951049921}}},
        {"line through a patch corner at the curve's knot",
         &bumpy,
         openClampedCurve(vertical, 3),
         {{0.33333333333333326, 0.66666666666666685, 0.49999999999999994}}},
        {"closed loop through the surface",
         &bumpy,
         loop,
         {{0.11333552970234188, 0.2112239008210029, 5.8187208609664056},
          {0.88937213338930776, 0.53006076825693227, 9.9968377292616104}}},
        {"newtonIntersectionsWave over 8 x 8 ripples",
         &ripples8,
         rippleCurve(11),
         {{0.10306059924366574, 0.33436592042224456, 0.072689511253434716},
          {0.59092320888996097, 0.53636928355598434, 0.60102578765551196},
          {0.33232590636430964, 0.43293036254572359, 0.31369545151589956},
          {0.89089037800778414, 0.66235665774309238, 0.92177528326235658}}},
        {"newtonIntersectionsWave over 20 x 20 ripples",
         &ripples20,
         rippleCurve(23),
         {{0.063541972943777086, 0.32477066167788105, 0.027484489588838534},
          {0.16294923272425002, 0.36517969308969989, 0.12549914747138891},
          {0.28435627823515336, 0.41374251129406131, 0.26039586470572618},
          {0.4903362187981154, 0.49613448751924616, 0.48926246533123929},
          {0.61715966310058534, 0.54686386524023423, 0.63017740344509521},
          {0.38143161255167118, 0.45257264502066868, 0.36825734727963477},
          {0.69511858420560635, 0.57804743368224254, 0.71679842689511797},
          {0.83141337221522604, 0.63256534888609028, 0.8682370802391397},
          {0.92634743071020531, 0.67078283957274443, 0.96486272714542565}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> us, vs, ts;
        // The return value has to agree with the lists: true exactly when at least one crossing is
        // expected.
        EXPECT_EQ(intersectCurveWithSurface(us, vs, ts, *c.surface, c.curve), !c.expected.empty());
        ASSERT_EQ(us.size(), c.expected.size());
        // The same crossings, in whatever order the remaining starts find them.
        for (const std::array<double, 3>& e : c.expected) {
            int matches = 0;
            for (std::size_t k = 0; k < us.size(); ++k) {
                if (std::fabs(us[k] - e[0]) < 1e-9 && std::fabs(vs[k] - e[1]) < 1e-9 &&
                    std::fabs(ts[k] - e[2]) < 1e-9) {
                    ++matches;
                }
            }
            // Together with the equal sizes checked above, one match per expected entry pairs the
            // two sets completely, so an extra crossing or a duplicate cannot slip through.
            EXPECT_EQ(matches, 1) << "crossing at t = " << e[2];
        }
    }
}

} // namespace
