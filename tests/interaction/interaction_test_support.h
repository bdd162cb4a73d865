#pragma once
// Small helpers shared by the interaction tests.

#include "geometry/Qx3DPoint.h"

#include <gtest/gtest.h>

#include <numbers>

namespace interaction_test {

inline constexpr double degree = std::numbers::pi / 180.0;

inline void expectPoint(const Qx3DPoint& actual, const Qx3DPoint& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-6);
    EXPECT_NEAR(actual.y, expected.y, 1e-6);
    EXPECT_NEAR(actual.z, expected.z, 1e-6);
}

} // namespace interaction_test
