#include "view/QxAxisIndicator.h"

#include "geometry/QxCamera.h"
#include "tests/support/gl_feedback.h"
#include "tests/view/gl_test_support.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr float untouched = 777.0f;

struct Rig {
    QxCamera camera;
    QxRecordingGLEngine engine;
    QxAxisIndicator indicator{engine};

    Rig(int w, int h, double a1 = 0, double a2 = 0, double a3 = 0, bool perspective = false) {
        camera.viewAngle1 = a1;
        camera.viewAngle2 = a2;
        camera.viewAngle3 = a3;
        camera.perspective = perspective;
        camera.setViewportSize(w, h);
        camera.setViewRangeBySphere({0, 0, 0}, 1.0, false);
        engine.camera = &camera;
    }

    // Client-pixel origin of the drawn triad (and of the hit test).
    double originX() const {
        const int s = static_cast<int>(
            QxAxisIndicator::getIndicatorSize(camera.viewportWidth, camera.viewportHeight));
        return camera.viewportWidth - s - 9;
    }
    double originY() const {
        const int s = static_cast<int>(
            QxAxisIndicator::getIndicatorSize(camera.viewportWidth, camera.viewportHeight));
        return camera.viewportHeight - s - 13;
    }
};

// One primitive of a GL_3D_COLOR feedback buffer.
// Draws the indicator into a current context with the GL state the engine's
// present gives it.
void drawIndicator(Rig& rig, int w, int h) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1, 1, -1, 1, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    double modelview[16], projection[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    const int viewport[4] = {0, 0, w, h};
    rig.indicator.draw(modelview, projection, viewport);
}

} // namespace

TEST(AxisIndicatorTest, SizeFollowsTheShorterSide) {
    struct Case {
        int w, h;
        double s;
    };
    for (const Case& k : std::vector<Case>{
             {200, 200, 12}, {600, 400, 16}, {400, 600, 16}, {1000, 1200, 40}, {310, 2000, 12.4}}) {
        EXPECT_DOUBLE_EQ(QxAxisIndicator::getIndicatorSize(k.w, k.h), k.s) << k.w << "x" << k.h;
    }
}

TEST(AxisIndicatorTest, RotatedAxesMatchTheCameraOnScreen) {
    // With all angles 0, X points at the viewer, Y right and Z up.
    for (int j = 0; j < 3; ++j) {
        double v[3];
        QxAxisIndicator::getRotatedAxis(j, 0, 0, 0, v);
        for (int c = 0; c < 3; ++c) {
            EXPECT_DOUBLE_EQ(v[c], c == j ? 1.0 : 0.0);
        }
    }
    // For any angles the triad shows what the camera shows: across and up are
    // the screen direction of the world axis, depth its component towards the
    // viewer.
    const double angles[][3] = {{0, -45, -45}, {30, -60, 120}, {-170, 10, -95}, {90, 0, 180}};
    for (const auto& a : angles) {
        QxCamera c;
        c.viewAngle1 = a[0];
        c.viewAngle2 = a[1];
        c.viewAngle3 = a[2];
        c.setViewportSize(1000, 1000);
        c.setViewRangeBySphere({0, 0, 0}, 1.0, false);
        double x0, y0;
        c.worldToScreen({0, 0, 0}, x0, y0);
        const Qx3DPoint towardsViewer = -c.getScreenLine(500, 500).getDirection().normalized();
        for (int j = 0; j < 3; ++j) {
            Qx3DPoint e;
            (j == 0 ? e.x : j == 1 ? e.y : e.z) = 1.0;
            double x, y, v[3];
            c.worldToScreen(e, x, y);
            QxAxisIndicator::getRotatedAxis(j, a[0], a[1], a[2], v);
            const double pixelsPerUnit = 1000 / (c.right - c.left);
            EXPECT_NEAR(v[1], (x - x0) / pixelsPerUnit, 1e-9) << j;
            EXPECT_NEAR(v[2], (y0 - y) / pixelsPerUnit, 1e-9) << j;
            EXPECT_NEAR(v[0], Qx3DPoint::dot(e, towardsViewer), 1e-9) << j;
        }
    }
}

