#pragma once
// The homogeneous control point of the curve kernel. A control point with
// Cartesian position (X, Y, Z) and weight w is stored weighted, as
// (w*X, w*Y, w*Z, w); linear combinations act on all four stored components.

#include "geometry/Qx3DFigure.h"
#include "geometry/Qx3DPoint.h"
#include "geometry/QxVectors.h"

#include <cmath>

class Qx3DTMatrix;

class Qx4DPoint : public Qx4DVector, public Qx3DFigure {
public:
    constexpr Qx4DPoint() = default;
    // The values are taken as already weighted.
    constexpr Qx4DPoint(double px, double py, double pz, double pw) : Qx4DVector(px, py, pz, pw) {}
    Qx4DPoint(const Qx4DPoint&) = default;
    Qx4DPoint& operator=(const Qx4DPoint&) = default;
    ~Qx4DPoint() override = default;

    // (x/w, y/w, z/w); callers reject |w| < geometricTolerance first.
    Qx3DPoint to3DPoint() const { return {x / w, y / w, z / w}; }

    // Applies the full homogeneous product to (x, y, z, 1) and keeps the first
    // three results; w is unchanged. Always true.
    bool transform(const Qx3DTMatrix& m) override;
    // The degenerate box at the stored (x, y, z), not divided by w.
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;
};

inline Qx4DPoint operator+(const Qx4DPoint& a, const Qx4DPoint& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
inline Qx4DPoint operator-(const Qx4DPoint& a, const Qx4DPoint& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
inline Qx4DPoint operator*(const Qx4DPoint& a, double s) {
    return {a.x * s, a.y * s, a.z * s, a.w * s};
}
inline Qx4DPoint operator*(double s, const Qx4DPoint& a) {
    return a * s;
}

// True when all four stored components differ by strictly less than
// geometricTolerance.
inline bool operator==(const Qx4DPoint& a, const Qx4DPoint& b) {
    return std::fabs(a.x - b.x) < geometricTolerance && std::fabs(a.y - b.y) < geometricTolerance &&
           std::fabs(a.z - b.z) < geometricTolerance && std::fabs(a.w - b.w) < geometricTolerance;
}
