#pragma once
// The OpenGL side of one editing view or mini camera window: a drawing thread of
// its own owns a compatibility-profile context on an off-screen surface and
// renders into a back framebuffer that survives presents; each present copies
// it into a front framebuffer, draws the rubber bands there in XOR and
// publishes the front buffer as the picture the owner window paints 1:1.
//
// Threads: the user-interface thread calls every public operation; the drawing
// thread draws frames and runs, as jobs the caller waits for, every operation
// that needs the context. Drawers call the QxGLEngine setters from inside a
// frame (or a job), on the drawing thread.
//
// Locking: an operation that changes what a frame reads (drawer lists, camera,
// textures) stops the running frame, takes the counted drawing lock, changes,
// unlocks; the owner then asks for a redraw.

#include "figures/core/QxGLEngine.h"
#include "view/QxGLPicture.h"
#include "view/QxViewDisplaySettings.h"

#include <QImage>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

class QxAxisIndicator;
class QxCamera;
class QxDrawer;
class QxImageBuffer;
class QxTexture;
class QxTextureImage;
class QxTriangleMeshFigure;
class QOffscreenSurface;
class QSurfaceFormat;
class QOpenGLContext;
class QWidget;

// Samples of the multisampled back buffer: min(4, GL_MAX_SAMPLES) when the
// driver offers multisampling, else -1. Probed once per process; call it on
// the user-interface thread.
int findMultisamplePixelFormat();

// The surface format of every editing view's context (and of the start-up
// probe): desktop OpenGL, compatibility profile, 24-bit depth, no stencil.
QSurfaceFormat engineSurfaceFormat();

class QxGLViewEngine : public QxGLEngine {
public:
    // The empty-view marker radius of the camera's view range.
    static constexpr double emptyViewRadius = -9999999999.0;

    // window (may be null) receives an update whenever a new picture is
    // published; it paints getPicture().
    explicit QxGLViewEngine(QWidget* window = nullptr);
    ~QxGLViewEngine() override;
    QxGLViewEngine(const QxGLViewEngine&) = delete;
    QxGLViewEngine& operator=(const QxGLViewEngine&) = delete;

    // --- context and drawing thread ---
    // pixelFormat: the sample count from findMultisamplePixelFormat, or -1 for
    // a single-sampled back buffer. False when no context could be created or
    // made current.
    bool initialise(bool onScreen, int pixelFormat = -1);
    // True when the last initialise failed because no thread could be
    // started for drawing (a shortage, not the system's OpenGL).
    bool wasShortOfThreads() const noexcept { return shortOfThreads; }
    // Ends the drawing thread for good; framebuffers and the context die on it.
    void destroyContext();
    bool hasContext() const noexcept { return contextCreated; }

    // Counted; the outermost lock waits for the running frame to end.
    void lockDrawing();
    void unlockDrawing();
    // Gives up the running frame at its next intermediate point and waits.
    void stopDrawing();
    // Waits for the running frame without stopping it.
    void waitFrameDone();
    // Wakes the drawing thread (ignored while locked); waits at most 100 ms for
    // the thread to accept, never for the frame.
    void requestRedraw();
    // A whole frame drawn and presented while the caller waits.
    void drawNow();
    void resize(int width, int height);
    void setProjection(int width, int height);
    // On the drawing thread with a frame drawn into the back buffer.
    void present(bool intermediate);

