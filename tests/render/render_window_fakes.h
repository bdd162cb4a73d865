/*
 * Answers the render window's screen and view calls from plain fields that tests set beforehand
 * and read afterwards. Calls from other threads become tasks in a first-in, first-out queue, and a
 * blocking caller sleeps until its own task has ended. One mutex guards the queue, the wake flag
 * and the done flags; it is not held while a task or a pump's condition runs, so both may call
 * back into the fake. The recorded fields have no such lock, so another thread may read them only
 * while the user-interface thread is not changing them.
 */
#pragma once
// Stand-ins for the render window's screen side and for the editing views,
// so that the window's core runs headless. The fake window keeps a queue of
// user-interface tasks that the test thread (the "user-interface thread",
// the thread that made the fake) runs with pumpUntil or inside a modal
// loop; it records what the core asked of it.

#include "figures/core/QxFigureServices.h"
#include "geometry/Qx3DPoint.h"
#include "geometry/QxCamera.h"
#include "render/window/QxRenderViewSource.h"
#include "render/window/QxRenderWndUi.h"
#include "tests/support/fault_exemption.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Must be constructed on the thread that will pump, and must outlive every thread that may still
// queue a task or wait for one.
class FakeRenderWndUi : public QxRenderWndUi {
public:
    FakeRenderWndUi() : uiThread(std::this_thread::get_id()) {
        metrics.frame = {100, 100, 500, 500};
        metrics.viewClientWidth = 480;
        metrics.viewClientHeight = 400;
        metrics.screen = {0, 0, 1280, 1024};
        metrics.minimumWidth = 300;
    }

