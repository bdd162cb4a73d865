// The overlay drawers and the camera's projection, checked against what GL
// itself makes of them (feedback and pixels).
#include "figures/core/QxControlPoint.h"
#include "figures/basic/QxLatticeDrawer.h"
#include "figures/basic/QxOrientedBoxDrawer.h"
#include "geometry/QxCamera.h"
#include "geometry/QxGeometryConstants.h"
#include "geometry/QxTransforms.h"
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

// Draws overlays through GL feedback, turns the resulting window coordinates back into world-space
// segments and compares these with geometry worked out by hand; the camera test instead looks for
// the one lit pixel of a drawn point. Each check needs a current GL context, so a QxGLTestContext
// is made before any drawing or feedback capture. The feedback object must be told the depth range
// in force during the draw, or the recovered z is wrong. Segment comparisons ignore direction,
// while colours and the order of drawing are checked separately where they matter.
struct OverlayDrawersSegment {
    Qx3DPoint a, b;
    std::array<float, 3> colour;
};

// Everything the drawing produced as world-space line segments. The projection
// is an orthographic box of +-10 on a 200 x 200 viewport, so a window position
// maps back to the world exactly; the depth is read back through the depth
// range in force while drawing.
class OverlayDrawersFeedback {
public:
    // The defaults are GL's initial depth range. They also do for captures where only the number
    // of primitives is read, since the range affects nothing but z.
    explicit OverlayDrawersFeedback(double depthNear = 0.0, double depthFar = 1.0)
        : n(depthNear), f(depthFar) {}

    // The number of primitives drawn.
    int capture(const std::function<void()>& draw) {
        // Has to come before the capture, because toWorld relies on this view's scale and centre.
        // Segments are appended and never cleared, so each capture to be judged on its own needs a
        // new object.
        squareView();
        const std::vector<glFeedback::Primitive> drawn = glFeedback::capture(draw);
        for (const glFeedback::Primitive& p : drawn) {
            if (p.isLine()) {
                const glFeedback::Vertex& v = p.vertices[0];
                segments.push_back({toWorld(v), toWorld(p.vertices[1]), {v.r, v.g, v.b}});
            } else {
                // Anything that is not a line is only counted, which lets a test insist that a
                // drawer produced nothing but lines.
                ++otherTokens;
            }
        }
        return static_cast<int>(drawn.size());
    }

    std::vector<OverlayDrawersSegment> segments;
    int otherTokens = 0;

private:
    Qx3DPoint toWorld(const glFeedback::Vertex& v) const {
        // Undoes the depth range first, then the projection, which looks down -z. With the range 0
        // to 1, a depth of 0.35 gives 2 * 0.35 - 1 = -0.3 and so z = 3; a window x of 120 gives
        // (120 - 100) / 10 = 2.
        const double zNdc = 2.0 * (v.z - n) / (f - n) - 1.0;
        return {(v.x - 100.0) / 10.0, (v.y - 100.0) / 10.0, -10.0 * zNdc};
    }

    double n, f;
};

bool overlayDrawersSameSegment(const OverlayDrawersSegment& s, const Qx3DPoint& a, const Qx3DPoint& b,
                 double tol) {
    return (s.a.equals(a, tol) && s.b.equals(b, tol)) || (s.a.equals(b, tol) && s.b.equals(a, tol));
}

// Counting rather than searching lets a test expect exactly 1, which catches a missing edge as
// well as one drawn twice. The tolerance absorbs the float precision of the feedback values.
int overlayDrawersCountSegment(const std::vector<OverlayDrawersSegment>& segments, const Qx3DPoint& a,
                 const Qx3DPoint& b) {
    int n = 0;
    for (const OverlayDrawersSegment& s : segments) {
        n += overlayDrawersSameSegment(s, a, b, 1e-3) ? 1 : 0;
    }
    return n;
}

// Red is the lowest byte, so 255 is red, 65280 (0xFF00) green and 16711680 (0xFF0000) blue. The
// divisor is 256, so a full channel is 0.99609375 and not 1; such fractions are exact in float,
// which is why the tests can compare colours with ==.
std::array<float, 3> overlayDrawersRgb(std::uint32_t c) {
    return {(c & 0xFF) / 256.0f, ((c >> 8) & 0xFF) / 256.0f, ((c >> 16) & 0xFF) / 256.0f};
}

// Handles over lattice points at (i, 2j, 3k) + offset.
struct Lattice {
    // Each handle is given the address of its entry here, so the vector must not grow or be
    // reordered once the handles exist. The constructor therefore fills it completely first.
    std::vector<Qx3DPoint> positions;
    // Owns the handles; the drawer's list holds plain pointers to them, so a test can blank an
    // entry there and restore it from here.
    std::vector<std::unique_ptr<QxControlPoint>> handles;
    QxLatticeDrawer drawer;

