// The camera window's view logic on a scripted view over a real camera: the
// four mouse modes, the built-in view drag, the wheel, the button exchange,
// the angle wrap, the standard directions, the fits and the camera copy.

#include "geometry/QxCamera.h"
#include "view/QxCameraNavigation.h"
#include "view/QxCameraViewControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Applies every setter to its camera as the engine does and records the rest.
class CameraViewScriptedHost : public QxCameraViewHost {
public:
    // Start state the tests count on: angles (0, -45, -45) and a sphere of radius 10 about the
    // origin. As in the setters below, the viewport size is applied again after the camera has
    // changed.
    CameraViewScriptedHost() {
        cam.viewAngle1 = 0.0;
        cam.viewAngle2 = -45.0;
        cam.viewAngle3 = -45.0;
        cam.setViewRangeBySphere(Qx3DPoint(0, 0, 0), 10.0, true);
        cam.setViewportSize(width, height);
    }

    const QxCamera& camera() const override { return cam; }
    int clientWidth() const override { return width; }
    int clientHeight() const override { return height; }
    bool setEngineViewAngles(double a1, double a2, double a3) override {
        // Checked before anything is stored, so a refused call leaves the camera as it was. The
        // negated form also refuses NaN, for which both comparisons are false.
        for (double v : {a1, a2, a3})
            if (!(v >= -180.0 && v <= 180.0))
                return false;
        cam.viewAngle1 = a1;
        cam.viewAngle2 = a2;
        cam.viewAngle3 = a3;
        cam.setViewportSize(width, height);
        return true;
    }
    void getViewBounds(double box[6]) const override {
        Qx3DPoint centre;
        double radius = 0.0;
        cam.getViewRangeBySphere(centre, radius, true);
        // The box is the cube inscribed in the view sphere, with half side radius / sqrt(3),
        // maxima in the first three places and minima in the last three.
        const double h = radius / std::sqrt(3.0);
        const double b[6] = {centre.x + h, centre.y + h, centre.z + h,
                             centre.x - h, centre.y - h, centre.z - h};
        std::copy(b, b + 6, box);
    }
    void setViewRangeByBox(const double box[6]) override {
        const double dx = box[0] - box[3], dy = box[1] - box[4], dz = box[2] - box[5];
        // The sphere goes through the box's corners: a box of +-5 has the diagonal sqrt(300), so
        // the radius is about 8.66, and getViewBounds gives +-5 back. A box that is not a cube
        // comes back as a cube with the same diagonal.
        cam.setViewRangeBySphere(
            Qx3DPoint((box[0] + box[3]) / 2, (box[1] + box[4]) / 2, (box[2] + box[5]) / 2),
            std::sqrt(dx * dx + dy * dy + dz * dz) / 2, true);
        cam.setViewportSize(width, height);
        // Counted here and not in setZoomAndPan, so tests can tell a changed range from a changed
        // zoom.
        ++rangeChanges;
    }
    void setZoomAndPan(double zoom, double panX, double panY) override {
        cam.setZoomAndPan(zoom, panX, panY);
        cam.setViewportSize(width, height);
    }
    void setProjection(bool perspective, double angleDegrees) override {
        cam.perspective = perspective;
        cam.setPerspectiveAngle(angleDegrees);
        cam.setViewportSize(width, height);
    }
    RubberBandHandle addRubberBand(const Pixels&) override {
        // The count of bands now present doubles as the handle, so the first one is 1. Removal
        // ignores which handle it gets; a count of 0 means additions and removals balance.
        ++bands;
        return static_cast<RubberBandHandle>(bands);
    }
    void removeRubberBand(RubberBandHandle) override { --bands; }
    void captureMouse() override { captured = true; }
    void releaseMouse() override { captured = false; }
    void setCursor(QxCameraViewCursor c) override { cursor = c; }
    void repaintNow() override { ++repaints; }
    void showContextMenu(int, int) override { ++menus; }
    void showMessage(const std::u16string& text) override { messages.push_back(text); }
    int rotateEyeDirection() const override { return eyeRotation; }
    bool exchangeRightAndMiddle() const override { return exchanged; }
    bool reverseWheelZoom() const override { return false; }
    Qx3DPoint worldToUcsVector(const Qx3DPoint& v) const override {
        // A system turned 90° about Z: world X is its -Y, world Y its X.
        return ucsTurned ? Qx3DPoint(v.y, -v.x, v.z) : v;
    }
    bool pickPointOnFigures(int, int, Qx3DPoint& point) override {
        // The point is written even on a miss; the return value alone tells whether a figure was
        // hit.
        point = Qx3DPoint(0, 0, 0);
        return figureUnderMouse;
    }
    void addTemporaryDrawer(QxDrawer*) override { ++temporaryDrawers; }
    void removeTemporaryDrawer(QxDrawer*) override { --temporaryDrawers; }
    void redrawAll() override {}

