/*
 * Derives an entity's x and y axes from its extrusion direction alone.
 */
#include "exchange/dxf/QxDxfOcs.h"

#include <cmath>

QxDxfOcsMatrix makeOcsMatrix(const Qx3DPoint& n) {
    QxDxfOcsMatrix m;
    if (std::fabs(n.x) < 1e-7 && std::fabs(n.y) < 1e-7 && std::fabs(n.z - 1.0) < 1e-7)
        return m;
    constexpr double arbitraryAxisLimit = 1.0 / 64.0;
    // For n = (0, 0, -1) the first case gives ax = (-1, 0, 0) and then ay = (0, 1, 0): x is
    // mirrored, y is kept.
    Qx3DPoint ax = std::fabs(n.x) < arbitraryAxisLimit && std::fabs(n.y) < arbitraryAxisLimit
                       ? Qx3DPoint(n.z, 0.0, -n.x)
                       : Qx3DPoint(-n.y, n.x, 0.0);
    const double length = ax.length();
    if (length >= 1e-12)
        ax *= 1.0 / length;
    m.ax = ax;
    m.ay = Qx3DPoint::cross(n, ax);
    m.az = n;
    return m;
}
