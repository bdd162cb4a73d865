#pragma once
// The six-double boxes of the kernels and figures: maximum x, y, z then
// minimum x, y, z, kept in an array or in getBoundingBox's six
// out-parameters (and rectangles in four: maximum x, y, then minimum x, y).
// The empty box has the maximum at -emptyBoxValue and the minimum at
// +emptyBoxValue, so the first point grown in sets both corners.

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

// The box from centre - half to centre + half on every axis. A negative half
// is used as it is and gives an inverted box.
inline void centredBox(const Qx3DPoint& centre, double half, double& maxX, double& maxY,
                       double& maxZ, double& minX, double& minY, double& minZ) {
    maxX = centre.x + half;
    maxY = centre.y + half;
    maxZ = centre.z + half;
    minX = centre.x - half;
    minY = centre.y - half;
    minZ = centre.z - half;
}

// The box grown to take in the point.
template <class Point>
void growOutBox(const Point& p, double& maxX, double& maxY, double& maxZ, double& minX,
                double& minY, double& minZ) {
    maxX = std::max(maxX, p.x);
    maxY = std::max(maxY, p.y);
    maxZ = std::max(maxZ, p.z);
    minX = std::min(minX, p.x);
    minY = std::min(minY, p.y);
    minZ = std::min(minZ, p.z);
}

// The rectangle grown to take in the point's x and y.
template <class Point>
void growOutRect(const Point& p, double& maxX, double& maxY, double& minX, double& minY) {
    maxX = std::max(maxX, p.x);
    maxY = std::max(maxY, p.y);
    minX = std::min(minX, p.x);
    minY = std::min(minY, p.y);
}

// The box of a triangle's three corners.
inline void triangleOutBox(const Qx3DPoint c[3], double& maxX, double& maxY, double& maxZ,
                           double& minX, double& minY, double& minZ) {
    maxX = std::max({c[0].x, c[1].x, c[2].x});
    maxY = std::max({c[0].y, c[1].y, c[2].y});
    maxZ = std::max({c[0].z, c[1].z, c[2].z});
    minX = std::min({c[0].x, c[1].x, c[2].x});
    minY = std::min({c[0].y, c[1].y, c[2].y});
    minZ = std::min({c[0].z, c[1].z, c[2].z});
}
