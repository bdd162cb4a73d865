#pragma once
// Clamped knots over whole-number parameters, 0 (degree + 1 times), 1, …,
// spans (degree + 1 times), and the open surfaces of the benchmarks built on
// them in both directions.

#include "nurbs/QxNurbsSurface.h"

#include <cstddef>
#include <vector>

inline std::vector<double> benchSpanKnots(int degree, int spans) {
    std::vector<double> knots(degree, 0.0);
    for (int i = 0; i <= spans; ++i)
        knots.push_back(i);
    knots.insert(knots.end(), degree, static_cast<double>(spans));
    return knots;
}

// The open surface of `degree` in both directions with spans × spans spans:
// control point (i, j) of the (spans + degree)² grid is `point(i, j)`.
template <class Place> QxNurbsSurface* benchSpanKnotSurface(int degree, int spans, Place&& point) {
    const int n = spans + degree;
    std::vector<Qx4DPoint> grid;
    grid.reserve(static_cast<std::size_t>(n) * n);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            grid.push_back(point(i, j));
    return new QxNurbsSurface(benchSpanKnots(degree, spans), benchSpanKnots(degree, spans), n, n,
                              std::move(grid), degree, degree, false, false);
}