    bool isOnScreen() const noexcept { return onScreen; }
    bool isMultisampled() const noexcept { return multisampled; }
    int getSampleCount() const noexcept { return sampleCount; }
    int getOffscreenWidth() const noexcept { return offscreenWidth; }
    int getOffscreenHeight() const noexcept { return offscreenHeight; }
    int getLockCount() const noexcept { return lockCount.load(); }
    bool isFrameFinished() const noexcept { return frameFinished.load(); }
    bool isFrameAborted() const noexcept { return frameAborted.load(); }
    bool isIdle() const;
    // Frames (full or partial) the drawing thread has drawn to their end or
    // given up, skipped ones not counted.
    long getFrameCount() const noexcept { return frameCount.load(); }
    // Frames that threw (ran out of memory) and were given up; the next
    // request draws the whole view again.
    long getFailedFrameCount() const noexcept { return failedFrameCount.load(); }
    // Framebuffer size, 0 x 0 before initialise.
    int getFramebufferWidth() const noexcept { return framebufferWidth; }
    int getFramebufferHeight() const noexcept { return framebufferHeight; }
    // The last published picture (top row first); null before the first present.
    QImage getPicture() const { return picture->get(); }
    const std::shared_ptr<QxGLPicture>& getPictureSource() const noexcept { return picture; }
    // Test seam: called on the drawing thread after it accepted a request and
    // before it looks at the lock count.
    void setFrameStartHook(std::function<void()> hook) { frameStartHook = std::move(hook); }
    // Test seam: every later attempt to make the context current fails, as
    // with a lost display connection.
    void setContextFailure(bool fail) { contextFailure = fail; }

    // --- drawer lists ---
    void addFigureDrawers(const std::vector<QxDrawer*>& drawers);
    void clearFigureDrawers();
    void addTemporaryDrawer(QxDrawer* drawer);
    void setTemporaryDrawers(const std::vector<QxDrawer*>& drawers);
    void removeLastTemporaryDrawer();
    void removeTemporaryDrawer(QxDrawer* drawer);
    void clearTemporaryDrawers();
    void addHandleDrawer(QxDrawer* drawer);
    void clearHandleDrawers();
    void addAuxiliaryDrawer(QxDrawer* drawer);
    void clearAuxiliaryDrawers();
    void addOverlayDrawer(QxDrawer* drawer);
    void clearOverlayDrawers();
    void clearAllDrawers();
    const std::vector<QxDrawer*>& getFigureDrawers() const noexcept { return figureDrawers; }
    const std::vector<QxDrawer*>& getTemporaryDrawers() const noexcept { return temporaryDrawers; }
    const std::vector<QxDrawer*>& getHandleDrawers() const noexcept { return handleDrawers; }
    const std::vector<QxDrawer*>& getAuxiliaryDrawers() const noexcept { return auxiliaryDrawers; }
    const std::vector<QxDrawer*>& getOverlayDrawers() const noexcept { return overlayDrawers; }
    // (drawer index, part index) per figure part, in drawing order.
    const std::vector<std::pair<std::int32_t, std::int32_t>>& getFigureParts() const noexcept {
        return figureParts;
    }
    // The view manager's ordered list; taken only when it has the same length.
    bool setFigureParts(const std::vector<std::pair<std::int32_t, std::int32_t>>& parts);

