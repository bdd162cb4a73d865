#pragma once
// Values shared by the meta element tests.

#include "geometry/Qx3DPoint.h"

#include <numbers>

namespace meta_test {

// The field ratio and the band of the elements' unit corner.
inline constexpr double ratio = 0.454202018947407;
inline constexpr double band = 0.545797981052593;
inline constexpr double degree = std::numbers::pi / 180.0;
// The centre most element tests place their element at.
inline const Qx3DPoint centre(1.0, -2.0, 3.5);

} // namespace meta_test
