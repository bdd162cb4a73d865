#pragma once
// Open clamped curves for the intersection and clipping tests: the knot
// vector of degree + 1 zeros, the interior knots i / spans and degree + 1
// ones, and the curve through Cartesian control points with optional weights.

#include "nurbs/QxNurbsCurve.h"

#include <cstddef>
#include <vector>

inline std::vector<double> clampedUniformKnots(int degree, int spans) {
    std::vector<double> k(static_cast<std::size_t>(degree), 0.0);
    for (int i = 0; i <= spans; ++i) {
        k.push_back(static_cast<double>(i) / spans);
    }
    k.resize(k.size() + static_cast<std::size_t>(degree), 1.0);
    return k;
}

// Weights default to 1.
inline QxNurbsCurve openClampedCurve(const std::vector<Qx3DPoint>& points, int degree,
                                     const std::vector<double>& weights = {}) {
    std::vector<Qx4DPoint> h;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double w = weights.empty() ? 1.0 : weights[i];
        h.emplace_back(points[i].x * w, points[i].y * w, points[i].z * w, w);
    }
    const int spans = static_cast<int>(points.size()) - degree;
    return QxNurbsCurve(clampedUniformKnots(degree, spans), degree, h, false);
}
