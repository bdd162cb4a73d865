// The axis manipulators and the direction arrow drawn by GL on a real
// context, read back as pixels.
#include "figures/materials/QxMaterial.h"
#include "geometry/QxCamera.h"
#include "interaction/QxAxisManipulator.h"
#include "interaction/QxPointMarkerDrawer.h"
#include "interaction/QxTwoAxisManipulator.h"
#include "tests/view/gl_test_support.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint32_t manipulatorDrawRgb(int r, int g, int b) {
    return static_cast<std::uint32_t>(r | (g << 8) | (b << 16));
}
constexpr std::uint32_t red = manipulatorDrawRgb(255, 100, 100);
constexpr std::uint32_t green = manipulatorDrawRgb(100, 255, 100);
constexpr std::uint32_t white = manipulatorDrawRgb(255, 255, 255);
constexpr std::uint32_t yellow = manipulatorDrawRgb(255, 255, 0);
constexpr std::uint32_t black = 0;

// A parallel plan-view camera (X right, Y up, Z towards the viewer) loaded
// into GL as the views load it, and an engine that reports it.
struct Scene {
    QxGLTestContext context;
    QxCamera camera;
    QxRecordingGLEngine engine;
    double ox = 0.0, oy = 0.0;

    explicit Scene(int size, double zoom = 1.0) : context(size, size) {
        camera.viewAngle2 = -90;
        camera.viewAngle3 = -90;
        camera.setZoomAndPan(zoom, 0, 0);
        camera.setViewportSize(size, size);
        camera.worldToScreen(Qx3DPoint(0, 0, 0), ox, oy);
        engine.camera = &camera;
    }

    QImage draw(QxDrawer& drawer) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        loadCamera();
        glDisable(GL_DEPTH_TEST);
        int load = 1;
        drawer.drawPart(load, 0, false, false, false, engine);
        return context.readPixels();
    }

    void loadCamera() {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(camera.left, camera.right, camera.bottom, camera.top, camera.near, camera.far);
        glMatrixMode(GL_MODELVIEW);
        Qx3DTMatrix m;
        camera.getWorldToGazeMatrix(m);
        GLdouble columns[16];
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) {
                columns[c * 4 + r] = m(r, c);
            }
        }
        glLoadMatrixd(columns);
    }

    double pixelsPerUnit() const { return camera.viewportWidth / (camera.right - camera.left); }
};

// The colour at (right, up) pixels from the origin, allowing one pixel either
// way for the rasterised line's position.
bool colourNear(const QImage& image, const Scene& s, double right, double up,
                std::uint32_t colour) {
    const int x = static_cast<int>(std::lround(s.ox + right));
    const int y = static_cast<int>(std::lround(s.oy - up));
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (hasColour(image.pixel(x + dx, y + dy), colour, 3)) {
                return true;
            }
        }
    }
    return false;
}

bool blank(const QImage& image) {
    return countPixels(image, [](double, double, QRgb p) { return !hasColour(p, 0, 2); }) == 0;
}

TEST(ManipulatorDrawTest, AxisManipulatorColoursHighlightAndEndOnEdges) {
    Scene s(400); // axes of 32 pixels
    ASSERT_TRUE(s.context.isValid());
    QxAxisManipulator m(nullptr);
    // Z points at the viewer: the ZX and YZ edges (which would lie over the
    // X and Y axes) are left out, the XY edge is drawn.
    struct Row {
        int highlight;
        std::uint32_t xMid, yMid, xyMid;
    };
    for (const Row& row : {Row{-1, red, green, white}, Row{0, yellow, yellow, yellow},
                           Row{5, yellow, green, white}, Row{6, red, yellow, white},
                           Row{7, red, green, white}}) {
        m.highlightedPart = row.highlight;
        const QImage image = s.draw(m);
        EXPECT_TRUE(colourNear(image, s, 16, 0, row.xMid)) << row.highlight;
        EXPECT_TRUE(colourNear(image, s, 0, 16, row.yMid)) << row.highlight;
        EXPECT_TRUE(colourNear(image, s, 16, 16, row.xyMid)) << row.highlight;
        EXPECT_TRUE(colourNear(image, s, -16, 0, black)) << row.highlight;
    }
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, 1.0f);

    m.visible = false;
    EXPECT_TRUE(blank(s.draw(m)));
    EXPECT_EQ(m.highlightedPart, 7);
}

