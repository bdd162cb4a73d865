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

QxTwistWarp::QxTwistWarp(float rateX, float rateY, float rateZ) : rate{rateX, rateY, rateZ} {
    for (int k = 0; k < 3; ++k)
        active[k] = std::fabs(rate[k]) > twistWarpActiveLimit;
}

void QxTwistWarp::forwardStep(int axis, float along, float& u, float& v) const {
    turn(u, v, double(rate[axis]) * along);
}

void QxTwistWarp::inverseStep(int axis, float along, float& u, float& v) const {
    turn(u, v, -double(rate[axis]) * along);
}

std::unique_ptr<QxDeformer> QxTwistWarp::clone() const {
    return std::make_unique<QxTwistWarp>(rate[0], rate[1], rate[2]);
}
