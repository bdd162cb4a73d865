// Context, framebuffers, the drawing thread, locking and presentation.
#include "view/QxGLViewEngine.h"

#include "document/QxResourceShortage.h"

#include "figures/core/QxDrawer.h"
#include "figures/materials/QxTextureImage.h"
#include "geometry/QxCamera.h"
#include "view/QxAxisIndicator.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QPainter>
#include <QSurfaceFormat>

#include <GL/gl.h>

#include <chrono>
#include <cstring>
#include <string>
#include <system_error>

// Shared by the multisample probe, the surface and the context, so the probe's answer holds for
// the real context. The compatibility profile is required: the engine uses display lists, glBitmap
// and the matrix stack.
QSurfaceFormat engineSurfaceFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(0);
    return format;
}

namespace {

// Smallest power of two not below v: 9 gives 16, 16 stays 16, and zero or a negative value gives
// 1.
int nextPowerOfTwo(int v) {
    int p = 1;
    while (p < v) {
        p *= 2;
    }
    return p;
}

// Needs a context current on the calling thread; without one, currentContext() is null.
QOpenGLExtraFunctions* extraFunctions() {
    return QOpenGLContext::currentContext()->extraFunctions();
}

} // namespace

// The static is filled by the first call, which makes a throwaway context; later calls return the
// stored number. A driver limit of 8 gives 4, a limit of 2 gives 2, and no usable context or no
// multisampling gives -1. initialise() takes the value as its pixelFormat, where anything above 0
// switches multisampling on.
int findMultisamplePixelFormat() {
    static const int samples = [] {
        QOffscreenSurface probeSurface;
        probeSurface.setFormat(engineSurfaceFormat());
        probeSurface.create();
        QOpenGLContext probe;
        probe.setFormat(engineSurfaceFormat());
        if (!probeSurface.isValid() || !probe.create() || !probe.makeCurrent(&probeSurface)) {
            return -1;
        }
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        probe.doneCurrent();
        return maxSamples >= 1 ? std::min(4, static_cast<int>(maxSamples)) : -1;
    }();
    return samples;
}

// Makes neither context nor thread; until initialise() succeeds, size changes reach only the
// camera.
QxGLViewEngine::QxGLViewEngine(QWidget* window)
    : picture(std::make_shared<QxGLPicture>()), camera(std::make_unique<QxCamera>()) {
    camera->setViewRangeBySphere(Qx3DPoint(), emptyViewRadius, false);
    axisIndicator = std::make_unique<QxAxisIndicator>(*this);
    if (window != nullptr) {
        picture->attach(window);
    }
}

// Destroying a std::thread that is still joinable ends the program, so the drawing thread is
// joined through destroyContext() first. A failed initialise() has already joined its own.
QxGLViewEngine::~QxGLViewEngine() {
    if (contextCreated) {
        destroyContext();
    }
}

// --- context -----------------------------------------------------------------

