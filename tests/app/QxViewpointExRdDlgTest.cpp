// The control panel in pane 1 of the real main window: its wiring, its
// drawing area (frame, axis indicator, zoom rectangle) and its drags on the
// main view: the rotate drag, the zoom clicks and rectangle, the zoom and pan
// drags with the cursor wrap, the drawing-plane move and the remembered mode.

#include "app/dialogs/QxViewpointExRdDlg.h"
#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "geometry/QxCamera.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/main_frame_fixture.h"
#include "tests/app/startup_settings.h"
#include "tests/document/wqz_test_support.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"
#include "view/QxControlPanelRules.h"
#include "view/QxGLViewEngine.h"

#include <QAbstractButton>
#include <QCursor>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

class QxViewpointExRdDlgTest : public MainFrameFixture {
protected:
    void SetUp() override {
        createFrame();
        panel = qobject_cast<QxViewpointExRdDlg*>(frame->pane(1)->content());
        ASSERT_NE(panel, nullptr);
        // Near the left screen edge, so every drag of the tests stays on the
        // screen (a drag beyond its edges would move the real pointer).
        frame->pane(1)->move(0, 100);
        frame->pane(1)->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame->pane(1)));
        settle();
        panel->setMode(QxViewpointExRdDlg::rotateMode);
        frame->viewManager().eyeRotationMode = 0;
        main = frame->viewManager().getMainView();
        ASSERT_NE(main, nullptr);
        ASSERT_FALSE(main->camera().perspective);
        // The first rebuild (which fits the views) is behind us.
        main->redrawNow();
        settle();
        ASSERT_FALSE(document->isSceneChanged());
        // An empty document leaves the views without a range to pan.
        ASSERT_TRUE(main->engine->setViewRangeByBox(20, 20, 20, -20, -20, -20));
    }
    void TearDown() override {
        // The next panels start in the rotate mode again.
        if (panel != nullptr)
            panel->setMode(QxViewpointExRdDlg::rotateMode);
    }

    void panelMouse(QEvent::Type type, Qt::MouseButton button, QPoint at) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
        QMouseEvent event(type, QPointF(at), panel->mapToGlobal(QPointF(at)),
                          type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(panel, &event);
    }
    void panelDrag(Qt::MouseButton button, QPoint from, QPoint to) {
        panelMouse(QEvent::MouseButtonPress, button, from);
        panelMouse(QEvent::MouseMove, button, to);
        panelMouse(QEvent::MouseButtonRelease, button, to);
    }
    // The panel's pixels to the main view's: r.
    double panelScale() const {
        const Qx3DViewManager& manager = frame->viewManager();
        return QxControlPanelRules::panelScale({manager.width(), manager.height()},
                                               {panel->width(), panel->height()});
    }
    // The screen has room for a drag from the panel point by dx.
    void expectOnScreen(QPoint at) {
        const QRect screen = panel->screen()->geometry();
        const QPoint global = panel->mapToGlobal(at);
        ASSERT_GT(global.x(), screen.left() + 2);
        ASSERT_LT(global.x(), screen.right() - 2);
        ASSERT_GT(global.y(), screen.top() + 2);
        ASSERT_LT(global.y(), screen.bottom() - 2);
    }
    QPoint areaCentre() const { return panel->drawingArea().center(); }

    QxViewpointExRdDlg* panel = nullptr;
    Qx3DView* main = nullptr;
};

