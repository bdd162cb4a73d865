#pragma once
// Small helpers shared by the geometry tests.

#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DSegment.h"
#include "geometry/QxBoxTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace geometry_test {

inline std::vector<int> sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// Whether two boxes overlap or touch.
inline bool meets(const QxFloatBox& a, const QxFloatBox& b) {
    for (int i = 0; i < 3; ++i) {
        if (a[i] < b[3 + i] || b[i] < a[3 + i]) {
            return false;
        }
    }
    return true;
}

inline void expectPoint(const Qx3DPoint& actual, const Qx3DPoint& expected,
                        double tolerance = 1e-12) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A segment in the plane z = 0.
inline Qx3DSegment seg(double ax, double ay, double bx, double by) {
    return {Qx3DPoint(ax, ay, 0.0), Qx3DPoint(bx, by, 0.0)};
}

} // namespace geometry_test
