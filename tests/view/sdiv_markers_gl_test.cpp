// The crease tool's edge markers and the cusp tool's vertex markers, drawn on
// the software rasteriser and read back: their colours, the doubled line
// width, the depth shift over coincident faces and the empty second pass.
#include "figures/core/QxApplicationOptions.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "subdivision/QxSDivEdgeMarker.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "subdivision/QxSDivVertexMarker.h"
#include "tests/figures/sdiv_test_meshes.h"
#include "tests/view/gl_test_support.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr int sdivMarkersViewSize = 60;
constexpr double sdivMarkersPixelsPerUnit = 20.0; // the ortho box -0.5 .. 2.5 on 60 pixels

using viewTest::OptionsGuard;

// 0 1 2 along x, 3 4 5 above them: two quads in z = 0 sharing the edge 1-4.
std::unique_ptr<QxSDivSurfaceFigure> makeStrip() {
    auto mesh = std::make_unique<QxSDivSurfaceMesh>(QxSDivSurfaceFigure::kTextureKindCount);
    const std::vector<Qx3DPoint> p = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0},
                                      {0, 1, 0}, {1, 1, 0}, {2, 1, 0}};
    EXPECT_TRUE(sdivtest::buildMesh(*mesh, p, {{0, 1, 4, 3}, {1, 2, 5, 4}}));
    mesh->rebuildArrays();
    auto figure = std::make_unique<QxSDivSurfaceFigure>();
    figure->setShape(mesh.release());
    return figure;
}

std::int32_t edgeIndexOf(QxSDivMesh& mesh, QxMeshEdge* edge) {
    std::int32_t i = 0;
    for (QxMeshEdge* e = mesh.firstEdge; e != nullptr && e != edge; e = e->listNext)
        ++i;
    return i;
}

std::unique_ptr<QxSDivEdgeMarker> edgeMarker(QxSDivSurfaceFigure& f, int a, int b) {
    QxMeshEdge* e = sdivtest::findEdge(*f.controlMesh(), a, b);
    EXPECT_NE(e, nullptr);
    return std::make_unique<QxSDivEdgeMarker>(0, &f, QxSDivMesh::sdivEdge(e),
                                              edgeIndexOf(*f.controlMesh(), e), a, b);
}

void sdivMarkersGlSetUpView(const QxRecordingGLEngine& engine) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-0.5, 2.5, -0.5, 2.5, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthRange(engine.depthNear, engine.depthFar);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void drawOnce(QxDrawer& drawer, QxGLEngine& engine, bool secondPass = false) {
    int load = 1;
    drawer.drawPart(load, 0, false, false, secondPass, engine);
    glFinish();
}

// The pixel at model point (x, y) of the z = 0 plane.
QRgb pixelAt(const QImage& image, double x, double y) {
    const int px = static_cast<int>((x + 0.5) * sdivMarkersPixelsPerUnit);
    const int py = static_cast<int>((y + 0.5) * sdivMarkersPixelsPerUnit);
    return image.pixel(px, sdivMarkersViewSize - 1 - py);
}

// Lit pixels in the image column through model x.
int litRowsInColumn(const QImage& image, double x) {
    const int px = static_cast<int>((x + 0.5) * sdivMarkersPixelsPerUnit);
    int n = 0;
    for (int row = 0; row < image.height(); ++row) {
        const QRgb c = image.pixel(px, row);
        n += (qRed(c) + qGreen(c) + qBlue(c)) > 0 ? 1 : 0;
    }
    return n;
}

} // namespace

TEST(SDivMarkersGLTest, EdgeMarkersAreOrangeWhenCreasedAndSelectionColouredWhenSelected) {
    QxGLTestContext gl(sdivMarkersViewSize, sdivMarkersViewSize);
    ASSERT_TRUE(gl.isValid());
    QxRecordingGLEngine engine;
    engine.figureFrameColor = 0x00FF00;
    engine.selectionColor = 0xFF0000; // blue (red in the low byte)
    auto figure = makeStrip();
    sdivtest::setCrease(*figure->controlMesh(), 1, 4);
    sdivtest::setCrease(*figure->controlMesh(), 4, 3);

    struct Case {
        int a, b;
        bool selected;
        std::uint32_t colour;
        double x, y; // a point on the line
    };
    const Case cases[] = {
        {0, 1, false, 0x00FF00, 0.5, 0.0},                       // plain: the line colour
        {1, 4, false, QxSDivEdgeMarker::creaseColour, 1.0, 0.5}, // creased: orange
        {4, 1, false, QxSDivEdgeMarker::creaseColour, 1.0, 0.5}, // its twin the same
        {4, 3, true, 0xFF0000, 0.5, 1.0},                        // creased but selected
        {0, 1, true, 0xFF0000, 0.5, 0.0},                        // plain and selected
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << "-" << c.b << " selected " << c.selected);
        auto marker = edgeMarker(*figure, c.a, c.b);
        marker->selected = c.selected;
        EXPECT_FALSE(marker->isSelected()); // the tool's selection is the colour only
        sdivMarkersGlSetUpView(engine);
        drawOnce(*marker, engine);
        const QImage image = gl.readPixels();
        EXPECT_TRUE(hasColour(pixelAt(image, c.x, c.y), c.colour, 1))
            << std::hex << pixelAt(image, c.x, c.y);
        EXPECT_EQ(marker->getColour(engine), c.colour);
    }
    EXPECT_EQ(QxSDivEdgeMarker::creaseColour, 0x80FFu); // red 255, green 128, blue 0
}

