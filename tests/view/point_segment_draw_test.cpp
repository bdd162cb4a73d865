// Drawing of point and line-segment figures, read back through GL feedback
// and pixels: the cross or the "Rect" dot of a point and its radius circles,
// and a segment's line, arrowhead and tube outline.

#include "figures/core/QxApplicationOptions.h"
#include "figures/basic/QxLineSegmentDrawer.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/materials/QxMaterial.h"
#include "figures/basic/QxPointDrawer.h"
#include "figures/basic/QxPointFigure.h"
#include "geometry/QxCamera.h"
#include "tests/support/gl_feedback.h"
#include "tests/view/gl_test_support.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace {

using viewTest::OptionsGuard;

// Draws point and segment figures through their drawers and checks the lines and points that GL
// feedback returns, in window pixels with their colours. Two scales act independently: the camera
// half-size of 100 in PointScene sets the lengths and thresholds the drawers use, while the
// half-extent passed to capture() sets how units map to pixels. The GL context must exist before
// anything is drawn, so each test creates and checks it first. The dot test also counts lit pixels
// in the rendered image.
struct FeedbackVertex {
    double x, y; // window pixels
    std::array<float, 3> colour;
};

// The ends keep the order in which they were drawn; the arrowhead checks rely on a being the tip
// and b the far end of a wing.
struct PointSegmentDrawFeedbackLine {
    FeedbackVertex a, b;
};

// Lines and points of a drawing in window coordinates, under an orthographic
// box of +-half on a 200 x 200 viewport (10 pixels per unit for half = 10).
struct PointSegmentFeedback {
    std::vector<PointSegmentDrawFeedbackLine> lines;
    std::vector<FeedbackVertex> points;

    // Replaces both matrices, so window pixel = 100 + 10 * coordinate for half = 10 on the 200 x
    // 200 viewport: x = 2 lands at 120. Results are appended to the vectors, so every drawing
    // needs a fresh object or its indices shift.
    void capture(double half, const std::function<void()>& draw) {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-half, half, -half, half, -half, half);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        const auto vertexOf = [](const glFeedback::Vertex& v) {
            return FeedbackVertex{v.x, v.y, {v.r, v.g, v.b}};
        };
        // Feedback is taken after clipping, so a figure must lie within +-half in z as well as in
        // x and y to come back whole. Primitives that are neither points nor lines are dropped.
        for (const glFeedback::Primitive& p : glFeedback::capture(draw, GL_3D_COLOR, 1 << 15)) {
            if (p.isPoint())
                points.push_back(vertexOf(p.vertices[0]));
            else if (p.isLine())
                lines.push_back({vertexOf(p.vertices[0]), vertexOf(p.vertices[1])});
        }
    }
};

// Compares red with the lowest byte of the packed colour, then green and blue. The tolerance of
// 0.01 absorbs the difference between dividing by 256 and by 255: for 200 that is 0.7813 against
// 0.7843.
bool pointSegmentSameColour(const std::array<float, 3>& a, std::uint32_t c) {
    const float b[3] = {(c & 0xFF) / 256.0f, ((c >> 8) & 0xFF) / 256.0f,
                        ((c >> 16) & 0xFF) / 256.0f};
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(a[static_cast<std::size_t>(i)] - b[i]) > 0.01f)
            return false;
    }
    return true;
}

// Draws part 0 only. The load is passed by reference and must come back as 1, whether or not the
// pass draws anything.
void drawFigure(QxDrawer& drawer, QxGLEngine& engine, bool selected = false,
                bool secondPass = false) {
    int load = 1;
    drawer.drawPart(load, 0, false, selected, secondPass, engine);
    EXPECT_EQ(load, 1);
}

const std::uint32_t figureColour = packRgb(40, 200, 120);

// The engine holds a pointer to the camera member, so a copy of this struct would still point into
// the original. The camera is declared before the engine and therefore outlives it; the guard
// comes first and is destroyed last.
struct PointScene {
    PointScene() {
        material.setDiffuse(figureColour);
        camera.halfSize = 100.0;
        engine.camera = &camera;
    }
    OptionsGuard guard;
    QxMaterial material{u"point"};
    QxCamera camera;
    QxRecordingGLEngine engine;
};