TEST(ManipulatorDrawTest, TwoAxisManipulatorDropsItsEdgeWhenYIsEndOn) {
    Scene s(400);
    ASSERT_TRUE(s.context.isValid());
    QxTwoAxisManipulator m;
    QImage image = s.draw(m);
    EXPECT_TRUE(colourNear(image, s, 16, 0, red));
    EXPECT_TRUE(colourNear(image, s, 0, 16, green));
    EXPECT_TRUE(colourNear(image, s, 16, 16, white));
    // Y towards the viewer: the edge from the X tip to the Y tip would cover
    // the X axis.
    m.axes[1] = Qx3DPoint(0, 0, 1);
    image = s.draw(m);
    EXPECT_TRUE(colourNear(image, s, 16, 0, red));
    EXPECT_FALSE(colourNear(image, s, 16, 0, white));
}

// Rows and columns of the image holding the colour.
struct Extent {
    int minX = 1 << 20, maxX = -1, minY = 1 << 20, maxY = -1;
    int height() const { return maxY - minY; }
};
Extent extentOf(const QImage& image, std::uint32_t colour, int fromX = 0, int toX = 1 << 20) {
    Extent e;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = fromX; x < std::min(toX, image.width()); ++x) {
            if (hasColour(image.pixel(x, y), colour, 3)) {
                e.minX = std::min(e.minX, x);
                e.maxX = std::max(e.maxX, x);
                e.minY = std::min(e.minY, y);
                e.maxY = std::max(e.maxY, y);
            }
        }
    }
    return e;
}

TEST(ManipulatorDrawTest, ArrowHeadsKeepTheirScreenSizeAtEveryZoom) {
    const std::uint32_t colour = manipulatorDrawRgb(0, 200, 255);
    QxMaterial material;
    material.setDiffuse(colour);
    int headHeights[2] = {0, 0};
    const double zooms[2] = {1.0, 4.0};
    for (int k = 0; k < 2; ++k) {
        Scene s(800, zooms[k]);
        ASSERT_TRUE(s.context.isValid());
        // The arrow spans the same pixels at both zooms.
        const double half = 0.5 / zooms[k];
        QxPointMarkerDrawer arrow(Qx3DSegment({-half, 0, 0}, {half, 0, 0}), 0, &material);
        const QImage image = s.draw(arrow);
        const Extent e = extentOf(image, colour);
        ASSERT_GE(e.maxY, 0);
        headHeights[k] = e.height();
        // Barbs of s = 0.025 x the visible radius at 30 degrees: the head
        // spans 2 h = s across the shaft.
        const double expected = 0.025 * s.camera.halfSize * s.pixelsPerUnit();
        EXPECT_NEAR(e.height(), expected, 3.0) << zooms[k];
        // The shaft ends at the points.
        EXPECT_NEAR(e.maxX - e.minX, 2 * half * s.pixelsPerUnit(), 3.0) << zooms[k];
    }
    EXPECT_NEAR(headHeights[0], headHeights[1], 2);
}