TEST_F(QxViewpointExRdDlgTest, LivesInPaneOneWiredToTheViewManager) {
    EXPECT_EQ(frame->pane(1)->widget(), panel);
    QxToolWindows& tools = frame->viewManager().toolWindows();
    EXPECT_EQ(tools.viewpoint, static_cast<QxViewpointWindow*>(panel));
    EXPECT_EQ(panel->viewManager(), &frame->viewManager());
    EXPECT_EQ(panel->windowTitle(), QString::fromUtf16(u"コントロールパネル"));
    EXPECT_FALSE(panel->windowIcon().isNull());
    EXPECT_TRUE(panel->isShown());

    struct ButtonCase {
        const char* id;
        const char16_t* tip;
        int mode;
    };
    const ButtonCase buttons[] = {{"1499", u"回転", 0},
                                  {"1484", u"拡大/縮小", 1},
                                  {"1485", u"拡大/縮小・移動", 2},
                                  {"1502", u"描画平面の移動", 3},
                                  {"1079", u"フィット", -1}};
    for (const ButtonCase& c : buttons) {
        SCOPED_TRACE(c.id);
        auto* button = panel->findChild<QAbstractButton*>(QString::fromLatin1(c.id));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolTip(), QString::fromUtf16(c.tip));
        EXPECT_FALSE(button->icon().isNull());
        if (c.mode < 0)
            continue;
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(panel->mode(), c.mode);
        EXPECT_TRUE(button->isChecked());
    }
    // The fit button fits every view: zoom 1 again.
    main->setZoomAndPan(2.5, 0.0, 0.0);
    QTest::mouseClick(panel->findChild<QAbstractButton*>(QStringLiteral("1079")), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(main->camera().expandRatio, 1.0);
    ASSERT_NE(panel->findChild<QWidget*>(QStringLiteral("1085")), nullptr);

    // A panel that goes leaves no dangling reference behind.
    delete panel;
    panel = nullptr;
    EXPECT_EQ(tools.viewpoint, nullptr);
    frame->viewManager().set3DViewAngles(0, 10, 20, true);
}

TEST_F(QxViewpointExRdDlgTest, IndicatorFollowsTheMainViewsAngles) {
    struct IndicatorCase {
        double a2, a3;
        QColor right;
        QColor up;
    };
    const QColor red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255);
    const IndicatorCase cases[] = {
        {-90, -90, red, green}, // top: X right, Y up
        {0, -90, red, blue},    // front: X right, Z up
        {0, 0, green, blue},    // Y right, Z up
    };
    for (const IndicatorCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a2 << ", " << c.a3);
        // The manager repaints the shown panel at once.
        frame->viewManager().set3DViewAngles(0, c.a2, c.a3, true);
        const QImage& picture = panel->areaPicture();
        ASSERT_FALSE(picture.isNull());
        const int cx = picture.width() / 2;
        const int cy = picture.height() / 2;
        const int length = std::min(picture.width(), picture.height()) / 3;
        EXPECT_EQ(picture.pixelColor(cx + length / 2, cy), c.right);
        EXPECT_EQ(picture.pixelColor(cx, cy - length / 2), c.up);
        // The letter of the right-hand axis, 10 pixels beyond its end.
        bool letter = false;
        for (int y = cy; y < cy + 12 && y < picture.height(); ++y)
            for (int x = cx + length + 10; x < cx + length + 20 && x < picture.width(); ++x)
                letter = letter || qGray(picture.pixel(x, y)) < 100;
        EXPECT_TRUE(letter);
    }
}

TEST_F(QxViewpointExRdDlgTest, RotateDragOverTheMainViewsWidthTurnsOnceRound) {
    frame->viewManager().set3DViewAngles(0, -30, 40, true);
    const int width = main->clientWidth();
    const QPoint press = areaCentre();
    expectOnScreen(press + QPoint(width, 0));
    panelMouse(QEvent::MouseButtonPress, Qt::LeftButton, press);
    panelMouse(QEvent::MouseMove, Qt::LeftButton, press + QPoint(width / 4, 0));
    EXPECT_NEAR(main->viewAngle3, 40.0 - 360.0 * (width / 4) / width, 1e-6);
    EXPECT_NEAR(main->viewAngle2, -30.0, 1e-6);
    panelMouse(QEvent::MouseMove, Qt::LeftButton, press + QPoint(width, 0));
    panelMouse(QEvent::MouseButtonRelease, Qt::LeftButton, press + QPoint(width, 0));
    // A whole turn: back where it started.
    EXPECT_NEAR(main->viewAngle3, 40.0, 1e-6);
    EXPECT_NEAR(main->viewAngle2, -30.0, 1e-6);
    EXPECT_NEAR(main->viewAngle1, 0.0, 1e-6);
    EXPECT_FALSE(panel->isDragging());
}

