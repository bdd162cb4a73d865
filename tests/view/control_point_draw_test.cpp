// Drawing of control points: where, in which colour, as a point or a cube, and
// in front of faces with the "ThisSide" option.
#include "figures/core/QxApplicationOptions.h"
#include "figures/core/QxControlPoint.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/core/QxMemberEntry.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxCamera.h"
#include "tests/support/gl_feedback.h"
#include "tests/view/gl_test_support.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

using viewTest::OptionsGuard;

// A feedback vertex reduced to what the tests compare: window position, counted from the lower
// left corner, and colour without alpha.
struct Vertex {
    double x, y; // window
    std::array<float, 3> colour;
};

// Points and polygon corners of a drawing in window coordinates, under an
// orthographic box of +-half on the 200 x 200 viewport.
struct ControlPointFeedback {
    // capture() appends to these lists and never clears them, so a drawing that is to be counted
    // alone needs a fresh object.
    std::vector<Vertex> points;
    std::vector<Vertex> corners;
    int polygons = 0;

    static Vertex vertexOf(const glFeedback::Vertex& v) { return {v.x, v.y, {v.r, v.g, v.b}}; }

    // Sets both matrices itself, so earlier view state has no effect. On the 200 x 200 viewport a
    // world x lands at 100 + x * 100 / half: with half = 10, x = 5 lands at 150.
    void capture(double half, const std::function<void()>& draw) {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-half, half, -half, half, -half, half);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        for (const glFeedback::Primitive& p : glFeedback::capture(draw, GL_3D_COLOR, 1 << 14)) {
            // Points and polygons are kept apart because they tell the two handle styles from each
            // other; other primitives are dropped.
            if (p.isPoint()) {
                points.push_back(vertexOf(p.vertices[0]));
            } else if (p.isPolygon()) {
                for (const glFeedback::Vertex& c : p.vertices)
                    corners.push_back(vertexOf(c));
                ++polygons;
            }
        }
    }
};

// The packed colour holds red in the lowest byte, then green, then blue. Dividing by 256 turns 255
// into 0.996 instead of 1, a difference of about 0.004 that the tolerance of 0.01 absorbs.
bool controlPointSameColour(const std::array<float, 3>& a, std::uint32_t c) {
    const float b[3] = {(c & 0xFF) / 256.0f, ((c >> 8) & 0xFF) / 256.0f,
                        ((c >> 16) & 0xFF) / 256.0f};
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(a[static_cast<std::size_t>(i)] - b[i]) > 0.01f)
            return false;
    }
    return true;
}

// One triangle whose corner indices arrive as three parallel lists. Its three corners give the
// figure three handles; handle 1 belongs to (4, 0, 0), which the first test relies on.
QxTriangleMeshShape* makeTriangle() {
    auto* mesh = new QxTriangleMeshShape();
    std::vector<bool> accepted;
    mesh->build(accepted, {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}, {0}, {1}, {2});
    return mesh;
}

void drawHandle(QxControlPoint& point, QxGLEngine& engine, bool secondPass = false) {
    int load = 1;
    point.drawPart(load, 0, false, false, secondPass, engine);
}

// Deletes the handles that collectControlPoints() put in the list, also when an ASSERT leaves the
// test early. Declare it after the figure, so that the handles go before the figure they refer to,
// and don't copy it, or they would be deleted twice.
struct Handles {
    std::vector<QxControlPoint*> list;
    ~Handles() {
        for (QxControlPoint* p : list)
            delete p;
    }
};

} // namespace

