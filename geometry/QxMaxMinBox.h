#pragma once
// The six-double boxes of the kernels and figures: maximum x, y, z then
// minimum x, y, z. The empty box has the maximum at -emptyBoxValue and the
// minimum at +emptyBoxValue, so the first point grown in sets both corners.

#include "geometry/Qx3DPoint.h"
#include "geometry/QxGeometryConstants.h"

#include <algorithm>

inline void resetBox(double* box) {
    box[0] = box[1] = box[2] = -emptyBoxValue;
    box[3] = box[4] = box[5] = emptyBoxValue;
}

inline void growBox(double* box, double x, double y, double z) {
    box[0] = std::max(box[0], x);
    box[1] = std::max(box[1], y);
    box[2] = std::max(box[2], z);
    box[3] = std::min(box[3], x);
    box[4] = std::min(box[4], y);
    box[5] = std::min(box[5], z);
}

inline void growBox(double* box, const Qx3DPoint& p) {
    growBox(box, p.x, p.y, p.z);
}

// The box's six values into the getBoundingBox out-parameters.
inline void copyBox(const double* box, double& maxX, double& maxY, double& maxZ, double& minX,
                    double& minY, double& minZ) {
    maxX = box[0];
    maxY = box[1];
    maxZ = box[2];
    minX = box[3];
    minY = box[4];
    minZ = box[5];
}