bool QxGLViewEngine::initialise(bool onScreenFlag, int pixelFormat) {
    shortOfThreads = false;
    // A second call while a context exists is refused and leaves that context as it is.
    if (contextCreated || drawingThread.joinable()) {
        return false;
    }
    onScreen = onScreenFlag;
    offscreenWidth = 100;
    offscreenHeight = 100;
    multisampled = pixelFormat > 0;
    sampleCount = multisampled ? pixelFormat : 0;

    // Glyph bitmaps need the font system, which lives on this thread; the
    // drawing thread only turns them into display lists.
    const QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    const QFontMetrics metrics(font);
    // One entry for each code from 0 to 255, so that the index is also the offset of the display
    // list in buildFontLists().
    glyphs.assign(256, Glyph{});
    for (int c = 0; c < 256; ++c) {
        const QString text(QChar(static_cast<char16_t>(c)));
        const int cx = metrics.horizontalAdvance(text);
        const int cy = metrics.height();
        // The entry keeps its empty bits, and buildFontLists() makes an empty list of it.
        if (cx <= 0 || cy <= 0) {
            continue;
        }
        Glyph& g = glyphs[static_cast<std::size_t>(c)];
        // The cell is padded to powers of two while advance and extentHeight keep the real size,
        // which the text spacing and the baseline shift need.
        g.width = nextPowerOfTwo(cx);
        g.height = nextPowerOfTwo(cy);
        g.advance = cx;
        g.extentHeight = cy;
        QImage cell(g.width, g.height, QImage::Format_Grayscale8);
        cell.fill(Qt::black);
        {
            QPainter painter(&cell);
            painter.setFont(font);
            painter.setPen(Qt::white);
            painter.drawText(QRect(0, 0, g.width, g.height), Qt::AlignLeft | Qt::AlignTop, text);
        }
        // 1-bit rows, most significant bit first, padded to the unpack
        // alignment of 4, bottom row first.
        const int rowBytes = ((g.width + 7) / 8 + 3) / 4 * 4;
        // A character 10 pixels wide gets a 16 pixel cell: 2 bytes, padded to 4 per row. One of 40
        // pixels gets 64 pixels and 8 bytes.
        g.bits.assign(static_cast<std::size_t>(rowBytes * g.height), 0);
        for (int row = 0; row < g.height; ++row) {
            const uchar* line = cell.constScanLine(g.height - 1 - row);
            unsigned char* out = g.bits.data() + static_cast<std::size_t>(row * rowBytes);
            for (int x = 0; x < g.width; ++x) {
                // Every non-black pixel counts as set, smoothed edges included. For x = 10 the bit
                // is 0x80 >> 2 = 0x20 in byte 1.
                if (line[x] != 0) {
                    out[x / 8] = static_cast<unsigned char>(out[x / 8] | (0x80 >> (x % 8)));
                }
            }
        }
    }

    // Qt wants offscreen surfaces created on the GUI thread, so this happens here and the drawing
    // thread only makes its context current on it.
    surface = std::make_unique<QOffscreenSurface>();
    surface->setFormat(engineSurfaceFormat());
    surface->create();
    if (!surface->isValid()) {
        surface.reset();
        return false;
    }
    {
        // destroyContext() leaves stopThread set; without this reset a new thread would leave its
        // loop at once.
        std::lock_guard lock(stateMutex);
        threadStarted = false;
        stopThread = false;
        idle = true;
        frameBusy = false;
        drawRequest = false;
    }
    // destroyContext() also leaves the count raised, and requestRedraw() ignores every request
    // while it is not zero.
    lockCount = 0;
    frameFinished = true;
    try {
        drawingThread = std::thread([this] { threadMain(); });
    } catch (const std::system_error& error) {
        // No thread to draw on: as a context that cannot be made, the view
        // draws on its own thread.
        shortOfThreads = isThreadShortage(error);
        surface.reset();
        return false;
    }
    bool started = false;
    {
        std::unique_lock lock(stateMutex);
        // Waits for threadMain() to report how making the context went. Testing the flag covers a
        // report that came before the wait as well as a spurious wakeup.
        stateChanged.wait(lock, [this] { return threadStarted; });
        started = threadStartResult;
    }
    if (!started) {
        // The thread still frees its context after reporting, so the surface may go only once the
        // thread has ended.
        drawingThread.join();
        surface.reset();
        return false;
    }
    // Set last: until then the other calls treat the engine as one without a context.
    contextCreated = true;
    return true;
}

// Returns false at the first step that fails and cleans up nothing itself; threadMain() then calls
// destroyContextOnThread(), which copes with a half-built state.
bool QxGLViewEngine::createContextOnThread() {
    context = std::make_unique<QOpenGLContext>();
    context->setFormat(engineSurfaceFormat());
    if (!context->create()) {
        return false;
    }
    if (!makeCurrent(true)) {
        return false;
    }
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (version != nullptr) {
        const std::string text(version);
        // The string begins with "major.minor": for 4.6 the part before the dot gives 4, and atoi
        // reads 6 after it and stops at the first character that is no digit. Without a dot both
        // numbers keep their values.
        const auto dot = text.find('.');
        if (dot != std::string::npos) {
            glMajorVersion = std::atoi(text.substr(0, dot).c_str());
            glMinorVersion = std::atoi(text.substr(dot + 1).c_str());
        }
    }
    if (!createFramebuffers(offscreenWidth, offscreenHeight)) {
        return false;
    }
    bindBackBuffer();
    initialiseGLState();
    return true;
}