    Lattice(int nx, int ny, int nz, const Qx3DPoint& offset = {}) {
        positions.reserve(static_cast<std::size_t>(nx * ny * nz));
        // i runs fastest, then j, then k, the order in which the drawer looks points up. In a 3 x
        // 2 x 2 lattice the point (0, 1, 0) is entry 3 and lies at (0, 2, 0) plus the offset.
        for (int k = 0; k < nz; ++k) {
            for (int j = 0; j < ny; ++j) {
                for (int i = 0; i < nx; ++i) {
                    positions.push_back(Qx3DPoint(i, 2.0 * j, 3.0 * k) + offset);
                }
            }
        }
        for (std::size_t n = 0; n < positions.size(); ++n) {
            handles.push_back(
                std::make_unique<QxControlPoint>(static_cast<int>(n), &positions[n], nullptr, 0));
            drawer.points.push_back(handles.back().get());
        }
        drawer.nx = nx;
        drawer.ny = ny;
        drawer.nz = nz;
    }
};

} // namespace

// The three sizes differ, giving half-axes of 1, 2 and 3, so that swapped axes cannot pass. The
// cases are no turn, a quarter turn about z, which takes x to y and y to -x, and a quarter turn
// about x, which takes y to z and z to -y.
TEST(OrientedBoxDrawerTest, DrawsTheBoxItsAxesAndRestoresState) {
    struct Case {
        double rx, ry, rz;
        Qx3DPoint centre;
        Qx3DPoint ax, ay, az; // expected half-axes
    };
    const double h = std::acos(-1.0) / 2;
    for (const Case& k :
         std::vector<Case>{{0, 0, 0, {0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {0, 0, 3}},
                           {0, 0, h, {1, -1, 0.5}, {0, 1, 0}, {-2, 0, 0}, {0, 0, 3}},
                           {h, 0, 0, {0, 0, 0}, {1, 0, 0}, {0, 0, 2}, {0, -3, 0}}}) {
        // A new context for each case keeps GL state left by one draw out of the next.
        QxGLTestContext gl(200, 200);
        ASSERT_TRUE(gl.isValid());
        QxRecordingGLEngine engine;
        QxOrientedBoxDrawer box;
        box.centre = k.centre;
        box.sizeX = 2;
        box.sizeY = 4;
        box.sizeZ = 6;
        box.rotationX = k.rx;
        box.rotationY = k.ry;
        box.rotationZ = k.rz;
        // Gives the restore check at the end a known range to find again. Texturing is switched on
        // next because the box is expected to leave it off.
        glDepthRange(engine.depthNear, engine.depthFar);
        glEnable(GL_TEXTURE_2D);

        // The box is drawn with the depth range moved down by 0.00008, so the same shift goes into
        // the conversion. On a range of width 1, leaving it out would move z by 10 * 2 * 0.00008 =
        // 0.0016, more than the 1e-3 allowed.
        OverlayDrawersFeedback feedback(engine.depthNear - 0.00008, engine.depthFar - 0.00008);
        feedback.capture([&] {
            int load = 1;
            box.drawPart(load, 0, false, false, false, engine);
        });
        const Qx3DPoint c = k.centre;
        const auto& s = feedback.segments;
        // 3 negative half-axes, two loops of 4 edges, 4 joins between them and 3 positive
        // half-axes make 18. The first 15 are white, and the coloured ones sit at 15 to 17.
        ASSERT_EQ(s.size(), 18u);
        EXPECT_EQ(feedback.otherTokens, 0);
        // White negative half-axes, then the two loops and their joins.
        for (const Qx3DPoint& a : {k.ax, k.ay, k.az}) {
            EXPECT_EQ(overlayDrawersCountSegment(s, c, c - a), 1);
        }
        // Listed in order around the box, so neighbours in the array share an edge and the modulo
        // closes the loop from corner 3 to corner 0.
        const Qx3DPoint corners[4] = {c - k.ax - k.ay, c + k.ax - k.ay, c + k.ax + k.ay,
                                      c - k.ax + k.ay};
        for (int i = 0; i < 4; ++i) {
            const Qx3DPoint& p = corners[i];
            const Qx3DPoint& q = corners[(i + 1) % 4];
            EXPECT_EQ(overlayDrawersCountSegment(s, p - k.az, q - k.az), 1) << i;
            EXPECT_EQ(overlayDrawersCountSegment(s, p + k.az, q + k.az), 1) << i;
            EXPECT_EQ(overlayDrawersCountSegment(s, p - k.az, p + k.az), 1) << i;
        }
        for (int i = 0; i < 15; ++i) {
            EXPECT_EQ(s[i].colour, overlayDrawersRgb(0xFFFFFF)) << i;
        }
        // Red, green and blue positive half-axes, last.
        EXPECT_TRUE(overlayDrawersSameSegment(s[15], c, c + k.ax, 1e-3));
        EXPECT_TRUE(overlayDrawersSameSegment(s[16], c, c + k.ay, 1e-3));
        EXPECT_TRUE(overlayDrawersSameSegment(s[17], c, c + k.az, 1e-3));
        EXPECT_EQ(s[15].colour, overlayDrawersRgb(255));
        EXPECT_EQ(s[16].colour, overlayDrawersRgb(65280));
        EXPECT_EQ(s[17].colour, overlayDrawersRgb(16711680));

        GLdouble range[2];
        glGetDoublev(GL_DEPTH_RANGE, range);
        EXPECT_NEAR(range[0], engine.depthNear, 1e-7);
        EXPECT_NEAR(range[1], engine.depthFar, 1e-7);
        EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));

        // The box ignores the rotation.
        double b[6];
        box.getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
        // Maxima first, then minima, from the unturned half sizes. In the second case the centre
        // (1, -1, 0.5) gives x from 0 to 2, although the turned box as drawn reaches from -1 to 3.
        const double expected[6] = {c.x + 1, c.y + 2, c.z + 3, c.x - 1, c.y - 2, c.z - 3};
        for (int i = 0; i < 6; ++i) {
            EXPECT_DOUBLE_EQ(b[i], expected[i]) << i;
        }
    }
}

