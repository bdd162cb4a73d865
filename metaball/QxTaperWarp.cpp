/*
 * Scales the two coordinates across an axis by a factor linear in the coordinate along it; the
 * inverse divides by that factor.
 */
#include "metaball/QxTaperWarp.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double smallestDivisor = 0.001;

void scale(float& u, float& v, double s) {
    u = static_cast<float>(u * s);
    v = static_cast<float>(v * s);
}

void divide(float& u, float& v, double s) {
    u = static_cast<float>(u / s);
    v = static_cast<float>(v / s);
}

} // namespace

void QxTaperWarp::forwardStep(int axis, float along, float& u, float& v) const {
    scale(u, v, 1.0 - double(rate[axis]) * along);
}

void QxTaperWarp::inverseStep(int axis, float along, float& u, float& v) const {
    // Rate 0.5 at along 3 gives -0.5, so 0.001 divides.
    divide(u, v, std::max(1.0 - double(rate[axis]) * along, smallestDivisor));
}