TEST(AxisIndicatorTest, NearAHalfAxisGivesItsBitAndNoAngles) {
    Rig rig(200, 200);
    const double ox = rig.originX(), oy = rig.originY();
    const double s = 12;
    struct Case {
        double x, y;
        std::uint8_t bit;
    };
    for (const Case& k : std::vector<Case>{{ox + 0.5 * s, oy - 2, QxAxisIndicator::plusY},
                                           {ox + 0.5 * s, oy + 2, QxAxisIndicator::plusY},
                                           {ox + 0.5 * s, oy + 2.9, QxAxisIndicator::plusY},
                                           {ox - 0.7 * s, oy + 1, QxAxisIndicator::minusY},
                                           {ox + 1, oy - s, QxAxisIndicator::plusZ},
                                           {ox - 2, oy + s, QxAxisIndicator::minusZ}}) {
        float a1 = untouched, a2 = untouched, a3 = untouched;
        EXPECT_EQ(rig.indicator.hitTest(static_cast<int>(k.x), static_cast<int>(k.y), a1, a2, a3),
                  k.bit)
            << k.x - ox << ", " << k.y - oy;
        EXPECT_EQ(a1, untouched);
        EXPECT_EQ(a2, untouched);
        EXPECT_EQ(a3, untouched);
    }
}

TEST(AxisIndicatorTest, FourPixelsBesideAnAxisFallsThroughToTheTriangles) {
    Rig rig(200, 200);
    const double ox = rig.originX(), oy = rig.originY();
    float a1 = untouched, a2 = untouched, a3 = untouched;
    // Below +Y, between +Y and -Z: the view along X that keeps Y right, Z up.
    EXPECT_EQ(rig.indicator.hitTest(static_cast<int>(ox + 6), static_cast<int>(oy + 4), a1, a2, a3),
              QxAxisIndicator::plusY | QxAxisIndicator::minusZ);
    EXPECT_EQ(a1, 0.0f);
    EXPECT_EQ(a2, 0.0f);
    EXPECT_EQ(a3, 0.0f);

    // The triad is drawn flat in its corner whatever the scene's projection:
    // in perspective the same point gives the same pair and view.
    Rig perspective(200, 200, 0, 0, 0, true);
    a1 = a2 = a3 = untouched;
    EXPECT_EQ(perspective.indicator.hitTest(static_cast<int>(ox + 6), static_cast<int>(oy + 4), a1,
                                            a2, a3),
              QxAxisIndicator::plusY | QxAxisIndicator::minusZ);
    EXPECT_EQ(a1, 0.0f);
    EXPECT_EQ(a2, 0.0f);
    EXPECT_EQ(a3, 0.0f);
}

TEST(AxisIndicatorTest, FarAwayGivesNothing) {
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {100, 100}, {-50, 900}}) {
        Rig rig(200, 200, 0, -45, -45);
        float a1 = untouched, a2 = untouched, a3 = untouched;
        EXPECT_EQ(rig.indicator.hitTest(x, y, a1, a2, a3), 0);
        EXPECT_EQ(a1, untouched);
        EXPECT_EQ(a2, untouched);
        EXPECT_EQ(a3, untouched);
    }
}