TEST(OrientedBoxDrawerTest, SecondPassHighlightAndTwoPassDrawNothing) {
    QxGLTestContext gl(200, 200);
    ASSERT_TRUE(gl.isValid());
    QxRecordingGLEngine engine;
    QxOrientedBoxDrawer box;
    // Real sizes, so that an empty capture cannot be put down to a box without extent.
    box.sizeX = 2;
    box.sizeY = 4;
    box.sizeZ = 6;
    const std::vector<std::function<void()>> draws = {
        [&] {
            int load = 1;
            box.drawPart(load, 0, false, false, true, engine);
        },
        [&] { box.drawHighlight(0, false, engine); },
        [&] { box.drawTwoPass(0, false, engine); },
        [&] { box.drawTwoPass(0, true, engine); },
    };
    for (std::size_t i = 0; i < draws.size(); ++i) {
        OverlayDrawersFeedback feedback;
        EXPECT_EQ(feedback.capture(draws[i]), 0) << i;
    }
    // The engine is shared by all four draws, so this also shows that none of them called a
    // recorded engine function before giving up.
    EXPECT_TRUE(engine.calls.empty());
}

// Three checks together prove the full grid: every segment is one step long, none occurs twice,
// and the number in each direction is right. Along i that number is (nx - 1) * ny * nz, and
// likewise for the others: 3 x 2 x 2 gives 2 * 2 * 2 = 8, 3 * 1 * 2 = 6 and 3 * 2 * 1 = 6. A
// direction with a single point has no segments.
TEST(LatticeDrawerTest, DrawsTheLinesBetweenNeighbours) {
    struct Case {
        int nx, ny, nz;
        int along[3]; // segments along i, j, k
    };
    for (const Case& k : std::vector<Case>{{2, 2, 2, {4, 4, 4}},
                                           {3, 2, 2, {8, 6, 6}},
                                           {1, 1, 1, {0, 0, 0}},
                                           {4, 1, 3, {9, 0, 8}}}) {
        QxGLTestContext gl(200, 200);
        ASSERT_TRUE(gl.isValid());
        QxRecordingGLEngine engine;
        // This offset puts the last point at (nx - 3, 2 ny - 5, 3 nz - 7), the position looked up
        // at the end; for 4 x 1 x 3 that is (1, -3, 2).
        Lattice lattice(k.nx, k.ny, k.nz, {-2, -3, -4});
        lattice.drawer.color = 0x00FF80;
        OverlayDrawersFeedback feedback(engine.depthNear - 0.00008, engine.depthFar - 0.00008);
        feedback.capture([&] {
            int load = 1;
            lattice.drawer.drawPart(load, 0, false, false, false, engine);
        });
        // Every segment joins two neighbours (one step along one direction),
        // and no segment is drawn twice.
        int along[3] = {0, 0, 0};
        for (const OverlayDrawersSegment& s : feedback.segments) {
            const Qx3DPoint d = s.b - s.a;
            // The spacings 1, 2 and 3 tell the directions apart by step length alone.
            const int dir = std::fabs(std::fabs(d.x) - 1) < 1e-3   ? 0
                            : std::fabs(std::fabs(d.y) - 2) < 1e-3 ? 1
                            : std::fabs(std::fabs(d.z) - 3) < 1e-3 ? 2
                                                                   : -1;
            // Must stop here on -1, because dir is used as an index into along below.
            ASSERT_GE(dir, 0);
            // Rules out diagonals: a step of 1 in x and 2 in y would be taken for direction 0, but
            // its length is about 2.24 and not 1.
            EXPECT_NEAR(d.length(), dir + 1.0, 1e-3);
            EXPECT_EQ(overlayDrawersCountSegment(feedback.segments, s.a, s.b), 1);
            EXPECT_EQ(s.colour, overlayDrawersRgb(0x00FF80));
            ++along[dir];
        }
        for (int dir = 0; dir < 3; ++dir) {
            EXPECT_EQ(along[dir], k.along[dir]) << k.nx << "x" << k.ny << "x" << k.nz;
        }
        EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
        GLdouble range[2];
        glGetDoublev(GL_DEPTH_RANGE, range);
        EXPECT_NEAR(range[0], engine.depthNear, 1e-7);
        // Lattice point (i, j, k) is entry i + (j + k ny) nx.
        EXPECT_TRUE(lattice.drawer.getLatticePoint(k.nx - 1, k.ny - 1, k.nz - 1)
                        .equals(Qx3DPoint(k.nx - 3, 2.0 * k.ny - 5, 3.0 * k.nz - 7), 1e-12));
    }
}

