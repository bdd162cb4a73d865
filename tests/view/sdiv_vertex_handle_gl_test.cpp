// The handle of a subdivision surface's control vertex, read back as pixels:
// where it is drawn and in which colour (selected, orange for a shown cusp,
// else the control-point colour).
#include "figures/core/QxApplicationOptions.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "subdivision/QxSDivVertexHandle.h"
#include "tests/subdivision/sdiv_figure_test_support.h"
#include "tests/view/gl_test_support.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

namespace {

constexpr int kSize = 64;
constexpr double kHalf = 2.0; // the view shows [-2, 2] on both axes
// That is 64 / 4 = 16 pixels to the unit, so one pixel covers 0.0625 units and a distance in
// pixels becomes view units when divided by this.
constexpr double kPixelsPerUnit = kSize / (2 * kHalf);

using viewTest::OptionsGuard;

// Clears to black and sets both matrices afresh on each call, so any lit pixel in the returned
// image comes from this one drawPart call and calls can follow one another in a test.
QImage sdivVertexHandleGlDrawHandle(QxGLTestContext& gl, QxSDivVertexHandle& handle, QxGLEngine& engine,
                  bool secondPass = false) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // glOrtho multiplies into the current matrix, so without the identity loaded just before it a
    // second call would scale the view again.
    glOrtho(-kHalf, kHalf, -kHalf, kHalf, -kHalf, kHalf);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glPointSize(7.0f);
    int load = 1;
    handle.drawPart(load, 0, false, false, secondPass, engine);
    // Drawing has to be complete before the pixels are read back.
    glFinish();
    return gl.readPixels();
}

// Pixels of the colour within a pixel and a half of (x, y), and lit pixels
// anywhere else.
struct Spot {
    int matching = 0;
    int elsewhere = 0;
};

Spot spotAt(const QImage& image, double x, double y, std::uint32_t rgb) {
    Spot s;
    // Half the side of the square searched: 5.5 pixels, or 0.34375 units. A 7-pixel point reaches
    // 3.5 pixels from its centre, which leaves two pixels for rounding.
    const double r = 1.5 / kPixelsPerUnit + 4.0 / kPixelsPerUnit;
    s.matching = countPixels(
        image,
        [&](double px, double py, QRgb p) {
            return std::fabs(px - x) < r && std::fabs(py - y) < r && hasColour(p, rgb, 1);
        },
        kPixelsPerUnit);
    // The complement of the square above, so no pixel is counted twice. A lit pixel of another
    // colour inside the square enters neither count.
    s.elsewhere = countPixels(
        image,
        [&](double px, double py, QRgb p) {
            return (std::fabs(px - x) >= r || std::fabs(py - y) >= r) &&
                   (qRed(p) | qGreen(p) | qBlue(p)) != 0;
        },
        kPixelsPerUnit);
    return s;
}

// A quad figure with its control mesh only: the handles need no refined
// surface, and leaving it out keeps the parallel layer's worker threads out
// of these processes (LeakSanitizer's exit scan trips over them now and then).
std::unique_ptr<QxSDivSurfaceFigure> makeQuadFigure() {
    auto figure = std::make_unique<QxSDivSurfaceFigure>();
    figure->updateDeferred = true;
    // Vertices 0 to 3 run round the unit square from the origin, so 4 is the first index without a
    // vertex. release() gives up the unique_ptr's hold on the mesh as it is handed to the figure.
    figure->setShape(
        sdivfig::makeControlMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2, 3}})
            .release());
    return figure;
}

} // namespace

