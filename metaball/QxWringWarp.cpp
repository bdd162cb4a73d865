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

void QxWringWarp::forward(float& x, float& y, float& z) const {
    if (active[2]) {
        const double s = factor(z, half[2], amount[2]);
        x = static_cast<float>(x * s);
        y = static_cast<float>(y * s);
    }
    if (active[1]) {
        const double s = factor(y, half[1], amount[1]);
        z = static_cast<float>(z * s);
        x = static_cast<float>(x * s);
    }
    if (active[0]) {
        const double s = factor(x, half[0], amount[0]);
        y = static_cast<float>(y * s);
        z = static_cast<float>(z * s);
    }
}

void QxWringWarp::inverse(float& x, float& y, float& z) const {
    if (active[0]) {
        const double s = divisor(factor(x, half[0], amount[0]));
        y = static_cast<float>(y / s);
        z = static_cast<float>(z / s);
    }
    if (active[1]) {
        const double s = divisor(factor(y, half[1], amount[1]));
        z = static_cast<float>(z / s);
        x = static_cast<float>(x / s);
    }
    if (active[2]) {
        const double s = divisor(factor(z, half[2], amount[2]));
        x = static_cast<float>(x / s);
        y = static_cast<float>(y / s);
    }
}

std::unique_ptr<QxDeformer> QxWringWarp::clone() const {
    auto copy = std::make_unique<QxWringWarp>(amount[0], amount[1], amount[2]);
    copy->setHalfSizes(half[0], half[1], half[2]);
    return copy;
}
