#pragma once
// Curves and surfaces for the tests of the curve and surface commands:
// clamped curves through given control points, flat and bent patches, a
// circle and a cylinder closed around their seam.

#include "geometry/Qx3DPoint.h"
#include "geometry/Qx4DPoint.h"
#include "nurbs/QxArcCurve.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace nurbs_edit_test {

// 0 (degree + 1 times), 1, 2, ..., then the last value degree + 1 times.
inline std::vector<double> clampedKnots(int count, int degree) {
    std::vector<double> knots;
    const int spans = count - degree;
    for (int k = 0; k <= degree; ++k)
        knots.push_back(0);
    for (int k = 1; k < spans; ++k)
        knots.push_back(k);
    for (int k = 0; k <= degree; ++k)
        knots.push_back(spans);
    return knots;
}

inline std::vector<Qx4DPoint> weighted(const std::vector<Qx3DPoint>& points, double w = 1.0) {
    std::vector<Qx4DPoint> out;
    for (const Qx3DPoint& p : points)
        out.emplace_back(p.x * w, p.y * w, p.z * w, w);
    return out;
}

inline QxNurbsCurve openCurve(const std::vector<Qx3DPoint>& points, int degree,
                              std::vector<double> knots = {}) {
    if (knots.empty())
        knots = clampedKnots(static_cast<int>(points.size()), degree);
    return QxNurbsCurve(std::move(knots), degree, weighted(points), false);
}

// Points evenly spaced on the segment from a to b (count of them).
inline std::vector<Qx3DPoint> along(const Qx3DPoint& a, const Qx3DPoint& b, int count) {
    std::vector<Qx3DPoint> points;
    for (int k = 0; k < count; ++k)
        points.push_back(a + (b - a) * (static_cast<double>(k) / (count - 1)));
    return points;
}

// The circle of radius r about the z axis at height z (closed quadratic).
inline QxNurbsCurve circle(double r, double z = 0) {
    QxNurbsCurve curve;
    makeArcCurve({r, 0, 0}, curve, {0, 0, z}, {0, 0, 1}, 2 * std::numbers::pi);
    return curve;
}

// A clamped open patch with point (i, j) = place(i, j), weights 1.
inline QxNurbsSurface patch(int nu, int nv, int du, int dv,
                            const std::function<Qx3DPoint(int, int)>& place) {
    std::vector<Qx3DPoint> points;
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i)
            points.push_back(place(i, j));
    return QxNurbsSurface(clampedKnots(nu, du), clampedKnots(nv, dv), nu, nv, weighted(points), du,
                          dv, false, false);
}

// A flat patch in the plane z = 0 over x in [x0, x0 + nu - 1], y in [0, nv - 1].
inline QxNurbsSurface flatPatch(int nu, int nv, int du, int dv, double x0 = 0) {
    return patch(nu, nv, du, dv, [x0](int i, int j) { return Qx3DPoint(x0 + i, j, 0); });
}

// The cylinder of radius r about the z axis from z = z0 to z0 + height: the
// circle in u (closed), `rows` rows of degree `dv` in v (open).
inline QxNurbsSurface cylinder(double r, double height, int rows = 2, int dv = 1, double z0 = 0) {
    const QxNurbsCurve rim = circle(r);
    const std::vector<Qx4DPoint>& ring = rim.getControlPoints();
    std::vector<Qx4DPoint> grid;
    for (int j = 0; j < rows; ++j) {
        const double z = z0 + height * j / (rows - 1);
        for (const Qx4DPoint& p : ring)
            grid.emplace_back(p.x, p.y, z * p.w, p.w);
    }
    return QxNurbsSurface(rim.getKnotVector(), clampedKnots(rows, dv),
                          static_cast<int>(ring.size()), rows, std::move(grid), rim.getDegree(),
                          dv, true, false);
}

inline Qx3DPoint cartesian(const Qx4DPoint& p) {
    return p.to3DPoint();
}

inline void expectNear(const Qx3DPoint& p, const Qx3DPoint& q, double tolerance = 1e-9) {
    EXPECT_NEAR(p.x, q.x, tolerance);
    EXPECT_NEAR(p.y, q.y, tolerance);
    EXPECT_NEAR(p.z, q.z, tolerance);
}

inline void expectKnots(const std::vector<double>& knots, const std::vector<double>& expected,
                        double tolerance = 1e-12) {
    ASSERT_EQ(knots.size(), expected.size());
    for (std::size_t k = 0; k < knots.size(); ++k)
        EXPECT_NEAR(knots[k], expected[k], tolerance) << "knot " << k;
}

} // namespace nurbs_edit_test
