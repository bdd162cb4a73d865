// The camera-path drawer against what GL makes of it (feedback): the ribbon
// display's rails and end sticks, the direction display's arrows and
// station strips, and the parts that draw nothing.
#include "figures/basic/QxCameraPath.h"
#include "figures/basic/QxCameraPathDrawer.h"
#include "figures/basic/QxCameraPathFigure.h"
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

// Draws small camera paths in GL feedback mode and compares the lines that come back with segments
// worked out from the stations. CameraPathFeedback sets the view, runs the draw call and turns
// window positions into world segments; drawAll wraps that for a whole figure, and countSegment
// looks up the expected lines. The fixture holds the GL context and the recording engine, whose
// fields choose the display.
struct CameraPathSegment {
    Qx3DPoint a, b;
    std::array<float, 3> colour;
};

// The drawn lines in world units: an orthographic box of +-10 on a 200 x 200
// viewport maps window positions back to the world exactly.
class CameraPathFeedback {
public:
    // squareView has to come first, because toWorld relies on its box and viewport. Segments are
    // appended and never cleared, so a capture that is to be counted alone needs a new object.
    void capture(const std::function<void()>& draw) {
        squareView();
        for (const glFeedback::Primitive& p : glFeedback::capture(draw)) {
            if (p.isLine()) {
                const glFeedback::Vertex& v = p.vertices[0];
                segments.push_back({toWorld(v), toWorld(p.vertices[1]), {v.r, v.g, v.b}});
            } else {
                ++otherTokens;
            }
        }
    }

    std::vector<CameraPathSegment> segments;
    int otherTokens = 0;

private:
    static Qx3DPoint toWorld(const glFeedback::Vertex& v) {
        // Ten pixels make one unit: window x 140 gives (140 - 100) / 10 = 4. Depth runs the other
        // way: 0 gives z = 10, 0.5 gives 0 and 1 gives -10.
        return {(v.x - 100.0) / 10.0, (v.y - 100.0) / 10.0, -10.0 * (2.0 * v.z - 1.0)};
    }
};

bool sameSegment(const CameraPathSegment& s, const Qx3DPoint& a, const Qx3DPoint& b) {
    constexpr double tol = 1e-3;
    return (s.a.equals(a, tol) && s.b.equals(b, tol)) || (s.a.equals(b, tol) && s.b.equals(a, tol));
}

int countSegment(const std::vector<CameraPathSegment>& segments, const Qx3DPoint& a,
                 const Qx3DPoint& b) {
    int n = 0;
    for (const CameraPathSegment& s : segments)
        n += sameSegment(s, a, b) ? 1 : 0;
    return n;
}

std::array<float, 3> rgb(std::uint32_t c) {
    // Red sits in the low byte, and the divisor is 256, not 255: 0x00FFFF becomes (0.99609375,
    // 0.99609375, 0). Such fractions are exact in a float, so the tests can compare colours
    // without a tolerance.
    return {(c & 0xFF) / 256.0f, ((c >> 8) & 0xFF) / 256.0f, ((c >> 16) & 0xFF) / 256.0f};
}

const Qx3DPoint kLook(0, 0, -1);
const Qx3DPoint kUp(0, 1, 0);

QxCameraPath stations(const std::vector<Qx3DPoint>& vertices) {
    std::vector<Qx3DPoint> d, u;
    for (const Qx3DPoint& v : vertices) {
        d.push_back(v + kLook);
        u.push_back(v + kUp);
    }
    return QxCameraPath(vertices, d, u);
}

class CameraPathDrawerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(gl.isValid()); }

    std::vector<CameraPathSegment> drawAll(QxCameraPathFigure& figure, bool selected = false) {
        CameraPathFeedback feedback;
        feedback.capture([&] { figure.getDrawer()->draw(false, selected, false, engine); });
        EXPECT_EQ(feedback.otherTokens, 0);
        return feedback.segments;
    }

    // The 200 x 200 size is what toWorld's constants assume. Members are destroyed in reverse
    // order, so the engine goes while the context still exists.
    QxGLTestContext gl{200, 200};
    QxRecordingGLEngine engine;
};

