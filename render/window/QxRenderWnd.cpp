/*
 * Runs renders on controller threads and brings their start, progress and end onto the
 * user-interface thread. A start sets renderRect and launches renderThreadProc, which runs
 * onRenderStart, takes the render lock, calls the render procedure and posts one task that runs
 * onRenderEnd and joins the thread. The colour image, its display copy and the pixel records are
 * replaced together under imageWriteLock_. An end that cannot be posted is flagged in endUnposted_
 * and finished by a later user-interface step. Without a ui_ the whole sequence runs on the
 * calling thread.
 */
#include "render/window/QxRenderWnd.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxResourceShortage.h"
#include "figures/core/QxModelFigure.h"
#include "geometry/QxMemoryBudget.h"
#include "geometry/QxPointerSet.h"
#include "render/window/QxRenderProgressText.h"
#include "render/window/QxRenderWindowGeometry.h"
#include "render/window/QxRenderWndUi.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <new>
#include <system_error>
#include <utility>

namespace {

std::int64_t renderWndWallClock() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The digits and the minus sign are ASCII, so widening them one by one gives valid UTF-16.
std::u16string renderWndNumber(int value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

}  // namespace

QxRenderWnd::QxRenderWnd(QxRenderSettings& settings, CMy3DViewDoc* document,
                         QxRenderViewSource* views)
    : settings_(settings), document_(document), views_(views), clock_(renderWndWallClock),
      procedure_([](QxRenderWnd& window) { window.render(); }) {
    // The settings take the side only after the buffers exist, so a failed construction leaves
    // them unchanged.
    if (!allocateBuffers(kCreatedImageSide, kCreatedImageSide))
        throw std::bad_alloc();
    settings_.imageWidth = kCreatedImageSide;
    settings_.imageHeight = kCreatedImageSide;
    layout_.setImageSize(kCreatedImageSide, kCreatedImageSide);
}

QxRenderWnd::~QxRenderWnd() {
    // Stopping also opens the pause gate; a paused render would otherwise never end and the joins
    // below would wait forever.
    requestStop();
    std::list<std::thread> remaining;
    {
        // The list is emptied under the lock but joined outside it, because runningControllers and
        // joinController take the same mutex.
        std::lock_guard lock(controllersMutex_);
        remaining.swap(controllers_);
    }
    for (std::thread& controller : remaining) {
        if (controller.joinable())
            controller.join();
    }
}

void QxRenderWnd::setClock(std::function<std::int64_t()> clock) {
    clock_ = clock ? std::move(clock) : std::function<std::int64_t()>(renderWndWallClock);
}

std::int64_t QxRenderWnd::now() const { return clock_(); }

void QxRenderWnd::setRenderProcedure(std::function<void(QxRenderWnd&)> procedure) {
    if (procedure)
        procedure_ = std::move(procedure);
    else
        procedure_ = [](QxRenderWnd& window) { window.render(); };
}

// ---- image and records

std::span<QxPixelInfo> QxRenderWnd::pixelInfos() noexcept {
    return {pixelInfos_.get(),
            static_cast<std::size_t>(imageWidth()) * static_cast<std::size_t>(imageHeight())};
}

std::span<const QxPixelInfo> QxRenderWnd::pixelInfos() const noexcept {
    return {pixelInfos_.get(),
            static_cast<std::size_t>(imageWidth()) * static_cast<std::size_t>(imageHeight())};
}

QxPixelInfo& QxRenderWnd::pixelInfo(int x, int yFromTop) noexcept {
    // The records are stored bottom row first. In a 400 x 300 image, x 5 in the top row is record
    // 299 * 400 + 5 = 119605. Nothing is checked here: both coordinates must lie inside the image.
    const std::size_t row = static_cast<std::size_t>(imageHeight() - 1 - yFromTop);
    return pixelInfos_[row * static_cast<std::size_t>(imageWidth()) + static_cast<std::size_t>(x)];
}

// Builds the new buffers aside and moves them in as the last step, so a false return leaves the
// present image, records and size in place.
bool QxRenderWnd::allocateBuffers(int width, int height) {
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    const int stride = QxImageBuffer::bytesPerRow(width);
    // A negative stride has to be refused before the cast to size_t, which would turn it into a
    // huge number.
    if (stride < 0)
        return false;
    const std::size_t imageBytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
    const std::size_t recordBytes = pixels * sizeof(QxPixelInfo);
    // The image counts twice, for colour and display. The first test guards the second: with a
    // limit of 1000 and 600 image bytes, 1000 - 1200 would wrap around to a huge allowance.
    if (imageBytes > bufferByteLimit_ / 2 || recordBytes > bufferByteLimit_ - 2 * imageBytes)
        return false;
    // Estimated against what the process may still take before any of it is
    // allocated (under a cgroup limit the kernel would end the process).
    if (!QxMemoryBudget::fits(2 * std::uint64_t{imageBytes} + recordBytes))
        return false;
    try {
        QxImageBuffer image;
        QxImageBuffer display;
        if (!image.create(width, height) || !display.create(width, height))
            return false;
        std::unique_ptr<QxPixelInfo[]> records(new (std::nothrow) QxPixelInfo[pixels]());
        if (!records)
            return false;
        std::unique_lock lock(imageWriteLock_);
        // Only the first replacement after holdImage is put aside. Held at 400 x 300 and resized
        // to 800 x 600 and then 1024 x 768, the 400 x 300 buffers stay and the 800 x 600 ones are
        // freed. keepViewAspect still has its old value here, since setImageSize writes it after
        // this call.
        if (held_.holding && !held_.kept) {
            held_.color = std::move(colorImage_);
            held_.display = std::move(displayImage_);
            held_.records = std::move(pixelInfos_);
            held_.keepViewAspect = settings_.keepViewAspect;
            held_.kept = true;
        }
        colorImage_ = std::move(image);
        displayImage_ = std::move(display);
        pixelInfos_ = std::move(records);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

QxImageSizeResult QxRenderWnd::setImageSize(int width, int height, bool keepViewAspect,
                                            bool postRelayout) {
    // A zero side is answered like the present size, before the range test, so Unchanged does not
    // prove that the requested size was valid; renderToImage tests for that itself.
    if (width == 0 || height == 0 || (width == imageWidth() && height == imageHeight()))
        return QxImageSizeResult::Unchanged;
    if (width < 0 || height < 0 || width > kMaxImageSide || height > kMaxImageSide)
        return QxImageSizeResult::OutOfRange;
    // The workers of a running render write into the buffers.
    if (runningControllers() > 0)
        return QxImageSizeResult::Busy;
    // Settings and layout follow only once the buffers exist, so that they keep matching the image
    // when memory runs out.
    if (!allocateBuffers(width, height))
        return QxImageSizeResult::OutOfMemory;
    settings_.imageWidth = width;
    settings_.imageHeight = height;
    settings_.keepViewAspect = keepViewAspect;
    layout_.setImageSize(width, height);
    if (ui_) {
        ui_->setWindowFrame(renderWindowFrameForImage(width, height, ui_->windowMetrics()));
        ui_->relayoutImageView();
        requestRelayout(postRelayout);
    }
    return QxImageSizeResult::Changed;
}

void QxRenderWnd::holdImage() noexcept {
    // Costs no memory yet: the buffers are put aside when allocateBuffers next replaces them.
    held_.holding = true;
}

void QxRenderWnd::restoreHeldImage() noexcept {
    // No buffers were replaced since the hold, so there is nothing to swap back; whatever was
    // drawn into the image meanwhile stays.
    if (!held_.kept) {
        held_.holding = false;
        return;
    }
    {
        std::unique_lock lock(imageWriteLock_);
        // Swapping instead of moving puts the rejected buffers into held_, where releaseHeldImage
        // frees them after the lock is gone.
        std::swap(colorImage_, held_.color);
        std::swap(displayImage_, held_.display);
        std::swap(pixelInfos_, held_.records);
    }
    // Read after the swap, these are the restored image's own sides, and the settings and layout
    // are brought back in line with them.
    const int width = imageWidth();
    const int height = imageHeight();
    settings_.imageWidth = width;
    settings_.imageHeight = height;
    settings_.keepViewAspect = held_.keepViewAspect;
    layout_.setImageSize(width, height);
    // The buffers of the step taken back go now.
    releaseHeldImage();
    if (ui_) {
        // The function is noexcept, so an exception from the window that got out of it would end
        // the process.
        try {
            ui_->setWindowFrame(renderWindowFrameForImage(width, height, ui_->windowMetrics()));
            ui_->relayoutImageView();
            requestRelayout(false);
        } catch (...) {
            // The image and its records are back; the frame keeps its size
            // until the image is next resized.
        }
    }
}

void QxRenderWnd::releaseHeldImage() noexcept {
    // No render reads the kept buffers.
    held_.color = QxImageBuffer();
    held_.display = QxImageBuffer();
    held_.records.reset();
    held_.kept = false;
    held_.holding = false;
}

void QxRenderWnd::placeAtStartUp() {
    // The size comes first because centring works from the frame that the resize leaves behind.
    setImageSize(kStartUpImageWidth, kStartUpImageHeight, false, false);
    if (ui_)
        ui_->setWindowFrame(centreRenderWindow(ui_->windowMetrics()));
}

void QxRenderWnd::clearImage() {
    {
        // The lock ends with this block because refreshDisplayImage takes it again, and a second
        // lock by the same thread would hang.
        std::unique_lock lock(imageWriteLock_);
        colorImage_.clear();
    }
    refreshDisplayImage();
    if (ui_)
        ui_->repaintImageView(0, 0, 0, 0);
}

void QxRenderWnd::refreshDisplayImage() {
    std::unique_lock lock(imageWriteLock_);
    displayImage_ = colorImage_;
}

// ---- the way onto the user-interface thread

void QxRenderWnd::runOnUi(const std::function<void()>& task) {
    // Returns after the task has run, which lets the controller rely on the start handler's work;
    // postToUi does not wait when there is a window.
    if (ui_)
        ui_->runOnUiThreadAndWait(task);
    else
        task();
}

void QxRenderWnd::postToUi(std::function<void()> task) {
    if (ui_)
        ui_->postToUiThread(std::move(task));
    else
        task();
}

// ---- starting renders

int QxRenderWnd::runningControllers() const {
    std::lock_guard lock(controllersMutex_);
    // A controller counts until it is taken out of the list to be joined, so the number can stay
    // above zero after its render procedure has returned.
    return static_cast<int>(controllers_.size());
}

// When given, finished becomes true once the render has ended or its start was refused, so that a
// caller waiting on it is released either way.
void QxRenderWnd::launchController(bool modal, std::shared_ptr<std::atomic<bool>> finished) {
    if (!ui_) {
        // Without a window there is no event loop to return to: the render
        // runs on the calling thread.
        renderThreadProc(modal, std::move(finished));
        return;
    }
    // An earlier render's pending end is completed first; run later, it would reset the window and
    // title in the middle of the new render.
    finishUnpostedEnd();
    const char16_t* refused = nullptr;
    {
        std::lock_guard lock(controllersMutex_);
        try {
            controllers_.emplace_back(&QxRenderWnd::renderThreadProc, this, modal, finished);
        } catch (const std::system_error& error) {
            refused = isThreadShortage(error) ? threadShortageMessage : outOfMemoryMessage;
        } catch (const std::bad_alloc&) {
            refused = outOfMemoryMessage;
        }
    }
    // Reported after the lock is released, because user-interface code running while the message
    // is shown may need controllersMutex_ through runningControllers.
    if (refused != nullptr)
        refuseRender(refused, finished);
}

void QxRenderWnd::refuseRender(const std::u16string& message,
                               const std::shared_ptr<std::atomic<bool>>& finished) {
    // The refusal looks like a stopped render: renderSync returns false, and the flag together
    // with the wake-up ends its modal loop.
    stopRequested.store(true);
    if (finished)
        finished->store(true);
    if (ui_) {
        ui_->wakeModalLoop();
        ui_->showErrorMessage(message);
    }
}

void QxRenderWnd::finishUnpostedEnd() {
    // The exchange claims the end, so a nested call from a modal loop finds the flag cleared and
    // does not run the handler twice.
    if (!endUnposted_.exchange(false))
        return;
    // Joined first: the end handler may itself run out.
    joinController(unpostedController_.load());
    onRenderEnd();
}

// Moves the thread out of the list under the lock and waits for it outside. An id that is not in
// the list leaves an empty, non-joinable thread, and the call does nothing.
void QxRenderWnd::joinController(std::thread::id id) {
    std::thread controller;
    {
        std::lock_guard lock(controllersMutex_);
        for (auto it = controllers_.begin(); it != controllers_.end(); ++it) {
            if (it->get_id() == id) {
                controller = std::move(*it);
                controllers_.erase(it);
                break;
            }
        }
    }
    if (controller.joinable())
        controller.join();
}

// Waits in a modal loop instead of joining directly: the controllers need the user-interface
// thread for their start and end tasks, and a blocking join here would deadlock. The condition
// also finishes an unposted end, which would otherwise stay in the list and keep the loop going.
void QxRenderWnd::waitForControllers() {
    finishUnpostedEnd();
    if (ui_ && runningControllers() > 0)
        ui_->runModalLoop([this] {
            finishUnpostedEnd();
            return runningControllers() == 0;
        });
}

// Expects renderRect to be set already. The window is pushed back onto the screen before the
// controller starts.
void QxRenderWnd::startAsync(int firstRow) {
    stopRequested.store(false);
    if (ui_) {
        const QxRenderWindowMetrics metrics = ui_->windowMetrics();
        const QxWindowRect onScreen = pushRenderWindowOnScreen(metrics);
        if (!(onScreen == metrics.frame))
            ui_->setWindowFrame(onScreen);
        // setProgress overwrites the main frame's title while that frame is minimized; onRenderEnd
        // puts this copy back.
        savedMainFrameTitle = ui_->mainFrameTitle();
    }
    lastFinishedRow.store(firstRow);
    mainFrameMinimized = false;
    launchController(false, nullptr);
}

void QxRenderWnd::startRender() {
    finishUnpostedEnd();
    // The command is disabled while rendering; a second click before the
    // start message has run finds the controller already there.
    if (runningControllers() > 0)
        return;
    renderRect = {0, 0, imageWidth(), imageHeight()};
    layout_.endPartialMode();
    startAsync(0);
}

// Ends partial mode even when it then refuses. In a 400 x 300 image, left -10, top 50, right 500,
// bottom 200 is clipped to 0, 50, 400, 200 and starts at row 50; a rectangle wholly outside
// becomes empty and gives false.
bool QxRenderWnd::startPartialRender(const QxRenderRect& rect) {
    layout_.endPartialMode();
    QxRenderRect clipped = rect;
    clipped.left = std::max(clipped.left, 0);
    clipped.top = std::max(clipped.top, 0);
    clipped.right = std::min(clipped.right, imageWidth());
    clipped.bottom = std::min(clipped.bottom, imageHeight());
    if (clipped.isEmpty() || runningControllers() > 0)
        return false;
    renderRect = clipped;
    startAsync(clipped.top);
    return true;
}

bool QxRenderWnd::renderSync() {
    renderRect = {0, 0, imageWidth(), imageHeight()};
    layout_.endPartialMode();
    // The tool bar and the camera source come back also when a step of the
    // render runs out and leaves here by its exception.
    struct Restore {
        QxRenderWnd& window;
        int cameraSource;
        ~Restore() {
            if (window.ui_)
                window.ui_->setToolBarEnabled(true);
            window.settings_.cameraSource = cameraSource;
        }
    } restore{*this, settings_.cameraSource};
    if (ui_)
        ui_->setToolBarEnabled(false);
    // Must follow the construction of restore, which has copied the caller's value and writes it
    // back on leaving.
    settings_.cameraSource = 0;
    if (ui_)
        savedMainFrameTitle = ui_->mainFrameTitle();
    lastFinishedRow.store(0);
    mainFrameMinimized = false;
    // Shared ownership keeps the flag alive for the end task even if an exception leaves this
    // function before that task has run.
    auto finished = std::make_shared<std::atomic<bool>>(false);
    launchController(true, finished);
    if (ui_) {
        ui_->runModalLoop([finished] { return finished->load(); });
        // The flag is also set when the end could not be posted; that end is then run here, before
        // the caller reads the image.
        finishUnpostedEnd();
    }
    return !stopRequested.load();
}

bool QxRenderWnd::renderToImage(const std::u16string& name, QxImageBuffer& destination, int width,
                                int height) {
    // A render still running owns the buffers that the new size replaces.
    waitForControllers();
    const QxImageSizeResult sized = setImageSize(width, height, false, false);
    if (sized != QxImageSizeResult::Changed && sized != QxImageSizeResult::Unchanged)
        return false;
    // Catches the zero sides that setImageSize reported as Unchanged.
    if (width <= 0 || height <= 0)
        return false;
    // setProgress puts this name in front of the percentage in the main frame's title, so it is
    // set only for the length of the render.
    outputName = name;
    const bool result = renderSync();
    outputName.clear();
    std::shared_lock lock(imageWriteLock_);
    // Copied for a stopped render too: false can come with a partly drawn image, while the early
    // returns above leave destination untouched.
    destination = colorImage_;
    return result;
}

// ---- the controller thread

void QxRenderWnd::renderThreadProc(bool modal, std::shared_ptr<std::atomic<bool>> finished) {
    try {
        runOnUi([this] { onRenderStart(); });
        hideWhenDone.store(false);
        rendering.store(true);
        // One procedure runs at a time; further controllers queue here. The lock is released at
        // the end of the try block, before the end task is posted.
        std::unique_lock lock(renderLock_);
        failureMessage_.store(nullptr);
        if (modal && ui_) {
            runOnUi([this] {
                ui_->setMainFrameEnabled(false);
                // Disabling the main frame disables its child windows too.
                ui_->setRenderWindowEnabled(true);
            });
        }
        procedure_(*this);
    } catch (...) {
        // A render that cannot go on (or cannot even reach the window to
        // start) ends as a stopped render, saying why when the machine ran
        // out.
        if (const char16_t* shortage = resourceShortageMessage(std::current_exception())) {
            const char16_t* none = nullptr;
            // The exchange succeeds only while no message is set, so a shortage already recorded
            // by stopForShortage is the one shown.
            failureMessage_.compare_exchange_strong(none, shortage);
        }
        requestStop();
    }
    rendering.store(false);
    // Taken and cleared in one step, then carried in the task by value, so a close request applies
    // to this render and not to the next.
    const bool hide = hideWhenDone.exchange(false);
    // The end task runs on another thread and needs this id to find the controller in the list.
    const std::thread::id self = std::this_thread::get_id();
    try {
        // One message for the whole end, so that the end runs whole or, when
        // even that cannot be posted, on the next user-interface step.
        postToUi([this, hide, modal, finished, self] {
            // What the end handler throws (it may run out itself) goes on to
            // the event loop's boundary once the controller is joined and a
            // waiting render has been told.
            std::exception_ptr failure;
            try {
                onRenderEnd();
                if (hide && ui_)
                    ui_->hideRenderWindow();
                if (modal && ui_)
                    ui_->setMainFrameEnabled(true);
            } catch (...) {
                failure = std::current_exception();
            }
            // Set on the user-interface thread, after the end message has run.
            if (finished)
                finished->store(true);
            if (ui_) {
                // The join comes after the end handler, so other controllers and
                // waitForControllers still count this one while its end is running. The thread has
                // little left to do but wake the loop, so the wait is short.
                joinController(self);
                ui_->wakeModalLoop();
            }
            if (failure)
                std::rethrow_exception(failure);
        });
    } catch (const std::bad_alloc&) {
        // Without a window no later user-interface step could finish the end, so the exception
        // goes to the caller.
        if (!ui_)
            throw;
        // The id is stored before the flag, so that finishUnpostedEnd, on seeing the flag, joins
        // the right thread.
        unpostedController_.store(self);
        endUnposted_.store(true);
        if (finished)
            finished->store(true);
    }
    if (ui_)
        ui_->wakeModalLoop();
}

// ---- handlers on the user-interface thread

void QxRenderWnd::onRenderStart() {
    startTime.store(now());
    pausedTotal.store(0);
    paused = false;
    // A gate still closed from an earlier pause would block the new render at its first
    // passPauseGate.
    openPauseGate();
    pixelsDone.store(0);
    prePass.store(false);
    nextPrePassFraction.store(0.0f);
    if (!ui_)
        return;
    ui_->setStatusText(u"");
    ui_->showProgressPane(true);
    ui_->setMainFrameEnabled(false);
    if (ui_->isMainFrameMinimized()) {
        // A minimized main frame stays minimized and the render window is not brought up; progress
        // then appears in the main frame's title.
        mainFrameMinimized = true;
    } else {
        ui_->showRenderWindow();
        mainFrameMinimized = false;
    }
    ui_->setRenderMenusEnabled(false);
    // A render waiting behind another finds the timer stopped already and
    // keeps what the first remembered.
    if (ui_->isAutoSaveTimerRunning()) {
        autoSaveWasRunning_ = true;
        ui_->stopAutoSaveTimer();
    }
}

void QxRenderWnd::onRenderEnd() {
    if (!ui_)
        return;
    const bool stopped = stopRequested.load();
    // Taking the message out clears it, so it is shown once and not again by the next render's
    // end.
    const char16_t* failure = failureMessage_.exchange(nullptr);
    // The window is usable again first: what follows may itself run out.
    ui_->setRenderMenusEnabled(true);
    ui_->setMainFrameEnabled(true);
    ui_->stopProgressTimer();
    if (stopped)
        ui_->showProgressPane(false);
    else
        ui_->showEndMessagePane();
    ui_->setRenderMenusEnabled(true);
    ui_->setPauseButtonText(u"一時停止");
    refreshDisplayImage();
    ui_->repaintImageView(0, 0, 0, 0);
    ui_->setMainFrameEnabled(true);
    ui_->setMainFrameTitle(savedMainFrameTitle);
    ui_->setStatusText(u"");
    // Paused time does not count: a start at 100, an end at 190 and 30 paused give 60 seconds.
    if (!stopped)
        ui_->setEndMessage(renderEndMessage(now() - pausedTotal.load() - startTime.load()));
    // Only the last of the renders queued on the lock restarts the timer.
    if (autoSaveWasRunning_ && runningControllers() <= 1) {
        autoSaveWasRunning_ = false;
        ui_->startAutoSaveTimer();
    }
    if (failure != nullptr)
        ui_->showErrorMessage(failure);
}

void QxRenderWnd::onRelayout() {
    // Tested again although requestRelayout did so, because a posted call can arrive after the
    // pane has closed.
    if (ui_ && ui_->isEndMessagePaneVisible())
        ui_->closeEndMessagePane();
}

void QxRenderWnd::requestRelayout(bool post) {
    if (!ui_ || !ui_->isEndMessagePaneVisible())
        return;
    if (post)
        postToUi([this] { onRelayout(); });
    else
        onRelayout();
}

void QxRenderWnd::onProgressTimer() {
    if (!ui_)
        return;
    finishUnpostedEnd();
    const std::int64_t elapsed = now() - pausedTotal.load() - startTime.load();
    if (prePass.load()) {
        // No step means that the next mark has not been reached and the window is left alone.
        // Otherwise the new mark is stored, so that later ticks stay quiet until the progress
        // passes it.
        const auto step = renderPrePassProgressStep(prePassDone.load(), prePassTotal.load(),
                                                    nextPrePassFraction.load());
        if (!step)
            return;
        nextPrePassFraction.store(step->nextFraction);
        setProgress(step->percent);
        ui_->setTimeText(renderElapsedText(elapsed));
        return;
    }
    const auto step = renderPixelProgressStep(pixelsDone.load(), nextPixelMark.load(),
                                              renderRect.width(), rowCount.load());
    if (!step)
        return;
    nextPixelMark.store(step->nextPixelMark);
    ui_->setProgressText(step->rowText);
    ui_->setTimeText(renderElapsedText(elapsed));
    setProgress(step->percent);
    refreshDisplayImage();
    // Only the rendered area is repainted, which spares the rest of the view during a partial
    // render.
    const QxRenderRect area = layout_.imageRectToClient(renderRect);
    if (!area.isEmpty())
        ui_->repaintImageView(area.left, area.top, area.right, area.bottom);
}

void QxRenderWnd::onClose() {
    // Both tests are needed: a controller may be waiting for the render lock before rendering is
    // set, and a render without a window has no controller in the list.
    if (rendering.load() || runningControllers() > 0) {
        hideWhenDone.store(true);
        requestStop();
        if (ui_)
            ui_->setStatusText(u"終了中...");
        return;
    }
    if (ui_)
        ui_->hideRenderWindow();
}

void QxRenderWnd::onWindowMinimized() {
    if (!ui_ || !rendering.load())
        return;
    // Must be read before minimizing, which would lose it; onWindowRestored needs it to bring the
    // frame back in the same state.
    mainFrameWasMaximized = ui_->isMainFrameMaximized();
    ui_->minimizeMainFrame();
    mainFrameMinimized = true;
}

void QxRenderWnd::onWindowRestored() {
    if (!ui_ || !rendering.load())
        return;
    ui_->restoreMainFrame(mainFrameWasMaximized);
    // The render is still running, so the main frame must not take input even though it is visible
    // again.
    ui_->setMainFrameEnabled(false);
    ui_->setRenderWindowEnabled(true);
    mainFrameMinimized = false;
    ui_->setMainFrameTitle(savedMainFrameTitle);
}

void QxRenderWnd::onPauseButton() {
    if (!paused) {
        if (ui_)
            ui_->setPauseButtonText(u"再開");
        {
            std::lock_guard lock(pauseMutex_);
            gateClosed_ = true;
        }
        pauseStart.store(now());
        paused = true;
        return;
    }
    if (ui_)
        ui_->setPauseButtonText(u"一時停止");
    bool wasClosed = false;
    {
        std::lock_guard lock(pauseMutex_);
        // False when a stop opened the gate during the pause. The interval is then not added to
        // pausedTotal; a normal pause from 120 to 150 adds 30.
        wasClosed = gateClosed_;
        gateClosed_ = false;
    }
    // After a stop the gate is open already: the flag alone is cleared.
    if (wasClosed) {
        pauseOpened_.notify_all();
        pausedTotal.fetch_add(now() - pauseStart.load());
    }
    paused = false;
}

void QxRenderWnd::onStopButton() {
    requestStop();
    if (ui_)
        ui_->setStatusText(u"終了中...");
}

void QxRenderWnd::setProgress(int percent) {
    if (!ui_)
        return;
    ui_->setProgress(percent);
    // With outputName "a" and 42 percent the title reads "a42%"; an empty name leaves just the
    // percentage.
    if (mainFrameMinimized)
        ui_->setMainFrameTitle(outputName + renderWndNumber(percent) + u"%");
}

// ---- called by the render procedure

void QxRenderWnd::startProgressTimer() {
    // The render procedure may call this from its controller thread, while the timer belongs to
    // the user-interface thread.
    if (ui_)
        ui_->postToUiThread([this] { ui_->startProgressTimer(); });
}

void QxRenderWnd::stopProgressTimer() {
    if (ui_)
        ui_->postToUiThread([this] { ui_->stopProgressTimer(); });
}

void QxRenderWnd::invalidateImageView() {
    if (ui_) {
        ui_->postToUiThread([this] {
            refreshDisplayImage();
            ui_->repaintImageView(0, 0, 0, 0);
        });
    }
}

// ---- QxRenderState

void QxRenderWnd::openPauseGate() {
    {
        // Changing the flag under the mutex keeps a thread that has just tested it in
        // passPauseGate from missing the notification.
        std::lock_guard lock(pauseMutex_);
        gateClosed_ = false;
    }
    pauseOpened_.notify_all();
}

void QxRenderWnd::requestStop() {
    // The flag is set before the gate opens, so a render woken from a pause already sees the stop.
    stopRequested.store(true);
    openPauseGate();
}

// The first shortage wins when several workers fail. The pointer is stored, not the text, so the
// message must live until onRenderEnd shows it.
void QxRenderWnd::stopForShortage(const char16_t* message) {
    const char16_t* none = nullptr;
    failureMessage_.compare_exchange_strong(none, message);
    requestStop();
}

void QxRenderWnd::passPauseGate() {
    std::unique_lock lock(pauseMutex_);
    // A stop lets the caller through even if the gate is closed again, so pausing cannot hold up a
    // stopping render.
    pauseOpened_.wait(lock, [this] { return !gateClosed_ || stopRequested.load(); });
}

void QxRenderWnd::setPrePass(bool running) {
    // Reset before the flag is raised, so that a timer tick seeing the pre-pass does not compare
    // against the previous one's mark.
    if (running)
        nextPrePassFraction.store(0.0f);
    prePass.store(running);
}

void QxRenderWnd::setProgressText(const std::u16string& text) {
    // The text is captured by value because the task can run after the caller's string is gone.
    if (ui_)
        ui_->postToUiThread([this, text] { ui_->setProgressText(text); });
}

// ---- utilities

bool QxRenderWnd::getSceneBounds(double max[3], double min[3]) const {
    for (int k = 0; k < 3; ++k) {
        // The bounds start inverted, so the first box replaces both ends. If no figure counts they
        // stay that way, and the closing test returns false with max below min.
        max[k] = -9999999999.0;
        min[k] = 9999999999.0;
    }
    if (!document_)
        return false;
    for (const QxModelFigure* figure : document_->getFigureList()) {
        if (!figure)
            continue;
        // The metaball kinds count hidden too: their field is rendered
        // whatever the element's own visibility.
        switch (figure->getType()) {
        case 6: case 7: case 8: case 10: case 11: case 14: case 18: case 19: case 23:
            break;
        default:
            if (!figure->isVisible())
                continue;
        }
        double box[6];
        // The first three values are the box's upper corner, the last three its lower one. Figures
        // spanning 0 to 10 and -5 to 3 in x give max 10 and min -5.
        figure->getBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);
        for (int k = 0; k < 3; ++k) {
            if (box[k] > max[k])
                max[k] = box[k];
            if (box[k + 3] < min[k])
                min[k] = box[k + 3];
        }
    }
    return min[0] <= max[0] && min[1] <= max[1] && min[2] <= max[2];
}

void QxRenderWnd::clearBackgroundEffects() { settings_.backgroundPlugins.clear(); }
