#pragma once
// The checks every metaball element makes of its points, weight and softness:
// one value that is not finite would turn the whole field into NaN.

#include "geometry/Qx3DPoint.h"

#include <cmath>
#include <initializer_list>
#include <stdexcept>
#include <string>

// Whether every coordinate of p is finite.
inline bool isFiniteMetaPoint(const Qx3DPoint& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Throws std::invalid_argument naming the kind when a value is NaN or infinite.
inline void requireFiniteMetaValues(const char* kind, std::initializer_list<double> values) {
    for (const double v : values)
        if (!std::isfinite(v))
            throw std::invalid_argument(std::string(kind) + ": non-finite parameter");
}

// The elements' softness setter: false for a value that is not finite, which
// changes nothing; otherwise softness := the value within [0, 1] and
// complement := 1 - softness.
inline bool setMetaSoftness(double value, double& softness, double& complement) {
    if (!std::isfinite(value))
        return false;
    softness = value < 0.0 ? 0.0 : value > 1.0 ? 1.0 : value;
    complement = 1.0 - softness;
    return true;
}
