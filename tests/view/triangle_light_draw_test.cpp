// The triangle and light drawers against what GL makes of them: feedback mode
// gives the lines and polygons each pass draws, in world coordinates.
#include "figures/basic/QxLightFigure.h"
#include "figures/materials/QxMaterial.h"
#include "geometry/QxCamera.h"
#include "mesh/QxTriangleDrawer.h"
#include "mesh/QxTriangleFigure.h"
#include "tests/support/gl_feedback.h"
#include "tests/view/gl_test_support.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

struct Line {
    Qx3DPoint a, b;
};

// Lines and polygons of a drawing: an orthographic box of +-10 on a 200 x 200
// viewport maps window positions back to world x and y exactly.
struct TriangleLightFeedback {
    // capture() adds to these and never clears them, so each drawing needs a fresh object to be
    // counted alone.
    std::vector<Line> lines;
    int polygons = 0;

    // squareView() comes first because world() relies on its projection. GL clips before it writes
    // feedback, so what lies wholly outside the box is not counted.
    void capture(const std::function<void()>& draw) {
        squareView();
        for (const glFeedback::Primitive& p : glFeedback::capture(draw, GL_3D)) {
            if (p.isLine())
                lines.push_back({world(p.vertices[0]), world(p.vertices[1])});
            else if (p.isPolygon())
                ++polygons;
        }
    }

    // Ten pixels make one unit and pixel 100 is the centre: window (150, 50) becomes world (5,
    // -5). Depth is dropped, so z is 0 in all results.
    static Qx3DPoint world(const glFeedback::Vertex& v) {
        return {(v.x - 100.0) / 10.0, (v.y - 100.0) / 10.0, 0.0};
    }
};

// Distance in the picture plane; z is left out.
double radius(const Qx3DPoint& p, const Qx3DPoint& centre) {
    return std::hypot(p.x - centre.x, p.y - centre.y);
}

// Holds what a triangle drawing needs. The tests create the GL context first, since the passes
// draw into it. The material is declared before the figure that points to it and so outlives it.
struct TriangleFixture {
    TriangleFixture() {
        material.setDiffuse(0x2060A0);
        figure.setMaterial(&material);
        engine.camera = &camera;
        camera.halfSize = 40.0;
    }
    QxTriangleDrawer& drawer() { return *static_cast<QxTriangleDrawer*>(figure.getDrawer()); }
    // Collects into a fresh object, so the counts belong to this one pass. Changes to the material
    // or the engine between calls show in the next pass.
    TriangleLightFeedback pass(bool selected, bool second, bool wireframe = false) {
        TriangleLightFeedback f;
        f.capture([&] {
            int load = 1;
            drawer().drawPart(load, 0, wireframe, selected, second, engine);
        });
        return f;
    }

    QxMaterial material{u"m"};
    QxTriangleFigure figure{Qx3DTriangle({-5, -5, 0}, {5, -5, 0}, {0, 5, 0}), nullptr};
    QxRecordingGLEngine engine;
    QxCamera camera;
};

} // namespace

TEST(TriangleLightDraw, TriangleFillsInThePassItsOpacityCallsFor) {
    QxGLTestContext gl(200, 200);
    ASSERT_TRUE(gl.isValid());
    TriangleFixture fx;

    const TriangleLightFeedback opaqueFirst = fx.pass(false, false);
    EXPECT_EQ(opaqueFirst.polygons, 1);
    EXPECT_TRUE(opaqueFirst.lines.empty());
    const TriangleLightFeedback opaqueSecond = fx.pass(false, true);
    EXPECT_EQ(opaqueSecond.polygons, 0);
    EXPECT_TRUE(opaqueSecond.lines.empty());

    fx.material.setOpacity(0.5f);
    const TriangleLightFeedback clearFirst = fx.pass(false, false);
    EXPECT_EQ(clearFirst.polygons, 0);
    EXPECT_EQ(clearFirst.lines.size(), 3u); // the outline
    // Set to another value first, so that the 0.5 checked below must come from this drawing.
    fx.engine.opacity = 1.0f;
    const TriangleLightFeedback clearSecond = fx.pass(false, true);
    EXPECT_EQ(clearSecond.polygons, 1);
    EXPECT_TRUE(clearSecond.lines.empty());
    EXPECT_FLOAT_EQ(fx.engine.opacity, 0.5f);

    // Wireframe: the outline in the first pass, nothing in the second.
    fx.material.setOpacity(1.0f);
    EXPECT_EQ(fx.pass(false, false, true).lines.size(), 3u);
    EXPECT_EQ(fx.pass(false, false, true).polygons, 0);
    EXPECT_TRUE(fx.pass(false, true, true).lines.empty());
}

TEST(TriangleLightDraw, TriangleHighlightLiesJustInsideTheEdges) {
    QxGLTestContext gl(200, 200);
    ASSERT_TRUE(gl.isValid());
    TriangleFixture fx;
    const TriangleLightFeedback selected = fx.pass(true, false);
    EXPECT_EQ(selected.polygons, 1);
    ASSERT_EQ(selected.lines.size(), 3u);
    // Inset corner 0: 0.96 c0 + 0.02 c1 + 0.02 c2.
    const Qx3DPoint inset(-4.7, -4.8, 0);
    // For corner (-5, -5) the weights give x = -4.8 + 0.1 + 0 = -4.7 and y = -4.8 - 0.1 + 0.1 =
    // -4.8. That is 0.36 from the true corner, so a tolerance of 0.05 tells the two apart. Either
    // end of a line may be the corner.
    bool found = false;
    for (const Line& l : selected.lines)
        found |= radius(l.a, inset) < 0.05 || radius(l.b, inset) < 0.05;
    EXPECT_TRUE(found);

    fx.engine.drawBackFaces = true;
    EXPECT_EQ(fx.pass(true, false).lines.size(), 6u); // both sides

    // Wireframe and selected: only the highlight.
    fx.engine.drawBackFaces = false;
    const TriangleLightFeedback wire = fx.pass(true, false, true);
    EXPECT_EQ(wire.polygons, 0);
    EXPECT_EQ(wire.lines.size(), 3u);
}

