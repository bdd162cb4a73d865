// The drawing-plane base point operation (mode 24) on two scripted views with
// different plane axes, a real document and the recording view manager.

#include "document/CMy3DViewDoc.h"
#include "interaction/QxAxisManipulator.h"
#include "interaction/QxDrawingPlaneBasePointHandler.h"
#include "interaction/QxPointMarkerDrawer.h"
#include "tests/document/fake_view_manager.h"
#include "tests/interaction/scripted_view.h"

#include <gtest/gtest.h>

namespace {

// Moves the drawing planes of two views together and checks that each keeps its own axes while the
// origin is shared. SetUp links views, manager and document, start() hands a new handler to the
// manager, and a test then drags, clicks or types through it. Planes change while the operation
// runs; the undo step is recorded only when it ends with its result kept. The handler belongs to
// the manager, so the raw pointer here must not be used after OK, Cancel or a new operation.
struct DrawingPlaneBasePointTest : ::testing::Test {
    FakeViewManager manager;
    CMy3DViewDoc document{testing::TempDir()};
    QxScriptedView main;
    QxScriptedView side;
    QxDrawingPlaneBasePointHandler* handler = nullptr;
    double ox = 0.0, oy = 0.0;

    void SetUp() override {
        QxDrawingPlaneBasePointForm::resetRemembered();
        // These angles give a plan view, with X to the right and Y up on the screen and Z end-on.
        main.camera().viewAngle2 = -90;
        main.camera().viewAngle3 = -90;
        main.camera().setViewportSize(1000, 1000);
        // Keeps the pixel of the world origin, from which at() measures. It has to be taken again
        // whenever a test turns the camera.
        main.camera().worldToScreen(Qx3DPoint(0, 0, 0), ox, oy);
        // Spanned by Y and Z with length 5, unlike the main view's X and Y with length 100, so
        // copying one view's plane to the other would be noticed.
        side.setDrawingPlane(Qx3DTriangle({0, 0, 0}, {0, 5, 0}, {0, 0, 5}));
        for (QxScriptedView* v : {&main, &side}) {
            v->viewManager = &manager;
        }
        manager.interactionViews = {&main, &side};
        manager.documentForViews = &document;
        document.setViewManager(&manager);
    }
    void TearDown() override {
        if (manager.currentInteractionHandler() != nullptr) {
            // An operation still running is ended while the views and the document exist. The
            // remembered form values are cleared after that, so nothing the ending handler leaves
            // behind reaches the next test.
            manager.resetToDefaultInteraction();
        }
        QxDrawingPlaneBasePointForm::resetRemembered();
    }

