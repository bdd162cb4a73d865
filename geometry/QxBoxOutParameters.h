#pragma once
// Boxes kept in getBoundingBox's six out-parameters (maximum x, y, z, then
// minimum x, y, z), and rectangles in four (maximum x, y, then minimum x, y).

#include "geometry/Qx3DPoint.h"

#include <algorithm>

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
