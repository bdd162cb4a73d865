// Placing the 3D cursor by dragging: the Shift square of the size drag, the
// height drag keeping the chosen face, the reference buttons moving the
// centre, the right-button resets and Cancel restoring the opening state.

#include "interaction/Qx3DCursorDragHandler.h"
#include "tests/interaction/pick_operation_fixture.h"
#include "tests/interaction/ucs_test_frames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

class CursorDragTest : public PickOperationFixture {
protected:
    CursorDragTest() {
        Qx3DCursorDragForm::kept() = {};
        const double size[3] = {4, 6, 10};
        views.set3DCursorSize(size);
    }
    Qx3DCursorState cursor() const { return Qx3DCursorState::read(views); }
    // The pixel of a world point and where the pointer's ray meets x = 0
    // (the camera looks along -x).
    std::pair<QxMousePoint, Qx3DPoint> pixelOn(const Qx3DPoint& p) {
        double x = 0, y = 0;
        view.camera().worldToScreen(p, x, y);
        QxMousePoint pixel{int(x), int(y)};
        const Qx3DSegment ray = view.camera().getScreenLine(pixel.x, pixel.y);
        const Qx3DPoint d = ray.getEnd() - ray.getStart();
        const double t = -ray.getStart().x / d.x;
        return {pixel, ray.getStart() + d * t};
    }
};

TEST_F(CursorDragTest, ShiftSizeDragSpansASquareOfTheLongerSide) {
    auto& drag = start<Qx3DCursorDragHandler>();
    EXPECT_TRUE(views.disabledCommands.contains(32905));
    // A face at x = 0 looking at the viewer: the rectangle's frame has X along
    // world y (level in the user system) and Y along world z.
    view.pointAnswers.push_back({true, {0, 0, 0}, {1, 0, 0}, 0});
    QxMousePoint press{500, 500};
    drag.onLButtonDown(press, view);
    ASSERT_TRUE(drag.dragging());
    const auto [pixel, c] = pixelOn({0, 3, -1});
    view.shiftDown = true;
    QxMousePoint at = pixel;
    drag.onMouseMove(at, view);
    const double l = std::max(std::abs(c.y), std::abs(c.z));
    EXPECT_NEAR(l, 3, 0.5);
    const Qx3DCursorState placed = cursor();
    // The sizes pass through the single-precision fields.
    EXPECT_NEAR(placed.sizes[0], l, 1e-5);
    EXPECT_NEAR(placed.sizes[1], l, 1e-5);
    expectNear(cursorZAxis(placed), {1, 0, 0});
    // The far corner of the base is (l, -l) in the frame; the bottom face
    // lies on the pressed face.
    expectNear(placed.centre, {5, l / 2, -l / 2});
    QxMousePoint release = at;
    drag.onLButtonUp(release, view);
    EXPECT_FALSE(drag.dragging());
    EXPECT_FALSE(view.captured);

    // The right button brings the opening sizes back with the corner kept.
    rightClick(drag);
    expectNear(cursor().centre, {5, 2, -l + 3});
    EXPECT_DOUBLE_EQ(cursor().sizes[0], 4);
}

TEST_F(CursorDragTest, HeightDragWithReferenceTopKeepsTheTopFace) {
    auto& drag = start<Qx3DCursorDragHandler>();
    drag.form().chooseMode(Qx3DCursorDragForm::Height);
    EXPECT_EQ(views.statusMessages.back(),
              u"左ドラッグ：高さを設定します。右クリック：高さを初期状態に戻します。");
    drag.form().reference = Qx3DCursorDragForm::Top;
    const Qx3DPoint top = cursorTopCentre(cursor());
    int restriction = -1;
    view.vectorFunction = [&](int, int, const Qx3DPoint&) {
        restriction = view.moveRestriction;
        return Qx3DPoint(0, 0, 3);
    };
    QxMousePoint press{100, 100};
    drag.onLButtonDown(press, view);
    QxMousePoint at{100, 80};
    drag.onMouseMove(at, view);
    EXPECT_EQ(restriction, 15);
    EXPECT_NE(view.moveRestriction, 15);
    EXPECT_DOUBLE_EQ(cursor().sizes[2], 7);
    expectNear(cursorTopCentre(cursor()), top);
    // Never below zero height.
    view.vectorFunction = [](int, int, const Qx3DPoint&) { return Qx3DPoint(0, 0, 50); };
    drag.onMouseMove(at, view);
    EXPECT_DOUBLE_EQ(cursor().sizes[2], 0);
    expectNear(cursorTopCentre(cursor()), top);
}

