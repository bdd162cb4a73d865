#include "geometry/Qx3DSegment.h"
#include "geometry/Qx3DTriangle.h"
#include "nurbs/QxNewtonIntersections.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace {

std::vector<double> clampedKnots(int degree, int spans) {
    std::vector<double> k(static_cast<std::size_t>(degree), 0.0);
    for (int i = 0; i <= spans; ++i) {
        k.push_back(static_cast<double>(i) / spans);
    }
    k.resize(k.size() + static_cast<std::size_t>(degree), 1.0);
    return k;
}

// An open clamped curve through the given Cartesian control points; weights
// default to 1.
QxNurbsCurve openCurve(const std::vector<Qx3DPoint>& points, int degree,
                       const std::vector<double>& weights = {}) {
    std::vector<Qx4DPoint> h;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double w = weights.empty() ? 1.0 : weights[i];
        h.emplace_back(points[i].x * w, points[i].y * w, points[i].z * w, w);
    }
    const int spans = static_cast<int>(points.size()) - degree;
    return QxNurbsCurve(clampedKnots(degree, spans), degree, h, false);
}

// A curve winding up and down around z = 0 in x direction.
QxNurbsCurve wave(int count, double amplitude, const std::vector<double>& weights = {}) {
    std::vector<Qx3DPoint> points;
    for (int i = 0; i < count; ++i) {
        points.emplace_back(i, 0.3 * std::sin(i), amplitude * std::cos(1.9 * i));
    }
    return openCurve(points, 3, weights);
}

// Sign changes of f along the curve's parameter range, sampled densely.
int signChanges(const QxNurbsCurve& curve, const std::function<double(const Qx3DPoint&)>& f) {
    int changes = 0;
    double previous = 0.0;
    for (int k = 0; k <= 20000; ++k) {
        Qx3DPoint p;
        curve.getPosition3D(k / 20000.0, p);
        const double value = f(p);
        if (k > 0 && (value < 0) != (previous < 0)) {
            ++changes;
        }
        previous = value;
    }
    return changes;
}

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
        openCurve({{0, 0, 9}, {0.1, 1, 9}, {0.2, -1, 9}, {2, 0.5, 9}, {3, 2, 9}}, 3);
    struct Case {
        const char* name;
        double x;
        double start;
    };
    const Case cases[] = {
        {"interior crossing", 1.2, 0.5},
        {"first step leaves the range and is clamped", 2.95, 0.0},
        {"start before the range", 0.4, -3.0},
    };
    for (const Case& c : cases) {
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
    EXPECT_EQ(t, 0.625);

    // A line parallel to a straight curve has no crossing.
    const QxNurbsCurve straight = openCurve({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, 3);
    t = 0.5;
    EXPECT_FALSE(refineCurveLineIntersection(Qx3DSegment({0, 1, 0}, {1, 1, 0}), straight, t));

    const QxNurbsCurve empty;
    t = 0.5;
    EXPECT_FALSE(refineCurveLineIntersection(Qx3DSegment({0, 1, 0}, {1, 0, 0}), empty, t));
}

TEST(NewtonIntersections, CurveMeetsAPlane) {
    const Qx3DTriangle groundPlane({0, 0, 0.1}, {1, 0, 0.1}, {0, 1, 0.1});
    const Qx3DTriangle tilted({0, 0, 0}, {1, 0, 0.3}, {0, 1, -0.2});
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
        {"wave across a horizontal plane", wave(12, 1.0), groundPlane},
        {"rational wave across a tilted plane", wave(9, 0.8, {1, 2, 0.5, 1, 3, 1, 0.7, 1, 1}),
         tilted},
        // Every start converges to the one crossing.
        {"straight line with many spans",
         openCurve({{0, 0, -1}, {1, 0, -0.6}, {2, 0, -0.2}, {3, 0, 0.2}, {4, 0, 0.6}, {5, 0, 1}},
                   3),
         groundPlane},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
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
                EXPECT_GT(ts[k], ts[k - 1] + 1e-9);
            }
        }
    }
}