TEST(PointSegmentDraw, PointCrossArmsScaleWithTheViewAndSize) {
    QxGLTestContext gl(200, 200);
    ASSERT_TRUE(gl.isValid());
    PointScene scene;
    getApplicationOptions().pointRect = false;
    getApplicationOptions().pointSize = 5; // arms of 100 * 5 / 500 = 1
    QxPointFigure point(Qx3DPoint(2, 3, 0), &scene.material);
    PointSegmentFeedback f;
    f.capture(10.0, [&] { drawFigure(*point.getDrawer(), scene.engine); });
    ASSERT_EQ(f.lines.size(), 3u);
    // With arms of 1 the point (2, 3) gives a first line from x = 1 to 3 at y = 3, hence pixels
    // 110 to 130 at 130. The second runs from y = 2 to 4, hence 120 to 140.
    EXPECT_NEAR(f.lines[0].a.x, 110, 1e-3);
    EXPECT_NEAR(f.lines[0].b.x, 130, 1e-3);
    EXPECT_NEAR(f.lines[0].a.y, 130, 1e-3);
    EXPECT_NEAR(f.lines[1].a.y, 120, 1e-3);
    EXPECT_NEAR(f.lines[1].b.y, 140, 1e-3);
    EXPECT_TRUE(pointSegmentSameColour(f.lines[0].a.colour, figureColour));

    PointSegmentFeedback selected;
    selected.capture(10.0, [&] { drawFigure(*point.getDrawer(), scene.engine, true); });
    ASSERT_EQ(selected.lines.size(), 3u);
    EXPECT_TRUE(pointSegmentSameColour(selected.lines[0].a.colour, scene.engine.selectionColor));

    PointSegmentFeedback second;
    // The last argument asks for the second pass, in which a point must contribute neither lines
    // nor dots.
    second.capture(10.0, [&] { drawFigure(*point.getDrawer(), scene.engine, false, true); });
    EXPECT_TRUE(second.lines.empty());
    EXPECT_TRUE(second.points.empty());
}

TEST(PointSegmentDraw, RadiusCirclesOnlyAboveOnePercentOfTheHalfExtent) {
    QxGLTestContext gl(200, 200);
    ASSERT_TRUE(gl.isValid());
    PointScene scene;
    getApplicationOptions().pointRect = false;
    struct Case {
        float radius;
        std::size_t lines;
    };
    // Half-extent 100: the threshold is exactly 1.
    for (const Case c : {Case{0.0f, 3}, Case{1.0f, 3}, Case{1.001f, 3 + 3 * 24}}) {
        QxPointFigure point(Qx3DPoint(0, 0, 0), &scene.material);
        point.setRadius(c.radius);
        PointSegmentFeedback f;
        f.capture(10.0, [&] { drawFigure(*point.getDrawer(), scene.engine); });
        // Above the threshold three circles of 24 chords join the 3 cross lines, 75 in all. A
        // radius of exactly 1 still gives 3, so the comparison is strict.
        ASSERT_EQ(f.lines.size(), c.lines) << c.radius;
        // The bound on the size leaves this loop empty for the cases that have only the cross.
        for (std::size_t k = 3; k < 3 + 24 && k < f.lines.size(); ++k) {
            // The first circle lies in the xy plane around the point.
            const double dx = f.lines[k].a.x - 100;
            const double dy = f.lines[k].a.y - 100;
            // Radius 1.001 at 10 pixels per unit is 10.01 pixels, and each chord starts on the
            // circle itself.
            EXPECT_NEAR(std::hypot(dx, dy), 10.01, 0.01);
        }
    }
}

TEST(PointSegmentDraw, RectDrawsOneDotOfSizePixelsAndRestoresThePointSize) {
    QxGLTestContext gl(64, 64);
    ASSERT_TRUE(gl.isValid());
    PointScene scene;
    getApplicationOptions().pointRect = true;
    getApplicationOptions().pointSize = 7;
    QxPointFigure point(Qx3DPoint(0, 0, 0), &scene.material);

    clearedSquareView();
    drawFigure(*point.getDrawer(), scene.engine);
    const QImage image = gl.readPixels();
    // A pixel counts as lit when its green exceeds 100; the figure colour has green 200. The dot
    // must be a full square of 7 x 7 = 49 pixels.
    int lit = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            lit += qGreen(image.pixel(x, y)) > 100 ? 1 : 0;
    EXPECT_EQ(lit, 49);
    // One call sets the size and one puts it back. This is counted before the feedback drawing
    // below, which would add its own calls.
    EXPECT_EQ(scene.engine.count("setPointSize"), 2);
    // The engine's recorded size and GL's actual state must both be 8 after drawing, not the 7
    // used for the dot.
    EXPECT_EQ(scene.engine.pointSize, 8.0f);
    GLfloat size = 0.0f;
    glGetFloatv(GL_POINT_SIZE, &size);
    EXPECT_EQ(size, 8.0f);

    PointSegmentFeedback f;
    f.capture(10.0, [&] { drawFigure(*point.getDrawer(), scene.engine); });
    EXPECT_EQ(f.points.size(), 1u);
    EXPECT_TRUE(f.lines.empty());
}

