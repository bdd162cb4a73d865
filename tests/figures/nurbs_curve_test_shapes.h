#pragma once
// Curves used by the NURBS curve figure tests.

#include "figures/core/QxControlPoint.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "nurbs/QxNurbsCurve.h"

#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

// A curve of unit weights, knots and points taken as given.
inline QxNurbsCurve* makeTestCurve(std::vector<double> knots, int degree,
                                   const std::vector<Qx3DPoint>& points, bool closed = false) {
    std::vector<Qx4DPoint> cps;
    for (const Qx3DPoint& p : points)
        cps.emplace_back(p.x, p.y, p.z, 1.0);
    auto* curve = new QxNurbsCurve();
    curve->init(degree, std::move(knots), std::move(cps), closed, false);
    curve->updateBoundingBox();
    return curve;
}

// n points on a gentle wave in the y-z plane (what the default camera faces).
inline std::vector<Qx3DPoint> wavePoints(int n) {
    std::vector<Qx3DPoint> pts;
    for (int i = 0; i < n; ++i)
        pts.emplace_back(0.0, -0.8 + 1.6 * i / (n - 1), (i % 2 == 0 ? 0.1 : -0.1));
    return pts;
}

// Open cubic, knots 0,0,0,0,1,2,3,3,3,3 (6 control points, 4 parts).
inline std::unique_ptr<QxNurbsCurveFigure> sixPointCubic() {
    return std::make_unique<QxNurbsCurveFigure>(
        makeTestCurve({0, 0, 0, 0, 1, 2, 3, 3, 3, 3}, 3, wavePoints(6)), nullptr);
}

// Closed cubic on n points of a circle of radius r in the y-z plane, uniform
// knots k / m.
inline QxNurbsCurve* closedCircleCubic(int n, double r = 0.6) {
    std::vector<Qx3DPoint> pts;
    for (int i = 0; i < n; ++i) {
        const double a = 6.283185307179586 * i / n;
        pts.emplace_back(0.0, r * std::cos(a), r * std::sin(a));
    }
    const int m = n + 2 * 3 + 1;
    std::vector<double> knots;
    for (int k = 0; k < m; ++k)
        knots.push_back(static_cast<double>(k) / m);
    return makeTestCurve(knots, 3, pts, true);
}

inline std::vector<int> handleIndices(const std::vector<QxControlPoint*>& handles) {
    std::vector<int> out;
    for (const QxControlPoint* h : handles)
        out.push_back(h->getIndex());
    return out;
}

// Owns handed-out control points for the length of a test.
struct OwnedHandles {
    std::vector<QxControlPoint*> points;
    ~OwnedHandles() {
        for (QxControlPoint* p : points)
            delete p;
    }
    void reset() {
        for (QxControlPoint* p : points)
            delete p;
        points.clear();
    }
};

// Curve points at count evenly spread parameters of the valid range.
inline std::vector<Qx3DPoint> sampleCurve(const QxNurbsCurve& curve, int count) {
    double a = 0.0;
    double b = 0.0;
    curve.getParameterRange(a, b);
    std::vector<Qx3DPoint> out;
    for (int i = 0; i <= count; ++i) {
        Qx3DPoint p;
        curve.getPosition3D(a + (b - a) * i / count, p);
        out.push_back(p);
    }
    return out;
}

// Flags from 0/1 values, for the figures' per-point selection lists.
inline std::vector<bool> bits(std::initializer_list<int> values) {
    std::vector<bool> out;
    for (int v : values)
        out.push_back(v != 0);
    return out;
}