TEST(ManipulatorDrawTest, ArrowVariantsColourAndDegenerateArrow) {
    const std::uint32_t colour = manipulatorDrawRgb(255, 0, 255);
    QxMaterial material;
    material.setDiffuse(colour);
    Scene s(800);
    ASSERT_TRUE(s.context.isValid());
    const double ppu = s.pixelsPerUnit();
    const double headSize = 0.025 * s.camera.halfSize * ppu;
    ASSERT_GT(headSize, 8.0);

    // Both flags: a head at each end and a cross of width s at the middle.
    QxPointMarkerDrawer arrow(Qx3DSegment({-0.5, 0, 0}, {0.5, 0, 0}), 0, &material);
    arrow.drawStartHead = true;
    arrow.drawMidCross = true;
    QImage image = s.draw(arrow);
    const int start = static_cast<int>(s.ox - 0.5 * ppu);
    const int end = static_cast<int>(s.ox + 0.5 * ppu);
    const int middle = static_cast<int>(s.ox);
    // The heads' square bases lie 0.866 s inside the ends.
    const int base = static_cast<int>(0.866 * headSize);
    EXPECT_NEAR(extentOf(image, colour, start + base - 1, start + base + 2).height(), headSize, 3.0);
    EXPECT_NEAR(extentOf(image, colour, end - base - 1, end - base + 2).height(), headSize, 3.0);
    EXPECT_NEAR(extentOf(image, colour, middle - 1, middle + 2).height(), headSize, 3.0);
    // Between them only the shaft.
    EXPECT_LE(extentOf(image, colour, middle + 20, middle + 24).height(), 2);

    // The diffuse colour is read at each draw.
    material.setDiffuse(manipulatorDrawRgb(0, 255, 0));
    image = s.draw(arrow);
    EXPECT_EQ(extentOf(image, colour).maxY, -1);
    EXPECT_GE(extentOf(image, manipulatorDrawRgb(0, 255, 0)).maxY, 0);
    material.setDiffuse(colour);

    // Equal ends: nothing drawn, the degenerate box of the point.
    QxPointMarkerDrawer dot(Qx3DSegment({0.2, 0.3, 0.4}, {0.2, 0.3, 0.4}), 0, &material);
    EXPECT_TRUE(blank(s.draw(dot)));
    double box[6];
    dot.getBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);
    const double expected[6] = {0.2, 0.3, 0.4, 0.2, 0.3, 0.4};
    for (int i = 0; i < 6; ++i) {
        EXPECT_DOUBLE_EQ(box[i], expected[i]);
    }
}

TEST(ManipulatorDrawTest, ArrowIsDrawnInFrontOfAFigureCoveringIt) {
    const std::uint32_t colour = manipulatorDrawRgb(0, 255, 255);
    QxMaterial material;
    material.setDiffuse(colour);
    Scene s(400);
    ASSERT_TRUE(s.context.isValid());
    QxPointMarkerDrawer arrow(Qx3DSegment({-0.5, 0, 0}, {0.5, 0, 0}), 0, &material);

    // The scene's depth setting, and a white square nearer the viewer than
    // the arrow (Z points at the viewer) covering all of it.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    s.loadCamera();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthRange(s.engine.depthNear, s.engine.depthFar);
    glDisable(GL_LIGHTING);
    glColor3f(1, 1, 1);
    glBegin(GL_QUADS);
    glVertex3d(-2, -2, 5);
    glVertex3d(2, -2, 5);
    glVertex3d(2, 2, 5);
    glVertex3d(-2, 2, 5);
    glEnd();
    ASSERT_TRUE(colourNear(s.context.readPixels(), s, 0, 0, white));

    int load = 1;
    arrow.drawPart(load, 0, false, false, false, s.engine);
    const QImage image = s.context.readPixels();
    const double ppu = s.pixelsPerUnit();
    EXPECT_TRUE(colourNear(image, s, -0.25 * ppu, 0, colour));
    EXPECT_TRUE(colourNear(image, s, 0.25 * ppu, 0, colour));
    // The square stays where the arrow is not.
    EXPECT_TRUE(colourNear(image, s, 0, 0.5 * ppu, white));
    // The scene's depth range is back for what is drawn next.
    GLfloat range[2];
    glGetFloatv(GL_DEPTH_RANGE, range);
    EXPECT_NEAR(range[0], s.engine.depthNear, 1e-7);
    EXPECT_NEAR(range[1], s.engine.depthFar, 1e-7);
    glDisable(GL_DEPTH_TEST);
}

} // namespace
