#pragma once
// What the round generators share: the angle of a division around the axis,
// placing a local point with the placement matrix, and interpolating between
// placed points (never placing interpolated points one by one).

#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DTMatrix.h"

#include <cstdint>

// 2π as the round generators write it.
inline constexpr double fullTurn = 6.28318530717959;
// π/2 as the rounded rims write it.
inline constexpr double quarterTurn = 1.570796326794895;
// Below this a disc radius, a straight piece or a rounding makes no cells.
inline constexpr double sweepPieceTolerance = 5e-05;

// θ of division i of n: i × 2π / n in double precision.
inline double divisionAngle(std::uint64_t i, std::uint64_t n)
{
    return static_cast<double>(i) * fullTurn / static_cast<double>(n);
}

// a × b, or the largest value when the product would not fit: face counts
// compared against the limit of OK.
inline std::uint64_t saturatingProduct(std::uint64_t a, std::uint64_t b)
{
    std::uint64_t product = 0;
    return __builtin_mul_overflow(a, b, &product) ? UINT64_MAX : product;
}

// The placed point M × (x, y, z, 1).
Qx3DPoint placeLocalPoint(const Qx3DTMatrix& placement, double x, double y, double z);

// The point at step s of c from a (step 0) to b (step c), with the reciprocal
// of c computed by the caller once: (a × (c − s) + b × s) × reciprocal.
inline Qx3DPoint interpolateStep(const Qx3DPoint& a, const Qx3DPoint& b, double s, double c,
                                 double reciprocal)
{
    return (a * (c - s) + b * s) * reciprocal;
}