TEST_F(QxViewpointExRdDlgTest, ZoomModeClicksAndRectangle) {
    panel->setMode(QxViewpointExRdDlg::zoomMode);
    const double zoom = main->camera().expandRatio;
    const QPoint at = areaCentre();
    // A drag of one pixel is a click: x 1.5; a right click divides by 1.5.
    panelDrag(Qt::LeftButton, at, at + QPoint(1, 40));
    EXPECT_NEAR(main->camera().expandRatio, zoom * 1.5, 1e-9);
    panelDrag(Qt::RightButton, at, at);
    EXPECT_NEAR(main->camera().expandRatio, zoom, 1e-9);

    // The rectangle is drawn over the picture while dragging and goes with
    // the release, which zooms it to fill the main view.
    const QPoint corner = at + QPoint(30, 20);
    panelMouse(QEvent::MouseButtonPress, Qt::LeftButton, at - QPoint(10, 10));
    panelMouse(QEvent::MouseMove, Qt::LeftButton, corner);
    const QPoint onEdge = at + QPoint(10, -10);
    EXPECT_EQ(panel->grab().toImage().pixelColor(onEdge), QColor(Qt::white));
    panelMouse(QEvent::MouseButtonRelease, Qt::LeftButton, corner);
    EXPECT_NE(panel->grab().toImage().pixelColor(onEdge), QColor(Qt::white));
    const double r = panelScale();
    const double expected =
        std::min(main->clientWidth() / (40 * r), main->clientHeight() / (30 * r));
    EXPECT_NEAR(main->camera().expandRatio, zoom * expected, 1e-9);
}

TEST_F(QxViewpointExRdDlgTest, ZoomAndMoveDragsZoomAndPanTheMainView) {
    panel->setMode(QxViewpointExRdDlg::zoomMoveMode);
    const double zoom = main->camera().expandRatio;
    const QPoint at = areaCentre();
    const int half = panel->drawingArea().height() / 2;
    // Up by half the drawing area's height halves the zoom.
    panelDrag(Qt::LeftButton, at, at - QPoint(0, half));
    EXPECT_NEAR(main->camera().expandRatio, zoom * (1.0 - static_cast<double>(half) /
                                                              panel->drawingArea().height()),
                1e-9);

    // The right drag pans: the scene follows by the drag times r.
    const Qx3DPoint seen = main->camera().screenToWorld(100, 100);
    panelDrag(Qt::RightButton, at, at + QPoint(10, -6));
    double x = 0.0, y = 0.0;
    main->camera().worldToScreen(seen, x, y);
    const double r = panelScale();
    EXPECT_NEAR(x, 100 + std::trunc(10 * r), 1e-4);
    EXPECT_NEAR(y, 100 + std::trunc(-6 * r), 1e-4);
}

TEST_F(QxViewpointExRdDlgTest, PlaneModeMovesEveryViewsPlaneWithTheLeftButtonOnly) {
    panel->setMode(QxViewpointExRdDlg::planeMode);
    const Qx3DTriangle before = main->workingPlane;
    const QPoint at = areaCentre();
    panelDrag(Qt::LeftButton, at, at + QPoint(0, 10));
    const Qx3DPoint& p0 = before.getVertex0();
    const Qx3DPoint normal =
        Qx3DPoint::cross(before.getVertex1() - p0, before.getVertex2() - p0).normalized();
    const Qx3DPoint moved = main->drawingPlane.getVertex0() - p0;
    EXPECT_GT(moved.length(), 1e-6);
    // Along the plane's normal, the same for every view.
    EXPECT_NEAR(Qx3DPoint::cross(moved, normal).length(), 0.0, 1e-9);
    for (const auto& view : frame->viewManager().views()) {
        EXPECT_NEAR((view->drawingPlane.getVertex0() - main->drawingPlane.getVertex0()).length(),
                    0.0, 1e-12);
        EXPECT_NEAR((view->drawingPlane.getVertex2() - main->drawingPlane.getVertex2()).length(),
                    0.0, 1e-12);
    }

    // The right button leaves the planes as they are.
    const Qx3DPoint kept = main->drawingPlane.getVertex0();
    panelDrag(Qt::RightButton, at, at + QPoint(0, 30));
    EXPECT_NEAR((main->drawingPlane.getVertex0() - kept).length(), 0.0, 1e-12);
}

