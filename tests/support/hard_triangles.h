#pragma once
// Triangles that test an exact ray/triangle test hard: corners at random
// within a given size of a point that may lie far from the origin, and every
// seventh a sliver (its third corner a hair off the line of the other two);
// and directions towards a point of one, some at the test's parallel limit.

#include "geometry/Qx3DPoint.h"

#include <cmath>
#include <random>

struct HardTriangle {
    Qx3DPoint at, a, b;
};

// Triangle n of a run: within scale of a point offset along (1, -1, 0.5).
inline HardTriangle hardTriangle(std::mt19937& random, int n, double scale, double offset) {
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    HardTriangle t;
    t.at = Qx3DPoint(unit(random), unit(random), unit(random)) * scale +
           Qx3DPoint(offset, -offset, 0.5 * offset);
    t.a = t.at + Qx3DPoint(unit(random), unit(random), unit(random)) * scale;
    t.b = n % 7 == 0 ? t.at + (t.a - t.at) * 0.25 + Qx3DPoint(1e-7, -1e-7, 1e-7) * scale
                     : t.at + Qx3DPoint(unit(random), unit(random), unit(random)) * scale;
    return t;
}

// A direction at the plane of unit normal `normal`: at the parallel limit
// (the cosine with the normal 5e-7, give or take a little), or steep from
// either side.
inline Qx3DPoint hardDirection(std::mt19937& random, const Qx3DPoint& normal,
                               bool atParallelLimit) {
    std::uniform_real_distribution<double> unit(-1.0, 1.0), share(0.0, 1.0);
    Qx3DPoint along = Qx3DPoint(unit(random), unit(random), unit(random));
    along = along - normal * Qx3DPoint::dot(along, normal);
    if (atParallelLimit) {
        const double cosine = 5e-7 * (1.0 + (share(random) - 0.5) * 1e-6);
        return along.normalized() * std::sqrt(1.0 - cosine * cosine) + normal * cosine;
    }
    return along * 0.3 + normal * (unit(random) < 0.0 ? -1.0 : 1.0);
}