TEST(AxisIndicatorTest, ClickBetweenHalfAxesLooksAlongTheThirdAxis) {
    // Every click in a sector between two half-axes must give a view that looks
    // straight along the remaining axis and lays the two axes on the screen's
    // horizontal and vertical, each within 90 degrees of where it was.
    const double angles[][3] = {{0, 0, 0},     {0, -45, -45},  {0, -90, -90},   {0, 0, -90},
                                {20, -30, 50}, {-120, 70, 10}, {170, -10, -100}};
    int checked = 0;
    for (const auto& a : angles) {
        Rig rig(300, 300, a[0], a[1], a[2]);
        const double ox = rig.originX(), oy = rig.originY();
        for (int dy = -15; dy <= 15; dy += 3) {
            for (int dx = -15; dx <= 15; dx += 3) {
                float a1 = untouched, a2 = untouched, a3 = untouched;
                const std::uint8_t bits = rig.indicator.hitTest(
                    static_cast<int>(ox) + dx, static_cast<int>(oy) + dy, a1, a2, a3);
                int axisOf[2], n = 0;
                for (int b = 0; b < 6; ++b) {
                    if (bits & (1 << b)) {
                        if (n < 2) {
                            axisOf[n] = b / 2;
                        }
                        ++n;
                    }
                }
                if (n != 2) {
                    continue;
                }
                ++checked;
                ASSERT_NE(axisOf[0], axisOf[1]) << int(bits);
                const int third = 3 - axisOf[0] - axisOf[1];
                double v[3];
                QxAxisIndicator::getRotatedAxis(third, a1, a2, a3, v);
                EXPECT_NEAR(std::fabs(v[0]), 1.0, 1e-9) << a1 << " " << a2 << " " << a3;
                double score = 0.0;
                for (int k = 0; k < 2; ++k) {
                    double before[3], after[3];
                    QxAxisIndicator::getRotatedAxis(axisOf[k], a[0], a[1], a[2], before);
                    QxAxisIndicator::getRotatedAxis(axisOf[k], a1, a2, a3, after);
                    EXPECT_NEAR(std::fabs(after[1]) + std::fabs(after[2]), 1.0, 1e-9);
                    EXPECT_NEAR(after[0], 0.0, 1e-9);
                    score += before[1] * after[1] + before[2] * after[2];
                }
                // Of the eight turns of the pair, the chosen one keeps the two
                // axes' screen directions best: at least as well as no turn.
                EXPECT_GE(score, -1e-9) << int(bits);
            }
        }
    }
    EXPECT_GT(checked, 20);
}

TEST(AxisIndicatorTest, ZeroAnglesDrawYRightZUpAndXAsAPoint) {
    QxGLTestContext gl(200, 200);
    ASSERT_TRUE(gl.isValid());
    Rig rig(200, 200);
    // Glyph lists that only move the raster position, so feedback shows where
    // the labels go.
    const GLuint base = glGenLists(256);
    for (int code = 120; code <= 122; ++code) {
        glNewList(base + code, GL_COMPILE);
        static const GLubyte dot[4] = {0x80, 0, 0, 0};
        glBitmap(1, 1, 0, 0, 0, 0, dot);
        glEndList();
    }
    rig.engine.fontListBase = base;

    const std::vector<glFeedback::Primitive> items =
        glFeedback::capture([&] { drawIndicator(rig, 200, 200); }, GL_3D_COLOR, 4096);
    ASSERT_FALSE(items.empty());
    EXPECT_FALSE(glIsEnabled(GL_LINE_STIPPLE));
    glDeleteLists(base, 256);

    std::vector<const glFeedback::Primitive*> lines, labels;
    for (const glFeedback::Primitive& item : items) {
        if (item.isLine()) {
            lines.push_back(&item);
        } else if (item.isBitmap()) {
            labels.push_back(&item);
        }
    }
    ASSERT_EQ(lines.size(), 3u);
    ASSERT_EQ(labels.size(), 3u);
    // Origin x = W - s - 9, y = s + 13 (GL window, y up), s = 12.
    const float ox = 200 - 12 - 9, oy = 12 + 13;
    const float ends[3][2] = {{ox, oy}, {ox + 12, oy}, {ox, oy + 12}};
    const float labelAt[3][2] = {{ox - 5, oy - 5}, {ox + 14 - 5, oy - 5}, {ox - 5, oy + 14 - 5}};
    const float colours[3][3] = {{255 / 256.0f, 100 / 256.0f, 100 / 256.0f},
                                 {100 / 256.0f, 255 / 256.0f, 100 / 256.0f},
                                 {100 / 256.0f, 100 / 256.0f, 255 / 256.0f}};
    for (int j = 0; j < 3; ++j) {
        const auto& start = lines[j]->vertices[0];
        const auto& end = lines[j]->vertices[1];
        EXPECT_NEAR(start.x, ox, 1e-3) << j;
        EXPECT_NEAR(start.y, oy, 1e-3) << j;
        EXPECT_NEAR(end.x, ends[j][0], 1e-3) << j;
        EXPECT_NEAR(end.y, ends[j][1], 1e-3) << j;
        EXPECT_NEAR(start.z, 0.001, 1e-5);
        const float colour[3] = {start.r, start.g, start.b};
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(colour[c], colours[j][c], 1e-4) << j;
        }
        EXPECT_NEAR(labels[j]->vertices[0].x, labelAt[j][0], 1e-3) << j;
        EXPECT_NEAR(labels[j]->vertices[0].y, labelAt[j][1], 1e-3) << j;
    }
}

