// The shared bodies of mouse operations driven through the scripted view: a
// drag released by the operation itself, a capture taken away, the right
// button acting as the left, the band a repaint wipes, the placement cursor.

#include "interaction/QxInteractionBodies.h"
#include "tests/interaction/scripted_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

// Captures at a press, commits at its own release and cancels a drag whose
// capture goes while it still runs.
struct DragOperation : QxInteractionHandler {
    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override {
        pressed = point;
        view.captureMouse();
        dragging = true;
    }
    void onLButtonUp(QxMousePoint& point, QxInteractionView& view) override {
        if (!dragging)
            return;
        released = point;
        ++commits;
        QxInteractionBodies::releaseDrag(dragging, view);
    }
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override {
        QxInteractionBodies::rightButtonDownAsLeft(*this, point, view);
    }
    void onRButtonUp(QxMousePoint& point, QxInteractionView& view) override {
        QxInteractionBodies::rightButtonUpAsLeft(*this, point, view);
    }
    void onCaptureLost(QxInteractionView& view) override {
        ++capturesLost;
        if (!dragging)
            return;
        ++cancels;
        dragging = false;
        (void)view;
    }
    int getCursor() override { return QxInteractionBodies::placementCursor(); }

    bool dragging = false;
    QxMousePoint pressed{-1, -1};
    QxMousePoint released{-1, -1};
    int commits = 0;
    int capturesLost = 0;
    int cancels = 0;
};

} // namespace

TEST(InteractionBodies, AReleaseByTheOperationReportsTheLostCaptureWithoutCancelling) {
    struct Case {
        const char* name;
        bool rightButton;
        bool captureTakenAway;
        int commits;
        int cancels;
    };
    const Case cases[] = {
        {"left press and release", false, false, 1, 0},
        {"right press and release act as the left", true, false, 1, 0},
        {"capture taken away during the drag", false, true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QxScriptedView view;
        DragOperation operation;
        view.routeCaptureTo(operation);
        QxMousePoint down{10, 20};
        QxMousePoint up{30, 40};
        if (c.rightButton)
            operation.onRButtonDown(down, view);
        else
            operation.onLButtonDown(down, view);
        EXPECT_TRUE(view.hasMouseCapture());
        EXPECT_EQ(operation.pressed, down);
        if (c.captureTakenAway)
            view.releaseMouseCapture();
        if (c.rightButton)
            operation.onRButtonUp(up, view);
        else
            operation.onLButtonUp(up, view);
        EXPECT_FALSE(view.hasMouseCapture());
        EXPECT_EQ(operation.capturesLost, 1);
        EXPECT_EQ(operation.commits, c.commits);
        EXPECT_EQ(operation.cancels, c.cancels);
        EXPECT_EQ(view.releaseCount, 1);
        EXPECT_EQ(operation.getCursor(), placementCursorId);
    }
}

TEST(InteractionBodies, ARepaintDropsTheBandOnlyInItsOwnView) {
    QxScriptedView shown;
    QxScriptedView other;
    QxRubberBandHandle band = shown.addRubberBand({{0, 0}, {5, 5}, {9, 2}});
    ASSERT_NE(band, nullptr);
    QxInteractionView* bandView = &shown;

    QxInteractionBodies::dropBandOnRepaint(band, bandView, other);
    EXPECT_NE(band, nullptr);
    EXPECT_EQ(shown.bands.size(), 1u);

    QxInteractionBodies::dropBandOnRepaint(band, bandView, shown);
    EXPECT_EQ(band, nullptr);
    EXPECT_EQ(bandView, nullptr);
    EXPECT_TRUE(shown.bands.empty());
    EXPECT_EQ(shown.bandsRemoved, 1);
}

// The scripted view's own answers: scripted points first, then the drawing
// plane under the pixel; a strip band needs two points.
TEST(ScriptedView, AnswersScriptedPointsThenThePlaneUnderThePixel) {
    QxScriptedView view;
    QxScriptedView::PointAnswer scripted;
    scripted.point = Qx3DPoint(1, 2, 3);
    scripted.figureIndex = 4;
    view.pointAnswers.push_back(scripted);

    Qx3DPoint point;
    Qx3DPoint normal;
    int figure = 0;
    int part = 0;
    ASSERT_TRUE(view.get3DPointByMouse(point, normal, figure, part, 1, 1));
    EXPECT_EQ(point, Qx3DPoint(1, 2, 3));
    EXPECT_EQ(figure, 4);

    // The fresh camera looks along -x at the origin: a drawing plane x = 0
    // faces it, and every pixel's ray meets it.
    view.setDrawingPlane(
        Qx3DTriangle(Qx3DPoint(0, 0, 0), Qx3DPoint(0, 100, 0), Qx3DPoint(0, 0, 100)));
    for (auto [x, y] : {std::pair{500, 500}, std::pair{100, 900}}) {
        ASSERT_TRUE(view.get3DPointByMouse(point, normal, figure, part, x, y));
        EXPECT_NEAR(point.x, 0.0, 1e-9);
        EXPECT_EQ(figure, -1);
        EXPECT_NEAR(std::abs(normal.x), 1.0, 1e-12);
    }
    // A ray along the plane finds nothing.
    view.setDrawingPlane(
        Qx3DTriangle(Qx3DPoint(0, 0, 0), Qx3DPoint(100, 0, 0), Qx3DPoint(0, 100, 0)));
    EXPECT_FALSE(view.get3DPointByMouse(point, normal, figure, part, 500, 500));

    EXPECT_EQ(view.addRubberBand({{1, 1}}), nullptr);
}
