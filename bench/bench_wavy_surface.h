#pragma once
// What the NURBS benchmarks' surfaces share: clamped uniform knot vectors and
// the wavy height field their control points follow over the unit square.

#include <cmath>
#include <vector>

// The clamped uniform knots of `spans` spans of a curve of `degree`.
inline std::vector<double> benchClampedKnots(int degree, int spans) {
    std::vector<double> k(degree, 0.0);
    for (int i = 0; i <= spans; ++i) {
        k.push_back(static_cast<double>(i) / spans);
    }
    k.resize(k.size() + degree, 1.0);
    return k;
}

// The height of the wavy field at (x, y).
inline double benchWavyHeight(double x, double y) {
    return 0.15 * std::sin(7.0 * x) * std::cos(5.0 * y);
}