// Runs once per context. The state stays in the context between frames and jobs, so code that
// changes it has to put it back, as present() does with lighting and the depth test.
void QxGLViewEngine::initialiseGLState() {
    glClearDepth(1.0);
    // With LEQUAL, something drawn later at the same depth replaces what is there; with LESS it
    // would be rejected.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const GLfloat specular[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    const GLfloat diffuse[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    const GLfloat ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    const GLfloat modelAmbient[4] = {0.25f, 0.25f, 0.25f, 1.0f};
    glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, modelAmbient);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    // The highlight is added after texturing, so a dark texture does not swallow it.
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);

    glDisable(GL_TEXTURE_2D);
    glPixelTransferi(GL_MAP_COLOR, GL_FALSE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    GLint maxTextureSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    // The limit can be asked for only with a context current. It is handed to the class, not to an
    // image of this engine.
    QxTextureImage::setMaxTextureSize(static_cast<int>(maxTextureSize));

    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    if (multisampled) {
        glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
        glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
        glEnable(GL_LINE_SMOOTH);
        glEnable(GL_POLYGON_SMOOTH);
    } else {
        glHint(GL_LINE_SMOOTH_HINT, GL_FASTEST);
        glHint(GL_POLYGON_SMOOTH_HINT, GL_FASTEST);
    }
    glPointSize(pointSize);
    // 0x2222 has one bit in four set: one pixel drawn, three left out. The pattern is only
    // prepared here and takes effect where GL_LINE_STIPPLE is enabled.
    glLineStipple(1, 0x2222);
    glDisable(GL_LINE_STIPPLE);

    glAlphaFunc(GL_GREATER, 0.5f);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_DITHER);
    glDisable(GL_FOG);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_TEXTURE_1D);
    glDisable(GL_CLIP_PLANE0);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    buildFontLists();
    glDepthRange(depthRangeNear, depthRangeFar);
}

// Turns the bitmaps prepared by initialise() into 256 consecutive lists, so the character with
// code c is list fontListBase + c.
void QxGLViewEngine::buildFontLists() {
    fontListBase = glGenLists(256);
    // Has to match the row padding used when the bits were packed, or the rows would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    for (int c = 0; c < 256; ++c) {
        glNewList(fontListBase + static_cast<GLuint>(c), GL_COMPILE);
        const Glyph& g = glyphs[static_cast<std::size_t>(c)];
        if (!g.bits.empty()) {
            // The text sits at the top of its padded cell, so the origin is moved up by the
            // padding: a height of 17 in a cell of 32 gives 15, and those empty rows fall below
            // the raster position. The advance is the real width, not the cell's.
            glBitmap(g.width, g.height, 0.0f, static_cast<GLfloat>(g.height - g.extentHeight),
                     static_cast<GLfloat>(g.advance), 0.0f, g.bits.data());
        }
        glEndList();
    }
}

