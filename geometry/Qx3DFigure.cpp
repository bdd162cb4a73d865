/*
 * Bounds a shape under a matrix from its own box alone, so a derived shape need only supply
 * getBoundingBox to get a result here.
 */
#include "geometry/Qx3DFigure.h"

#include "geometry/Qx3DTMatrix.h"

#include <cmath>

void Qx3DFigure::getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ,
                                           double& minX, double& minY, double& minZ,
                                           const Qx3DTMatrix& m) const {
    double bx, by, bz, sx, sy, sz;
    getBoundingBox(bx, by, bz, sx, sy, sz);
    const double c[3] = {(bx + sx) / 2, (by + sy) / 2, (bz + sz) / 2};
    const double e[3] = {bx - c[0], by - c[1], bz - c[2]};
    double* const maxima[3] = {&maxX, &maxY, &maxZ};
    double* const minima[3] = {&minX, &minY, &minZ};
    for (int i = 0; i < 3; ++i) {
        const double centre = m(i, 0) * c[0] + m(i, 1) * c[1] + m(i, 2) * c[2] + m(i, 3);
        // Absolute values per term give the farthest of the box's corners along this axis:
        // half-extents (1, 2, 0) under a quarter turn about z become (2, 1, 0).
        const double reach = std::fabs(m(i, 0) * e[0]) + std::fabs(m(i, 1) * e[1]) +
                             std::fabs(m(i, 2) * e[2]);
        *maxima[i] = centre + reach;
        *minima[i] = centre - reach;
    }
}
