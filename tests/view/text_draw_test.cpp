// The text figure's drawer against GL: the glyph texture in the material's
// colour through the alpha test, the selection outline, and the passes.
#include "figures/materials/QxMaterial.h"
#include "figures/basic/QxTextFigure.h"
#include "figures/basic/QxTextFigureDrawer.h"
#include "tests/view/gl_test_support.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// 64 pixels over 20 units, centre at pixel 32.
void textOrthographicView() {
    squareView();
    glDisable(GL_DEPTH_TEST);
    glAlphaFunc(GL_GREATER, 0.5f);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

struct Counts {
    int coloured = 0;
    int other = 0;
};

Counts textDrawCountColour(const QImage& image, int r, int g, int b) {
    Counts c;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) == 0 && qGreen(p) == 0 && qBlue(p) == 0)
                continue;
            if (std::abs(qRed(p) - r) <= 3 && std::abs(qGreen(p) - g) <= 3 &&
                std::abs(qBlue(p) - b) <= 3)
                ++c.coloured;
            else
                ++c.other;
        }
    return c;
}

std::unique_ptr<QxTextFigure> makeText(const std::u16string& text, QxMaterial& material) {
    auto figure = std::make_unique<QxTextFigure>();
    auto* shape = new QxTextShape();
    shape->text = text;
    shape->setOrigin(Qx3DPoint(-8.0, -4.0, 0.0));
    figure->setShape(shape);
    figure->getTextShape()->setWidth(16.0);
    figure->setMaterial(&material);
    return figure;
}

} // namespace

TEST(TextFigureDraw, GlyphsInTheMaterialColourThroughTheAlphaTest) {
    QxGLTestContext context(64, 64);
    ASSERT_TRUE(context.isValid());
    QxMaterial material;
    material.setDiffuse(0x0000FF00u); // green
    auto figure = makeText(u"漢字WM", material);
    QxRecordingGLEngine engine;
    textOrthographicView();
    int load = 1;
    figure->getDrawer()->drawPart(load, 0, false, false, false, engine);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    const Counts c = textDrawCountColour(context.readPixels(), 0, 255, 0);
    // Ink, but not the whole rectangle (8 units of 20 high, 16 wide at most).
    EXPECT_GT(c.coloured, 40);
    EXPECT_LT(c.coloured, 16 * 3.2 * 8 * 3.2);
    EXPECT_EQ(c.other, 0);
}

TEST(TextFigureDraw, SelectionOutlineAndPasses) {
    QxGLTestContext context(64, 64);
    ASSERT_TRUE(context.isValid());
    QxMaterial material;
    material.setDiffuse(0x00FFFFFFu);
    auto figure = makeText(u"a", material);
    QxRecordingGLEngine engine;
    engine.selectionColor = 0x000000FFu; // red
    QxDrawer* drawer = figure->getDrawer();
    EXPECT_EQ(drawer->getPartCount(), 1);

    // An opaque text draws nothing in the second pass.
    textOrthographicView();
    int load = 1;
    drawer->drawPart(load, 0, false, true, true, engine);
    EXPECT_EQ(textDrawCountColour(context.readPixels(), 255, 0, 0).coloured, 0);

    // Selected in the first pass: the red outline around the rectangle.
    textOrthographicView();
    drawer->drawPart(load, 0, false, true, false, engine);
    const QImage image = context.readPixels();
    EXPECT_GT(textDrawCountColour(image, 255, 0, 0).coloured, 40);

    // A translucent text is drawn in both passes.
    material.setOpacity(0.5f);
    textOrthographicView();
    drawer->drawPart(load, 0, false, false, true, engine);
    EXPECT_GT(textDrawCountColour(context.readPixels(), 255, 255, 255).coloured, 0);

    // The highlight is the outline alone.
    textOrthographicView();
    drawer->drawHighlight(0, false, engine);
    EXPECT_GT(textDrawCountColour(context.readPixels(), 255, 0, 0).coloured, 40);
    EXPECT_EQ(textDrawCountColour(context.readPixels(), 255, 255, 255).coloured, 0);
}
