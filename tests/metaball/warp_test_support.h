#pragma once
// A float point mapped through a warp, as the warp tests use it.

#include "metaball/QxDeformer.h"

#include <gtest/gtest.h>

namespace warp_test {

struct Point {
    float x, y, z;
};

inline Point mapForward(const QxDeformer& d, Point p) {
    d.forward(p.x, p.y, p.z);
    return p;
}

inline Point mapInverse(const QxDeformer& d, Point p) {
    d.inverse(p.x, p.y, p.z);
    return p;
}

// Expected values are taken as floats, so a tolerance of 0 means unchanged.
inline void expectNear(const Point& p, double x, double y, double z, double tolerance) {
    EXPECT_NEAR(p.x, float(x), tolerance);
    EXPECT_NEAR(p.y, float(y), tolerance);
    EXPECT_NEAR(p.z, float(z), tolerance);
}

} // namespace warp_test
