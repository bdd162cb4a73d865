#pragma once
// GL test helpers: a current context with a framebuffer to draw into, and an
// engine double that records what drawers ask of it.

#include "figures/core/QxApplicationOptions.h"
#include "figures/core/QxGLEngine.h"

#include <QImage>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFramebufferObject;

// A compatibility-profile context made current on an off-screen surface, with a
// framebuffer object (colour and depth) of the given size bound, viewport set.
// Lives on the thread that made it.
class QxGLTestContext {
public:
    explicit QxGLTestContext(int width = 64, int height = 64);
    ~QxGLTestContext();
    QxGLTestContext(const QxGLTestContext&) = delete;
    QxGLTestContext& operator=(const QxGLTestContext&) = delete;

    bool isValid() const noexcept { return valid; }
    int width() const noexcept { return w; }
    int height() const noexcept { return h; }
    // The framebuffer's pixels, top row first.
    QImage readPixels() const;

private:
    int w;
    int h;
    bool valid = false;
    std::unique_ptr<QOffscreenSurface> surface;
    std::unique_ptr<QOpenGLContext> context;
    std::unique_ptr<QOpenGLFramebufferObject> framebuffer;
};

// An engine double for drawer tests: caches colours like the view's engine,
// counts every call by name, and forwards colours, depth offsets and point sizes
// to GL when a context is current.
class QxRecordingGLEngine : public QxGLEngine {
public:
    void setColor(std::uint32_t rgb) override;
    void setAmbientColor(std::uint32_t rgb) override;
    void setDiffuseColor(std::uint32_t rgb) override;
    void setSpecularColor(std::uint32_t rgb) override;
    void setShininess(float value) override;
    void setOpacity(float value) override;
    bool bindTexture(QxTexture* texture) override;
    double getDepthNear() const override { return depthNear; }
    double getDepthFar() const override { return depthFar; }
    void getViewBounds(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                       double& minZ) const override;
    bool isWireFrame() const override { return wireFrame; }
    bool isDrawSelection() const override { return drawSelection; }
    bool isDrawFigureDirection() const override { return drawFigureDirection; }
    bool isFaceWireFrame() const override { return faceWireFrame; }
    std::uint32_t getSelectionColor() const override { return selectionColor; }
    std::uint32_t getFigureFrameColor() const override { return figureFrameColor; }
    std::uint32_t getControlPointColor() const override { return controlPointColor; }
    std::uint32_t getSelectedControlPointColor() const override {
        return selectedControlPointColor;
    }
    float getControlPointSize() const override { return controlPointSize; }
    QxCamera* getCamera() const override { return camera; }
    void setDepthOffset(double units) override;
    void resetDepthOffset() override;
    void setPointSize(float size) override;
    float getPointSize() const override { return pointSize; }
    void setDrawBackFaces(bool flag) override;
    bool isDrawBackFaces() const override { return drawBackFaces; }
    unsigned int getFontListBase() const override { return fontListBase; }

    // Calls per operation name ("setColor", "setDepthOffset", ...).
    int count(const std::string& name) const;
    // GL calls the cached setters actually issued.
    int glCalls = 0;
    std::map<std::string, int> calls;

    std::uint32_t currentColor = 0;
    std::uint32_t ambientColor = 0x333333;
    std::uint32_t diffuseColor = 0xCCCCCC;
    std::uint32_t specularColor = 0;
    float shininess = 0.0f;
    float opacity = 1.0f;
    double depthOffset = 0.0;
    double depthNear = static_cast<double>(0.00024f);
    double depthFar = 1.0;
    float pointSize = 8.0f;
    bool drawBackFaces = false;
    bool wireFrame = false;
    bool drawSelection = true;
    bool drawFigureDirection = false;
    bool faceWireFrame = false;
    std::uint32_t selectionColor = 0xFF0000;
    std::uint32_t figureFrameColor = 0x0000FF;
    std::uint32_t controlPointColor = 0x0000FF;
    std::uint32_t selectedControlPointColor = 0x00FFFF;
    float controlPointSize = 5.0f;
    unsigned int fontListBase = 0;
    QxTexture* boundTexture = nullptr;
    QxCamera* camera = nullptr;
    // View bounds returned by getViewBounds (maximum first).
    double viewBounds[6] = {1.0, 1.0, 1.0, -1.0, -1.0, -1.0};

private:
    void record(const char* name) { ++calls[name]; }
};

// True when every channel of the pixel lies within tolerance of the packed
// RGB value (red in the low byte).
bool hasColour(QRgb pixel, std::uint32_t rgb, int tolerance = 2);
// The number of pixels for which predicate(x, y, pixel) holds, x and y being
// the pixel centre's offset from the image centre (y up) divided by
// pixelsPerUnit.
int countPixels(const QImage& image, const std::function<bool(double, double, QRgb)>& predicate,
                double pixelsPerUnit = 1.0);

// An orthographic projection of [left, right] x [bottom, top] x [nearZ, farZ]
// and an identity model view.
void orthographicView(double left, double right, double bottom, double top, double nearZ,
                      double farZ);
// The square of +-10 units seen along -z, depth +-10.
void squareView();
// orthographicView and a cleared black frame: the usual start of a drawer
// test's picture.
void clearedOrthographicView(double left, double right, double bottom, double top, double nearZ,
                             double farZ);
// squareView in a cleared black frame.
void clearedSquareView();
// The square of +-10 units seen from the front (x to the right, world z up the
// screen), depth +-20.
void clearedFrontView();

namespace viewTest {

// Restores the application options a test changed when it ends.
class OptionsGuard {
public:
    OptionsGuard() : saved(getApplicationOptions()) {}
    ~OptionsGuard() { getApplicationOptions() = saved; }
    OptionsGuard(const OptionsGuard&) = delete;
    OptionsGuard& operator=(const OptionsGuard&) = delete;

private:
    QxApplicationOptions saved;
};

} // namespace viewTest