// One missing handle suppresses the whole drawing, whereas the bounding box still covers the
// entries before the gap.
TEST(LatticeDrawerTest, MissingHandleDrawsNothingAndBoundsStopAtTheGap) {
    QxGLTestContext gl(200, 200);
    ASSERT_TRUE(gl.isValid());
    QxRecordingGLEngine engine;
    Lattice lattice(3, 2, 2);
    // Entries 0..3 are (0,0,0), (1,0,0), (2,0,0), (0,2,0); entry 4 goes missing.
    lattice.drawer.points[4] = nullptr;
    OverlayDrawersFeedback feedback;
    EXPECT_EQ(feedback.capture([&] {
        int load = 1;
        lattice.drawer.drawPart(load, 0, false, false, false, engine);
    }),
              0);
    double b[6];
    lattice.drawer.getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    // Maxima, then minima, of entries 0 to 3 only. Had the box skipped the gap and gone on, the
    // layer at z = 3 would have raised the third value from 0 to 3.
    const double expected[6] = {2, 2, 0, 0, 0, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_DOUBLE_EQ(b[i], expected[i]) << i;
    }
    // (1, 1, 0) is entry 1 + (1 + 0) * 3 = 4, the missing one. The lookup gives the origin exactly
    // instead of the point's own place (1, 2, 0).
    EXPECT_TRUE(lattice.drawer.getLatticePoint(1, 1, 0).equals({0, 0, 0}, 0));

    // A lattice whose handles were never filled in draws nothing either, and has
    // an empty box.
    QxLatticeDrawer empty;
    // The counts promise eight points while the list of handles was not filled, so the drawer
    // cannot rely on the counts alone.
    empty.nx = empty.ny = empty.nz = 2;
    OverlayDrawersFeedback none;
    EXPECT_EQ(none.capture([&] {
        int load = 1;
        empty.drawPart(load, 0, false, false, false, engine);
    }),
              0);
    empty.getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    EXPECT_EQ(b[0], -emptyBoxValue);
    EXPECT_EQ(b[5], emptyBoxValue);

    // The second pass draws nothing.
    lattice.drawer.points[4] = lattice.handles[4].get();
    // Entry 4 is back in place by now, so an empty result here comes from the pass flag and not
    // from the gap.
    OverlayDrawersFeedback second;
    EXPECT_EQ(second.capture([&] {
        int load = 1;
        lattice.drawer.drawPart(load, 0, false, false, true, engine);
    }),
              0);
    // Covers all three draws of this test, since they share the engine: each one stops before it
    // sets a colour.
    EXPECT_EQ(engine.count("setColor"), 0);
}

