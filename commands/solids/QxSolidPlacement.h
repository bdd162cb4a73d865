#pragma once
// Small helpers shared by the solid generators: placing a local point by the
// placement matrix, and the triangle lists of the triangle-mesh road.

#include "commands/QxAddFigureRoads.h"
#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DTMatrix.h"
#include "geometry/QxTransforms.h"

#include <cstdint>
#include <vector>

// x, y, z of m · (x, y, z, 1); the fourth component is not divided out.
inline Qx3DPoint placeSolidPoint(const Qx3DTMatrix& m, const Qx3DPoint& p)
{
    const double h[4] = {p.x, p.y, p.z, 1.0};
    const auto r = transformHomogeneousPoint(m, h);
    return {r[0], r[1], r[2]};
}

// Three corners per triangle, in the order the triangle-mesh road adds them.
using QxTriangleCorners = std::vector<Qx3DPoint>;

inline void addSolidTriangle(QxTriangleCorners& out, const Qx3DPoint& a, const Qx3DPoint& b,
                             const Qx3DPoint& c)
{
    out.push_back(a);
    out.push_back(b);
    out.push_back(c);
}

// The angle constants the generators use, with these digits.
inline constexpr double solidPi = 3.14159265358979;
inline constexpr double solidTwoPi58 = 6.28318530717958;
inline constexpr double solidTwoPi59 = 6.28318530717959;
