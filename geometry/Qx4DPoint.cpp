#include "geometry/Qx4DPoint.h"

#include "geometry/Qx3DTMatrix.h"

bool Qx4DPoint::transform(const Qx3DTMatrix& m) {
    // The fourth result, m's last row times (x, y, z, 1), is not kept.
    const double px = x;
    const double py = y;
    const double pz = z;
    x = m(0, 0) * px + m(0, 1) * py + m(0, 2) * pz + m(0, 3);
    y = m(1, 0) * px + m(1, 1) * py + m(1, 2) * pz + m(1, 3);
    z = m(2, 0) * px + m(2, 1) * py + m(2, 2) * pz + m(2, 3);
    return true;
}

void Qx4DPoint::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                               double& minZ) const {
    maxX = minX = x;
    maxY = minY = y;
    maxZ = minZ = z;
}
