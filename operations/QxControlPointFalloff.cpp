#include "operations/QxControlPointFalloff.h"

#include <cmath>
#include <limits>

namespace {

constexpr double falloffEpsilon = 5e-5;

double smoothStepDown(double s) {
    return 1.0 - 10.0 * s * s * s + 15.0 * s * s * s * s - 6.0 * s * s * s * s * s;
}

double radialWeight(int profile, double l, double r) {
    switch (profile) {
    case QxControlPointFalloff::spline: {
        // A zero radius leaves only the axis itself (l = 0 gives 0 / 0).
        if (r <= 0.0)
            return l <= 0.0 ? 1.0 : 0.0;
        const double s = l / r;
        return s > 1.0 ? 0.0 : smoothStepDown(s);
    }
    case QxControlPointFalloff::quadratic:
        return r < falloffEpsilon ? 0.0 : (l - r) * (l - r) / (r * r);
    case QxControlPointFalloff::linear:
        return r < falloffEpsilon ? 0.0 : (r - l) / r;
    default:
        return 1.0;
    }
}

double axialWeight(int profile, double a, double length) {
    if (a > length + falloffEpsilon)
        return 0.0;
    switch (profile) {
    case QxControlPointFalloff::spline: {
        if (length < falloffEpsilon)
            return 0.0;
        const double t = a / length;
        return t > 1.0 ? 0.0 : smoothStepDown(t);
    }
    case QxControlPointFalloff::quadratic:
        return length < falloffEpsilon ? 0.0 : (a - length) * (a - length) / (length * length);
    case QxControlPointFalloff::linear:
        return length < falloffEpsilon ? 0.0 : (length - a) / length;
    default:
        return 1.0;
    }
}

} // namespace

Qx3DPoint QxControlPointFalloff::displacement(const Qx3DPoint& position, const Qx3DPoint& offset,
                                              const Qx3DPoint& origin) const {
    const Qx3DPoint zero(0.0, 0.0, 0.0);
    if (offset == zero)
        return zero;
    const double d = offset.length();
    const double e = (origin - position).squaredLength();
    const Qx3DPoint moved = origin + offset;
    // Signed distance of the control point from the moved point along the move.
    const double f = (e - (moved - position).squaredLength() + d * d) / (2.0 * d);
    const double h = e - f * f;
    const double l = h >= 0.0 ? std::sqrt(h) : 0.0;
    if (l > radius + falloffEpsilon)
        return zero;
    const double u = radialWeight(radialProfile, l, radius);
    const double a = e - h >= falloffEpsilon ? std::sqrt(e - h) : 0.0;
    const double w = axialWeight(axialProfile, a, axisLength);
    return offset * (u * w);
}

double QxControlPointFalloff::reach() const {
    // A point is cut off when its distance l from the move's line exceeds
    // radius + epsilon or its distance a along it exceeds axisLength +
    // epsilon, and a point on the line closer than sqrt(epsilon) counts a = 0;
    // so a displaced point lies within sqrt(r^2 + L^2 + epsilon) of the moved
    // point, up to a few units of rounding of the squared distance.
    const double r = radius + falloffEpsilon;
    const double l = axisLength + falloffEpsilon;
    if (!std::isfinite(r) || !std::isfinite(l))
        return std::numeric_limits<double>::infinity();
    return std::sqrt(r * r + l * l + falloffEpsilon) * (1.0 + 1e-9);
}
