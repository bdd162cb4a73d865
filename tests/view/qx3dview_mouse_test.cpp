// The editing view's mouse routing: the navigation button and the operation
// button under "ExchangeRtoMButton", double clicks, panning switched by other
// buttons and keys while navigating, moves, the capture and the cursor.

#include "tests/view/view_test_host.h"

#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <QCursor>
#include <QImage>
#include <QPixmap>

#include <utility>
#include <vector>

namespace {

// Sends synthetic mouse and key events to the view and reads the result from the view's navigation
// fields, the handler's recorded events and the calls counted by the host's view manager. SetUp
// attaches the handler before any event is sent. Navigation started by a press lasts until its
// button is released or it is ended directly, so TearDown ends one that a failed test left
// running. Tests that repeat a step clear the records first, so that counts cover that step alone.
class Qx3DViewMouseTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.views.handler = &handler;
        ASSERT_TRUE(host.engine().hasContext());
    }
    void TearDown() override {
        // Leave no drag behind for the next test.
        if (view.navigating)
            view.endNavigation(0, 0);
    }
    // Must stay ahead of view, whose initializer dereferences host.view; members are built in
    // declaration order.
    ViewTestHost host{320, 240};
    Qx3DView& view = *host.view;
    RecordingInteractionHandler handler;
    const QPoint at{30, 40};
};

TEST_F(Qx3DViewMouseTest, ButtonRolesFollowTheExchangeSetting) {
    struct Case {
        bool exchanged;
        Qt::MouseButton navigationButton;
        Qt::MouseButton operationButton;
    };
    // With the exchange off, middle navigates and right operates; with it on, the two swap.
    const Case cases[] = {{false, Qt::MiddleButton, Qt::RightButton},
                          {true, Qt::RightButton, Qt::MiddleButton}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exchanged ? "exchanged" : "plain");
        // The options are global rather than part of the fixture, so each pass sets the value it
        // needs.
        getApplicationOptions().exchangeRightAndMiddleButton = c.exchanged;
        handler.events.clear();

        QTest::mousePress(&view, c.navigationButton, {}, at);
        EXPECT_TRUE(view.navigating);
        QTest::mouseRelease(&view, c.navigationButton, {}, at);
        EXPECT_FALSE(view.navigating);
        EXPECT_TRUE(handler.buttonEvents().empty()) << "navigation never reaches the operation";

        QTest::mousePress(&view, c.operationButton, {}, at);
        EXPECT_FALSE(view.navigating);
        QTest::mouseRelease(&view, c.operationButton, {}, at);
        // The handler sees the role, not the physical button: with the exchange on, a middle press
        // still arrives as "RDown 30 40". Comparing the whole list also fixes the order and rules
        // out extra events.
        EXPECT_EQ(handler.buttonEvents(), (std::vector<std::string>{"RDown 30 40", "RUp 30 40"}));
    }
}

TEST_F(Qx3DViewMouseTest, LeftButtonGoesToTheOperation) {
    QTest::mousePress(&view, Qt::LeftButton, {}, at);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, at);
    EXPECT_EQ(handler.count("LDown 30 40"), 1);
    EXPECT_EQ(handler.count("LUp 30 40"), 1);
    // A widget cannot hold the focus in an inactive window, so that case is accepted too.
    EXPECT_TRUE(view.hasFocus() || !view.isActiveWindow()) << "a press takes the focus";

    handler.events.clear();
    // QTest also sends plain presses and releases as part of a double click, hence a count of the
    // one event instead of a comparison of the whole list.
    QTest::mouseDClick(&view, Qt::LeftButton, {}, at);
    EXPECT_EQ(handler.count("LDbl 30 40"), 1);
    handler.events.clear();
    QTest::mouseDClick(&view, Qt::RightButton, {}, at);
    EXPECT_EQ(handler.count("RDbl 30 40"), 1);
}

TEST_F(Qx3DViewMouseTest, NavigationDoubleClickRunsFitAll) {
    for (bool exchanged : {false, true}) {
        getApplicationOptions().exchangeRightAndMiddleButton = exchanged;
        host.views.clearCalls();
        handler.events.clear();
        QTest::mouseDClick(&view, exchanged ? Qt::RightButton : Qt::MiddleButton, {}, at);
        EXPECT_EQ(host.views.count("fit"), 1);
        EXPECT_TRUE(handler.buttonEvents().empty());
        // The presses within the double click can leave navigation running. It is ended here
        // because the next pass navigates with the other button.
        if (view.navigating)
            view.endNavigation(at.x(), at.y());
    }
}