    void start() {
        manager.startInteraction(QxDrawingPlaneBasePointHandler::mode, [this] {
            auto made = std::make_unique<QxDrawingPlaneBasePointHandler>(manager);
            // The address is taken before ownership moves to the manager with the return.
            handler = made.get();
            return made;
        });
        main.routeCaptureTo(*handler);
    }
    QxMousePoint at(double right, double up) const {
        // Screen y grows downwards, so going up means subtracting.
        return {static_cast<int>(ox + right), static_cast<int>(oy - up)};
    }
    void drag(QxMousePoint from, QxMousePoint to) {
        // A move to the starting pixel comes before the press, as with a real mouse, so the
        // handler knows what lies under the pointer.
        handler->onMouseMove(from, main);
        handler->onLButtonDown(from, main);
        handler->onMouseMove(to, main);
        handler->onLButtonUp(to, main);
    }
    // Both views' planes: at the origin, each with its own axes.
    void expectPlanesAt(const Qx3DPoint& origin) {
        const Qx3DTriangle& a = main.getDrawingPlane();
        EXPECT_TRUE(a.getVertex0().equals(origin, 1e-9));
        // Edges are compared instead of corners, so this holds wherever the origin has moved and
        // fails if an axis turned or changed length.
        EXPECT_TRUE((a.getVertex1() - a.getVertex0()).equals({100, 0, 0}, 1e-9));
        EXPECT_TRUE((a.getVertex2() - a.getVertex0()).equals({0, 100, 0}, 1e-9));
        const Qx3DTriangle& b = side.getDrawingPlane();
        EXPECT_TRUE(b.getVertex0().equals(origin, 1e-9));
        EXPECT_TRUE((b.getVertex1() - b.getVertex0()).equals({0, 5, 0}, 1e-9));
        EXPECT_TRUE((b.getVertex2() - b.getVertex0()).equals({0, 0, 5}, 1e-9));
    }
    int steps() { return document.undoHistory().count(); }
};

TEST_F(DrawingPlaneBasePointTest, DirectModeHidesTheManipulatorAndARightClickPlaces) {
    start();
    EXPECT_TRUE(manager.undoAllowed);
    ASSERT_EQ(manager.overlayDrawers.size(), 1u);
    handler->form().chooseMode(QxDrawingPlaneBasePointForm::directMode);
    EXPECT_TRUE(manager.overlayDrawers.empty());
    EXPECT_EQ(manager.statusMessages.back(), u"左クリック：描画平面の原点を直接指定します。");
    EXPECT_EQ(handler->getCursor(), 461);
    // The scripted answer decides the point, so the pixel of the click has no bearing on the
    // result.
    main.pointAnswers.push_back({true, {1, 2, 3}});
    QxMousePoint p = at(10, 10);
    handler->onRButtonDown(p, main);
    expectPlanesAt({1, 2, 3});
    EXPECT_DOUBLE_EQ(handler->form().fields[2], 3.0);
    EXPECT_TRUE(handler->arrowDrawer().getSegment().getEnd().equals({1, 2, 3}, 1e-12));
}

TEST_F(DrawingPlaneBasePointTest, CancelPutsThePlanesBackWithoutAStep) {
    start();
    drag(at(0, 40), at(0, 90));
    // Two drags along different axes, so that Cancel has to go back to the opening planes and not
    // just undo the last drag.
    drag(at(40, 0), at(90, 0));
    EXPECT_FALSE(main.getDrawingPlane().getVertex0().equals({0, 0, 0}, 1e-6));
    handler->form().pressCancel();
    expectPlanesAt({0, 0, 0});
    EXPECT_EQ(steps(), 0);
}

TEST_F(DrawingPlaneBasePointTest, OkLeavesOneStepThatUndoesAndRedoes) {
    start();
    drag(at(40, 0), at(90, 0));
    const Qx3DPoint moved = main.getDrawingPlane().getVertex0();
    // Without a real movement the undo and redo checks below would pass while proving nothing.
    ASSERT_GT(moved.x, 0.0);
    EXPECT_EQ(moved.y, 0.0); // along the X axis only
    handler->form().pressOk();
    ASSERT_EQ(steps(), 1);
    std::u16string name;
    document.undoHistory().record(0)->getName(name);
    EXPECT_EQ(name, u"描画平面の設定");
    expectPlanesAt(moved);
    ASSERT_TRUE(document.undoLastEdit());
    expectPlanesAt({0, 0, 0});
    ASSERT_TRUE(document.redoNextEdit());
    expectPlanesAt(moved);
}

TEST_F(DrawingPlaneBasePointTest, EndedByAnotherOperationKeepsAndRecords) {
    start();
    main.moveRestriction = 3;
    // The Z axis is end-on in the plan view: type the point instead, apply.
    handler->form().fields[2] = 4.0;
    handler->form().apply();
    expectPlanesAt({0, 0, 4});
    // Starting another operation ends this one without OK or Cancel; that counts as keeping the
    // result, so one step is recorded.
    manager.startInteraction(17, [] { return std::make_unique<QxInteractionHandler>(); });
    EXPECT_EQ(steps(), 1);
    expectPlanesAt({0, 0, 4});
}

TEST_F(DrawingPlaneBasePointTest, DraggingTheZAxisMovesOnlyAlongZ) {
    // A view where Z is not end-on: the default camera looks along -X.
    main.camera().viewAngle2 = 0;
    main.camera().viewAngle3 = 0;
    // Must follow the camera change, or at() would still measure from the plan view's origin
    // pixel.
    main.camera().worldToScreen(Qx3DPoint(0, 0, 0), ox, oy);
    start();
    main.moveRestriction = 3;
    // The 20 pixels sideways must have no effect: X and Y are compared with exactly 0.
    drag(at(0, 40), at(20, 90));
    const Qx3DPoint moved = main.getDrawingPlane().getVertex0();
    EXPECT_EQ(moved.x, 0.0);
    EXPECT_EQ(moved.y, 0.0);
    EXPECT_GT(moved.z, 0.0);
    expectPlanesAt(moved);
}

} // namespace
