// The display state the extension interface reads and sets through the view
// manager: what it answers matches what the views, their engines and the
// display commands show.

#include "tests/view/view_manager_test_host.h"

#include "geometry/QxCamera.h"
#include "view/QxGLViewEngine.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace {

// Adds nothing to the shared fixture. It gives these tests a suite name of their own.
class ViewManagerApiStateTest : public ViewManagerFixture {};

TEST_F(ViewManagerApiStateTest, SwitchesAndColoursAgreeWithTheDisplayCommands) {
    Qx3DViewManager& views = createManager(400, 300);
    Qx3DView* main = views.getMainView();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->engine, nullptr);

    // These components are exact in binary, which is why they can be compared with EXPECT_EQ after
    // the round trip.
    views.setViewBackgroundColour(0.25f, 0.5f, 0.75f);
    float rgb[3] = {};
    views.getViewBackgroundColour(rgb);
    EXPECT_EQ(rgb[0], 0.25f);
    EXPECT_EQ(rgb[2], 0.75f);
    // Red and blue were read through the manager. Green is read from each engine, which shows that
    // the colour is not merely stored in the manager.
    for (const auto& view : views.views())
        EXPECT_EQ(view->engine->getClearColour()[1], 0.5f) << "every view";

    // Ties a menu command's number to the setter and getter for the same state, so one loop can
    // check all of them alike.
    struct Switch {
        int commandId;
        std::function<void(bool)> set;
        std::function<bool()> get;
    };
    const Switch switches[] = {
        {32904, [&](bool on) { views.setAxisVisible(on); }, [&] { return views.isAxisVisible(); }},
        {33149, [&](bool on) { views.setRenderingAreaShown(on); },
         [&] { return views.isRenderingAreaShown(); }},
        {32783, [&](bool on) { views.setFaceWireFrame(on); },
         [&] { return views.isFaceWireFrameOn(); }},
    };
    for (const Switch& s : switches) {
        SCOPED_TRACE(s.commandId);
        // Starting with false makes the sequence independent of the initial state and covers both
        // directions of the change.
        for (bool on : {false, true, false}) {
            s.set(on);
            EXPECT_EQ(s.get(), on);
            // The getter and the command's tick must agree after each step, whichever of them a
            // caller asks.
            EXPECT_EQ(views.isDisplaySwitchOn(s.commandId), on) << "the command's tick";
        }
    }
    views.setTextureDrawing(false);
    EXPECT_FALSE(views.isTextureDrawingOn());
    EXPECT_EQ(views.isTextureDrawingOn(), views.isDisplaySwitchOn(32797));

    views.setViewsTextureType(3);
    EXPECT_EQ(views.getMainViewTextureType(), 3);
    // 9 is refused and the earlier 3 remains. The value is not clamped to 6.
    views.setViewsTextureType(9);
    EXPECT_EQ(views.getMainViewTextureType(), 3) << "kinds outside 0-6 change nothing";
    // The handle must be the address of the QWidget part. With several base classes that address
    // can differ from the view's own, so the cast to QWidget* has to come before the one to void*.
    EXPECT_EQ(main->widgetHandle(), static_cast<void*>(static_cast<QWidget*>(main)));
}

TEST_F(ViewManagerApiStateTest, TheMainViewsPerspectiveIsClampedByItsCamera) {
    Qx3DViewManager& views = createManager(400, 300);
    Qx3DView* main = views.getMainView();
    ASSERT_NE(main, nullptr);
    // 85 degrees is accepted but limited to 80. The camera stores radians, hence the conversion in
    // the check.
    ASSERT_TRUE(views.setMainViewPerspective(true, 85));
    EXPECT_TRUE(main->camera().perspective);
    EXPECT_NEAR(main->camera().perspectiveAngle * 180.0 / std::numbers::pi, 80.0, 1e-9);
    // The angle is also taken over when perspective is switched off: 30 lies within the limits and
    // arrives unchanged.
    ASSERT_TRUE(views.setMainViewPerspective(false, 30));
    EXPECT_FALSE(main->camera().perspective) << "the 3D view follows the flag";
    EXPECT_NEAR(main->camera().perspectiveAngle * 180.0 / std::numbers::pi, 30.0, 1e-9);
}

} // namespace

namespace {

TEST_F(ViewManagerApiStateTest, DrawingPlaneGridAndClippingReachTheViews) {
    Qx3DViewManager& views = createManager(400, 300);
    Qx3DView* main = views.getMainView();
    ASSERT_NE(main, nullptr);
    // Set for all views at once, but the manager's getters answer for the main view, so the loop
    // below asks each view itself.
    views.setEveryViewGrid(2.5, 30);
    EXPECT_EQ(views.getMainViewGridSpacing(), 2.5);
    EXPECT_EQ(views.getMainViewGridLineCount(), 30);
    for (const auto& view : views.views()) {
        EXPECT_EQ(view->getGridSpacing(), 2.5) << "every view";
        EXPECT_EQ(view->getGridLineCount(), 30);
    }
    views.setEveryViewGrid(2.5, -4);
    EXPECT_EQ(views.getMainViewGridLineCount(), 0) << "a negative count shows no grid";

    views.setMainViewDrawingPlaneShown(false);
    EXPECT_FALSE(main->isDrawingPlaneShown());
    views.setMainViewDrawingPlaneShown(true);
    EXPECT_TRUE(main->isDrawingPlaneShown());

    // Ending with 0 also checks the way back to unclipped drawing.
    for (int mode : {1, 2, 0}) {
        views.setMainViewClipMode(mode);
        EXPECT_EQ(views.getMainViewClipMode(), mode);
        EXPECT_EQ(main->clipMode, mode);
        // Direct drawing is not checked for mode 0, because without clipping the draw-all-at-once
        // setting decides it.
        if (mode != 0) {
            EXPECT_TRUE(main->drawDirectly) << "clipped drawing goes straight to the view";
        }
    }
}

} // namespace
