#pragma once
// Small surfaces for the surface-editing tests: clamped open nets with a bump
// so that shape comparisons see every control point.

#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "nurbs/QxNurbsSurface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace nurbs_surface_edit {

constexpr int kU = 1;
constexpr int kV = 2;

// Clamped uniform knots 0 .. spans with p + 1 copies at the ends.
inline std::vector<double> clampedKnots(int count, int degree) {
    std::vector<double> knots(static_cast<std::size_t>(degree), 0.0);
    for (int i = 0; i <= count - degree; ++i)
        knots.push_back(i);
    knots.insert(knots.end(), static_cast<std::size_t>(degree), double(count - degree));
    return knots;
}

// Point (i, j) at (i, j, small bump), weight w.
inline std::vector<Qx4DPoint> bumpyNet(int nu, int nv, double w = 1.0) {
    std::vector<Qx4DPoint> grid;
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i) {
            const double z = 0.3 * std::sin(1.3 * i + 0.4) * std::cos(0.9 * j - 0.2) + 0.05 * i * j;
            grid.emplace_back(i * w, j * w, z * w, w);
        }
    return grid;
}

inline QxNurbsSurface* makeSurface(std::vector<double> knotsU, std::vector<double> knotsV, int nu,
                                   int nv, int pu, int pv, bool closedU = false,
                                   bool closedV = false, std::vector<Qx4DPoint> grid = {}) {
    if (grid.empty())
        grid = bumpyNet(nu, nv);
    auto* s = new QxNurbsSurface(std::move(knotsU), std::move(knotsV), nu, nv, std::move(grid), pu,
                                 pv, closedU, closedV);
    EXPECT_FALSE(s->isEmpty());
    return s;
}

// An open clamped surface with uniform knots.
inline std::unique_ptr<QxNurbsSurfaceFigure> makeOpenFigure(int nu, int nv, int pu = 3,
                                                            int pv = 3) {
    auto f = std::make_unique<QxNurbsSurfaceFigure>();
    f->showSurface = false; // keeps the tests off the tessellation
    f->setShape(makeSurface(clampedKnots(nu, pu), clampedKnots(nv, pv), nu, nv, pu, pv));
    return f;
}

inline std::unique_ptr<QxNurbsSurfaceFigure> makeFigure(QxNurbsSurface* s) {
    auto f = std::make_unique<QxNurbsSurfaceFigure>();
    f->showSurface = false;
    f->setShape(s);
    return f;
}

inline Qx3DPoint controlPoint(const QxNurbsSurface& s, int i, int j) {
    Qx3DPoint p;
    EXPECT_TRUE(s.getControlPoint3D(static_cast<unsigned>(i), static_cast<unsigned>(j), p));
    return p;
}

inline std::vector<Qx3DPoint> controlPoints(const QxNurbsSurface& s) {
    std::vector<Qx3DPoint> out;
    for (int j = 0; j < s.getControlPointCount(kV); ++j)
        for (int i = 0; i < s.getControlPointCount(kU); ++i)
            out.push_back(controlPoint(s, i, j));
    return out;
}

// Samples both surfaces on a grid of normalised parameters over their ranges
// and reports the largest distance between matching samples.
inline double shapeDistance(const QxNurbsSurface& a, const QxNurbsSurface& b, int samples = 9) {
    double a0, a1, b0, b1, c0, c1, d0, d1;
    EXPECT_TRUE(a.getParameterRange(a0, a1, kU));
    EXPECT_TRUE(a.getParameterRange(c0, c1, kV));
    EXPECT_TRUE(b.getParameterRange(b0, b1, kU));
    EXPECT_TRUE(b.getParameterRange(d0, d1, kV));
    double worst = 0.0;
    for (int j = 0; j <= samples; ++j)
        for (int i = 0; i <= samples; ++i) {
            const double s = double(i) / samples, t = double(j) / samples;
            Qx3DPoint pa, pb;
            EXPECT_TRUE(a.getPosition3D(a0 + s * (a1 - a0), c0 + t * (c1 - c0), pa));
            EXPECT_TRUE(b.getPosition3D(b0 + s * (b1 - b0), d0 + t * (d1 - d0), pb));
            worst = std::max(worst, (pa - pb).length());
        }
    return worst;
}

} // namespace nurbs_surface_edit
