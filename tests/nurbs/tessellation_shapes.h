#pragma once
// Surfaces and trim curves shared by the sampling and tessellation tests.

#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"

#include <cmath>
#include <functional>
#include <vector>

namespace tess_test {

// Clamped uniform knots of `count` control points and degree p on [0, 1].
inline std::vector<double> clampedKnots(int count, int p) {
    std::vector<double> k(static_cast<std::size_t>(p) + 1, 0.0);
    const int spans = count - p;
    for (int i = 1; i < spans; ++i) {
        k.push_back(static_cast<double>(i) / spans);
    }
    k.insert(k.end(), static_cast<std::size_t>(p) + 1, 1.0);
    return k;
}

// Open surface over the unit square: control point (i, j) at
// (i / (nu - 1), j / (nv - 1), height(x, y)), weights 1.
inline QxNurbsSurface heightSurface(int nu, int nv, int p, int q,
                                    const std::function<double(double, double)>& height) {
    std::vector<Qx4DPoint> grid;
    for (int j = 0; j < nv; ++j) {
        for (int i = 0; i < nu; ++i) {
            const double x = static_cast<double>(i) / (nu - 1);
            const double y = static_cast<double>(j) / (nv - 1);
            grid.emplace_back(x, y, height(x, y), 1.0);
        }
    }
    return QxNurbsSurface(clampedKnots(nu, p), clampedKnots(nv, q), nu, nv, grid, p, q, false,
                          false);
}

inline QxNurbsSurface flatSurface() {
    return heightSurface(4, 4, 3, 3, [](double, double) { return 0.0; });
}

// Bent in both directions.
inline QxNurbsSurface domeSurface() {
    return heightSurface(6, 6, 3, 3,
                         [](double x, double y) { return std::sin(3.0 * x) + std::cos(2.5 * y); });
}

// Bent along u only: every column of the net is a straight line.
inline QxNurbsSurface valleySurface() {
    return heightSurface(6, 6, 3, 3, [](double x, double) { return std::sin(3.0 * x); });
}

// Degree-1 planar curve through the points (a closed polygon repeats its
// first point at the end).
inline QxBSplineCurve polyline(const std::vector<Qx2DVector>& points) {
    const int n = static_cast<int>(points.size());
    std::vector<double> knots{0.0, 0.0};
    for (int i = 1; i < n - 1; ++i) {
        knots.push_back(i);
    }
    knots.push_back(n - 1);
    knots.push_back(n - 1);
    std::vector<Qx3DVector> cps;
    for (const Qx2DVector& p : points) {
        cps.emplace_back(p.x, p.y, 1.0);
    }
    return QxBSplineCurve(knots, cps, 1, false);
}

// The closed axis-aligned rectangle [x0, x1] x [y0, y1], counter-clockwise.
inline QxBSplineCurve rectangle(double x0, double y0, double x1, double y1) {
    return polyline({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
}

// Rational quadratic full circle in the z = 0 plane (nine points).
inline QxNurbsCurve spaceCircle(double cx, double cy, double r) {
    const double s = std::sqrt(0.5);
    const double xs[9] = {1, 1, 0, -1, -1, -1, 0, 1, 1};
    const double ys[9] = {0, 1, 1, 1, 0, -1, -1, -1, 0};
    std::vector<Qx4DPoint> cps;
    for (int i = 0; i < 9; ++i) {
        const double w = i % 2 == 1 ? s : 1.0;
        cps.emplace_back((cx + r * xs[i]) * w, (cy + r * ys[i]) * w, 0.0, w);
    }
    return QxNurbsCurve({0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1}, 2, cps, false);
}

} // namespace tess_test
