// The tilt a click gives a placed text, and its start at the 3D cursor.

#include "interaction/QxTextPlacement.h"

#include <gtest/gtest.h>

#include <numbers>

// Checks the two ways a placed text gets its tilt, from a view kind and from a normal, and the
// start point that puts the text's middle on a cursor. Tilts go in and out in degrees except from
// textTiltAlongNormal, which answers in radians and is scaled by 180 / pi before the comparison.
TEST(TextPlacement, ViewKindLaysTheTextFlat) {
    struct Case {
        int viewType;
        bool set;
        double tilt[3];
    };
    const Case cases[] = {
        {0, true, {90, 0, 90}},    {1, true, {90, 0, -90}}, {2, true, {90, 0, 180}},
        {3, true, {90, 0, 0}},     {4, true, {0, 0, 0}},    {5, true, {-180, 0, 180}},
        {6, false, {7, 8, 9}},
    };
    for (const Case& c : cases) {
        // The 7, 8, 9 are marks: view type 6 returns false and must leave the caller's tilt as it
        // was.
        double tilt[3] = {7, 8, 9};
        EXPECT_EQ(textTiltForViewType(c.viewType, tilt), c.set) << c.viewType;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(tilt[i], c.tilt[i]) << c.viewType << " " << i;
        }
    }
}

TEST(TextPlacement, TiltAlongNormal) {
    constexpr double d = 180.0 / std::numbers::pi;
    struct Case {
        Qx3DPoint normal;
        Qx3DPoint degrees;
    };
    // A normal need not have unit length: {0, -2, 0} still gives a plain 90 degrees about X.
    const Case cases[] = {
        {{0, 0, 1}, {0, 0, 0}},
        {{0, 1, 0}, {90, 0, 180}},
        {{0, 0, -1}, {180, 0, 180}},
        {{1, 0, 0}, {90, 0, 90}},
        {{0, -2, 0}, {90, 0, 0}},
    };
    for (const Case& c : cases) {
        const Qx3DPoint tilt = textTiltAlongNormal(c.normal);
        EXPECT_NEAR(tilt.x * d, c.degrees.x, 1e-9);
        EXPECT_EQ(tilt.y, 0.0);
        EXPECT_NEAR(tilt.z * d, c.degrees.z, 1e-9);
    }
}

TEST(TextPlacement, OriginCentresTheTextOnTheCursor) {
    const double unrotated[3] = {0, 0, 0};
    const Qx3DPoint origin = textOriginAtCursor({0, 0, 0}, unrotated, 20, 10);
    EXPECT_NEAR(origin.x, -10, 1e-12);
    EXPECT_NEAR(origin.y, -5, 1e-12);
    EXPECT_NEAR(origin.z, 0, 1e-12);
    // Turned 90 degrees about Z: the text's X runs along +Y.
    const double turned[3] = {0, 0, 90};
    // Half of the 20 x 10 text is (10, 5). Turned by 90 degrees it becomes (-5, 10), and the
    // cursor minus that is (6, -8, 3).
    const Qx3DPoint o2 = textOriginAtCursor({1, 2, 3}, turned, 20, 10);
    EXPECT_NEAR(o2.x, 1 + 5, 1e-9);
    EXPECT_NEAR(o2.y, 2 - 10, 1e-9);
    EXPECT_NEAR(o2.z, 3, 1e-9);
}
