/*
 * Small value types for curve arithmetic, held together by a base template that reaches the named
 * members by index. The base calls component() of the derived class through a static cast, so its
 * loops serve both the three- and the four-component vector without virtual functions. The planar
 * vector stands apart and spells out its own operations. Normalizing and the approximate
 * comparisons share geometricTolerance, so changing that constant moves all of them together.
 */
#pragma once
// Plain component vectors of the curve kernels: Qx3DVector (control point of
// planar rational B-splines, stored (x*w, y*w, w)), Qx4DVector (base of the
// homogeneous control point) and Qx2DVector (planar point, also (u, v)).
// Every operation of Qx4DVector treats w like the other components.

#include "geometry/QxGeometryConstants.h"

#include <cmath>
#include <cstddef>

namespace qx_detail {

// Shared component operations of the N-component vectors.
template <typename Derived, std::size_t N>
class ComponentVector {
public:
    // Copies component by component; assigning a vector to itself is skipped.
    Derived& assign(const Derived& v) {
        if (&v != &self()) {
            for (std::size_t i = 0; i < N; ++i) {
                at(i) = v.at(i);
            }
        }
        return self();
    }
    Derived& operator+=(const Derived& v) {
        for (std::size_t i = 0; i < N; ++i) {
            at(i) += v.at(i);
        }
        return self();
    }
    Derived& operator-=(const Derived& v) {
        for (std::size_t i = 0; i < N; ++i) {
            at(i) -= v.at(i);
        }
        return self();
    }
    // The factor is taken by value, so passing one of the vector's own components is fine: v *=
    // v.x scales every component by the old x.
    Derived& operator*=(double s) {
        for (std::size_t i = 0; i < N; ++i) {
            at(i) *= s;
        }
        return self();
    }
    // False when index > N - 1 (unsigned, so -1 fails too).
    bool getComponent(double& out, unsigned index) const {
        if (index > N - 1) {
            return false;
        }
        // Reached only for a valid index; on failure `out` keeps the value the caller gave it.
        out = at(index);
        return true;
    }
    // The vector is unchanged when the index is rejected.
    bool setComponent(double value, unsigned index) {
        if (index > N - 1) {
            return false;
        }
        at(index) = value;
        return true;
    }
    // The caller provides room for N doubles; the same pointer is returned so that the call can be
    // used inside an expression.
    double* toArray(double* out) const {
        for (std::size_t i = 0; i < N; ++i) {
            out[i] = at(i);
        }
        return out;
    }
    void setFromArray(const double* in) {
        for (std::size_t i = 0; i < N; ++i) {
            at(i) = in[i];
        }
    }
    // Counts all N components, so for Qx4DVector w is included: (0, 0, 3, 4) has length 5.
    double length() const {
        double sum = 0.0;
        for (std::size_t i = 0; i < N; ++i) {
            sum += at(i) * at(i);
        }
        return std::sqrt(sum);
    }
    // Every component divided by the length; all 0 below geometricTolerance.
    Derived normalized() const {
        Derived r = self();
        const double l = length();
        // Tested before dividing, because a vector this short has no dependable direction. A
        // caller that needs a unit vector must expect the zero vector here. Otherwise (3, 4, 0)
        // has length 5 and gives (0.6, 0.8, 0).
        if (std::fabs(l) < geometricTolerance) {
            for (std::size_t i = 0; i < N; ++i) {
                r.at(i) = 0.0;
            }
        } else {
            for (std::size_t i = 0; i < N; ++i) {
                r.at(i) = at(i) / l;
            }
        }
        return r;
    }

private:
    // The cast holds only while Derived is the class that inherits from this base, as in
    // ComponentVector<Qx3DVector, 3>. Derived must offer component() in a const and a non-const
    // form.
    Derived& self() { return static_cast<Derived&>(*this); }
    const Derived& self() const { return static_cast<const Derived&>(*this); }
    double& at(std::size_t i) { return self().component(i); }
    double at(std::size_t i) const { return self().component(i); }
};

} // namespace qx_detail