TEST(AxisIndicatorTest, AxesPointingAwayAreDashedAndNegativeHalvesInverted) {
    // Counts lit pixels along each half of the Y axis: solid halves light every
    // pixel, the 0x2222 stipple one in four.
    struct Case {
        double a3; // turns Y towards (+45) or away from (-45) the viewer
        bool dashedPlus;
    };
    for (const Case& k : std::vector<Case>{{0, false}, {-45, true}, {45, false}}) {
        QxGLTestContext gl(400, 400);
        ASSERT_TRUE(gl.isValid());
        Rig rig(400, 400, 0, 0, k.a3);
        rig.indicator.showNegativeAxes = true;
        glClear(GL_COLOR_BUFFER_BIT);
        drawIndicator(rig, 400, 400);
        glFinish();
        const QImage image = gl.readPixels();
        const int s = 16;
        const int ox = 400 - s - 9, oyTop = 400 - 1 - (s + 13);
        double v[3];
        QxAxisIndicator::getRotatedAxis(1, 0, 0, k.a3, v);
        const int reach = static_cast<int>(s * v[1]);
        // The line lies on a pixel boundary: look at the rows on both sides.
        auto lit = [&](int from, int to) {
            int n = 0;
            for (int x = from; x <= to; ++x) {
                bool on = false;
                for (int y = oyTop - 1; y <= oyTop + 1; ++y) {
                    on = on || qGreen(image.pixel(x, y)) > 128;
                }
                n += on ? 1 : 0;
            }
            return n;
        };
        const int plus = lit(ox + 2, ox + reach - 2);
        const int minus = lit(ox - reach + 2, ox - 2);
        const int span = reach - 3;
        if (k.dashedPlus) {
            EXPECT_LT(plus, span / 2) << k.a3;
            EXPECT_GT(minus, span - 2) << k.a3;
        } else {
            EXPECT_GT(plus, span - 2) << k.a3;
            EXPECT_LT(minus, span / 2) << k.a3;
        }
    }
}

namespace {

// The drawn lines of the indicator (GL window coordinates, y up), one per
// axis X, Y, Z, read back through feedback.
std::vector<std::array<float, 4>> drawnAxisLines(Rig& rig, int w, int h) {
    std::vector<std::array<float, 4>> lines;
    for (const glFeedback::Primitive& line :
         glFeedback::lines(glFeedback::capture([&] { drawIndicator(rig, w, h); }, GL_3D_COLOR, 4096)))
        lines.push_back({line.vertices[0].x, line.vertices[0].y, line.vertices[1].x, line.vertices[1].y});
    return lines;
}

} // namespace

