#pragma once
// Triangles that test an exact ray/triangle test hard: corners at random
// within a given size of a point that may lie far from the origin, and every
// seventh a sliver (its third corner a hair off the line of the other two).

#include "geometry/Qx3DPoint.h"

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
