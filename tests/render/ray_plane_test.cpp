/*
 * Runs a table of rays against planes ax + by + cz + d = 0 and checks both the returned verdict
 * and the distance left in t. A miss can still write t, so the two are checked separately.
 */
#include "geometry/QxRayPlane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct RayPlaneCase {
    const char* name;
    double a, b, c, d;
    Qx3DPoint origin;
    Qx3DPoint direction;
    bool hit;
    // False where t must stay untouched, as for a too small or NaN denominator; a plane behind
    // still stores its negative distance, here -5, though the verdict is false.
    bool written;
    double t;
};

TEST(IntersectRayPlane, Cases) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const RayPlaneCase cases[] = {
        {"unit direction", 0, 0, 1, 0, {0, 0, 5}, {0, 0, -1}, true, true, 5.0},
        {"scaled direction", 0, 0, 1, 0, {0, 0, 5}, {0, 0, -2}, true, true, 2.5},
        {"origin on the plane", 0, 0, 1, 0, {3, -2, 0}, {0, 1, 1}, true, true, 0.0},
        {"denominator at the bound", 0, 0, 1, 0, {0, 0, 1}, {0, 0, -5e-7}, true, true, 2e6},
        {"denominator at the negative bound", 0, 0, -1, 0, {0, 0, -1}, {0, 0, 5e-7}, true, true,
         2e6},
        {"denominator strictly inside", 0, 0, 1, 0, {0, 0, 1}, {1, 0, -4.9e-7}, false, false, 0},
        {"plane behind", 0, 0, 1, 0, {0, 0, 5}, {0, 0, 1}, false, true, -5.0},
        {"offset plane", 0, 0, 2, -4, {0, 0, 5}, {0, 0, -1}, true, true, 3.0},
        {"NaN origin", 0, 0, 1, 0, {0, 0, nan}, {0, 0, -1}, false, true, nan},
        {"NaN direction", 0, 0, 1, 0, {0, 0, 5}, {0, 0, nan}, false, false, 0},
    };
    for (const RayPlaneCase& c : cases) {
        SCOPED_TRACE(c.name);
        // No case yields this value, so finding it afterwards shows that t was not written.
        double t = 1234.0;
        EXPECT_EQ(intersectRayPlane(c.a, c.b, c.c, c.direction, c.origin, c.d, t), c.hit);
        if (!c.written) {
            EXPECT_EQ(t, 1234.0);
        } else if (std::isnan(c.t)) {
            // NaN never compares equal, not even to itself, so this case needs its own check.
            EXPECT_TRUE(std::isnan(t));
        } else {
            EXPECT_DOUBLE_EQ(t, c.t);
        }
    }
}

} // namespace