TEST(AxisIndicatorTest, HoverFindsTheAxisWhereItIsDrawnInEveryViewType) {
    // The mouse over the middle of a drawn axis gives that axis; the mouse
    // inside the drawn corner between two axes gives that pair and a view
    // along the third. Every view the indicator turns to, and the free 3D
    // view in both projections.
    struct ViewCase {
        const char* name;
        double a1, a2, a3;
        bool perspective;
    };
    const ViewCase views[] = {
        {"front (+X)", 0, 0, 0, false},       {"back (-X)", 0, 0, 180, false},
        {"side (+Y)", 0, 0, 90, false},       {"side (-Y)", 0, 0, -90, false},
        {"top (+Z)", 0, -90, -90, false},     {"bottom (-Z)", 0, 90, 90, false},
        {"3D parallel", 0, -30, -45, false},  {"3D perspective", 0, -30, -45, true},
        {"3D turned", 20, -60, 120, true},
    };
    const int w = 500, h = 400;
    QxGLTestContext gl(w, h);
    ASSERT_TRUE(gl.isValid());
    for (const ViewCase& view : views) {
        Rig rig(w, h, view.a1, view.a2, view.a3, view.perspective);
        const auto lines = drawnAxisLines(rig, w, h);
        ASSERT_EQ(lines.size(), 3u) << view.name;
        int visible = 0;
        for (int j = 0; j < 3; ++j) {
            const auto& l = lines[static_cast<std::size_t>(j)];
            const double dx = l[2] - l[0], dy = l[3] - l[1];
            if (std::hypot(dx, dy) < 8.0) {
                continue; // seen end-on: a point at the origin
            }
            ++visible;
            // GL window (y up) to client pixels (y down).
            const int mx = static_cast<int>(std::lround(l[0] + 0.6 * dx));
            const int my = static_cast<int>(std::lround(h - (l[1] + 0.6 * dy)));
            float a1 = untouched, a2 = untouched, a3 = untouched;
            EXPECT_EQ(rig.indicator.hitTest(mx, my, a1, a2, a3), 1 << (2 * j))
                << view.name << ": axis " << j;
            EXPECT_EQ(a1, untouched) << view.name;
        }
        EXPECT_GE(visible, 2) << view.name;

        // Between the two longest drawn axes, a third of the way along their
        // bisector: the pair, and a view that looks along the remaining axis.
        int first = 0, second = 1;
        auto length = [&](int j) {
            const auto& l = lines[static_cast<std::size_t>(j)];
            return std::hypot(l[2] - l[0], l[3] - l[1]);
        };
        for (int j = 0; j < 3; ++j) {
            if (j != first && j != second && length(j) > std::min(length(first), length(second))) {
                (length(first) < length(second) ? first : second) = j;
            }
        }
        const auto& p = lines[static_cast<std::size_t>(first)];
        const auto& q = lines[static_cast<std::size_t>(second)];
        const double cx = p[0] + 0.35 * ((p[2] - p[0]) + (q[2] - q[0]));
        const double cy = p[1] + 0.35 * ((p[3] - p[1]) + (q[3] - q[1]));
        float a1 = untouched, a2 = untouched, a3 = untouched;
        const std::uint8_t bits = rig.indicator.hitTest(
            static_cast<int>(std::lround(cx)), static_cast<int>(std::lround(h - cy)), a1, a2, a3);
        ASSERT_NE(a1, untouched) << view.name << ": bits " << int(bits);
        int axes[2] = {-1, -1}, n = 0;
        for (int b = 0; b < 6; ++b) {
            if ((bits & (1 << b)) != 0 && n < 2) {
                axes[n++] = b / 2;
            }
        }
        ASSERT_EQ(n, 2) << view.name;
        ASSERT_NE(axes[0], axes[1]) << view.name;
        if (visible == 2) {
            // Looking along an axis: the corner between the other two is theirs.
            EXPECT_EQ(bits, (1 << (2 * first)) | (1 << (2 * second))) << view.name;
        }
        double along[3];
        QxAxisIndicator::getRotatedAxis(3 - axes[0] - axes[1], a1, a2, a3, along);
        EXPECT_NEAR(std::fabs(along[0]), 1.0, 1e-9) << view.name;
    }
}