TEST(SDivVertexHandleDrawTest, ColourRule) {
    QxGLTestContext gl(kSize, kSize);
    ASSERT_TRUE(gl.isValid());
    OptionsGuard guard;
    getApplicationOptions().controlPointCube = false;
    QxRecordingGLEngine engine;
    // Colours keep red in the lowest byte and blue in the third, the reverse of the usual RGB
    // notation.
    engine.controlPointColor = 0xFF0000;         // blue
    engine.selectedControlPointColor = 0x00FF00; // green

    auto figure = makeQuadFigure();
    figure->controlMesh()->vertices[2]->cusp = true; // at (1, 1)

    struct Case {
        const char* what;
        int vertex;
        bool cuspDisplay;
        bool selected;
        std::uint32_t colour;
    };
    // The rows fix the precedence: selection beats the cusp colour, and the cusp colour needs both
    // a cusp vertex and the display switch. Vertex 1 is no cusp, so the switch alone leaves it in
    // the control-point colour.
    const Case cases[] = {
        {"cusp shown", 2, true, false, QxSDivVertexHandle::cuspColour},
        {"cusp not shown", 2, false, false, 0xFF0000},
        {"selected cusp", 2, true, true, 0x00FF00},
        {"plain vertex, cusps shown", 1, true, false, 0xFF0000},
        {"selected plain vertex", 1, false, true, 0x00FF00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QxSDivVertexHandle handle(figure.get(), c.vertex);
        handle.setCuspDisplay(c.cuspDisplay);
        handle.setSelected(c.selected);
        EXPECT_EQ(handle.getColour(engine), c.colour);
        const Qx3DPoint& p =
            figure->controlMesh()->vertices[static_cast<std::size_t>(c.vertex)]->position;
        // getColour was checked on its own above; this checks that drawing really uses that
        // colour, at the vertex and nowhere else.
        const Spot s = spotAt(sdivVertexHandleGlDrawHandle(gl, handle, engine), p.x, p.y, c.colour);
        EXPECT_GT(s.matching, 0);
        EXPECT_EQ(s.elsewhere, 0);
    }
    // Red 0xFF, green 0x80 and blue 0, which is the orange.
    EXPECT_EQ(QxSDivVertexHandle::cuspColour, 0x80FFu);
}

TEST(SDivVertexHandleDrawTest, FollowsTheLiveVertexAndSkipsTheSecondPassAndLostVertices) {
    QxGLTestContext gl(kSize, kSize);
    ASSERT_TRUE(gl.isValid());
    OptionsGuard guard;
    getApplicationOptions().controlPointCube = false;
    QxRecordingGLEngine engine;
    engine.controlPointColor = 0x0000FF; // red

    auto figure = makeQuadFigure();
    QxSDivVertexHandle handle(figure.get(), 3, 7);
    EXPECT_EQ(handle.getMode(), 7);
    EXPECT_FALSE(handle.isSelected());
    EXPECT_FALSE(handle.isCuspDisplay());
    ASSERT_EQ(handle.getPositionPointer(), &figure->controlMesh()->vertices[3]->position);

    // Moved after the handle was made, so a handle that had kept a copy of the position would
    // still draw at (0, 1) and fail here.
    figure->controlMesh()->vertices[3]->position.set(-1, -1.5, 0);
    Spot s = spotAt(sdivVertexHandleGlDrawHandle(gl, handle, engine), -1, -1.5, 0x0000FF);
    EXPECT_GT(s.matching, 0);
    EXPECT_EQ(s.elsewhere, 0);
    double box[6] = {};
    handle.getBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);
    EXPECT_EQ(box[0], -1.0);
    EXPECT_EQ(box[4], -1.5);

    // The same call as before except for the second-pass flag. As the buffer is cleared first, a
    // sum of zero means the handle added nothing.
    s = spotAt(sdivVertexHandleGlDrawHandle(gl, handle, engine, true), -1, -1.5, 0x0000FF);
    EXPECT_EQ(s.matching + s.elsewhere, 0);

    // Index 4 is past the last vertex. The handle can still be made, but its position is null and
    // drawing has to cope with that.
    QxSDivVertexHandle lost(figure.get(), 4);
    EXPECT_EQ(lost.getPositionPointer(), nullptr);
    s = spotAt(sdivVertexHandleGlDrawHandle(gl, lost, engine), 0, 0, 0x0000FF);
    EXPECT_EQ(s.matching + s.elsewhere, 0);
}
