// The figure reproduction's selection box against GL: its edges in the
// material's colour with lighting off and lines twice as wide, drawn in front
// of a surface at the same depth but not of one nearer the eye, nothing in the
// second pass, and the GL state given back afterwards.

#include "document/CMy3DViewDoc.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/materials/QxMaterial.h"
#include "operations/QxFigureReproduceBoxDrawer.h"
#include "tests/document/wqz_test_support.h"
#include "tests/view/gl_test_support.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

// 64 pixels span 20 units: 3.2 pixels per unit, centre at pixel 32. The box
// spans x −3 … 3, y −2 … 2, z −1 … 1; seen along −z its top and bottom
// rectangles cover each other.
constexpr double reproduceBoxPixelsPerUnit = 3.2;
constexpr std::array<double, 6> reproduceBoxExtents{3, 2, 1, -3, -2, -1};
const std::uint32_t reproduceBoxColour = packRgb(240, 200, 40);

void reproduceBoxOrthographicView(const QxRecordingGLEngine& engine) {
    squareView();
    glDepthRange(engine.depthNear, engine.depthFar);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Box-coloured pixels along the upper long edge (y = 2), away from the
// corners.
int reproduceBoxTopEdgePixels(const QImage& image) {
    return countPixels(
        image,
        [](double x, double y, QRgb p) {
            return std::abs(y - 2.0) < 0.7 && std::abs(x) < 2.5 && hasColour(p, reproduceBoxColour);
        },
        reproduceBoxPixelsPerUnit);
}

class FigureReproduceBoxDrawerTest : public ::testing::Test {
protected:
    FigureReproduceBoxDrawerTest()
        : document(folder.file("autosave")),
          drawer(document, &material, reproduceBoxExtents) {
        material.setDiffuse(reproduceBoxColour);
    }
    void draw(bool secondPass = false) {
        int load = 0;
        drawer.drawPart(load, 0, false, false, secondPass, engine);
    }

    QxGLTestContext gl{64, 64};
    WqzTestFolder folder;
    CMy3DViewDoc document;
    QxMaterial material{u"box"};
    QxFigureReproduceBoxDrawer drawer;
    QxRecordingGLEngine engine;
};

TEST_F(FigureReproduceBoxDrawerTest, EdgesInTheMaterialColourTwiceAsWideAndStateGivenBack) {
    ASSERT_TRUE(gl.isValid());
    reproduceBoxOrthographicView(engine);
    glEnable(GL_LIGHTING);
    glLineWidth(1.0f);
    draw();
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    GLfloat width = 0.0f;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, 1.0f);
    GLdouble range[2] = {0.0, 0.0};
    glGetDoublev(GL_DEPTH_RANGE, range);
    EXPECT_DOUBLE_EQ(range[0], engine.depthNear);
    EXPECT_DOUBLE_EQ(range[1], engine.depthFar);
    glDisable(GL_LIGHTING);
    const QImage image = gl.readPixels();

    // A doubled line covers two pixel rows along the 16 columns of the band;
    // lit lines would not have the material's colour at all.
    EXPECT_GE(reproduceBoxTopEdgePixels(image), 28);
    // The rectangle x ±3, y ±2 in the colour, nothing inside or outside it.
    for (const double x : {-3.0, 3.0})
        EXPECT_GT(countPixels(image,
                              [x](double px, double py, QRgb p) {
                                  return std::abs(px - x) < 0.7 && std::abs(py) < 1.5 &&
                                         hasColour(p, reproduceBoxColour);
                              },
                              reproduceBoxPixelsPerUnit),
                  12)
            << x;
    EXPECT_EQ(countPixels(image,
                          [](double x, double y, QRgb p) {
                              const bool inside = std::abs(x) < 2.3 && std::abs(y) < 1.3;
                              const bool outside = std::abs(x) > 3.7 || std::abs(y) > 2.7;
                              return (inside || outside) && qGray(p) > 0;
                          },
                          reproduceBoxPixelsPerUnit),
              0);

    // The second pass draws nothing.
    reproduceBoxOrthographicView(engine);
    draw(true);
    EXPECT_EQ(countPixels(gl.readPixels(), [](double, double, QRgb p) { return qGray(p) > 0; }),
              0);
}

// A grey square drawn first with the depth test on: at the depth of the box's
// top the edges still show (they are drawn 8e-5 nearer), half a unit nearer
// the eye it hides them.
TEST_F(FigureReproduceBoxDrawerTest, EdgesShowInFrontOfASurfaceAtTheirOwnDepthOnly) {
    ASSERT_TRUE(gl.isValid());
    const struct {
        double squareZ;
        bool edgesShown;
    } cases[] = {{1.0, true}, {1.5, false}, {0.5, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.squareZ);
        reproduceBoxOrthographicView(engine);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDisable(GL_LIGHTING);
        glColor3f(0.5f, 0.5f, 0.5f);
        glBegin(GL_QUADS);
        glVertex3d(-5, -5, c.squareZ);
        glVertex3d(5, -5, c.squareZ);
        glVertex3d(5, 5, c.squareZ);
        glVertex3d(-5, 5, c.squareZ);
        glEnd();
        engine.currentColor = 0; // the square's colour went round the engine
        draw();
        const int pixels = reproduceBoxTopEdgePixels(gl.readPixels());
        if (c.edgesShown)
            EXPECT_GE(pixels, 28);
        else
            EXPECT_EQ(pixels, 0);
        glDisable(GL_DEPTH_TEST);
    }
}

} // namespace