    QxCamera cam;
    // 300 x 240 keeps the drags in round fractions: 30 pixels are a tenth of the width, 60 a
    // quarter of the height and 80 a third of it.
    int width = 300;
    int height = 240;
    int eyeRotation = 0;
    bool exchanged = false;
    bool ucsTurned = false;
    bool figureUnderMouse = false;
    bool captured = false;
    int bands = 0;
    int repaints = 0;
    int menus = 0;
    int rangeChanges = 0;
    int temporaryDrawers = 0;
    QxCameraViewCursor cursor = QxCameraViewCursor::arrow;
    std::vector<std::u16string> messages;
};

using Button = QxCameraViewButton;

class CameraViewControlTest : public ::testing::Test {
protected:
    CameraViewScriptedHost host;
    // Declared after the host it is built on, so the host is constructed first and destroyed last.
    QxCameraViewControl view{host};

    // The pointer jumps to the end in a single move, and the keys are given with the press alone.
    void drag(Button button, int x0, int y0, int x1, int y1, QxCameraViewKeys keys = {}) {
        view.press(button, x0, y0, keys);
        view.move(x1, y1);
        view.release(button, x1, y1);
    }
};

TEST_F(CameraViewControlTest, AnglesWrapPast180AndKeep180) {
    // 190 - 360 = -170 and -190 + 360 = 170, while 180 stays. The wrap has to come before the host
    // is called, since the host refuses angles beyond 180.
    view.setViewAngles(190, 180, -190);
    EXPECT_DOUBLE_EQ(view.angleA(), -170);
    EXPECT_DOUBLE_EQ(view.angleB(), 180);
    EXPECT_DOUBLE_EQ(view.angleC(), 170);
    EXPECT_DOUBLE_EQ(host.cam.viewAngle1, -170);
    EXPECT_DOUBLE_EQ(host.cam.viewAngle2, 180);
}

TEST_F(CameraViewControlTest, RotateModeFullWidthDragComesBackWithoutTilt) {
    view.setViewAngles(30, -20, -45);
    view.press(Button::left, 10, 100, {});
    EXPECT_TRUE(host.captured);
    // The full width is one turn, so 150 of 300 pixels add 180 degrees: -45 becomes 135. The
    // second half leads to 315, which wraps to -45.
    view.move(10 + host.width / 2, 100);
    EXPECT_DOUBLE_EQ(view.angleC(), 135);
    view.move(10 + host.width, 100);
    view.release(Button::left, 10 + host.width, 100);
    EXPECT_FALSE(host.captured);
    EXPECT_NEAR(view.angleC(), -45, 1e-9);
    // The drag sets the first angle from 30 to 0, while the second keeps its -20 because the
    // pointer did not move vertically.
    EXPECT_DOUBLE_EQ(view.angleA(), 0);
    EXPECT_DOUBLE_EQ(view.angleB(), -20);
}

TEST_F(CameraViewControlTest, ZoomModeClicksAndRectangles) {
    view.modeCommand(1);
    EXPECT_EQ(host.cursor, QxCameraViewCursor::zoom);
    // One pixel wide, this still counts as a click although it is 50 high, and zooms by 1.5. The
    // right click below takes 1.5 back to 1.
    drag(Button::left, 100, 50, 101, 100);
    EXPECT_DOUBLE_EQ(host.cam.expandRatio, 1.5);
    EXPECT_EQ(host.bands, 0);
    view.press(Button::right, 100, 100, {});
    view.release(Button::right, 100, 100);
    EXPECT_DOUBLE_EQ(host.cam.expandRatio, 1.0);
    // A rectangle a tenth of the width and a quarter of the height: × min(10, 4).
    drag(Button::left, 100, 60, 130, 120);
    EXPECT_DOUBLE_EQ(host.cam.expandRatio, 4.0);
}

TEST_F(CameraViewControlTest, ZoomMoveDragByAThirdOfTheHeight) {
    view.modeCommand(2);
    const struct {
        int dy;
        double zoom;
    } cases[] = {{-80, 0.001}, {80, 2.0}};
    for (const auto& c : cases) {
        // Back to 1 before each drag, because the zoom starts from the present ratio. The two
        // results are not inverses: 80 pixels down double it, 80 up take it to 0.001, which is
        // still above zero.
        host.setZoomAndPan(1.0, 0, 0);
        drag(Button::left, 150, 120, 150, 120 + c.dy);
        EXPECT_DOUBLE_EQ(host.cam.expandRatio, c.zoom) << c.dy;
    }
}

