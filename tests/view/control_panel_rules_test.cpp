// The control panel's scales, frame, axis indicator and drag amounts.

#include "view/QxControlPanelRules.h"

#include <gtest/gtest.h>

namespace {

using namespace QxControlPanelRules;

TEST(ControlPanelRulesTest, ScalesAndFrameFollowTheManagersWindow) {
    EXPECT_DOUBLE_EQ(panelScale({800, 600}, {200, 100}), 4.0);
    EXPECT_DOUBLE_EQ(areaScale({800, 600}, {200, 100}), 6.0);
    const Rect frame = managerFrame({800, 600}, {200, 100});
    EXPECT_EQ(frame.width, 133);
    EXPECT_EQ(frame.height, 100);
    EXPECT_EQ(frame.x, 33);
    EXPECT_EQ(frame.y, 0);
    // A flat window leaves the frame undrawn and the plane unmoved.
    EXPECT_EQ(managerFrame({100000, 1}, {200, 100}).width, 0);
    double shift = 0.0;
    EXPECT_FALSE(planeShift(10, 10, {800, 600}, {200, 0}, -1, 1, -1, 1, false, shift));
    EXPECT_FALSE(planeShift(10, 10, {0, 0}, {200, 100}, -1, 1, -1, 1, false, shift));
}

TEST(ControlPanelRulesTest, IndicatorShowsTheAxesOfTheViewDirection) {
    struct Case {
        double a1, a2, a3;
        IndicatorAxis x, y, z;
    };
    // Area 90 x 60: L = 20, letters at 30.
    const Case cases[] = {
        {0, -90, -90, {20, 0, false, 30, 0}, {0, -20, false, 0, -30}, {0, 0, false, 0, 0}},
        {0, 0, -90, {20, 0, false, 30, 0}, {0, 0, true, 0, 0}, {0, -20, false, 0, -30}},
        {0, 0, 0, {0, 0, false, 0, 0}, {20, 0, false, 30, 0}, {0, -20, false, 0, -30}},
    };
    for (const Case& c : cases) {
        IndicatorAxis axes[3];
        indicator(c.a1, c.a2, c.a3, {90, 60}, axes);
        const IndicatorAxis* expected[3] = {&c.x, &c.y, &c.z};
        for (int i = 0; i < 3; ++i) {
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

TEST(ControlPanelRulesTest, ZoomDragsAndClicks) {
    EXPECT_DOUBLE_EQ(dragZoom(2.0, 50, 50, 100), 2.0);
    EXPECT_DOUBLE_EQ(dragZoom(2.0, 50, 0, 100), 1.0);
    EXPECT_DOUBLE_EQ(dragZoom(2.0, 0, 500, 100), 12.0);
    EXPECT_DOUBLE_EQ(dragZoom(2.0, 200, 0, 100), 0.01);

    // A one-pixel drag is a click: x 1.5 at the scaled point.
    const ZoomStep click = zoomRelease(10, 20, 11, 21, 4.0, {800, 600});
    EXPECT_DOUBLE_EQ(click.factor, 1.5);
    EXPECT_DOUBLE_EQ(click.centreX, 44.0);
    EXPECT_DOUBLE_EQ(click.centreY, 84.0);
    // A rectangle of 40 x 10 panel pixels (160 x 40 in the view) fills it.
    const ZoomStep box = zoomRelease(10, 20, 50, 30, 4.0, {800, 600});
    EXPECT_DOUBLE_EQ(box.factor, 5.0);
    EXPECT_DOUBLE_EQ(box.centreX, 120.0);
    EXPECT_DOUBLE_EQ(box.centreY, 100.0);
    EXPECT_DOUBLE_EQ(zoomOutClick(10, 20, 4.0).factor, 1.0 / 1.5);

    double shift = 0.0;
    ASSERT_TRUE(planeShift(20, 10, {800, 600}, {200, 100}, -4, 4, -3, 3, false, shift));
    EXPECT_DOUBLE_EQ(shift, 20.0 / 800 * 8 * 6 - 10.0 / 600 * 6 * 6);
    ASSERT_TRUE(planeShift(20, 10, {800, 600}, {200, 100}, -4, 4, -3, 3, true, shift));
    EXPECT_DOUBLE_EQ(shift, 10 * (20.0 / 800 * 8 * 6 - 10.0 / 600 * 6 * 6));
}

} // namespace
