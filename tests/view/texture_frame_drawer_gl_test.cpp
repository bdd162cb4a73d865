// The texture placement frame drawn into a framebuffer: white lines where
// each mapping method puts its rectangle, circles or box, nothing in the
// second pass or the picking draw, and lighting on again afterwards.

#include "geometry/QxTransforms.h"
#include "materials/textures/QxTextureFrameDrawer.h"
#include "materials/textures/QxTextureProjectionFrame.h"
#include "tests/view/gl_test_support.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

// 64 pixels span 20 units: 3.2 pixels per unit, the origin at the centre.
constexpr double textureFrameGlPixelsPerUnit = 3.2;
constexpr std::uint32_t textureFrameGlWhite = 0x00FFFFFFu;

void textureFrameGlClearedView(const QxRecordingGLEngine& engine) {
    squareView();
    glDepthRange(engine.depthNear, engine.depthFar);
    glDisable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// White pixels within 0.6 units of (x, y).
int textureFrameGlWhiteNear(const QImage& image, double x, double y) {
    return countPixels(
        image,
        [x, y](double px, double py, QRgb p) {
            return std::hypot(px - x, py - y) < 0.6 && hasColour(p, textureFrameGlWhite);
        },
        textureFrameGlPixelsPerUnit);
}

int textureFrameGlLitPixels(const QImage& image) {
    return countPixels(image, [](double, double, QRgb p) { return qGray(p) > 0; });
}

struct TextureFrameGlCase {
    int method;
    // Points on the frame's lines (seen along -z) and points off them.
    std::vector<std::pair<double, double>> on;
    std::vector<std::pair<double, double>> off;
};

class TextureFrameDrawerGlTest : public ::testing::Test {
protected:
    QxGLTestContext gl{64, 64};
    QxRecordingGLEngine engine;
    QxTextureFrameDrawer drawer;
};

// The box x -3 … 3, y -2 … 2, z -1 … 1 in projection space, which is the world
// here: a rectangle with its middle lines, a cylinder of radius √13, a sphere
// of radius √14, a box.
TEST_F(TextureFrameDrawerGlTest, EachMethodDrawsItsFrameInWhite) {
    ASSERT_TRUE(gl.isValid()) << "no GL context";
    const double cylinder = std::sqrt(13.0);
    const double sphere = std::sqrt(14.0);
    const TextureFrameGlCase cases[] = {
        {0, {{3, 1}, {-3, -1}, {1.5, 2}, {0, 1}, {2, 0}}, {{1.5, 1}, {5, 5}, {-7, 0}}},
        {1, {{0, cylinder}, {0, -cylinder}, {cylinder, 0}, {2.55, 2.55}}, {{1.5, 1}, {6, 6}}},
        {2, {{0, sphere}, {sphere * 0.6, sphere * 0.8}, {0, -sphere}}, {{1.5, 1}, {6, 6}}},
        {3, {{3, 1}, {-3, -1}, {1.5, 2}, {0, 1}, {2, 0}}, {{1.5, 1}, {5, 5}}},
    };
    for (const TextureFrameGlCase& c : cases) {
        SCOPED_TRACE(c.method);
        drawer.setFrame(c.method, Qx3DPoint(3, 2, 1), Qx3DPoint(-3, -2, -1),
                        identityTextureFrame().inverse);
        textureFrameGlClearedView(engine);
        glEnable(GL_LIGHTING);
        // The view's two passes: the lines come with the first.
        drawer.draw(false, false, false, engine);
        EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
        GLdouble range[2] = {0.0, 0.0};
        glGetDoublev(GL_DEPTH_RANGE, range);
        EXPECT_DOUBLE_EQ(range[0], engine.depthNear);
        glDisable(GL_LIGHTING);
        const QImage image = gl.readPixels();
        for (const auto& [x, y] : c.on)
            EXPECT_GT(textureFrameGlWhiteNear(image, x, y), 0) << x << ", " << y;
        for (const auto& [x, y] : c.off)
            EXPECT_EQ(textureFrameGlWhiteNear(image, x, y), 0) << x << ", " << y;
    }
}

TEST_F(TextureFrameDrawerGlTest, SecondPassAndPickingDrawNothing) {
    ASSERT_TRUE(gl.isValid()) << "no GL context";
    drawer.setFrame(0, Qx3DPoint(3, 2, 1), Qx3DPoint(-3, -2, -1), identityTextureFrame().inverse);
    textureFrameGlClearedView(engine);
    drawer.draw(false, false, true, engine);
    drawer.drawTwoPass(0, false, engine);
    EXPECT_EQ(textureFrameGlLitPixels(gl.readPixels()), 0);
    // The same frame in the first pass does light pixels.
    drawer.draw(false, false, false, engine);
    EXPECT_GT(textureFrameGlLitPixels(gl.readPixels()), 50);
}

TEST_F(TextureFrameDrawerGlTest, FrameFollowsItsProjectionToWorldMatrix) {
    ASSERT_TRUE(gl.isValid()) << "no GL context";
    // Projection space shifted 4 units right in the world.
    Qx3DTMatrix shift;
    makeTranslationMatrix(shift, 4, 0, 0);
    drawer.setFrame(0, Qx3DPoint(1, 1, 0), Qx3DPoint(-1, -1, 0), shift);
    textureFrameGlClearedView(engine);
    drawer.draw(false, false, false, engine);
    const QImage image = gl.readPixels();
    EXPECT_GT(textureFrameGlWhiteNear(image, 5, 0.5), 0);
    EXPECT_GT(textureFrameGlWhiteNear(image, 3, -0.5), 0);
    EXPECT_EQ(textureFrameGlWhiteNear(image, -1, 0.5), 0);
}

} // namespace
