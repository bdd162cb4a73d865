// The view-angle window's rules: scroll-bar steps with their wrap and
// clamp, typed angles, the turntable drag and the axis picture.

#include "view/QxViewAngleRules.h"

#include <gtest/gtest.h>

namespace {

using namespace QxViewAngleRules;

TEST(ViewAngleRulesTest, ScrollStepsWrapOnLinesAndStopOnPages) {
    struct Case {
        int position;
        ScrollCode code;
        int expected;
    };
    const Case cases[] = {
        {180, ScrollCode::lineDown, -180}, {-180, ScrollCode::lineUp, 180},
        {175, ScrollCode::pageDown, 180},  {-175, ScrollCode::pageUp, -180},
        {10, ScrollCode::lineUp, 9},       {10, ScrollCode::other, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scrollPosition(c.position, c.code), c.expected) << c.position;
    EXPECT_EQ(scrollPosition(0, ScrollCode::thumbTrack, 42), 42);
    // Bar 1491 at 180, one line down: Z = 180; a page down from 175: Z = -180.
    EXPECT_EQ(-scrollPosition(180, ScrollCode::lineDown), 180);
    EXPECT_EQ(-scrollPosition(175, ScrollCode::pageDown), -180);
}

TEST(ViewAngleRulesTest, TypedAnglesComeIntoRangeByWholeTurns) {
    EXPECT_DOUBLE_EQ(wrapTypedAngle(200), -160);
    EXPECT_DOUBLE_EQ(wrapTypedAngle(-540), -180);
    EXPECT_DOUBLE_EQ(wrapTypedAngle(180), 180);
}

TEST(ViewAngleRulesTest, TurntableDragReversesUpsideDown) {
    struct Case {
        double yAtPress;
        double expectedZ;
    };
    for (const Case& c : {Case{0, -90}, Case{120, 90}}) {
        const Angles result = turntableDrag({30, c.yAtPress, 0}, 100, 100, 190, 100);
        EXPECT_DOUBLE_EQ(result.z, c.expectedZ);
        EXPECT_DOUBLE_EQ(result.y, c.yAtPress);
        EXPECT_DOUBLE_EQ(result.x, 0);
    }
}

TEST(ViewAngleRulesTest, AxisPictureOfThePresets) {
    struct Case {
        Angles angles;
        // Per axis: direction of the line (sign of dx, sign of dy) and dotted.
        int signs[3][2];
        bool dotted[3];
    };
    const Case cases[] = {
        // Side (0, 0, 0): X points at the viewer, Y right, Z up.
        {{0, 0, 0}, {{0, 0}, {1, 0}, {0, -1}}, {false, false, false}},
        // Top (0, -90, -90): X right, Y up, Z a dot towards the viewer.
        {{0, -90, -90}, {{1, 0}, {0, -1}, {0, 0}}, {false, false, false}},
        // Front (0, 0, -90): X right, Z up, Y a dot away from the viewer.
        {{0, 0, -90}, {{1, 0}, {0, 0}, {0, -1}}, {false, true, false}},
    };
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const Case& c : cases) {
        AxisLine lines[3];
        axisPicture(c.angles, 100, 80, lines);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_EQ(sign(lines[axis].dx), c.signs[axis][0]) << axis;
            EXPECT_EQ(sign(lines[axis].dy), c.signs[axis][1]) << axis;
            EXPECT_EQ(lines[axis].dotted, c.dotted[axis]) << axis;
        }
    }
    AxisLine lines[3];
    axisPicture({0, 0, 0}, 100, 80, lines);
    // Length 0.6 × min(50, 40) = 24.
    EXPECT_EQ(lines[1].dx, 24);
    EXPECT_DOUBLE_EQ(lines[1].labelX, 34);
}

} // namespace
