#pragma once
// Scenes the render benchmarks and tests build alike.

#include "geometry/Qx3DPoint.h"

#include <functional>

// The unit sphere about the origin as rings x segments quads of two triangles
// each, rings = floor(sqrt(count / 2)) and segments = count / (2 rings), so
// about count triangles. visit(ring, segment, a, b, c) for each, the two of a
// quad one after the other, their corners counter-clockwise seen from outside.
using QxFixtureTriangleVisit = std::function<void(int ring, int segment, const Qx3DPoint& a,
                                                  const Qx3DPoint& b, const Qx3DPoint& c)>;
void forEachUnitSphereTriangle(int count, const QxFixtureTriangleVisit& visit);