    // ---- the task queue
    void runOnUiThreadAndWait(const std::function<void()>& task) override {
        // Waiting for the queue on the thread that empties it would never end, so a call from
        // there, also from inside a task, runs at once.
        if (std::this_thread::get_id() == uiThread) {
            task();
            return;
        }
        // The queue's own memory; the task itself runs unexempted.
        const fault_injection::Exempt recording;
        // Shared between the waiting caller and the queued task, which each hold the flag; it is
        // read and written under the mutex.
        auto done = std::make_shared<bool>(false);
        {
            std::lock_guard lock(mutex);
            // The task can be captured by reference because the caller stays in this function
            // until the flag is set.
            tasks.push_back([&task, done, this] {
                // Released also when the task throws (as Qt's blocking call
                // is), the exception going on on this thread.
                struct Release {
                    FakeRenderWndUi* ui;
                    std::shared_ptr<bool> done;
                    ~Release() {
                        // Taking the lock here keeps the flag change from slipping in between a
                        // waiter's check and its sleep.
                        std::lock_guard inner(ui->mutex);
                        *done = true;
                        // Several threads may wait on this one condition, each for its own flag.
                        // Waking just one could pick a thread whose task has not run.
                        ui->ranCondition.notify_all();
                    }
                } release{this, done};
                task();
            });
        }
        wake.notify_all();
        std::unique_lock lock(mutex);
        // Does not sleep at all if the task was run between the push and this line.
        ranCondition.wait(lock, [&] { return *done; });
    }
    // Returns before the task has run, so whatever the task refers to must live until the queue
    // reaches it.
    void postToUiThread(std::function<void()> task) override {
        const fault_injection::Exempt recording;
        {
            std::lock_guard lock(mutex);
            tasks.push_back(std::move(task));
        }
        wake.notify_all();
    }
    void runModalLoop(const std::function<bool()>& finished) override {
        // Counted before the pump starts, so a loop opened from a task inside another loop is
        // counted too.
        ++modalLoopsRun;
        pumpUntil(finished);
    }
    // Needed when a condition changes without a task being queued. The flag remains set until a
    // pump takes it, so a wake sent before the pump sleeps is not lost.
    void wakeModalLoop() override {
        {
            std::lock_guard lock(mutex);
            woken = true;
        }
        wake.notify_all();
    }
    // Runs queued tasks on this thread until done() holds; waits for tasks
    // (or a wake) in between, never on a clock.
    void pumpUntil(const std::function<bool()>& done) {
        for (;;) {
            // Asked before each task and without the lock. When it already holds, the pump returns
            // and leaves the remaining tasks in the queue.
            if (done())
                return;
            std::function<void()> task;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return !tasks.empty() || woken; });
                // One wake buys one new look at the condition. Several wakes in a row may merge
                // into one, which is enough because the condition is read afresh.
                woken = false;
                if (tasks.empty())
                    continue;
                // Taken out under the lock but run after it is released: a task may queue another
                // or pump again, and this mutex cannot be locked twice by one thread.
                task = std::move(tasks.front());
                tasks.pop_front();
            }
            task();
        }
    }
    // Runs what is queued now, without waiting.
    void pumpPending() {
        // The queue is read anew on each round, so tasks queued by the tasks being run are run as
        // well.
        for (;;) {
            std::function<void()> task;
            {
                std::lock_guard lock(mutex);
                if (tasks.empty())
                    return;
                task = std::move(tasks.front());
                tasks.pop_front();
            }
            task();
        }
    }

    // ---- progress pane
    void showProgressPane(bool show) override {
        // Keeps the fake's own allocations out of the injected faults, so a test's fault hits the
        // code under test and not its recording; the other setters do the same.
        const fault_injection::Exempt recording;
        if (show) {
            ++progressPaneShows;
            // Called after the count is raised, so the first opening passes 1, but before the
            // pane's fields are reset, so the hook still sees their old values.
            if (onProgressPaneShown)
                onProgressPaneShown(progressPaneShows.load());
            // Opening the pane starts a new render's display: the end pane goes away and no text
            // of the previous render remains.
            endPaneVisible = false;
            progressText.clear();
            timeText.clear();
            progress = 0;
        }
        progressPaneVisible = show;
        // Counts calls, also those that ask for the state the pane already has.
        ++progressPaneChanges;
    }
    void setProgress(int percent) override { progress = percent; }
    void setProgressText(const std::u16string& text) override {
        const fault_injection::Exempt recording;
        progressText = text;
    }
    void setTimeText(const std::u16string& text) override {
        const fault_injection::Exempt recording;
        timeText = text;
    }
    void setPauseButtonText(const std::u16string& text) override {
        const fault_injection::Exempt recording;
        pauseButtonText = text;
    }

    // ---- end pane
    void showEndMessagePane() override {
        const fault_injection::Exempt recording;
        // The end pane takes the place of the progress pane, and the old message is cleared, so a
        // message read later was set after this opening.
        progressPaneVisible = false;
        endMessage.clear();
        endPaneVisible = true;
        ++endPaneShown;
    }
    void setEndMessage(const std::u16string& text) override {
        const fault_injection::Exempt recording;
        endMessage = text;
    }
    bool isEndMessagePaneVisible() const override { return endPaneVisible; }
    void closeEndMessagePane() override {
        endPaneVisible = false;
        ++endPaneClosed;
    }

    // ---- render window
    void setStatusText(const std::u16string& text) override {
        const fault_injection::Exempt recording;
        statusText = text;
    }
    void showErrorMessage(const std::u16string& text) override {
        const fault_injection::Exempt recording;
        errorMessages.push_back(text);
    }
    void setRenderMenusEnabled(bool enabled) override { renderMenusEnabled = enabled; }
    void setToolBarEnabled(bool enabled) override { toolBarEnabled = enabled; }
    // Showing the window also enables it, whatever setRenderWindowEnabled had left.
    void showRenderWindow() override {
        renderWindowVisible = true;
        renderWindowEnabled = true;
    }
    void hideRenderWindow() override { renderWindowVisible = false; }
    void setRenderWindowEnabled(bool enabled) override { renderWindowEnabled = enabled; }
    QxRenderWindowMetrics windowMetrics() const override { return metrics; }
    void setWindowFrame(const QxWindowRect& frame) override {
        // The client area follows the frame, as a real window's does.
        metrics.viewClientWidth += frame.width - metrics.frame.width;
        metrics.viewClientHeight += frame.height - metrics.frame.height;
        // Stored last because both differences need the old frame. From 500 × 500 to 661 × 581 the
        // client area grows from 480 × 400 to 641 × 481.
        metrics.frame = frame;
        ++framesSet;
    }
    void relayoutImageView() override { ++relayouts; }
    void repaintImageView(int left, int top, int right, int bottom) override {
        const fault_injection::Exempt recording;
        repaints.push_back({left, top, right, bottom});
    }

    // ---- main frame
    void setMainFrameEnabled(bool enabled) override {
        mainFrameEnabled = enabled;
        // Commands follow the main frame here, so a test that finds them disabled knows the frame
        // was disabled through this call.
        commandsEnabled = enabled;
    }
    bool isMainFrameMinimized() const override { return mainFrameMinimized; }
    bool isMainFrameMaximized() const override { return mainFrameMaximized; }
    // Leaves mainFrameMaximized alone, so the state from before minimizing can still be read.
    void minimizeMainFrame() override { mainFrameMinimized = true; }
    // Takes the maximized state from the caller, which has to have remembered it.
    void restoreMainFrame(bool maximized) override {
        mainFrameMinimized = false;
        mainFrameMaximized = maximized;
    }
    std::u16string mainFrameTitle() const override {
        const fault_injection::Exempt recording;
        return title;
    }
    void setMainFrameTitle(const std::u16string& text) override {
        const fault_injection::Exempt recording;
        title = text;
    }

    // ---- auto-save timer
    bool isAutoSaveTimerRunning() const override { return autoSaveRunning; }
    void stopAutoSaveTimer() override {
        autoSaveRunning = false;
        ++autoSaveStops;
    }
    void startAutoSaveTimer() override {
        autoSaveRunning = true;
        ++autoSaveStarts;
    }

    // ---- progress timer
    void startProgressTimer() override { progressTimerRunning = true; }
    void stopProgressTimer() override { progressTimerRunning = false; }

    // Never changes after construction, so other threads may compare against it without the lock.
    const std::thread::id uiThread;
    QxRenderWindowMetrics metrics;

    bool progressPaneVisible = false;
    int progressPaneChanges = 0;
    // Counted on the user-interface thread; the hook runs there too.
    std::atomic<int> progressPaneShows{0};
    std::function<void(int)> onProgressPaneShown;
    // Below the range of a percentage, so a test can tell that nothing was written; opening the
    // progress pane sets 0.
    int progress = -1;
    std::u16string progressText;
    std::u16string timeText;
    std::u16string pauseButtonText = u"一時停止";
    bool endPaneVisible = false;
    int endPaneShown = 0;
    int endPaneClosed = 0;
    std::u16string endMessage;
    std::u16string statusText;
    std::vector<std::u16string> errorMessages;
    bool renderMenusEnabled = true;
    bool toolBarEnabled = true;
    bool renderWindowVisible = false;
    bool renderWindowEnabled = true;
    int framesSet = 0;
    int relayouts = 0;
    struct Rect {
        int left, top, right, bottom;
    };
    std::vector<Rect> repaints;
    bool mainFrameEnabled = true;
    bool commandsEnabled = true;
    bool mainFrameMinimized = false;
    bool mainFrameMaximized = false;
    std::u16string title = u"KalvenModeller";
    bool autoSaveRunning = false;
    int autoSaveStops = 0;
    int autoSaveStarts = 0;
    bool progressTimerRunning = false;
    int modalLoopsRun = 0;