    // --- camera and view range ---
    QxCamera* getCamera() const override { return camera.get(); }
    void setDefaultViewRange(bool fit);
    bool isAutoFit() const noexcept { return autoFit; }
    bool setViewRangeByBox(double maxX, double maxY, double maxZ, double minX, double minY,
                           double minZ);
    void getViewBounds(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                       double& minZ) const override;
    void getVisibleBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                       double& minZ) const;
    void getViewWindow(double& left, double& right, double& bottom, double& top, double& near,
                       double& far) const;
    void setZoomAndPan(double expandRatio, double panX, double panY);
    bool setViewAngles(double angle1, double angle2, double angle3);
    // Replaces the camera (stop and lock around it).
    void setCamera(const QxCamera& newCamera);

    // --- drawing state read by drawers (QxGLEngine) ---
    void setColor(std::uint32_t rgb) override;
    void setAmbientColor(std::uint32_t rgb) override;
    void setDiffuseColor(std::uint32_t rgb) override;
    void setSpecularColor(std::uint32_t rgb) override;
    void setShininess(float value) override;
    void setOpacity(float value) override;
    double getDepthNear() const override { return depthRangeNear; }
    double getDepthFar() const override { return depthRangeFar; }
    void setDepthOffset(double units) override;
    void resetDepthOffset() override;
    void setPointSize(float size) override;
    float getPointSize() const override { return pointSize; }
    void setDrawBackFaces(bool flag) override;
    bool isDrawBackFaces() const override { return drawBackFaces; }
    unsigned int getFontListBase() const override { return fontListBase; }
    int getGLMajorVersion() const override { return glMajorVersion; }
    int getGLMinorVersion() const override { return glMinorVersion; }
    bool isWireFrame() const override { return activeSettings().singlePass; }
    bool isDrawSelection() const override { return activeSettings().showSelection; }
    bool isDrawFigureDirection() const override { return activeSettings().drawFigureDirection; }
    bool isFaceWireFrame() const override { return activeSettings().faceWireFrame; }
    std::uint32_t getSelectionColor() const override { return activeSettings().displayColours[0]; }
    std::uint32_t getFigureFrameColor() const override {
        return activeSettings().displayColours[1];
    }
    std::uint32_t getControlPointColor() const override {
        return activeSettings().controlPointColour;
    }
    std::uint32_t getSelectedControlPointColor() const override {
        return activeSettings().selectedControlPointColour;
    }
    float getControlPointSize() const override { return activeSettings().controlPointSize; }
    bool isPartDisplay() const override { return activeSettings().partDisplay; }
    std::uint32_t getPartSelectionColor() const override {
        return activeSettings().partSelectionColour;
    }
    void setPartSelectionColor(std::uint32_t rgb) {
        changeSettings([rgb](QxViewDisplaySettings& s) { s.partSelectionColour = rgb; });
    }

    // Cached material state (the values last sent to GL).
    std::uint32_t getCurrentColour() const noexcept { return currentColour; }
    std::uint32_t getAmbientColour() const noexcept { return ambientColour; }
    std::uint32_t getDiffuseColour() const noexcept { return diffuseColour; }
    std::uint32_t getSpecularColour() const noexcept { return specularColour; }
    float getShininess() const noexcept { return shininess; }
    float getOpacity() const noexcept { return opacity; }

    // --- display settings (set by the view and the view manager) ---
    // The setters change the user-interface thread's copy under a small lock;
    // the drawing thread takes one snapshot at the start of every frame and
    // job and reads only that, so a frame never sees half a change. Getters
    // answer the calling thread's view: the snapshot on the drawing thread.
    QxViewDisplaySettings getDisplaySettings() const;
    void setClearColour(float r, float g, float b);
    const float* getClearColour() const { return activeSettings().clearColour; }
    void setHeadlight(bool flag) {
        changeSettings([flag](QxViewDisplaySettings& s) { s.headlight = flag; });
    }
    bool isHeadlight() const { return activeSettings().headlight; }
    bool isClipPlaneEnabled() const { return activeSettings().clipPlaneEnabled; }
    // a, b, c, d: the half space a·x + b·y + c·z + d >= 0 is kept.
    const double* getClipPlaneCoefficients() const { return activeSettings().clipPlane; }
    bool isRenderFrameShown() const { return activeSettings().renderFrameShown; }
    // Left, top, right, bottom.
    const int* getRenderFrameMargins() const { return activeSettings().renderFrameMargins; }
    void setLightDirection(double x, double y, double z);
    void setSinglePass(bool flag) {
        changeSettings([flag](QxViewDisplaySettings& s) { s.singlePass = flag; });
    }
    bool isSinglePass() const { return activeSettings().singlePass; }
    void setShowSelection(bool flag) {
        changeSettings([flag](QxViewDisplaySettings& s) { s.showSelection = flag; });
    }
    void setOpacityEnabled(bool flag) {
        changeSettings([flag](QxViewDisplaySettings& s) { s.opacityEnabled = flag; });
    }
    bool isOpacityEnabled() const { return activeSettings().opacityEnabled; }
    void setDrawingNumberAtOnce(int units) {
        changeSettings(
            [units](QxViewDisplaySettings& s) { s.drawingNumberAtOnce = units > 0 ? units : 1; });
    }
    int getDrawingNumberAtOnce() const { return activeSettings().drawingNumberAtOnce; }
    void setClipPlane(bool enabled, const double plane[4]);
    void setRenderFrame(bool shown, const int margins[4], std::uint32_t colour);
    void setDisplayColours(std::uint32_t selection, std::uint32_t figureFrame, std::uint32_t third);
    void setControlPointColours(std::uint32_t normal, std::uint32_t selected, float size);
    void setDrawFigureDirection(bool flag) {
        changeSettings([flag](QxViewDisplaySettings& s) { s.drawFigureDirection = flag; });
    }
    void setFaceWireFrame(bool flag) {
        changeSettings([flag](QxViewDisplaySettings& s) { s.faceWireFrame = flag; });
    }
    void setBackgroundImageShown(bool on) {
        changeSettings([on](QxViewDisplaySettings& s) { s.backgroundImageShown = on; });
    }
    void setBackgroundStretch(bool stretch) {
        changeSettings([stretch](QxViewDisplaySettings& s) { s.backgroundStretch = stretch; });
    }
    bool isBackgroundImageShown() const { return activeSettings().backgroundImageShown; }
    bool isBackgroundStretch() const { return activeSettings().backgroundStretch; }
    void setSkySphereShown(bool on) {
        changeSettings([on](QxViewDisplaySettings& s) { s.skySphereShown = on; });
    }
    void setSkyPlacement(float offset, float scale);

    // --- partial redraws, overlays, the axis indicator ---
    void redrawFigures(const std::vector<QxDrawer*>& drawers);
    void queueMovingFigures(const std::vector<QxDrawer*>& drawers);
    void redrawMovingFigures(const std::vector<QxDrawer*>& drawers, const std::vector<int>& parts);
    void drawOverlaysNow();
    void redrawAxisIndicator();
    QxAxisIndicator* getAxisIndicator() const noexcept { return axisIndicator.get(); }
    // The orientation indicator is drawn only while shown (the free 3D view).
    void setAxisIndicatorShown(bool shown) noexcept { axisIndicatorShown.store(shown); }
    bool isAxisIndicatorShown() const noexcept { return axisIndicatorShown.load(); }
    // The synchronous frame of drawNow and the capture, on the calling (GL) thread.
    void drawFrame();

    // The background-picture quad for the current camera and viewport, in view
    // coordinates (x0, x1, y0, y1, z): narrowed to keep the image's aspect
    // unless stretched.
    void getBackgroundQuad(int imageWidth, int imageHeight, double quad[5]) const;

    // --- picking, rubber bands, textures, capture (owned by QxGLViewEnginePicking.cpp etc.) ---
    // Picking by the GL selection buffer at window pixel (x, y), y downwards;
    // a pick size of 0 counts as 1. The names are the drawers' getMode values.
    // pickFigures names each figure once, pickFigureParts (temporary drawers)
    // and pickControlPoints (handle drawers, always by depth) every hit. By
    // depth, the nearest hit comes first. False, names untouched, without hits.
    bool pickFigures(std::vector<std::int32_t>& names, int width, int height, bool byDepth, int x,
                     int y);
    bool pickFigureParts(std::vector<std::int32_t>& names, int width, int height, bool byDepth,
                         int x, int y);
    bool pickControlPoints(std::vector<std::int32_t>& names, int width, int height, int x, int y);
    // Room for `records` hit records (4 ints each); 0 keeps the buffer.
    void reserveSelectBuffer(int records);
    int getSelectBufferCapacity() const noexcept { return selectBufferCapacity; }

    // Rubber bands: line strips in window pixels (y downwards) drawn in XOR
    // over the picture, kept across redraws. The handle is the engine's copy of
    // the points; null for fewer than 2 points.
    using RubberBand = std::vector<QPoint>;
    const RubberBand* addRubberBand(const RubberBand& points);
    bool updateRubberBand(const RubberBand* handle, QPoint point);
    bool moveRubberBandEnd(const RubberBand* handle, QPoint point);
    bool removeRubberBand(const RubberBand* handle);
    // Draws one strip in XOR over the shown picture.
    void drawRubberBandXor(const RubberBand& points);
    // Copies of the registered bands.
    std::vector<RubberBand> getRubberBands() const;

    // Textures: the document's textures (in name order) get GL texture names,
    // plus one each for the background and the sky picture. Uploads happen at
    // the first bind after a change.
    void setTextures(const std::vector<QxTexture*>& list);
    bool bindTexture(QxTexture* texture) override;
    // bindTexture for any texture image: false when it is the one bound last;
    // otherwise whether it has transparency (alpha test switched to match).
    bool bindTextureImage(QxTextureImage* texture);
    void invalidateTexture(const QxTextureImage* texture);
    // Copies of the pictures (null removes); smoothing applies from the next set.
    void setBackgroundImage(const QxImageBuffer* image);
    void setSkySphereImage(const QxImageBuffer* image);
    void setBackgroundSmooth(bool smooth) { backgroundSmooth = smooth; }
    void setSkySmooth(bool smooth) { skySmooth = smooth; }
    int getTextureCount() const noexcept { return textureCount; }
    int getTextureNameCount() const noexcept { return static_cast<int>(textureNames.size()); }
    int getBackgroundTextureSlot() const noexcept { return backgroundTextureSlot; }
    int getSkyTextureSlot() const noexcept { return skyTextureSlot; }
    const QxTextureImage* getBoundTexture() const noexcept { return boundTexture; }
    // Uploads since the engine was made (each bind that loaded pixels).
    long getTextureUploadCount() const noexcept { return textureUploadCount; }

    // Draws a frame with the passes only (no render frame, overlays, axis
    // indicator or bands) and reads it into target: rows bottom first, blue,
    // green, red, padded to 4 bytes. False when the pixels could not be read;
    // what the drawing thread threw (it ran out of memory) is thrown here,
    // the view drawing on as before.
    bool captureImage(QxImageBuffer& target);
    // --- end ---

