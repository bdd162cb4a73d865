// The 3D cursor move/rotate/scale operation (mode 40) on a scripted plan view
// and the recording view manager.

#include "interaction/Qx3DCursorMoveHandler.h"
#include "interaction/Qx3DCursorState.h"
#include "interaction/QxAxisManipulator.h"
#include "tests/document/fake_view_manager.h"
#include "tests/interaction/scripted_view.h"
#include "tests/interaction/interaction_test_support.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

using interaction_test::degree;

// Runs the real handler between a fake manager and a scripted view. Both are members, so they
// outlive the operation that TearDown ends.
struct CursorMoveHandlerTest : ::testing::Test {
    FakeViewManager manager;
    QxScriptedView view;
    // Borrowed: the object belongs to whoever holds the pointer returned by the factory in
    // start(). It is good only while that operation runs, and start() sets it anew.
    Qx3DCursorMoveHandler* handler = nullptr;
    double ox = 0.0, oy = 0.0;

    void SetUp() override {
        // The setup form remembers values outside any one form object, so they are cleared before
        // and after each test; otherwise the result would depend on the order of the tests.
        Qx3DCursorSetupForm::resetRemembered();
        // Plan view: X right, Y up, Z towards the viewer.
        view.camera().viewAngle2 = -90;
        view.camera().viewAngle3 = -90;
        view.camera().setViewportSize(1000, 1000);
        // The pixel of the world origin depends on the angles and the viewport size, so it is
        // taken after both are set.
        view.camera().worldToScreen(Qx3DPoint(0, 0, 0), ox, oy);
        view.viewManager = &manager;
        manager.interactionViews = {&view};
        manager.cursorVisible = false;
    }
    void TearDown() override {
        // A test that ended its operation with Cancel has no handler left here.
        if (manager.currentInteractionHandler() != nullptr) {
            manager.resetToDefaultInteraction();
        }
        Qx3DCursorSetupForm::resetRemembered();
    }

    void start() {
        manager.startInteraction(Qx3DCursorMoveHandler::mode, [this] {
            auto made = std::make_unique<Qx3DCursorMoveHandler>(manager, &view);
            handler = made.get();
            return made;
        });
        // Has to come after startInteraction, because handler is null until the factory has run.
        view.routeCaptureTo(*handler);
    }
    QxMousePoint at(double right, double up) const {
        // Screen rows grow downwards, so the upward offset is subtracted: with the origin at pixel
        // (500,500), at(0, 40) is (500,460).
        return {static_cast<int>(ox + right), static_cast<int>(oy - up)};
    }
    // Hover (choosing the part), press, move, release.
    void drag(QxMousePoint from, QxMousePoint to) {
        handler->onMouseMove(from, view);
        handler->onLButtonDown(from, view);
        handler->onMouseMove(to, view);
        handler->onLButtonUp(to, view);
    }
    Qx3DCursorState cursor() const { return Qx3DCursorState::read(manager); }
};

TEST_F(CursorMoveHandlerTest, StartShowsTheCursorDisablesItsCommandsAndAllowsUndo) {
    start();
    EXPECT_TRUE(manager.cursorVisible);
    EXPECT_EQ(manager.disabledCommands.count(32905), 1u);
    EXPECT_EQ(manager.disabledCommands.count(33105), 1u);
    EXPECT_TRUE(manager.undoAllowed);
    ASSERT_EQ(manager.overlayDrawers.size(), 1u);
    EXPECT_EQ(manager.statusMessages.back(),
              u"左ドラッグ：三次元カーソルを移動します。 右クリック：移動を初期化します。");
    manager.resetToDefaultInteraction();
    EXPECT_TRUE(manager.disabledCommands.empty());
    EXPECT_TRUE(manager.overlayDrawers.empty());
}

TEST_F(CursorMoveHandlerTest, DraggingTheYAxisMovesOnlyAlongY) {
    start();
    view.moveRestriction = 3; // parallel to the screen: X and Y both free
    // The pointer goes 30 pixels right and 40 up, and the view allows both. The zero X below
    // therefore comes from the chosen axis, not from the view's restriction.
    drag(at(0, 40), at(30, 80));
    EXPECT_EQ(handler->axisManipulator().highlightedPart, QxAxisManipulator::axisY);
    const Qx3DCursorState now = cursor();
    EXPECT_EQ(now.centre.x, 0.0);
    EXPECT_GT(now.centre.y, 0.0);
    EXPECT_EQ(now.centre.z, 0.0);
    // A drag must leave the view's own restriction as it found it.
    EXPECT_EQ(view.moveRestriction, 3);
    EXPECT_FALSE(view.captured);
    // The manipulator moves with the cursor, so the next hover finds its parts at the new place.
    EXPECT_TRUE(handler->axisManipulator().origin.equals(now.centre, 1e-9));
}

