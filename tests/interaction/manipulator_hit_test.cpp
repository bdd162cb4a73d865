// Which part of the axis manipulators a pixel hits, on a real camera.

#include "geometry/QxCamera.h"
#include "interaction/QxAxisManipulator.h"
#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxTwoAxisManipulator.h"
#include "tests/interaction/scripted_view.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A parallel camera of the given viewport looking at the origin.
struct Screen {
    QxScriptedView view;
    double ox = 0.0, oy = 0.0;

    Screen(int width, int height, double a1, double a2, double a3) {
        QxCamera& c = view.camera();
        c.viewAngle1 = a1;
        c.viewAngle2 = a2;
        c.viewAngle3 = a3;
        c.setViewportSize(width, height);
        c.worldToScreen(Qx3DPoint(0, 0, 0), ox, oy);
    }
    // The plan view: X right, Y up, Z towards the viewer.
    static Screen plan(int width = 1000, int height = 1000) { return Screen(width, height, 0, -90, -90); }

    // Pixel at (right, up) from the origin's pixel.
    QxMousePoint at(double right, double up) const {
        return {static_cast<int>(std::lround(ox + right)), static_cast<int>(std::lround(oy - up))};
    }
    // The screen direction (right, up) of a world direction, from the camera's
    // own projection.
    void screenDirection(const Qx3DPoint& v, double& right, double& up) const {
        double x = 0.0, y = 0.0;
        view.camera().worldToScreen(v, x, y);
        const QxCamera& c = view.camera();
        const double pixelsPerUnit = c.viewportWidth / (c.right - c.left);
        right = (x - ox) / pixelsPerUnit;
        up = (oy - y) / pixelsPerUnit;
    }
};

int hit(const QxAxisManipulator& m, Screen& s, const QxMousePoint& p) {
    int code = 99;
    const bool found = m.hitTest(p, s.view, code);
    EXPECT_EQ(found, code != -1);
    return code;
}

TEST(AxisManipulatorHitTest, AxisLengthIsTheShorterViewportSideOver12Point5AtLeast12) {
    struct Row {
        int width, height;
        double length;
    };
    for (const Row& row : {Row{1000, 1000, 80}, Row{100, 300, 12}, Row{2000, 500, 40}}) {
        Screen s = Screen::plan(row.width, row.height);
        QxAxisManipulator m(&s.view);
        // The X axis points right; its tip is hit up to 5 pixels beyond it.
        EXPECT_EQ(hit(m, s, s.at(row.length + 4, 0)), QxAxisManipulator::axisX) << row.width;
        EXPECT_EQ(hit(m, s, s.at(row.length + 6, 0)), -1) << row.width;
        EXPECT_EQ(hit(m, s, s.at(0, row.length + 4)), QxAxisManipulator::axisY) << row.width;
    }
}

TEST(AxisManipulatorHitTest, TipsLieWhereTheCameraProjectsTheAxes) {
    Screen s(1000, 1000, 30, -60, 20);
    QxAxisManipulator m(&s.view);
    const Qx3DPoint axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int i = 0; i < 3; ++i) {
        double right = 0.0, up = 0.0;
        s.screenDirection(axes[i], right, up);
        // Near the tip (length 80 along the projected unit axis), away from
        // the origin where the other axes lie too.
        EXPECT_EQ(hit(m, s, s.at(78 * right, 78 * up)), QxAxisManipulator::axisX + i) << i;
    }
}

TEST(AxisManipulatorHitTest, AxesAreTestedXThenYThenZ) {
    Screen s = Screen::plan();
    QxAxisManipulator m(&s.view);
    // Z turned close to X on screen: a pixel near both hits X.
    m.axes[2] = Qx3DPoint(1, 0.1, 0).normalized();
    EXPECT_EQ(hit(m, s, s.at(60, 3)), QxAxisManipulator::axisX);
    // Z close to Y instead: Y wins.
    m.axes[2] = Qx3DPoint(0.1, 1, 0).normalized();
    EXPECT_EQ(hit(m, s, s.at(3, 60)), QxAxisManipulator::axisY);
    // Only Z there.
    EXPECT_EQ(hit(m, s, s.at(7, 60)), QxAxisManipulator::axisZ);
}