protected:
    // Runs job on the drawing thread with the context current and waits; runs
    // it directly when called there. False when there is no context, the
    // context could not be made current or the job threw (the drawing
    // thread's GL state is then put back as between frames).
    bool runOnDrawingThread(const std::function<void()>& job);
    // The same, and what the job threw is thrown on the calling thread.
    bool runOnDrawingThreadOrThrow(const std::function<void()>& job);
    bool isDrawingThread() const noexcept;
    // Binds the framebuffer frames are drawn into / the one presents show.
    void bindBackBuffer();
    void bindFrontBuffer();
    // Reads the front buffer into the published picture and posts an update.
    void publishFrontBuffer();
    // Waits until the drawing thread is between frames.
    void waitIdle();
    // Pushes the modelview matrix and applies the camera's world-to-eye chain.
    void applyViewTransform();
    // glFrustum / glOrtho for the camera window on the current matrix.
    void multiplyProjection() const;
    void stopAndLock();
    // The settings the calling thread sees (see the display settings above).
    const QxViewDisplaySettings& activeSettings() const;
    // A change made on the drawing thread itself (by a job) shows in its
    // snapshot at once.
    template <typename Change> void changeSettings(Change&& change) {
        std::lock_guard lock(settingsMutex);
        change(settings);
        if (isDrawingThread()) {
            change(frameSettings);
        }
    }
    // On the drawing thread, before each frame and job.
    void takeSettingsSnapshot();
    // Runs change between the stop-and-lock sequence and the unlock.
    template <typename Change> void changeLocked(Change&& change) {
        stopAndLock();
        change();
        unlockDrawing();
    }

    // --- picking, rubber bands, textures, capture (owned by QxGLViewEnginePicking.cpp etc.) ---
    // Draws every registered rubber band in XOR into the bound framebuffer
    // (present calls it on the front buffer).
    void drawRubberBandsXor();
    // Reads the finished frame for a pending capture (drawFrame calls it).
    void readFramePixels();
    bool captureMode = false;
    // Binds the texture of the background (slot 0) or sky (slot 1) picture,
    // uploading it when needed; false when there is no such image.
    bool bindImageSlot(int which);
    // Pixel size of the background image (0 x 0 without one).
    void getBackgroundImageSize(int& width, int& height) const;
    bool hasSkyImage() const;
    bool hasBackgroundImage() const;
    // Deletes GL texture names on the drawing thread before the context dies.
    void releaseTextures();

    // Selection drawing shared by the three picks (drawing thread).
    void drawForSelection();
    // The selection pass of the meshes drawn as a whole (null entries are
    // other drawers): their hierarchies against the pick volume, one record
    // per mesh hit into softwareHits.
    void selectMeshesWithoutGL(const std::vector<QxDrawer*>& drawers,
                               const std::vector<QxTriangleMeshFigure*>& meshes);
    struct SoftwareHit {
        std::uint32_t depth;
        std::int32_t name;
    };
    std::vector<SoftwareHit> softwareHits;
    bool pickList(std::vector<std::int32_t>& names, std::size_t entries, int width, int height,
                  bool byDepth, bool allHits, int x, int y, bool& pickFlag);
    // Brings the front buffer to picture XOR the current bands (drawing thread).
    void redrawRubberBandsInFront();
    void drawBandStrip(const RubberBand& points);
    // Rebuilds the texture-name table from `textures` and the two pictures.
    void rebuildTextureNames();
    void setImageWrapper(std::unique_ptr<QxTextureImage>& wrapper, const QxImageBuffer* image,
                         bool smooth, bool sky);

    // Picking.
    std::vector<std::int32_t> selectBuffer = std::vector<std::int32_t>(40000, -10);
    int selectBufferCapacity = 10000;
    // The ints of selectBuffer the last pick may have written; the rest hold
    // the unwritten mark.
    std::size_t selectBufferWritten = 0;
    int pickX = 0;
    int pickY = 0;
    int pickWidth = 1;
    int pickHeight = 1;
    bool pickFiguresOnly = false;
    bool pickTemporaryOnly = false;
    bool pickHandlesOnly = false;
    bool pickAuxiliaryOnly = false;

    // Rubber bands: the map (handle = the engine-owned list) under
    // rubberBandLock, which nobody holds while waiting for anything.
    mutable std::mutex rubberBandLock;
    std::map<const RubberBand*, std::unique_ptr<RubberBand>> rubberBands;
    // The bands as last drawn into the front buffer and that buffer's size
    // (drawing thread only); a resized front buffer holds none of them.
    std::vector<RubberBand> drawnBands;
    int drawnBandsWidth = 0;
    int drawnBandsHeight = 0;

    // Textures (not owned) and their GL names.
    std::vector<QxTextureImage*> textures;
    int textureCount = 0;
    std::vector<unsigned int> textureNames;
    std::vector<bool> textureUploaded;
    const QxTextureImage* boundTexture = nullptr;
    int backgroundTextureSlot = -1;
    int skyTextureSlot = -1;
    std::unique_ptr<QxTextureImage> backgroundImage;
    std::unique_ptr<QxTextureImage> skyImage;
    bool backgroundSmooth = false;
    bool skySmooth = false;
    long textureUploadCount = 0;

    // Capture.
    bool captureFailed = false;
    QxImageBuffer* captureTarget = nullptr;
    // --- end ---

