// XOR rubber bands over the shown picture.
//
// The front buffer always holds the presented picture XOR the bands listed in
// drawnBands. A change between frames erases those and draws the current set;
// a present starts from a fresh copy of the back buffer and draws the current
// set. Both use the same colour, so removing a band restores the picture
// exactly, whichever of the two drew it. The map is copied under
// rubberBandLock and the lock is never held while waiting for the thread.
#include "view/QxGLViewEngine.h"

#include <GL/gl.h>

namespace {

// 0xFEFEFE at byte / 256, like every colour the engine sends.
constexpr float bandChannel = 254.0f / 256.0f;

// XOR line state in window pixels; undone by endXor.
void beginXor(int width, int height) {
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_LINE_BIT |
                 GL_VIEWPORT_BIT | GL_TRANSFORM_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_LINE_STIPPLE);
    glDisable(GL_CLIP_PLANE0);
    glDisable(GL_FOG);
    glDisable(GL_CULL_FACE);
    glLineWidth(1.0f);
    glEnable(GL_COLOR_LOGIC_OP);
    glLogicOp(GL_XOR);
    glColor4f(bandChannel, bandChannel, bandChannel, 1.0f);
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

void endXor() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

} // namespace

std::vector<QxGLViewEngine::RubberBand> QxGLViewEngine::getRubberBands() const {
    std::vector<RubberBand> copy;
    std::lock_guard lock(rubberBandLock);
    copy.reserve(rubberBands.size());
    for (const auto& entry : rubberBands) {
        copy.push_back(*entry.second);
    }
    return copy;
}

void QxGLViewEngine::drawBandStrip(const RubberBand& points) {
    // Pixel centres, y flipped: a band along a pixel row lights exactly that row.
    glBegin(GL_LINE_STRIP);
    for (const QPoint& p : points) {
        glVertex3d(p.x() + 0.5, framebufferHeight - p.y() - 0.5, 0.0);
    }
    glEnd();
}

void QxGLViewEngine::drawRubberBandsXor() {
    // present: the front buffer (bound) has just received a fresh copy.
    std::vector<RubberBand> current = getRubberBands();
    if (!current.empty()) {
        beginXor(framebufferWidth, framebufferHeight);
        for (const RubberBand& band : current) {
            drawBandStrip(band);
        }
        endXor();
    }
    drawnBands = std::move(current);
    drawnBandsWidth = framebufferWidth;
    drawnBandsHeight = framebufferHeight;
}

void QxGLViewEngine::redrawRubberBandsInFront() {
    std::vector<RubberBand> current = getRubberBands();
    if (drawnBandsWidth != framebufferWidth || drawnBandsHeight != framebufferHeight) {
        drawnBands.clear();
    }
    if (current == drawnBands) {
        return;
    }
    bindFrontBuffer();
    beginXor(framebufferWidth, framebufferHeight);
    for (const RubberBand& band : drawnBands) {
        drawBandStrip(band);
    }
    for (const RubberBand& band : current) {
        drawBandStrip(band);
    }
    endXor();
    glFinish();
    publishFrontBuffer();
    bindBackBuffer();
    drawnBands = std::move(current);
    drawnBandsWidth = framebufferWidth;
    drawnBandsHeight = framebufferHeight;
}

const QxGLViewEngine::RubberBand* QxGLViewEngine::addRubberBand(const RubberBand& points) {
    if (points.size() < 2) {
        return nullptr;
    }
    auto band = std::make_unique<RubberBand>(points);
    const RubberBand* handle = band.get();
    {
        std::lock_guard lock(rubberBandLock);
        rubberBands.emplace(handle, std::move(band));
    }
    // During a frame the next present shows it.
    if (frameFinished.load()) {
        runOnDrawingThread([this] { redrawRubberBandsInFront(); });
    }
    return handle;
}

bool QxGLViewEngine::updateRubberBand(const RubberBand* handle, QPoint point) {
    {
        std::lock_guard lock(rubberBandLock);
        const auto found = rubberBands.find(handle);
        if (found == rubberBands.end()) {
            return false;
        }
        found->second->push_back(point);
    }
    if (frameFinished.load()) {
        runOnDrawingThread([this] { redrawRubberBandsInFront(); });
    }
    return true;
}

bool QxGLViewEngine::moveRubberBandEnd(const RubberBand* handle, QPoint point) {
    {
        std::lock_guard lock(rubberBandLock);
        const auto found = rubberBands.find(handle);
        if (found == rubberBands.end()) {
            return false;
        }
        found->second->back() = point;
    }
    if (frameFinished.load()) {
        runOnDrawingThread([this] { redrawRubberBandsInFront(); });
    }
    return true;
}

bool QxGLViewEngine::removeRubberBand(const RubberBand* handle) {
    std::unique_ptr<RubberBand> removed;
    {
        std::lock_guard lock(rubberBandLock);
        const auto found = rubberBands.find(handle);
        if (found == rubberBands.end()) {
            return false;
        }
        removed = std::move(found->second);
        rubberBands.erase(found);
    }
    if (frameFinished.load()) {
        runOnDrawingThread([this] { redrawRubberBandsInFront(); });
    }
    return true;
}

void QxGLViewEngine::drawRubberBandXor(const RubberBand& points) {
    if (points.size() < 2) {
        return;
    }
    runOnDrawingThread([this, &points] {
        bindFrontBuffer();
        beginXor(framebufferWidth, framebufferHeight);
        drawBandStrip(points);
        endXor();
        glFinish();
        publishFrontBuffer();
        bindBackBuffer();
    });
}
