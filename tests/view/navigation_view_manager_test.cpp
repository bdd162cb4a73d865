// The camera, placement, drawing-plane and 3D-cursor commands from the view
// manager's own registry, on its real editing views.

#include "commands/document/QxDrawingPlaneGridForm.h"
#include "geometry/QxCamera.h"
#include "tests/view/view_manager_test_host.h"
#include "view/QxCommandRegistry.h"
#include "view/QxGLViewEngine.h"
#include "view/QxNavigationCommands.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class NavGridAnswer : public QxDrawingPlaneGridDialog {
public:
    bool run(QxDrawingPlaneGridForm& form) override {
        form.spacing = 0.5f;
        form.count = 3;
        return true;
    }
};

class NavigationViewManagerTest : public ViewManagerFixture {
protected:
    void SetUp() override {
        createManager(800, 600);
        manager->setViewLayout(4);
        settle();
    }
    // The installed dialog is a local object of the test body and is gone by now. Without this
    // reset the next test would start with a pointer to a destroyed object.
    void TearDown() override { installFormDialog<QxDrawingPlaneGridForm>(nullptr); }
    bool run(int id) { return manager->commands().execute(id); }
};

TEST_F(NavigationViewManagerTest, EveryCommandIsRegisteredWithItsHandler) {
    for (const int id : navigationCommandIds()) {
        const QxCommand* command = manager->commands().find(id);
        ASSERT_NE(command, nullptr) << id;
        EXPECT_TRUE(command->handler) << id;
        EXPECT_TRUE(command->update) << id;
        // An empty prompt is accepted only where navigationCommandMode gives zero or more; a
        // command with a negative mode must bring a prompt.
        EXPECT_FALSE(command->prompt.empty() && navigationCommandMode(id) < 0) << id;
    }
    // The texts of the direction and axis settings begin with a blank.
    EXPECT_EQ(manager->commands().find(32928)->menuText, u" 設定...");
    EXPECT_EQ(manager->commands().find(32934)->menuText, u" 設定...");
}

TEST_F(NavigationViewManagerTest, TopViewLeavesPerspectiveAndResetsTheMouseModes) {
    Qx3DView* main = manager->getMainView();
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(main->viewType, 6);
    ASSERT_TRUE(main->setPerspectiveOn(30.0));
    // 5 and 3 differ from the 16 and 15 expected below, so values left untouched would fail.
    main->moveRestriction = 5;
    main->rotationRestriction = 3;
    ASSERT_TRUE(run(33092));
    EXPECT_FALSE(main->camera().perspective);
    EXPECT_DOUBLE_EQ(main->viewAngle1, 0.0);
    EXPECT_DOUBLE_EQ(main->viewAngle2, -90.0);
    EXPECT_DOUBLE_EQ(main->viewAngle3, -90.0);
    EXPECT_EQ(main->moveRestriction, 16);
    EXPECT_EQ(main->rotationRestriction, 15);
}

TEST_F(NavigationViewManagerTest, PlacementCommandsChangeEveryViewByItsOwnValues) {
    const auto views = manager->getEditingViews();
    ASSERT_EQ(views.size(), 4u);
    for (Qx3DView* view : views) {
        view->snapOnFigures = true;
        view->snapOnPlane = false;
        view->snapOn3DCursor = false;
    }
    // One view starts with plane snapping already on. A command that flipped each view's flag
    // would switch this view off while switching the other three on; the loop below expects all
    // four on.
    views[1]->snapOnPlane = true;
    ASSERT_TRUE(run(32831));
    for (Qx3DView* view : views) {
        EXPECT_FALSE(view->snapOnFigures);
        EXPECT_TRUE(view->snapOnPlane);
    }
    // Plane snapping is still on in every view from the previous command, so the check for it
    // being off shows that this command clears it.
    ASSERT_TRUE(run(32962));
    for (Qx3DView* view : views) {
        EXPECT_TRUE(view->snapOn3DCursor);
        EXPECT_EQ(view->cursorSnapMode, 2);
        EXPECT_FALSE(view->snapOnPlane);
    }
    EXPECT_TRUE(manager->commands().state(32962).checked);
}

