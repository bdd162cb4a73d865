#pragma once
// Growing the six-double boxes (max x, y, z then min x, y, z) of curves and
// surfaces from their Cartesian points.

#include "geometry/Qx3DPoint.h"
#include "geometry/Qx4DPoint.h"
#include "geometry/QxGeometryConstants.h"

#include <algorithm>

// The empty box: maximum -emptyBoxValue, minimum +emptyBoxValue.
inline void resetBox(double* box) {
    box[0] = box[1] = box[2] = -emptyBoxValue;
    box[3] = box[4] = box[5] = emptyBoxValue;
}

inline void growBox(double* box, const Qx3DPoint& p) {
    box[0] = std::max(box[0], p.x);
    box[1] = std::max(box[1], p.y);
    box[2] = std::max(box[2], p.z);
    box[3] = std::min(box[3], p.x);
    box[4] = std::min(box[4], p.y);
    box[5] = std::min(box[5], p.z);
}

// The Cartesian point of a weighted control point; the weight is not tested.
inline Qx3DPoint cartesianPoint(const Qx4DPoint& p) {
    const double inverse = 1.0 / p.w;
    return {p.x * inverse, p.y * inverse, p.z * inverse};
}

inline void copyBox(const double* box, double& maxX, double& maxY, double& maxZ, double& minX,
                    double& minY, double& minZ) {
    maxX = box[0];
    maxY = box[1];
    maxZ = box[2];
    minX = box[3];
    minY = box[4];
    minZ = box[5];
}
