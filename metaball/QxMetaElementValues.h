#pragma once
// The check every metaball element makes of its weight and softness: one
// value that is not finite would turn the whole field into NaN.

#include <cmath>
#include <initializer_list>
#include <stdexcept>
#include <string>

// Throws std::invalid_argument naming the kind when a value is NaN or infinite.
inline void requireFiniteMetaValues(const char* kind, std::initializer_list<double> values) {
    for (const double v : values)
        if (!std::isfinite(v))
            throw std::invalid_argument(std::string(kind) + ": non-finite parameter");
}