TEST_F(CameraViewControlTest, WheelTurnsByNotchesInTwoAxisMode) {
    view.setViewAngles(0, -30, -45);
    // One notch of 120 turns by 12 degrees: with the first key flag the second angle goes from -30
    // to -18, with the third flag the third angle goes from -45 to -57.
    view.wheel(120, 10, 10, {true, false, false});
    EXPECT_DOUBLE_EQ(view.angleB(), -18);
    view.wheel(120, 10, 10, {false, false, true});
    EXPECT_DOUBLE_EQ(view.angleC(), -57);
    // A delta of 5 is far less than a notch and must turn nothing.
    view.wheel(5, 10, 10, {true, false, false});
    view.wheel(5, 10, 10, {false, false, true});
    EXPECT_DOUBLE_EQ(view.angleB(), -18);
    EXPECT_DOUBLE_EQ(view.angleC(), -57);
    EXPECT_DOUBLE_EQ(host.cam.expandRatio, 1.0);
}

TEST_F(CameraViewControlTest, ExchangedButtonsSwapMenuAndDrag) {
    for (const bool exchanged : {false, true}) {
        host.exchanged = exchanged;
        host.menus = 0;
        // Unexchanged, the right button opens the menu and the middle one drags; exchanged, they
        // trade places. The menu count staying at 1 shows that the drag button opens none.
        const Button other = exchanged ? Button::middle : Button::right;
        const Button dragButton = exchanged ? Button::right : Button::middle;
        view.press(other, 50, 50, {});
        view.release(other, 50, 50);
        EXPECT_EQ(host.menus, 1) << exchanged;
        view.press(dragButton, 50, 50, {});
        EXPECT_TRUE(view.isDragActive());
        view.release(dragButton, 50, 50);
        EXPECT_EQ(host.menus, 1);
        // Zoomed to 3 first, so that the double click has something to reset. Without a figure to
        // fit, it sets a box of +-20, which passes through a sphere of radius 20 * sqrt(3) and
        // back, hence the tolerance.
        host.setZoomAndPan(3.0, 0, 0);
        view.doubleClick(dragButton, 50, 50, nullptr);
        double box[6];
        host.getViewBounds(box);
        EXPECT_NEAR(box[0], 20, 1e-9);
        EXPECT_NEAR(box[5], -20, 1e-9);
        EXPECT_DOUBLE_EQ(host.cam.expandRatio, 1.0);
    }
}

TEST_F(CameraViewControlTest, DragsThatChangeNothing) {
    const QxCamera before = host.cam;
    // Shift with the drag button on empty space.
    view.press(Button::middle, 40, 40, {true, false, false});
    EXPECT_FALSE(view.isDragActive());
    EXPECT_FALSE(host.captured);
    EXPECT_EQ(host.temporaryDrawers, 0);
    // A free-rotation roll started exactly at the centre.
    host.eyeRotation = 1;
    // (150, 120) is the middle of the 300 x 240 client area, where the start point has no
    // direction from the centre and a roll therefore has no starting angle.
    drag(Button::middle, 150, 120, 200, 60, {false, false, true});
    EXPECT_DOUBLE_EQ(host.cam.viewAngle1, before.viewAngle1);
    EXPECT_DOUBLE_EQ(host.cam.viewAngle2, before.viewAngle2);
    EXPECT_DOUBLE_EQ(host.cam.viewAngle3, before.viewAngle3);
}

TEST_F(CameraViewControlTest, LeftPressDuringTheDragPansThenRotationContinues) {
    view.press(Button::middle, 100, 100, {});
    view.move(130, 100);
    const double turned = view.angleC();
    EXPECT_NE(turned, -45.0);
    view.press(Button::left, 130, 100, {});
    // Read after the left press, so the next check counts the move alone: one range change and no
    // turn.
    const int ranges = host.rangeChanges;
    view.move(160, 130);
    EXPECT_EQ(host.rangeChanges, ranges + 1);
    EXPECT_DOUBLE_EQ(view.angleC(), turned);
    view.release(Button::left, 160, 130);
    // Rotation resumes from (160, 130), where the pan ended, so the panned distance is not turned
    // afterwards. A quarter of the width, 75 pixels, gives -90 degrees; in this drag moving right
    // lowers the angle, unlike in the rotate mode.
    view.move(160 + host.width / 4, 130);
    EXPECT_NEAR(view.angleC(), QxNavigation::wrapDegrees(turned - 90.0), 1e-9);
    view.release(Button::middle, 160, 130);
    EXPECT_FALSE(view.isDragActive());
}

