// The render window's controller: the start and end messages, the render
// lock, the pause gate, stop and close, the synchronous renders and the
// timer's texts. Each render runs a stand-in procedure on a real controller
// thread; the test thread plays the user-interface thread and pumps the fake
// window's queue. Threads meet on latches, never on a clock.

#include "render/window/QxRenderWnd.h"
#include "tests/render/render_window_fakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <new>
#include <vector>

namespace {

// A one-shot signal between the controller and the test thread.
class ControllerTestLatch {
public:
    // The flag is set under the mutex, so a waiter that has just found it false cannot go to sleep
    // after the notification and miss it.
    void open() {
        {
            std::lock_guard lock(mutex);
            opened = true;
        }
        condition.notify_all();
    }
    // Returns at once when the latch was opened earlier; nothing closes it again, so one latch
    // serves for one event per test.
    void wait() {
        std::unique_lock lock(mutex);
        condition.wait(lock, [this] { return opened; });
    }
    // Lets the test thread poll from a pump's condition, where a blocking wait would keep the
    // queue from being run.
    bool isOpen() {
        std::lock_guard lock(mutex);
        return opened;
    }

private:
    std::mutex mutex;
    std::condition_variable condition;
    bool opened = false;
};

// Tests that start a controller pump until it has joined before they return, because the procedure
// uses the fixture's latches and often the test's own locals by reference.
class QxRenderWndControllerTest : public ::testing::Test {
protected:
    // The window keeps working with settings, views and ui, so these are declared before it and
    // destroyed after it.
    QxRenderWndControllerTest() : window(settings, nullptr, &views) {
        window.setUi(&ui);
        // Time moves only when a test assigns clock, which makes the seconds in the texts exact.
        window.setClock([this] { return clock.load(); });
    }

    // The procedure tells the test it runs, then waits for the test's go.
    void useHeldProcedure(std::function<void(QxRenderWnd&)> afterRelease = {}) {
        // afterRelease is captured by value because the procedure runs on the controller thread
        // after useHeldProcedure has returned.
        window.setRenderProcedure([this, afterRelease](QxRenderWnd& w) {
            // The latch opens before the wake. In the other order the pump could look at a closed
            // latch, use up the wake and sleep on with nothing left to rouse it.
            entered.open();
            ui.wakeModalLoop();
            release.wait();
            // An empty std::function would throw when called, and the default argument is empty.
            if (afterRelease)
                afterRelease(w);
        });
    }
    // Pumps instead of waiting on the latch: a controller inside runOnUiThreadAndWait gets on only
    // when this thread runs its task, so a plain wait here could block both threads.
    void pumpUntilEntered() {
        ui.pumpUntil([this] { return entered.isOpen(); });
    }
    void pumpUntilJoined() {
        ui.pumpUntil([this] { return window.runningControllers() == 0; });
    }

