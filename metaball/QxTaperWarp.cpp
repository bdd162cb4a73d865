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

QxTaperWarp::QxTaperWarp(float rateX, float rateY, float rateZ)
    : rate{rateX, rateY, rateZ}, active{std::fabs(rateX) > activeLimit,
                                        std::fabs(rateY) > activeLimit,
                                        std::fabs(rateZ) > activeLimit} {}

void QxTaperWarp::forward(float& x, float& y, float& z) const {
    if (active[2]) {
        scale(x, y, 1.0 - double(rate[2]) * z);
    }
    if (active[1]) {
        scale(z, x, 1.0 - double(rate[1]) * y);
    }
    if (active[0]) {
        scale(y, z, 1.0 - double(rate[0]) * x);
    }
}

void QxTaperWarp::inverse(float& x, float& y, float& z) const {
    if (active[0]) {
        divide(y, z, std::max(1.0 - double(rate[0]) * x, smallestDivisor));
    }
    if (active[1]) {
        divide(z, x, std::max(1.0 - double(rate[1]) * y, smallestDivisor));
    }
    if (active[2]) {
        divide(x, y, std::max(1.0 - double(rate[2]) * z, smallestDivisor));
    }
}

std::unique_ptr<QxDeformer> QxTaperWarp::clone() const {
    return std::make_unique<QxTaperWarp>(rate[0], rate[1], rate[2]);
}