TEST(AxisManipulatorHitTest, OverlappingPlanesGoToTheNearerTipsAndTiesToTheEarlier) {
    // X right and Y up (the XY triangle); Z towards the upper right outside
    // it, so that the YZ triangle covers its upper left half and the ZX
    // triangle its lower right half.
    struct Row {
        double zDepth;
        int upperLeft, lowerRight;
    };
    for (const Row& row : {Row{0.0, QxAxisManipulator::planeXY, QxAxisManipulator::planeXY},
                           Row{0.3, QxAxisManipulator::planeYZ, QxAxisManipulator::planeZX},
                           Row{-0.3, QxAxisManipulator::planeXY, QxAxisManipulator::planeXY}}) {
        // The unturned camera (view depth = user x, right = user y, up =
        // user z) keeps the depths exact, so equal keys are really equal.
        Screen s(1000, 1000, 0, 0, 0);
        QxAxisManipulator m(&s.view);
        m.axes[0] = Qx3DPoint(0, 1, 0);
        m.axes[1] = Qx3DPoint(0, 0, 1);
        m.axes[2] = Qx3DPoint(row.zDepth, 0.9, 0.9);
        EXPECT_EQ(hit(m, s, s.at(16, 40)), row.upperLeft) << row.zDepth;
        EXPECT_EQ(hit(m, s, s.at(40, 16)), row.lowerRight) << row.zDepth;
        EXPECT_EQ(hit(m, s, s.at(-20, -20)), -1) << row.zDepth;
    }
}

TEST(AxisManipulatorHitTest, AnEndOnZAxisKeepsItsTrianglesHittable) {
    Screen s = Screen::plan(5000, 5000); // axes of 400 pixels
    QxAxisManipulator m(&s.view);
    m.axes[0] = Qx3DPoint(-1, 0, 0);
    m.axes[2] = Qx3DPoint(0.07, 0, 1).normalized();
    ASSERT_GT(m.axes[2].z, 0.997);
    EXPECT_EQ(hit(m, s, s.at(8, 8)), QxAxisManipulator::planeYZ);
}

TEST(AxisManipulatorHitTest, AHiddenManipulatorIsNeverHitAndKeepsItsHighlight) {
    Screen s = Screen::plan();
    QxAxisManipulator m(&s.view);
    m.highlightedPart = QxAxisManipulator::axisY;
    m.visible = false;
    for (const QxMousePoint& p : {s.at(0, 0), s.at(60, 0), s.at(20, 20)}) {
        EXPECT_EQ(hit(m, s, p), -1);
    }
    EXPECT_EQ(m.highlightedPart, QxAxisManipulator::axisY);
    m.visible = true;
    EXPECT_EQ(hit(m, s, s.at(60, 0)), QxAxisManipulator::axisX);
}

TEST(AxisManipulatorHitTest, OriginFollowsTheGivenPoint) {
    Screen s = Screen::plan();
    QxAxisManipulator m(&s.view);
    m.origin = Qx3DPoint(0.5, 0, 0);
    double x = 0.0, y = 0.0;
    s.view.camera().worldToScreen(m.origin, x, y);
    ASSERT_GT(x - s.ox, 100.0);
    EXPECT_EQ(hit(m, s, s.at(x - s.ox + 60, 0)), QxAxisManipulator::axisX);
    EXPECT_EQ(hit(m, s, s.at(60, 0)), -1);
}

TEST(TwoAxisManipulatorHitTest, AxesBeforeThePlane) {
    Screen s = Screen::plan();
    QxTwoAxisManipulator m;
    struct Row {
        double right, up;
        int expected;
    };
    for (const Row& row : {Row{60, 3, QxTwoAxisManipulator::axisX},  // inside, near X
                           Row{3, 60, QxTwoAxisManipulator::axisY},  // inside, near Y
                           Row{30, 30, QxTwoAxisManipulator::plane},
                           Row{70, 70, -1}, Row{-20, 20, -1}}) {
        int code = 99;
        EXPECT_EQ(m.hitTest(s.at(row.right, row.up), s.view, code), row.expected != -1);
        EXPECT_EQ(code, row.expected) << row.right << ", " << row.up;
    }
}

TEST(ManipulatorBoxTest, NeitherCountsWhenViewsAreFitted) {
    Screen s = Screen::plan();
    QxAxisManipulator a(&s.view);
    QxTwoAxisManipulator b;
    a.origin = b.origin = Qx3DPoint(5, 6, 7);
    for (QxDrawer* d : {static_cast<QxDrawer*>(&a), static_cast<QxDrawer*>(&b)}) {
        double box[6] = {1, 1, 1, 1, 1, 1};
        d->getBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);
        for (double v : box) {
            EXPECT_EQ(v, 0.0);
        }
        Qx3DTMatrix shift;
        shift(0, 0) = shift(1, 1) = shift(2, 2) = shift(3, 3) = 1.0;
        shift(0, 3) = 10.0;
        d->getTransformedBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5], shift);
        for (double v : box) {
            EXPECT_EQ(v, 0.0);
        }
    }
}

} // namespace
