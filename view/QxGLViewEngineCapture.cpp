// Capture of the scene as the frame's passes drew it.
#include "view/QxGLViewEngine.h"

#include "geometry/QxCamera.h"
#include "geometry/QxImageBuffer.h"

#include <GL/gl.h>

#include <cstdint>
#include <vector>

namespace {

void clearGLErrors() {
    for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

// One colour plane at a time, interleaved into blue, green, red rows: the way
// out when the driver refuses GL_BGR reads.
bool readPlanes(int width, int height, int stride, QxImageBuffer::Storage& pixels) {
    const int planeStride = (width + 3) / 4 * 4;
    std::vector<std::uint8_t> plane(static_cast<std::size_t>(planeStride) *
                                    static_cast<std::size_t>(height));
    const GLenum formats[3] = {GL_BLUE, GL_GREEN, GL_RED};
    for (int channel = 0; channel < 3; ++channel) {
        glReadPixels(0, 0, width, height, formats[channel], GL_UNSIGNED_BYTE, plane.data());
        if (glGetError() != GL_NO_ERROR) {
            return false;
        }
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* in = plane.data() + static_cast<std::size_t>(y) * planeStride;
            std::uint8_t* out = pixels.data() + static_cast<std::size_t>(y) * stride + channel;
            for (int x = 0; x < width; ++x) {
                out[3 * x] = in[x];
            }
        }
    }
    return true;
}

} // namespace

void QxGLViewEngine::readFramePixels() {
    if (captureTarget == nullptr) {
        return;
    }
    const int width = camera->viewportWidth;
    const int height = camera->viewportHeight;
    const int stride = QxImageBuffer::bytesPerRow(width);
    if (width <= 0 || height <= 0 || stride < 0) {
        captureFailed = true;
        return;
    }
    // Zeroed: the read leaves each row's padding as it was.
    QxImageBuffer::Storage pixels(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height), 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    clearGLErrors();
    glReadPixels(0, 0, width, height, GL_BGR, GL_UNSIGNED_BYTE, pixels.data());
    if (glGetError() != GL_NO_ERROR) {
        captureFailed = true;
        for (int attempt = 0; attempt < 2 && captureFailed; ++attempt) {
            std::fill(pixels.begin(), pixels.end(), 0);
            clearGLErrors();
            captureFailed = !readPlanes(width, height, stride, pixels);
        }
    }
    if (!captureTarget->attach(width, height, std::move(pixels))) {
        captureFailed = true;
    }
}

bool QxGLViewEngine::captureImage(QxImageBuffer& target) {
    if (!hasContext()) {
        return false;
    }
    stopAndLock();
    captureTarget = &target;
    captureMode = true;
    captureFailed = false;
    unlockDrawing();
    // Reset however the frame ends: a frame that ran out throws here.
    struct CaptureEnd {
        QxGLViewEngine& engine;
        ~CaptureEnd() {
            engine.captureTarget = nullptr;
            engine.captureMode = false;
        }
    } end{*this};
    const bool drawn = runOnDrawingThreadOrThrow([this] { drawFrame(); });
    return drawn && !captureFailed;
}
