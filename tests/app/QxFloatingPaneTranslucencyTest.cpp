// Translucent floating panes on the real main window. Xvfb has no
// compositing manager: the tests inject composition. Activation is sent as
// the window system's events here; the ExclusiveDisplayTest suite below
// activates the windows for real.

#include "app/QxFloatingPaneTranslucency.h"
#include "app/QxFramePaneTitleBar.h"
#include "app/QxSettingsSections.h"
#include "tests/app/main_frame_fixture.h"

#include <QFile>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// About 0.502. The tests compare it within 0.01, but demand exactly 1.0 for an opaque pane.
constexpr double translucent = 128.0 / 255.0;

class TranslucencyFixture : public MainFrameFixture {
protected:
    // Takes back the injected composition even when an ASSERT ended the test early, since the
    // destructor runs after every outcome.
    ~TranslucencyFixture() override { setCompositionAtStart(false); }

    // Needs createFrame() first, because the pane belongs to the frame. The pane is made floating
    // before it is shown so that it is exposed as a window of its own. The wait is checked with
    // EXPECT because ASSERT cannot be used in a function that returns a value.
    Qx3DViewFramePane& showFloating(int index) {
        Qx3DViewFramePane* pane = frame->pane(index);
        pane->setFloating(true);
        pane->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(pane));
        settle();
        return *pane;
    }

    // sendEvent delivers before it returns, so a test can read the opacity on the next line, and
    // the event may live on the stack.
    static void sendActivation(QWidget& window, bool active) {
        QEvent event(active ? QEvent::WindowActivate : QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(&window, &event);
    }

    static QxTranslucencyCaptionButton* toggleOf(const QDockWidget& pane) {
        return Qx3DViewFramePaneFrameWnd::of(&pane)->titleBar()->translucencyButton();
    }
};

class QxFloatingPaneTranslucencyTest : public TranslucencyFixture {};

// The option and its effect are separate: without composition the pane stays at 1.0 even when
// inactive, yet the option is still stored as true.
TEST_F(QxFloatingPaneTranslucencyTest, WithoutCompositionNoToggleAndNeverTranslucent) {
    setCompositionAtStart(false);
    createFrame();
    Qx3DViewFramePane& pane = showFloating(8);
    EXPECT_FALSE(toggleOf(pane)->isVisible());
    applyFloatingPaneTranslucency(true);
    sendActivation(pane, false);
    EXPECT_DOUBLE_EQ(pane.windowOpacity(), 1.0);
    EXPECT_TRUE(getApplicationOptions().transparentWindow);
}

TEST_F(QxFloatingPaneTranslucencyTest, ActivePaneIsOpaqueInactiveTranslucent) {
    setCompositionAtStart(true);
    createFrame();
    Qx3DViewFramePane& pane = showFloating(8);
    EXPECT_TRUE(toggleOf(pane)->isVisible());
    EXPECT_EQ(toggleOf(pane)->toolTip(), QStringLiteral("透過ウインドウ"));
    EXPECT_DOUBLE_EQ(pane.windowOpacity(), 1.0);

    // The pane has had no activation event from the test, so it counts as inactive and turns
    // translucent at once.
    setFloatingPaneTranslucency(true);
    EXPECT_NEAR(pane.windowOpacity(), translucent, 0.01);
    sendActivation(pane, true);
    EXPECT_DOUBLE_EQ(pane.windowOpacity(), 1.0);
    sendActivation(pane, false);
    EXPECT_NEAR(pane.windowOpacity(), translucent, 0.01);

    // The last event left the pane inactive, so only the option going off can make it opaque here.
    setFloatingPaneTranslucency(false);
    EXPECT_DOUBLE_EQ(pane.windowOpacity(), 1.0);
    // Docked, the pane has no toggle.
    pane.setFloating(false);
    settle();
    // isVisibleTo asks whether the button would show if the pane did, so the result doesn't depend
    // on the docked pane itself being visible.
    EXPECT_FALSE(toggleOf(pane)->isVisibleTo(&pane));
}

TEST_F(QxFloatingPaneTranslucencyTest, DisallowedPaneStaysOpaqueUntilAllowed) {
    setCompositionAtStart(true);
    createFrame();
    Qx3DViewFramePane& pane = showFloating(8);
    applyFloatingPaneTranslucency(true);
    // The pane's own permission outranks the option, which stays on throughout this test.
    setFloatingPaneTransparency(&pane, false);
    EXPECT_DOUBLE_EQ(pane.windowOpacity(), 1.0);
    // Neither a full activation cycle nor applying the option again may bring the translucency
    // back while the pane is disallowed.
    sendActivation(pane, true);
    sendActivation(pane, false);
    EXPECT_DOUBLE_EQ(pane.windowOpacity(), 1.0);
    applyFloatingPaneTranslucency(true);
    EXPECT_DOUBLE_EQ(pane.windowOpacity(), 1.0);
    // Allowed again while inactive: translucent at once.
    setFloatingPaneTransparency(&pane, true);
    EXPECT_NEAR(pane.windowOpacity(), translucent, 0.01);
}