TEST_F(NavigationViewManagerTest, FitToTheCursorFillsThePendingBoxAndResetIsolatesZoom) {
    // Hidden first, so that the visibility check after the command proves the command shows the
    // cursor.
    manager->setDraw3DCursor(false);
    const double centre[3] = {10, 0, 0};
    const double angles[3] = {0, 0, 0};
    const double size[3] = {2, 2, 2};
    manager->set3DCursor(centre, angles);
    manager->set3DCursorSize(size);
    ASSERT_TRUE(run(33144));
    EXPECT_TRUE(manager->is3DCursorVisible());
    // Maxima come first, then minima: centre 10 with size 2 gives 10 + 1 = 11 and 10 - 1 = 9 in x,
    // and 1 and -1 in y and z. The box is read before settle(), while the fit is still pending.
    const double expected[6] = {11, 1, 1, 9, -1, -1};
    for (int k = 0; k < 6; ++k)
        EXPECT_DOUBLE_EQ(manager->fitBox[k], expected[k]) << k;
    // The redraw rebuilt the draw lists, which fitted every view to the box.
    settle();
    EXPECT_FALSE(manager->fitPending);
    for (Qx3DView* view : manager->getEditingViews()) {
        Qx3DPoint centre;
        double radius = 0.0;
        view->camera().getViewRangeBySphere(centre, radius, true);
        EXPECT_NEAR(centre.x, 10.0, 1e-9);
        EXPECT_NEAR(centre.y, 0.0, 1e-9);
        EXPECT_NEAR(centre.z, 0.0, 1e-9);
    }

    // Fit to all figures drops the pending box.
    ASSERT_TRUE(run(32836));
    EXPECT_FALSE(manager->fitPending);

    for (Qx3DView* view : manager->getEditingViews())
        view->setZoomAndPan(3.0, 0.25, -0.5);
    // Cleared after the zoom changes, so the last check speaks only for the reset command, which
    // must not mark the scene as changed.
    document->clearSceneChanged();
    ASSERT_TRUE(run(32786));
    for (Qx3DView* view : manager->getEditingViews()) {
        EXPECT_DOUBLE_EQ(view->camera().expandRatio, 1.0);
        EXPECT_DOUBLE_EQ(view->camera().panX, 0.0);
        EXPECT_DOUBLE_EQ(view->camera().panY, 0.0);
    }
    EXPECT_FALSE(document->isSceneChanged());
}

TEST_F(NavigationViewManagerTest, GridSpacingGoesToEveryView) {
    // With no dialog installed the command is disabled. This relies on earlier tests having
    // removed theirs.
    EXPECT_FALSE(manager->commands().state(33548).enabled);
    NavGridAnswer answer;
    installFormDialog<QxDrawingPlaneGridForm>(&answer);
    ASSERT_TRUE(manager->commands().state(33548).enabled);
    ASSERT_TRUE(run(33548));
    for (Qx3DView* view : manager->getEditingViews()) {
        // The form holds a float; 0.5 has an exact binary form, so it compares equal after
        // widening to double. A spacing such as 0.1f would not.
        EXPECT_DOUBLE_EQ(view->getGridSpacing(), 0.5);
        EXPECT_EQ(view->getGridLineCount(), 3);
    }
}

TEST_F(NavigationViewManagerTest, TurningThePlaneWithTheViewIsTheMainViewsFlag) {
    Qx3DView* main = manager->getMainView();
    ASSERT_FALSE(main->planeParallelToScreen);
    ASSERT_TRUE(run(32827));
    EXPECT_TRUE(main->planeParallelToScreen);
    EXPECT_TRUE(manager->commands().state(32827).checked);
}

} // namespace
