#include "metaball/QxBendWarp.h"

#include <cmath>

namespace {

constexpr double limit = 5e-5;
constexpr double pi = 3.14159265358979;
constexpr double halfPi = 1.570796326794895;

// One axis step: p is the coordinate along the bent axis (unchanged by the
// step's parameter), q the coordinate it bends toward, h the half size along
// p, a the full angle.
void bendForward(float& p, float& q, double h, double angle) {
    const double t = p / h;
    if (!(std::fabs(t) > limit)) {
        return;
    }
    const double a = t * angle;
    const double rho = p / a;
    const double d = q - rho;
    p = static_cast<float>(-std::sin(a) * d);
    q = static_cast<float>(std::cos(a) * d + rho);
}

void bendInverse(float& p, float& q, double h, double angle) {
    const double rho = h / angle;
    const double x = p;
    const double c = q - rho;
    double a = 0.0;
    if (std::fabs(c) < limit) {
        // A quarter turn: the sign of the turn follows the side the point went
        // to, which for a negative angle is the opposite side.
        const bool positiveSide = angle > 0.0 ? x > 0.0 : x <= 0.0;
        a = positiveSide ? halfPi : -halfPi;
    } else {
        a = std::atan(-x / c);
        if (angle > 0.0) {
            if (x < 0.0 && c > 0.0) {
                a -= pi;
            } else if (x > 0.0 && c > 0.0) {
                a += pi;
            }
        } else {
            if (x > 0.0 && c < 0.0) {
                a -= pi;
            } else if (x < 0.0 && c < 0.0) {
                a += pi;
            }
        }
    }
    const double s = std::sin(a);
    if (std::fabs(s) >= limit) {
        q = static_cast<float>(rho - x / s);
    }
    p = static_cast<float>(rho * a);
}

} // namespace

QxBendWarp::QxBendWarp(float angleX, float angleY, float angleZ) : angle{angleX, angleY, angleZ} {}

void QxBendWarp::setHalfSizes(float hx, float hy, float hz) {
    half[0] = hx;
    half[1] = hy;
    half[2] = hz;
    // The step about axis k bends the axis k + 1 and divides by its half size.
    for (int k = 0; k < 3; ++k) {
        const int bent = (k + 1) % 3;
        active[k] = std::fabs(angle[k]) > limit && half[k] > limit && half[bent] > limit;
    }
}

void QxBendWarp::forward(float& x, float& y, float& z) const {
    if (active[0]) {
        bendForward(y, z, half[1], angle[0]);
    }
    if (active[1]) {
        bendForward(z, x, half[2], angle[1]);
    }
    if (active[2]) {
        bendForward(x, y, half[0], angle[2]);
    }
}

void QxBendWarp::inverse(float& x, float& y, float& z) const {
    if (active[2]) {
        bendInverse(x, y, half[0], angle[2]);
    }
    if (active[1]) {
        bendInverse(z, x, half[2], angle[1]);
    }
    if (active[0]) {
        bendInverse(y, z, half[1], angle[0]);
    }
}

std::unique_ptr<QxDeformer> QxBendWarp::clone() const {
    auto copy = std::make_unique<QxBendWarp>(angle[0], angle[1], angle[2]);
    copy->setHalfSizes(half[0], half[1], half[2]);
    return copy;
}