TEST_F(CursorDragTest, ReferenceButtonsMoveTheCentreAndCancelRestoresEverything) {
    const Qx3DCursorState opening = cursor();
    auto& drag = start<Qx3DCursorDragHandler>();
    // Bottom to top: the centre goes down by the height.
    drag.form().chooseReference(Qx3DCursorDragForm::Top);
    expectNear(cursor().centre, opening.centre - Qx3DPoint(0, 0, 10));
    drag.form().chooseReference(Qx3DCursorDragForm::Centre);
    expectNear(cursor().centre, opening.centre - Qx3DPoint(0, 0, 5));

    drag.form().direction = {0, 0, 90};
    drag.form().apply();
    drag.form().pressCancel();
    EXPECT_FALSE(running());
    const Qx3DCursorState back = cursor();
    EXPECT_TRUE(std::equal(back.angles, back.angles + 3, opening.angles));
    EXPECT_TRUE(std::equal(back.sizes, back.sizes + 3, opening.sizes));
    expectNear(back.centre, opening.centre, 0);
    EXPECT_FALSE(views.disabledCommands.contains(32905));
}

TEST_F(CursorDragTest, SizeDragOnTheDrawingPlaneFollowsItsFrameAndGrid) {
    // A plan view (X right, Y up) over the drawing plane z = 0.
    view.camera().viewAngle2 = -90;
    view.camera().viewAngle3 = -90;
    view.camera().setZoomAndPan(1.0, 0, 0);
    const auto pointerOnPlane = [this](const Qx3DPoint& p) {
        double x = 0, y = 0;
        view.camera().worldToScreen(p, x, y);
        const QxMousePoint pixel{int(std::lround(x)), int(std::lround(y))};
        const Qx3DSegment ray = view.camera().getScreenLine(pixel.x, pixel.y);
        const Qx3DPoint d = ray.getEnd() - ray.getStart();
        return std::make_pair(pixel, ray.getStart() + d * (-ray.getStart().z / d.z));
    };
    const double r = std::sqrt(0.5);
    const Qx3DTriangle level({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    const Qx3DTriangle turned({0, 0, 0}, {1, 1, 0}, {-1, 1, 0}); // turned 45 degrees
    struct Row {
        const char* what;
        bool snapsFigures;
        double gridStep;
        Qx3DTriangle plane;
        bool expectGrid, expectPlaneFrame;
    };
    const Row rows[] = {
        {"plane frame, grid", true, 1.0, level, true, true},
        {"plane frame, no grid", true, 0.0, level, false, true},
        {"turned plane frame", true, 0.0, turned, false, true},
        {"no figure snapping: the normal's frame, no grid", false, 1.0, turned, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Qx3DCursorDragForm::kept() = {};
        auto& drag = start<Qx3DCursorDragHandler>();
        view.snapsFigures = row.snapsFigures;
        view.gridStep = row.gridStep;
        view.drawingPlane = row.plane;
        view.pointAnswers.push_back({true, {0, 0, 0}, {0, 0, 1}, -1});
        QxMousePoint press{500, 500};
        drag.onLButtonDown(press, view);
        ASSERT_TRUE(drag.dragging());
        auto [pixel, c] = pointerOnPlane({2.3, 1.6, 0});
        if (row.expectGrid)
            c = Qx3DPoint(std::round(c.x), std::round(c.y), 0);
        double sx = std::abs(c.x), sy = std::abs(c.y);
        if (row.expectPlaneFrame && row.plane.getVertex1().y != 0) {
            sx = std::abs((c.x + c.y) * r);
            sy = std::abs((c.y - c.x) * r);
        }
        drag.onMouseMove(pixel, view);
        const Qx3DCursorState placed = cursor();
        EXPECT_NEAR(placed.sizes[0], sx, 1e-5);
        EXPECT_NEAR(placed.sizes[1], sy, 1e-5);
        // The base's middle lies halfway to the (snapped) pointer.
        EXPECT_NEAR(placed.centre.x, c.x / 2, 1e-5);
        EXPECT_NEAR(placed.centre.y, c.y / 2, 1e-5);
        drag.onLButtonUp(pixel, view);
        views.installDefaultInteraction();
    }
}

} // namespace
