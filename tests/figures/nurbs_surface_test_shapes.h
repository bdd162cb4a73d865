#pragma once
// Surfaces and surface figures shared by the surface figure tests.

#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "tests/nurbs/tessellation_shapes.h"

#include <memory>

namespace surface_test {

using tess_test::clampedKnots;
using tess_test::heightSurface;

// A figure owning a copy of the surface (through setShape, which rebuilds).
inline std::unique_ptr<QxNurbsSurfaceFigure> makeFigure(const QxNurbsSurface& surface,
                                                        int precision = 12) {
    auto figure = std::make_unique<QxNurbsSurfaceFigure>();
    figure->drawPrecision = precision;
    figure->setShape(new QxNurbsSurface(surface));
    return figure;
}

// Bicubic over the unit square with nu x nv control points, gently bent.
inline QxNurbsSurface bentSurface(int nu, int nv, int p = 3, int q = 3) {
    return heightSurface(nu, nv, p, q,
                         [](double x, double y) { return 0.3 * x * x - 0.2 * y + 0.1 * x * y; });
}

inline QxNurbsSurface flatSurface(int nu = 4, int nv = 4) {
    return heightSurface(nu, nv, 3, 3, [](double, double) { return 0.0; });
}

} // namespace surface_test
