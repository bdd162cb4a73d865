#pragma once
// A segment's crossing of a triangle decided in double, for the yes/no
// questions (is the light blocked?) that need no hit parameters: the answer
// of intersectRayTriangle and its caller's weight and range tests, or
// "unsure" when a comparison is too close to call in double (the caller then
// asks intersectRayTriangle itself). Pure: safe from any thread.

#include "geometry/Qx3DPoint.h"

#include <cstdint>

enum class QxSegmentCrossing : std::uint8_t { misses, crosses, unsure };

// The weight limits low < 0 and 1 <= high <= 2 with the margins a decision
// compares against, worked out once (constexpr for a caller's constants).
struct QxSegmentLimits {
    double low, high;
    double absLow, absHigh;
    double lowMargin, highMargin;
    // The margin of the weights' sum against 1.
    double sumMargin;
};
constexpr QxSegmentLimits makeSegmentLimits(double low, double high) {
    constexpr double u = 0x1p-53;
    const double absLow = low < 0.0 ? -low : low;
    const double absHigh = high < 0.0 ? -high : high;
    const double weightSum = 2.0 * (absLow > high ? absLow : high) * (1.0 + 0x1p-30);
    return {low,
            high,
            absLow,
            absHigh,
            1.01 * u * absLow,
            1.01 * u * absHigh,
            u * (1.0 + 1.001 * weightSum)};
}

// crosses exactly when intersectRayTriangle(a, b, c, direction, origin, t, u,
// v) returns true with !(u < low || u > high || v < low || v > high ||
// u + v > 1.0) and t <= 1.0 (all on the doubles it writes); misses exactly
// when that is false; unsure otherwise. Takes low < 0 and 1 <= high <= 2.
QxSegmentCrossing decideSegmentCrossing(const Qx3DPoint& a, const Qx3DPoint& b,
                                        const Qx3DPoint& c, const Qx3DPoint& direction,
                                        const Qx3DPoint& origin, double low, double high);
// The same with a, b and c as corners[0..2], [3..5] and [6..8].
QxSegmentCrossing decideSegmentCrossing(const double corners[9], const Qx3DPoint& direction,
                                        const Qx3DPoint& origin, const QxSegmentLimits& limits);
