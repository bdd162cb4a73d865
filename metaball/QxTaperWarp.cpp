#include "metaball/QxTaperWarp.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float activeLimit = 5e-5f;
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

QxTaperWarp::QxTaperWarp(float rateX, float rateY, float rateZ) : rate{rateX, rateY, rateZ} {
    for (int k = 0; k < 3; ++k)
        active[k] = std::fabs(rate[k]) > activeLimit;
}

void QxTaperWarp::forwardStep(int axis, float along, float& u, float& v) const {
    scale(u, v, 1.0 - double(rate[axis]) * along);
}

void QxTaperWarp::inverseStep(int axis, float along, float& u, float& v) const {
    divide(u, v, std::max(1.0 - double(rate[axis]) * along, smallestDivisor));
}

std::unique_ptr<QxDeformer> QxTaperWarp::clone() const {
    return std::make_unique<QxTaperWarp>(rate[0], rate[1], rate[2]);
}
