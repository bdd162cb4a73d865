#pragma once
// The body of intersectRayTriangle (QxRayTriangle.h), for a caller that
// tests many candidates and wants it inline (a triangle figure's candidate
// test in the triangle hierarchy): the one long-double test, so the same
// results to the bit.
//
// x87 has eight registers: kept from one use to the next, the edges, the
// normal and the offset to the origin would be spilled and reloaded as
// 80-bit values (fstpt/fldt: microcoded and slow) on every test. So each
// edge and offset is worked out afresh from the doubles in memory at each
// use (the same rounded difference each time: the same bits), read through
// an address the compiler cannot see through (readAgain) so that it does
// not keep them; only the normal and the determinant stay in registers.
// The operations, their operands and their order are those of the vector
// form e1 = a - b, e2 = a - c, n = e1 x e2, det = d . n, g = a - origin,
// t = n . g / det, u = d . (g x e2) / det, v = d . (e1 x g) / det.
// Every caller takes this form: intersectRayTriangle runs about a quarter
// faster than with the vectors kept (33 80-bit spills and reloads, against
// some 20 more instructions here), and the figure test no slower.

#include "geometry/Qx3DPoint.h"

namespace qx_ray_triangle_body {

// The ray counts as parallel to the plane when the cosine of its angle with
// the plane's normal is below this; the test does not depend on the size of
// the triangle or on the length of the direction.
constexpr long double parallelCosine = static_cast<long double>(5e-7);

// The same address, which the compiler cannot see through: what is read
// through it is read again from memory rather than kept.
template <class T>
inline const T* readAgain(const T* p) {
    asm volatile("" : "+r"(p));
    return p;
}

// Coordinate k of a point, or of three coordinates in memory.
inline double coordinate(const Qx3DPoint* p, int k) {
    return k == 0 ? p->x : k == 1 ? p->y : p->z;
}
inline double coordinate(const double* p, int k) {
    return p[k];
}

// The test on corners a, b, c (each a point, or three coordinates in
// memory: Corner is Qx3DPoint or double), in three steps: crossingDistance,
// then firstWeight and secondWeight, each of which a caller may skip.
template <class Corner>
class Test {
public:
    Test(const Corner* a, const Corner* b, const Corner* c, const Qx3DPoint& direction,
         const Qx3DPoint& origin)
        : a_(a), b_(b), c_(c), d_(&direction), o_(&origin) {}

    // The distance along the direction; false when the ray is parallel to
    // the plane (or the triangle degenerate).
    bool crossingDistance(long double& distance) {
        again();
        nx_ = e1(1) * e2(2) - e1(2) * e2(1);
        again();
        ny_ = e1(2) * e2(0) - e1(0) * e2(2);
        again();
        nz_ = e1(0) * e2(1) - e1(1) * e2(0);
        again();
        const long double dx = d_->x, dy = d_->y, dz = d_->z;
        det_ = dx * nx_ + dy * ny_ + dz * nz_;
        // |det| = |D| |N| cos; squared to keep the roots out. Written as a
        // negated test so that a NaN determinant misses too, and a
        // degenerate triangle (N = 0) never passes.
        const long double cosine = parallelCosine;
        const long double scale =
            (dx * dx + dy * dy + dz * dz) * (nx_ * nx_ + ny_ * ny_ + nz_ * nz_) * cosine * cosine;
        if (!(det_ * det_ > scale && det_ != 0.0L))
            return false;
        again();
        distance = (nx_ * g(0) + ny_ * g(1) + nz_ * g(2)) / det_;
        return true;
    }
    // u = d . (g x e2) / det, each term of the dot read afresh.
    double firstWeight() {
        again();
        long double n = d_->x * (g(1) * e2(2) - g(2) * e2(1));
        again();
        n = n + d_->y * (g(2) * e2(0) - g(0) * e2(2));
        again();
        n = n + d_->z * (g(0) * e2(1) - g(1) * e2(0));
        return static_cast<double>(n / det_);
    }
    // v = d . (e1 x g) / det.
    double secondWeight() {
        again();
        long double n = d_->x * (e1(1) * g(2) - e1(2) * g(1));
        again();
        n = n + d_->y * (e1(2) * g(0) - e1(0) * g(2));
        again();
        n = n + d_->z * (e1(0) * g(1) - e1(1) * g(0));
        return static_cast<double>(n / det_);
    }

private:
    static long double difference(double x, double y) {
        return static_cast<long double>(x) - static_cast<long double>(y);
    }
    long double e1(int k) const { return difference(coordinate(a_, k), coordinate(b_, k)); }
    long double e2(int k) const { return difference(coordinate(a_, k), coordinate(c_, k)); }
    long double g(int k) const { return difference(coordinate(a_, k), coordinate(o_, k)); }
    void again() {
        a_ = readAgain(a_);
        b_ = readAgain(b_);
        c_ = readAgain(c_);
        d_ = readAgain(d_);
        o_ = readAgain(o_);
    }

    const Corner* a_;
    const Corner* b_;
    const Corner* c_;
    const Qx3DPoint* d_;
    const Qx3DPoint* o_;
    long double nx_ = 0.0L, ny_ = 0.0L, nz_ = 0.0L, det_ = 0.0L;
};

// The whole test: t, and on a crossing in front of the origin the weights.
template <class Corner>
inline bool crossing(const Corner* a, const Corner* b, const Corner* c, const Qx3DPoint& direction,
                     const Qx3DPoint& origin, double& t, double& u, double& v) {
    Test<Corner> p(a, b, c, direction, origin);
    long double distance = 0.0L;
    if (!p.crossingDistance(distance))
        return false;
    t = static_cast<double>(distance);
    if (!(distance >= 0.0L))
        return false;
    u = p.firstWeight();
    v = p.secondWeight();
    return true;
}

} // namespace qx_ray_triangle_body