TEST_F(QxViewpointExRdDlgTest, ReopensInTheLastMode) {
    QTest::mouseClick(panel->findChild<QAbstractButton*>(QStringLiteral("1485")),
                      Qt::LeftButton);
    frame->pane(1)->hide();
    settle();
    frame->pane(1)->show();
    settle();
    EXPECT_EQ(panel->mode(), QxViewpointExRdDlg::zoomMoveMode);

    // A new panel starts in the mode the last one had when it went.
    delete panel;
    panel = nullptr;
    EXPECT_EQ(QxViewpointExRdDlg::lastPanelMode(), QxViewpointExRdDlg::zoomMoveMode);
    auto next = std::make_unique<QxViewpointExRdDlg>();
    EXPECT_EQ(next->mode(), QxViewpointExRdDlg::zoomMoveMode);
    EXPECT_TRUE(next->findChild<QAbstractButton*>(QStringLiteral("1485"))->isChecked());
    next->setMode(QxViewpointExRdDlg::rotateMode);
    next.reset();
    EXPECT_EQ(QxViewpointExRdDlg::lastPanelMode(), QxViewpointExRdDlg::rotateMode);
}

// Moves the real pointer: the cursor wraps at the screen's edge.
class QxViewpointExRdDlgExclusiveDisplayTest : public QxViewpointExRdDlgTest {};

TEST_F(QxViewpointExRdDlgExclusiveDisplayTest, PanPastTheScreenEdgeWrapsWithoutAJump) {
    panel->setMode(QxViewpointExRdDlg::zoomMoveMode);
    const QRect screen = panel->screen()->geometry();
    const QPoint origin = panel->mapToGlobal(QPoint(0, 0));
    const QPoint press = areaCentre();
    const double r = panelScale();
    const Qx3DPoint seen = main->camera().screenToWorld(100, 100);
    const auto panelPointAt = [&](int globalX) {
        return QPoint(globalX - origin.x(), press.y());
    };
    const auto followed = [&] {
        double x = 0.0, y = 0.0;
        main->camera().worldToScreen(seen, x, y);
        return x - 100;
    };

    panelMouse(QEvent::MouseButtonPress, Qt::RightButton, press);
    // To 3 pixels from the left edge: no wrap yet.
    const QPoint beforeEdge = panelPointAt(screen.left() + 3);
    panelMouse(QEvent::MouseMove, Qt::RightButton, beforeEdge);
    EXPECT_EQ(panel->wrapCountX(), 0);
    EXPECT_NEAR(followed(), std::trunc((beforeEdge.x() - press.x()) * r), 1e-6);
    // Past the edge: the cursor jumps to the right edge, the drag goes on.
    panelMouse(QEvent::MouseMove, Qt::RightButton, panelPointAt(screen.left() + 1));
    EXPECT_EQ(panel->wrapCountX(), -1);
    EXPECT_EQ(QCursor::pos().x(), screen.left() + screen.width() - 3);
    const QPoint wrapped = panelPointAt(screen.left() + screen.width() - 8);
    panelMouse(QEvent::MouseMove, Qt::RightButton, wrapped);
    const int effective = wrapped.x() - screen.width();
    EXPECT_NEAR(followed(), std::trunc((effective - press.x()) * r), 1e-6);
    // 11 panel pixels further left than before the edge, not a screen away.
    EXPECT_EQ(effective, beforeEdge.x() - 11);
    panelMouse(QEvent::MouseButtonRelease, Qt::RightButton, wrapped);
    EXPECT_FALSE(panel->isDragging());
}

TEST(ControlPanelStartupTest, StartUpPutsThePanelIntoPaneOne) {
    WqzTestFolder folder;
    const endToEnd::StartupSettings settings(folder);
    {
        CMy3DViewApp app;
        ASSERT_TRUE(app.InitInstance({}));
        auto* panel = qobject_cast<QxViewpointExRdDlg*>(app.mainFrame->pane(1)->content());
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(app.viewManager->toolWindows().viewpoint,
                  static_cast<QxViewpointWindow*>(panel));
        EXPECT_EQ(panel->viewManager(), app.viewManager);
        // Shown, it draws the main view's direction.
        app.mainFrame->pane(1)->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(app.mainFrame->pane(1)));
        QApplication::processEvents();
        app.viewManager->set3DViewAngles(0, -90, -90, true);
        const QImage& picture = panel->areaPicture();
        ASSERT_FALSE(picture.isNull());
        const int length = std::min(picture.width(), picture.height()) / 3;
        EXPECT_EQ(picture.pixelColor(picture.width() / 2 + length / 2, picture.height() / 2),
                  QColor(255, 0, 0));
        app.ExitInstance();
    }
}

} // namespace