// The arithmetic works on the stored, weighted values. The planar point (2, 3) with weight 2 is
// stored as (4, 6, 2); scaling by 0.5 gives (2, 3, 1), which is still the same planar point with
// half the weight.
class Qx3DVector : public qx_detail::ComponentVector<Qx3DVector, 3> {
public:
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    constexpr Qx3DVector() = default;
    constexpr Qx3DVector(double px, double py, double pz) : x(px), y(py), z(pz) {}

    // An index above 1 gives z, without a range check; getComponent and setComponent do the
    // checking for callers.
    double& component(std::size_t i) { return i == 0 ? x : (i == 1 ? y : z); }
    double component(std::size_t i) const { return i == 0 ? x : (i == 1 ? y : z); }
};

class Qx4DVector : public qx_detail::ComponentVector<Qx4DVector, 4> {
public:
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double w = 0.0;

    constexpr Qx4DVector() = default;
    constexpr Qx4DVector(double px, double py, double pz, double pw)
        : x(px), y(py), z(pz), w(pw) {}

    // An index above 2 gives w, so the range has to be checked before this call.
    double& component(std::size_t i) {
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }
    double component(std::size_t i) const {
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }
};

inline Qx3DVector operator+(const Qx3DVector& a, const Qx3DVector& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Qx3DVector operator-(const Qx3DVector& a, const Qx3DVector& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Qx3DVector operator*(const Qx3DVector& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline Qx3DVector operator*(double s, const Qx3DVector& a) { return {a.x * s, a.y * s, a.z * s}; }

// True when the first three components differ by strictly less than
// geometricTolerance each.
template <typename U, typename V>
bool isNearlyEqualVector(const U& u, const V& v) {
    // The limit of 3 means that two Qx4DVector values that differ only in w count as equal.
    for (unsigned i = 0; i < 3; ++i) {
        double a = 0.0;
        double b = 0.0;
        u.getComponent(a, i);
        v.getComponent(b, i);
        if (std::fabs(a - b) >= geometricTolerance) {
            return false;
        }
    }
    return true;
}

// Planar vector or point; (x, y) is (u, v) in parameter-plane work.
class Qx2DVector {
public:
    double x = 0.0;
    double y = 0.0;

    constexpr Qx2DVector() = default;
    constexpr Qx2DVector(double px, double py) : x(px), y(py) {}

    // Needs no test for self-assignment, since copying x and y onto themselves changes nothing.
    Qx2DVector& assign(const Qx2DVector& v) {
        x = v.x;
        y = v.y;
        return *this;
    }
    Qx2DVector& operator+=(const Qx2DVector& v) {
        x += v.x;
        y += v.y;
        return *this;
    }
    Qx2DVector& operator-=(const Qx2DVector& v) {
        x -= v.x;
        y -= v.y;
        return *this;
    }
    Qx2DVector& operator*=(double s) {
        x *= s;
        y *= s;
        return *this;
    }
    // (0, 0) when the length is below geometricTolerance.
    Qx2DVector normalized() const {
        const double l = std::sqrt(x * x + y * y);
        if (l < geometricTolerance) {
            return {};
        }
        return {x / l, y / l};
    }
};

// Strict per-component equality within geometricTolerance.
inline bool operator==(const Qx2DVector& a, const Qx2DVector& b) {
    return std::fabs(a.x - b.x) < geometricTolerance && std::fabs(a.y - b.y) < geometricTolerance;
}
inline Qx2DVector operator+(const Qx2DVector& a, const Qx2DVector& b) {
    return {a.x + b.x, a.y + b.y};
}
inline Qx2DVector operator-(const Qx2DVector& a, const Qx2DVector& b) {
    return {a.x - b.x, a.y - b.y};
}
inline Qx2DVector operator*(const Qx2DVector& a, double s) { return {a.x * s, a.y * s}; }
inline Qx2DVector operator*(double s, const Qx2DVector& a) { return {a.x * s, a.y * s}; }
