#pragma once
// A segment's crossing of a triangle decided in double, for the yes/no
// questions (is the light blocked?) that need no hit parameters: the answer
// of intersectRayTriangle and its caller's weight and range tests, or
// "unsure" when a comparison is too close to call in double (the caller then
// asks intersectRayTriangle itself). Pure: safe from any thread.

#include "geometry/Qx3DPoint.h"

#include <cstdint>

enum class QxSegmentCrossing : std::uint8_t { misses, crosses, unsure };

// crosses exactly when intersectRayTriangle(a, b, c, direction, origin, t, u,
// v) returns true with !(u < low || u > high || v < low || v > high ||
// u + v > 1.0) and t <= 1.0 (all on the doubles it writes); misses exactly
// when that is false; unsure otherwise. Takes low < 0 and 1 <= high <= 2.
QxSegmentCrossing decideSegmentCrossing(const Qx3DPoint& a, const Qx3DPoint& b,
                                        const Qx3DPoint& c, const Qx3DPoint& direction,
                                        const Qx3DPoint& origin, double low, double high);
