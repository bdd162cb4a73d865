#pragma once
// The render window's core, without Qt: the colour image and the per-pixel
// records of the last render, the render state that the controller, the
// render procedure and its workers share, the controller thread with the
// render lock and the pause gate, the synchronous renders, the progress
// timer's texts and the end message, and the image size with the window's
// geometry. The settings live in the view manager's QxRenderSettings; the
// window works on them by reference. It reaches its window on screen through
// QxRenderWndUi and the editing views through QxRenderViewSource.
//
// Threads: the user-interface thread runs every on* handler and the start
// functions; one controller thread per render runs renderThreadProc and the
// render procedure (render); the procedure's workers read the scene and
// write disjoint pixels, holding imageWriteLock() shared while they do.

#include "document/QxRenderSettings.h"
#include "geometry/Qx3DSegment.h"
#include "geometry/QxImageBuffer.h"
#include "render/engine/QxRenderState.h"
#include "render/engine/QxPixelInfo.h"
#include "render/window/QxRenderImageLayout.h"
#include "render/window/QxRenderRect.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <span>
#include <string>
#include <thread>

class CMy3DViewDoc;
class QxCamera;
class QxPointerSet;
class QxRenderViewSource;
class QxRenderWndUi;

enum class QxImageSizeResult {
    Changed,
    // A zero side or the current size: nothing happens.
    Unchanged,
    // A negative side or one above QxRenderWnd::kMaxImageSide: refused, the
    // old image stays.
    OutOfRange,
    // The buffers could not be had: refused, the old image stays.
    OutOfMemory,
    // A render runs (its workers write the buffers): refused.
    Busy,
};

class QxRenderWnd : public QxRenderState {
public:
    static constexpr int kMaxImageSide = 8000;
    static constexpr int kCreatedImageSide = 10;
    static constexpr int kStartUpImageWidth = 640;
    static constexpr int kStartUpImageHeight = 480;
    static constexpr int kProgressTimerMilliseconds = 2000;

    // Makes the 10 × 10 image and its records and stores that size in the
    // settings. document and views may be null (no scene, no views).
    QxRenderWnd(QxRenderSettings& settings, CMy3DViewDoc* document, QxRenderViewSource* views);
    // Stops a render still running and joins its controller. The main frame
    // refuses to close during a render, so none runs here in the program.
    ~QxRenderWnd() override;
    QxRenderWnd(const QxRenderWnd&) = delete;
    QxRenderWnd& operator=(const QxRenderWnd&) = delete;

    // The window on screen; null detaches it (then nothing is shown and
    // user-interface tasks run on the calling thread).
    void setUi(QxRenderWndUi* ui) noexcept { ui_ = ui; }
    QxRenderWndUi* getUi() const noexcept { return ui_; }
    QxRenderSettings& settings() noexcept { return settings_; }
    const QxRenderSettings& settings() const noexcept { return settings_; }
    CMy3DViewDoc* getDocument() const noexcept { return document_; }
    QxRenderViewSource* getViewSource() const noexcept { return views_; }
    // Wall-clock seconds; tests put their own clock in.
    void setClock(std::function<std::int64_t()> clock);
    std::int64_t now() const;
    // What the controller runs under the render lock: render() unless a test
    // puts a stand-in in.
    void setRenderProcedure(std::function<void(QxRenderWnd&)> procedure);
    // Buffers of more bytes than this are refused as if they could not be
    // allocated (the colour image, its display copy and the records).
    void setBufferByteLimit(std::size_t bytes) noexcept { bufferByteLimit_ = bytes; }

    // ---- image and records
    // The size of the buffers (the settings' imageWidth and imageHeight
    // follow every effective setImageSize).
    int imageWidth() const noexcept { return colorImage_.width(); }
    int imageHeight() const noexcept { return colorImage_.height(); }
    QxImageBuffer& colorImage() noexcept { return colorImage_; }
    const QxImageBuffer& colorImage() const noexcept { return colorImage_; }
    // In the colour image's storage order: pixel (x, y), y counted from the
    // top, is record (imageHeight − 1 − y) · imageWidth + x.
    std::span<QxPixelInfo> pixelInfos() noexcept;
    std::span<const QxPixelInfo> pixelInfos() const noexcept;
    QxPixelInfo& pixelInfo(int x, int yFromTop) noexcept;