    // Atomic because the test thread moves the time while a controller may be reading it.
    std::atomic<std::int64_t> clock{1000};
    QxRenderSettings settings;
    FakeRenderWndUi ui;
    FakeRenderViewSource views;
    QxRenderWnd window;
    ControllerTestLatch entered;
    ControllerTestLatch release;
};

TEST_F(QxRenderWndControllerTest, RenderStartLocksTheMainFrameAndTheEndGivesItBack) {
    ui.autoSaveRunning = true;
    ui.title = u"scene.kme";
    useHeldProcedure();
    window.startRender();
    pumpUntilEntered();

    EXPECT_TRUE(ui.progressPaneVisible);
    EXPECT_FALSE(ui.renderMenusEnabled);
    EXPECT_FALSE(ui.mainFrameEnabled);
    EXPECT_FALSE(ui.commandsEnabled);
    EXPECT_TRUE(ui.renderWindowVisible);
    EXPECT_FALSE(ui.autoSaveRunning);
    EXPECT_TRUE(window.rendering.load());
    // A window that was given no size has a 10 × 10 image, and a full render covers all of it.
    EXPECT_EQ(window.renderRect, (QxRenderRect{0, 0, 10, 10}));

    // Moved while the procedure is held, so the start was taken at 1000 and the end is read at
    // 1042: 42 seconds.
    clock = 1042;
    release.open();
    pumpUntilJoined();

    EXPECT_FALSE(window.rendering.load());
    EXPECT_FALSE(ui.progressPaneVisible);
    EXPECT_TRUE(ui.endPaneVisible);
    EXPECT_EQ(ui.endMessage, u"レンダリング終了：42秒");
    EXPECT_TRUE(ui.renderMenusEnabled);
    EXPECT_TRUE(ui.mainFrameEnabled);
    EXPECT_TRUE(ui.commandsEnabled);
    EXPECT_EQ(ui.title, u"scene.kme");
    EXPECT_TRUE(ui.autoSaveRunning);
    // The timer is started again because it ran before the render; the count also shows that this
    // happened just once.
    EXPECT_EQ(ui.autoSaveStarts, 1);
    EXPECT_EQ(ui.pauseButtonText, u"一時停止");
}

TEST_F(QxRenderWndControllerTest, AutoSaveStaysOffWhenItWasNotRunning) {
    window.setRenderProcedure([](QxRenderWnd&) {});
    window.startRender();
    pumpUntilJoined();
    EXPECT_FALSE(ui.autoSaveRunning);
    // The count catches a timer that was started and stopped again, which the flag alone would not
    // show.
    EXPECT_EQ(ui.autoSaveStarts, 0);
}

// The render lasts from 1000 to 1075 and is paused from 1010 to 1070, so 75 − 60 = 15 seconds are
// reported.
TEST_F(QxRenderWndControllerTest, PausedTimeIsLeftOutOfTheEndMessage) {
    useHeldProcedure([](QxRenderWnd& w) { w.passPauseGate(); });
    window.startRender();
    pumpUntilEntered();

    clock = 1010;
    window.onPauseButton();
    EXPECT_EQ(ui.pauseButtonText, u"再開");
    EXPECT_TRUE(window.paused);
    clock = 1070;
    window.onPauseButton();
    EXPECT_EQ(ui.pauseButtonText, u"一時停止");
    EXPECT_FALSE(window.paused);
    EXPECT_EQ(window.pausedTotal.load(), 60);

    clock = 1075;
    // The pause is over by now, so the procedure passes the gate without being held.
    release.open();
    pumpUntilJoined();
    EXPECT_EQ(ui.endMessage, u"レンダリング終了：15秒");
}

TEST_F(QxRenderWndControllerTest, PauseGateHoldsWorkersUntilResume) {
    ControllerTestLatch atGate;
    std::atomic<bool> resumed{false};
    std::atomic<bool> passedAfterResume{false};
    useHeldProcedure([&](QxRenderWnd& w) {
        // The worker stands for a render thread of the procedure. It is joined before the
        // procedure ends, so its references to the test's locals stay valid.
        std::thread worker([&] {
            atGate.open();
            w.passPauseGate();
            // Sampled right after the gate: a gate that let the worker through during the pause
            // could leave false here.
            passedAfterResume = resumed.load();
        });
        worker.join();
    });
    window.startRender();
    pumpUntilEntered();
    // The pause comes before the release, so the gate is already closed when the worker is
    // created.
    window.onPauseButton();
    release.open();
    // The latch shows only that the worker is about to enter the gate. Whether it is inside yet
    // does not matter, since the gate stays closed until the second press.
    atGate.wait();
    // Must come before the press that opens the gate, or the worker could pass and still read
    // false.
    resumed = true;
    window.onPauseButton();
    pumpUntilJoined();
    EXPECT_TRUE(passedAfterResume.load());
}

TEST_F(QxRenderWndControllerTest, StopWhilePausedEndsWithoutEndMessage) {
    std::atomic<bool> sawStop{false};
    useHeldProcedure([&](QxRenderWnd& w) {
        w.passPauseGate();
        // Reached only because the stop lets the paused procedure through the gate; no resume is
        // needed for that.
        sawStop = w.isStopRequested();
    });
    window.startRender();
    pumpUntilEntered();
    clock = 1010;
    window.onPauseButton();
    release.open();
    window.onStopButton();
    EXPECT_EQ(ui.statusText, u"終了中...");
    // A stop opens the gate but leaves the paused flag, so the button still has a pause to take
    // back.
    EXPECT_TRUE(window.paused);

    // The gate is open already: resuming now only clears the flag.
    clock = 1100;
    window.onPauseButton();
    EXPECT_FALSE(window.paused);
    // The clock went from 1010 to 1100, yet these 90 seconds are not added, unlike the 60 of a
    // resume without a stop.
    EXPECT_EQ(window.pausedTotal.load(), 0);

    pumpUntilJoined();
    EXPECT_TRUE(sawStop.load());
    EXPECT_EQ(ui.endPaneShown, 0);
    EXPECT_TRUE(ui.endMessage.empty());
    EXPECT_FALSE(ui.progressPaneVisible);
    EXPECT_EQ(ui.pauseButtonText, u"一時停止");
    EXPECT_EQ(ui.statusText, u"");
    EXPECT_TRUE(ui.mainFrameEnabled);
}

// During a render a close acts as a stop request, and the window is hidden only once the
// controller has ended.
TEST_F(QxRenderWndControllerTest, CloseDuringRenderStopsAndHidesTheWindowAfter) {
    useHeldProcedure();
    window.startRender();
    pumpUntilEntered();
    ASSERT_TRUE(ui.renderWindowVisible);

    window.onClose();
    EXPECT_TRUE(window.isStopRequested());
    // Still visible because the held procedure has not returned.
    EXPECT_TRUE(ui.renderWindowVisible);
    EXPECT_EQ(ui.statusText, u"終了中...");

    release.open();
    pumpUntilJoined();
    EXPECT_FALSE(ui.renderWindowVisible);
    EXPECT_EQ(ui.endPaneShown, 0);

    // Without a render, closing hides at once.
    ui.renderWindowVisible = true;
    window.onClose();
    EXPECT_FALSE(ui.renderWindowVisible);
}

TEST_F(QxRenderWndControllerTest, MinimisingDuringRenderMovesThePercentageIntoTheMainTitle) {
    ui.title = u"scene.kme";
    ui.mainFrameMaximized = true;
    useHeldProcedure();
    // The trailing blank belongs to the name: the title is the name followed directly by the
    // percentage, here \"frame \" and \"42%\".
    window.outputName = u"frame ";
    window.startRender();
    pumpUntilEntered();

    window.onWindowMinimized();
    EXPECT_TRUE(ui.mainFrameMinimized);
    window.setProgress(42);
    EXPECT_EQ(ui.progress, 42);
    EXPECT_EQ(ui.title, u"frame 42%");

    // The main frame comes back maximized as it was before, and its old title replaces the
    // percentage. It stays disabled because the render is still running.
    window.onWindowRestored();
    EXPECT_FALSE(ui.mainFrameMinimized);
    EXPECT_TRUE(ui.mainFrameMaximized);
    EXPECT_FALSE(ui.mainFrameEnabled);
    EXPECT_TRUE(ui.renderWindowEnabled);
    EXPECT_EQ(ui.title, u"scene.kme");

    release.open();
    pumpUntilJoined();
}

// With the main frame minimized from the start the render window is not shown, and the title
// carries the progress. No output name is set, so it reads just \"7%\".
TEST_F(QxRenderWndControllerTest, MinimisedMainFrameAtStartTakesTheProgressInItsTitle) {
    ui.mainFrameMinimized = true;
    useHeldProcedure();
    window.startRender();
    pumpUntilEntered();
    EXPECT_TRUE(window.mainFrameMinimized);
    EXPECT_FALSE(ui.renderWindowVisible);
    window.setProgress(7);
    EXPECT_EQ(ui.title, u"7%");
    release.open();
    pumpUntilJoined();
}

TEST_F(QxRenderWndControllerTest, RenderSyncUsesTheMainCameraAndBlocksTheToolBar) {
    settings.cameraSource = 2;
    // Each of these four starts with the opposite of the expected value, so a procedure that never
    // ran would fail the test.
    int sourceDuringRender = -1;
    bool toolBarDuringRender = true;
    bool mainFrameDuringRender = true;
    bool renderWindowDuringRender = false;
    window.setRenderProcedure([&](QxRenderWnd& w) {
        sourceDuringRender = w.settings().cameraSource;
        toolBarDuringRender = ui.toolBarEnabled;
        mainFrameDuringRender = ui.mainFrameEnabled;
        renderWindowDuringRender = ui.renderWindowEnabled;
    });
    // Disabled beforehand, so that the value seen during the render proves the render enabled it.
    ui.renderWindowEnabled = false;
    EXPECT_TRUE(window.renderSync());
    EXPECT_EQ(sourceDuringRender, 0);
    EXPECT_FALSE(toolBarDuringRender);
    EXPECT_FALSE(mainFrameDuringRender);
    EXPECT_TRUE(renderWindowDuringRender);
    // The camera source 2 is replaced by 0 for the render alone and put back afterwards.
    EXPECT_EQ(settings.cameraSource, 2);
    EXPECT_TRUE(ui.toolBarEnabled);
    EXPECT_TRUE(ui.mainFrameEnabled);
    EXPECT_EQ(ui.endMessage, u"レンダリング終了：0秒");
    // renderSync waits inside a modal loop, which keeps running the controller's tasks on this
    // thread.
    EXPECT_EQ(ui.modalLoopsRun, 1);
    pumpUntilJoined();
}

// A stop makes the answer false but does not hold back the image: what was drawn up to then is
// copied.
TEST_F(QxRenderWndControllerTest, RenderToImageAfterAStopCopiesTheImageAndAnswersFalse) {
    window.setRenderProcedure([](QxRenderWnd& w) {
        // Writers of pixels take this lock shared, so they do not exclude one another, only a
        // holder that takes it exclusively.
        std::shared_lock lock(w.imageWriteLock());
        w.colorImage().setPixel(1, 2, 10, 20, 30);
        w.requestStop();
    });
    window.outputName = u"";
    QxImageBuffer destination;
    EXPECT_FALSE(window.renderToImage(u"walk", destination, 4, 3));
    ASSERT_EQ(destination.width(), 4);
    ASSERT_EQ(destination.height(), 3);
    std::uint8_t r = 0, g = 0, b = 0;
    ASSERT_TRUE(destination.getPixel(1, 2, r, g, b));
    EXPECT_EQ(r, 10);
    EXPECT_EQ(g, 20);
    EXPECT_EQ(b, 30);
    // The name \"walk\" counts for this one render; the previous name is back afterwards, while
    // the window's image keeps the new 4 × 3 size.
    EXPECT_TRUE(window.outputName.empty());
    EXPECT_EQ(window.imageWidth(), 4);
    EXPECT_EQ(ui.endPaneShown, 0);
    pumpUntilJoined();
}

// The longest side allowed is 8000, so 8001 is the first refused. A refusal starts no procedure
// and leaves both images as they were.
TEST_F(QxRenderWndControllerTest, RenderToImageRefusesSizesOutOfRange) {
    int renders = 0;
    window.setRenderProcedure([&](QxRenderWnd&) { ++renders; });
    QxImageBuffer destination;
    EXPECT_FALSE(window.renderToImage(u"", destination, 8001, 10));
    EXPECT_FALSE(window.renderToImage(u"", destination, 0, 10));
    EXPECT_EQ(renders, 0);
    EXPECT_TRUE(destination.isEmpty());
    EXPECT_EQ(window.imageWidth(), QxRenderWnd::kCreatedImageSide);
}

// The second renderSync is called from a task inside the first one's modal loop. Its controller
// must wait for the render lock until the first procedure has left, which gives the order 1, −1,
// 2, −2.
TEST_F(QxRenderWndControllerTest, SecondRenderSyncWaitsForTheFirst) {
    std::mutex orderMutex;
    std::vector<int> order;
    std::atomic<int> active{0};
    std::atomic<int> mostActive{0};
    std::atomic<int> calls{0};
    ControllerTestLatch secondStarted;
    bool secondResult = false;
    // Runs on the user-interface thread when a controller opens the progress pane; the second
    // opening belongs to the second render.
    ui.onProgressPaneShown = [&](int shows) {
        if (shows == 2)
            secondStarted.open();
    };
    window.setRenderProcedure([&](QxRenderWnd&) {
        const int call = ++calls;
        const int now = ++active;
        mostActive = std::max(mostActive.load(), now);
        {
            std::lock_guard lock(orderMutex);
            // A positive number marks entering the procedure and its negative marks leaving, so
            // overlapping renders would show as 1, 2 in a row.
            order.push_back(call);
        }
        if (call == 1) {
            // Posted, because the test thread is busy in the first modal loop and runs the call
            // from there. The first renderSync cannot return before this nested one has, so
            // secondResult is set by then.
            ui.postToUiThread([&] { secondResult = window.renderSync(); });
            // The second controller has shown its pane and goes for the lock.
            secondStarted.wait();
        }
        {
            std::lock_guard lock(orderMutex);
            order.push_back(-call);
        }
        --active;
    });
    EXPECT_TRUE(window.renderSync());
    pumpUntilJoined();
    EXPECT_TRUE(secondResult);
    EXPECT_EQ(mostActive.load(), 1);
    EXPECT_EQ(order, (std::vector<int>{1, -1, 2, -2}));
    EXPECT_EQ(ui.modalLoopsRun, 2);
}

// The exception does not leave the controller thread: the caller gets false, no end pane appears,
// and the main frame is usable again.
TEST_F(QxRenderWndControllerTest, ProcedureThatThrowsEndsAsAStoppedRender) {
    window.setRenderProcedure([](QxRenderWnd&) { throw std::bad_alloc(); });
    EXPECT_FALSE(window.renderSync());
    EXPECT_EQ(ui.endPaneShown, 0);
    EXPECT_TRUE(ui.mainFrameEnabled);
    EXPECT_FALSE(window.rendering.load());
    pumpUntilJoined();
}

TEST_F(QxRenderWndControllerTest, PartialRenderStartsAtItsTopRowAndRefusesEmptyRegions) {
    window.setRenderProcedure([](QxRenderWnd&) {});
    window.imageLayout().startPartialMode();
    // Left and right are both 5, so the region has no columns. The refusal starts no controller
    // and also leaves partial mode.
    EXPECT_FALSE(window.startPartialRender({5, 2, 5, 8}));
    EXPECT_EQ(window.runningControllers(), 0);
    EXPECT_EQ(window.imageLayout().partialMode, 0);

    EXPECT_TRUE(window.startPartialRender({2, 3, 7, 20}));
    // The bottom 20 is cut to the image height of 10; the other sides already lie inside.
    EXPECT_EQ(window.renderRect, (QxRenderRect{2, 3, 7, 10}));
    // The row counter starts at the region's top, not at 0, and the empty procedure leaves it
    // there.
    EXPECT_EQ(window.lastFinishedRow.load(), 3);
    pumpUntilJoined();
}

// The frame's right edge 1000 + 500 passes 1280 and its bottom 900 + 300 passes 1024, so it moves
// to 1280 − 500 = 780 and 1024 − 300 = 724 with its size kept.
TEST_F(QxRenderWndControllerTest, StartPushesTheWindowBackOntoTheScreen) {
    ui.metrics.frame = {1000, 900, 500, 300};
    window.setRenderProcedure([](QxRenderWnd&) {});
    window.startRender();
    pumpUntilJoined();
    EXPECT_EQ(ui.metrics.frame, (QxWindowRect{780, 724, 500, 300}));
}

// ---- the timer (no render needed: the state is set as a render leaves it)

TEST_F(QxRenderWndControllerTest, TimerShowsRowsAndPercentOfThePixelPasses) {
    ASSERT_EQ(window.setImageSize(100, 100, false, false), QxImageSizeResult::Changed);
    window.renderRect = {0, 0, 100, 100};
    window.rowCount = 200; // anti-aliasing precision 2: the second pass counts too
    // Below pixelsDone, so that the first tick has a step to show.
    window.nextPixelMark = 101;
    window.pixelsDone = 250;
    window.startTime = 1000;
    clock = 3725 + 1000;
    // Drops what the size change may have recorded, so the repaints counted below come from the
    // timer.
    ui.repaints.clear();

    window.onProgressTimer();
    // 250 pixels at 100 a row make 2 full rows. Of 200 × 100 = 20000 pixels they are 1.25 percent,
    // shown as 1, and the next mark is 400, where 2 percent begins.
    EXPECT_EQ(ui.progressText, u"2 / 200");
    EXPECT_EQ(ui.progress, 1);
    EXPECT_EQ(window.nextPixelMark.load(), 400);
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds, written without leading zeros.
    EXPECT_EQ(ui.timeText, u"1:2:5");
    EXPECT_FALSE(ui.repaints.empty());

    // Below the next mark nothing changes.
    window.pixelsDone = 399;
    ui.progressText.clear();
    window.onProgressTimer();
    EXPECT_TRUE(ui.progressText.empty());
}

// Neither a row length nor a total to divide by exists here, so the tick must leave the progress
// at the fake's initial −1.
TEST_F(QxRenderWndControllerTest, TimerGuardsARegionWithoutColumns) {
    window.renderRect = {5, 0, 5, 10};
    window.rowCount = 0;
    window.pixelsDone = 10;
    window.onProgressTimer();
    EXPECT_EQ(ui.progress, -1);
}

TEST_F(QxRenderWndControllerTest, TimerFollowsThePrePass) {
    window.setPrePass(true);
    window.startPrePassProgress(100);
    window.addPrePassDone(37);
    window.onProgressTimer();
    // 37 of 100 units are done, and the next step waits until more than 0.4 of the total is
    // reached.
    EXPECT_EQ(ui.progress, 37);
    EXPECT_FLOAT_EQ(window.nextPrePassFraction.load(), 0.4f);

    // 39 is not beyond 0.4 of the total: no step.
    window.addPrePassDone(2);
    // Set to a value no percentage has, so a write by the second tick would show.
    ui.progress = -1;
    window.onProgressTimer();
    EXPECT_EQ(ui.progress, -1);
}

TEST_F(QxRenderWndControllerTest, ProcedureSideCallsReachTheWindowThroughItsQueue) {
    window.setRenderProcedure([](QxRenderWnd& w) {
        w.startProgressTimer();
        w.setProgressText(u"前処理計算中...");
        w.stopProgressTimer();
        w.invalidateImageView();
    });
    window.startRender();
    pumpUntilJoined();
    // Opening the progress pane clears its text, so this one was set after the start work had run.
    EXPECT_EQ(ui.progressText, u"前処理計算中...");
    EXPECT_FALSE(ui.progressTimerRunning);
}

} // namespace