TEST(SDivMarkersGLTest, EdgeMarkerDoublesTheLineWidthAndWinsOverItsFace) {
    QxGLTestContext gl(sdivMarkersViewSize, sdivMarkersViewSize);
    ASSERT_TRUE(gl.isValid());
    QxRecordingGLEngine engine;
    engine.figureFrameColor = 0x00FF00;
    auto figure = makeStrip();
    auto marker = edgeMarker(*figure, 0, 1);

    // A white face through the edge's line, drawn first at the same depth.
    sdivMarkersGlSetUpView(engine);
    glColor3f(1, 1, 1);
    glBegin(GL_QUADS);
    glVertex3d(-0.5, -0.5, 0);
    glVertex3d(2.5, -0.5, 0);
    glVertex3d(2.5, 0.5, 0);
    glVertex3d(-0.5, 0.5, 0);
    glEnd();
    glLineWidth(2.0f);
    drawOnce(*marker, engine);
    QImage image = gl.readPixels();
    EXPECT_TRUE(hasColour(pixelAt(image, 0.5, 0.0), 0x00FF00, 1));

    // Width and depth range are back as they were.
    GLfloat width = 0.0f;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_FLOAT_EQ(width, 2.0f);
    GLfloat range[2];
    glGetFloatv(GL_DEPTH_RANGE, range);
    EXPECT_NEAR(range[0], engine.depthNear, 1e-7);
    EXPECT_NEAR(range[1], engine.depthFar, 1e-7);

    // On black, the line is twice the width set before.
    sdivMarkersGlSetUpView(engine);
    drawOnce(*marker, engine);
    image = gl.readPixels();
    EXPECT_EQ(litRowsInColumn(image, 0.5), 4);

    // Nothing in the second pass.
    sdivMarkersGlSetUpView(engine);
    drawOnce(*marker, engine, true);
    image = gl.readPixels();
    EXPECT_EQ(litRowsInColumn(image, 0.5), 0);
    glLineWidth(1.0f);
}

TEST(SDivMarkersGLTest, CuspMarkersAreOrangeAndSelectedOnesInTheSelectionColour) {
    QxGLTestContext gl(sdivMarkersViewSize, sdivMarkersViewSize);
    ASSERT_TRUE(gl.isValid());
    OptionsGuard guard;
    getApplicationOptions().controlPointCube = false;
    getApplicationOptions().controlPointThisSide = false;
    QxRecordingGLEngine engine;
    engine.controlPointColor = 0x00FF00;
    engine.selectionColor = 0xFF0000;
    auto figure = makeStrip();
    figure->controlMesh()->vertices[4]->cusp = true;
    figure->controlMesh()->vertices[5]->cusp = true;

    struct Case {
        int vertex;
        bool showCusp, selected;
        std::uint32_t colour;
    };
    const Case cases[] = {
        {1, true, false, 0x00FF00},                       // plain vertex
        {4, true, false, QxSDivVertexMarker::cuspColour}, // shown cusp
        {4, false, false, 0x00FF00},                      // cusp not shown
        {5, true, true, 0xFF0000},                        // selected cusp
        {2, true, true, 0xFF0000},                        // selected plain vertex
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "vertex " << c.vertex);
        QxSDivVertexMarker marker(c.vertex, figure.get(), c.vertex, c.showCusp);
        marker.setSelected(c.selected);
        EXPECT_EQ(marker.isSelected(), c.selected);
        sdivMarkersGlSetUpView(engine);
        glPointSize(5.0f);
        drawOnce(marker, engine);
        const Qx3DPoint& p = *figure->controlMesh()->getVertexPosition(c.vertex);
        const QImage image = gl.readPixels();
        EXPECT_TRUE(hasColour(pixelAt(image, p.x, p.y), c.colour, 1))
            << std::hex << pixelAt(image, p.x, p.y);

        // The box is the vertex; the second pass draws nothing.
        double box[6] = {9, 9, 9, 9, 9, 9};
        marker.getBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);
        EXPECT_EQ(box[0], p.x);
        EXPECT_EQ(box[4], p.y);
        sdivMarkersGlSetUpView(engine);
        drawOnce(marker, engine, true);
        EXPECT_EQ(litRowsInColumn(gl.readPixels(), p.x), 0);
    }
    glPointSize(1.0f);
}

TEST(SDivMarkersGLTest, VertexMarkerFollowsTheMovedVertex) {
    QxGLTestContext gl(sdivMarkersViewSize, sdivMarkersViewSize);
    ASSERT_TRUE(gl.isValid());
    OptionsGuard guard;
    getApplicationOptions().controlPointCube = false;
    QxRecordingGLEngine engine;
    engine.controlPointColor = 0x00FF00;
    auto figure = makeStrip();
    QxSDivVertexMarker marker(0, figure.get(), 0, true);
    figure->controlMesh()->getVertexPosition(0)->set(2, 2, 0);
    Qx3DPoint p;
    EXPECT_TRUE(marker.getPosition(p).equals({2, 2, 0}, 0.0));
    sdivMarkersGlSetUpView(engine);
    glPointSize(5.0f);
    drawOnce(marker, engine);
    const QImage image = gl.readPixels();
    EXPECT_TRUE(hasColour(pixelAt(image, 2, 2), 0x00FF00, 1));
    EXPECT_EQ(litRowsInColumn(image, 0), 0);
    glPointSize(1.0f);
}
