// Drawing of the drawing-plane grid, read back through GL feedback and
// pixels: line counts and the thick every-fifth lines, their places under a
// panned view, the lift behind the plane and the two line widths.

#include "figures/core/QxApplicationOptions.h"
#include "figures/basic/QxDrawingPlaneGridDrawer.h"
#include "geometry/Qx3DTriangle.h"
#include "geometry/QxCamera.h"
#include "tests/support/gl_feedback.h"
#include "tests/view/gl_test_support.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <vector>

namespace {

using viewTest::OptionsGuard;

struct WindowLine {
    double ax, ay, az, bx, by, bz;
    bool vertical() const { return std::fabs(ax - bx) < 1e-3; }
};

// The lines of a drawing in window coordinates under glOrtho(+-half, +-half,
// -1, 1) on a 200 x 200 viewport, in drawing order.
std::vector<WindowLine> captureLines(double half, const std::function<void()>& draw) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-half, half, -half, half, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    std::vector<WindowLine> lines;
    for (const glFeedback::Primitive& line : glFeedback::lines(glFeedback::capture(draw, GL_3D))) {
        const glFeedback::Vertex& p = line.vertices[0];
        const glFeedback::Vertex& q = line.vertices[1];
        lines.push_back({p.x, p.y, p.z, q.x, q.y, q.z});
    }
    return lines;
}

// Consecutive lines of the same direction, in drawing order: thin lines
// along e2, thin along e1, thick along e2, thick along e1.
std::vector<std::vector<WindowLine>> directionRuns(const std::vector<WindowLine>& lines) {
    std::vector<std::vector<WindowLine>> runs;
    for (const WindowLine& line : lines) {
        if (runs.empty() || runs.back().front().vertical() != line.vertical())
            runs.emplace_back();
        runs.back().push_back(line);
    }
    return runs;
}