TEST_F(Qx3DViewMouseTest, OtherButtonsAndCtrlSwitchPanningWhileNavigating) {
    QTest::mousePress(&view, Qt::MiddleButton, {}, at);
    ASSERT_TRUE(view.navigating);
    EXPECT_FALSE(view.panning);

    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(50, 60));
    EXPECT_TRUE(view.panning) << "a left press while navigating starts panning";
    // Switching modes moves the start from the first press at (30, 40) to the switch point.
    // Measured from there, the release at (55, 65) is 5 pixels away on each axis, not 25.
    EXPECT_EQ(view.navigationStart.x, 50);
    EXPECT_EQ(view.navigationStart.y, 60);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(55, 65));
    EXPECT_FALSE(view.panning);
    EXPECT_EQ(view.navigationStart.x, 55);

    // The right button would go to the operation when idle; during navigation it only switches
    // panning.
    QTest::mousePress(&view, Qt::RightButton, {}, QPoint(70, 80));
    EXPECT_TRUE(view.panning);
    QTest::mouseRelease(&view, Qt::RightButton, {}, QPoint(70, 80));
    EXPECT_FALSE(view.panning);

    QTest::keyPress(&view, Qt::Key_Control);
    EXPECT_TRUE(view.panning);
    QTest::keyRelease(&view, Qt::Key_Control);
    EXPECT_FALSE(view.panning);
    EXPECT_TRUE(handler.buttonEvents().empty()) << "nothing reached the operation";

    // Only the button that began the navigation ends it; the left and right releases above just
    // stopped the panning.
    QTest::mouseRelease(&view, Qt::MiddleButton, {}, at);
    EXPECT_FALSE(view.navigating);
}

TEST_F(Qx3DViewMouseTest, MovesReachTheOperationAndTheStatusBar) {
    // Set before the move, because handling the move is what applies the cursor; the test makes no
    // updateViewCursor call of its own.
    handler.cursor = placementCursorId;
    host.views.clearCalls();
    // A move event as the window system delivers it (QTest::mouseMove warps the
    // pointer and sends nothing when it is already there).
    const QPointF position(100, 90);
    QMouseEvent move(QEvent::MouseMove, position, view.mapToGlobal(position), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // sendEvent returns after the view has handled the event, so the results can be checked at
    // once.
    QCoreApplication::sendEvent(&view, &move);
    EXPECT_EQ(handler.count("Move 100 90"), 1);
    EXPECT_TRUE(host.views.called("showMouseCoordinates"));
    EXPECT_EQ(view.cursor().shape(), Qt::CrossCursor);
}

TEST_F(Qx3DViewMouseTest, TheOperationsCursorIdsShowTheirShapes) {
    const std::pair<int, Qt::CursorShape> cases[] = {
        {arrowCursorId, Qt::ArrowCursor},
        {placementCursorId, Qt::CrossCursor},
    };
    for (const auto& [id, shape] : cases) {
        handler.cursor = id;
        view.updateViewCursor();
        EXPECT_EQ(view.cursor().shape(), shape) << id;
    }
}

// The hands of the manipulator operations, the cut and the edge swap show the
// program's own pictures with their hot spots; each picture is a different one.
TEST_F(Qx3DViewMouseTest, TheOperationsOwnCursorsShowTheirPictures) {
    const struct {
        int id;
        QPoint hotSpot;
    } cases[] = {{154, {16, 20}}, {155, {16, 18}}, {459, {7, 7}}, {466, {0, 0}}};
    // Each picture is compared with all earlier ones, so the four ids give 0 + 1 + 2 + 3 = 6
    // comparisons and every pair is covered.
    std::vector<QImage> seen;
    for (const auto& c : cases) {
        handler.cursor = c.id;
        view.updateViewCursor();
        const QCursor cursor = view.cursor();
        EXPECT_EQ(cursor.shape(), Qt::BitmapCursor) << c.id;
        EXPECT_EQ(cursor.hotSpot(), c.hotSpot) << c.id;
        const QImage picture = cursor.pixmap().toImage();
        // Fatal on purpose: the pixel checks below mean nothing without a picture of the expected
        // size.
        ASSERT_EQ(picture.size(), QSize(32, 32)) << c.id;
        // The hot spot lies on or right beside a drawn pixel.
        int drawnNearHotSpot = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const QPoint p = c.hotSpot + QPoint(dx, dy);
                // For the hot spot (0, 0), five of the nine neighbours lie outside the picture;
                // contains() must come first so that pixel() never gets such a point.
                if (picture.rect().contains(p) && qAlpha(picture.pixel(p)) != 0)
                    ++drawnNearHotSpot;
            }
        EXPECT_GT(drawnNearHotSpot, 0) << c.id;
        for (const QImage& other : seen)
            EXPECT_NE(picture, other) << c.id;
        seen.push_back(picture);
    }
    // Back to a shape cursor afterwards.
    handler.cursor = arrowCursorId;
    view.updateViewCursor();
    EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(Qx3DViewMouseTest, CaptureLossGoesToTheOperationOrEndsNavigation) {
    view.captureMouse();
    EXPECT_TRUE(view.hasMouseCapture());
    view.releaseMouseCapture();
    EXPECT_FALSE(view.hasMouseCapture());
    EXPECT_EQ(handler.count("CaptureLost"), 1);
    // Releasing again without a capture must stay silent, so the count remains 1.
    view.releaseMouseCapture();
    EXPECT_EQ(handler.count("CaptureLost"), 1) << "only a held capture is lost";

    QTest::mousePress(&view, Qt::MiddleButton, {}, at);
    ASSERT_TRUE(view.navigating);
    // While navigating, the loss ends the navigation and is not passed on, so the handler's count
    // still stands at 1 afterwards.
    view.handleCaptureLost();
    EXPECT_FALSE(view.navigating);
    EXPECT_FALSE(view.navigationCursorShown);
    EXPECT_EQ(handler.count("CaptureLost"), 1);
    // Pairs with the press above so that no button stays held in the simulated mouse state;
    // navigation is already over when it arrives.
    QTest::mouseRelease(&view, Qt::MiddleButton, {}, at);
}

} // namespace