// Changes the picture size and reallocates only when it must, so dragging a window edge does not
// allocate new buffers at every step. Needs the context current.
void QxGLViewEngine::fitFramebuffers(int width, int height) {
    // Storage far larger than the picture is given back.
    const bool fits = width <= storageWidth && height <= storageHeight;
    // Wasteful means that the picture covers less than a quarter of the storage: 400 x 300 in 1152
    // x 896 gives 480,000 against 1,032,192 and reallocates. 4LL and 1LL make the products 64-bit,
    // so large sizes cannot overflow an int.
    const bool wasteful = 4LL * width * height < 1LL * storageWidth * storageHeight;
    if (!fits || wasteful) {
        createFramebuffers(width, height);
        return;
    }
    framebufferWidth = width;
    framebufferHeight = height;
    // As after a reallocation, the front buffer shows the clear colour until
    // the next frame.
    QOpenGLExtraFunctions* f = extraFunctions();
    f->glBindFramebuffer(GL_FRAMEBUFFER, frontFramebuffer);
    glClearColor(activeSettings().clearColour[0], activeSettings().clearColour[1],
                 activeSettings().clearColour[2], 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    f->glBindFramebuffer(GL_FRAMEBUFFER, backFramebuffer);
}

// Replaces both framebuffers. The back one has colour and depth and may be multisampled; the front
// one has a single sample per pixel and no depth. False means that at least one of them is
// incomplete.
bool QxGLViewEngine::createFramebuffers(int pictureWidth, int pictureHeight) {
    QOpenGLExtraFunctions* f = extraFunctions();
    deleteFramebuffers();
    // Room for a window dragged a little larger: an eighth more, in steps of
    // 64 pixels.
    const auto roomy = [](int size) { return (size + size / 8 + 63) / 64 * 64; };
    // A width of 1000 gives 1000 + 125 + 63 = 1188, which is cut down to 18 steps of 64, or 1152.
    const int width = roomy(pictureWidth);
    const int height = roomy(pictureHeight);
    f->glGenFramebuffers(1, &backFramebuffer);
    f->glGenRenderbuffers(1, &backColour);
    f->glGenRenderbuffers(1, &backDepth);
    f->glBindFramebuffer(GL_FRAMEBUFFER, backFramebuffer);
    f->glBindRenderbuffer(GL_RENDERBUFFER, backColour);
    if (multisampled) {
        f->glRenderbufferStorageMultisample(GL_RENDERBUFFER, sampleCount, GL_RGBA8, width, height);
    } else {
        f->glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    }
    f->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, backColour);
    f->glBindRenderbuffer(GL_RENDERBUFFER, backDepth);
    if (multisampled) {
        f->glRenderbufferStorageMultisample(GL_RENDERBUFFER, sampleCount, GL_DEPTH_COMPONENT24,
                                            width, height);
    } else {
        f->glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    }
    f->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, backDepth);
    bool complete = f->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

    // glReadPixels cannot read a multisampled framebuffer, so the picture is copied into this
    // plain one before it is read.
    f->glGenFramebuffers(1, &frontFramebuffer);
    f->glGenRenderbuffers(1, &frontColour);
    f->glBindFramebuffer(GL_FRAMEBUFFER, frontFramebuffer);
    f->glBindRenderbuffer(GL_RENDERBUFFER, frontColour);
    f->glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    f->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                 frontColour);
    complete = complete && f->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    f->glBindRenderbuffer(GL_RENDERBUFFER, 0);
    // A fresh front buffer shows the clear colour, not undefined memory.
    glClearColor(activeSettings().clearColour[0], activeSettings().clearColour[1],
                 activeSettings().clearColour[2], 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    f->glBindFramebuffer(GL_FRAMEBUFFER, backFramebuffer);
    // Two sizes are kept: the picture size bounds the blit and the read, the storage size tells
    // fitFramebuffers() whether the next picture still fits.
    framebufferWidth = pictureWidth;
    framebufferHeight = pictureHeight;
    storageWidth = width;
    storageHeight = height;
    return complete;
}

void QxGLViewEngine::deleteFramebuffers() {
    if (backFramebuffer == 0 && frontFramebuffer == 0) {
        return;
    }
    QOpenGLExtraFunctions* f = extraFunctions();
    f->glBindFramebuffer(GL_FRAMEBUFFER, 0);
    f->glDeleteFramebuffers(1, &backFramebuffer);
    f->glDeleteFramebuffers(1, &frontFramebuffer);
    f->glDeleteRenderbuffers(1, &backColour);
    f->glDeleteRenderbuffers(1, &backDepth);
    f->glDeleteRenderbuffers(1, &frontColour);
    // With the names back at 0, a further call returns at the top and does not need a current
    // context.
    backFramebuffer = frontFramebuffer = backColour = backDepth = frontColour = 0;
    framebufferWidth = framebufferHeight = 0;
    storageWidth = storageHeight = 0;
}

// Runs on the drawing thread, both when it stops and when its start failed, so the context may be
// null or half set up. GL objects can be deleted only while their context is current, hence the
// order: textures, lists and framebuffers first, the context last.
void QxGLViewEngine::destroyContextOnThread() {
    if (context != nullptr && makeCurrent(true)) {
        releaseTextures();
        if (fontListBase != 0) {
            glDeleteLists(fontListBase, 256);
            fontListBase = 0;
        }
        deleteFramebuffers();
        makeCurrent(false);
    }
    context.reset();
}

