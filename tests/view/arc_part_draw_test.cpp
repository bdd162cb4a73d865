// The arc and part-figure drawers against GL: segment counts and arrowheads
// read back through feedback mode, the box-only part outline with its axes,
// and the arc's pixels.

#include "figures/core/QxApplicationOptions.h"
#include "figures/basic/QxArcFigure.h"
#include "figures/materials/QxMaterial.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartReference.h"
#include "geometry/QxArc.h"
#include "geometry/QxCamera.h"
#include "tests/figures/figure_test_support.h"
#include "tests/support/gl_feedback.h"
#include "tests/view/gl_test_support.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double pi = std::numbers::pi;

// Line primitives (pairs of window-space vertices) drawn by `draw`.
struct FeedbackLine {
    float x0, y0, x1, y1;
};

template <typename Draw> std::vector<FeedbackLine> feedbackLines(Draw draw) {
    std::vector<FeedbackLine> lines;
    for (const glFeedback::Primitive& line : glFeedback::lines(glFeedback::capture(draw, GL_3D)))
        lines.push_back({line.vertices[0].x, line.vertices[0].y, line.vertices[1].x, line.vertices[1].y});
    return lines;
}

// Sets the arcs' division angle for one test.
struct DivAngle {
    explicit DivAngle(int degrees) : saved(getApplicationOptions().arcDivAngle) {
        getApplicationOptions().arcDivAngle = degrees;
    }
    ~DivAngle() { getApplicationOptions().arcDivAngle = saved; }
    int saved;
};

QxArc planeArc(double angle, double radius = 5.0) {
    QxArc arc({0, 0, 0}, {0, 0, 1}, {radius, 0, 0}, 0.0);
    arc.setAngle(angle);
    return arc;
}

} // namespace

TEST(ArcPartDrawTest, ArcSegmentCountsFollowDivAngle) {
    QxGLTestContext gl(64, 64);
    ASSERT_TRUE(gl.isValid());
    clearedSquareView();
    QxRecordingGLEngine engine;
    struct Case {
        double angle;
        int divAngle;
        std::size_t segments;
    };
    for (const Case& c : {Case{pi / 2, 7, 13}, Case{3 * pi / 2, 100, 3}}) {
        DivAngle div(c.divAngle);
        QxArcFigure arc(planeArc(c.angle), nullptr);
        const auto lines =
            feedbackLines([&] { arc.getDrawer()->draw(false, false, false, engine); });
        EXPECT_EQ(lines.size(), c.segments) << c.angle;
        // Nothing in the second pass.
        const auto second =
            feedbackLines([&] { arc.getDrawer()->draw(false, false, true, engine); });
        EXPECT_TRUE(second.empty());
    }
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
}

TEST(ArcPartDrawTest, ArrowheadAddsFourBarbsAtTheEndPoint) {
    QxGLTestContext gl(64, 64);
    ASSERT_TRUE(gl.isValid());
    clearedSquareView();
    DivAngle div(10);
    QxCamera camera;
    QxRecordingGLEngine engine;
    engine.camera = &camera;
    engine.drawFigureDirection = true;
    QxArcFigure arc(planeArc(pi / 2), nullptr);
    const auto lines = feedbackLines([&] { arc.getDrawer()->draw(false, false, false, engine); });
    ASSERT_EQ(lines.size(), 10u + 4u);
    // The barbs start at the end point (0, 5): window (32, 48) of 64 pixels
    // over 20 units.
    for (std::size_t k = 10; k < lines.size(); ++k) {
        EXPECT_NEAR(lines[k].x0, 32.0f, 0.01f);
        EXPECT_NEAR(lines[k].y0, 48.0f, 0.01f);
    }
}

