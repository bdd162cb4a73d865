// The view-angle window in pane 0 of the real main window: its wiring, and
// its presets, scroll bars, edit boxes and drags turning the main view.

#include "app/CMainFrame.h"
#include "tests/app/main_frame_fixture.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"
#include "app/dialogs/QxRotateViewDynamicDlg.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

// Drives the angle window that the main frame itself placed in pane 0 and checks that window and
// main view agree after each change. SetUp builds the frame, borrows the window from the pane and
// shows it. The tests then change angles through the view manager or through the window's own
// presets, scroll bars, edit boxes and mouse events, and expectMainAngles compares both sides. The
// window pointer does not own anything.
class QxRotateViewDynamicDlgTest : public MainFrameFixture {
protected:
    void SetUp() override {
        createFrame();
        window = qobject_cast<QxRotateViewDynamicDlg*>(frame->pane(0)->content());
        // A fatal failure in SetUp keeps the test body from running, so the tests can use window
        // without checking it again.
        ASSERT_NE(window, nullptr);
        // Away from the screen edges, where a drag would wrap the cursor.
        frame->pane(0)->move(100, 100);
        frame->pane(0)->show();
        settle();
    }
    // Compares the three angles twice, in the view and in the window, so a change that reaches
    // just one of them fails.
    void expectMainAngles(double a1, double a2, double a3) {
        const Qx3DView* view = frame->viewManager().getMainView();
        ASSERT_NE(view, nullptr);
        EXPECT_NEAR(view->viewAngle1, a1, 1e-4);
        EXPECT_NEAR(view->viewAngle2, a2, 1e-4);
        EXPECT_NEAR(view->viewAngle3, a3, 1e-4);
        EXPECT_NEAR(window->angleX(), a1, 1e-4);
        EXPECT_NEAR(window->angleY(), a2, 1e-4);
        EXPECT_NEAR(window->angleZ(), a3, 1e-4);
    }
    void sendMouse(QEvent::Type type, Qt::MouseButton button, QPoint at) {
        // Follows Qt's rules for mouse events: a move names no button of its own but lists the
        // held one, and a release no longer lists the button let go.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
        QMouseEvent event(type, QPointF(at), window->mapToGlobal(QPointF(at)),
                          type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &event);
    }

    QxRotateViewDynamicDlg* window = nullptr;
};

TEST_F(QxRotateViewDynamicDlgTest, LivesInPaneZeroAndFollowsTheMainView) {
    EXPECT_EQ(frame->pane(0)->widget(), window);
    QxToolWindows& tools = frame->viewManager().toolWindows();
    EXPECT_EQ(tools.rotationAngles, static_cast<QxRotationAnglesWindow*>(window));
    EXPECT_EQ(window->windowTitle(), QString::fromUtf16(u"視点の角度"));
    EXPECT_TRUE(window->isShown());

    frame->viewManager().set3DViewAngles(10, -30, 75, true);
    expectMainAngles(10, -30, 75);
    // The scroll bars run against the angles: 10 degrees puts the first bar at -10, and -30 puts
    // the second at 30. The edit box shows the angle with its own sign.
    EXPECT_EQ(window->scrollBar(0)->value(), -10);
    EXPECT_EQ(window->scrollBar(1)->value(), 30);
    EXPECT_EQ(window->scrollBar(2)->value(), -75);
    EXPECT_EQ(window->edit(2)->text(), QStringLiteral("75"));

    // Angles outside -180 … 180 change nothing.
    EXPECT_FALSE(window->setAngles(0, 181, 0));
    EXPECT_NEAR(window->angleY(), -30, 1e-6);

    // Deleting the window must also clear the view manager's pointer to it, or later angle changes
    // would reach a dead object. The fixture's pointer is reset for the same reason.
    delete window;
    EXPECT_EQ(tools.rotationAngles, nullptr);
    window = nullptr;
}

TEST_F(QxRotateViewDynamicDlgTest, ControlsTurnTheMainView) {
    window->onPreset(1495);
    expectMainAngles(0, -90, -90);

    struct ScrollCase {
        double zBefore;
        QxViewAngleRules::ScrollCode code;
        double zAfter;
    };
    using Code = QxViewAngleRules::ScrollCode;
    // A line step down at -180 jumps to 180, while a page step from -175 stops at -180 instead of
    // wrapping. A line step up raises the angle, 20 to 21, and dragging the thumb to 42 gives -42,
    // the bar's value with its sign turned.
    for (const ScrollCase& c : {ScrollCase{-180, Code::lineDown, 180},
                                ScrollCase{-175, Code::pageDown, -180},
                                ScrollCase{20, Code::lineUp, 21},
                                ScrollCase{0, Code::thumbTrack, -42}}) {
        ASSERT_TRUE(window->setAngles(0, 0, c.zBefore));
        window->onScroll(2, c.code, 42);
        expectMainAngles(0, 0, c.zAfter);
    }

    // An entry beyond 180 is brought into range by a full turn, 200 - 360 = -160, and the box is
    // rewritten. The Z angle is still the -42 left by the last scroll case.
    window->edit(0)->setText(QStringLiteral("200"));
    window->onEditFinished(0);
    EXPECT_EQ(window->edit(0)->text(), QStringLiteral("-160"));
    expectMainAngles(-160, 0, -42);
}

TEST_F(QxRotateViewDynamicDlgTest, TurntableDragTurnsOneDegreePerPixel) {
    struct DragCase {
        double yAtPress;
        double zAfter;
    };
    // The same 90 pixels to the right turn Z by -90 when Y is 0 but by +90 when Y is 120, so the
    // direction depends on the Y angle at the press.
    for (const DragCase& c : {DragCase{0, -90}, DragCase{120, 90}}) {
        frame->viewManager().set3DViewAngles(15, c.yAtPress, 0, true);
        const QPoint press = window->pictureRect().center();
        sendMouse(QEvent::MouseButtonPress, Qt::LeftButton, press);
        sendMouse(QEvent::MouseMove, Qt::LeftButton, press + QPoint(45, 0));
        sendMouse(QEvent::MouseMove, Qt::LeftButton, press + QPoint(90, 0));
        sendMouse(QEvent::MouseButtonRelease, Qt::LeftButton, press + QPoint(90, 0));
        // The X angle was 15 before the press and must be 0 after the drag, while Y keeps its
        // value.
        expectMainAngles(0, c.yAtPress, c.zAfter);
    }
}

} // namespace