TEST(PointSegmentDraw, SegmentLineArrowheadFollowsReversal) {
    QxGLTestContext gl(200, 200);
    ASSERT_TRUE(gl.isValid());
    PointScene scene;
    QxLineSegmentFigure segment(Qx3DSegment({-5, 0, 0}, {5, 0, 0}), &scene.material);

    PointSegmentFeedback plain;
    plain.capture(10.0, [&] { drawFigure(*segment.getDrawer(), scene.engine); });
    ASSERT_EQ(plain.lines.size(), 1u);
    EXPECT_NEAR(plain.lines[0].a.x, 50, 1e-3);
    EXPECT_NEAR(plain.lines[0].b.x, 150, 1e-3);
    EXPECT_TRUE(pointSegmentSameColour(plain.lines[0].a.colour, figureColour));

    // Arrow length 0.025 * 100 = 2.5 units, 0.866 of it back along the line.
    scene.engine.drawFigureDirection = true;
    // The tip is expected at x = 5 (pixel 150) first and, after reverse() at the end of the round,
    // at x = -5 (pixel 50). The second reverse() restores the original direction for the drawings
    // after the loop.
    for (const double endX : {150.0, 50.0}) {
        PointSegmentFeedback f;
        f.capture(10.0, [&] { drawFigure(*segment.getDrawer(), scene.engine); });
        ASSERT_EQ(f.lines.size(), 5u);
        for (std::size_t k = 1; k < 5; ++k) {
            EXPECT_NEAR(f.lines[k].a.x, endX, 1e-3);
            EXPECT_NEAR(std::fabs(f.lines[k].b.x - endX), 25 * 0.866, 1e-2);
        }
        segment.reverse();
    }

    PointSegmentFeedback selected;
    // Goes through drawHighlight() instead of the selected flag of drawPart(), and must give the
    // same selection colour.
    selected.capture(10.0, [&] { segment.getDrawer()->drawHighlight(0, false, scene.engine); });
    ASSERT_FALSE(selected.lines.empty());
    EXPECT_TRUE(pointSegmentSameColour(selected.lines[0].a.colour, scene.engine.selectionColor));
    PointSegmentFeedback second;
    second.capture(10.0, [&] { drawFigure(*segment.getDrawer(), scene.engine, false, true); });
    EXPECT_TRUE(second.lines.empty());
}

TEST(PointSegmentDraw, TubeOutlineOnceTheRadiusExceedsTheScaleFraction) {
    QxGLTestContext gl(200, 200);
    ASSERT_TRUE(gl.isValid());
    PointScene scene; // scale 100: tube threshold 0.5
    struct Case {
        float radius;
        std::size_t lines;
    };
    // The tube adds two circles of 24 chords and 4 joins to the centre line: 1 + 48 + 4 = 53
    // lines. Radius 0.4 is still below the threshold and draws the line alone.
    for (const Case c : {Case{0.0f, 1}, Case{0.4f, 1}, Case{0.6f, 1 + 2 * 24 + 4}}) {
        QxLineSegmentFigure segment(Qx3DSegment({-5, 0, 0}, {5, 0, 0}), &scene.material);
        segment.setRadius(c.radius);
        PointSegmentFeedback f;
        f.capture(10.0, [&] { drawFigure(*segment.getDrawer(), scene.engine); });
        ASSERT_EQ(f.lines.size(), c.lines) << c.radius;
        if (c.lines == 1)
            continue;
        // The circles stand across the line at its ends; the joins run along it.
        for (std::size_t k = 1; k <= 24; ++k)
            EXPECT_NEAR(f.lines[k].a.x, 50, 1e-3);
        for (std::size_t k = 25; k <= 48; ++k)
            EXPECT_NEAR(f.lines[k].a.x, 150, 1e-3);
        // Each join runs from the start circle to the end circle, 100 pixels in +x, and lies no
        // further from the axis than the radius, 0.6 * 10 = 6 pixels.
        for (std::size_t k = 49; k < 53; ++k) {
            EXPECT_NEAR(f.lines[k].b.x - f.lines[k].a.x, 100, 1e-3);
            EXPECT_LE(std::fabs(f.lines[k].a.y - 100), 6.0 + 1e-3);
        }
    }
}

} // namespace
