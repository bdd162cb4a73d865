#pragma once
// A bent NURBS patch for the surface tessellation tests: n x n control
// points of the given degree over uneven knots, uneven weights, shifted
// along x by spacing * seed.

#include "geometry/Qx4DPoint.h"
#include "nurbs/QxNurbsSurface.h"

#include <cmath>
#include <cstddef>
#include <vector>

inline QxNurbsSurface bentNurbsPatch(int n, int degree, double seed, double spacing = 1.0) {
    std::vector<double> knots(static_cast<std::size_t>(degree), 0.0);
    for (int i = 0; i <= n - degree; ++i)
        knots.push_back(i + 0.3 * (i % 2));
    knots.insert(knots.end(), static_cast<std::size_t>(degree), knots.back());
    std::vector<Qx4DPoint> grid;
    for (int v = 0; v < n; ++v)
        for (int u = 0; u < n; ++u)
            grid.emplace_back(u + spacing * seed, v, std::sin(u * 0.7 + v * 0.3 + seed),
                              1.0 + 0.1 * ((u + v) % 3));
    return QxNurbsSurface(knots, knots, n, n, grid, degree, degree, false, false);
}
