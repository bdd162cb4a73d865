// The animation window shown again at start-up under a real window manager
// (openbox on the test's own display) stays above the main window when the
// main window is activated, as a click on its menu does.

#include "app/dialogs/QxFullAnimationDlg.h"
#include "tests/app/animation_startup_support.h"
#include "tests/app/window_manager_support.h"

#include <QAction>
#include <QApplication>
#include <QWindow>
#include <QEvent>
#include <QObject>

#include <gtest/gtest.h>

namespace {

using windowManager::activate;
using windowManager::stackingPosition;

class AnimationWindowRestartExclusiveDisplayTest : public animStartup::Fixture {};

// Counts the show events of the program's pane windows while alive.
class PaneShowCounter : public QObject {
public:
    PaneShowCounter() { qApp->installEventFilter(this); }
    ~PaneShowCounter() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->inherits("Qx3DViewFramePane"))
            ++shows;
        return false;
    }
    int shows = 0;
};

TEST_F(AnimationWindowRestartExclusiveDisplayTest, AStartWithNoPaneOpenShowsNoPaneWindow) {
    // A pane shown and hidden again at once is mapped and unmapped under the
    // window manager; one shown again right after can stay unmapped for good.
    PaneShowCounter counter;
    animStartup::ProgramRun run;
    ASSERT_TRUE(run.start());
    endToEnd::processEventsUntil([] { return false; }, 500);
    EXPECT_EQ(counter.shows, 0);
}

TEST_F(AnimationWindowRestartExclusiveDisplayTest, TheRestoredWindowStaysAboveTheMainWindow) {
    windowManager::Openbox manager;
    ASSERT_TRUE(manager.start()) << "openbox did not start";
    {
        // A run that ends with the window open.
        animStartup::ProgramRun run;
        ASSERT_TRUE(run.start());
        QAction* showPane = run.app.mainFrame->action(33664);
        ASSERT_NE(showPane, nullptr);
        run.app.mainFrame->updateCommandStates();
        showPane->trigger();
        QApplication::processEvents();
        auto* editor =
            dynamic_cast<QxFullAnimationDlg*>(run.app.viewManager->toolWindows().animation);
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(editor->isVisible());
    }
    animStartup::ProgramRun run;
    ASSERT_TRUE(run.start());
    auto* editor = dynamic_cast<QxFullAnimationDlg*>(run.app.viewManager->toolWindows().animation);
    ASSERT_NE(editor, nullptr);
    QWidget* window = editor->window();
    QWidget& frame = *run.app.mainFrame;
    const auto bothManaged = [&] {
        return endToEnd::processEventsUntil(
            [&] { return stackingPosition(*window) >= 0 && stackingPosition(frame) >= 0; });
    };
    ASSERT_TRUE(endToEnd::processEventsUntil([&] {
        return window->isVisible() && stackingPosition(frame) >= 0 &&
               stackingPosition(*window) > stackingPosition(frame);
    })) << "animation window visible " << window->isVisible() << ", at "
        << stackingPosition(*window) << ", main window at " << stackingPosition(frame)
        << ", openbox running " << manager.running() << "; "
        << windowManager::describeWindow(*window) << "; main "
        << windowManager::describeWindow(frame);
    // What the start-up still asks of the manager (windows mapped again,
    // focus handed on) is done before the test acts.
    endToEnd::processEventsUntil([] { return false; }, 1500);
    ASSERT_TRUE(bothManaged());
    ASSERT_NE(window, &frame);
    EXPECT_EQ(window->windowType(), Qt::Tool);
    EXPECT_EQ(window->windowHandle()->transientParent(), frame.windowHandle());

    ASSERT_TRUE(activate(frame));
    endToEnd::processEventsUntil(
        [&] { return stackingPosition(*window) < stackingPosition(frame); }, 2000);
    ASSERT_TRUE(bothManaged());
    EXPECT_GT(stackingPosition(*window), stackingPosition(frame))
        << "the animation window fell behind the main window";
}

} // namespace