// Returns at once if the context is already current. Otherwise it tries up to 100 times with 10 ms
// between, about a second, and reads contextFailure anew each time, so a failure cleared meanwhile
// lets a later try succeed. Releasing does not check the pointer, so a context must exist.
bool QxGLViewEngine::makeCurrent(bool current) {
    if (!current) {
        context->doneCurrent();
        return true;
    }
    if (QOpenGLContext::currentContext() == context.get()) {
        return true;
    }
    // Reported to the caller: a frame or job without the context is skipped.
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (!contextFailure.load() && context->makeCurrent(surface.get())) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void QxGLViewEngine::bindBackBuffer() {
    extraFunctions()->glBindFramebuffer(GL_FRAMEBUFFER, backFramebuffer);
}

void QxGLViewEngine::bindFrontBuffer() {
    extraFunctions()->glBindFramebuffer(GL_FRAMEBUFFER, frontFramebuffer);
}

// The blit reduces a multisampled back buffer to one value per pixel; both rectangles have the
// same size, as such a blit requires. The front buffer stays bound, so what the caller draws next
// lands on the copy only.
void QxGLViewEngine::resolveToFront() {
    QOpenGLExtraFunctions* f = extraFunctions();
    f->glBindFramebuffer(GL_READ_FRAMEBUFFER, backFramebuffer);
    f->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frontFramebuffer);
    f->glBlitFramebuffer(0, 0, framebufferWidth, framebufferHeight, 0, 0, framebufferWidth,
                         framebufferHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    f->glBindFramebuffer(GL_FRAMEBUFFER, frontFramebuffer);
}

void QxGLViewEngine::publishFrontBuffer() {
    QOpenGLExtraFunctions* f = extraFunctions();
    f->glBindFramebuffer(GL_READ_FRAMEBUFFER, frontFramebuffer);
    // Read into a buffer kept between presents; the published picture is the
    // only allocation (the window may still hold the previous one).
    const auto rowBytes = static_cast<std::size_t>(framebufferWidth) * 4;
    // Shrinking a vector keeps its capacity, so presents of the same or a smaller size allocate
    // nothing here.
    readBuffer.resize(rowBytes * static_cast<std::size_t>(framebufferHeight));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // BGRA with the reversed 8-8-8-8 type packs each pixel as 0xAARRGGBB, which is how
    // Format_RGB32 stores it. That is why whole rows can be copied with memcpy below.
    glReadPixels(0, 0, framebufferWidth, framebufferHeight, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 readBuffer.data());
    // The alpha channel is masked off while drawing, so it carries nothing.
    // The window's own pixel format: painting it converts nothing (Qt
    // converts a large image on threads of its own pool and waits for them).
    QImage image(framebufferWidth, framebufferHeight, QImage::Format_RGB32);
    for (int row = 0; row < framebufferHeight; ++row) {
        std::memcpy(image.scanLine(framebufferHeight - 1 - row),
                    readBuffer.data() + rowBytes * static_cast<std::size_t>(row), rowBytes);
    }
    picture->publish(std::move(image));
}

// --- drawing thread ------------------------------------------------------------

bool QxGLViewEngine::isDrawingThread() const noexcept {
    // Lets a call made from inside a frame or job run directly instead of waiting for the thread
    // it is already on.
    return std::this_thread::get_id() == drawingThreadId;
}

// The drawing thread's whole life: make the context, report the result, then serve jobs and frames
// until told to stop. Pending jobs go before a frame, and they run even while lockDrawing() holds
// frameBusy, which resize() depends on.
void QxGLViewEngine::threadMain() {
    drawingThreadId = std::this_thread::get_id();
    bool created = false;
    try {
        created = createContextOnThread();
    } catch (...) {
        // No memory for the context's state: as a context that cannot be made.
        recoverDrawingState();
        created = false;
    }
    // The context is current only during a frame or a job; each of them takes it and gives it
    // back.
    if (created) {
        makeCurrent(false);
    }
    {
        std::lock_guard lock(stateMutex);
        threadStarted = true;
        threadStartResult = created;
    }
    stateChanged.notify_all();
    if (!created) {
        destroyContextOnThread();
        return;
    }

    std::unique_lock lock(stateMutex);
    for (;;) {
        for (;;) {
            stateChanged.wait(lock, [this] {
                return stopThread || pendingJob != nullptr || (drawRequest && !frameBusy);
            });
            // Stopping goes before a waiting job or frame. The mutex is released first, so freeing
            // the GL objects blocks no other thread.
            if (stopThread) {
                lock.unlock();
                destroyContextOnThread();
                return;
            }
            // With no job left, the wait ended for a redraw request; the inner loop is left with
            // the mutex still held.
            if (pendingJob == nullptr) {
                break;
            }
            // The pointer refers to the caller's own function object. It stays valid because that
            // caller is blocked until jobDone is set.
            const std::function<void()>* job = pendingJob;
            pendingJob = nullptr;
            lock.unlock();
            std::exception_ptr failure;
            const bool ran = runJob(*job, failure);
            lock.lock();
            jobResult = ran;
            jobFailure = std::move(failure);
            jobDone = true;
            stateChanged.notify_all();
        }
        // Accept the request: the frame mutex is ours until the next round.
        drawRequest = false;
        frameBusy = true;
        idle = false;
        frameFinished = false;
        // Cleared under the mutex, so an abort asked for from here on is meant for this frame.
        abortFrame = false;
        // Wakes requestRedraw(), which waits a short time for this flag.
        frameStarted = true;
        stateChanged.notify_all();
        lock.unlock();

        bool aborted = false;
        try {
            if (frameStartHook) {
                frameStartHook();
            }
            if (lockCount.load() != 0) {
                frameFinished = true;
            } else if (!makeCurrent(true)) {
                aborted = true;
                frameFinished = true;
            } else {
                frameAborted = false;
                takeSettingsSnapshot();
                // Read once, so that the way of drawing and the clearing afterwards follow the
                // same value.
                const bool partial = partialRedraw;
                drawThreadFrame(partial ? Frame::partial : Frame::full);
                aborted = frameAborted.load();
                makeCurrent(false);
                // A partial redraw is good for one frame; the next is a full one unless a partial
                // one is set up again.
                if (partial) {
                    partialDrawers.clear();
                    partialRedraw = false;
                    partialRedrawMoving = false;
                }
                ++frameCount;
            }
        } catch (...) {
            // A frame that ran out is given up: the picture stays the last
            // one shown, and the next request draws the whole view again.
            recoverDrawingState();
            makeCurrent(false);
            partialDrawers.clear();
            partialRedraw = false;
            partialRedrawMoving = false;
            aborted = true;
            frameFinished = true;
            ++failedFrameCount;
        }
        lock.lock();
        // A request that came in during the frame is dropped, and the frame
        // mutex is free again.
        drawRequest = false;
        frameBusy = false;
        frameAborted = aborted;
        // idle and frameBusy are not the same: a holder of the drawing lock keeps frameBusy set
        // although no frame runs and the thread is idle.
        idle = true;
        stateChanged.notify_all();
    }
}

// Gives a job the start conditions of a frame: current context, fresh settings, back buffer bound.
// False with an empty failure means that there was no context; false with failure set means that
// the job threw.
bool QxGLViewEngine::runJob(const std::function<void()>& job, std::exception_ptr& failure) {
    if (!makeCurrent(true)) {
        return false;
    }
    try {
        takeSettingsSnapshot();
        bindBackBuffer();
        job();
    } catch (...) {
        failure = std::current_exception();
        recoverDrawingState();
    }
    makeCurrent(false);
    return failure == nullptr;
}

// As runOnDrawingThreadOrThrow(), but an exception from a queued job comes back as false. On the
// drawing thread the job runs in place and its exception passes to the enclosing frame or job.
bool QxGLViewEngine::runOnDrawingThread(const std::function<void()>& job) {
    if (isDrawingThread()) {
        // Inside a frame or job: what it throws gives that one up.
        job();
        return true;
    }
    try {
        return runOnDrawingThreadOrThrow(job);
    } catch (...) {
        return false;
    }
}

bool QxGLViewEngine::runOnDrawingThreadOrThrow(const std::function<void()>& job) {
    if (isDrawingThread()) {
        job();
        return true;
    }
    std::unique_lock lock(stateMutex);
    // Without a context, or once stopping has begun, the job is refused and does not run.
    if (!contextCreated || stopThread) {
        return false;
    }
    // The slot holds one job. It is free only when the last result has been fetched too, otherwise
    // one caller could take the result meant for another.
    stateChanged.wait(lock, [this] { return pendingJob == nullptr && !jobDone; });
    // Only the address is stored. The caller stays in this function until the job is done, so
    // lambdas that capture its locals by reference are fine.
    pendingJob = &job;
    stateChanged.notify_all();
    stateChanged.wait(lock, [this] { return jobDone; });
    jobDone = false;
    const bool result = jobResult;
    std::exception_ptr failure = std::exchange(jobFailure, nullptr);
    // Wakes a further caller that waits for the slot.
    stateChanged.notify_all();
    lock.unlock();
    if (failure) {
        std::rethrow_exception(failure);
    }
    return result;
}

bool QxGLViewEngine::isIdle() const {
    std::lock_guard lock(stateMutex);
    return idle;
}

void QxGLViewEngine::waitIdle() {
    // The drawing thread would wait for itself here, since idle turns true only when its own frame
    // ends.
    if (!contextCreated || isDrawingThread()) {
        return;
    }
    std::unique_lock lock(stateMutex);
    stateChanged.wait(lock, [this] { return idle; });
}

// --- locking -------------------------------------------------------------------

void QxGLViewEngine::lockDrawing() {
    if (!contextCreated) {
        return;
    }
    // The count goes up first: a thread that accepted a request just now sees
    // it and skips the frame.
    if (lockCount.fetch_add(1) == 0) {
        // Only the step from 0 to 1 waits for the frame and takes frameBusy; a nested lock just
        // counts, so two locks need two unlocks before frames can start again. The request dropped
        // here is not kept for later: a redraw wanted after the change has to be requested after
        // unlocking.
        std::unique_lock lock(stateMutex);
        drawRequest = false;
        stateChanged.wait(lock, [this] { return !frameBusy; });
        frameBusy = true;
    }
}

void QxGLViewEngine::unlockDrawing() {
    if (!contextCreated) {
        return;
    }
    // Lowers the count but never below zero, so an unlock without a lock does nothing. After the
    // loop count holds the value before the decrement, and 1 means that the last holder has left.
    int count = lockCount.load();
    while (count > 0 && !lockCount.compare_exchange_weak(count, count - 1)) {
    }
    if (count == 1) {
        std::lock_guard lock(stateMutex);
        drawRequest = false;
        frameBusy = false;
        stateChanged.notify_all();
    }
}

void QxGLViewEngine::stopDrawing() {
    if (!contextCreated || isDrawingThread()) {
        return;
    }
    abortAndWaitForIdle();
}

// Drops a waiting request, asks the running frame to stop and waits until it has. Nothing stays
// locked: a new request may start a frame right after the return. Must not run on the drawing
// thread, which would wait for itself.
void QxGLViewEngine::abortAndWaitForIdle() {
    std::unique_lock lock(stateMutex);
    drawRequest = false;
    abortFrame = true;
    stateChanged.wait(lock, [this] { return idle; });
    abortFrame = false;
}

void QxGLViewEngine::waitFrameDone() {
    // While drawing is locked, frameBusy stays set until the unlock, so a lock holder that waited
    // here would never return. Unlike stopDrawing(), this lets the running frame finish.
    if (!contextCreated || lockCount.load() > 0 || isDrawingThread()) {
        return;
    }
    std::unique_lock lock(stateMutex);
    drawRequest = false;
    stateChanged.wait(lock, [this] { return !frameBusy; });
}

void QxGLViewEngine::stopAndLock() {
    // lockDrawing() alone would wait until the running frame is complete; aborting it first keeps
    // the wait short.
    stopDrawing();
    lockDrawing();
}

// Requests are one flag, not a queue: several made before a frame starts lead to one frame. While
// drawing is locked a request is ignored. The wait is limited to 100 ms, so a long frame does not
// hold the caller.
void QxGLViewEngine::requestRedraw() {
    if (!contextCreated || lockCount.load() != 0) {
        return;
    }
    std::unique_lock lock(stateMutex);
    drawRequest = true;
    stateChanged.notify_all();
    stateChanged.wait_for(lock, std::chrono::milliseconds(100), [this] { return frameStarted; });
    frameStarted = false;
}

void QxGLViewEngine::destroyContext() {
    if (!contextCreated) {
        return;
    }
    // The order matters: end the running frame, bar new ones, tell the thread to stop, join it,
    // and only then free the surface, on which the thread makes its context current while it
    // cleans up.
    abortAndWaitForIdle();
    // The drawing lock is taken for good: no frame can start from here on.
    if (lockCount.fetch_add(1) == 0) {
        std::unique_lock lock(stateMutex);
        stateChanged.wait(lock, [this] { return !frameBusy; });
        frameBusy = true;
    }
    {
        // Set under the mutex, so the thread cannot miss it between testing its wait condition and
        // going to sleep.
        std::lock_guard lock(stateMutex);
        stopThread = true;
    }
    stateChanged.notify_all();
    drawingThread.join();
    surface.reset();
    contextCreated = false;
}

// --- size, projection, presentation --------------------------------------------

void QxGLViewEngine::resize(int width, int height) {
    // An empty size is ignored and the previous size stays in force.
    if (width == 0 || height == 0) {
        return;
    }
    if (!contextCreated) {
        camera->setViewportSize(width, height);
        return;
    }
    // Keeps frames out until both the framebuffers and the projection have the new size.
    stopAndLock();
    if (!onScreen) {
        offscreenWidth = width;
        offscreenHeight = height;
    }
    // The job runs although drawing is locked, because the thread accepts jobs without looking at
    // frameBusy.
    runOnDrawingThread([&] {
        if (width != framebufferWidth || height != framebufferHeight) {
            fitFramebuffers(width, height);
            bindBackBuffer();
        }
        setProjectionGL(width, height);
    });
    unlockDrawing();
}

// Sets camera, viewport and projection without touching the framebuffers and without taking the
// drawing lock.
void QxGLViewEngine::setProjection(int width, int height) {
    if (height == 0) {
        return;
    }
    if (!contextCreated) {
        camera->setViewportSize(width, height);
        return;
    }
    runOnDrawingThread([&] { setProjectionGL(width, height); });
}

void QxGLViewEngine::setProjectionGL(int width, int height) {
    if (height == 0) {
        return;
    }
    // The camera gets the size before multiplyProjection() reads its planes.
    camera->setViewportSize(width, height);
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    multiplyProjection();
    // Leaves the modelview matrix selected, as initialiseGLState() does, so later matrix calls do
    // not change the projection.
    glMatrixMode(GL_MODELVIEW);
}

// Multiplies onto the current matrix and does not reset it, so the caller loads the identity or a
// matrix of its own first.
void QxGLViewEngine::multiplyProjection() const {
    if (camera->perspective) {
        glFrustum(camera->left, camera->right, camera->bottom, camera->top, camera->near,
                  camera->far);
    } else {
        glOrtho(camera->left, camera->right, camera->bottom, camera->top, camera->near,
                camera->far);
    }
}

void QxGLViewEngine::present(bool /*intermediate*/) {
    // From any other thread the call comes back here as a job, since the GL calls below need the
    // context current.
    if (!isDrawingThread()) {
        runOnDrawingThread([this] { present(false); });
        return;
    }
    // Intermediate and final pictures take one path: the back buffer keeps its
    // content, the front buffer gets a copy with the rubber bands over it.
    GLdouble modelview[16];
    GLdouble projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The overlays, the frame rectangle and the axis indicator are drawn unlit and over
    // everything, whatever their depth. Both settings are switched on again at the end, because
    // the scene relies on them.
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    bindBackBuffer();
    if (activeSettings().renderFrameShown) {
        drawRenderFrameRectangle(modelview, projection, viewport);
    }
    drawOverlayDrawers();
    if (axisIndicator != nullptr && axisIndicatorShown.load()) {
        axisIndicator->draw(modelview, projection, viewport);
    }
    resolveToFront();
    // The rubber bands go onto the front copy only, so the next present starts from a back buffer
    // without them.
    drawRubberBandsXor();
    glFinish();
    publishFrontBuffer();
    bindBackBuffer();
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
}

// Adds the overlays to the picture last shown without drawing the scene again. While a frame is
// unfinished nothing is done. What the front buffer already shows is not erased first.
void QxGLViewEngine::drawOverlaysNow() {
    if (!frameFinished.load() || overlayDrawers.empty()) {
        return;
    }
    runOnDrawingThread([this] {
        bindFrontBuffer();
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        drawOverlayDrawers();
        glFinish();
        publishFrontBuffer();
        bindBackBuffer();
        glEnable(GL_LIGHTING);
        glEnable(GL_DEPTH_TEST);
    });
}

void QxGLViewEngine::redrawAxisIndicator() {
    if (!frameFinished.load() || axisIndicator == nullptr || !axisIndicatorShown.load()) {
        return;
    }
    runOnDrawingThread([this] {
        // The matrices are read inside the job: GL queries need the current context, which only
        // the drawing thread has.
        GLdouble modelview[16];
        GLdouble projection[16];
        GLint viewport[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        bindFrontBuffer();
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        axisIndicator->draw(modelview, projection, viewport);
        glFinish();
        publishFrontBuffer();
        bindBackBuffer();
        glEnable(GL_LIGHTING);
        glEnable(GL_DEPTH_TEST);
    });
}

// Both callers switch the depth test off, so the list order decides: a later drawer covers an
// earlier one.
void QxGLViewEngine::drawOverlayDrawers() {
    for (QxDrawer* drawer : overlayDrawers) {
        // Set anew for each drawer, so a value changed by one drawPart() call cannot carry over to
        // the next.
        int load = 1;
        drawer->drawPart(load, 0, false, false, false, *this);
    }
}
