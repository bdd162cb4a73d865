#include "metaball/QxTwistWarp.h"

#include <cmath>

namespace {

constexpr float twistWarpActiveLimit = 5e-5f;

// Turns (u, v) by the angle a: (cos a * u - sin a * v, sin a * u + cos a * v).
void turn(float& u, float& v, double a) {
    const double c = std::cos(a);
    const double s = std::sin(a);
    const double pu = u;
    const double pv = v;
    u = static_cast<float>(c * pu - s * pv);
    v = static_cast<float>(s * pu + c * pv);
}

} // namespace

QxTwistWarp::QxTwistWarp(float rateX, float rateY, float rateZ)
    : rate{rateX, rateY, rateZ}, active{std::fabs(rateX) > twistWarpActiveLimit,
                                        std::fabs(rateY) > twistWarpActiveLimit,
                                        std::fabs(rateZ) > twistWarpActiveLimit} {}

void QxTwistWarp::forward(float& x, float& y, float& z) const {
    if (active[2]) {
        turn(x, y, double(rate[2]) * z);
    }
    if (active[1]) {
        turn(z, x, double(rate[1]) * y);
    }
    if (active[0]) {
        turn(y, z, double(rate[0]) * x);
    }
}

void QxTwistWarp::inverse(float& x, float& y, float& z) const {
    if (active[0]) {
        turn(y, z, -double(rate[0]) * x);
    }
    if (active[1]) {
        turn(z, x, -double(rate[1]) * y);
    }
    if (active[2]) {
        turn(x, y, -double(rate[2]) * z);
    }
}

std::unique_ptr<QxDeformer> QxTwistWarp::clone() const {
    return std::make_unique<QxTwistWarp>(rate[0], rate[1], rate[2]);
}