    // A new black image and zeroed records of width × height, the window's
    // frame fitted to it and the image view laid out again; an open end pane
    // is closed (posted when postRelayout is true). Zero sides and the
    // current size change nothing, keepViewAspect included.
    QxImageSizeResult setImageSize(int width, int height, bool keepViewAspect, bool postRelayout);
    // A step that may be taken back (a document's open) holds the image: the
    // buffers the next effective setImageSize replaces are kept aside with
    // their size, so that taking the step back swaps them in again without
    // allocating (restoreHeldImage: the image, records, settings' size and
    // view back as they were; the window's frame follows when it can). A
    // second hold while one is kept changes nothing; releaseHeldImage frees
    // what is kept and ends the hold.
    void holdImage() noexcept;
    void restoreHeldImage() noexcept;
    void releaseHeldImage() noexcept;
    // Start-up: 640 × 480 without keeping the view's aspect, then the window
    // centred on its screen.
    void placeAtStartUp();
    // Command 32966: the colour image filled black, the window repainted.
    void clearImage();

    // The view's state (zoom, scroll, drag); its image size follows the
    // window's.
    QxRenderImageLayout& imageLayout() noexcept { return layout_; }
    const QxRenderImageLayout& imageLayout() const noexcept { return layout_; }

    // The copy of the colour image that the image view paints. Workers hold
    // imageWriteLock() shared while they write a task's pixels; the
    // user-interface thread takes it exclusively to refresh the copy (at
    // every timer step and at the end of a render).
    std::shared_mutex& imageWriteLock() noexcept { return imageWriteLock_; }
    void refreshDisplayImage();
    const QxImageBuffer& displayImage() const noexcept { return displayImage_; }

    // ---- starting renders (user-interface thread)
    // Command 32869: the whole image, asynchronously.
    void startRender();
    // The image view's region drag: rect asynchronously; an empty rect starts
    // nothing (false).
    bool startPartialRender(const QxRenderRect& rect);
    // Renders the whole image from the main view's camera and returns when
    // done, handling events meanwhile; true unless a stop was requested. A
    // call while a render runs waits for that render first.
    bool renderSync();
    // Renders width × height for the animation output and the walkthrough
    // recording, showing outputName in the main frame's title while it is
    // minimised; destination gets the image also after a stop (then false).
    bool renderToImage(const std::u16string& outputName, QxImageBuffer& destination, int width,
                       int height);
    // Controllers not yet joined (each is joined on the user-interface thread
    // right after it ends).
    int runningControllers() const;

    // The render procedure: renders renderRect of the image with the current
    // settings on the controller thread, holding the render lock.
    void render();

    // ---- the controller thread
    // One render: the start message, the render lock, the procedure, the end
    // message; ends a modal loop when modal. `finished` is set at the end.
    void renderThreadProc(bool modal, std::shared_ptr<std::atomic<bool>> finished);

    // ---- handlers on the user-interface thread
    // Message 1524: start time, progress pane shown, main frame and menus
    // disabled, auto-save timer stopped.
    void onRenderStart();
    // Message 1525: progress pane hidden or end pane shown, everything enabled
    // again, the end message unless stopped, auto-save timer restored.
    void onRenderEnd();
    // Message 1526: the end pane closed.
    void onRelayout();
    // Closes the end pane when it is shown, posted or at once.
    void requestRelayout(bool post);
    // Timer 1.
    void onProgressTimer();
    // The window's close request: during a render the render stops and the
    // window hides when it has ended; otherwise it hides at once.
    void onClose();
    // The render window minimised or restored during a render.
    void onWindowMinimized();
    void onWindowRestored();
    // The progress pane's buttons.
    void onPauseButton();
    void onStopButton();
    // The progress bar, and the main frame's title while it is minimised.
    void setProgress(int percent);

    // ---- called by the render procedure (any thread)
    void startProgressTimer();
    void stopProgressTimer();
    // The whole image view is repainted from a fresh copy.
    void invalidateImageView();

    // ---- QxRenderState
    bool isStopRequested() const override { return stopRequested.load(std::memory_order_relaxed); }
    // Stop: the stop flag set and the pause gate opened (paused stays set).
    void requestStop() override;
    // The stop, and `message` said when the render has ended.
    void stopForShortage(const char16_t* message) override;
    // Blocks while the render is paused (returns at once after a stop).
    void passPauseGate() override;
    void setPrePass(bool running) override;
    // Text 1129, from any thread.
    void setProgressText(const std::u16string& text) override;

    // ---- utilities
    // Max and min corners of every visible figure and of every metaball
    // figure, visible or not; false when the box is empty or undefined.
    bool getSceneBounds(double max[3], double min[3]) const;
    // Every background-plug-in binding deleted, the list emptied (document
    // reset).
    void clearBackgroundEffects();

