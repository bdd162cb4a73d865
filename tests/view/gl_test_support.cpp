/*
 * Supplies what GL drawing tests need: a software driver loaded before main, an off-screen
 * context, an engine double and helpers for projections and pixels. A test creates the context
 * first, which makes it current on that thread, then sets a view, lets a drawer run against the
 * engine double and examines the result of readPixels. The double counts calls in any case but
 * passes state on to GL only while a context is current, so it also works without one. Colours are
 * packed with red in the low byte throughout.
 */
#include "tests/view/gl_test_support.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QSurfaceFormat>

#include <GL/gl.h>

#include <dlfcn.h>

#include <cstdlib>
#include <string>

namespace {

// Runs before main, so before any GL library is touched: the GL tests use
// Mesa's software rasteriser, and its driver stays loaded until exit. Unloaded
// earlier, the memory it keeps would be reported by LeakSanitizer without a
// module name the suppression file could match.
struct SoftwareGL {
    // The last argument 0 of setenv keeps a value that the environment already has, so both
    // settings can be overridden from outside.
    SoftwareGL() {
        ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        // No rasteriser worker threads: they outlive every context (the driver
        // stays loaded), and LeakSanitizer's exit-time stop of all threads has
        // crashed on them.
        ::setenv("LP_NUM_THREADS", "0", 0);
        // Directories from the environment come first and so win over the usual system ones.
        std::string dirs;
        if (const char* path = std::getenv("LIBGL_DRIVERS_PATH")) {
            dirs = std::string(path) + ":";
        }
        dirs += "/usr/lib/x86_64-linux-gnu/dri:/usr/lib/aarch64-linux-gnu/dri:/usr/lib64/dri:"
                "/usr/lib/dri";
        std::size_t start = 0;
        while (start <= dirs.size()) {
            // Without a further colon, find returns npos and min cuts it to the string's length,
            // which selects the last entry. For "a:b" the entries start at 0 and 2; start then
            // becomes 4, past the length 3, and the loop ends.
            const std::size_t end = std::min(dirs.find(':', start), dirs.size());
            const std::string file = dirs.substr(start, end - start) + "/swrast_dri.so";
            // The first driver that loads ends the search. If none does, nothing is reported here;
            // a test notices through QxGLTestContext::isValid.
            if (::dlopen(file.c_str(), RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE) != nullptr) {
                break;
            }
            start = end + 1;
        }
    }
};
const SoftwareGL softwareGL;

// Material 0 selects the current colour, any other value is the glMaterial parameter to set.
// Without a current context the call does nothing, since GL functions need one.
void forwardColour(std::uint32_t rgb, float alpha, unsigned int material) {
    if (QOpenGLContext::currentContext() == nullptr) {
        return;
    }
    // Dividing by 256 makes 0xFF about 0.996, which an 8-bit channel stores as 254. The default
    // tolerance of 2 in hasColour absorbs this.
    const float c[4] = {static_cast<float>(rgb & 0xFF) / 256.0f,
                        static_cast<float>((rgb >> 8) & 0xFF) / 256.0f,
                        static_cast<float>((rgb >> 16) & 0xFF) / 256.0f, alpha};
    if (material == 0) {
        glColor4fv(c);
    } else {
        glMaterialfv(GL_FRONT_AND_BACK, material, c);
    }
}

} // namespace