TEST(NewtonIntersections, PlaneWithoutCrossingOrContainingTheCurve) {
    const Qx3DTriangle plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    std::vector<double> ts{1, 2};
    // In the plane: the derivative term vanishes.
    const QxNurbsCurve flat = openCurve({{0, 0, 0}, {1, 2, 0}, {2, -1, 0}, {3, 0, 0}}, 3);
    EXPECT_FALSE(intersectCurveWithPlane(ts, flat, plane));
    EXPECT_TRUE(ts.empty());
    // Above it.
    ts = {1};
    const QxNurbsCurve above = openCurve({{0, 0, 1}, {1, 0, 2}, {2, 0, 1}, {3, 0, 3}}, 3);
    EXPECT_FALSE(intersectCurveWithPlane(ts, above, plane));
    EXPECT_TRUE(ts.empty());
    // Empty curve.
    ts = {1};
    EXPECT_FALSE(intersectCurveWithPlane(ts, QxNurbsCurve(), plane));
    EXPECT_TRUE(ts.empty());

    // A root at the very end of the range is found from the end start value.
    const QxNurbsCurve endsOnPlane = openCurve({{0, 0, 2}, {1, 0, 1}, {2, 0, 1.5}, {3, 0, 0}}, 3);
    EXPECT_TRUE(intersectCurveWithPlane(ts, endsOnPlane, plane));
    ASSERT_EQ(ts.size(), 1u);
    EXPECT_EQ(ts[0], 1.0);
}

TEST(NewtonIntersections, TwoCurvesCrossInXY) {
    const QxNurbsCurve a = openCurve({{0, 0, 0}, {1, 2, 0}, {2, 2, 0}, {3, 0, 0}}, 3);
    const QxNurbsCurve b =
        openCurve({{0, 1.5, 5}, {1, 0.5, 5}, {2, 0.2, 5}, {3, 2, 5}}, 3, {1, 2, 1, 1});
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
    const QxNurbsCurve c = openCurve({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, 3);
    const QxNurbsCurve d = openCurve({{0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {3, 1, 0}}, 3);
    double tc = 0.5;
    double td = 0.5;
    EXPECT_FALSE(refineCurveCurveIntersection(c, tc, d, td));
}

// A bicubic height field over [0, 3] x [0, 3].
QxNurbsSurface heightField(const std::function<double(double, double)>& z, double weightWave) {
    std::vector<Qx4DPoint> grid;
    for (int j = 0; j < 6; ++j) {
        for (int i = 0; i < 6; ++i) {
            const double x = 0.6 * i;
            const double y = 0.6 * j;
            const double w = 1.0 + weightWave * std::cos(i + 2.0 * j);
            grid.emplace_back(x * w, y * w, z(x, y) * w, w);
        }
    }
    return QxNurbsSurface(clampedKnots(3, 3), clampedKnots(3, 3), 6, 6, grid, 3, 3, false, false);
}

TEST(NewtonIntersections, CurveMeetsASurface) {
    // A tilted plane, written as a rational bicubic, and a bumpy one.
    const QxNurbsSurface plane = heightField([](double x, double) { return 0.1 * x; }, 0.3);
    const QxNurbsSurface bumpy =
        heightField([](double x, double y) { return 0.2 * std::sin(2 * x) * std::cos(y); }, 0.0);
    struct Case {
        const char* name;
        const QxNurbsSurface* surface;
        QxNurbsCurve curve;
        int expected; // -1: count the crossings with the plane z = 0.1 x
    };
    const Case cases[] = {
        {"vertical line, every start converging to one point", &bumpy,
         openCurve({{1.3, 1.7, -2}, {1.3, 1.7, -1}, {1.3, 1.7, 0}, {1.3, 1.7, 1}, {1.3, 1.7, 2}},
                   3),
         1},
        {"wave across a rational plane", &plane,
         openCurve({{0.1, 0.5, 0.3},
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
            EXPECT_LT((ps - pc).length(), 1e-8) << "entry " << k;
        }
    }

    // No crossing, and empty inputs: false with the lists cleared.
    const QxNurbsCurve above = openCurve({{0, 0, 3}, {1, 1, 3}, {2, 2, 3}, {3, 3, 3}}, 3);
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

} // namespace