TEST(ControlPointDrawTest, FollowsTheFiguresPointAndDrawsNothingInTheSecondPass) {
    QxGLTestContext gl(200, 200);
    ASSERT_TRUE(gl.isValid());
    OptionsGuard guard;
    getApplicationOptions().controlPointCube = false;
    QxTriangleMeshFigure figure;
    figure.setShape(makeTriangle());
    Handles handles;
    figure.collectControlPoints(handles.list, false);
    ASSERT_EQ(handles.list.size(), 3u);
    QxRecordingGLEngine engine;

    // The figure moves after its handles were collected, so a position remembered at collection
    // time would fail: (4, 0, 0) plus (1, 2, 0) must read (5, 2, 0).
    figure.move({1, 2, 0});
    Qx3DPoint p;
    EXPECT_TRUE(handles.list[1]->getPosition(p).equals({5, 2, 0}, 1e-12));
    ControlPointFeedback f;
    f.capture(10.0, [&] { drawHandle(*handles.list[1], engine); });
    ASSERT_EQ(f.points.size(), 1u);
    EXPECT_NEAR(f.points[0].x, 100 + 5 * 10, 1e-3);
    EXPECT_NEAR(f.points[0].y, 100 + 2 * 10, 1e-3);

    // Same handle and same view as before, so the empty result can come only from the second-pass
    // flag.
    ControlPointFeedback second;
    second.capture(10.0, [&] { drawHandle(*handles.list[1], engine, true); });
    EXPECT_TRUE(second.points.empty());
    EXPECT_EQ(second.polygons, 0);
}

TEST(ControlPointDrawTest, AnimationColourOnlyForAnimatedPointsOfGroupedFigures) {
    QxGLTestContext gl(200, 200);
    ASSERT_TRUE(gl.isValid());
    OptionsGuard guard;
    getApplicationOptions().controlPointCube = false;
    getApplicationOptions().controlPointAnimationColor = packRgb(255, 0, 255);
    QxRecordingGLEngine engine;
    const std::uint32_t animation = getApplicationOptions().controlPointAnimationColor;

    // Draws one handle and returns its colour. If nothing was drawn, the EXPECT reports it and
    // black is returned, which avoids reading an empty list.
    const auto colourOf = [&](QxControlPoint& point) {
        ControlPointFeedback f;
        f.capture(10.0, [&] { drawHandle(point, engine); });
        EXPECT_EQ(f.points.size(), 1u);
        return f.points.empty() ? std::array<float, 3>{} : f.points[0].colour;
    };

    // Without a group: never the animation colour.
    QxTriangleMeshFigure loose;
    loose.setShape(makeTriangle());
    Handles looseHandles;
    loose.collectControlPoints(looseHandles.list, false);
    for (QxControlPoint* p : looseHandles.list)
        EXPECT_TRUE(controlPointSameColour(colourOf(*p), engine.controlPointColor));

    // In a group whose entry animates point 1.
    QxGroupNode node;
    QxTriangleMeshFigure grouped;
    grouped.setShape(makeTriangle());
    auto entry = std::make_unique<QxMemberEntry>();
    // One slot for each of the three corners. Just slot 1 gets a curve; the empty slot 0 has to
    // leave its handle in the normal colour.
    entry->controlPointPaths = std::make_unique<QxControlPointPaths>(3);
    (*entry->controlPointPaths)[1] = std::make_unique<QxNurbsCurve>();
    node.addMemberEntry(&grouped, std::move(entry));
    Handles handles;
    grouped.collectControlPoints(handles.list, false);
    ASSERT_EQ(handles.list.size(), 3u);
    EXPECT_TRUE(controlPointSameColour(colourOf(*handles.list[0]), engine.controlPointColor));
    EXPECT_TRUE(controlPointSameColour(colourOf(*handles.list[1]), animation));
    // The same animated handle is drawn again, now selected: the selection colour outranks the
    // animation colour.
    handles.list[1]->setSelected(true);
    EXPECT_TRUE(
        controlPointSameColour(colourOf(*handles.list[1]), engine.selectedControlPointColor));
    // Takes the figure out of the group while both locals still exist.
    grouped.setGroup(nullptr);
}