    // ---- render state
    // From the controller's lock request to the end of the procedure.
    std::atomic<bool> rendering{false};
    std::atomic<bool> stopRequested{false};
    // Held by the pause button (user-interface thread only).
    bool paused = false;
    std::atomic<bool> hideWhenDone{false};
    bool mainFrameMinimized = false;
    bool mainFrameWasMaximized = false;
    std::u16string savedMainFrameTitle;
    // Shown in the main frame's title while it is minimised ("%s%d%%").
    std::u16string outputName;
    // The save dialog's starting type.
    std::u16string defaultFileExtension = u".png";
    // Seconds; elapsed = now − pausedTotal − startTime.
    std::atomic<std::int64_t> startTime{0};
    std::atomic<std::int64_t> pausedTotal{0};
    std::atomic<std::int64_t> pauseStart{0};
    // Set on the user-interface thread before a controller starts.
    QxRenderRect renderRect;
    // bottom − top, doubled with a second anti-aliasing pass.
    std::atomic<int> rowCount{0};
    std::atomic<std::int64_t> pixelsDone{0};
    std::atomic<std::int64_t> nextPixelMark{0};
    std::atomic<bool> prePass{false};
    std::atomic<float> nextPrePassFraction{0.0f};
    // The row the image view draws its marker at.
    std::atomic<int> lastFinishedRow{0};

    // --- render procedure state ---
    // The view lines through the viewport's corners (0, 0), (w, 0), (0, h),
    // (w, h) of the last render's camera.
    Qx3DSegment cornerRays[4];
    double inverseViewportWidth = 0.0;
    double inverseViewportHeight = 0.0;
    // The camera of the current render (null outside a render).
    const QxCamera* cameraUsed = nullptr;
    // The seed of the render's random numbers: the time, unless a test fixes
    // it here.
    std::optional<std::uint32_t> fixedRenderSeed;

private:
    // Runs task on the user-interface thread (inline without a window).
    void runOnUi(const std::function<void()>& task);
    void postToUi(std::function<void()> task);
    void launchController(bool modal, std::shared_ptr<std::atomic<bool>> finished);
    void joinController(std::thread::id id);
    // The steps shared by the asynchronous starts: window on screen, title
    // saved, flags cleared, controller started.
    void startAsync(int firstRow);
    // The modal loop until every controller has been joined.
    void waitForControllers();
    bool allocateBuffers(int width, int height);
    void openPauseGate();
    // The controller could not be started: the render is refused as if
    // stopped at once, with `message`.
    void refuseRender(const std::u16string& message, const std::shared_ptr<std::atomic<bool>>& finished);
    // A controller whose end could not be posted (no memory for the message):
    // its end handler runs and it is joined here instead.
    void finishUnpostedEnd();

    QxRenderSettings& settings_;
    CMy3DViewDoc* document_ = nullptr;
    QxRenderViewSource* views_ = nullptr;
    QxRenderWndUi* ui_ = nullptr;
    std::function<std::int64_t()> clock_;
    std::function<void(QxRenderWnd&)> procedure_;
    std::size_t bufferByteLimit_ = static_cast<std::size_t>(-1);

    QxImageBuffer colorImage_;
    std::unique_ptr<QxPixelInfo[]> pixelInfos_;
    QxImageBuffer displayImage_;
    // What holdImage keeps of the image it found.
    struct HeldImage {
        bool holding = false;
        // The buffers below were replaced and are kept.
        bool kept = false;
        QxImageBuffer color;
        QxImageBuffer display;
        std::unique_ptr<QxPixelInfo[]> records;
        bool keepViewAspect = false;
    } held_;
    std::shared_mutex imageWriteLock_;
    QxRenderImageLayout layout_;

    // One render at a time.
    std::mutex renderLock_;
    // The pause gate: closed while paused, opened by resume and by stop.
    std::mutex pauseMutex_;
    std::condition_variable pauseOpened_;
    bool gateClosed_ = false;

    bool autoSaveWasRunning_ = false;
    // What ended the last render early (no memory, no thread), said by
    // onRenderEnd; written by the controller before it posts the end.
    std::atomic<const char16_t*> failureMessage_{nullptr};
    // The controller whose end could not be posted, until the user-interface
    // thread has run its end.
    std::atomic<bool> endUnposted_{false};
    std::atomic<std::thread::id> unpostedController_{};
    mutable std::mutex controllersMutex_;
    std::list<std::thread> controllers_;
};
