#include "metaball/QxTwistWarp.h"

#include <cmath>

namespace {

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

void QxTwistWarp::forwardStep(int axis, float along, float& u, float& v) const {
    turn(u, v, double(rate[axis]) * along);
}

void QxTwistWarp::inverseStep(int axis, float along, float& u, float& v) const {
    turn(u, v, -double(rate[axis]) * along);
}