TEST_F(CursorMoveHandlerTest, RotatingOnTheXYPlaneTurnsAboutZ) {
    start();
    handler->form().chooseMode(Qx3DCursorSetupForm::rotateMode);
    view.rotationRestriction = 3;
    drag(at(25, 15), at(55, 15)); // 30 pixels: the scripted view turns 30 degrees
    EXPECT_EQ(handler->axisManipulator().highlightedPart, QxAxisManipulator::planeXY);
    const Qx3DCursorState now = cursor();
    EXPECT_NEAR(now.angles[0], 0.0, 1e-9);
    EXPECT_NEAR(now.angles[1], 0.0, 1e-9);
    EXPECT_NEAR(now.angles[2], 30 * degree, 1e-9);
    EXPECT_EQ(view.rotationRestriction, 3);
}

TEST_F(CursorMoveHandlerTest, CubeScalingAddsTheLargestComponentOnce) {
    struct Row {
        Qx3DPoint vector;
        double size;
    };
    // The component with the largest absolute value is added with its sign to each size, starting
    // from 20: 20 - 5 = 15, 20 - 25 stops at 0, and 20 + 7 = 27.
    const Row rows[] = {{{3, -5, 1}, 15.0}, {{3, -25, 1}, 0.0}, {{7, 1, -2}, 27.0}};
    for (const Row& row : rows) {
        start();
        handler->form().cube = true;
        handler->form().chooseMode(Qx3DCursorSetupForm::scaleMode);
        // The vector is the same for any pixels, so the path of the drag below has no effect on
        // the sizes.
        view.vectorFunction = [&](int, int, const Qx3DPoint&) { return row.vector; };
        drag(at(300, 300), at(310, 300));
        for (int k = 0; k < 3; ++k) {
            EXPECT_DOUBLE_EQ(cursor().sizes[k], row.size) << row.vector.y;
        }
        // Cancel ends the operation and restores the sizes, so the next row starts from 20 again.
        handler->form().pressCancel();
    }
}

TEST_F(CursorMoveHandlerTest, CancelAfterDragsRestoresTheOpeningState) {
    Qx3DCursorState opening;
    opening.centre = Qx3DPoint(1, 2, 3);
    opening.angles[0] = 10 * degree;
    opening.sizes[1] = 7;
    // The state is written before start(), since it is what the operation finds on opening and has
    // to bring back.
    opening.writePlacement(manager);
    opening.writeSizes(manager);
    start();
    drag(at(0, 40), at(0, 90));
    handler->form().chooseMode(Qx3DCursorSetupForm::rotateMode);
    drag(at(25, 15), at(45, 15));
    handler->form().chooseMode(Qx3DCursorSetupForm::scaleMode);
    drag(at(55, 0), at(75, 0));
    // Makes sure the drags had an effect; without this the checks after Cancel would pass even if
    // nothing had moved.
    EXPECT_FALSE(cursor().centre.equals(opening.centre, 1e-6));
    handler->form().pressCancel();
    EXPECT_EQ(manager.currentInteractionHandler(), nullptr);
    const Qx3DCursorState now = cursor();
    EXPECT_TRUE(now.centre.equals(opening.centre, 1e-12));
    for (int k = 0; k < 3; ++k) {
        EXPECT_DOUBLE_EQ(now.angles[k], opening.angles[k]);
        EXPECT_DOUBLE_EQ(now.sizes[k], opening.sizes[k]);
    }
}

TEST_F(CursorMoveHandlerTest, RightButtonResetsTheModesValues) {
    start();
    drag(at(80, 0), at(130, 0));
    // Guards the reset check, which would prove nothing if the centre were still at the origin.
    ASSERT_GT(cursor().centre.x, 0.0);
    // The click is away from the manipulator: the reset needs no part under the pointer.
    QxMousePoint p = at(400, 400);
    handler->onRButtonDown(p, view);
    EXPECT_TRUE(cursor().centre.equals({0, 0, 0}, 1e-9));
}

} // namespace