TEST_F(CameraViewControlTest, OnlyMoveAndRotateKeepsTheWorldAxis) {
    host.ucsTurned = true;
    host.eyeRotation = 1;
    // Works out one trackball step of (0, 30) pixels from the angles (0, -45, -45), the same
    // movement the drags below make. Without conversion the function object stays empty and the
    // world axis is used.
    auto expected = [this](bool converted) {
        QxNavigation::AxisConversion toUcs;
        if (converted)
            toUcs = [this](const Qx3DPoint& v) { return host.worldToUcsVector(v); };
        QxNavigation::ViewAngles r;
        EXPECT_TRUE(QxNavigation::trackballStep(host.cam, {0, -45, -45}, 0, 30, host.width,
                                                host.height, toUcs, r));
        return r;
    };
    const QxNavigation::ViewAngles converted = expected(true);
    const QxNavigation::ViewAngles world = expected(false);
    // Makes sure the two expectations differ by more than a degree in sum; otherwise the cases
    // below could not tell which axis was used.
    ASSERT_GT(std::abs(converted.third - world.third) + std::abs(converted.second - world.second),
              1.0);
    struct Case {
        int mode;
        Button button;
        bool convertedAxis;
    };
    // Mode -1 leaves the mode alone, as the middle button's built-in drag needs none of its own.
    // The right button in mode 3 is the one case expected to keep the world axis.
    const Case cases[] = {{0, Button::left, true}, {-1, Button::middle, true},
                          {3, Button::right, false}};
    for (const Case& c : cases) {
        view.setViewAngles(0, -45, -45);
        // Commanding the mode already active would switch back to the previous one, so that call
        // is skipped.
        if (c.mode >= 0 && c.mode != view.modeNumber())
            view.modeCommand(c.mode);
        drag(c.button, 100, 100, 100, 130);
        const QxNavigation::ViewAngles& e = c.convertedAxis ? converted : world;
        EXPECT_NEAR(view.angleB(), e.second, 1e-9) << c.mode;
        EXPECT_NEAR(view.angleC(), e.third, 1e-9) << c.mode;
    }
}

TEST_F(CameraViewControlTest, ModeCommandsRememberThePreviousMode) {
    view.modeCommand(2);
    EXPECT_EQ(view.modeNumber(), 2);
    EXPECT_EQ(view.previousModeNumber(), 0);
    // Repeating the active mode's command swaps it with the remembered one: 2 over 0 becomes 0
    // over 2. The command for 0 then swaps them again.
    view.modeCommand(2);
    EXPECT_EQ(view.modeNumber(), 0);
    EXPECT_EQ(view.previousModeNumber(), 2);
    view.modeCommand(0);
    EXPECT_EQ(view.modeNumber(), 2);
    EXPECT_NE(dynamic_cast<QxCameraViewZoomMoveMode*>(&view.currentMode()), nullptr);
}

TEST_F(CameraViewControlTest, StandardDirectionsRestoreTheOwnPerspectiveAngle) {
    QxCamera main = host.cam;
    main.perspective = true;
    main.setPerspectiveAngle(35.0);
    main.viewAngle2 = 10.0;
    main.setZoomAndPan(2.0, 0.5, 0.25);
    const double box[6] = {5, 5, 5, -5, -5, -5};
    view.copyCamera(main, box);
    EXPECT_TRUE(host.cam.perspective);
    // setPerspectiveAngle takes degrees but the field holds radians, hence the conversion.
    EXPECT_NEAR(host.cam.perspectiveAngle * 180.0 / std::numbers::pi, 35.0, 1e-9);
    EXPECT_DOUBLE_EQ(host.cam.expandRatio, 2.0);
    EXPECT_DOUBLE_EQ(host.cam.panX, 0.5);
    EXPECT_DOUBLE_EQ(view.angleB(), 10.0);
    const struct {
        int command;
        double b, c;
    } cases[] = {{33198, -90, -90}, {33196, 0, -90}, {33197, 0, 0}};
    for (const auto& c : cases) {
        // Copied again for each command, so that every case starts from perspective with 35
        // degrees and not from the result before it. The command must then turn perspective off
        // and bring back the view's own 20 degrees.
        view.copyCamera(main, box);
        view.standardDirection(c.command);
        EXPECT_FALSE(host.cam.perspective);
        EXPECT_NEAR(host.cam.perspectiveAngle * 180.0 / std::numbers::pi, 20.0, 1e-9);
        EXPECT_DOUBLE_EQ(view.angleA(), 0);
        EXPECT_DOUBLE_EQ(view.angleB(), c.b);
        EXPECT_DOUBLE_EQ(view.angleC(), c.c);
    }
}

TEST_F(CameraViewControlTest, FitToSelectionWithoutSelectionOnlyTells) {
    const int ranges = host.rangeChanges;
    // A null selection must end in one message and leave the range untouched.
    view.fitToSelection(nullptr);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], u"この操作は、図形を選択してから行って下さい。");
    EXPECT_EQ(host.rangeChanges, ranges);
}

} // namespace