TEST_F(QxFloatingPaneTranslucencyTest, ToggleSwitchesEveryPaneAndIsWrittenAtClose) {
    setCompositionAtStart(true);
    createFrame();
    Qx3DViewFramePane& first = showFloating(2);
    Qx3DViewFramePane& second = showFloating(8);
    // Both panes start inactive, since an active one would stay opaque and hide the effect of the
    // toggle.
    sendActivation(first, false);
    sendActivation(second, false);

    // One click changes the shared option, the opacity of both panes and the checked state of both
    // buttons. The second click comes from the other pane to show that either button controls them
    // all.
    toggleOf(second)->click();
    EXPECT_TRUE(getApplicationOptions().transparentWindow);
    for (const Qx3DViewFramePane* pane : {&first, &second}) {
        EXPECT_NEAR(pane->windowOpacity(), translucent, 0.01);
        EXPECT_TRUE(toggleOf(*pane)->isChecked());
    }
    toggleOf(first)->click();
    EXPECT_FALSE(getApplicationOptions().transparentWindow);
    for (const Qx3DViewFramePane* pane : {&first, &second}) {
        EXPECT_DOUBLE_EQ(pane->windowOpacity(), 1.0);
        EXPECT_FALSE(toggleOf(*pane)->isChecked());
    }

    // Turns the option on once more so that the file has a true to show. Closing the frame writes
    // the settings, so the file is read only after that.
    toggleOf(first)->click();
    ASSERT_TRUE(frame->close());
    QFile written(QString::fromStdString(settingsFilePath()));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("<TransparentWindow>true</TransparentWindow>"));
}

TEST_F(QxFloatingPaneTranslucencyTest, ContentLargerThanTheScreenEndsOnItsEdges) {
    createFrame();
    Qx3DViewFramePane& pane = showFloating(3);
    const QRect screen = pane.screen()->geometry();
    auto* content = new QWidget();
    // The geometry is set before setContent because the frame is placed from it. On a screen 1280
    // wide starting at 0 the content is 1580 wide, so with its right edge on the screen's edge the
    // frame starts at least 300 px left of the screen.
    content->setGeometry(100, 80, screen.width() + 300, screen.height() + 200);
    pane.setContent(content, true);
    settle();
    EXPECT_EQ(pane.frameGeometry().right(), screen.right());
    EXPECT_EQ(pane.frameGeometry().bottom(), screen.bottom());

    // A content that fits puts the frame's corner on its own.
    auto* small = new QWidget();
    small->setGeometry(120, 90, 200, 150);
    frame->pane(4)->setFloating(true);
    frame->pane(4)->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame->pane(4)));
    frame->pane(4)->setContent(small, true);
    settle();
    // The position applies to the outer frame, not the client area, while the content keeps its
    // 200 x 150, so the frame is larger by its title bar and borders.
    EXPECT_EQ(frame->pane(4)->frameGeometry().topLeft(), QPoint(120, 90));
    EXPECT_EQ(small->size(), QSize(200, 150));
}

class QxFloatingPaneTranslucencyExclusiveDisplayTest : public TranslucencyFixture {};

// Here the window system decides which window is active, so the test covers the path from real
// focus changes to the opacity that sendActivation skips.
TEST_F(QxFloatingPaneTranslucencyExclusiveDisplayTest, ActivatingPaneOrMainWindow) {
    setCompositionAtStart(true);
    createFrame();
    Qx3DViewFramePane& pane = showFloating(8);
    applyFloatingPaneTranslucency(true);

    pane.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&pane));
    EXPECT_DOUBLE_EQ(pane.windowOpacity(), 1.0);
    EXPECT_TRUE(Qx3DViewFramePaneFrameWnd::of(&pane)->titleBar()->isCaptionActive());

    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    // The pane hears of its deactivation through its own X focus event, which
    // can arrive after the main window's activation on a busy machine.
    QTRY_VERIFY_WITH_TIMEOUT(
        !Qx3DViewFramePaneFrameWnd::of(&pane)->titleBar()->isCaptionActive(), 10000);
    // The wait above covers only the caption state, so events are settled before the opacity is
    // read.
    settle();
    EXPECT_NEAR(pane.windowOpacity(), translucent, 0.01);
}

} // namespace
