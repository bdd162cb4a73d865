#pragma once
// The box of a point and a half size: centre - half to centre + half on every
// axis, into the getBoundingBox out-parameters. A negative half is used as it
// is and gives an inverted box.

#include "geometry/Qx3DPoint.h"

inline void centredBox(const Qx3DPoint& centre, double half, double& maxX, double& maxY,
                       double& maxZ, double& minX, double& minY, double& minZ) {
    maxX = centre.x + half;
    maxY = centre.y + half;
    maxZ = centre.z + half;
    minX = centre.x - half;
    minY = centre.y - half;
    minZ = centre.z - half;
}
