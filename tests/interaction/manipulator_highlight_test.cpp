// The hover highlight of the axis manipulator: the part under the mouse is
// drawn highlighted, and only a change asks for the overlays again.

#include "geometry/QxCamera.h"
#include "interaction/QxAxisManipulator.h"
#include "tests/interaction/scripted_view.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(AxisManipulatorHighlightTest, TheHoveredPartIsHighlightedAndOnlyAChangeIsReported) {
    QxScriptedView view;
    QxCamera& c = view.camera();
    c.viewAngle1 = 0;
    c.viewAngle2 = -90;
    c.viewAngle3 = -90;
    c.setViewportSize(1000, 1000);
    double ox = 0.0, oy = 0.0;
    c.worldToScreen(Qx3DPoint(0, 0, 0), ox, oy);
    const auto at = [&](double right, double up) {
        return QxMousePoint{static_cast<int>(std::lround(ox + right)),
                            static_cast<int>(std::lround(oy - up))};
    };
    QxAxisManipulator m(&view);
    // Near the X axis's tip (length 80 on a 1000-pixel view), far from all.
    EXPECT_TRUE(m.highlightPartAt(at(78, 0), view));
    EXPECT_EQ(m.highlightedPart, QxAxisManipulator::axisX);
    EXPECT_FALSE(m.highlightPartAt(at(76, 0), view));
    EXPECT_EQ(m.highlightedPart, QxAxisManipulator::axisX);
    EXPECT_TRUE(m.highlightPartAt(at(0, 78), view));
    EXPECT_EQ(m.highlightedPart, QxAxisManipulator::axisY);
    EXPECT_TRUE(m.highlightPartAt(at(300, 300), view));
    EXPECT_EQ(m.highlightedPart, QxAxisManipulator::noPart);
    EXPECT_FALSE(m.highlightPartAt(at(310, 300), view));
    // A hidden manipulator is hit nowhere: the highlight goes.
    m.highlightPartAt(at(78, 0), view);
    m.visible = false;
    EXPECT_TRUE(m.highlightPartAt(at(78, 0), view));
    EXPECT_EQ(m.highlightedPart, QxAxisManipulator::noPart);
}

} // namespace