TEST(TriangleLightDraw, TriangleNormalLineAndPicking) {
    QxGLTestContext gl(200, 200);
    ASSERT_TRUE(gl.isValid());
    TriangleFixture fx;
    // An opaque, unselected triangle draws no lines, so the single line is the normal. It runs
    // along the viewing direction and both ends fall on one point, but feedback still reports it.
    fx.engine.drawFigureDirection = true;
    EXPECT_EQ(fx.pass(false, false).lines.size(), 1u);

    TriangleLightFeedback pick;
    // The picking draw gives the fill and the outline together, where an ordinary pass over an
    // opaque triangle gives the fill alone.
    pick.capture([&] { fx.drawer().drawTwoPass(0, false, fx.engine); });
    EXPECT_EQ(pick.polygons, 1);
    EXPECT_EQ(pick.lines.size(), 3u);
}

TEST(TriangleLightDraw, SpotLightBaseCircleHasTheConesRadius) {
    QxGLTestContext gl(200, 200);
    ASSERT_TRUE(gl.isValid());
    QxRecordingGLEngine engine;
    QxCamera camera;
    camera.halfSize = 20.0; // markers of 0.5
    engine.camera = &camera;

    // Pointing at the viewer: the 12-point base circle of radius sin 30° * 2.
    QxLightFigure toward({0, 0, 0}, 0x00FF00, 1.0, kLightSpot);
    toward.getLight().direction = Qx3DPoint(0, 0, 2);
    // The direction was written straight into the light, so the figure's target is brought up to
    // date before drawing.
    toward.updateTarget();
    TriangleLightFeedback circle;
    circle.capture([&] {
        int load = 1;
        toward.getDrawer()->drawPart(load, 0, false, false, false, engine);
    });
    int onCircle = 0;
    int generators = 0;
    for (const Line& l : circle.lines) {
        const double ra = radius(l.a, {0, 0, 0});
        const double rb = radius(l.b, {0, 0, 0});
        // A base circle segment has both ends at radius 2 * sin 30° = 1.
        if (std::fabs(ra - 1.0) < 0.02 && std::fabs(rb - 1.0) < 0.02)
            ++onCircle;
        // Seen along the axis, the apex falls on the centre. A line from the apex to the base
        // therefore has one end at radius 0 and the other at 1, in either order.
        if ((ra < 0.02 && std::fabs(rb - 1.0) < 0.02) || (rb < 0.02 && std::fabs(ra - 1.0) < 0.02))
            ++generators;
    }
    EXPECT_EQ(onCircle, 12);
    EXPECT_EQ(generators, 4);
    EXPECT_EQ(engine.currentColor, 0x00FF00u);

    // Seen from the side, the base lies at P + cos 30° * D.
    QxLightFigure side({0, 0, 0}, 0x00FF00, 1.0, kLightSpot);
    side.getLight().direction = Qx3DPoint(2, 0, 0);
    side.updateTarget();
    TriangleLightFeedback profile;
    profile.capture([&] {
        int load = 1;
        side.getDrawer()->drawPart(load, 0, false, true, false, engine);
    });
    // 2 * cos 30° = 1.732. From the side the whole base circle falls on that x. The lines from the
    // apex have one end at x = 0, so asking for both ends leaves just the 12 segments.
    int atBase = 0;
    for (const Line& l : profile.lines)
        atBase += std::fabs(l.a.x - 1.732) < 0.02 && std::fabs(l.b.x - 1.732) < 0.02;
    EXPECT_EQ(atBase, 12);
    // This drawing was made with the selected flag on, so the selection colour replaces the
    // light's green.
    EXPECT_EQ(engine.currentColor, engine.selectionColor);

    // Nothing in the second pass.
    TriangleLightFeedback second;
    second.capture([&] {
        int load = 1;
        side.getDrawer()->drawPart(load, 0, false, false, true, engine);
    });
    EXPECT_TRUE(second.lines.empty());
}

TEST(TriangleLightDraw, LightKindsDrawTheirSymbols) {
    QxGLTestContext gl(200, 200);
    ASSERT_TRUE(gl.isValid());
    QxRecordingGLEngine engine;
    QxCamera camera;
    camera.halfSize = 20.0;
    engine.camera = &camera;
    // Cross 3 lines; direction line 1; arrowhead 4; area square 4; beam
    // circles 2 x 12 and 4 joins; square beam 2 x 4 and 4 joins.
    struct Case {
        int kind;
        bool square;
        std::size_t lines;
    };
    const Case cases[] = {{kLightPoint, false, 3}, {kLightParallel, false, 8},
                          {kLightLine, false, 8},  {kLightArea, false, 12},
                          {kLightBeam, false, 36}, {kLightBeam, true, 20},
                          {kLightSpot, true, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        QxLightFigure light({0, 0, 0}, 0xFF, 1.0, c.kind);
        light.getLight().direction = Qx3DPoint(3, 1, 0.5);
        light.getLight().size = 1.0;
        light.getLight().squareLight = c.square;
        light.updateTarget();
        TriangleLightFeedback f;
        f.capture([&] {
            int load = 1;
            light.getDrawer()->drawPart(load, 0, false, false, false, engine);
        });
        EXPECT_EQ(f.lines.size(), c.lines);
    }
}
