#pragma once
// The box of a figure drawn with a thickness (points, segments, polylines,
// arcs, curves): its shape's box grown by the radius on every side.

#include <initializer_list>

inline void widenBoxBy(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                       double& minZ, double by) {
    for (double* high : {&maxX, &maxY, &maxZ})
        *high += by;
    for (double* low : {&minX, &minY, &minZ})
        *low -= by;
}