struct GridScene {
    GridScene() : grid(&plane) { engine.camera = &camera; }
    OptionsGuard guard;
    Qx3DTriangle plane{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    QxDrawingPlaneGridDrawer grid;
    QxCamera camera;
    QxRecordingGLEngine engine;

    void draw(bool secondPass = false) {
        int load = 1;
        grid.drawPart(load, 0, false, false, secondPass, engine);
    }
};

// World coordinate of a window position for glOrtho(+-250) on 200 pixels.
double world(double window) {
    return (window - 100.0) * 2.5;
}

TEST(GridDraw, DefaultGridIs400SquareWith81LinesEveryFifthThick) {
    QxGLTestContext gl(200, 200);
    ASSERT_TRUE(gl.isValid());
    GridScene scene;
    const auto lines = captureLines(250.0, [&] { scene.draw(); });
    ASSERT_EQ(lines.size(), 162u);
    const auto runs = directionRuns(lines);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_TRUE(runs[0].front().vertical());
    EXPECT_TRUE(runs[2].front().vertical());
    EXPECT_EQ(runs[0].size(), 64u);
    EXPECT_EQ(runs[1].size(), 64u);
    EXPECT_EQ(runs[2].size(), 17u);
    EXPECT_EQ(runs[3].size(), 17u);
    for (const WindowLine& line : runs[2]) {
        const double x = world(line.ax);
        EXPECT_NEAR(std::remainder(x, 25.0), 0.0, 1e-2) << x;
        EXPECT_NEAR(std::fabs(world(line.by) - world(line.ay)), 400.0, 1e-2);
    }
    for (const WindowLine& line : runs[1])
        EXPECT_GT(std::fabs(std::remainder(world(line.ay), 25.0)), 1.0);
    // From -200 to 200 around the gaze centre.
    EXPECT_NEAR(world(runs[2].front().ax), -200.0, 1e-2);
    EXPECT_NEAR(world(runs[2].back().ax), 200.0, 1e-2);

    // Lifted behind the plane by 5 * 2 / 2000 = 0.005 along -z: deeper than z = 0.
    for (const WindowLine& line : lines)
        EXPECT_NEAR(line.az, 0.5 + 0.0025, 1e-5);
}

TEST(GridDraw, PanningOneCellMovesTheStartNodeAndKeepsThickLinesInPlace) {
    QxGLTestContext gl(200, 200);
    ASSERT_TRUE(gl.isValid());
    GridScene scene;
    // Where one unit of pan to the right goes in the world.
    Qx3DTMatrix view;
    scene.camera.getViewMatrix(view);
    const Qx3DPoint right(view(0, 0), view(1, 0), view(2, 0));
    ASSERT_NEAR(std::fabs(right.x) + std::fabs(right.y), 1.0, 1e-9);
    ASSERT_NEAR(right.z, 0.0, 1e-9);
    const bool alongY = std::fabs(right.y) > 0.5;
    const double sign = alongY ? right.y : right.x;

    scene.camera.panX = 5.0;
    const auto lines = captureLines(250.0, [&] { scene.draw(); });
    ASSERT_EQ(lines.size(), 162u);
    const auto runs = directionRuns(lines);
    ASSERT_EQ(runs.size(), 4u);
    // The moved family: positions along the panned axis start one cell over.
    const std::vector<WindowLine>& thinMoved = alongY ? runs[1] : runs[0];
    const std::vector<WindowLine>& thickMoved = alongY ? runs[3] : runs[2];
    std::set<long> positions;
    for (const auto* run : {&thinMoved, &thickMoved})
        for (const WindowLine& line : *run)
            positions.insert(std::lround(world(alongY ? line.ay : line.ax)));
    EXPECT_EQ(*positions.begin(), sign > 0 ? -195 : -205);
    EXPECT_EQ(*positions.rbegin(), sign > 0 ? 205 : 195);
    EXPECT_EQ(thickMoved.size(), 16u);
    for (const WindowLine& line : thickMoved) {
        const double p = world(alongY ? line.ay : line.ax);
        EXPECT_NEAR(std::remainder(p, 25.0), 0.0, 1e-2) << p;
    }
}

TEST(GridDraw, ThickLinesAreTwiceAsWideAsThinOnes) {
    QxGLTestContext gl(200, 200);
    ASSERT_TRUE(gl.isValid());
    GridScene scene;
    getApplicationOptions().drawingPlaneColor = packRgb(200, 100, 50);
    scene.grid.setLineCount(20); // 100 units square
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-62.5, 62.5, -62.5, 62.5, -1, 1); // 1.6 pixels per unit
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLineWidth(3.0f);
    scene.draw();
    GLfloat width = 0.0f;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, 3.0f);

    // Along the window row 104 (world y = 2.8), between two horizontal lines.
    const QImage image = gl.readPixels();
    const int row = 200 - 1 - 104;
    std::vector<std::pair<int, int>> runs; // start column, width
    for (int x = 0; x < image.width(); ++x) {
        if (qRed(image.pixel(x, row)) < 100)
            continue;
        if (!runs.empty() && runs.back().first + runs.back().second == x)
            ++runs.back().second;
        else
            runs.emplace_back(x, 1);
    }
    ASSERT_EQ(runs.size(), 21u);
    int thick = 0;
    for (const auto& [start, w] : runs) {
        const double centre = (start + w / 2.0 - 100.0) / 1.6;
        const bool fifth = std::fabs(std::remainder(centre, 25.0)) < 1.0;
        EXPECT_EQ(w, fifth ? 4 : 2) << centre;
        thick += fifth ? 1 : 0;
    }
    EXPECT_EQ(thick, 5);
}

TEST(GridDraw, NothingInTheSecondPassOrOnADegeneratePlane) {
    QxGLTestContext gl(200, 200);
    ASSERT_TRUE(gl.isValid());
    GridScene scene;
    EXPECT_TRUE(captureLines(250.0, [&] { scene.draw(true); }).empty());
    scene.plane = Qx3DTriangle({0, 0, 0}, {1, 0, 0}, {2, 0, 0});
    EXPECT_TRUE(captureLines(250.0, [&] { scene.draw(); }).empty());
}

} // namespace
