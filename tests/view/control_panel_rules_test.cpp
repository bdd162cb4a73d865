// The control panel's scales, frame, axis indicator and drag amounts.

#include "geometry/QxCamera.h"
#include "view/QxControlPanelRules.h"
#include "view/QxViewCameraEdits.h"

#include <gtest/gtest.h>

namespace {

namespace controlPanelRules = QxControlPanelRules;

// With an 800 x 600 window and a 200 x 100 panel the two ratios are 800 / 200 = 4 and 600 / 100 =
// 6, so panelScale gives the smaller and areaScale the larger. The frame is the window divided by
// 6: 133.3 x 100, cut to 133 x 100. The 67 pixels left over in width put it at x = 33, halved and
// cut down.
TEST(ControlPanelRulesTest, ScalesAndFrameFollowTheManagersWindow) {
    EXPECT_DOUBLE_EQ(controlPanelRules::panelScale({800, 600}, {200, 100}), 4.0);
    EXPECT_DOUBLE_EQ(controlPanelRules::areaScale({800, 600}, {200, 100}), 6.0);
    const controlPanelRules::Rect frame = controlPanelRules::managerFrame({800, 600}, {200, 100});
    EXPECT_EQ(frame.width, 133);
    EXPECT_EQ(frame.height, 100);
    EXPECT_EQ(frame.x, 33);
    EXPECT_EQ(frame.y, 0);
    // A flat window leaves the frame undrawn and the plane unmoved.
    EXPECT_EQ(controlPanelRules::managerFrame({100000, 1}, {200, 100}).width, 0);
    // planeShift reports through its return value and writes the amount to its last argument. A
    // panel without height or a window without size leaves no ratio to scale by, so the answer is
    // false.
    double shift = 0.0;
    EXPECT_FALSE(controlPanelRules::planeShift(10, 10, {800, 600}, {200, 0}, -1, 1, -1, 1, false, shift));
    EXPECT_FALSE(controlPanelRules::planeShift(10, 10, {0, 0}, {200, 100}, -1, 1, -1, 1, false, shift));
}

// The offsets are in screen pixels with y growing downwards, so an axis drawn upwards has a
// negative dy. An axis along the line of sight collapses to a dot with zero offsets, and only the
// dotted flag tells its two directions apart.
TEST(ControlPanelRulesTest, IndicatorShowsTheAxesOfTheViewDirection) {
    struct Case {
        double a1, a2, a3;
        // The initialisers below run dx, dy, dotted, labelX, labelY: {0, -20, false, 0, -30} is an
        // axis going up 20 pixels with its letter 30 pixels up.
        controlPanelRules::IndicatorAxis x, y, z;
    };
    // Area 90 x 60: L = 20, letters at 30.
    const Case cases[] = {
        {0, -90, -90, {20, 0, false, 30, 0}, {0, -20, false, 0, -30}, {0, 0, false, 0, 0}},
        {0, 0, -90, {20, 0, false, 30, 0}, {0, 0, true, 0, 0}, {0, -20, false, 0, -30}},
        {0, 0, 0, {0, 0, false, 0, 0}, {20, 0, false, 30, 0}, {0, -20, false, 0, -30}},
    };
    for (const Case& c : cases) {
        controlPanelRules::IndicatorAxis axes[3];
        controlPanelRules::indicator(c.a1, c.a2, c.a3, {90, 60}, axes);
        const controlPanelRules::IndicatorAxis* expected[3] = {&c.x, &c.y, &c.z};
        for (int i = 0; i < 3; ++i) {
            // The first angle is 0 in all three rows, so the other two are enough to name the
            // failing one.
            SCOPED_TRACE(testing::Message() << c.a2 << " " << c.a3 << " axis " << i);
            EXPECT_EQ(axes[i].dx, expected[i]->dx);
            EXPECT_EQ(axes[i].dy, expected[i]->dy);
            EXPECT_EQ(axes[i].labelX, expected[i]->labelX);
            EXPECT_EQ(axes[i].labelY, expected[i]->labelY);
            // A dot's pen: dotted only when it points away from the viewer.
            EXPECT_EQ(axes[i].dotted, expected[i]->dotted);
        }
    }
}

// The dragZoom results fit zoom * (1 + (to - from) / size). From 50 to 0 over 100 gives 2 * 0.5 =
// 1, and from 0 to 500 gives 2 * 6 = 12. From 200 to 0 would give -2, which is held at 0.01 so
// that the zoom stays positive.
TEST(ControlPanelRulesTest, ZoomDragsAndClicks) {
    EXPECT_DOUBLE_EQ(controlPanelRules::dragZoom(2.0, 50, 50, 100), 2.0);
    EXPECT_DOUBLE_EQ(controlPanelRules::dragZoom(2.0, 50, 0, 100), 1.0);
    EXPECT_DOUBLE_EQ(controlPanelRules::dragZoom(2.0, 0, 500, 100), 12.0);
    EXPECT_DOUBLE_EQ(controlPanelRules::dragZoom(2.0, 200, 0, 100), 0.01);

    // A one-pixel drag is a click: x 1.5 at the scaled point.
    const controlPanelRules::ZoomStep click = controlPanelRules::zoomRelease(10, 20, 11, 21, 4.0, {800, 600});
    EXPECT_DOUBLE_EQ(click.factor, 1.5);
    // The centre comes from the release point, not the press: 11 * 4 = 44 and 21 * 4 = 84.
    EXPECT_DOUBLE_EQ(click.centreX, 44.0);
    EXPECT_DOUBLE_EQ(click.centreY, 84.0);
    // A rectangle of 40 x 10 panel pixels (160 x 40 in the view) fills it.
    const controlPanelRules::ZoomStep box = controlPanelRules::zoomRelease(10, 20, 50, 30, 4.0, {800, 600});
    // The width allows 800 / 160 = 5 and the height 600 / 40 = 15; the smaller factor keeps the
    // whole rectangle visible. Its middle (30, 25) times 4 is the centre (120, 100).
    EXPECT_DOUBLE_EQ(box.factor, 5.0);
    EXPECT_DOUBLE_EQ(box.centreX, 120.0);
    EXPECT_DOUBLE_EQ(box.centreY, 100.0);
    EXPECT_DOUBLE_EQ(controlPanelRules::zoomOutClick(10, 20, 4.0).factor, 1.0 / 1.5);

    double shift = 0.0;
    ASSERT_TRUE(controlPanelRules::planeShift(20, 10, {800, 600}, {200, 100}, -4, 4, -3, 3, false, shift));
    // The horizontal part is 20 / 800 of the range 8, times the area scale 6, which is 1.2. The
    // vertical part is 0.6 and is subtracted, leaving 0.6. With the flag set the same drag moves
    // ten times as far.
    EXPECT_DOUBLE_EQ(shift, 20.0 / 800 * 8 * 6 - 10.0 / 600 * 6 * 6);
    ASSERT_TRUE(controlPanelRules::planeShift(20, 10, {800, 600}, {200, 100}, -4, 4, -3, 3, true, shift));
    EXPECT_DOUBLE_EQ(shift, 10 * (20.0 / 800 * 8 * 6 - 10.0 / 600 * 6 * 6));
}

TEST(ControlPanelRulesTest, CentreShiftBringsTheClickedPointToTheCentre) {
    for (const bool perspective : {false, true}) {
        SCOPED_TRACE(perspective);
        QxCamera camera;
        camera.viewAngle2 = -30.0;
        camera.viewAngle3 = 40.0;
        camera.perspective = perspective;
        camera.setViewRangeBySphere({10, -5, 3}, 20.0, true);
        camera.setViewportSize(400, 300);
        double box[6];
        QxViewCameraEdits::viewBox(camera, box);
        // The middle pixel of the 400 x 300 window is the fixed point: clicking it must not move
        // the view.
        const Qx3DPoint none = controlPanelRules::centreShift(camera, 200, 150, 400, 300, box);
        EXPECT_NEAR(none.length(), 0.0, 1e-9);

        const Qx3DPoint shift = controlPanelRules::centreShift(camera, 300, 90, 400, 300, box);
        const Qx3DPoint target = camera.gazeCentre + shift;
        // The new centre lies under the clicked pixel of the old camera.
        double x = 0.0, y = 0.0;
        camera.worldToScreen(target, x, y);
        EXPECT_NEAR(x, 300.0, 1e-6);
        EXPECT_NEAR(y, 90.0, 1e-6);
        // ... and at the window centre once the range has moved.
        QxCamera moved = camera;
        // The copy gets the same radius around the new centre, so only the position changes and
        // the zoom cannot hide an error.
        moved.setViewRangeBySphere(target, 20.0, true);
        moved.setViewportSize(400, 300);
        moved.worldToScreen(target, x, y);
        EXPECT_NEAR(x, 200.0, 1e-6);
        EXPECT_NEAR(y, 150.0, 1e-6);
    }
}

// A wrap starts at 0 or 1 on the low side and at the last pixel on the high side. It lands 3
// pixels inside the opposite edge, clear of both trigger zones, so the new position does not wrap
// straight back.
TEST(ControlPanelRulesTest, CursorWrapsAtTheScreenEdgesWithoutAJump) {
    struct Case {
        int x, y;
        bool moved;
        int newX, newY, countX, countY;
    };
    // A 1280 x 1024 screen, counts starting at 0.
    const Case cases[] = {
        {2, 500, false, 2, 500, 0, 0},      {1, 500, true, 1277, 500, -1, 0},
        {1278, 500, false, 1278, 500, 0, 0}, {1279, 500, true, 3, 500, 1, 0},
        {600, 0, true, 600, 1021, 0, -1},   {600, 1023, true, 600, 3, 0, 1},
        {0, 1023, true, 1277, 3, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        const controlPanelRules::CursorWrap wrap = controlPanelRules::wrapCursor(c.x, c.y, 1280, 1024, 0, 0);
        EXPECT_EQ(wrap.moved, c.moved);
        EXPECT_EQ(wrap.x, c.newX);
        EXPECT_EQ(wrap.y, c.newY);
        EXPECT_EQ(wrap.countX, c.countX);
        // Position plus count times screen size stays nearly continuous: x = 1 becomes 1277 with
        // count -1, which is -3, just 4 pixels away.
        EXPECT_EQ(wrap.countY, c.countY);
        // The effective position moves by at most a few pixels.
        EXPECT_LE(std::abs(wrap.x + wrap.countX * 1280 - c.x), 4);
        EXPECT_LE(std::abs(wrap.y + wrap.countY * 1024 - c.y), 4);
    }
    // 7 * 4.5 = 31.5 is cut towards zero for both signs, so opposite drags cancel out; rounding
    // down would give -32 for the second.
    EXPECT_EQ(controlPanelRules::toMainPixels(7, 4.5), 31);
    EXPECT_EQ(controlPanelRules::toMainPixels(-7, 4.5), -31);
}

} // namespace
