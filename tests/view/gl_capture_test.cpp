/*
 * Draws a red lower half, an overlay square and a rubber band into one small view and compares two
 * ways of reading the result. The captured image must hold just the figure over the cleared
 * background, with the bottom row first. The presented picture is then read with the top row first
 * and must show the band and the overlay as well. A second test asks an engine that was never
 * initialised for a capture and must get a refusal and an empty image.
 */
#include "geometry/QxImageBuffer.h"
#include "tests/view/gl_engine_test_drawers.h"
#include "tests/view/gl_quad_drawer.h"

#include <gtest/gtest.h>

namespace {

// Lights a square of window pixels over whatever the frame drew.
class SquareOverlay : public QxDrawer {
public:
    void drawPart(int&, int, bool, bool, bool, QxGLEngine&) override {
        for (int y = 2; y < 8; ++y) {
            for (int x = 2; x < 8; ++x) {
                drawWindowPixel(x, y, 101, 40, 1.0f, 1.0f, 0.0f);
            }
        }
    }
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override {
        // The maxima lie below the minima, which marks an empty box, so the overlay gives the view
        // nothing to fit.
        maxX = maxY = maxZ = -1.0;
        minX = minY = minZ = 1.0;
    }
};

TEST(GLCapture, HoldsThePassesOnlyBottomRowFirst) {
    TestEngine engine;
    constexpr int width = 101;
    constexpr int height = 40;
    ASSERT_TRUE(setUpViewEngine(engine, width, height)) << "no OpenGL context";
    engine.setClearColour(0.2f, 0.4f, 0.6f); // bytes 51, 102, 153
    // Red below the middle of the view.
    QxQuadDrawer lowerHalf(1, {QxTestQuad{0.0, -5.0, 5.0, -5.0, 0.0, 0x0000FF}});
    addFigures(engine, {&lowerHalf});
    SquareOverlay overlay;
    engine.addOverlayDrawer(&overlay);
    const auto* band = engine.addRubberBand({QPoint(0, 3), QPoint(100, 3), QPoint(100, 36)});
    ASSERT_NE(band, nullptr);

    QxImageBuffer image;
    ASSERT_TRUE(engine.captureImage(image));
    EXPECT_EQ(image.width(), width);
    EXPECT_EQ(image.height(), height);
    // A row has 101 * 3 = 303 bytes and is padded to the next multiple of four. The odd width
    // makes the padding show.
    EXPECT_EQ(image.stride(), 304);

    int red = 0;
    int background = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t r = 0, g = 0, b = 0;
            ASSERT_TRUE(image.getPixel(x, y, r, g, b));
            if (r == 255 && g == 0 && b == 0) {
                ++red;
                // Row 0 is the bottom row: red lies in the first half of the rows.
                EXPECT_LT(y, height / 2 + 1);
            } else {
                // No band, overlay or axis indicator: only the cleared background.
                EXPECT_EQ(r, 51) << x << "," << y;
                EXPECT_EQ(g, 102) << x << "," << y;
                EXPECT_EQ(b, 153) << x << "," << y;
                ++background;
            }
        }
    }
    // Half of the picture is 101 * 20 = 2020 pixels. Each colour must exceed 101 * 18 = 1818,
    // which leaves two rows of play at the border.
    EXPECT_GT(red, width * (height / 2 - 2));
    EXPECT_GT(background, width * (height / 2 - 2));

    // The shown picture has them all.
    const QImage shown = engine.getPicture();
    const auto rgb = [&shown](int x, int y) { return shown.pixel(x, y) & 0xFFFFFFu; };
    // Row 3 from the top is background in the capture, so another colour here comes from the band.
    EXPECT_NE(rgb(50, 3), qRgb(51, 102, 153) & 0xFFFFFFu);
    // Row 35 from the top is row 4 from the bottom, inside the overlay's square of 2 to 7.
    EXPECT_EQ(rgb(4, height - 5), qRgb(255, 255, 0) & 0xFFFFFFu);
    EXPECT_TRUE(engine.removeRubberBand(band));
}

TEST(GLCapture, WithoutAContextNothingIsCaptured) {
    QxGLViewEngine engine;
    QxImageBuffer image;
    EXPECT_FALSE(engine.captureImage(image));
    EXPECT_TRUE(image.isEmpty());
}

} // namespace