// Each step needs the one before: the surface and context must exist and be current before the
// framebuffer object can be made. On failure the constructor returns early and valid stays false,
// so check isValid before any GL call.
QxGLTestContext::QxGLTestContext(int width, int height) : w(width), h(height) {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    surface = std::make_unique<QOffscreenSurface>();
    surface->setFormat(format);
    surface->create();
    context = std::make_unique<QOpenGLContext>();
    context->setFormat(format);
    if (!surface->isValid() || !context->create() || !context->makeCurrent(surface.get())) {
        return;
    }
    framebuffer =
        std::make_unique<QOpenGLFramebufferObject>(width, height, QOpenGLFramebufferObject::Depth);
    valid = framebuffer->isValid() && framebuffer->bind();
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// The framebuffer object owns GL names, so it is released while its context is current. The
// destructor stands here because the header only forward-declares the Qt types that the
// unique_ptrs delete.
QxGLTestContext::~QxGLTestContext() {
    if (context != nullptr && context->makeCurrent(surface.get())) {
        framebuffer.reset();
        context->doneCurrent();
    }
}

QImage QxGLTestContext::readPixels() const {
    QImage image(w, h, QImage::Format_RGBX8888);
    // At four bytes per pixel the rows have no padding, which matches the QImage's scan lines. GL
    // delivers the bottom row first, hence the mirroring below.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
    return image.mirrored();
}

// Each call is recorded, but only a change counts in glCalls. As the cache starts at 0, a first
// setColor(0) is recorded and issues nothing; the material setters work the same way from their
// own initial values.
void QxRecordingGLEngine::setColor(std::uint32_t rgb) {
    record("setColor");
    if (rgb != currentColor) {
        currentColor = rgb;
        ++glCalls;
        forwardColour(rgb, 1.0f, 0);
    }
}

void QxRecordingGLEngine::setAmbientColor(std::uint32_t rgb) {
    record("setAmbientColor");
    if (rgb != ambientColor) {
        ambientColor = rgb;
        ++glCalls;
        forwardColour(rgb, opacity, GL_AMBIENT);
    }
}

void QxRecordingGLEngine::setDiffuseColor(std::uint32_t rgb) {
    record("setDiffuseColor");
    if (rgb != diffuseColor) {
        diffuseColor = rgb;
        ++glCalls;
        forwardColour(rgb, opacity, GL_DIFFUSE);
    }
}

void QxRecordingGLEngine::setSpecularColor(std::uint32_t rgb) {
    record("setSpecularColor");
    if (rgb != specularColor) {
        specularColor = rgb;
        ++glCalls;
        forwardColour(rgb, 1.0f, GL_SPECULAR);
    }
}

void QxRecordingGLEngine::setShininess(float value) {
    record("setShininess");
    if (value != shininess) {
        shininess = value < 1.0f ? 1.0f : value;
        ++glCalls;
    }
}

// Only stored: the value travels as alpha with the next ambient or diffuse colour that differs
// from the cached one, so set it before those colours.
void QxRecordingGLEngine::setOpacity(float value) {
    record("setOpacity");
    opacity = value;
}

// Remembers the pointer for the test to inspect and binds nothing in GL. The result false tells
// the caller that the texture has no transparency.
bool QxRecordingGLEngine::bindTexture(QxTexture* texture) {
    record("bindTexture");
    boundTexture = texture;
    return false;
}

void QxRecordingGLEngine::getViewBounds(double& maxX, double& maxY, double& maxZ, double& minX,
                                        double& minY, double& minZ) const {
    maxX = viewBounds[0];
    maxY = viewBounds[1];
    maxZ = viewBounds[2];
    minX = viewBounds[3];
    minY = viewBounds[4];
    minZ = viewBounds[5];
}

// Shifts both ends of the depth range, so positive units bring what follows nearer. With the
// default range, 2 units give about 0.00008 to 0.99984. The shift starts from depthNear and
// depthFar each time, so calls don't add up.
void QxRecordingGLEngine::setDepthOffset(double units) {
    record("setDepthOffset");
    depthOffset = units;
    if (QOpenGLContext::currentContext() != nullptr) {
        glDepthRange(depthNear - static_cast<double>(8e-5f) * units,
                     depthFar - static_cast<double>(8e-5f) * units);
    }
}

void QxRecordingGLEngine::resetDepthOffset() {
    record("resetDepthOffset");
    depthOffset = 0.0;
    if (QOpenGLContext::currentContext() != nullptr) {
        glDepthRange(depthNear, depthFar);
    }
}

void QxRecordingGLEngine::setPointSize(float size) {
    record("setPointSize");
    if (size != pointSize) {
        pointSize = size;
        if (QOpenGLContext::currentContext() != nullptr) {
            glPointSize(size);
        }
    }
}

void QxRecordingGLEngine::setDrawBackFaces(bool flag) {
    record("setDrawBackFaces");
    drawBackFaces = flag;
}

// Uses find because operator[] would insert an entry and can't be called on a const map.
int QxRecordingGLEngine::count(const std::string& name) const {
    const auto it = calls.find(name);
    return it == calls.end() ? 0 : it->second;
}

bool hasColour(QRgb pixel, std::uint32_t rgb, int tolerance) {
    return std::abs(qRed(pixel) - static_cast<int>(rgb & 0xFF)) <= tolerance &&
           std::abs(qGreen(pixel) - static_cast<int>((rgb >> 8) & 0xFF)) <= tolerance &&
           std::abs(qBlue(pixel) - static_cast<int>((rgb >> 16) & 0xFF)) <= tolerance;
}

// On a 64 x 64 image with 3.2 pixels per unit, pixel (0, 0) is passed as x = (0.5 - 32) / 3.2 =
// -9.84 and y = 9.84, the top left corner of squareView.
int countPixels(const QImage& image, const std::function<bool(double, double, QRgb)>& predicate,
                double pixelsPerUnit) {
    const double centreX = image.width() / 2.0;
    const double centreY = image.height() / 2.0;
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += predicate((x + 0.5 - centreX) / pixelsPerUnit, (centreY - 0.5 - y) / pixelsPerUnit,
                           image.pixel(x, y))
                     ? 1
                     : 0;
    return n;
}

void orthographicView(double left, double right, double bottom, double top, double nearZ,
                      double farZ) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(left, right, bottom, top, nearZ, farZ);
    // The model view matrix is left selected, so that transformations a caller adds, as
    // clearedFrontView does, act on it and not on the projection.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void squareView() {
    orthographicView(-10, 10, -10, 10, -10, 10);
}

void clearedOrthographicView(double left, double right, double bottom, double top, double nearZ,
                             double farZ) {
    orthographicView(left, right, bottom, top, nearZ, farZ);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void clearedSquareView() {
    clearedOrthographicView(-10, 10, -10, 10, -10, 10);
}

void clearedFrontView() {
    clearedOrthographicView(-10, 10, -10, 10, -20, 20);
    // Turns world z into screen y and world y into the direction away from the viewer, so larger y
    // is farther.
    glRotated(-90.0, 1.0, 0.0, 0.0); // world z points up the screen
}