// Sets GL up from the camera's own window and matrix, draws single points and compares the lit
// pixel with what worldToScreen returns. The cases cover both projections, each with a plain view
// and with a turned view on a tilted, shifted orientation.
TEST(CameraProjectionTest, WorldPointLandsOnThePixelTheCameraGives) {
    constexpr int w = 160, h = 120;
    struct Case {
        bool perspective;
        double a1, a2, a3;
        bool tilted;
    };
    for (const Case& k : std::vector<Case>{{false, 0, 0, 0, false},
                                           {true, 0, 0, 0, false},
                                           {false, 0, -45, -45, true},
                                           {true, 20, -60, 120, true}}) {
        QxGLTestContext gl(w, h);
        ASSERT_TRUE(gl.isValid());
        QxCamera c;
        if (k.tilted) {
            Qx3DTMatrix r, t;
            makeRotationMatrix(r, 0.3, -0.7, 1.1);
            makeTranslationMatrix(t, 2.0, -1.0, 0.5);
            // The rotation is applied first and the translation after it; the other order would
            // turn the shift as well.
            c.setOrientation(t * r);
        }
        c.perspective = k.perspective;
        c.viewAngle1 = k.a1;
        c.viewAngle2 = k.a2;
        c.viewAngle3 = k.a3;
        // The pan is in view units at the window: the near plane in perspective.
        const double pan = k.perspective ? 0.04 : 1.0;
        c.setZoomAndPan(1.5, 0.1 * pan, -0.2 * pan);
        c.setViewportSize(w, h);
        c.setViewRangeBySphere({1, 2, 3}, 2.0, true);

        // The engine's transforms: the window as glFrustum / glOrtho, the
        // world-to-eye matrix as the modelview.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        if (c.perspective) {
            glFrustum(c.left, c.right, c.bottom, c.top, c.near, c.far);
        } else {
            glOrtho(c.left, c.right, c.bottom, c.top, c.near, c.far);
        }
        Qx3DTMatrix gaze, eye;
        c.getWorldToGazeMatrix(gaze);
        // glFrustum expects the eye at the origin, so the perspective scene is pushed back by the
        // eye distance. The orthographic view has no eye point and needs no shift.
        makeTranslationMatrix(eye, 0, 0, c.perspective ? -c.eyeDistance : 0.0);
        const Qx3DTMatrix modelview = eye * gaze;
        double columnMajor[16];
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) {
                // GL reads matrices column by column, so row i, column j goes to j * 4 + i: the x
                // translation (0, 3) lands at index 12. Filling by rows would hand GL the
                // transpose.
                columnMajor[j * 4 + i] = modelview(i, j);
            }
        }
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixd(columnMajor);
        // Depth testing off and a point size of 1 make each point light exactly one pixel, which
        // the search below counts on.
        glDisable(GL_DEPTH_TEST);
        glPointSize(1.0f);

        // All four lie within the sphere of radius 2 around (1, 2, 3) that the view was fitted to,
        // the first being its centre.
        const Qx3DPoint points[] = {{1, 2, 3}, {1.5, 2.3, 2.6}, {0.6, 1.7, 3.4}, {1.3, 1.6, 2.7}};
        for (const Qx3DPoint& p : points) {
            double x = 0.0, y = 0.0;
            c.worldToScreen(p, x, y);
            // The margin of one pixel keeps a point from falling off the image when GL rounds to
            // the neighbouring pixel.
            ASSERT_TRUE(x >= 1 && x < w - 1 && y >= 1 && y < h - 1)
                << x << ", " << y << " perspective " << k.perspective << " tilted " << k.tilted;
            // Cleared for every point, so that the previous point's pixel is not found again.
            glClear(GL_COLOR_BUFFER_BIT);
            glColor3f(1, 1, 1);
            glBegin(GL_POINTS);
            glVertex3d(p.x, p.y, p.z);
            glEnd();
            glFinish();
            const QImage image = gl.readPixels();
            int found = 0, px = -1, py = -1;
            for (int row = 0; row < h; ++row) {
                for (int col = 0; col < w; ++col) {
                    if (qRed(image.pixel(col, row)) > 128) {
                        ++found;
                        px = col;
                        py = row;
                    }
                }
            }
            // With no hit px and py are still -1, and with several they hold only the last, so the
            // comparison makes sense for exactly one.
            ASSERT_EQ(found, 1) << k.perspective;
            // Pixel px spans px to px + 1, so its centre is compared: x = 80.3 falls in column 80,
            // whose centre 80.5 is 0.2 away. The row is compared without a flip, so worldToScreen
            // must count y in the same direction as the image rows.
            EXPECT_LE(std::fabs(px + 0.5 - x), 1.0) << k.perspective << " " << x;
            EXPECT_LE(std::fabs(py + 0.5 - y), 1.0) << k.perspective << " " << y;
        }
    }
}