TEST(ArcPartDrawTest, ArcPixelsInMaterialOrSelectionColour) {
    QxGLTestContext gl(64, 64);
    ASSERT_TRUE(gl.isValid());
    DivAngle div(5);
    QxMaterial material{u"arc"};
    material.setDiffuse(packRgb(0, 255, 0));
    QxArcFigure arc(planeArc(pi, 6.2), &material);
    QxRecordingGLEngine engine;
    for (bool selected : {false, true}) {
        clearedSquareView();
        arc.getDrawer()->draw(false, selected, false, engine);
        const QImage image = gl.readPixels();
        // (0, 6.2) is window y 51.84: pixel row 12 from the top; the lower
        // half stays empty. The selection colour of the engine is blue.
        const QRgb top = image.pixel(32, 12);
        if (selected)
            EXPECT_GE(qBlue(top), 250);
        else
            EXPECT_GE(qGreen(top), 250);
        int lowerHalf = 0;
        for (int y = 34; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                lowerHalf += qGray(image.pixel(x, y)) > 0 ? 1 : 0;
        EXPECT_EQ(lowerHalf, 0);
    }
}

TEST(ArcPartDrawTest, BoxOnlyPartDrawsOutlineAndAxesOnly) {
    QxGLTestContext gl(64, 64);
    ASSERT_TRUE(gl.isValid());
    clearedSquareView();
    QxPart part;
    std::vector<Qx3DPoint> corners;
    for (int i = 0; i < 8; ++i)
        corners.emplace_back(i & 1, (i >> 1) & 1, (i >> 2) & 1);
    auto* child = new CoreTestFigure(corners);
    part.setFigures({child}, false);
    QxPartFigure figure(new QxPartReference(&part));
    figure.getReference()->setPlacement(1, 2, 0, 0, 0, 0, 2, 2, 2);
    auto* childDrawer = static_cast<CoreRecordingDrawer*>(child->getDrawer());
    QxRecordingGLEngine engine;

    figure.boxOnly = 1;
    const auto boxLines =
        feedbackLines([&] { figure.getDrawer()->draw(false, false, false, engine); });
    // Two loops of four edges, four joining edges, three axes.
    EXPECT_EQ(boxLines.size(), 15u);
    EXPECT_TRUE(childDrawer->calls.empty());
    // The x axis runs from the placed origin (1, 2) to (1 + 2, 2): pixels
    // (35.2, 38.4) to (41.6, 38.4).
    const FeedbackLine& xAxis = boxLines[12];
    EXPECT_NEAR(xAxis.x0, 35.2f, 0.01f);
    EXPECT_NEAR(xAxis.y0, 38.4f, 0.01f);
    EXPECT_NEAR(xAxis.x1, 41.6f, 0.01f);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_NORMALIZE));

    // Not box-only and not selected: the child draws, no outline.
    figure.boxOnly = 0;
    const auto plain =
        feedbackLines([&] { figure.getDrawer()->draw(false, false, false, engine); });
    EXPECT_TRUE(plain.empty());
    ASSERT_EQ(childDrawer->calls.size(), 1u);
    EXPECT_FALSE(childDrawer->calls[0].selected);
    // Selected: the outline comes back with part 0 only.
    const auto part0 = feedbackLines([&] {
        int load = 1;
        figure.getDrawer()->drawPart(load, 0, false, true, false, engine);
    });
    EXPECT_EQ(part0.size(), 15u);
}

// Drawing a part figure whose definition holds itself, directly or through
// another part: each definition is drawn once per walk and the GL matrix
// stack comes back to where it was.

namespace {

std::vector<Qx3DPoint> cycleDrawCube() {
    std::vector<Qx3DPoint> pts;
    for (int i = 0; i < 8; ++i)
        pts.emplace_back(i & 1, (i >> 1) & 1, (i >> 2) & 1);
    return pts;
}

// `first` holds a cube, a reference to itself and one to `second`; `second`
// holds a cube and a reference back to `first`.
struct CycleDrawParts {
    CycleDrawParts() {
        firstCube = new CoreTestFigure(cycleDrawCube());
        secondCube = new CoreTestFigure(cycleDrawCube());
        first.setFigures({firstCube}, false);
        second.setFigures({secondCube}, false);
        first.figures.push_back(new QxPartFigure(new QxPartReference(&first)));
        first.figures.push_back(new QxPartFigure(new QxPartReference(&second)));
        second.figures.push_back(new QxPartFigure(new QxPartReference(&first)));
    }
    std::size_t calls(CoreTestFigure* cube) const {
        return static_cast<CoreRecordingDrawer*>(cube->getDrawer())->calls.size();
    }
    void forget() {
        static_cast<CoreRecordingDrawer*>(firstCube->getDrawer())->calls.clear();
        static_cast<CoreRecordingDrawer*>(secondCube->getDrawer())->calls.clear();
    }
    QxPart first;
    QxPart second;
    CoreTestFigure* firstCube = nullptr;
    CoreTestFigure* secondCube = nullptr;
};

GLint modelViewDepth() {
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    return depth;
}

} // namespace

TEST(PartCycleDrawTest, EachDefinitionIsDrawnOncePerWalk) {
    QxGLTestContext gl(32, 32);
    ASSERT_TRUE(gl.isValid());
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    CycleDrawParts parts;
    QxPartFigure placed(new QxPartReference(&parts.first));
    QxRecordingGLEngine engine;
    QxDrawer* drawer = placed.getDrawer();
    const GLint depth = modelViewDepth();

    drawer->draw(false, true, false, engine);
    EXPECT_EQ(parts.calls(parts.firstCube), 1u);
    EXPECT_EQ(parts.calls(parts.secondCube), 1u);
    EXPECT_EQ(modelViewDepth(), depth);

    // Part by part (as picking draws): the self-reference (1) draws nothing,
    // the reference to the second part (2) draws its cube only.
    const struct {
        int partIndex;
        std::size_t firstCalls;
        std::size_t secondCalls;
    } cases[] = {{0, 1, 0}, {1, 0, 0}, {2, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.partIndex);
        parts.forget();
        int load = 1;
        drawer->drawPart(load, c.partIndex, false, false, false, engine);
        EXPECT_EQ(parts.calls(parts.firstCube), c.firstCalls);
        EXPECT_EQ(parts.calls(parts.secondCube), c.secondCalls);
        EXPECT_EQ(modelViewDepth(), depth);
        parts.forget();
        drawer->drawTwoPass(c.partIndex, false, engine);
        // Two passes of one part each.
        EXPECT_EQ(parts.calls(parts.firstCube), 2 * c.firstCalls);
        EXPECT_EQ(parts.calls(parts.secondCube), 2 * c.secondCalls);
        EXPECT_EQ(modelViewDepth(), depth);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
