#include "metaball/QxWringWarp.h"

#include <cmath>

namespace {

constexpr double limit = 5e-5;

// The factor of the coordinate c across an axis of half size h, or 1 at and
// beyond the half size: 1 - f(a) * amount with f falling smoothly from 1 at
// the centre to 0 at a = 1.
double factor(float c, double h, double amount) {
    const double a = std::fabs(c) / h;
    if (!(a < 1.0)) {
        return 1.0;
    }
    const double a3 = a * a * a;
    const double f = 1.0 - (6.0 * a3 * a * a - 15.0 * a3 * a + 10.0 * a3);
    return 1.0 - f * amount;
}

// The inverse divides by the factor, which reaches 0 at the centre for an
// amount of 1: a field sample there would turn into a NaN. Keep it at least
// as far from 0 as the taper's divisor.
double divisor(double s) {
    constexpr double smallest = 0.001;
    return std::fabs(s) < smallest ? std::copysign(smallest, s) : s;
}

} // namespace

QxWringWarp::QxWringWarp(float amountX, float amountY, float amountZ)
    : amount{amountX, amountY, amountZ} {}

void QxWringWarp::setHalfSizes(float hx, float hy, float hz) {
    half[0] = hx;
    half[1] = hy;
    half[2] = hz;
    for (int k = 0; k < 3; ++k) {
        active[k] = std::fabs(amount[k]) > limit && half[k] > limit;
    }
}

void QxWringWarp::forwardStep(int axis, float along, float& u, float& v) const {
    const double s = factor(along, half[axis], amount[axis]);
    u = static_cast<float>(u * s);
    v = static_cast<float>(v * s);
}

void QxWringWarp::inverseStep(int axis, float along, float& u, float& v) const {
    const double s = divisor(factor(along, half[axis], amount[axis]));
    u = static_cast<float>(u / s);
    v = static_cast<float>(v / s);
}

std::unique_ptr<QxDeformer> QxWringWarp::clone() const {
    auto copy = std::make_unique<QxWringWarp>(amount[0], amount[1], amount[2]);
    copy->setHalfSizes(half[0], half[1], half[2]);
    return copy;
}