private:
    enum class Frame { full, partial };
    void threadMain();
    // Runs a job on the drawing thread; what it throws is kept in `failure`.
    bool runJob(const std::function<void()>& job, std::exception_ptr& failure);
    // After a frame or job that threw half way: no primitive, list or
    // selection left open, the matrix and attribute stacks, depth range and
    // switches as between frames, the back buffer bound (drawing thread).
    void recoverDrawingState() noexcept;
    bool makeCurrent(bool current);
    bool createContextOnThread();
    void destroyContextOnThread();
    // Drops a pending request, aborts the running frame and waits until the
    // drawing thread is idle.
    void abortAndWaitForIdle();
    // Storage of at least width x height (with room to grow); the picture
    // takes its lower-left width x height.
    bool createFramebuffers(int width, int height);
    void deleteFramebuffers();
    // Takes width x height as the picture size, keeping the storage when it
    // holds that size (a resize then reallocates and clears nothing).
    void fitFramebuffers(int width, int height);
    void initialiseGLState();
    void buildFontLists();
    void setProjectionGL(int width, int height);
    void drawThreadFrame(Frame kind);
    void drawPasses(bool threadFrame, bool& aborted);
    bool drawThreadFigureParts(bool secondPass, int& units);
    void drawBackground();
    void drawSkySphere();
    void applyViewRotations();
    void drawRenderFrameRectangle(const double mv[16], const double pr[16], const int vp[4]);
    void drawOverlayDrawers();
    void resolveToFront();
    void sendMaterial(unsigned int which, std::uint32_t rgb, float alpha);
    void endFrameState();

    std::shared_ptr<QxGLPicture> picture;

    // Drawer lists (not owned).
    std::vector<QxDrawer*> figureDrawers;
    std::vector<QxDrawer*> temporaryDrawers;
    std::vector<QxDrawer*> handleDrawers;
    std::vector<QxDrawer*> auxiliaryDrawers;
    std::vector<QxDrawer*> overlayDrawers;
    std::vector<std::pair<std::int32_t, std::int32_t>> figureParts;
    std::vector<QxDrawer*> partialDrawers;
    bool partialRedraw = false;
    bool partialRedrawMoving = false;

    // Context.
    bool onScreen = true;
    bool contextCreated = false;
    bool shortOfThreads = false;
    int offscreenWidth = 100;
    int offscreenHeight = 100;
    int glMajorVersion = 1;
    int glMinorVersion = 1;
    bool multisampled = false;
    int sampleCount = 0;
    unsigned int fontListBase = 0;
    std::unique_ptr<QOffscreenSurface> surface;
    std::unique_ptr<QOpenGLContext> context;
    unsigned int backFramebuffer = 0;
    unsigned int backColour = 0;
    unsigned int backDepth = 0;
    unsigned int frontFramebuffer = 0;
    unsigned int frontColour = 0;
    // The picture's size, and the size of the buffers' storage.
    int framebufferWidth = 0;
    int framebufferHeight = 0;
    int storageWidth = 0;
    int storageHeight = 0;
    std::vector<unsigned char> readBuffer;
    // Glyph bitmaps of codes 0..255, made on the user-interface thread.
    struct Glyph {
        int width = 0;
        int height = 0;
        int advance = 0;
        int extentHeight = 0;
        std::vector<unsigned char> bits;
    };
    std::vector<Glyph> glyphs;

    // Drawing thread. stateMutex guards the fields below it up to the atomics.
    std::thread drawingThread;
    std::thread::id drawingThreadId;
    mutable std::mutex stateMutex;
    std::condition_variable stateChanged;
    bool drawRequest = false;
    bool frameStarted = false;
    bool idle = true;
    // The frame mutex: held by the thread during a frame, by the lock otherwise.
    bool frameBusy = false;
    bool stopThread = false;
    const std::function<void()>* pendingJob = nullptr;
    bool jobResult = false;
    std::exception_ptr jobFailure;
    bool jobDone = false;
    bool threadStarted = false;
    bool threadStartResult = false;
    std::atomic<int> lockCount{0};
    std::atomic<bool> abortFrame{false};
    std::atomic<bool> frameFinished{true};
    std::atomic<bool> frameAborted{false};
    std::atomic<long> frameCount{0};
    std::atomic<long> failedFrameCount{0};
    std::function<void()> frameStartHook;
    std::atomic<bool> contextFailure{false};

    // Display settings: the user-interface thread's copy (written under
    // settingsMutex) and the drawing thread's snapshot.
    mutable std::mutex settingsMutex;
    QxViewDisplaySettings settings;
    QxViewDisplaySettings frameSettings;

    // Drawing state.
    std::unique_ptr<QxCamera> camera;
    bool autoFit = true;
    bool drawBackFaces = false;
    float pointSize = 8.0f;
    double depthRangeNear = static_cast<double>(0.00024f);
    double depthRangeFar = 1.0;

    // Material cache.
    std::uint32_t ambientColour = 0x333333;
    std::uint32_t diffuseColour = 0xCCCCCC;
    std::uint32_t specularColour = 0;
    std::uint32_t currentColour = 0;
    float shininess = 0.0f;
    float opacity = 1.0f;

    std::unique_ptr<QxAxisIndicator> axisIndicator;
    std::atomic<bool> axisIndicatorShown{true};
};
