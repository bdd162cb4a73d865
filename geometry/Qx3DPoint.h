/*
 * Holds three freely writable doubles with the vector arithmetic on them, and acts as a shape
 * whose box has no extent. Members such as set, normalize and the compound operators change the
 * point in place, while transformed, normalized and the free operators build a new one. Both box
 * queries and transform rest on the coordinates alone, and transform goes through transformed.
 */
#pragma once
// The point type: positions, directions, normals and offsets of all geometry.
//
// Three thresholds are distinct and fixed: 1e-12 guards lengths, 1e-7 is the
// equality of operator==, and only isZero uses geometricTolerance.

#include "geometry/Qx3DFigure.h"
#include "geometry/Qx3DTMatrix.h"
#include "geometry/QxGeometryConstants.h"

#include <cmath>

class Qx3DPoint : public Qx3DFigure {
public:
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    constexpr Qx3DPoint() = default;
    constexpr Qx3DPoint(double px, double py, double pz) : x(px), y(py), z(pz) {}
    Qx3DPoint(const Qx3DPoint&) = default;
    Qx3DPoint& operator=(const Qx3DPoint&) = default;
    ~Qx3DPoint() override = default;

    static Qx3DPoint fromArray(const double* v) { return {v[0], v[1], v[2]}; }

    // Affine image; the matrix's fourth row is ignored. Always true.
    bool transform(const Qx3DTMatrix& m) override {
        *this = transformed(m);
        return true;
    }
    void getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                   double& minY, double& minZ,
                                   const Qx3DTMatrix& m) const override {
        // Maps the point itself instead of a box, so maximum and minimum come out identical, with
        // no rounding from a centre and half-extents.
        const Qx3DPoint p = transformed(m);
        maxX = minX = p.x;
        maxY = minY = p.y;
        maxZ = minZ = p.z;
    }
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override {
        maxX = minX = x;
        maxY = minY = y;
        maxZ = minZ = z;
    }

    // Reads three consecutive doubles, so v must point to at least that many; unlike the overload
    // below, it returns the point for chaining.
    Qx3DPoint& set(const double* v) {
        x = v[0];
        y = v[1];
        z = v[2];
        return *this;
    }
    void set(double px, double py, double pz) {
        x = px;
        y = py;
        z = pz;
    }
    Qx3DPoint& assign(const Qx3DPoint& p) {
        x = p.x;
        y = p.y;
        z = p.z;
        return *this;
    }
    // Each coordinate reads only its own counterpart, so p may be this same point: a += a doubles
    // it.
    Qx3DPoint& operator+=(const Qx3DPoint& p) {
        x += p.x;
        y += p.y;
        z += p.z;
        return *this;
    }
    Qx3DPoint& operator-=(const Qx3DPoint& p) {
        x -= p.x;
        y -= p.y;
        z -= p.z;
        return *this;
    }
    Qx3DPoint& operator*=(double s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }

    // Index 0, 1, 2 gives x, y, z; any other index is false with out untouched.
    bool getCoordinate(int index, double& out) const {
        switch (index) {
        case 0: out = x; return true;
        case 1: out = y; return true;
        case 2: out = z; return true;
        default: return false;
        }
    }

    double length() const { return std::sqrt(x * x + y * y + z * z); }
    double squaredLength() const { return x * x + y * y + z * z; }

    // False (unchanged) when the length is below 1e-12.
    bool setLength(double len) {
        // The guard keeps the division below from blowing up on a vector without a usable
        // direction. A negative len reverses the vector.
        const double l = length();
        if (l < 1e-12) {
            return false;
        }
        *this *= len / l;
        return true;
    }
    bool setSquaredLength(double sq) {
        const double s = squaredLength();
        // The threshold is compared with the squared length here, so vectors shorter than 1e-6 are
        // refused: one of length 1e-7 has square 1e-14 and stays unchanged, though setLength would
        // scale it. sq must not be negative, since its root is taken.
        if (s < 1e-12) {
            return false;
        }
        *this *= std::sqrt(sq / s);
        return true;
    }
    void normalize() {
        const double l = length();
        // A shorter vector keeps its coordinates, whereas normalized returns the zero vector for
        // it; callers cannot swap the two blindly.
        if (l >= 1e-12) {
            *this *= 1.0 / l;
        }
    }
    Qx3DPoint normalized() const {
        const double l = length();
        if (l < 1e-12) {
            return {};
        }
        const double inverse = 1.0 / l;
        return {x * inverse, y * inverse, z * inverse};
    }

    // Every coordinate strictly inside (-geometricTolerance, geometricTolerance).
    bool isZero() const {
        // Tests a cube, not a sphere: a vector along the diagonal can be longer than
        // geometricTolerance and still pass.
        return x > -geometricTolerance && x < geometricTolerance && y > -geometricTolerance &&
               y < geometricTolerance && z > -geometricTolerance && z < geometricTolerance;
    }
    // Inclusive per-coordinate comparison with the caller's tolerance.
    bool equals(const Qx3DPoint& p, double tolerance) const {
        // Because the bounds are inclusive, a tolerance of 0 still accepts identical coordinates.
        return std::fabs(x - p.x) <= tolerance && std::fabs(y - p.y) <= tolerance &&
               std::fabs(z - p.z) <= tolerance;
    }

    static double dot(const Qx3DPoint& a, const Qx3DPoint& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    // The order of the arguments sets the sign: x axis by y axis gives (0, 0, 1), the reverse
    // gives (0, 0, -1). Parallel inputs give zero.
    static Qx3DPoint cross(const Qx3DPoint& a, const Qx3DPoint& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }

    // The affine image under m (fourth row ignored, no division by w).
    Qx3DPoint transformed(const Qx3DTMatrix& m) const {
        // The elements lie row by row, with the translation at 3, 7 and 11. A quarter turn about z
        // plus a shift of 5 along x takes (1, 0, 0) to (5, 1, 0). All three results use the old
        // coordinates, so transform may assign them back to the same point.
        const double* e = m.data();
        return {e[0] * x + e[1] * y + e[2] * z + e[3], e[4] * x + e[5] * y + e[6] * z + e[7],
                e[8] * x + e[9] * y + e[10] * z + e[11]};
    }
};

// Strict per-coordinate equality within a fixed 1e-7.
inline bool operator==(const Qx3DPoint& a, const Qx3DPoint& b) {
    // Closeness does not chain: x values 0, 0.6e-7 and 1.2e-7 are equal neighbour to neighbour,
    // but the first and last differ. Sorting or hashing must not rely on it as an exact equality.
    return std::fabs(a.x - b.x) < 1e-7 && std::fabs(a.y - b.y) < 1e-7 &&
           std::fabs(a.z - b.z) < 1e-7;
}
inline Qx3DPoint operator+(const Qx3DPoint& a, const Qx3DPoint& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Qx3DPoint operator-(const Qx3DPoint& a, const Qx3DPoint& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Qx3DPoint operator-(const Qx3DPoint& a) { return {-a.x, -a.y, -a.z}; }
inline Qx3DPoint operator*(const Qx3DPoint& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline Qx3DPoint operator*(double s, const Qx3DPoint& a) { return {a.x * s, a.y * s, a.z * s}; }