TEST_F(CameraPathDrawerTest, RibbonJoinsTheRailsWithSticksAtBothEnds) {
    const std::vector<Qx3DPoint> v = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}};
    QxCameraPathFigure figure(stations(v));
    // Switched off beforehand, so that finding it on at the end shows the drawing turned it on.
    glDisable(GL_LIGHTING);
    const std::vector<CameraPathSegment> s = drawAll(figure);
    // Three rails of two segments plus two sticks at either end: 3 * 2 + 2 * 2 = 10.
    ASSERT_EQ(s.size(), 10u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(countSegment(s, v[i], v[i + 1]), 1) << i;
        EXPECT_EQ(countSegment(s, v[i] + kLook, v[i + 1] + kLook), 1) << i;
        EXPECT_EQ(countSegment(s, v[i] + kUp, v[i + 1] + kUp), 1) << i;
    }
    for (int i : {0, 2}) {
        EXPECT_EQ(countSegment(s, v[i], v[i] + kLook), 1) << i;
        EXPECT_EQ(countSegment(s, v[i], v[i] + kUp), 1) << i;
    }
    EXPECT_EQ(countSegment(s, v[1], v[1] + kLook), 0);
    for (const CameraPathSegment& seg : s)
        EXPECT_EQ(seg.colour, rgb(0x00FFFF));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(CameraPathDrawerTest, OneStationDrawsItsTwoSticksInEitherDisplay) {
    const Qx3DPoint p(1, 2, 3);
    QxCameraPathFigure figure(stations({p}));
    for (bool direction : {false, true}) {
        SCOPED_TRACE(direction);
        engine.drawFigureDirection = direction;
        const std::vector<CameraPathSegment> s = drawAll(figure);
        ASSERT_EQ(s.size(), 2u);
        EXPECT_EQ(countSegment(s, p, p + kLook), 1);
        EXPECT_EQ(countSegment(s, p, p + kUp), 1);
    }
}

TEST_F(CameraPathDrawerTest, DirectionDisplayPointsArrowsAtTheNextStation) {
    QxCamera camera;
    camera.setViewRangeBySphere(Qx3DPoint(), 40.0, false);
    engine.camera = &camera;
    engine.drawFigureDirection = true;
    // The barb length follows the camera: a sphere of radius 40 gives halfSize 40.4, and 0.025 *
    // 40.4 = 1.01.
    const double h = 0.025 * camera.halfSize;
    ASSERT_NEAR(h, 1.01, 1e-12);
    const Qx3DPoint p0(-4, 0, 0), p1(4, 0, 0);
    QxCameraPathFigure figure(stations({p0, p1}));
    const std::vector<CameraPathSegment> s = drawAll(figure, true);
    // One path line, two sticks at two stations and four barbs: 1 + 4 + 4 = 9.
    ASSERT_EQ(s.size(), 9u);
    EXPECT_EQ(countSegment(s, p0, p1), 1);
    const Qx3DPoint ends[2] = {p0, p1};
    for (const Qx3DPoint& p : ends) {
        EXPECT_EQ(countSegment(s, p, p + kLook), 1);
        EXPECT_EQ(countSegment(s, p, p + kUp), 1);
    }
    int barbs = 0;
    Qx3DPoint sum;
    for (const CameraPathSegment& seg : s) {
        EXPECT_EQ(seg.colour, rgb(engine.selectionColor));
        // A barb is a line whose first vertex is the tip p1 and which is neither the path nor a
        // stick, so one sent with the tip last would not be counted.
        const bool fromTip = seg.a.equals(p1, 1e-3) && !seg.b.equals(p0, 1e-3) &&
                             !seg.b.equals(p1 + kLook, 1e-3) && !seg.b.equals(p1 + kUp, 1e-3);
        if (!fromTip)
            continue;
        ++barbs;
        const Qx3DPoint barb = seg.b - seg.a;
        EXPECT_NEAR(barb.length(), h, 2e-3);
        // 30 degrees off the way back along the path.
        EXPECT_NEAR(-barb.x / barb.length(), 0.866, 2e-3);
        sum += barb;
    }
    EXPECT_EQ(barbs, 4);
    // The four barbs spread evenly around the path.
    EXPECT_NEAR(sum.y, 0.0, 2e-3);
    EXPECT_NEAR(sum.z, 0.0, 2e-3);
}

TEST_F(CameraPathDrawerTest, SecondPassAndPartsOutOfRangeDrawNothingAndHighlightDrawsItsPart) {
    const std::vector<Qx3DPoint> v = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}};
    QxCameraPathFigure figure(stations(v));
    QxDrawer* drawer = figure.getDrawer();
    EXPECT_EQ(drawer->getPartCount(), 3);
    CameraPathFeedback nothing;
    nothing.capture([&] {
        int load = 1;
        // Part 0 exists, so here the last flag alone keeps it from drawing; the next two calls use
        // the indices just outside 0 to 2.
        drawer->drawPart(load, 0, false, false, true, engine);
        drawer->drawPart(load, 3, false, false, false, engine);
        drawer->drawPart(load, -1, false, false, false, engine);
    });
    EXPECT_TRUE(nothing.segments.empty());

    CameraPathFeedback highlight;
    highlight.capture([&] { drawer->drawHighlight(1, false, engine); });
    ASSERT_EQ(highlight.segments.size(), 3u);
    EXPECT_EQ(countSegment(highlight.segments, v[1], v[2]), 1);
    EXPECT_EQ(highlight.segments[0].colour, rgb(engine.selectionColor));

    // The drawer's boxes are the figure's, direction and up points included.
    double b[6];
    drawer->getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    // Maxima first, then minima: y reaches 4 + 1 = 5 through the last up point, and z goes down to
    // -1 through the direction points.
    EXPECT_EQ(std::vector<double>(b, b + 6), (std::vector<double>{4, 5, 0, 0, 0, -1}));
}

} // namespace