TEST(ControlPointDrawTest, CubeKeepsItsSizeOnScreenAcrossZooms) {
    QxGLTestContext gl(200, 200);
    ASSERT_TRUE(gl.isValid());
    OptionsGuard guard;
    Qx3DPoint position(1, 1, 1);
    // This handle is built on a bare position with no figure behind it. It is given the address,
    // so the position is declared first and outlives it.
    QxControlPoint point(0, &position, nullptr, 0);
    QxRecordingGLEngine engine;
    QxCamera camera;
    // The engine holds a pointer, so the halfSize set inside the loop below reaches the drawing
    // without further calls.
    engine.camera = &camera;

    getApplicationOptions().controlPointCube = false;
    ControlPointFeedback single;
    single.capture(10.0, [&] { drawHandle(point, engine); });
    EXPECT_EQ(single.points.size(), 1u);
    EXPECT_EQ(single.polygons, 0);

    getApplicationOptions().controlPointCube = true;
    std::vector<double> widths;
    for (const double half : {10.0, 40.0}) {
        camera.halfSize = half; // the view shows +-half: the zoom
        ControlPointFeedback cube;
        cube.capture(half, [&] { drawHandle(point, engine); });
        EXPECT_TRUE(cube.points.empty());
        // At least one polygon per cube face; the lower bound also admits faces split into
        // triangles.
        EXPECT_GE(cube.polygons, 6);
        // The limits start inverted so that the first corner replaces both. Their difference is
        // the cube's width in pixels.
        double lo = 1e9, hi = -1e9;
        for (const Vertex& v : cube.corners) {
            lo = std::min(lo, v.x);
            hi = std::max(hi, v.x);
            EXPECT_TRUE(controlPointSameColour(v.colour, engine.controlPointColor));
        }
        widths.push_back(hi - lo);
    }
    // 2 * 0.025 of the half-extent: 5 of 200 pixels at both zooms.
    EXPECT_NEAR(widths[0], 5.0, 1e-3);
    // At half = 10 the cube is 0.5 units wide at 10 pixels per unit, at half = 40 it is 2 units at
    // 2.5 pixels per unit: 5 pixels both times.
    EXPECT_NEAR(widths[1], 5.0, 1e-3);
}

TEST(ControlPointDrawTest, ThisSideShowsPointsBehindAFace) {
    OptionsGuard guard;
    getApplicationOptions().controlPointCube = false;
    for (const bool thisSide : {false, true}) {
        SCOPED_TRACE(thisSide);
        QxGLTestContext gl(64, 64);
        ASSERT_TRUE(gl.isValid());
        getApplicationOptions().controlPointThisSide = thisSide;
        QxRecordingGLEngine engine;
        squareView();
        // Without the depth test the handle, drawn last, would cover the face whatever the option
        // says.
        glEnable(GL_DEPTH_TEST);
        glDepthRange(engine.depthNear, engine.depthFar);

        // A white face in front (z = 5), the control point behind it (z = -5).
        glColor3f(1.0f, 1.0f, 1.0f);
        glBegin(GL_QUADS);
        glVertex3d(-5, -5, 5);
        glVertex3d(5, -5, 5);
        glVertex3d(5, 5, 5);
        glVertex3d(-5, 5, 5);
        glEnd();
        // A wide point covers the probed centre pixel even if rounding moves it slightly.
        glPointSize(9.0f);
        Qx3DPoint position(0, 0, -5);
        QxControlPoint point(0, &position, nullptr, 0);
        drawHandle(point, engine);
        glFinish();

        const QRgb centre = gl.readPixels().pixel(32, 32);
        if (thisSide) {
            // Green decides here: the white face and the red handle both have a high red value, so
            // checking red alone would prove nothing.
            EXPECT_GT(qRed(centre), 200);
            EXPECT_LT(qGreen(centre), 30);
        } else {
            EXPECT_GT(qGreen(centre), 200); // the face
        }
        // The engine's range is back after drawing.
        GLfloat range[2];
        // A range left changed by the handle would shift the depth of everything drawn after it.
        glGetFloatv(GL_DEPTH_RANGE, range);
        EXPECT_NEAR(range[0], engine.depthNear, 1e-7);
        EXPECT_NEAR(range[1], engine.depthFar, 1e-7);
        glDisable(GL_DEPTH_TEST);
    }
}