private:
    std::mutex mutex;
    // Wakes a pump, whereas ranCondition wakes the threads that wait for their own task to finish.
    std::condition_variable wake;
    std::condition_variable ranCondition;
    std::deque<std::function<void()>> tasks;
    bool woken = false;
};

// Views with real cameras: a main camera and `frames` camera-frame cameras.
class FakeRenderViewSource : public QxRenderViewSource {
public:
    // The cameras are created here once. Pointers handed out by cameraFrameCamera stay good as
    // long as a test does not resize the vector.
    explicit FakeRenderViewSource(int frames = 0) : frameCameras(static_cast<std::size_t>(frames)) {
        mainCameraValue.setViewportSize(640, 480);
        for (auto& camera : frameCameras)
            camera.setViewportSize(320, 240);
    }

    QxCamera* mainCamera() override { return &mainCameraValue; }
    int cameraFrameCount() const override { return static_cast<int>(frameCameras.size()); }
    QxCamera* cameraFrameCamera(int index) override {
        // Checked before the cast, which would turn a negative index into a huge one. With the
        // default of no frames every index gives null.
        if (index < 0 || index >= cameraFrameCount())
            return nullptr;
        return &frameCameras[static_cast<std::size_t>(index)];
    }
    void clientSize(int& width, int& height) const override {
        width = clientWidth;
        height = clientHeight;
    }
    // The plane is written even when no section is on, so callers must go by the answer and not by
    // the numbers.
    bool getSectionPlane(double plane[4]) const override {
        for (int i = 0; i < 4; ++i)
            plane[i] = sectionPlane[i];
        return sectionOn;
    }
    Qx3DPoint editLightDirection() const override { return lightDirection; }
    bool isBackgroundImageFitted() const override { return backgroundFitted; }
    bool isBackgroundImageInterpolated() const override { return backgroundInterpolated; }
    QxFigureViewServices* figureViews() override { return nullptr; }

    QxCamera mainCameraValue;
    std::vector<QxCamera> frameCameras;
    // Independent of the main camera's viewport, which starts with the same 640 × 480; changing
    // one leaves the other as it is.
    int clientWidth = 640;
    int clientHeight = 480;
    bool sectionOn = false;
    double sectionPlane[4] = {0.0, 0.0, 1.0, 0.0};
    Qx3DPoint lightDirection{0.0, 0.0, -1.0};
    bool backgroundFitted = false;
    bool backgroundInterpolated = false;
};
