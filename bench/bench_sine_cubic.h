#pragma once
// The animation curve the curve benchmarks work on: a cubic with `knots`
// simple interior knots, its times rising evenly from 0 to 1 and its values
// on a sine.

#include "nurbs/QxBSplineCurve.h"

#ifdef KM_BENCH_WITH_SISL
#include <sisl.h>
#endif

#include <cmath>
#include <vector>

inline QxBSplineCurve benchSineCubic(int knots) {
    const int n = knots + 4;
    std::vector<double> k(4, 0.0);
    for (int i = 1; i <= knots; ++i)
        k.push_back(static_cast<double>(i) / (knots + 1));
    k.insert(k.end(), 4, 1.0);
    std::vector<Qx3DVector> points;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / (n - 1);
        points.emplace_back(t, std::sin(9.0 * t), 1.0);
    }
    QxBSplineCurve curve;
    curve.init(3, std::move(points), std::move(k), false);
    curve.updateBoundingBox();
    return curve;
}

#ifdef KM_BENCH_WITH_SISL
// The curve's (time, value) control points as SISL's planar cubic over the
// same knots (SISL keeps copies of both).
inline SISLCurve* benchSislCurve(const QxBSplineCurve& source) {
    std::vector<double> knots = source.getKnotVector();
    std::vector<double> coefficients;
    for (const Qx3DVector& p : source.getControlPoints()) {
        coefficients.push_back(p.x);
        coefficients.push_back(p.y);
    }
    return newCurve(static_cast<int>(source.getControlPoints().size()), 4, knots.data(),
                    coefficients.data(), 1, 2, 1);
}
#endif
